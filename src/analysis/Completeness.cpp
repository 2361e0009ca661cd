/*
 * Checks each occupied slot of a playlist and returns its findings in a fixed order. CheckPlayList
 * has PlanWorkFile inspect the waves, then turns each failed slot check into a compile-stopper.
 * While it walks the slots it also groups slots by normalised path to find duplicates, collects
 * voices gone from the library archive, and collects spoken placeholders. The report holds the
 * slot stoppers first, then the total-size problem, duplicates and source-gone notes. Placeholders
 * follow the stoppers or go at the end, and gaps always come last.
 */
#include "analysis/Completeness.h"

#include "formats/PlaceholderMark.h"
#include "formats/SlotCheck.h"
#include "platform/Platform.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

namespace orlamo {

namespace {

std::string NormalPath(const std::string& path) {
    // Lexical normalisation makes "a/./b.wav" and "a/b.wav" compare equal without touching the
    // disk. Duplicate grouping and the library lookup both rely on it.
    return platform::CorePath(platform::NativePath(path).lexically_normal());
}

bool LibraryHolds(const Library& library, const WAVE_DPTR& slot) {
    const std::string wanted = NormalPath(slot.FullPath);
    // The slot's recorded bin and index are tried first. They are bounds-checked because they may
    // no longer fit the library; on a miss, every bin is scanned for the same path.
    if (slot.SourceBin >= 0 && slot.SourceBin < library.BinCount()) {
        const Bin& bin = library.BinAt(slot.SourceBin);
        if (slot.SourceIndex >= 0 &&
            static_cast<std::size_t>(slot.SourceIndex) < bin.Voices.size() &&
            NormalPath(bin.Voices[static_cast<std::size_t>(slot.SourceIndex)].FullPath) == wanted)
            return true;
    }
    for (const Bin& bin : library.AllBins())
        for (const WAVE_DPTR& voice : bin.Voices)
            if (NormalPath(voice.FullPath) == wanted)
                return true;
    return false;
}

// CheckPlayList calls this only for a failed check, so only TooLarge is expected to reach the
// fallthrough.
FindingKind KindOf(SlotWaveStatus status) {
    switch (status) {
    case SlotWaveStatus::Missing:
        return FindingKind::Missing;
    case SlotWaveStatus::Refused:
        return FindingKind::Refused;
    case SlotWaveStatus::SizeChanged:
        return FindingKind::SizeChanged;
    case SlotWaveStatus::TooLarge:
    case SlotWaveStatus::Ok:
        break;
    }
    return FindingKind::TooLarge;
}

// Joins with commas and a final "and": {3, 7, 9} gives "3, 7 and 9", {3, 7} gives "3 and 7" and
// {3} gives "3".
std::string SlotList(const std::vector<int>& slots) {
    std::string text;
    for (std::size_t i = 0; i < slots.size(); ++i)
        text += (i == 0 ? "" : i + 1 == slots.size() ? " and " : ", ") + std::to_string(slots[i]);
    return text;
}

// With no occupied slot, first stays 0 and no gap is reported. For occupied slots 2, 5, 6 and 9,
// it finds "Slots 3 to 4" and "Slots 7 to 8".
void AddGaps(const PlayList& list, std::vector<CompletenessFinding>& findings) {
    int first = 0;
    for (int n = 1; n <= PlayListSlots && first == 0; ++n)
        if (!IsEmptySlot(list.Slot(n)))
            first = n;
    const int last = list.LastOccupiedSlot();
    for (int n = first + 1; first != 0 && n < last; ++n) {
        if (!IsEmptySlot(list.Slot(n)))
            continue;
        CompletenessFinding gap;
        gap.Kind = FindingKind::Gap;
        // The while loop stops on an occupied slot, so the for loop's ++n skips only a slot that
        // needs no check.
        while (n < last && IsEmptySlot(list.Slot(n)))
            gap.Slots.push_back(n++);
        gap.Message = gap.Slots.size() == 1
                          ? "Slot " + std::to_string(gap.Slots.front()) + " is empty"
                          : "Slots " + std::to_string(gap.Slots.front()) + " to " +
                                std::to_string(gap.Slots.back()) + " are empty";
        findings.push_back(std::move(gap));
    }
}

} // namespace

bool CompletenessReport::StopsCompile() const {
    return std::any_of(Findings.begin(), Findings.end(),
                       [](const CompletenessFinding& finding) { return finding.StopsCompile; });
}

const char* FindingKindName(FindingKind kind) {
    switch (kind) {
    case FindingKind::Missing:
        return "missing";
    case FindingKind::Refused:
        return "refused";
    case FindingKind::SizeChanged:
        return "size-changed";
    case FindingKind::TooLarge:
        return "too-large";
    case FindingKind::DuplicatePath:
        return "duplicate";
    case FindingKind::SourceGone:
        return "source-gone";
    case FindingKind::Gap:
        return "gap";
    case FindingKind::Placeholder:
        return "placeholder";
    }
    return "unknown";
}

CompletenessReport CheckPlayList(const PlayList& list, const Library* library,
                                 bool placeholdersStop, LongWork* work) {
    CompletenessReport report;
    std::vector<CompletenessFinding> notes;
    std::vector<CompletenessFinding> placeholders;
    std::map<std::string, std::vector<int>> slotsByPath;

    const WorkFilePlan plan = PlanWorkFile(list.AllSlots(), work);
    // A cancelled check returns an empty report, whose StopsCompile() is false.
    if (plan.Cancelled)
        return report;
    for (const PlannedSlot& planned : plan.Slots) {
        const int n = planned.Slot;
        const WAVE_DPTR& slot = list.Slot(n);
        if (!planned.Check.Ok())
            report.Findings.push_back(
                {KindOf(planned.Check.Status), {n}, planned.Check.Problem, true});
        // Every planned slot is grouped by path, refused or missing ones included, so a duplicate
        // is reported even beside a stopper.
        slotsByPath[NormalPath(slot.FullPath)].push_back(n);
        if (library != nullptr && library->HasArchive() && !LibraryHolds(*library, slot))
            notes.push_back({FindingKind::SourceGone,
                             {n},
                             SlotLabel(n, slot) + ": the voice is no longer in the archive",
                             false});
        // Only a wave that passed its check is looked at as a possible placeholder.
        if (planned.Check.Ok())
            if (const std::optional<std::string> words = PlaceholderText(slot.FullPath))
                placeholders.push_back({FindingKind::Placeholder,
                                        {n},
                                        SlotLabel(n, slot) + ": a spoken placeholder (\"" + *words +
                                            "\"), not a recording yet",
                                        placeholdersStop});
    }

    if (!plan.TotalProblem.empty())
        report.Findings.push_back({FindingKind::TooLarge, {}, plan.TotalProblem, true});

    // Duplicates in the order of their first slot.
    std::vector<std::vector<int>> duplicates;
    // The map iterates by path, not by slot.
    for (auto& [path, slots] : slotsByPath)
        if (slots.size() > 1)
            duplicates.push_back(slots);
    // Each group is a vector of slot numbers, and vectors compare element by element, so this sort
    // puts the groups in order of their leading slots.
    std::sort(duplicates.begin(), duplicates.end());
    for (const std::vector<int>& slots : duplicates)
        report.Findings.push_back({FindingKind::DuplicatePath, slots,
                                   "Slots " + SlotList(slots) + " play the same wave file (" +
                                       platform::ShownPath(list.Slot(slots.front()).FullPath) + ")",
                                   false});
    for (CompletenessFinding& note : notes)
        report.Findings.push_back(std::move(note));
    // Placeholders that stop the compile stand with the other stoppers, before the notes.
    report.Findings.insert(
        placeholdersStop
            ? report.Findings.begin() +
                  std::count_if(report.Findings.begin(), report.Findings.end(),
                                [](const CompletenessFinding& f) { return f.StopsCompile; })
            : report.Findings.end(),
        placeholders.begin(), placeholders.end());
    // Gaps are appended after every other finding, placeholders included.
    AddGaps(list, report.Findings);
    return report;
}

} // namespace orlamo
