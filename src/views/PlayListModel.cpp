/*
 * Presents the open playlist's slots as a six-column table, one row per slot, where row r holds
 * slot r + 1 and each cell is read from the playlist on demand. The model keeps a reference to the
 * session's optional playlist, so FillRows must follow any opening or closing of a playlist to
 * bring the row count up to date. SlotChanged and SlotsChanged only repaint and drop cached
 * placeholder answers. Slots without a file name cannot be dragged, while every valid row accepts
 * drops.
 */
#include "views/PlayListModel.h"

#include "views/ListViewColumns.h"
#include "views/VoiceDrag.h"

#include <QMimeData>
#include <algorithm>

using namespace orlamo::views;

PlayListModel::PlayListModel(const std::optional<orlamo::PlayList>& playList, QObject* parent)
    : QAbstractTableModel(parent), PlayList(playList) {}

void PlayListModel::FillRows() {
    beginResetModel();
    // With no playlist open the view has no rows at all, rather than rows of empty slots.
    Rows = PlayList ? static_cast<int>(PlayList->AllSlots().size()) : 0;
    Placeholders.Reset(Rows);
    endResetModel();
}

void PlayListModel::Clear() {
    beginResetModel();
    Rows = 0;
    Placeholders.Reset(0);
    endResetModel();
}

const orlamo::WAVE_DPTR* PlayListModel::SlotAt(int row) const {
    if (!PlayList || row < 0 || row >= Rows)
        return nullptr;
    const auto& allSlots = PlayList->AllSlots();
    // Rows was counted at FillRows, so this check guards against a playlist that has shrunk since
    // then.
    if (row >= static_cast<int>(allSlots.size()))
        return nullptr;
    return &allSlots[static_cast<std::size_t>(row)];
}

void PlayListModel::SlotChanged(int slotNumber) {
    // Slot numbers count from 1, so slot 1 is row 0.
    const int row = slotNumber - 1;
    // The cache entry is forgotten before the range check because Forget ignores rows outside the
    // cache itself: for example, slot 0 gives row -1 and changes nothing.
    Placeholders.Forget(row);
    if (row >= 0 && row < Rows)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void PlayListModel::SlotsChanged() {
    // Every cached answer is dropped because any slot may now hold a different wave, while the row
    // count stays as it is.
    Placeholders.Reset(Rows);
    if (Rows > 0)
        emit dataChanged(index(0, 0), index(Rows - 1, ColumnCount - 1));
}

int PlayListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows;
}

int PlayListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlayListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    // The stripe is answered before any slot lookup, so empty and vanished slots keep the
    // striping.
    if (role == Qt::BackgroundRole)
        return RowBackground(row);
    if (role == Qt::DecorationRole || role == Qt::ToolTipRole ||
        role == Qt::AccessibleDescriptionRole) {
        const orlamo::WAVE_DPTR* slot = SlotAt(row);
        // The index column, empty slots and slots that have vanished carry no picture and no
        // tooltip.
        if (!slot || orlamo::IsEmptySlot(*slot) || index.column() == ColIndex)
            return {};
        // A placeholder's name carries the mark and the words it speaks; any other cell shows
        // its whole text in the tooltip.
        if (index.column() == ColName) {
            const std::optional<std::string>& words = Placeholders.WordsAt(row, slot->FullPath);
            if (words)
                return role == Qt::DecorationRole ? QVariant(PlaceholderIcon())
                                                  : QVariant(PlaceholderToolTip(*words));
        }
        // A name that is not a placeholder, like any other cell, has no picture or accessible
        // description; only the tooltip role goes on from here.
        if (role != Qt::ToolTipRole)
            return {};
        return CellToolTip(index.column(), *slot);
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (index.column() == ColIndex)
        return QString::number(row + 1);
    const orlamo::WAVE_DPTR* slot = SlotAt(row);
    // An empty slot's row shows only its number.
    if (!slot || orlamo::IsEmptySlot(*slot))
        return QString();
    switch (index.column()) {
    case ColFileName:
        return FromCore(slot->FileName);
    case ColName:
        return FromCore(slot->VoiceName);
    case ColTime:
        return FromCore(slot->PlayTime);
    case ColSize:
        // Unlike the bin view, an occupied slot shows 0 for any size under 1000 bytes, including a
        // size of 0.
        return QString::number(Kilobytes(slot->DataSize));
    case ColDescription:
        return FromCore(slot->Descripition);
    default:
        return {};
    }
}

QVariant PlayListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return ColumnCaption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PlayListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | Qt::ItemIsDropEnabled;
    // Only slots with a file name may be dragged out; a slot without one stays selectable and
    // remains a drop target.
    if (const orlamo::WAVE_DPTR* slot = SlotAt(index.row()); slot && !slot->FileName.empty())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList PlayListModel::mimeTypes() const {
    return {orlamo::views::SlotsMimeType, orlamo::views::BinVoicesMimeType};
}

QMimeData* PlayListModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> slotNumbers;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && !slotNumbers.contains(index.row() + 1))
            slotNumbers.append(index.row() + 1);
    std::sort(slotNumbers.begin(), slotNumbers.end());
    return orlamo::views::SlotsMime(slotNumbers);
}
