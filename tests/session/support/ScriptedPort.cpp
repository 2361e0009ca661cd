/*
 * Implements the scripted port: each prompt first records what it was asked or shown, then takes
 * the front of its own answer queue and removes it. An empty queue never stops the test; the
 * prompt returns its cautious answer and adds a line to Unscripted naming the prompt. Boxes are
 * matched against the front expected box only, so the order of ExpectMessage calls must follow the
 * order in which the session shows boxes. ScriptUsedUp then tells whether every queued answer was
 * taken.
 */
#include "support/ScriptedPort.h"

#include "model/Messages.h"

#include <utility>

namespace orlamo::test {

void ScriptedPort::ExpectMessage(const std::string& text, int answer) {
    ExpectedBoxes.push_back({text, answer});
}

void ScriptedPort::ExpectMessageStarting(const std::string& start, int answer) {
    ExpectedBoxes.push_back({start, answer, true});
}

void ScriptedPort::QueueFile(const std::string& chooser, const std::string& path) {
    Files[chooser].push_back(path);
}

std::vector<std::string> ScriptedPort::MessageTexts() const {
    std::vector<std::string> texts;
    for (const BoxRequest& box : Messages)
        texts.push_back(box.Text);
    return texts;
}

bool ScriptedPort::ScriptUsedUp() const {
    // A chooser's queue counts as used when empty, so entries that ChooseFile created for unknown
    // names never make this false.
    bool filesUsed = true;
    for (const auto& [name, queue] : Files)
        filesUsed = filesUsed && queue.empty();
    return filesUsed && ExpectedBoxes.empty() && ArchiveNames.empty() && BinNames.empty() &&
           PlayListNames.empty() && NewNames.empty() && WaveFolders.empty() &&
           SlotNumbers.empty() && Voices.empty() && VoiceTexts.empty() && CheckAgainWith.empty() &&
           FileLists.empty() && Folders.empty();
}

int ScriptedPort::ShowMessage(const BoxRequest& request) {
    Messages.push_back(request);
    // A prefix expectation uses starts_with: expecting "Delete" as a prefix matches a box reading
    // "Delete 3 voices?", while a whole-text expectation needs equality.
    const auto matches = [&](const ExpectedBox& box) {
        return box.Prefix ? request.Text.starts_with(box.Text) : box.Text == request.Text;
    };
    // Only the front expectation is tried; when it does not match, it stays queued for a later box
    // and this box falls through as unscripted.
    if (!ExpectedBoxes.empty() && matches(ExpectedBoxes.front())) {
        const int answer = ExpectedBoxes.front().Answer;
        ExpectedBoxes.pop_front();
        return answer;
    }
    Unscripted.push_back("box: " + request.Text);
    // The fallback per button set is the choice least likely to change anything: Ok for a lone
    // button, No for yes/no, Cancel when Cancel exists.
    switch (request.Buttons) {
    case BoxButtons::Ok:
        return ButtonResult::Ok;
    case BoxButtons::YesNo:
        return ButtonResult::No;
    case BoxButtons::YesNoCancel:
        return ButtonResult::Cancel;
    }
    // Reached only when Buttons holds a value outside the three handled cases.
    return ButtonResult::Cancel;
}

std::string ScriptedPort::ChooseFile(const FileRequest& request) {
    FileRequests.push_back(request);
    // operator[] inserts an empty queue for a chooser name never queued, which sends it straight
    // to the unscripted branch.
    std::deque<std::string>& queue = Files[request.ObjectName];
    if (queue.empty()) {
        Unscripted.push_back("chooser: " + request.ObjectName);
        // The empty path is what the session receives as a cancelled chooser.
        return {};
    }
    std::string path = queue.front();
    queue.pop_front();
    return path;
}

// A scripted nullopt is returned as a cancel without being recorded; only an empty queue adds to
// Unscripted, so a test can script a cancel on purpose.
template <typename T>
std::optional<T> ScriptedPort::Next(std::deque<std::optional<T>>& queue, const char* what) {
    if (queue.empty()) {
        Unscripted.push_back(std::string("dialog: ") + what);
        return std::nullopt;
    }
    std::optional<T> answer = queue.front();
    queue.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPort::AskArchiveName() {
    return Next(ArchiveNames, "archive name");
}

std::optional<std::string> ScriptedPort::AskBinName() {
    return Next(BinNames, "bin name");
}

std::optional<std::string> ScriptedPort::AskPlayListName() {
    return Next(PlayListNames, "playlist name");
}

std::optional<std::string> ScriptedPort::AskNewName(const std::string& current) {
    // The prefilled value is kept before answering so a test can check what the dialog was opened
    // with; the slot, voice and wave folder prompts do the same.
    NewNamesShown.push_back(current);
    return Next(NewNames, "new name");
}

std::optional<int> ScriptedPort::AskSlotNumber(std::optional<int> proposed) {
    SlotNumbersProposed.push_back(proposed);
    return Next(SlotNumbers, "slot number");
}

std::optional<VoiceEntry> ScriptedPort::AskVoice(const VoiceEntry& shown) {
    VoicesShown.push_back(shown);
    return Next(Voices, "voice");
}

std::optional<VoiceTextEntry> ScriptedPort::AskVoiceText() {
    return Next(VoiceTexts, "voice text");
}

std::optional<std::string> ScriptedPort::AskWaveFolder(const std::string& shown) {
    WaveFoldersShown.push_back(shown);
    return Next(WaveFolders, "wave folder");
}

PlayListReportAnswer ScriptedPort::ShowPlayListReport(const PlayListReport& report) {
    ReportsShown.push_back(report.Name);
    Reports.push_back(report);
    // Checking again comes first: the report shows again, and a finding may be chosen then.
    if (!CheckAgainWith.empty()) {
        PlayListReportAnswer answer;
        answer.CheckAgainWith = CheckAgainWith.front();
        CheckAgainWith.pop_front();
        return answer;
    }
    // std::exchange hands out FindingSlotChosen and resets it, so a chosen finding answers one
    // report only; the second field stays nullopt.
    return {std::exchange(FindingSlotChosen, std::nullopt), std::nullopt};
}

void ScriptedPort::ShowAbout() {}

std::vector<std::string> ScriptedPort::ChooseFiles(const FileRequest& request) {
    FileRequests.push_back(request);
    if (FileLists.empty()) {
        Unscripted.push_back("chooser: " + request.ObjectName);
        return {};
    }
    // The list is moved out before pop_front, so the queued element is left empty just before it
    // is removed.
    std::vector<std::string> paths = std::move(FileLists.front());
    FileLists.pop_front();
    return paths;
}

std::string ScriptedPort::ChooseFolder(const std::string& caption, const std::string&) {
    if (Folders.empty()) {
        Unscripted.push_back("folder chooser: " + caption);
        return {};
    }
    std::string folder = Folders.front();
    Folders.pop_front();
    return folder;
}

void ScriptedPort::ShowAddVoicesSummary(const AddVoicesSummary& summary) {
    Summaries.push_back(summary);
}

void ScriptedPort::PlayWaveFile(const std::string& path) {
    PlayedFiles.push_back(path);
}

void ScriptedPort::PlaySlots(const std::vector<int>& slotNumbers) {
    PlayedSlots.push_back(slotNumbers);
}

bool ScriptedPort::RunLongWork(const std::string& title,
                               const std::function<void(LongWork&)>& work) {
    LongWorkTitles.push_back(title);
    LongWork progress;
    int steps = 0;
    // With zero, Cancel is pressed before WhileWorking and the work run, so the work sees a
    // cancelled progress from its start.
    if (CancelLongWorkAfter && *CancelLongWorkAfter == 0)
        progress.Cancel();
    // Reports may come from the batch's reporting thread, which is the calling one here.
    progress.Reported = [&](const WorkStep& step) {
        LongWorkSteps.push_back(WorkStepText(step));
        if (CancelLongWorkAfter && ++steps >= *CancelLongWorkAfter)
            progress.Cancel();
        if (!CancelLongWorkAtStep.empty() &&
            LongWorkSteps.back().rfind(CancelLongWorkAtStep, 0) == 0)
            progress.Cancel();
    };
    if (WhileWorking)
        WhileWorking();
    // The callback captures the local progress and steps by reference, so it is only valid while
    // work runs.
    work(progress);
    return !progress.Cancelled();
}

} // namespace orlamo::test
