// The playlist reader over any file, and `orlamo-cli list`, `check`, `slotmap` and `compile` over
// the same file. A file the reader refuses is refused by every command, which writes nothing; a
// playlist read from it that can be written again must read back the same. A byte-order mark in
// front, or CR alone for every CR LF, changes nothing the reader takes from the file.

#include "checks/FuzzChecks.h"
#include "cli/Cli.h"
#include "formats/Paths.h"
#include "formats/PlayListFile.h"

#include <filesystem>
#include <sstream>
#include <vector>

namespace orlamo::fuzz {

namespace {

const std::string ByteOrderMark = "\xEF\xBB\xBF";

// What the reader made of a file, as text: the refusal, or the playlist as it would be written.
std::string Outcome(const PlayListReadResult& read) {
    return read.ReadFailed ? "refused" : PlayListText(read.List.Name, read.List.AllSlots());
}

// The outcome of other bytes under the same name, for the name and folder play their part.
std::string OutcomeOf(const std::string& path, const std::string& bytes) {
    ReplaceFile(path, bytes);
    return Outcome(ReadPlayListFile(path));
}

std::string CrLfAsCr(std::string_view text) {
    std::string changed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        changed += text[i];
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return changed;
}

void CheckRefusal(const std::string& path, const PlayListReadResult& read) {
    Require(read.Message == path + " is not a playlist file" ||
                read.Message.starts_with("Unable to read " + path),
            "a refused playlist says why");
    Require(read.List.UsedSlotCount() == 0 && read.List.TotalSize() == 0,
            "a refused playlist holds no slot");
    const std::string output = FreshScratchSubfolder("refused") + "/out";
    std::ostringstream out, err;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"list", "--json", path},
          {"check", "--json", path},
          {"slotmap", "--format", "h", path, "-o", output + ".h"},
          {"compile", path, "-o", output + ".wrk"}})
        Require(cli::Run(command, out, err) == cli::ExitRefused,
                "every command refuses a file the reader refuses");
    Require(std::filesystem::is_empty(std::filesystem::path(output).parent_path()),
            "a command that refuses its playlist writes nothing");
}

} // namespace

void CheckPlayListInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteScratchFile("input.pla", data, size);
    const PlayListReadResult first = ReadPlayListFile(path);
    Require(first.FileFound, "an existing file is found");
    Require(first.List.AllSlots().size() == static_cast<std::size_t>(PlayListSlots),
            "a playlist read has 245 slots");

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string outcome = Outcome(first);
    if (!bytes.starts_with(ByteOrderMark))
        Require(OutcomeOf(path, ByteOrderMark + bytes) == outcome,
                "a byte-order mark in front changes nothing");
    Require(OutcomeOf(path, CrLfAsCr(bytes)) == outcome, "CR alone reads as CR LF");
    ReplaceFile(path, bytes);

    if (first.ReadFailed) {
        CheckRefusal(path, first);
        return;
    }
    std::int64_t total = 0;
    for (int n = 1; n <= PlayListSlots; ++n) {
        const WAVE_DPTR& slot = first.List.Slot(n);
        if (IsEmptySlot(slot)) {
            Require(slot.DataSize == 0 && slot.FullPath.empty(), "an empty slot holds nothing");
            continue;
        }
        Require(slot.SlotNumber == n, "an occupied slot carries its own number");
        total += slot.DataSize;
    }
    Require(first.List.TotalSize() == total, "the total is the sum of the occupied slots");

    std::ostringstream out, err;
    // The commands that read a playlist end with a plain status, whatever the file holds.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"list", "--json", path},
          {"check", "--json", path},
          {"slotmap", "--format", "h", path}}) {
        const int status = cli::Run(command, out, err);
        Require(status == cli::ExitOk || status == cli::ExitRefused,
                "a command reading a playlist ends with a plain status");
    }

    const auto& slots = first.List.AllSlots();
    if (!PlayListStoreProblem(first.List.Name, slots).empty())
        return;
    // Beyond what every voice needs, a slot's file name must hold no drive ("a:b.wav"), which the
    // reader would take as a folder.
    for (const auto& slot : slots)
        if (!IsEmptySlot(slot) &&
            (!ReadsBackTheSame(slot) || FileNamePart(slot.FileName) != slot.FileName))
            return;
    const std::string text = PlayListText(first.List.Name, slots);
    FreshScratchSubfolder("again");
    const std::string again = WriteScratchFile(
        "again/input.pla", reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const PlayListReadResult second = ReadPlayListFile(again);
    Require(!second.ReadFailed && second.Warnings.empty(),
            "a written playlist reads without warnings");
    Require(PlayListText(second.List.Name, second.List.AllSlots()) == text,
            "a written playlist reads back the same");
}

} // namespace orlamo::fuzz
