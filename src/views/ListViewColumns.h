#pragma once
// What the bin view and the playlist view share: their six columns, the row colours and the way a
// size is shown ("KB" is 1000 bytes, each voice rounded down on its own).

#include "views/CoreText.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orlamo {
struct WAVE_DPTR;
}

namespace orlamo::views {

enum Column { ColIndex, ColFileName, ColName, ColTime, ColSize, ColDescription, ColumnCount };

// The column's caption as the header shows it.
QString ColumnCaption(int column);
// The column's width in pixels; 0 for the list's default width.
int ColumnWidth(int column);

// Rows 0, 2, 4 ... are white, rows 1, 3, 5 ... light grey, whatever their content or selection.
QColor RowBackground(int row);

// The picture a voice's name carries in both views while its wave is a spoken placeholder.
QIcon PlaceholderIcon();
// Its tooltip: "A spoken placeholder, not a recording yet: "WORDS"".
QString PlaceholderToolTip(const std::string& words);

// Whether each row's wave is a spoken placeholder (and its words), read when a row is first shown
// and kept until the rows change: the views ask only for the rows on screen, so a bin of many
// voices does not read every wave at once.
class PlaceholderCache {
public:
    void Reset(int rows);
    void Forget(int row);
    const std::optional<std::string>& WordsAt(int row, const std::string& path);

private:
    std::vector<std::optional<std::optional<std::string>>> Known;
};

// A voice's size in whole kilobytes of 1000 bytes, rounded down.
inline std::int64_t Kilobytes(std::uint32_t bytes) {
    return bytes / 1000;
}

// The tooltip of a voice's cell: the whole text of a file name, name or description the column
// may cut short, and the exact bytes of a size that shows as 0 KB; an empty QVariant otherwise.
QVariant CellToolTip(int column, const orlamo::WAVE_DPTR& voice);

} // namespace orlamo::views
