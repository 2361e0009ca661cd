/*
 * Implements the waveform strip as a frame holding a painted canvas above a plain-text label.
 * ShowWave fetches the wave's envelope through the process-wide cache and keeps it in Shown. It
 * then writes the label with the nothing text, a failure message or DescribeLevels, and asks the
 * canvas to repaint. The canvas reads the envelope and the cursor back from the strip inside
 * paintEvent, so each paint reflects the latest ShowWave and SetCursor calls.
 */
#include "views/WaveformStrip.h"

#include "views/CoreText.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Fixed picture height: the canvas cannot shrink below it, and its fixed vertical size policy
// keeps it from growing.
constexpr int PictureHeight = 72;
const QColor Background(255, 255, 255);
const QColor Axis(200, 200, 200);
const QColor Wave(40, 90, 160);
const QColor SilenceShade(232, 236, 242);
const QColor ClipShade(255, 215, 215);
const QColor ClipMark(200, 30, 30);
const QColor CursorColour(20, 20, 20);

// Infinite or NaN values print as "-inf" with the unit. Others get one decimal, so -1.04 with
// "dBFS" gives "-1.0 dBFS".
QString Decibels(double value, const char* unit) {
    if (!std::isfinite(value))
        return QStringLiteral("-inf %1").arg(QLatin1String(unit));
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(unit));
}

} // namespace

// The picture itself: paints the strip's envelope into its own rectangle.
class WaveformStrip::Canvas : public QWidget {
public:
    // Parented to the strip, so Qt deletes the canvas together with the strip that its Strip
    // reference points to.
    explicit Canvas(WaveformStrip& strip) : QWidget(&strip), Strip(strip) {
        setObjectName(QStringLiteral("WaveformStrip_Picture"));
        setMinimumHeight(PictureHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Background);
        const int middle = height() / 2;
        painter.setPen(Axis);
        painter.drawLine(0, middle, width(), middle);
        const orlamo::WaveEnvelope* envelope = Strip.Envelope();
        // The background and centre axis are painted even when there is nothing to draw. Returning
        // here also keeps a zero frame count out of the division below.
        if (!envelope || envelope->Levels.Frames <= 0 || width() <= 0)
            return;
        const auto frames = static_cast<double>(envelope->Levels.Frames);
        // Maps a frame index to an x coordinate across the full width, e.g. 800 px over 16000
        // frames gives 0.05 px per frame.
        const double pixelsPerFrame = width() / frames;
        const auto shade = [&](const std::vector<orlamo::FrameRange>& ranges,
                               const QColor& colour) {
            for (const orlamo::FrameRange& range : ranges) {
                const double left = static_cast<double>(range.Start) * pixelsPerFrame;
                const double right = static_cast<double>(range.End) * pixelsPerFrame;
                // Each range is at least one pixel wide, so a very short silent or clipped stretch
                // stays visible.
                painter.fillRect(QRectF(left, 0, std::max(1.0, right - left), height()), colour);
            }
        };
        shade(envelope->Silent, SilenceShade);
        // Clip shading goes over silence shading, so the clip colour wins where they overlap; both
        // lie under the wave drawn next.
        shade(envelope->Clipped, ClipShade);

        // One column of the envelope per pixel at most; a short wave's columns are stretched.
        const std::vector<orlamo::EnvelopeColumn> columns = envelope->Reduced(width());
        if (columns.empty())
            return;
        // Leaves a one-pixel margin at top and bottom. Sample values of +1 and -1 reach the middle
        // minus or plus this amount.
        const double half = (height() - 2) / 2.0;
        // With fewer columns than pixels each column gets a wider slot, e.g. 100 columns in 400 px
        // gives a step of 4.
        const double step = static_cast<double>(width()) / static_cast<double>(columns.size());
        painter.setPen(Wave);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Screen y grows downward, so the highest sample gives the smaller y (top) and the
            // lowest gives bottom.
            const double top = middle - static_cast<double>(columns[i].Max) * half;
            const double bottom = middle - static_cast<double>(columns[i].Min) * half;
            const double left = static_cast<double>(i) * step;
            // At one pixel or less per column a vertical line suffices. Wider columns are filled
            // as rectangles at least one pixel tall, so a flat stretch still shows.
            if (step <= 1.0)
                painter.drawLine(QPointF(left, top), QPointF(left, bottom));
            else
                painter.fillRect(QRectF(left, top, step, std::max(1.0, bottom - top)), Wave);
        }
        painter.setPen(ClipMark);
        // Clipped stretches also get red ticks along the top and bottom edges, each at least one
        // pixel long. They are drawn after the wave so it cannot cover them.
        for (const orlamo::FrameRange& range : envelope->Clipped) {
            const double left = static_cast<double>(range.Start) * pixelsPerFrame;
            const double right =
                std::max(left + 1, static_cast<double>(range.End) * pixelsPerFrame);
            painter.drawLine(QPointF(left, 0.5), QPointF(right, 0.5));
            painter.drawLine(QPointF(left, height() - 1.5), QPointF(right, height() - 1.5));
        }
        if (Strip.CursorAt) {
            // The fraction is clamped to 0..1 and scaled by width - 1, so a finished preview lands
            // on the last pixel column.
            const double x = std::clamp(*Strip.CursorAt, 0.0, 1.0) * (width() - 1);
            painter.setPen(QPen(CursorColour, 2));
            painter.drawLine(QPointF(x, 0), QPointF(x, height()));
        }
    }

private:
    WaveformStrip& Strip;
};

// Builds the canvas and label in a vertical layout, then shows an empty path so the label starts
// with the nothing text.
WaveformStrip::WaveformStrip(QWidget* parent)
    : QFrame(parent), NothingText(QStringLiteral("No voice selected")) {
    setObjectName(QStringLiteral("WaveformStrip"));
    setAccessibleName(QStringLiteral("Waveform"));
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Picture = new Canvas(*this);
    Levels = new QLabel(this);
    Levels->setObjectName(QStringLiteral("WaveformStrip_Levels"));
    Levels->setTextFormat(Qt::PlainText);
    // The levels line can be selected and copied but stays plain text, so file names containing
    // markup characters show as they are.
    Levels->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(Picture);
    layout->addWidget(Levels);
    ShowWave({});
}

// Function-local static: it is created on first use and then shared by every strip in the process.
orlamo::WaveEnvelopeCache& WaveformStrip::SharedCache() {
    static orlamo::WaveEnvelopeCache cache;
    return cache;
}

void WaveformStrip::ShowWave(const std::string& path) {
    Path = path;
    // Each new wave starts with no cursor; a preview has to set it again.
    CursorAt.reset();
    // The cache hands back what it holds while the file keeps its size and time.
    Shown = path.empty() ? nullptr : SharedCache().Get(path);
    if (!Shown) {
        Levels->setText(NothingText);
    } else if (!Shown->Ok) {
        Levels->setText(
            QStringLiteral("%1 cannot be drawn: %2")
                .arg(orlamo::views::FromCore(path), orlamo::views::FromCore(Shown->Message)));
    } else {
        Levels->setText(DescribeLevels(Shown->Levels));
    }
    // The tooltip mirrors the label, so a line cut off by the frame can still be read in full.
    Levels->setToolTip(Levels->text());
    Picture->update();
}

void WaveformStrip::SetNothingText(const QString& text) {
    NothingText = text;
    // The new text shows at once only in the nothing state. Otherwise it is kept for the next time
    // no wave is shown.
    if (!Shown)
        Levels->setText(text);
}

void WaveformStrip::SetCursor(std::optional<double> fraction) {
    // Equal values, including two nullopts, skip the repaint.
    if (fraction == CursorAt)
        return;
    CursorAt = fraction;
    Picture->update();
}

QString WaveformStrip::LevelsText() const {
    return Levels->text();
}

// Joins the parts with ", ". First comes the duration in seconds with two decimals (1520 ms gives
// "1.52 s"), then peak and RMS in dBFS and the loudness or "no loudness". Next is either "near
// silent" or the leading and trailing silence rounded to whole ms. A clip count follows only when
// some sample clipped.
QString WaveformStrip::DescribeLevels(const orlamo::WaveAnalysis& levels) {
    QStringList parts;
    parts.append(QStringLiteral("%1 s").arg(levels.DurationMs() / 1000.0, 0, 'f', 2));
    parts.append(QStringLiteral("peak ") + Decibels(levels.SamplePeakDbfs(), "dBFS"));
    parts.append(QStringLiteral("RMS ") + Decibels(levels.RmsDbfs(), "dBFS"));
    parts.append(levels.HasLoudness()
                     ? QStringLiteral("loudness ") + Decibels(levels.LoudnessLufs, "LUFS")
                     : QStringLiteral("no loudness"));
    if (levels.NearSilent)
        parts.append(QStringLiteral("near silent"));
    else
        parts.append(QStringLiteral("silence %1 ms before, %2 ms after")
                         .arg(std::lround(levels.LeadingSilenceMs()))
                         .arg(std::lround(levels.TrailingSilenceMs())));
    // The count takes the singular "sample" only when exactly one sample clipped.
    if (levels.ClippedSamples > 0)
        parts.append(QStringLiteral("%1 %2 clipped")
                         .arg(levels.ClippedSamples)
                         .arg(levels.ClippedSamples == 1 ? QStringLiteral("sample")
                                                         : QStringLiteral("samples")));
    return parts.join(QStringLiteral(", "));
}
