#pragma once
// What a drag carries between the editor's panes and from the file manager: bin voices (the bin
// and the voice rows), playlist slots (their numbers), or files and folders (file URLs).

#include <QList>
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace orlamo::views {

inline const QString BinVoicesMimeType = QStringLiteral("application/x-orlamo-bin-voices");
inline const QString SlotsMimeType = QStringLiteral("application/x-orlamo-slots");

struct DraggedVoices {
    int Bin = -1;
    std::vector<int> Rows; // positions in the bin's voice list
};

// Newly made drag data; the caller (a model's mimeData) hands it to Qt.
QMimeData* BinVoicesMime(int bin, const QList<int>& rows);
QMimeData* SlotsMime(const QList<int>& slotNumbers);

std::optional<DraggedVoices> DroppedVoices(const QMimeData& data);
std::vector<int> DroppedSlots(const QMimeData& data);
// The local files and folders of a drop from the file manager, as the core's paths.
std::vector<std::string> DroppedPaths(const QMimeData& data);

} // namespace orlamo::views
