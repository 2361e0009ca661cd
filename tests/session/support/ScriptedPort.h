#pragma once
// A UserPort that plays the person at the screen by script, for session tests without a window.
// Boxes are answered in order by their text; each dialog kind takes its answers from a queue
// (nullopt: cancelled); choosers from a queue per chooser name. Everything asked is recorded.
// Anything unscripted is answered with the cautious choice (Cancel, No, OK, cancelled) and
// recorded in Unscripted, which a test expects empty.

#include "session/UserPort.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orlamo::test {

class ScriptedPort : public UserPort {
public:
    struct ExpectedBox {
        std::string Text;
        int Answer;
        bool Prefix = false; // the box's text need only start with Text
    };

    // The next box must show `text`; it is answered with `answer`.
    void ExpectMessage(const std::string& text, int answer = 1);
    // The next box's text must start with `start`.
    void ExpectMessageStarting(const std::string& start, int answer = 1);
    void QueueFile(const std::string& chooser, const std::string& path);
    std::deque<std::optional<std::string>> ArchiveNames, BinNames, PlayListNames, NewNames,
        WaveFolders;
    std::deque<std::optional<int>> SlotNumbers;
    std::deque<std::optional<VoiceEntry>> Voices;
    std::deque<std::optional<VoiceTextEntry>> VoiceTexts;
    std::deque<std::vector<std::string>> FileLists; // the several-files chooser's answers
    std::deque<std::string> Folders;                // the folder chooser's answers ("" cancels)

    std::vector<BoxRequest> Messages;       // every box shown, in order
    std::vector<FileRequest> FileRequests;  // every chooser shown
    std::vector<std::string> NewNamesShown; // what the rename dialog was filled with
    std::vector<std::optional<int>> SlotNumbersProposed;
    std::vector<VoiceEntry> VoicesShown;
    std::vector<std::string> WaveFoldersShown;
    std::vector<std::string> PlayedFiles;
    std::vector<std::vector<int>> PlayedSlots;
    std::vector<std::string> ReportsShown; // names of the playlists whose report was shown
    std::optional<int> FindingSlotChosen;  // the next report's answer: a finding's slot to show
    std::vector<PlayListReport> Reports;   // every report shown, whole
    // Answers of the next reports: check again with these thresholds (before FindingSlotChosen).
    std::deque<AudioCheckSettings> CheckAgainWith;
    std::vector<AddVoicesSummary> Summaries;
    // Long work runs on the calling thread. With a number set, the user presses Cancel once the
    // work has reported that many steps (0: before it begins).
    std::optional<int> CancelLongWorkAfter;
    // Cancel as soon as a reported step reads as this text begins (e.g. "Copying waves 2 / ").
    std::string CancelLongWorkAtStep;
    std::vector<std::string> LongWorkTitles; // every long work run, in order
    std::vector<std::string> LongWorkSteps;  // every step reported, as the progress shows it
    // Runs as each long work begins (a test looks at the session while it waits).
    std::function<void()> WhileWorking;
    std::vector<std::string> Unscripted;

    std::vector<std::string> MessageTexts() const;
    // Whether every scripted answer was used.
    bool ScriptUsedUp() const;

    int ShowMessage(const BoxRequest& request) override;
    std::string ChooseFile(const FileRequest& request) override;
    std::vector<std::string> ChooseFiles(const FileRequest& request) override;
    std::string ChooseFolder(const std::string& caption, const std::string& start) override;
    std::optional<std::string> AskArchiveName() override;
    std::optional<std::string> AskBinName() override;
    std::optional<std::string> AskPlayListName() override;
    std::optional<std::string> AskNewName(const std::string& current) override;
    std::optional<int> AskSlotNumber(std::optional<int> proposed) override;
    std::optional<VoiceEntry> AskVoice(const VoiceEntry& shown) override;
    std::optional<VoiceTextEntry> AskVoiceText() override;
    std::optional<std::string> AskWaveFolder(const std::string& shown) override;
    PlayListReportAnswer ShowPlayListReport(const PlayListReport& report) override;
    void ShowAbout() override;
    void ShowAddVoicesSummary(const AddVoicesSummary& summary) override;
    void PlayWaveFile(const std::string& path) override;
    void PlaySlots(const std::vector<int>& slotNumbers) override;
    bool RunLongWork(const std::string& title, const std::function<void(LongWork&)>& work) override;

private:
    template <typename T>
    std::optional<T> Next(std::deque<std::optional<T>>& queue, const char* what);
    std::deque<ExpectedBox> ExpectedBoxes;
    std::map<std::string, std::deque<std::string>> Files;
};

} // namespace orlamo::test
