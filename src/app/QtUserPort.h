#pragma once
// The session's questions answered on screen: boxes and file choosers through the UiSeam, the
// name, slot-number, voice and wave-path questions through the window's dialogs (made once each,
// in their fixed order), the report and the about box, the desktop's player and the slot player.

#include "app/LongWorkRunner.h"
#include "session/UserPort.h"

class QWidget;
class SlotPlayer;
class UiSeam;
class TForm_AddBin;
class TForm_AddPlayList;
class TForm_AddVoiceSlice;
class TForm_AddVoiceText;
class TForm_ChangeName;
class TForm_CheckPlayList;
class TForm_CreateArchive;
class TForm_HelpAbout;
class TForm_MoveWaveTo;
class TForm_SETWavePath;

namespace orlamo {
class EditorSession;
}

class QtUserPort final : public orlamo::UserPort {
public:
    QtUserPort(UiSeam& seam, QWidget& window, SlotPlayer& player);

    // Creates the dialogs once each, in their fixed order, and connects the add-voice dialog's
    // questions about the selected bin, the wave it accepted and where a conversion goes.
    void CreateDialogs(orlamo::EditorSession& session);

    TForm_CreateArchive* Form_CreateArchive() const { return CreateArchiveForm; }
    TForm_ChangeName* Form_ChangeName() const { return ChangeNameForm; }
    TForm_AddPlayList* Form_AddPlayList() const { return AddPlayListForm; }
    TForm_AddVoiceSlice* Form_AddVoiceSlice() const { return AddVoiceSliceForm; }
    TForm_HelpAbout* Form_HelpAbout() const { return HelpAboutForm; }
    TForm_SETWavePath* Form_SETWavePath() const { return SETWavePathForm; }
    TForm_AddBin* Form_AddBin() const { return AddBinForm; }
    TForm_MoveWaveTo* Form_MoveWaveTo() const { return MoveWaveToForm; }
    // Made at the first Check PlayList.
    TForm_CheckPlayList* Form_CheckPlayList() const { return CheckPlayListForm; }
    // Made at the first Add Voice from Text.
    TForm_AddVoiceText* Form_AddVoiceText() const { return AddVoiceTextForm; }

    int ShowMessage(const orlamo::BoxRequest& request) override;
    std::string ChooseFile(const orlamo::FileRequest& request) override;
    std::vector<std::string> ChooseFiles(const orlamo::FileRequest& request) override;
    std::string ChooseFolder(const std::string& caption, const std::string& start) override;
    std::optional<std::string> AskArchiveName() override;
    std::optional<std::string> AskBinName() override;
    std::optional<std::string> AskPlayListName() override;
    std::optional<std::string> AskNewName(const std::string& current) override;
    std::optional<int> AskSlotNumber(std::optional<int> proposed) override;
    std::optional<orlamo::VoiceEntry> AskVoice(const orlamo::VoiceEntry& shown) override;
    std::optional<orlamo::VoiceTextEntry> AskVoiceText() override;
    std::optional<std::string> AskWaveFolder(const std::string& shown) override;
    orlamo::PlayListReportAnswer ShowPlayListReport(const orlamo::PlayListReport& report) override;
    void ShowAbout() override;
    void ShowAddVoicesSummary(const orlamo::AddVoicesSummary& summary) override;
    void PlayWaveFile(const std::string& path) override;
    void PlaySlots(const std::vector<int>& slotNumbers) override;
    bool RunLongWork(const std::string& title,
                     const std::function<void(orlamo::LongWork&)>& work) override;

    // How long work shows its progress (tests slow the reads or shorten the wait).
    LongWorkSettings LongWorkShown;

private:
    UiSeam& Seam;
    QWidget& Window;
    SlotPlayer& Player;

    TForm_CreateArchive* CreateArchiveForm = nullptr;
    TForm_ChangeName* ChangeNameForm = nullptr;
    TForm_AddPlayList* AddPlayListForm = nullptr;
    TForm_AddVoiceSlice* AddVoiceSliceForm = nullptr;
    TForm_AddVoiceText* AddVoiceTextForm = nullptr;
    TForm_HelpAbout* HelpAboutForm = nullptr;
    TForm_SETWavePath* SETWavePathForm = nullptr;
    TForm_AddBin* AddBinForm = nullptr;
    TForm_MoveWaveTo* MoveWaveToForm = nullptr;
    TForm_CheckPlayList* CheckPlayListForm = nullptr;
};
