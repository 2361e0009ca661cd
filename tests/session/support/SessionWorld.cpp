/*
 * Assembles a session test's scene by driving the EditorSession through the same calls the
 * application makes, with the scripted port and fake view standing in for the window. The
 * constructor links the view back to the session and points the session's wave folder defaults
 * into the temporary folder. Each scene helper then fills the library or a playlist and runs the
 * refresh the real action would.
 */
#include "support/SessionWorld.h"

#include <filesystem>

namespace orlamo::test {

// Session is built from Port and View, which relies on both being declared before Session in the
// class.
SessionWorld::SessionWorld() : Session(Port, View) {
    View.Session = &Session;
    Session.SetWaveFolderDefaults(WaveFolder(), Folder.Path().string());
    // The session is given an empty remembered playlist path.
    Session.RememberedPlayListPath = [] { return std::string(); };
}

std::string SessionWorld::WriteWave(const std::string& relative, std::uint32_t dataSize) {
    const std::string path = Path(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytes(path, SimpleWave(22050, 16, dataSize));
    return path;
}

WAVE_DPTR SessionWorld::WaveVoice(const std::string& fileName, std::uint32_t dataSize,
                                  const std::string& name) {
    WAVE_DPTR voice;
    voice.FileName = fileName;
    // The wave is written under "Wave/" so its full path lies inside WaveFolder(), and DataSize
    // equals the bytes written.
    voice.FullPath = WriteWave("Wave/" + fileName, dataSize);
    voice.DataSize = dataSize;
    voice.VoiceName = name;
    voice.FormatCode = 0x50000000u;
    return voice;
}

void SessionWorld::OpenArchive(const std::string& archiveName, const std::vector<BinSpec>& bins) {
    Library& library = Session.TheLibrary();
    // Clearing first makes a second call replace the archive rather than add bins to it.
    library.Clear();
    library.SetArchiveNode(archiveName);
    for (const BinSpec& bin : bins)
        library.AddBin(bin.Name, bin.Voices);
    View.LibraryTreeChanged(true);
}

void SessionWorld::ClickLibraryNode(int position) {
    View.SelectLibraryNode(position);
    Session.ElTvProjectClick();
}

void SessionWorld::OpenPlayList(const std::string& name,
                                const std::vector<std::pair<int, WAVE_DPTR>>& occupied) {
    PlayList list(name);
    for (const auto& [number, record] : occupied) {
        // Each record is copied into its slot and then stamped with the map's slot number, so
        // callers need not set SlotNumber themselves.
        list.Slot(number) = record;
        list.Slot(number).SlotNumber = number;
    }
    Session.AddPlayListNode(std::move(list));
    Session.ShowListView(VoiceList::PlayList);
    Session.FillPlayListView();
    Session.SetBinViewActive(false);
    Session.ElTree_PlayListClick();
}

std::vector<int> SessionWorld::OccupiedSlots() const {
    std::vector<int> occupied;
    // A playlist must be current, since ThePlayList() is dereferenced; a slot counts as occupied
    // when its FileName is non-empty.
    for (int n = 1; n <= PlayListSlots; ++n)
        if (!Session.ThePlayList()->Slot(n).FileName.empty())
            occupied.push_back(n);
    return occupied;
}

std::vector<std::string> SessionWorld::BinFileNames(int bin) const {
    std::vector<std::string> names;
    for (const WAVE_DPTR& voice : Session.TheLibrary().BinAt(bin).Voices)
        names.push_back(voice.FileName);
    return names;
}

} // namespace orlamo::test
