#include "views/ListViewColumns.h"

#include "model/WaveRecord.h"

#include <array>

namespace orlamo::views {

namespace {
struct ColumnInfo {
    const char* Caption;
    int Width;
};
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
        if (voice.DataSize > 0 && Kilobytes(voice.DataSize) == 0)
            return QStringLiteral("%1 bytes").arg(voice.DataSize);
        return {};
    default:
        return {};
    }
}

} // namespace orlamo::views
