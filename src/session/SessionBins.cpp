// The bin commands: Create Bin, ReName and Del Bin.

#include "session/EditorSession.h"

namespace orlamo {

namespace {
// Says why a bin name cannot be used; true when it can. Names that differ only in letter case
// would share one section of the archive file, so they count as taken.
bool AcceptBinName(EditorSession& session, const std::string& name, int exceptPosition) {
    const std::optional<BinNameProblem> problem =
        session.TheLibrary().CheckBinName(name, exceptPosition);
    if (!problem)
        return true;
    if (*problem == BinNameProblem::Taken)
        session.ShowResMessage(MessageId::IdenticalName, MessageId::Warning, BoxButtons::Ok,
                               BoxIcon::Warning);
    else
        session.ShowTextMessage(
            "The bin name \"" + name +
                "\" cannot be kept in an archive file. A bin name must not be empty, begin or end "
                "with a blank, be wholly in quotation marks, or hold \"]\" or a line break.",
            ResString(MessageId::Warning), BoxButtons::Ok, BoxIcon::Warning);
    return false;
}
} // namespace

void EditorSession::CreateBin() {
    const std::optional<std::string> answer = Port.AskBinName();
    if (!answer)
        return;
    const std::optional<std::string> name = EnteredText(*answer, {}, ArchiveEncoding());
    if (!name)
        return;
    ShowListView(VoiceList::Bin);
    if (!Lib.HasArchive() || !AcceptBinName(*this, *name, -1))
        return;
    // The archive node stays selected; the new bin shows when it is clicked.
    EditAddBin(*name);
    SetBinViewActive(true);
}

void EditorSession::RenameBin() {
    const int bin = SelectedBin();
    if (bin < 0)
        return;
    const std::string current = Lib.BinAt(bin).Name;
    const std::optional<std::string> answer = Port.AskNewName(current);
    if (!answer)
        return;
    const std::optional<std::string> name = EnteredText(*answer, current, ArchiveEncoding());
    if (!name || !AcceptBinName(*this, *name, bin))
        return;
    EditRenameBin(bin, *name);
}

void EditorSession::DelBin() {
    const int bin = SelectedBin();
    if (LibraryNodeCount() == 0 || bin < 0)
        return;
    EditRemoveBin(bin);
    // The archive node takes the selection, so that no view is left on the removed bin.
    View.SelectLibraryNode(0);
    ElTvProjectClick();
}

} // namespace orlamo
