#include "formats/WaveBatch.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace orlamo;
using namespace orlamo::test;

namespace {

void ExpectSame(const WaveInspection& batch, const WaveInspection& single,
                const std::string& path) {
    SCOPED_TRACE(path);
    EXPECT_EQ(batch.RateIndex, single.RateIndex);
    EXPECT_EQ(batch.Message, single.Message);
    EXPECT_EQ(batch.Refusal, single.Refusal);
    EXPECT_EQ(batch.DataSize, single.DataSize);
    EXPECT_EQ(batch.PlayTime, single.PlayTime);
    EXPECT_EQ(batch.DataStart, single.DataStart);
}

// A folder of good, refused and missing waves, and a folder and an empty file among them,
// repeated so that every thread meets every kind.
struct MixedFolder {
    TempDir Dir;
    std::vector<std::string> Paths;

    explicit MixedFolder(int rounds) {
        const std::vector<std::pair<std::string, std::string>> kinds = {
            {"good-8k8.wav", SimpleWave(8000, 8, 123456)},
            {"good-44k.wav", SimpleWave(44100, 16, 88200)},
            {"stereo.wav", SimpleWave(44100, 16, 1000, 2)},
            {"11k-8bit.wav", SimpleWave(11025, 8, 1000)},
            {"no-data.wav", Riff(Chunk("fmt ", FmtBody(1, 22050, 16)))},
            {"mp3.wav", "ID3\x04 not a wave at all"},
            {"empty.wav", ""},
            {"truncated.wav", SimpleWave(16000, 16, 5000).substr(0, 1000)},
        };
        std::filesystem::create_directory(Dir / "a-folder.wav");
        for (int round = 0; round < rounds; ++round) {
            for (const auto& [name, bytes] : kinds) {
                const std::string path = Dir / (std::to_string(round) + "-" + name);
                WriteBytes(path, bytes);
                Paths.push_back(path);
            }
            Paths.push_back(Dir / (std::to_string(round) + "-missing.wav"));
            Paths.push_back(Dir / "a-folder.wav");
        }
    }

    std::vector<WaveInspection> OneByOne() const {
        std::vector<WaveInspection> results;
        for (const std::string& path : Paths)
            results.push_back(InspectWaveFile(path));
        return results;
    }
};

TEST(WaveBatch, GivesTheResultsOfOneByOneInspectionInPathOrder) {
    MixedFolder folder(25);
    const std::vector<WaveInspection> expected = folder.OneByOne();
    // One thread, fewer threads than files, more threads than files, the default.
    for (const unsigned threads : {1U, 3U, 500U, 0U}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        WaveBatchControl control;
        control.Threads = threads;
        const auto results = InspectWaveFiles(folder.Paths, control);
        ASSERT_TRUE(results);
        ASSERT_EQ(results->size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ExpectSame((*results)[i], expected[i], folder.Paths[i]);
    }
    // The same path twice gives the same result twice.
    const std::vector<std::string> twice = {folder.Paths[1], folder.Paths[2], folder.Paths[1]};
    const auto repeated = InspectWaveFiles(twice);
    ASSERT_EQ(repeated.size(), 3U);
    ExpectSame(repeated[2], expected[1], twice[2]);
    EXPECT_TRUE(InspectWaveFiles({}).empty());
}

// Files that change while the batch runs: each result is the file as it was when it was read,
// never a result from before the batch or a mixture of two files.
TEST(WaveBatch, SeesAFileAsItIsWhenItsTurnComes) {
    MixedFolder folder(4);
    const std::string deleted = folder.Paths.back() + "-deleted.wav";
    const std::string replaced = folder.Paths.back() + "-replaced.wav";
    WriteBytes(deleted, SimpleWave(16000, 16, 3200));
    WriteBytes(replaced, SimpleWave(16000, 16, 3200));
    std::vector<std::string> paths = folder.Paths;
    paths.push_back(deleted);
    paths.push_back(replaced);

    // On one thread the order is fixed: the first report comes after the first file, before
    // the last two are opened.
    WaveBatchControl control;
    control.Threads = 1;
    control.ProgressInterval = std::chrono::milliseconds(0);
    bool changed = false;
    control.Progress = [&](std::size_t done, std::size_t total) {
        if (changed || done == total)
            return;
        std::filesystem::remove(deleted);
        WriteBytes(replaced + ".new", SimpleWave(44100, 16, 1000, 2));
        std::filesystem::rename(replaced + ".new", replaced);
        changed = true;
    };
    const auto results = InspectWaveFiles(paths, control);
    ASSERT_TRUE(changed);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->at(paths.size() - 2).Refusal, WaveRefusal::FileNotFound);
    EXPECT_EQ(results->back().Message, "Format Error - 44K x 16bit x Stereo");

    // On many threads a file deleted and put back meanwhile is read either way, and every other
    // result stays that of one-by-one inspection.
    WriteBytes(deleted, SimpleWave(16000, 16, 3200));
    const WaveInspection present = InspectWaveFile(deleted);
    std::vector<std::string> many;
    for (int i = 0; i < 20; ++i)
        many.insert(many.end(), paths.begin(), paths.end() - 1);
    std::vector<WaveInspection> oneByOne;
    for (const std::string& path : many)
        oneByOne.push_back(InspectWaveFile(path));
    std::atomic<bool> stop{false};
    std::thread churn([&] {
        while (!stop) {
            std::filesystem::remove(deleted);
            WriteBytes(deleted, SimpleWave(16000, 16, 3200));
        }
    });
    const std::vector<WaveInspection> racing = InspectWaveFiles(many);
    stop = true;
    churn.join();
    ASSERT_EQ(racing.size(), many.size());
    for (std::size_t i = 0; i < many.size(); ++i) {
        if (many[i] != deleted) {
            ExpectSame(racing[i], oneByOne[i], many[i]);
            continue;
        }
        // Deleted, just made again (still empty, or its header written but not all its data),
        // or whole.
        const bool gone = racing[i].Refusal == WaveRefusal::FileNotFound;
        const bool partial = racing[i].Refusal == WaveRefusal::IllegalFormat ||
                             racing[i].Refusal == WaveRefusal::NoData ||
                             (racing[i].Accepted() && racing[i].DataSize < present.DataSize);
        if (!gone && !partial)
            ExpectSame(racing[i], present, many[i]);
    }
}

TEST(WaveBatch, ReportsProgressOnTheCallingThreadAndStopsWhenCancelled) {
    MixedFolder folder(10);
    const auto caller = std::this_thread::get_id();
    for (const unsigned threads : {1U, 4U}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        std::vector<std::size_t> reports;
        WaveBatchControl control;
        control.Threads = threads;
        control.ProgressInterval = std::chrono::milliseconds(0);
        control.Progress = [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_EQ(total, folder.Paths.size());
            reports.push_back(done);
        };
        ASSERT_TRUE(InspectWaveFiles(folder.Paths, control));
        ASSERT_FALSE(reports.empty());
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        EXPECT_EQ(reports.back(), folder.Paths.size());
    }
    // Cancel from the callback on one thread, where the first report comes after the first file:
    // no results, and no report after it.
    std::atomic<bool> cancel{false};
    std::vector<std::size_t> reports;
    WaveBatchControl oneThread;
    oneThread.Threads = 1;
    oneThread.ProgressInterval = std::chrono::milliseconds(0);
    oneThread.Cancel = &cancel;
    oneThread.Progress = [&](std::size_t done, std::size_t) {
        reports.push_back(done);
        cancel = true;
    };
    EXPECT_FALSE(InspectWaveFiles(folder.Paths, oneThread));
    EXPECT_EQ(reports, std::vector<std::size_t>{1});
    // Cancelled before it starts: nothing is read, nothing reported as done.
    std::atomic<bool> cancelled{true};
    WaveBatchControl control;
    control.Cancel = &cancelled;
    std::size_t calls = 0;
    control.Progress = [&](std::size_t, std::size_t) { ++calls; };
    EXPECT_FALSE(InspectWaveFiles(folder.Paths, control));
    EXPECT_EQ(calls, 0U);
}

} // namespace
