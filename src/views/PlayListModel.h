#pragma once
// The playlist view's rows: one per slot of the open playlist, read from the playlist itself, so
// a row always shows its slot as it is. FillRows() makes the rows follow the playlist (245 rows, or
// none without one), Clear() takes them out; changed slots are told with SlotChanged() or
// SlotsChanged(). A slot whose wave is a spoken placeholder shows the placeholder picture by its
// name.

#include "model/PlayList.h"
#include "views/ListViewColumns.h"

#include <QAbstractTableModel>
#include <optional>

class PlayListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PlayListModel(const std::optional<orlamo::PlayList>& playList,
                           QObject* parent = nullptr);

    // Removes every row and adds one per slot of the open playlist (none when no playlist is open).
    void FillRows();
    void Clear();

    // The slot behind a row (row r shows slot r + 1); nullptr when there is none.
    const orlamo::WAVE_DPTR* SlotAt(int row) const;
    void SlotChanged(int slotNumber);
    void SlotsChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Occupied rows drag out as slots; a row takes dropped slots and bin voices.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override {
        return Qt::MoveAction | Qt::CopyAction;
    }

private:
    const std::optional<orlamo::PlayList>& PlayList;
    int Rows = 0;
    mutable orlamo::views::PlaceholderCache Placeholders;
};
