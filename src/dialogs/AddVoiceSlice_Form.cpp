/*
 * Asks for a wave file's location, a name and a description, and shows the wave below them. OK is
 * enabled while Location names a regular file. Picking a file runs a loop: clear the fields,
 * choose a file, check its name against the selected bin, then inspect it. A wave refused only for
 * its format can be converted into ConversionFolder through TForm_ConvertWave, optionally under
 * RunLongWork, and the copy then replaces Location. accept() makes the same offer for a hand-typed
 * path. Message boxes, the file chooser and sub-dialogs all go through Seam, and every hook is
 * checked before it is called.
 */
#include "dialogs/AddVoiceSlice_Form.h"

#include "dialogs/ConvertWave_Form.h"
#include "dialogs/UiSeam.h"
#include "model/Messages.h"
#include "views/CoreText.h"
#include "views/WaveformStrip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <cstdio>
#include <filesystem>
#include <system_error>

using orlamo::views::FromCore;

namespace {
// Minimum widths in pixels; the Location edit shares its row with the open button.
constexpr int LocationMinimumWidth = 177;
constexpr int FieldMinimumWidth = 201;
constexpr int ButtonWidth = 75;

QLabel* MakeLabel(const QString& objectName, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

QLineEdit* MakeEdit(const QString& objectName, int minimumWidth, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMinimumWidth(minimumWidth);
    return edit;
}

// The "ERROR" box of a refused wave: the inspector's message, an empty line, the formats taken.
MessageRequest RefusalRequest(const orlamo::WaveInspection& inspection) {
    MessageRequest request;
    request.Text = QStringLiteral("%1\n\n%2")
                       .arg(FromCore(inspection.Message), FromCore(orlamo::SupportedFormatText()));
    request.Caption = QStringLiteral("ERROR");
    request.Buttons = MessageButtons::Ok;
    request.Icon = MessageIcon::Warning;
    return request;
}

// A wave refused for its format alone (channels, sample size, rate), which a conversion mends;
// not a missing file, one that is no wave at all, or one that holds no sound.
bool RefusedForFormat(const orlamo::WaveInspection& inspection) {
    return inspection.Refusal == orlamo::WaveRefusal::UnsupportedFormat;
}
} // namespace

TForm_AddVoiceSlice::TForm_AddVoiceSlice(UiSeam& seam, QWidget* parent)
    : QDialog(parent), Seam(seam) {
    setObjectName(QStringLiteral("Form_AddVoiceSlice"));
    setWindowTitle(QStringLiteral("AddVoiceSlice"));
    setModal(true);

    FilePathEdit = MakeEdit(QStringLiteral("ElEdit_FilePath"), LocationMinimumWidth, this);
    VoiceNameEdit = MakeEdit(QStringLiteral("ElEdit_VoiceName"), FieldMinimumWidth, this);
    DescriptionEdit = MakeEdit(QStringLiteral("ElEdit_VoiceDescripition"), FieldMinimumWidth, this);

    // An icon-only button, so its tool tip and accessible name carry its meaning.
    OpenFileButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QString(), this);
    OpenFileButton->setObjectName(QStringLiteral("ElGBtn_OpenFile"));
    OpenFileButton->setToolTip(QStringLiteral("Open"));
    // Screen readers say what a sighted user reads beside each field.
    FilePathEdit->setAccessibleName(QStringLiteral("Location"));
    VoiceNameEdit->setAccessibleName(QStringLiteral("Name"));
    DescriptionEdit->setAccessibleName(QStringLiteral("Description"));
    OpenFileButton->setAccessibleName(QStringLiteral("Choose a wave file"));

    ElGB_OK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    ElGB_OK->setObjectName(QStringLiteral("ElGB_OK"));
    ElGB_Cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                  QStringLiteral("Cancel"), this);
    ElGB_Cancel->setObjectName(QStringLiteral("ElGB_Cancel"));
    for (QPushButton* button : {OpenFileButton, ElGB_OK, ElGB_Cancel})
        button->setAutoDefault(false); // Enter goes to OK alone, and only while it is enabled
    ElGB_OK->setDefault(true);
    ElGB_OK->setMinimumWidth(ButtonWidth);
    ElGB_Cancel->setMinimumWidth(ButtonWidth);

    auto* grid = new QGridLayout;
    auto* location = new QHBoxLayout;
    location->setSpacing(0);
    location->addWidget(FilePathEdit, 1);
    location->addWidget(OpenFileButton);
    grid->addWidget(MakeLabel(QStringLiteral("ElLabel1"), QStringLiteral("Location :  "), this), 0,
                    0);
    grid->addLayout(location, 0, 1);
    grid->addWidget(MakeLabel(QStringLiteral("ElLabel2"), QStringLiteral("Name :  "), this), 1, 0);
    grid->addWidget(VoiceNameEdit, 1, 1);
    grid->addWidget(MakeLabel(QStringLiteral("ElLabel3"), QStringLiteral("Descripition :  "), this),
                    2, 0);
    grid->addWidget(DescriptionEdit, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ElGB_OK);
    buttons->addWidget(ElGB_Cancel);
    buttons->addStretch();
    LocationWave = new WaveformStrip(this);
    LocationWave->setObjectName(QStringLiteral("WaveformStrip_Location"));
    LocationWave->SetNothingText(QStringLiteral("No wave file chosen"));
    grid->addWidget(LocationWave, 3, 0, 1, 2);
    grid->addLayout(buttons, 4, 1);
    grid->setColumnStretch(1, 1);
    setLayout(grid);
    // The dialog takes the layout's size and cannot be resized by the user.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Every change to the text, typed or set, re-runs the check that drives OK and the waveform.
    connect(FilePathEdit, &QLineEdit::textChanged, this,
            &TForm_AddVoiceSlice::ElEdit_FilePathChange);
    connect(OpenFileButton, &QPushButton::clicked, this,
            &TForm_AddVoiceSlice::ElGBtn_OpenFileClick);
    connect(ElGB_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ElGB_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Location starts empty here, so OK starts disabled and the strip shows its nothing text.
    ElEdit_FilePathChange();
}

QString TForm_AddVoiceSlice::Location() const {
    return FilePathEdit->text();
}

// ShownCorePath is stored before the text is set, because the check triggered by the change
// already maps the shown text back through it.
void TForm_AddVoiceSlice::SetCoreLocation(const std::string& path) {
    ShownCorePath = path;
    SetLocation(FromCore(path));
}

std::string TForm_AddVoiceSlice::LocationPath() const {
    return CorePath(Location());
}

std::string TForm_AddVoiceSlice::CorePath(const QString& path) const {
    return orlamo::views::PathToCore(path, ShownCorePath);
}

void TForm_AddVoiceSlice::SetLocation(const QString& path) {
    FilePathEdit->setText(path);
    ElEdit_FilePathChange(); // the file may have appeared or gone since the text was last set
}

QString TForm_AddVoiceSlice::VoiceName() const {
    return VoiceNameEdit->text();
}
void TForm_AddVoiceSlice::SetVoiceName(const QString& name) {
    VoiceNameEdit->setText(name);
}
QString TForm_AddVoiceSlice::Description() const {
    return DescriptionEdit->text();
}
void TForm_AddVoiceSlice::SetDescription(const QString& description) {
    DescriptionEdit->setText(description);
}

// Goes through SetLocation so that OK is disabled and the waveform cleared as well.
void TForm_AddVoiceSlice::ClearFields() {
    SetLocation(QString());
    VoiceNameEdit->clear();
    DescriptionEdit->clear();
}

// A path edited after picking no longer matches, so accept() inspects it again.
bool TForm_AddVoiceSlice::LocationIsPickedFile() const {
    return !LastPickedPath.isEmpty() && Location() == LastPickedPath;
}

bool TForm_AddVoiceSlice::LocationIsConvertedCopy() const {
    return !LastConvertedPath.isEmpty() && Location() == LastConvertedPath;
}

// With an error_code, a missing or unreadable path gives false instead of throwing, and a folder
// also disables OK. Only existence is checked here; the wave itself is inspected later.
void TForm_AddVoiceSlice::ElEdit_FilePathChange() {
    std::error_code error;
    const bool isFile =
        !Location().isEmpty() && std::filesystem::is_regular_file(LocationPath(), error);
    ElGB_OK->setEnabled(isFile);
    // The waveform follows Location while it names a file; a path half typed shows nothing.
    const std::string shown = isFile ? LocationPath() : std::string();
    // The strip is reloaded only when the path it shows changes.
    if (LocationWave && shown != LocationWave->WavePath())
        LocationWave->ShowWave(shown);
}

// True when no FileNameInSelectedBin hook is set or the name is free. Otherwise the identical-name
// warning is shown and false is returned.
bool TForm_AddVoiceSlice::CheckFileNameInBin(const QString& fileName) {
    if (!FileNameInSelectedBin || !FileNameInSelectedBin(fileName))
        return true;
    MessageRequest request;
    request.Text = FromCore(orlamo::ResString(orlamo::MessageId::IdenticalName));
    request.Caption = FromCore(orlamo::ResString(orlamo::MessageId::Warning));
    request.Buttons = MessageButtons::Ok;
    request.Icon = MessageIcon::Question;
    Seam.ShowMessage(this, request);
    return false;
}

// The accepted inspection is kept in LastAccepted, which ElGBtn_OpenFileClick copies once the
// whole pick succeeds.
bool TForm_AddVoiceSlice::CheckWaveFile(const QString& path) {
    const orlamo::WaveInspection inspection = orlamo::InspectWaveFile(CorePath(path));
    if (!inspection.Accepted()) {
        Seam.ShowMessage(this, RefusalRequest(inspection));
        return false;
    }
    LastAccepted = inspection;
    if (WaveAccepted)
        WaveAccepted(inspection);
    return true;
}

// The chooser opens in the folder of the last accepted pick, and returns empty when cancelled.
QString TForm_AddVoiceSlice::ChooseWaveFile() {
    FileDialogRequest request;
    request.ObjectName = QStringLiteral("OpenDialog");
    request.Caption = QStringLiteral("Open");
    request.Filter = QStringLiteral("wav File(*.wav);;All File(*.*)");
    request.Directory = LastChooserFolder;
    return Seam.ChooseFile(this, request);
}

// Returns the path to use (the file itself or its converted copy), or empty. Conversion is offered
// only when the refusal is for the format and a ConversionFolder hook is set. Any other case, such
// as a missing file, goes to CheckWaveFile, which shows the refusal.
QString TForm_AddVoiceSlice::AcceptPickedWave(const QString& path) {
    const orlamo::WaveInspection inspection = orlamo::InspectWaveFile(CorePath(path));
    if (!RefusedForFormat(inspection) || !ConversionFolder)
        return CheckWaveFile(path) ? path : QString();
    MessageRequest request = RefusalRequest(inspection);
    request.ExtraButton = ConvertButtonCaption();
    // Any answer but the Convert button, including closing the box, gives up on this file.
    if (Seam.ShowMessage(this, request) != ExtraButtonAnswer)
        return {};
    return ConvertPickedWave(path);
}

// Proposes a target from the source, lets the user confirm it in the conversion dialog, ensures
// the folder exists, converts, then puts the copy through the same name and wave checks as a
// picked file.
QString TForm_AddVoiceSlice::ConvertPickedWave(const QString& path) {
    const orlamo::ConversionTarget target = orlamo::ProposedTarget(CorePath(path));
    if (!target.Ok) {
        ShowError(
            QStringLiteral("%1 cannot be converted.\n\n%2").arg(path, FromCore(target.Message)));
        return {};
    }
    ConversionDialog().SetSource(path, target, CorePath(path));
    // ConvertForm is non-null here because ConversionDialog() has just created it if needed.
    if (Seam.ExecDialog(*ConvertForm) != QDialog::Accepted)
        return {};
    const QString folder = ConversionFolder();
    // mkpath also creates any missing parent folders.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        ShowError(QStringLiteral("%1 cannot be converted: the folder %2 cannot be made.")
                      .arg(path, folder));
        return {};
    }
    // The copy's name must not be one a voice of the selected bin has, which would refuse it.
    const orlamo::NameTaken takenInBin = [this](const std::string& name) {
        return FileNameInSelectedBin && FileNameInSelectedBin(FromCore(name));
    };
    orlamo::ConvertedCopy converted;
    // Source, target folder, choice and display name are computed now and captured by value, so
    // the work reads no widget. Only `converted` and the bin check are shared by reference.
    const auto convert = [&, source = CorePath(path), into = orlamo::views::ToCore(folder),
                          choice = ConvertForm->Choice(),
                          shown = CorePath(QFileInfo(path).fileName())](orlamo::LongWork& work) {
        work.Report("Converting " + shown, 0, 0);
        converted = orlamo::ConvertIntoFolder(source, into, choice, takenInBin);
    };
    bool finished = true;
    // Without a RunLongWork hook the conversion runs here with a default LongWork and counts as
    // finished.
    if (RunLongWork) {
        finished = RunLongWork(QStringLiteral("Add Voice"), convert);
    } else {
        orlamo::LongWork direct;
        convert(direct);
    }
    if (!finished) {
        // A conversion runs to its end once begun; a cancelled one leaves no copy behind (the
        // copy always has a name of its own).
        if (converted.Result.Ok)
            std::remove(converted.Path.c_str());
        return {};
    }
    if (!converted.Result.Ok) {
        ShowError(QStringLiteral("%1 could not be converted.\n\n%2")
                      .arg(path, FromCore(converted.Result.Message)));
        return {};
    }
    // From here, Location shows the copy, and LocationIsConvertedCopy holds once the caller
    // records this path.
    const QString copy = FromCore(converted.Path);
    // From here on the copy is what the user picked.
    SetLocation(copy);
    // Either refusal returns empty while Location still names the copy.
    if (!CheckFileNameInBin(QFileInfo(copy).fileName()) || !CheckWaveFile(copy))
        return {};
    return copy;
}

// Created on first use with this dialog as its Qt parent, then reused for every later conversion.
TForm_ConvertWave& TForm_AddVoiceSlice::ConversionDialog() {
    if (!ConvertForm)
        ConvertForm = new TForm_ConvertWave(this);
    return *ConvertForm;
}

void TForm_AddVoiceSlice::ShowError(const QString& text) {
    MessageRequest request;
    request.Text = text;
    request.Caption = QStringLiteral("ERROR");
    request.Buttons = MessageButtons::Ok;
    request.Icon = MessageIcon::Warning;
    Seam.ShowMessage(this, request);
}

// Repeats until a file is accepted or the chooser is cancelled. Each pass first clears all three
// fields, name and description included.
void TForm_AddVoiceSlice::ElGBtn_OpenFileClick() {
    for (;;) {
        ClearFields();
        const QString path = ChooseWaveFile();
        if (path.isEmpty())
            break;
        // Shown while the checks run; the next pass empties it again when the file is refused.
        SetLocation(path);
        // A taken name is refused before the file is looked at.
        if (!CheckFileNameInBin(QFileInfo(path).fileName()))
            continue;
        const QString accepted = AcceptPickedWave(path);
        if (accepted.isEmpty())
            continue;
        LastPickedPath = accepted;
        LastPickedInspection = LastAccepted;
        // The chooser folder comes from the picked file, not from the conversion folder.
        LastChooserFolder = QFileInfo(path).absolutePath();
        // A file accepted as is leaves LastConvertedPath empty. A converted one sets both
        // LastPickedPath and LastConvertedPath to the copy.
        LastConvertedPath = accepted == path ? QString() : accepted;
        break;
    }
    // Brings OK and the waveform in line with the outcome, for example empty after a cancel.
    ElEdit_FilePathChange();
}

void TForm_AddVoiceSlice::accept() {
    // A Location typed by hand that names a wave refused for its format is offered Convert...
    // as a picked one is; declining keeps the dialog open to mend the path.
    const QString path = Location();
    // A picked file or converted copy has already been inspected, and without a ConversionFolder
    // hook nothing is inspected here. Any inspection result other than a format refusal lets the
    // dialog close.
    if (!LocationIsPickedFile() && !LocationIsConvertedCopy() && ConversionFolder) {
        const orlamo::WaveInspection inspection = orlamo::InspectWaveFile(CorePath(path));
        if (RefusedForFormat(inspection)) {
            MessageRequest request = RefusalRequest(inspection);
            request.ExtraButton = ConvertButtonCaption();
            if (Seam.ShowMessage(this, request) != ExtraButtonAnswer)
                return;
            const QString copy = ConvertPickedWave(path);
            if (copy.isEmpty())
                return;
            // Location already shows the copy, so a later accept() skips the inspection.
            LastConvertedPath = copy;
        }
    }
    QDialog::accept();
}

// The file may have appeared, gone or changed while the dialog was hidden.
void TForm_AddVoiceSlice::showEvent(QShowEvent* event) {
    ElEdit_FilePathChange();
    QDialog::showEvent(event);
}
