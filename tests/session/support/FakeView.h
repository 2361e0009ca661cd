#pragma once
// A SessionView without widgets: it keeps the selection a test sets, follows the session's redraws
// as the window's trees and lists do (a list whose rows come and go loses its selection; a rebuilt
// library tree keeps the selected position while it exists), and records every redraw in order.

#include "session/SessionView.h"

#include <optional>
#include <string>
#include <vector>

namespace orlamo {
class EditorSession;
}

namespace orlamo::test {

class FakeView : public SessionView {
public:
    EditorSession* Session = nullptr; // set once the session exists

    std::optional<int> LibrarySelection;
    std::vector<int> BinSelection;
    std::vector<int> PlayListSelection;
    bool PlayListSelected = false;
    std::vector<std::string> Redraws;

    // How many redraws of this name were recorded.
    int Count(const std::string& redraw) const;

    std::optional<int> SelectedLibraryNode() const override { return LibrarySelection; }
    void SelectLibraryNode(int position) override;
    std::vector<int> SelectedRows(VoiceList list) const override;
    void SelectRows(VoiceList list, const std::vector<int>& rows) override;
    bool PlayListNodeSelected() const override { return PlayListSelected; }
    void LibraryTreeChanged(bool keepSelection) override;
    void PlayListTreeChanged() override;
    void PlayListRenamed() override { Redraws.push_back("PlayListRenamed"); }
    void BinRowsChanged() override;
    void PlayListRowsChanged() override;
    void SlotsChanged(int slotNumber) override;
    void PaneChanged() override { Redraws.push_back("Pane"); }
    void IndicatorChanged(Indicator which) override;
    void CommandStateChanged() override {}
    void RepaintNow() override { Redraws.push_back("Repaint"); }
    void CommandDone(const std::string& text) override { Done.push_back(text); }

    std::vector<std::string> Done; // what finished commands said, in order
};

} // namespace orlamo::test
