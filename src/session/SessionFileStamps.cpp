// The guard of every save of the archive and the playlist: a file another program rewrote since
// the session read or last wrote it is not replaced without asking.

#include "session/EditorSession.h"

namespace orlamo {

KnownFile EditorSession::SeeFile(const std::string& path) {
    return KnownFile{path, files::StampOf(path)};
}

bool EditorSession::ConfirmOverwriteChanged(const KnownFile& known, const std::string& path) {
    if (known.Path.empty() || !known.Stamp || !files::SameFile(known.Path, path))
        return true;
    // A file that is gone holds nothing that the save could destroy.
    const std::optional<files::FileStamp> now = files::StampOf(path);
    if (!now || *now == *known.Stamp)
        return true;
    return ShowTextMessage(path + " was changed by another program since it was opened. "
                                  "Overwrite it?",
                           ResString(MessageId::Warning), BoxButtons::YesNo,
                           BoxIcon::Warning) == ButtonResult::Yes;
}

} // namespace orlamo
