#pragma once
// The thresholds of Check PlayList's sound findings, kept between runs in the settings group
// "CheckPlayList" beside the window's own values. A value that is absent or not a number keeps its
// default; thresholds that cannot be used together are left to the session to refuse.

#include "convert/PlayListAudio.h"

#include <QString>

class QSettings;

namespace Settings {

inline const QString SoundCheckGroup = QStringLiteral("CheckPlayList");
inline const QString LoudnessSpreadLu = QStringLiteral("LoudnessSpreadLu");
inline const QString SilenceLimitMs = QStringLiteral("SilenceLimitMs");
inline const QString SilenceThresholdDbfs = QStringLiteral("SilenceThresholdDbfs");

orlamo::AudioCheckSettings ReadSoundChecks(QSettings& settings);
// One write of the three values; false when the settings file could not be written.
bool WriteSoundChecks(QSettings& settings, const orlamo::AudioCheckSettings& checks);

} // namespace Settings
