#pragma once
// One session test's world: a temporary folder with a wave folder, a scripted port, a fake view
// and the session over them, with small scenes: an archive made in memory, voices whose wave
// files exist, a playlist shown as Open leaves it, clicks on library nodes.

#include "session/EditorSession.h"
#include "support/FakeView.h"
#include "support/ScriptedPort.h"
#include "support/TestFiles.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orlamo::test {

struct BinSpec {
    std::string Name;
    std::vector<WAVE_DPTR> Voices;
};

class SessionWorld {
public:
    SessionWorld();

    TempDir Folder;
    ScriptedPort Port;
    FakeView View;
    EditorSession Session;

    std::string Path(const std::string& relative) const { return Folder / relative; }
    std::string WaveFolder() const { return Path("Wave"); }

    // A 22050 Hz 16-bit mono wave of `dataSize` bytes at `relative`; its full path.
    std::string WriteWave(const std::string& relative, std::uint32_t dataSize);
    // A voice whose wave file lies in the wave folder.
    WAVE_DPTR WaveVoice(const std::string& fileName, std::uint32_t dataSize,
                        const std::string& name = {});
    // The library: archive `archiveName` with these bins; the tree mirrors it.
    void OpenArchive(const std::string& archiveName, const std::vector<BinSpec>& bins);
    // Selects a library node and runs the click's refresh.
    void ClickLibraryNode(int position);
    // A playlist as Open leaves it: node, rows, refresh. `occupied` maps slot numbers to records.
    void OpenPlayList(const std::string& name,
                      const std::vector<std::pair<int, WAVE_DPTR>>& occupied);
    // The numbers of the occupied slots.
    std::vector<int> OccupiedSlots() const;
    // The file names of the voices of the bin at `bin`, in order.
    std::vector<std::string> BinFileNames(int bin) const;
};

} // namespace orlamo::test
