/*
 * Builds a bin of voice recordings and a playlist from a prompt manifest in two phases. The first
 * phase, PlanPromptRows, decides what each row becomes without touching the disk: a copied wave, a
 * kept recording or placeholder, a newly spoken placeholder, a skip or a refusal. BuildFromPrompts
 * stops if any row is missing or refused. Otherwise PromptRowWave produces the bytes for each row
 * to copy or speak, and those bytes are staged in an AtomicFileSet. ApplyPromptVoices then updates
 * the bin's voices from the plans, FillPromptSlots fills the new playlist from them, and the
 * archive, the playlist and an optional work file are staged as well before one Commit.
 */
#include "session/PromptListBuild.h"

#include "formats/ArchiveFile.h"
#include "formats/AtomicFileSet.h"
#include "formats/Paths.h"
#include "formats/PlaceholderMark.h"
#include "formats/PlayListFile.h"
#include "formats/WholeFile.h"
#include "model/PlayListEdits.h"
#include "session/BinVoice.h"
#include "session/FileSystem.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>

namespace orlamo {

namespace {

namespace fs = std::filesystem;

// The parent of the cleaned absolute path, so a bare file name gives the current folder.
std::string FolderOf(const std::string& path) {
    return fs::path(files::CleanAbsolute(path)).parent_path().string();
}

std::string WithPath(const std::string& path, const std::string& message) {
    // Prefixes the path only when the message does not already contain it, so the path is not
    // named twice.
    return message.find(path) != std::string::npos ? message : path + ": " + message;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

bool SameBytes(const std::string& a, const std::string& b) {
    std::error_code error;
    // Sizes are compared first, so files of different lengths are told apart without reading
    // either one.
    if (fs::file_size(a, error) != fs::file_size(b, error) || error)
        return false;
    const WholeFile first = ReadWholeFile(a);
    const WholeFile second = ReadWholeFile(b);
    // Both files are then read whole; a read that fails counts as a difference.
    return first.Ok() && second.Ok() && first.Bytes == second.Bytes;
}

// Every voice of the library whose wave is `path`, but the one at (bin, index).
std::vector<std::string> OtherVoicesOf(const Library& library, const std::string& path, int bin,
                                       int index) {
    std::vector<std::string> voices;
    // Searches every bin of the library, not only the build's bin, and skips only the voice at
    // (bin, index); with an index of -1, no voice is skipped.
    for (int b = 0; b < library.BinCount(); ++b) {
        const auto& list = library.BinAt(b).Voices;
        for (std::size_t v = 0; v < list.size(); ++v)
            if ((b != bin || static_cast<int>(v) != index) &&
                files::SameFile(list[v].FullPath, path))
                voices.push_back(Quoted(list[v].VoiceName) + " of bin " +
                                 Quoted(library.BinAt(b).Name));
    }
    return voices;
}

// FNV-1a of the name, to tell apart placeholders whose names read alike in their file names.
std::string NameHash(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // Each byte is hashed as unsigned, so the result does not depend on whether char is
        // signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Always eight lowercase hex digits, most significant first.
    for (int shift = 28; shift >= 0; shift -= 4)
        text += digits[(hash >> shift) & 0xF];
    return text;
}

} // namespace

// The labels the report uses for each result; a value outside the enum gives "".
const char* RowResultName(RowResult result) {
    switch (result) {
    case RowResult::Recorded:
        return "recorded";
    case RowResult::Spoken:
        return "spoken";
    case RowResult::KeptPlaceholder:
        return "kept-placeholder";
    case RowResult::KeptRecording:
        return "kept-recording";
    case RowResult::Missing:
        return "missing";
    case RowResult::Refused:
        return "refused";
    case RowResult::Skipped:
        return "skipped";
    }
    return "";
}

std::string PlaceholderFileName(const std::string& voiceName) {
    // Keeps ASCII letters and digits, lowercased, and turns each run of other characters into one
    // '-'. For example, "Hello, World!" gives "hello-world-", the closing '-' is trimmed, and the
    // file becomes "placeholder-hello-world.wav".
    constexpr std::size_t MaxSlugLength = 48;
    std::string slug;
    for (const char c : voiceName) {
        const bool letter =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // Leading non-alphanumeric characters add nothing, because the slug is still empty.
        if (letter)
            slug += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
        // Stops once 48 characters are reached; a cut there can leave a closing '-', which the
        // next loop trims.
        if (slug.size() >= MaxSlugLength)
            break;
    }
    while (!slug.empty() && slug.back() == '-')
        slug.pop_back();
    // A name with no ASCII letters or digits, including an empty name, falls back to its hash, so
    // the file name still has a body.
    return "placeholder-" + (slug.empty() ? NameHash(voiceName) : slug) + ".wav";
}

PromptPlan PlanPromptRows(const Library& library, int bin, const PromptManifest& manifest,
                          const std::string& manifestFolder, const std::string& waveFolder,
                          bool allowMissing) {
    std::vector<PromptRowPlan> plans;
    std::set<std::string> namesUsed; // file names the build gives voices of the bin
    // How many rows map to each placeholder file name, counted up front so that rows whose names
    // collide can be told apart later.
    std::map<std::string, int> placeholderNames;
    for (const PromptRow& row : manifest.Rows)
        ++placeholderNames[PlaceholderFileName(row.Name)];

    for (const PromptRow& row : manifest.Rows) {
        PromptRowPlan plan;
        plan.Row = &row;
        plan.Report = {row.Line, row.Slot, row.Name, RowResult::Recorded, {}};
        const auto& voices = library.BinAt(bin).Voices;
        // The first voice of the bin with the row's name is the one this row rewrites; -1 means
        // the row adds a new voice.
        for (std::size_t v = 0; v < voices.size() && plan.Voice < 0; ++v)
            if (voices[v].VoiceName == row.Name)
                plan.Voice = static_cast<int>(v);
        const WAVE_DPTR* existing =
            plan.Voice >= 0 ? &voices[static_cast<std::size_t>(plan.Voice)] : nullptr;
        // A description column in the manifest wins even when its cell is empty; otherwise an
        // existing voice keeps its own description.
        plan.Description = manifest.HasDescriptionColumn ? row.Description
                           : existing                    ? existing->Descripition
                                                         : std::string();

        // Why the wave folder cannot take `name` for this row's voice, or "".
        const auto destinationProblem = [&](const std::string& name) -> std::string {
            // Checks run in order: the name must be a plain file name, no earlier row of this
            // build may have claimed it, and no other voice of the bin may hold it. The row's own
            // voice may keep its file name.
            if (!IsPlainFileName(name))
                return Quoted(name) + " is not a file name";
            if (namesUsed.count(name) != 0)
                return "another row's voice takes the file name " + Quoted(name);
            for (std::size_t v = 0; v < voices.size(); ++v)
                if (static_cast<int>(v) != plan.Voice && voices[v].FileName == name)
                    return "the bin holds " + Quoted(name) + " already, as voice " +
                           Quoted(voices[v].VoiceName);
            return {};
        };

        if (!row.File.empty()) {
            // A relative file is found from the manifest's folder, not from the current folder.
            plan.Source = files::CleanAbsolute(fs::path(row.File).is_absolute()
                                                   ? row.File
                                                   : files::JoinPath(manifestFolder, row.File));
            plan.Inspection = InspectWaveFile(plan.Source);
            plan.FileName = files::FileNamePart(plan.Source);
            // The recording keeps its own file name inside the wave folder.
            plan.Destination = files::JoinPath(waveFolder, plan.FileName);
            plan.Report.Detail = plan.Source;
            // Missing and refused are kept apart, so the report says whether the file was absent
            // or unfit.
            if (plan.Inspection.Refusal == WaveRefusal::FileNotFound) {
                plan.Report.Result = RowResult::Missing;
                plan.Report.Detail = "no wave file at " + plan.Source;
            } else if (!plan.Inspection.Accepted()) {
                plan.Report.Result = RowResult::Refused;
                plan.Report.Detail = plan.Source + ": " + plan.Inspection.Message;
            } else if (std::string problem = destinationProblem(plan.FileName); !problem.empty()) {
                plan.Report.Result = RowResult::Refused;
                plan.Report.Detail = plan.Source + ": " + problem;
            } else if (files::SameExistingFile(plan.Source, plan.Destination) ||
                       (files::Exists(plan.Destination) &&
                        SameBytes(plan.Source, plan.Destination))) {
                // The destination already is the source or already holds the same bytes, so no
                // copy is made, but the voice still gets a new record.
                plan.Place = true; // in place already
            } else if (files::Exists(plan.Destination) &&
                       (!existing || !files::SameFile(existing->FullPath, plan.Destination) ||
                        !OtherVoicesOf(library, plan.Destination, bin, plan.Voice).empty())) {
                // Only a recording the row's own voice alone plays may be replaced by another.
                plan.Report.Result = RowResult::Refused;
                plan.Report.Detail = plan.Destination +
                                     " exists with other contents and is not this voice's "
                                     "alone; rename the recording or remove that file";
            } else {
                // The destination is either absent or this voice's own file that no other voice
                // plays, so overwriting it is allowed.
                plan.Copy = true;
                plan.Place = true;
            }
            if (plan.Place) {
                // Reserving the name here makes destinationProblem refuse any later row that asks
                // for the same file name.
                namesUsed.insert(plan.FileName);
                plan.NewRecord = true;
            }
        }

        const bool unusable =
            plan.Report.Result == RowResult::Missing || plan.Report.Result == RowResult::Refused;
        // Without allowMissing an unusable row goes into the plans as reported, and the build
        // later refuses it.
        if (unusable && !allowMissing) {
            plans.push_back(std::move(plan));
            continue;
        }
        // Rows with no file, and unusable rows under allowMissing, fall back on what the bin
        // already holds or on a spoken placeholder; `why` carries the earlier reason into the
        // report.
        if (row.File.empty() || unusable) {
            const std::string why = unusable ? plan.Report.Detail + "; " : std::string();
            const WaveInspection current =
                existing ? InspectWaveFile(existing->FullPath) : WaveInspection{};
            const std::optional<std::string> spoken =
                existing && current.Accepted() ? PlaceholderText(existing->FullPath) : std::nullopt;
            // Clears whatever the file branch planned, so each case below sets only what it needs.
            plan.Copy = false;
            plan.Place = false;
            plan.NewRecord = false;
            // A real recording is never replaced by a placeholder.
            if (existing && current.Accepted() && !spoken) {
                plan.Report.Result = RowResult::KeptRecording;
                plan.Report.Detail = why + "the voice keeps its recording " + existing->FullPath;
                plan.Place = true;
            } else if (row.Text.empty() && !spoken) {
                plan.Report.Result = RowResult::Skipped;
                plan.Report.Detail = why + "no text to speak; the slot stays empty";
            } else if (spoken && (row.Text.empty() || *spoken == row.Text)) {
                // The placeholder stays while nothing better is at hand.
                plan.Report.Result = RowResult::KeptPlaceholder;
                plan.Report.Detail = why + existing->FullPath;
                plan.Place = true;
            } else {
                // When two rows' names give the same slug, as "Hi!" and "hi" both give
                // placeholder-hi.wav, each row's file gets its own name hash inserted before
                // ".wav".
                plan.FileName = PlaceholderFileName(row.Name);
                if (placeholderNames[plan.FileName] > 1)
                    plan.FileName = plan.FileName.substr(0, plan.FileName.size() - 4) + "-" +
                                    NameHash(row.Name) + ".wav";
                plan.Destination = files::JoinPath(waveFolder, plan.FileName);
                // The words of a file already at the destination, when that file is a placeholder.
                const std::optional<std::string> there = files::Exists(plan.Destination)
                                                             ? PlaceholderText(plan.Destination)
                                                             : std::nullopt;
                std::string problem = destinationProblem(plan.FileName);
                // A file already there may be reused only if it is a placeholder that no other
                // voice plays.
                if (problem.empty() && files::Exists(plan.Destination)) {
                    if (!there)
                        problem = plan.Destination + " exists and is not a placeholder";
                    else if (!OtherVoicesOf(library, plan.Destination, bin, plan.Voice).empty())
                        problem = plan.Destination + " is another voice's placeholder";
                }
                if (!problem.empty()) {
                    // Under allowMissing the row is skipped instead of failing the build.
                    plan.Report.Result = allowMissing ? RowResult::Skipped : RowResult::Refused;
                    plan.Report.Detail = why + problem;
                } else {
                    // A placeholder of these words left in the wave folder is taken as it is.
                    plan.Inspection = there && *there == row.Text
                                          ? InspectWaveFile(plan.Destination)
                                          : WaveInspection{};
                    // The leftover placeholder is kept only when it speaks this row's text and its
                    // wave is accepted; otherwise it is spoken afresh to the same destination.
                    const bool keep = plan.Inspection.Accepted();
                    plan.Report.Result = keep ? RowResult::KeptPlaceholder : RowResult::Spoken;
                    plan.Report.Detail = why + plan.Destination;
                    plan.Speak = !keep;
                    plan.Place = true;
                    plan.NewRecord = true;
                    namesUsed.insert(plan.FileName);
                }
            }
        }
        plans.push_back(std::move(plan));
    }

    PromptPlan planned;
    // Under allowMissing every unusable row has been given another result above, so this count
    // stays zero then.
    for (const PromptRowPlan& plan : plans)
        if (plan.Report.Result == RowResult::Missing || plan.Report.Result == RowResult::Refused)
            ++planned.Unusable;
    planned.Rows = std::move(plans);
    return planned;
}

PromptWave PromptRowWave(PromptRowPlan& plan, const SpeakFunction& speak, bool allowMissing) {
    PromptWave wave;
    // A copied wave is inspected again from the bytes actually read, and that inspection replaces
    // the planned one and later supplies the voice's measurements.
    if (plan.Copy) {
        WholeFile read = ReadWholeFile(plan.Source);
        if (!read.Ok()) {
            wave.Problem = WholeFileProblem(plan.Source, read);
            return wave;
        }
        plan.Inspection = InspectWaveBytes(
            reinterpret_cast<const unsigned char*>(read.Bytes.data()), read.Bytes.size());
        if (!plan.Inspection.Accepted()) {
            wave.Problem = plan.Source + ": " + plan.Inspection.Message;
            return wave;
        }
        wave.Bytes = std::move(read.Bytes);
        wave.Ok = true;
        return wave;
    }
    // With no speech function the row fails, whatever allowMissing says.
    if (!speak) {
        wave.Problem = "no speech is available for placeholders";
        return wave;
    }
    // Only rows with Speak set reach this point, because the caller passes over rows with neither
    // Copy nor Speak.
    PlaceholderSpeech speech = speak(plan.Row->Text);
    if (speech.Ok)
        plan.Inspection = InspectWaveBytes(
            reinterpret_cast<const unsigned char*>(speech.Bytes.data()), speech.Bytes.size());
    // Speech that fails and speech that is not accepted are treated alike; the message from
    // whichever step failed goes into the report.
    if (!speech.Ok || !plan.Inspection.Accepted()) {
        const std::string why = speech.Ok ? plan.Inspection.Message : speech.Message;
        plan.Report.Detail = why;
        if (!allowMissing) {
            plan.Report.Result = RowResult::Refused;
            wave.Problem = "the placeholder for " + Quoted(plan.Row->Name) + " (line " +
                           std::to_string(plan.Row->Line) + ") cannot be spoken: " + why;
            return wave;
        }
        // Clearing Place leaves both the voice record and the slot unwritten, so the slot stays
        // empty.
        plan.Report.Result = RowResult::Skipped;
        plan.Speak = false;
        plan.Place = false;
        wave.Skipped = true;
        return wave;
    }
    wave.Bytes = std::move(speech.Bytes);
    wave.Ok = true;
    return wave;
}

void ApplyPromptVoices(std::vector<WAVE_DPTR>& voices, std::vector<PromptRowPlan>& plans) {
    for (PromptRowPlan& plan : plans) {
        // Rows that are not placed leave the bin untouched.
        if (!plan.Place)
            continue;
        if (plan.NewRecord) {
            WAVE_DPTR voice = NewBinVoice(plan.FileName, plan.Row->Name, plan.Description,
                                          plan.Destination, Measurements(plan.Inspection));
            // A new record replaces the row's voice at the same index, or it is appended and its
            // index is stored back in the plan for FillPromptSlots.
            if (plan.Voice >= 0) {
                voices[static_cast<std::size_t>(plan.Voice)] = std::move(voice);
            } else {
                voices.push_back(std::move(voice));
                plan.Voice = static_cast<int>(voices.size()) - 1;
            }
        } else {
            // A voice kept as it is takes only the planned description.
            voices[static_cast<std::size_t>(plan.Voice)].Descripition = plan.Description;
        }
    }
}

void FillPromptSlots(PlayList& list, const Library& library, int bin,
                     const std::vector<PromptRowPlan>& plans) {
    // Every slot is reset first, so only slots named by placed rows hold a voice.
    for (WAVE_DPTR& slot : list.AllSlots())
        ResetVoice(slot);
    // Relies on ApplyPromptVoices having run, since that gives every placed plan a valid voice
    // index.
    for (const PromptRowPlan& plan : plans)
        if (plan.Place)
            PlaceVoice(list, plan.Row->Slot,
                       library.BinAt(bin).Voices[static_cast<std::size_t>(plan.Voice)], bin,
                       plan.Voice);
}

PromptBuildResult BuildFromPrompts(const PromptBuildRequest& request) {
    PromptBuildResult result;
    // Each failure records its problem and returns the result so far, with Ok still false.
    const auto failed = [&](std::string problem) {
        result.Problems.push_back(std::move(problem));
        return result;
    };
    if (!request.Manifest.Ok())
        return failed(request.ManifestPath + ": the manifest has problems");
    if (ExtensionPart(request.ArchivePath) != ".arh")
        return failed(request.ArchivePath + ": an archive file ends in .arh");
    if (ExtensionPart(request.PlayListPath) != ".pla")
        return failed(request.PlayListPath + ": a playlist file ends in .pla");

    // ---- The archive, the bin and the playlist as they are ----------------------------------
    Library library;
    std::optional<std::string> archiveBefore;
    if (files::Exists(request.ArchivePath)) {
        ArchiveLoadResult loaded = LoadArchive(request.ArchivePath);
        if (!loaded.Loaded())
            return failed(WithPath(request.ArchivePath, loaded.Message));
        // Writing the archive back would drop what the reader could not take.
        if (!loaded.Warnings.empty()) {
            // Every warning is reported before the build is refused.
            for (const std::string& warning : loaded.Warnings)
                result.Problems.push_back(request.ArchivePath + ": " + warning);
            return failed(request.ArchivePath +
                          ": the archive holds lines that would be lost; mend it in the editor "
                          "first");
        }
        library = std::move(loaded.Archive);
        // The bytes from before the build are kept, so files whose text does not change are not
        // rewritten.
        archiveBefore = ReadWholeFile(request.ArchivePath).Bytes;
    } else {
        std::string name = FileNamePart(request.ArchivePath);
        // A new archive takes its node name from the file name without its extension; a name with
        // no dot is used whole.
        library.SetArchiveNode(name.substr(0, name.rfind('.')));
    }
    std::optional<std::string> playListBefore;
    if (files::Exists(request.PlayListPath)) {
        const PlayListReadResult read = ReadPlayListFile(request.PlayListPath);
        // The old playlist is only checked for being readable, because the new playlist is built
        // from scratch.
        if (read.ReadFailed)
            return failed(read.Message);
        playListBefore = ReadWholeFile(request.PlayListPath).Bytes;
    }
    int bin = -1;
    // Bin names must match exactly; CheckBinName below refuses a name that differs from an
    // existing bin only in case, instead of adding it.
    for (int b = 0; b < library.BinCount() && bin < 0; ++b)
        if (library.BinAt(b).Name == request.BinName)
            bin = b;
    if (bin < 0) {
        if (const auto problem = library.CheckBinName(request.BinName)) {
            return failed(
                "the bin name " + Quoted(request.BinName) +
                (*problem == BinNameProblem::Taken
                     ? " differs from a bin of the archive only in letter case"
                     : " cannot be kept by the archive file (empty, a line break, \"]\" or "
                       "blanks at either end)"));
        }
        library.AddBin(request.BinName);
        bin = library.BinCount() - 1;
    }
    // When no wave folder is given, waves go into "wave" beside the archive.
    result.WaveFolder = files::CleanAbsolute(
        request.WaveFolder.empty() ? files::JoinPath(FolderOf(request.ArchivePath), "wave")
                                   : request.WaveFolder);
    const std::string manifestFolder = FolderOf(request.ManifestPath);

    // ---- Phase one: what each row becomes, nothing written ----------------------------------
    PromptPlan planned = PlanPromptRows(library, bin, request.Manifest, manifestFolder,
                                        result.WaveFolder, request.AllowMissing);
    std::vector<PromptRowPlan>& plans = planned.Rows;
    std::size_t unusable = 0;
    for (const PromptRowPlan& plan : plans) {
        // Every row's report is copied out, so the caller sees all rows even when the build stops
        // here.
        result.Rows.push_back(plan.Report);
        if (plan.Report.Result == RowResult::Missing || plan.Report.Result == RowResult::Refused)
            ++unusable;
    }
    if (unusable > 0)
        return failed(std::to_string(unusable) + (unusable == 1 ? " row is" : " rows are") +
                      " missing or refused; nothing was written (--allow-missing builds the "
                      "rest)");

    // Counts slots that would hold a placeholder, whether spoken now or kept; any one of them
    // stops the build before anything is written.
    if (request.RefusePlaceholders) {
        std::size_t placeholders = 0;
        for (const PromptRowPlan& plan : plans)
            if (plan.Report.Result == RowResult::Spoken ||
                plan.Report.Result == RowResult::KeptPlaceholder)
                ++placeholders;
        if (placeholders > 0)
            return failed(std::to_string(placeholders) +
                          (placeholders == 1 ? " slot would hold a placeholder"
                                             : " slots would hold placeholders") +
                          "; nothing was written");
    }

    // ---- Phase two: speak, stage every file, then put them all in place -------------------
    bool madeFolder = false;
    // On any early return, removes the wave folder when this build made it and it is empty.
    struct FolderCleanUp {
        const std::string& Folder;
        bool& Made;
        bool Done = false;
        ~FolderCleanUp() {
            std::error_code ignored;
            if (Made && !Done && fs::is_empty(Folder, ignored))
                fs::remove(Folder, ignored);
        }
    } cleanUp{result.WaveFolder, madeFolder};
    // Declared after the clean-up, so that its staged files are gone before the folder is
    // looked at.
    AtomicFileSet set;
    // Stages the bytes for the target through the set, and turns a write that fails into a
    // message.
    const auto stage = [&](const std::string& target, const std::string& bytes) {
        if (!set.Stage(target, [&](AtomicFile& file) { return file.Write(bytes); }))
            return UnableToWriteMessage(target);
        return std::string();
    };

    for (PromptRowPlan& plan : plans) {
        if (!plan.Copy && !plan.Speak)
            continue;
        // The folder is made only when some wave is actually written, and then only once.
        if (!files::IsFolder(result.WaveFolder)) {
            if (!files::MakeFolder(result.WaveFolder))
                return failed("the wave folder " + result.WaveFolder + " cannot be made");
            madeFolder = true;
        }
        PromptWave wave = PromptRowWave(plan, request.Speak, request.AllowMissing);
        // PromptRowWave may change the row's report, so the result's copy at the same index is
        // refreshed.
        result.Rows[static_cast<std::size_t>(&plan - plans.data())] = plan.Report;
        if (wave.Skipped)
            continue;
        if (!wave.Ok)
            return failed(wave.Problem);
        if (std::string problem = stage(plan.Destination, wave.Bytes); !problem.empty())
            return failed(problem);
        result.WavesWritten.push_back(plan.Destination);
    }

    // Voices are applied only after every wave has been produced and staged.
    ApplyPromptVoices(library.BinAt(bin).Voices, plans);
    PlayList list(PlayListNameFromPath(request.PlayListPath));
    FillPromptSlots(list, library, bin, plans);
    result.BinVoices = static_cast<int>(library.BinAt(bin).Voices.size());

    // Both stores are checked before either file is staged.
    if (std::string problem = ArchiveStoreProblem(library); !problem.empty())
        return failed(problem);
    if (std::string problem = PlayListStoreProblem(list.Name, list.AllSlots()); !problem.empty())
        return failed(problem);
    const std::string archiveText = ArchiveText(library);
    // Compared with the bytes read before the build; an archive that did not exist has no earlier
    // bytes and always counts as changed.
    if (archiveText != archiveBefore) {
        if (std::string problem = stage(request.ArchivePath, archiveText); !problem.empty())
            return failed(problem);
        result.ArchiveChanged = true;
    }
    const std::string playListText = PlayListText(list.Name, list.AllSlots());
    if (playListText != playListBefore) {
        if (std::string problem = stage(request.PlayListPath, playListText); !problem.empty())
            return failed(problem);
        result.PlayListChanged = true;
    }

    if (!request.WorkFilePath.empty()) {
        // The size limit applies only when a work file is asked for.
        if (list.TotalSize() > static_cast<std::int64_t>(WorkFileSizeLimit) && !request.AllowLarge)
            return failed("the sound data total " + std::to_string(list.TotalSize()) +
                          " bytes, more than " + std::to_string(WorkFileSizeLimit) +
                          "; --allow-large compiles it anyway");
        // Waves of this build are read where they wait to be put in place.
        std::vector<WAVE_DPTR> slots = list.AllSlots();
        // The compiler reads each wave of this build from its staging path, because the
        // destination is not yet written; other slots keep their own paths.
        for (WAVE_DPTR& slot : slots)
            if (std::string staged = set.StagedPath(slot.FullPath); !staged.empty())
                slot.FullPath = staged;
        // When compiling fails, its message is preferred over the general message for a write that
        // failed.
        const bool staged = set.Stage(request.WorkFilePath, [&](AtomicFile& file) {
            result.Compile = CompileWorkFileInto(file, request.WorkFilePath, slots);
            return result.Compile.Ok;
        });
        if (!staged)
            return failed(result.Compile.Message.empty()
                              ? UnableToWriteMessage(request.WorkFilePath)
                              : result.Compile.Message);
    }

    // Everything staged above is committed here, and a problem from Commit fails the build.
    if (std::string problem = set.Commit(); !problem.empty())
        return failed(problem);
    // Marks the build as finished, so the clean-up leaves the wave folder in place.
    cleanUp.Done = true;
    result.Ok = true;
    return result;
}

} // namespace orlamo
