/*
 * Reads and writes the three Check PlayList thresholds in the "CheckPlayList" group. Each value is
 * read through its text form, so one stored as a string or as a number converts the same way.
 */
#include "app/SoundCheckSettings.h"

#include "app/Settings.h"

#include <QSettings>

namespace Settings {

namespace {
void ReadNumber(QSettings& settings, const QString& name, double& value) {
    bool ok = false;
    const double read =
        settings.value(SoundCheckGroup + QLatin1Char('/') + name).toString().toDouble(&ok);
    // A value that does not parse, an absent one included, leaves the default already in the
    // caller's field.
    if (ok)
        value = read;
}
} // namespace

orlamo::AudioCheckSettings ReadSoundChecks(QSettings& settings) {
    orlamo::AudioCheckSettings checks;
    ReadNumber(settings, LoudnessSpreadLu, checks.LoudnessSpreadLu);
    ReadNumber(settings, SilenceLimitMs, checks.SilenceLimitMs);
    ReadNumber(settings, SilenceThresholdDbfs, checks.Analysis.SilenceThresholdDbfs);
    return checks;
}

bool WriteSoundChecks(QSettings& settings, const orlamo::AudioCheckSettings& checks) {
    return WriteValues(settings,
                       {{LoudnessSpreadLu, checks.LoudnessSpreadLu},
                        {SilenceLimitMs, checks.SilenceLimitMs},
                        {SilenceThresholdDbfs, checks.Analysis.SilenceThresholdDbfs}},
                       SoundCheckGroup);
}

} // namespace Settings
