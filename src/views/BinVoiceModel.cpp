/*
 * Presents one library bin as a six-column table whose cells are read straight from the library,
 * while the row count and the markers are fixed when ShowBin runs. ShowBin and Clear reset the
 * model and the placeholder cache together, so cached answers never outlive the rows they
 * describe. data() answers the background first, then the text, then the placeholder picture and
 * tooltips by the name, then the index column's marker. Dragged rows become bin-voice mime data
 * that names the shown bin with sorted, unique row numbers.
 */
#include "views/BinVoiceModel.h"

#include "views/ListViewColumns.h"
#include "views/VoiceDrag.h"

#include <QMimeData>
#include <algorithm>

#include <QPixmap>

using namespace orlamo::views;

BinVoiceModel::BinVoiceModel(const orlamo::Library& library, QIcon inPlayListMarker,
                             QObject* parent)
    : QAbstractTableModel(parent), Library(library), Marker(std::move(inPlayListMarker)) {
    // The blank picture is a fully transparent 16 by 16 pixmap, built once here so data() can hand
    // the same icon to every unmarked row.
    QPixmap empty(16, 16);
    empty.fill(Qt::transparent);
    Blank = QIcon(empty);
}

void BinVoiceModel::ShowBin(int binPosition, std::vector<bool> markers) {
    beginResetModel();
    BinPosition = binPosition;
    // An out-of-range bin position gives no rows rather than failing: for example, position 5 in a
    // library of 3 bins shows 0 rows.
    Rows = (binPosition >= 0 && binPosition < Library.BinCount())
               ? static_cast<int>(Library.BinAt(binPosition).Voices.size())
               : 0;
    Markers = std::move(markers);
    // Missing entries are padded with false and extras are dropped, so Markers always holds
    // exactly Rows entries: for example, 3 markers for a 5-voice bin leave rows 3 and 4 unmarked.
    Markers.resize(static_cast<std::size_t>(Rows), false);
    // Row numbers may now name other voices, so every cached placeholder answer is discarded.
    Placeholders.Reset(Rows);
    endResetModel();
}

void BinVoiceModel::Clear() {
    beginResetModel();
    BinPosition = -1;
    Rows = 0;
    Markers.clear();
    Placeholders.Reset(0);
    endResetModel();
}

const orlamo::WAVE_DPTR* BinVoiceModel::VoiceAt(int row) const {
    // The rows were counted when the bin was shown; a command may have changed the bin since
    // and will refresh the view, so every read checks the bin as it is now.
    if (BinPosition < 0 || BinPosition >= Library.BinCount() || row < 0 || row >= Rows)
        return nullptr;
    const auto& voices = Library.BinAt(BinPosition).Voices;
    // This guards against a bin that has shrunk since ShowBin, because Rows can exceed the live
    // voice count until the view is refreshed.
    if (row >= static_cast<int>(voices.size()))
        return nullptr;
    return &voices[static_cast<std::size_t>(row)];
}

bool BinVoiceModel::Marked(int row) const {
    return row >= 0 && row < static_cast<int>(Markers.size()) &&
           Markers[static_cast<std::size_t>(row)];
}

int BinVoiceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows;
}

int BinVoiceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BinVoiceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    // The stripe is answered before the voice lookup, so a row whose voice has gone still keeps
    // its background.
    if (role == Qt::BackgroundRole)
        return RowBackground(row);
    const orlamo::WAVE_DPTR* voice = VoiceAt(row);
    if (!voice)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (index.column()) {
        case ColIndex:
            return QString::number(row + 1);
        case ColFileName:
            return FromCore(voice->FileName);
        case ColName:
            return FromCore(voice->VoiceName);
        case ColTime:
            return FromCore(voice->PlayTime);
        case ColSize:
            // A size of 0 shows an empty cell rather than "0". Sizes from 1 to 999 bytes show 0,
            // and their tooltip gives the exact bytes.
            return voice->DataSize == 0 ? QString() : QString::number(Kilobytes(voice->DataSize));
        case ColDescription:
            return FromCore(voice->Descripition);
        default:
            return {};
        }
    }
    if (index.column() == ColName && (role == Qt::DecorationRole || role == Qt::ToolTipRole ||
                                      role == Qt::AccessibleDescriptionRole)) {
        // A placeholder's name carries the mark and the words it speaks; any other name shows
        // its whole text in the tooltip as the other cells do.
        const std::optional<std::string>& words = Placeholders.WordsAt(row, voice->FullPath);
        if (words)
            return role == Qt::DecorationRole ? QVariant(PlaceholderIcon())
                                              : QVariant(PlaceholderToolTip(*words));
        // A name that is not a placeholder gives no picture or accessible description, but it
        // falls through so its tooltip still shows the full name.
        if (role != Qt::ToolTipRole)
            return {};
    }
    if (role == Qt::ToolTipRole && index.column() != ColIndex)
        return CellToolTip(index.column(), *voice);
    if (index.column() == ColIndex) {
        // Every row keeps the picture's room, so that the numbers line up whether marked or not.
        if (role == Qt::DecorationRole)
            return Marked(row) ? Marker : Blank;
        if (Marked(row) && (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole))
            return QStringLiteral("In the playlist");
    }
    return {};
}

QVariant BinVoiceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return ColumnCaption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags BinVoiceModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren |
           Qt::ItemIsDragEnabled;
}

QStringList BinVoiceModel::mimeTypes() const {
    return {orlamo::views::BinVoicesMimeType, QStringLiteral("text/uri-list")};
}

QMimeData* BinVoiceModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> rows;
    // The indexes may name the same row once per column, so duplicates are dropped and the rows
    // are sorted: for example, rows 4, 4, 1 give 1, 4.
    for (const QModelIndex& index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    // The rows are this model's row numbers, that is, positions in the bin's voice list, sent
    // together with the bin they came from.
    return orlamo::views::BinVoicesMime(BinPosition, rows);
}
