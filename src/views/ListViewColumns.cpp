/*
 * Holds the column table, the row striping, the placeholder picture and tooltip, and the cell
 * tooltips that both list models use. The placeholder cache keeps one entry per row, and each
 * entry is in one of three states: unread, read and not a placeholder, or read with the spoken
 * words. WordsAt fills an unread entry on demand, and the models reset or forget entries whenever
 * their rows change.
 */
#include "views/ListViewColumns.h"

#include "formats/PlaceholderMark.h"
#include "model/WaveRecord.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <algorithm>
#include <array>

namespace orlamo::views {

namespace {
struct ColumnInfo {
    const char* Caption;
    int Width;
};
// The entries must follow the order of the Column enum, because ColumnCaption and ColumnWidth
// index this array by the enum value.
constexpr std::array<ColumnInfo, ColumnCount> Columns{{
    {"Index", 0},
    {"File Name", 120},
    {"Name", 120},
    {"Time (Sec)", 80},
    {"Size (KB)", 80},
    {"Description", 160},
}};
} // namespace

QString ColumnCaption(int column) {
    if (column < 0 || column >= ColumnCount)
        return {};
    return QString::fromLatin1(Columns[static_cast<std::size_t>(column)].Caption);
}

int ColumnWidth(int column) {
    if (column < 0 || column >= ColumnCount)
        return 0;
    return Columns[static_cast<std::size_t>(column)].Width;
}

QIcon PlaceholderIcon() {
    // A speech bubble: the words are spoken by the computer, not recorded yet.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    // The 14 by 10 body sits 1 pixel in from the edges. The tail runs from (4,10) down to (4,15)
    // and back to (9,10) and overlaps the body, and simplified() merges the two into one outline
    // so the fill leaves no seam.
    bubble.addRoundedRect(QRectF(1, 1, 14, 10), 3, 3);
    bubble.moveTo(4, 10);
    bubble.lineTo(4, 15);
    bubble.lineTo(9, 10);
    painter.fillPath(bubble.simplified(), QColor(230, 126, 34));
    painter.setPen(QPen(Qt::white, 1.5));
    // The three dots sit at x 5, 8 and 11 on y 6, the middle of the body's span from 1 to 11.
    for (const int x : {5, 8, 11})
        painter.drawPoint(QPointF(x, 6));
    painter.end();
    return QIcon(picture);
}

QString PlaceholderToolTip(const std::string& words) {
    return QStringLiteral("A spoken placeholder, not a recording yet: \"%1\"")
        .arg(QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size())));
}

void PlaceholderCache::Reset(int rows) {
    // A negative count gives an empty cache, and every entry starts unread, with its outer
    // optional empty.
    Known.assign(static_cast<std::size_t>(std::max(rows, 0)), std::nullopt);
}

void PlaceholderCache::Forget(int row) {
    if (row >= 0 && row < static_cast<int>(Known.size()))
        Known[static_cast<std::size_t>(row)].reset();
}

const std::optional<std::string>& PlaceholderCache::WordsAt(int row, const std::string& path) {
    // Out-of-range rows are answered through this static empty value, because the function returns
    // a reference that must outlive the call.
    static const std::optional<std::string> none;
    if (row < 0 || row >= static_cast<int>(Known.size()))
        return none;
    auto& known = Known[static_cast<std::size_t>(row)];
    // PlaceholderText's answer is stored whether or not the wave is a placeholder, so each wave is
    // read at most once until Reset or Forget.
    if (!known)
        known = PlaceholderText(path);
    // The reference points into Known and stays valid only until the next Reset.
    return *known;
}

QColor RowBackground(int row) {
    return row % 2 == 1 ? QColor(239, 239, 239) : QColor(Qt::white);
}

QVariant CellToolTip(int column, const orlamo::WAVE_DPTR& voice) {
    const auto whole = [](const std::string& text) {
        return text.empty() ? QVariant() : QVariant(FromCore(text));
    };
    switch (column) {
    case ColFileName:
        return whole(voice.FileName);
    case ColName:
        return whole(voice.VoiceName);
    case ColDescription:
        return whole(voice.Descripition);
    case ColSize:
        // Only sizes from 1 to 999 bytes, which show as 0 KB, get a tooltip: 512 gives "512
        // bytes", while 1500 shows 1 and gets none.
        if (voice.DataSize > 0 && Kilobytes(voice.DataSize) == 0)
            return QStringLiteral("%1 bytes").arg(voice.DataSize);
        return {};
    default:
        return {};
    }
}

} // namespace orlamo::views
