// Check PlayList's sound findings in the session: the report carries the same findings as
// orlamo-cli check beside the completeness report, the user may check again with other
// thresholds, which are kept (and handed on to be stored) only when they can be used; and the
// wave the waveform under the lists shows is the one of the first selected row.

#include "convert/PlayListAudio.h"
#include "support/SessionWorld.h"
#include "support/SoundFixtures.h"

#include <gtest/gtest.h>

using namespace orlamo;
using namespace orlamo::test;

namespace {

constexpr std::uint32_t Rate = 16000;

// Slot 1 a plain tone, slot 2 the same after 0.5 s of silence, slot 3 a tone clipped flat at full
// scale, slot 5 a wave the compile would refuse to find (missing).
void SoundPlayList(SessionWorld& world) {
    const auto write = [&](const std::string& name, const std::vector<double>& samples) {
        const std::string path = world.Path("Wave/" + name);
        WriteBytes(path, Wave16(Rate, samples));
        return path;
    };
    PlayList list("Sounds");
    PlaceFile(list, 1, write("tone.wav", Sine(Rate, 1.0, 440, 0.25)));
    PlaceFile(list, 2, write("late.wav", Joined({Silence(Rate, 0.5), Sine(Rate, 1.0, 440, 0.25)})));
    PlaceFile(list, 3, write("clipped.wav", Sine(Rate, 1.0, 440, 3.0)));
    PlaceFile(list, 5, write("gone.wav", Sine(Rate, 1.0, 440, 0.25)));
    std::filesystem::remove(world.Path("Wave/gone.wav"));
    world.Session.AddPlayListNode(std::move(list));
    world.Session.ShowListView(VoiceList::PlayList);
    world.Session.FillPlayListView();
}

std::vector<std::pair<AudioFindingKind, int>> Kinds(const AudioReport& report) {
    std::vector<std::pair<AudioFindingKind, int>> kinds;
    for (const AudioFinding& finding : report.Findings)
        kinds.emplace_back(finding.Kind, finding.Slot);
    return kinds;
}

} // namespace

TEST(SessionAudioChecks, ReportCarriesTheSameSoundFindingsAsTheCommandLine) {
    SessionWorld world;
    SoundPlayList(world);
    world.Session.MeasurePlayListAudio = CheckPlayListAudio;
    world.Session.CheckPlayList();

    ASSERT_EQ(world.Port.Reports.size(), 1u);
    const PlayListReport& report = world.Port.Reports[0];
    EXPECT_EQ(report.Name, "Sounds");
    // The missing wave stays the completeness report's: it stops the compile.
    ASSERT_EQ(report.Completeness.Findings.size(), 2u); // missing slot 5, the gap at slot 4
    EXPECT_EQ(report.Completeness.Findings[0].Kind, FindingKind::Missing);
    ASSERT_TRUE(report.Audio);
    const AudioReport expected = CheckPlayListAudio(*world.Session.ThePlayList());
    EXPECT_EQ(Kinds(*report.Audio), Kinds(expected));
    EXPECT_EQ(Kinds(*report.Audio), (std::vector<std::pair<AudioFindingKind, int>>{
                                        {AudioFindingKind::Clipping, 3},
                                        {AudioFindingKind::LoudnessOutlier, 3},
                                        {AudioFindingKind::LeadingSilence, 2}}));
    for (std::size_t i = 0; i < expected.Findings.size(); ++i)
        EXPECT_EQ(report.Audio->Findings[i].Message, expected.Findings[i].Message);
    EXPECT_EQ(report.AudioSettings.LoudnessSpreadLu, DefaultLoudnessSpreadLu);
    EXPECT_EQ(report.AudioSettings.SilenceLimitMs, DefaultSilenceLimitMs);
    EXPECT_EQ(report.AudioSettings.Analysis.SilenceThresholdDbfs, DefaultSilenceThresholdDbfs);
    EXPECT_TRUE(world.Port.Messages.empty());

    // Without a measurement the report says the sound was not measured, rather than "none".
    SessionWorld unmeasured;
    SoundPlayList(unmeasured);
    unmeasured.Session.CheckPlayList();
    ASSERT_EQ(unmeasured.Port.Reports.size(), 1u);
    EXPECT_FALSE(unmeasured.Port.Reports[0].Audio);
}

TEST(SessionAudioChecks, CheckingAgainUsesAndKeepsTheNewThresholds) {
    SessionWorld world;
    SoundPlayList(world);
    world.Session.MeasurePlayListAudio = CheckPlayListAudio;
    std::vector<AudioCheckSettings> stored;
    world.Session.AudioChecksChanged = [&](const AudioCheckSettings& s) { stored.push_back(s); };

    AudioCheckSettings longer;
    longer.SilenceLimitMs = 600;
    AudioCheckSettings unusable = longer;
    unusable.LoudnessSpreadLu = 0;
    // Checked again with 600 ms, then with a spread that cannot be used, then a finding chosen.
    world.Port.CheckAgainWith = {longer, unusable};
    world.Port.FindingSlotChosen = 3;
    world.Session.CheckPlayList();

    ASSERT_EQ(world.Port.Reports.size(), 3u);
    ASSERT_TRUE(world.Port.Reports[1].Audio);
    EXPECT_EQ(Kinds(*world.Port.Reports[1].Audio),
              (std::vector<std::pair<AudioFindingKind, int>>{
                  {AudioFindingKind::Clipping, 3}, {AudioFindingKind::LoudnessOutlier, 3}}));
    EXPECT_EQ(world.Port.Reports[1].AudioSettings.SilenceLimitMs, 600);
    // The refused thresholds change nothing: the report shows again as it was, and says why.
    EXPECT_EQ(world.Port.MessageTexts(),
              std::vector<std::string>{"The thresholds were not changed: the loudness spread "
                                       "must be above 0 and at most 100 LU."});
    EXPECT_EQ(world.Port.Reports[2].AudioSettings.LoudnessSpreadLu, DefaultLoudnessSpreadLu);
    EXPECT_EQ(world.Port.Reports[2].AudioSettings.SilenceLimitMs, 600);
    EXPECT_EQ(world.Session.AudioChecks().SilenceLimitMs, 600);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].SilenceLimitMs, 600);
    // A finding chosen after checking again still shows its slot.
    EXPECT_EQ(world.View.PlayListSelection, std::vector<int>{2});
    EXPECT_TRUE(world.Port.ScriptUsedUp());
}

TEST(SessionAudioChecks, RememberedThresholdsAreTakenOnlyWhenUsable) {
    struct Case {
        const char* What;
        double Spread, SilenceMs, ThresholdDbfs;
        bool Taken;
    };
    const Case cases[] = {
        {"defaults", 3, 300, -40, true},
        {"the widest", 100, 3600000, -120, true},
        {"no spread", 0, 300, -40, false},
        {"negative silence", 3, -1, -40, false},
        {"threshold at full scale", 3, 300, 0, false},
        {"not a number", std::nan(""), 300, -40, false},
    };
    for (const Case& c : cases) {
        SessionWorld world;
        AudioCheckSettings settings;
        settings.LoudnessSpreadLu = c.Spread;
        settings.SilenceLimitMs = c.SilenceMs;
        settings.Analysis.SilenceThresholdDbfs = c.ThresholdDbfs;
        EXPECT_EQ(world.Session.SetAudioChecks(settings), c.Taken) << c.What;
        const AudioCheckSettings kept = world.Session.AudioChecks();
        EXPECT_EQ(kept.SilenceLimitMs, c.Taken ? c.SilenceMs : DefaultSilenceLimitMs) << c.What;
    }
}

TEST(SessionAudioChecks, WaveformFollowsTheFirstSelectedRowThatHoldsAVoice) {
    SessionWorld world;
    world.OpenArchive("Station", {{"Doors",
                                   {world.WaveVoice("open.wav", 3000, "Open"),
                                    world.WaveVoice("shut.wav", 3000, "Shut")}}});
    world.ClickLibraryNode(1);
    EXPECT_EQ(world.Session.SelectedWavePath(), "");
    world.View.BinSelection = {1};
    EXPECT_EQ(world.Session.SelectedWavePath(), world.Path("Wave/shut.wav"));

    world.OpenPlayList("Door", {{4, world.Session.TheLibrary().BinAt(0).Voices[0]}});
    world.View.PlayListSelection = {3};
    EXPECT_EQ(world.Session.SelectedWavePath(), world.Path("Wave/open.wav"));
    world.View.PlayListSelection = {0}; // an empty slot
    EXPECT_EQ(world.Session.SelectedWavePath(), "");

    // The archive node shows no bin: the bin view's old selection names no voice.
    world.View.BinSelection = {0};
    world.ClickLibraryNode(0);
    world.Session.ShowListView(VoiceList::Bin);
    EXPECT_EQ(world.Session.SelectedWavePath(), "");
}
