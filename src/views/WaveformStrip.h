#pragma once
// A strip that pictures one wave file whole: the lowest and highest sample of each pixel column,
// the silent stretches shaded and the clipped ones marked red, with its duration and levels as
// text beneath. The envelope comes from the core's streaming pass through one cache shared by
// every strip, so showing a wave again (or the same wave in a dialog) does not read it again. A
// cursor marks how far a preview of the wave has played.

#include "convert/WaveEnvelope.h"

#include <QFrame>
#include <QString>
#include <memory>
#include <optional>
#include <string>

class QLabel;

class WaveformStrip : public QFrame {
    Q_OBJECT
public:
    explicit WaveformStrip(QWidget* parent = nullptr);

    // Shows the wave at `path` (the core's bytes); an empty path shows nothing. The same path is
    // read again only when the file changed since.
    void ShowWave(const std::string& path);
    const std::string& WavePath() const { return Path; }
    // The envelope drawn; nullptr when no wave is shown or it could not be read.
    const orlamo::WaveEnvelope* Envelope() const {
        return Shown && Shown->Ok ? Shown.get() : nullptr;
    }

    // What the text line says while no wave is shown ("No voice selected" unless told).
    void SetNothingText(const QString& text);

    // How far a preview has played, 0 to 1 of the wave's length; nullopt hides the cursor.
    void SetCursor(std::optional<double> fraction);
    std::optional<double> Cursor() const { return CursorAt; }

    // The line beneath the picture: duration and levels, why the wave cannot be drawn, or that
    // nothing is selected.
    QString LevelsText() const;
    // "1.52 s, peak -1.0 dBFS, RMS -18.3 dBFS, loudness -16.2 LUFS, ...".
    static QString DescribeLevels(const orlamo::WaveAnalysis& levels);

    // The cache every strip reads envelopes through.
    static orlamo::WaveEnvelopeCache& SharedCache();

private:
    class Canvas;
    friend class Canvas;

    std::string Path;
    std::shared_ptr<const orlamo::WaveEnvelope> Shown;
    std::optional<double> CursorAt;
    QString NothingText;
    Canvas* Picture = nullptr;
    QLabel* Levels = nullptr;
};
