// Drag and drop and the bin filter. Files and folders from the file manager dropped on a bin of
// the library tree or on the bin view are added as Add Voices adds them; bin voices dropped on a
// row of the playlist view are placed from that slot, and slots dragged inside the playlist view
// move there. The filter above the bin view narrows the rows shown; every command still gets
// voice positions (SelectedRows maps them).

#include "app/MainForm.h"

#include "views/BinVoiceFilter.h"
#include "views/BinVoiceModel.h"
#include "views/VoiceDrag.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace orlamo::views;

namespace {
// The library node's position (0 the archive node, k + 1 bin k), or -1.
int NodePosition(const QTreeWidget& tree, QTreeWidgetItem* item) {
    if (!item)
        return -1;
    if (!item->parent())
        return tree.indexOfTopLevelItem(item) == 0 ? 0 : -1;
    return item->parent()->indexOfChild(item) + 1;
}

QTreeWidgetItem* NodeAt(const QTreeWidget& tree, int position) {
    QTreeWidgetItem* archive = tree.topLevelItem(0);
    if (!archive || position < 0)
        return nullptr;
    return position == 0 ? archive : archive->child(position - 1);
}
} // namespace

void TFormMain::BuildBinFilter(QHBoxLayout* headerLayout) {
    BinFilter = new BinVoiceFilter(*BinModel, this);
    QWidget* header = headerLayout->parentWidget();
    ElLabel_FilterShown = new QLabel(header);
    ElLabel_FilterShown->setObjectName(QStringLiteral("ElLabel_FilterShown"));
    ElLabel_FilterShown->setTextFormat(Qt::PlainText);
    ElEdit_Filter = new QLineEdit(header);
    ElEdit_Filter->setObjectName(QStringLiteral("ElEdit_Filter"));
    ElEdit_Filter->setPlaceholderText(QStringLiteral("Filter (Ctrl+F)"));
    ElEdit_Filter->setClearButtonEnabled(true);
    for (QToolButton* button : ElEdit_Filter->findChildren<QToolButton*>())
        button->setAccessibleName(QStringLiteral("Clear the filter"));
    ElEdit_Filter->setAccessibleName(QStringLiteral("Filter voices"));
    ElEdit_Filter->setToolTip(QStringLiteral(
        "Shows only the voices whose file name, name or description contain this text"));
    ElEdit_Filter->setMaximumWidth(220);
    headerLayout->addWidget(ElLabel_FilterShown);
    headerLayout->addWidget(ElEdit_Filter);
    connect(ElEdit_Filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        BinFilter->SetText(text);
        ShowBinFilterState();
        UpdateActions();
    });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        if (!BinViewShown())
            return;
        ElEdit_Filter->setFocus(Qt::ShortcutFocusReason);
        ElEdit_Filter->selectAll();
    });
    auto* clear = new QShortcut(QKeySequence(Qt::Key_Escape), ElEdit_Filter);
    clear->setContext(Qt::WidgetShortcut);
    connect(clear, &QShortcut::activated, ElEdit_Filter, &QLineEdit::clear);
}

void TFormMain::ShowBinFilterState() {
    const bool binShown = ListViews && ListViews->currentWidget() == LView_Archive;
    ElEdit_Filter->setVisible(binShown);
    const QString shown = BinFilter->ShownText();
    ElLabel_FilterShown->setText(shown);
    ElLabel_FilterShown->setVisible(binShown && !shown.isEmpty());
}

void TFormMain::EnableDragAndDrop() {
    LView_Archive->setDragEnabled(true);
    LView_Archive->setAcceptDrops(true);
    LView_Archive->setDragDropMode(QAbstractItemView::DragDrop);
    LView_Archive->setDefaultDropAction(Qt::CopyAction);
    LView_PL->setDragEnabled(true);
    LView_PL->setAcceptDrops(true);
    LView_PL->setDragDropMode(QAbstractItemView::DragDrop);
    // A drop lands on the row under the cursor, which the view marks while dragging.
    LView_PL->setDragDropOverwriteMode(true);
    LView_PL->setDropIndicatorShown(true);
    LView_PL->setDefaultDropAction(Qt::MoveAction);
    for (QTreeWidget* tree : {ElTvProject, ElTree_PlayList}) {
        tree->setAcceptDrops(true);
        tree->viewport()->setAcceptDrops(true);
    }
}

bool TFormMain::AcceptsDrop(QWidget* pane, const QMimeData& mime, const QPoint& position) const {
    if (pane == ElTvProject)
        return !DroppedPaths(mime).empty() && ElTvProject->itemAt(position);
    if (pane == LView_Archive)
        return !DroppedPaths(mime).empty() && Session().Pane().ShownBin >= 0;
    if (pane == LView_PL)
        return PlayList() && LView_PL->indexAt(position).isValid() &&
               (DroppedVoices(mime) || !DroppedSlots(mime).empty());
    return false;
}

void TFormMain::MarkTreeDropTarget(int position) {
    if (QTreeWidgetItem* old = NodeAt(*ElTvProject, TreeDropTarget))
        old->setBackground(0, QBrush());
    TreeDropTarget = position;
    if (QTreeWidgetItem* item = NodeAt(*ElTvProject, position))
        item->setBackground(0, palette().brush(QPalette::Highlight).color().lighter(160));
}

bool TFormMain::HandleDragEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop &&
        type != QEvent::DragLeave)
        return false;
    QWidget* pane = nullptr;
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
             ElTvProject, ElTree_PlayList, LView_Archive, LView_PL})
        if (watched == view->viewport())
            pane = view;
    if (!pane)
        return false;
    if (type == QEvent::DragLeave) {
        if (pane == ElTvProject)
            MarkTreeDropTarget(-1);
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* mime = drop->mimeData();
    const QPoint position = drop->position().toPoint();

    if (pane == ElTree_PlayList) {
        // Bin voices held over the playlist node bring up the playlist view, to be dropped on a
        // slot there.
        if (type == QEvent::DragEnter && mime && DroppedVoices(*mime) && PlayList()) {
            if (QTreeWidgetItem* node = ElTree_PlayList->topLevelItem(0)) {
                const QSignalBlocker blocker(ElTree_PlayList);
                ElTree_PlayList->setCurrentItem(node);
                node->setSelected(true);
            }
            RunGuarded([this] { ElTree_PlayListClick(); });
        }
        drop->ignore();
        return true;
    }
    if (pane == LView_PL) {
        // The view judges entering and moving itself and marks the row under the cursor; the
        // drop is the session's.
        if (type != QEvent::Drop)
            return false;
        if (mime && AcceptsDrop(pane, *mime, position)) {
            drop->acceptProposedAction();
            DropOnPane(pane, *mime, position);
        } else {
            drop->ignore();
        }
        // The view's own drop handling is skipped: take down its drop mark.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(LView_PL->viewport(), &leave);
        return true;
    }
    // The library tree and the bin view take files and folders.
    if (!mime || !AcceptsDrop(pane, *mime, position)) {
        drop->ignore();
        if (pane == ElTvProject)
            MarkTreeDropTarget(-1);
        // A drag entering the tree between nodes may still reach one.
        if (type == QEvent::DragEnter && mime && !DroppedPaths(*mime).empty())
            drop->acceptProposedAction();
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        DropOnPane(pane, *mime, position);
    else if (pane == ElTvProject)
        MarkTreeDropTarget(NodePosition(*ElTvProject, ElTvProject->itemAt(position)));
    return true;
}

bool TFormMain::DropOnPane(QWidget* pane, const QMimeData& mime, const QPoint& position) {
    bool taken = false;
    RunGuarded([&] {
        if (pane == ElTvProject) {
            const std::vector<std::string> paths = DroppedPaths(mime);
            const int node = NodePosition(*ElTvProject, ElTvProject->itemAt(position));
            MarkTreeDropTarget(-1);
            if (paths.empty() || node < 0)
                return;
            taken = true;
            // The archive node is no bin: the session says so.
            Session().AddVoicesToBin(node - 1, paths);
        } else if (pane == LView_Archive) {
            const std::vector<std::string> paths = DroppedPaths(mime);
            if (paths.empty() || Session().Pane().ShownBin < 0)
                return;
            taken = true;
            Session().AddVoicesToBin(Session().Pane().ShownBin, paths);
        } else if (pane == LView_PL) {
            const QModelIndex index = LView_PL->indexAt(position);
            if (!index.isValid())
                return;
            const int slot = index.row() + 1;
            if (const std::optional<DraggedVoices> voices = DroppedVoices(mime)) {
                taken = true;
                Session().DropVoicesOnSlot(voices->Bin, voices->Rows, slot);
            } else if (const std::vector<int> slotNumbers = DroppedSlots(mime);
                       !slotNumbers.empty()) {
                taken = true;
                Session().DropSlotsOnSlot(slotNumbers, slot);
            }
        }
    });
    UpdateActions();
    return taken;
}
