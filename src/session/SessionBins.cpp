// The bin commands: Create Bin, ReName and Del Bin.

#include "session/EditorSession.h"

namespace orlamo {

// Names that differ only in letter case would share one section of the archive file, so they
// count as taken.
bool EditorSession::AcceptBinName(const std::string& name, int exceptPosition) {
    const std::optional<BinNameProblem> problem = Lib.CheckBinName(name, exceptPosition);
    if (!problem)
        return true;
    if (*problem == BinNameProblem::Taken)
        ShowResMessage(MessageId::IdenticalName, MessageId::Warning, BoxButtons::Ok,
                       BoxIcon::Warning);
    else
        ShowTextMessage(
            "The bin name \"" + name +
                "\" cannot be kept in an archive file. A bin name must not be empty, begin or end "
                "with a blank, be wholly in quotation marks, or hold \"]\" or a line break.",
            ResString(MessageId::Warning), BoxButtons::Ok, BoxIcon::Warning);
    return false;
}

void EditorSession::CreateBin() {
    const std::optional<std::string> answer = Port.AskBinName();
    if (!answer)
        return;
    const std::optional<std::string> name = EnteredText(*answer, {}, ArchiveEncoding());
    if (!name)
        return;
    ShowListView(VoiceList::Bin);
    if (!Lib.HasArchive() || !AcceptBinName(*name, -1))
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
    if (!name || !AcceptBinName(*name, bin))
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
