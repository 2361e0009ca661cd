/*
 * Carries out the session's requests for user interaction with Qt dialogs, sending message boxes,
 * file and folder pickers, dialog runs and program starts through the UiSeam. CreateDialogs builds
 * the reusable forms once, parented to the window, and wires the add-voice form back to the
 * session; every Ask method except AskVoiceText relies on it having run first. Each Ask method
 * resets its form, runs it modally, and returns nullopt unless it was accepted; otherwise it
 * returns the entered values as core strings. The text-voice and playlist-check forms are made on
 * first use, and the add-voices summary is made on each call. Previews go to the SlotPlayer, while
 * whole wave files go to an outside program.
 */
#include "app/QtUserPort.h"

#include "app/SlotPlayer.h"
#include "dialogs/AddBin_Form.h"
#include "dialogs/AddPlayList_Form.h"
#include "dialogs/AddVoiceSlice_Form.h"
#include "dialogs/AddVoiceText_Form.h"
#include "dialogs/AddVoicesSummary_Form.h"
#include "dialogs/ChangeName_Form.h"
#include "dialogs/CheckPlayList_Form.h"
#include "dialogs/CreateArchive_Form.h"
#include "dialogs/HelpAbout_Form.h"
#include "dialogs/MoveWaveTo_Form.h"
#include "dialogs/SETWavePath_Form.h"
#include "dialogs/UiSeam.h"
#include "session/EditorSession.h"
#include "views/ListViewColumns.h"

#include <QDialog>
#include <QUrl>

using orlamo::views::FromCore;
using orlamo::views::ToCore;

namespace {
// Names an environment variable that holds a player program. When it is unset or empty,
// PlayWaveFile uses the platform's default opener.
const char* const PlayerVariable = "ORLAMO_PLAYER";

} // namespace

// The port keeps only references, so the seam, the window and the player must outlive it.
QtUserPort::QtUserPort(UiSeam& seam, QWidget& window, SlotPlayer& player)
    : Seam(seam), Window(window), Player(player) {}

// The guard on CreateArchiveForm makes a second call do nothing. The lambdas below capture the
// session by reference, so the session must outlive these forms, which are parented to Window and
// go with it.
void QtUserPort::CreateDialogs(orlamo::EditorSession& session) {
    if (CreateArchiveForm)
        return;
    CreateArchiveForm = new TForm_CreateArchive(&Window);
    ChangeNameForm = new TForm_ChangeName(&Window);
    AddPlayListForm = new TForm_AddPlayList(&Window);
    AddVoiceSliceForm = new TForm_AddVoiceSlice(Seam, &Window);
    HelpAboutForm = new TForm_HelpAbout(Seam, &Window);
    SETWavePathForm = new TForm_SETWavePath(Seam, &Window);
    AddBinForm = new TForm_AddBin(&Window);
    MoveWaveToForm = new TForm_MoveWaveTo(&Window);

    AddVoiceSliceForm->FileNameInSelectedBin = [&session](const QString& fileName) {
        return session.FileNameInSelectedBin(ToCore(fileName));
    };
    // The inspected wave's data size, play time and rate index, turned into a format code, become
    // the session's last wave.
    AddVoiceSliceForm->WaveAccepted = [&session](const orlamo::WaveInspection& inspection) {
        session.SetLastWave(orlamo::LastWave{inspection.DataSize, inspection.PlayTime,
                                             orlamo::WaveFormatCode(inspection.RateIndex)});
    };
    // A wave converted on import goes where Add Voice would copy it.
    AddVoiceSliceForm->ConversionFolder = [&session] { return FromCore(session.WaveFolder()); };
    // The change-name form reads its location from the add-voice form.
    ChangeNameForm->AddVoiceLocation = [this] { return AddVoiceSliceForm->Location(); };
    // A conversion shows its progress over the add-voice dialog, which stays modal meanwhile.
    AddVoiceSliceForm->RunLongWork = [this](const QString& title,
                                            const std::function<void(orlamo::LongWork&)>& work) {
        return RunLongWorkInWindow(Seam, *AddVoiceSliceForm, title, work, LongWorkShown);
    };
}

int QtUserPort::ShowMessage(const orlamo::BoxRequest& request) {
    // The port and the seam list the same buttons and icons in the same order.
    return Seam.ShowMessage(&Window,
                            MessageRequest{FromCore(request.Text), FromCore(request.Caption),
                                           static_cast<MessageButtons>(request.Buttons),
                                           static_cast<MessageIcon>(request.Icon),
                                           FromCore(request.ExtraButton)});
}

// Checked at compile time: the core's code for the extra button equals the seam's answer, so
// ShowMessage can return the seam's result unchanged.
static_assert(orlamo::ExtraButtonResult == ExtraButtonAnswer);

// The last field is the save flag, and it is false here, unlike ChooseFile, which passes
// request.Save. A cancelled dialog returns no names, so the result is an empty vector. Each path
// is converted with an empty second argument, whereas ChooseFile passes request.FileName.
std::vector<std::string> QtUserPort::ChooseFiles(const orlamo::FileRequest& request) {
    const QStringList chosen = Seam.ChooseFiles(
        &Window, FileDialogRequest{FromCore(request.ObjectName), FromCore(request.Caption),
                                   FromCore(request.Filter), FromCore(request.DefaultSuffix),
                                   FromCore(request.Directory), FromCore(request.FileName), false});
    std::vector<std::string> paths;
    for (const QString& path : chosen)
        paths.push_back(orlamo::views::PathToCore(path, {}));
    return paths;
}

std::string QtUserPort::ChooseFolder(const std::string& caption, const std::string& start) {
    const QString folder = Seam.ChooseFolder(&Window, FromCore(caption), FromCore(start));
    // An empty answer means no folder was chosen. It is returned as an empty string without being
    // converted.
    return folder.isEmpty() ? std::string() : orlamo::views::PathToCore(folder, start);
}

void QtUserPort::ShowAddVoicesSummary(const orlamo::AddVoicesSummary& summary) {
    // Made afresh each time: it holds nothing between uses.
    TForm_AddVoicesSummary form(&Window);
    form.ShowSummary(summary);
    Seam.ExecDialog(form);
}

std::string QtUserPort::ChooseFile(const orlamo::FileRequest& request) {
    return orlamo::views::PathToCore(
        Seam.ChooseFile(&Window,
                        FileDialogRequest{FromCore(request.ObjectName), FromCore(request.Caption),
                                          FromCore(request.Filter), FromCore(request.DefaultSuffix),
                                          FromCore(request.Directory), FromCore(request.FileName),
                                          request.Save}),
        request.FileName);
}

// The form is reused between calls, so its name is emptied and its OK button re-checked before
// each showing; otherwise the last answer would still be in it.
std::optional<std::string> QtUserPort::AskArchiveName() {
    CreateArchiveForm->SetArchiveName(QString());
    CreateArchiveForm->UpdateOkButton();
    if (Seam.ExecDialog(*CreateArchiveForm) != QDialog::Accepted)
        return std::nullopt;
    return ToCore(CreateArchiveForm->ArchiveName());
}

std::optional<std::string> QtUserPort::AskBinName() {
    AddBinForm->SetBinName(QString());
    AddBinForm->UpdateOkButton();
    if (Seam.ExecDialog(*AddBinForm) != QDialog::Accepted)
        return std::nullopt;
    return ToCore(AddBinForm->BinName());
}

std::optional<std::string> QtUserPort::AskPlayListName() {
    AddPlayListForm->SetPlayListName(QString());
    AddPlayListForm->UpdateOkButton();
    if (Seam.ExecDialog(*AddPlayListForm) != QDialog::Accepted)
        return std::nullopt;
    return ToCore(AddPlayListForm->PlayListName());
}

std::optional<std::string> QtUserPort::AskNewName(const std::string& current) {
    ChangeNameForm->SetName(FromCore(current));
    ChangeNameForm->UpdateOkButton();
    if (Seam.ExecDialog(*ChangeNameForm) != QDialog::Accepted)
        return std::nullopt;
    return ToCore(ChangeNameForm->NewName());
}

// The text is cleared first, so without a proposal the field starts empty. An accepted number
// outside FirstSlot..LastSlot is treated like a cancel and returns nullopt.
std::optional<int> QtUserPort::AskSlotNumber(std::optional<int> proposed) {
    MoveWaveToForm->SetWaveIndexText(QString());
    if (proposed)
        MoveWaveToForm->SetWaveIndex(*proposed);
    if (Seam.ExecDialog(*MoveWaveToForm) != QDialog::Accepted)
        return std::nullopt;
    const int slot = MoveWaveToForm->WaveIndex();
    if (slot < TForm_MoveWaveTo::FirstSlot || slot > TForm_MoveWaveTo::LastSlot)
        return std::nullopt;
    return slot;
}

// The fields are loaded from the shown entry. ElEdit_FilePathChange is then run by hand, as if the
// path had just been edited, before the dialog opens.
std::optional<orlamo::VoiceEntry> QtUserPort::AskVoice(const orlamo::VoiceEntry& shown) {
    AddVoiceSliceForm->SetCoreLocation(shown.Location);
    AddVoiceSliceForm->SetVoiceName(FromCore(shown.VoiceName));
    AddVoiceSliceForm->SetDescription(FromCore(shown.Descripition));
    AddVoiceSliceForm->ElEdit_FilePathChange();
    if (Seam.ExecDialog(*AddVoiceSliceForm) != QDialog::Accepted)
        return std::nullopt;
    return orlamo::VoiceEntry{
        AddVoiceSliceForm->LocationPath(), ToCore(AddVoiceSliceForm->VoiceName()),
        ToCore(AddVoiceSliceForm->Description()), AddVoiceSliceForm->LocationIsConvertedCopy()};
}

std::optional<orlamo::VoiceTextEntry> QtUserPort::AskVoiceText() {
    if (!AddVoiceTextForm)
        AddVoiceTextForm = new TForm_AddVoiceText(&Window);
    AddVoiceTextForm->Clear();
    if (Seam.ExecDialog(*AddVoiceTextForm) != QDialog::Accepted)
        return std::nullopt;
    return orlamo::VoiceTextEntry{ToCore(AddVoiceTextForm->VoiceText()),
                                  ToCore(AddVoiceTextForm->VoiceName()),
                                  ToCore(AddVoiceTextForm->Description())};
}

std::optional<std::string> QtUserPort::AskWaveFolder(const std::string& shown) {
    SETWavePathForm->SetCoreFolder(shown);
    SETWavePathForm->UpdateOkButton();
    if (Seam.ExecDialog(*SETWavePathForm) != QDialog::Accepted)
        return std::nullopt;
    return SETWavePathForm->FolderPath();
}

// A rejected dialog returns an answer with neither field set. An accepted one fills exactly one
// field: CheckAgainWith with the chosen audio settings when the user asked to check again,
// otherwise ShowSlot with the chosen slot.
orlamo::PlayListReportAnswer QtUserPort::ShowPlayListReport(const orlamo::PlayListReport& report) {
    if (!CheckPlayListForm)
        CheckPlayListForm = new TForm_CheckPlayList(&Window);
    CheckPlayListForm->ShowReport(FromCore(report.Name), report.Completeness, report.Audio);
    CheckPlayListForm->SetAudioSettings(report.AudioSettings);
    orlamo::PlayListReportAnswer answer;
    if (Seam.ExecDialog(*CheckPlayListForm) != QDialog::Accepted)
        return answer;
    if (CheckPlayListForm->CheckAgainAsked())
        answer.CheckAgainWith = CheckPlayListForm->AudioSettings();
    else
        answer.ShowSlot = CheckPlayListForm->ChosenSlot();
    return answer;
}

void QtUserPort::ShowAbout() {
    Seam.ExecDialog(*HelpAboutForm);
}

// Any failure to start a program is shown as a warning box with a single Ok button.
void QtUserPort::PlayWaveFile(const std::string& file) {
    const QString path = FromCore(file);
    const auto failed = [this](const QString& text) {
        Seam.ShowMessage(&Window, MessageRequest{text, QStringLiteral("ERROR"), MessageButtons::Ok,
                                                 MessageIcon::Warning, QString()});
    };
    // Without the variable, Windows and macOS open the file with the system's default program
    // through its URL. Other systems fall through with xdg-open as the player.
    QString player = qEnvironmentVariable(PlayerVariable);
    if (player.isEmpty()) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
        if (!Seam.OpenUrl(QUrl::fromLocalFile(path)))
            failed(QStringLiteral("No program could be started to play %1.").arg(path));
        return;
#else
        player = QStringLiteral("xdg-open");
#endif
    }
    // The path is one argument, whatever blanks it holds; the player is not waited for.
    if (!Seam.StartDetached(player, {path}))
        failed(QStringLiteral("The player \"%1\" could not be started.").arg(player));
}

// Slot previews are passed to the shared SlotPlayer, not to an outside program.
void QtUserPort::PlaySlots(const std::vector<int>& slotNumbers) {
    Player.Play(slotNumbers);
}

// Unlike the add-voice form's hook, long work here shows its progress over the main window.
bool QtUserPort::RunLongWork(const std::string& title,
                             const std::function<void(orlamo::LongWork&)>& work) {
    return RunLongWorkInWindow(Seam, Window, FromCore(title), work, LongWorkShown);
}
