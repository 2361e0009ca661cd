/*
 * Shows a work file that was checked once, when the window opened, and lets the user play or
 * extract its slots. The constructor stores the result of orlamo::CheckWorkFile in Checked, and
 * every later step works from that stored report instead of checking the file again. FillSlots
 * writes one tree row per report slot, in report order, so a row's index leads straight back into
 * Checked.Slots. Play reads the selected slot's bytes from the file when asked and hands them to
 * the AudioOutput. Extract asks the seam for a folder and extracts the whole file into it.
 * UpdateButtons runs after each action, on every selection change and when playback finishes, so
 * the buttons follow Checked.Consistent, the selection and the output's state.
 */
#include "app/WorkFileWindow.h"

#include "app/AudioOutput.h"
#include "dialogs/UiSeam.h"
#include "formats/WaveInspector.h"
#include "formats/WorkFileExtract.h"
#include "views/ListViewColumns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

using orlamo::views::FromCore;

namespace {
constexpr int ListMinimumWidth = 520;
constexpr int ListMinimumHeight = 260;
constexpr int PlayTimeDigits = 2;

// QFile::encodeName turns the path into the local 8-bit file-name encoding, which is the
// std::string form the orlamo core functions are given here.
std::string FileSystemPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// "22050 Hz 16-bit", as orlamo-cli info names a rate index.
QString RateText(int rateIndex) {
    // A bit depth of zero is taken to mean an unknown rate index and shows as "unknown".
    // WaveRateTable is looked up only when the depth is non-zero.
    const int bits = orlamo::RateIndexBits(rateIndex);
    if (bits == 0)
        return QStringLiteral("unknown");
    return QStringLiteral("%1 Hz %2-bit")
        .arg(orlamo::WaveRateTable[static_cast<std::size_t>(rateIndex)])
        .arg(bits);
}

QString PlayTimeText(const orlamo::WorkFileSlot& slot) {
    // The play time is DataSize divided by the divisor for the slot's rate index. A zero divisor
    // leaves the cell empty instead of dividing by zero.
    const std::uint32_t divisor = orlamo::TimeDivisor(slot.RateIndex);
    return divisor == 0 ? QString()
                        : FromCore(orlamo::FormatPlayTime(PlayTimeDigits, slot.DataSize / divisor));
}

// Joins the core's problem texts with one problem per line, for the summary label and for message
// boxes.
QString JoinProblems(const std::vector<std::string>& problems) {
    QStringList lines;
    for (const std::string& problem : problems)
        lines.append(FromCore(problem));
    return lines.join(QLatin1Char('\n'));
}
} // namespace

// Checked is filled in the initializer list, so the report is fixed for the life of the window.
// Reopening the window is the only way to see later changes to the file.
TFormWorkFile::TFormWorkFile(UiSeam& seam, const QString& path, QWidget* parent)
    : QWidget(parent, Qt::Window), Seam(seam), Path(path),
      Checked(orlamo::CheckWorkFile(FileSystemPath(path))) {
    setObjectName(QStringLiteral("Form_WorkFile"));
    // With delete-on-close, the Close button destroys the window, and the destructor stops any
    // playback.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Work File - %1").arg(QFileInfo(path).fileName()));
    // The work file's own folder is the first folder that Extract offers.
    LastFolder = QFileInfo(path).absolutePath();

    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("ElLabel_WorkFile"));
    // Plain text keeps file names and problem texts from being read as rich text.
    Summary->setTextFormat(Qt::PlainText);
    Summary->setWordWrap(true);
    Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Slots = new QTreeWidget(this);
    Slots->setObjectName(QStringLiteral("LView_WorkFile"));
    Slots->setAccessibleName(QStringLiteral("Slots"));
    // ColumnCount is the last enum value, so it equals the five columns named in the header labels
    // below.
    Slots->setColumnCount(ColumnCount);
    Slots->setHeaderLabels({QStringLiteral("Slot"), QStringLiteral("Rate"),
                            QStringLiteral("Size (bytes)"), QStringLiteral("Play Time"),
                            QStringLiteral("Offset")});
    Slots->setRootIsDecorated(false);
    Slots->setUniformRowHeights(true);
    // With single selection, SelectedSlot only ever needs the first selected item.
    Slots->setSelectionMode(QAbstractItemView::SingleSelection);
    Slots->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Slots->setAllColumnsShowFocus(true);
    Slots->setMinimumSize(ListMinimumWidth, ListMinimumHeight);

    PlayButton = new QPushButton(QStringLiteral("Play"), this);
    PlayButton->setObjectName(QStringLiteral("ElGB_Play"));
    StopButton = new QPushButton(QStringLiteral("Stop"), this);
    StopButton->setObjectName(QStringLiteral("ElGB_Stop"));
    ExtractButton = new QPushButton(QStringLiteral("Extract..."), this);
    ExtractButton->setObjectName(QStringLiteral("ElGB_Extract"));
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("ElGB_Close"));

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("ElLabel_Status"));
    Status->setTextFormat(Qt::PlainText);
    Status->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PlayButton);
    buttons->addWidget(StopButton);
    buttons->addWidget(ExtractButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(Slots, 1);
    layout->addLayout(buttons);
    layout->addWidget(Status);

    connect(PlayButton, &QPushButton::clicked, this, &TFormWorkFile::PlaySelected);
    connect(StopButton, &QPushButton::clicked, this, &TFormWorkFile::StopPlaying);
    connect(ExtractButton, &QPushButton::clicked, this, &TFormWorkFile::ExtractSlots);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // A double-click goes straight to PlaySelected, which checks its own conditions because the
    // Play button's state is skipped on this path.
    connect(Slots, &QTreeWidget::itemDoubleClicked, this, [this] { PlaySelected(); });
    connect(Slots, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });

    // A QtAudioOutput is installed before FillSlots, so the first UpdateButtons already sees an
    // output. SetAudioOutput can swap it later.
    SetAudioOutput(std::make_unique<QtAudioOutput>());
    FillSlots();
}

// Playback is stopped before the window and its Output are destroyed.
TFormWorkFile::~TFormWorkFile() {
    if (Output)
        Output->Stop();
}

void TFormWorkFile::SetAudioOutput(std::unique_ptr<AudioOutput> output) {
    // The old output is stopped before it is replaced. The new one's Finished signal re-enables
    // the buttons when a slot plays to its end, so Stop greys out by itself.
    if (Output)
        Output->Stop();
    Output = std::move(output);
    if (Output)
        connect(Output.get(), &AudioOutput::Finished, this, [this] { UpdateButtons(); });
    UpdateButtons();
}

QString TFormWorkFile::SummaryText() const {
    return Summary->text();
}

QString TFormWorkFile::StatusText() const {
    return Status->text();
}

void TFormWorkFile::FillSlots() {
    QStringList lines{
        QStringLiteral("File:  %1").arg(QDir::toNativeSeparators(Path)),
        QStringLiteral("Entries:  %1    Total size:  %2 bytes    File size:  %3 bytes")
            .arg(Checked.Entries)
            .arg(Checked.TotalSize)
            .arg(Checked.FileSize),
        QStringLiteral("Consistent:  %1")
            .arg(Checked.Consistent ? QStringLiteral("yes") : QStringLiteral("no"))};
    // The Problems block appears only when the check reported any problems.
    if (!Checked.Problems.empty())
        lines.append(QStringLiteral("Problems:\n") + JoinProblems(Checked.Problems));
    Summary->setText(lines.join(QLatin1Char('\n')));

    // The list is cleared before it is refilled, so row i always shows Checked.Slots[i], which
    // SelectedSlot relies on.
    Slots->clear();
    for (const orlamo::WorkFileSlot& slot : Checked.Slots) {
        auto* row = new QTreeWidgetItem(Slots);
        row->setText(ColSlot, QString::number(slot.Slot));
        row->setText(ColRate, RateText(slot.RateIndex));
        row->setText(ColSize, QString::number(slot.DataSize));
        row->setText(ColPlayTime, PlayTimeText(slot));
        row->setText(ColOffset, QString::number(slot.Offset));
        // The numeric columns are right-aligned. The rate text stays left-aligned.
        for (int column : {ColSlot, ColSize, ColPlayTime, ColOffset})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int column = 0; column < ColumnCount; ++column)
        Slots->resizeColumnToContents(column);
    // The first row is preselected, so Play is enabled at once for a consistent file with slots.
    if (Slots->topLevelItemCount() > 0)
        Slots->setCurrentItem(Slots->topLevelItem(0));
    UpdateButtons();
}

void TFormWorkFile::UpdateButtons() {
    // The slots of a file that fails the checks may point anywhere: nothing of it is played or
    // extracted.
    const bool usable = Checked.Consistent;
    PlayButton->setEnabled(usable && SelectedSlot().has_value());
    // Stop depends only on the output playing, not on whether the file is consistent.
    StopButton->setEnabled(Output && Output->IsPlaying());
    ExtractButton->setEnabled(usable && !Checked.Slots.empty());
}

std::optional<orlamo::WorkFileSlot> TFormWorkFile::SelectedSlot() const {
    const QList<QTreeWidgetItem*> selected = Slots->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // The row index is checked against Checked.Slots before it is used, so an item that is not in
    // the list yields no slot.
    const int row = Slots->indexOfTopLevelItem(selected.constFirst());
    if (row < 0 || static_cast<std::size_t>(row) >= Checked.Slots.size())
        return std::nullopt;
    return Checked.Slots[static_cast<std::size_t>(row)];
}

void TFormWorkFile::PlaySelected() {
    const std::optional<orlamo::WorkFileSlot> slot = SelectedSlot();
    // These checks repeat the Play button's conditions because double-clicks arrive here whatever
    // the button's state.
    if (!slot || !Checked.Consistent || !Output)
        return;
    std::string bytes;
    // The bytes are read from the file at play time, not kept from the check. A read failure shows
    // a box and leaves playback untouched.
    if (!orlamo::ReadWorkFileSlot(FileSystemPath(Path), *slot, bytes)) {
        ShowProblem(QStringLiteral("Slot %1 could not be read from %2.").arg(slot->Slot).arg(Path));
        return;
    }
    // The sample rate comes from WaveRateTable and the bit depth from RateIndexBits, both at the
    // slot's rate index. An empty returned string means playback started.
    const QString error = Output->Play(
        QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
        SlotAudioFormat(
            static_cast<int>(orlamo::WaveRateTable[static_cast<std::size_t>(slot->RateIndex)]),
            orlamo::RateIndexBits(slot->RateIndex)));
    if (!error.isEmpty())
        ShowProblem(error);
    else
        Status->setText(QStringLiteral("Playing slot %1").arg(slot->Slot));
    UpdateButtons();
}

void TFormWorkFile::StopPlaying() {
    if (Output)
        Output->Stop();
    // The status line only ever shows "Playing" or extraction text, so it is cleared along with
    // stopping.
    Status->clear();
    UpdateButtons();
}

void TFormWorkFile::ExtractSlots() {
    if (!Checked.Consistent || Checked.Slots.empty())
        return;
    // An empty folder means the chooser was cancelled, and nothing changes.
    const QString folder = Seam.ChooseFolder(this, QStringLiteral("Extract"), LastFolder);
    if (folder.isEmpty())
        return;
    // The chosen folder is remembered before extraction, so it is offered again even if this
    // extraction fails.
    LastFolder = folder;
    const orlamo::ExtractResult result =
        orlamo::ExtractWorkFile(FileSystemPath(Path), FileSystemPath(folder));
    // On failure the core's problems are listed under one message. On success the status line
    // shows how many files were written.
    if (!result.Ok) {
        ShowProblem(QStringLiteral("Nothing was extracted from %1.\n\n%2")
                        .arg(Path, JoinProblems(result.Problems)));
        return;
    }
    Status->setText(QStringLiteral("Extracted %1 slots to %2")
                        .arg(result.Written.size())
                        .arg(QDir::toNativeSeparators(folder)));
}

void TFormWorkFile::ShowProblem(const QString& text) {
    // Every problem goes through the seam as a single-OK warning box titled "ERROR", parented to
    // this window.
    Seam.ShowMessage(this, MessageRequest{text, QStringLiteral("ERROR"), MessageButtons::Ok,
                                          MessageIcon::Warning, QString()});
}
