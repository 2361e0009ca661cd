/*
 * Packs drag payloads into MIME data and reads them back on a drop. Bin voices travel as the bin
 * number, a colon and comma-separated row numbers. Slots travel as comma-separated numbers.
 * Dropped files arrive as local-file URLs and are turned into the core's paths. Each writer pairs
 * with its reader through the shared MIME type constants, so a change to either text layout must
 * be made on both sides.
 */
#include "views/VoiceDrag.h"

#include "views/CoreText.h"

#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace orlamo::views {

namespace {
// Writes the numbers as decimal text joined by commas, so {3,7,12} becomes "3,7,12".
QByteArray NumbersText(const QList<int>& numbers) {
    QStringList parts;
    for (const int number : numbers)
        parts.append(QString::number(number));
    return parts.join(QLatin1Char(',')).toLatin1();
}

// Parsing is lenient: empty parts and parts that are not integers are dropped, so "3,,x,5" gives
// {3,5}.
std::vector<int> NumbersOf(const QByteArray& text) {
    std::vector<int> numbers;
    for (const QByteArray& part : text.split(',')) {
        bool ok = false;
        const int number = part.toInt(&ok);
        if (ok)
            numbers.push_back(number);
    }
    return numbers;
}
} // namespace

QMimeData* BinVoicesMime(int bin, const QList<int>& rows) {
    auto* data = new QMimeData;
    // Bin 2 with rows {0,4} is stored as "2:0,4".
    data->setData(BinVoicesMimeType, QByteArray::number(bin) + ':' + NumbersText(rows));
    return data;
}

QMimeData* SlotsMime(const QList<int>& slotNumbers) {
    auto* data = new QMimeData;
    data->setData(SlotsMimeType, NumbersText(slotNumbers));
    return data;
}

std::optional<DraggedVoices> DroppedVoices(const QMimeData& data) {
    if (!data.hasFormat(BinVoicesMimeType))
        return std::nullopt;
    const QByteArray text = data.data(BinVoicesMimeType);
    const qsizetype colon = text.indexOf(':');
    bool ok = false;
    const int bin = text.left(colon).toInt(&ok);
    // Text without a colon is rejected here whatever its left part parsed as, and so is a bin that
    // is not a number.
    if (colon < 0 || !ok)
        return std::nullopt;
    // A bin with nothing after the colon yields an empty Rows.
    return DraggedVoices{bin, NumbersOf(text.mid(colon + 1))};
}

std::vector<int> DroppedSlots(const QMimeData& data) {
    // Without the slots format the result is empty, the same as a slots payload that holds no
    // numbers.
    return data.hasFormat(SlotsMimeType) ? NumbersOf(data.data(SlotsMimeType)) : std::vector<int>{};
}

std::vector<std::string> DroppedPaths(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.push_back(PathToCore(url.toLocalFile(), {}));
    return paths;
}

} // namespace orlamo::views
