// Many voices at once in the window: Add Voices... with its summary dialog, files dropped on the
// library tree and the bin view, bin voices dragged onto a slot, slots dragged inside the
// playlist view, and the filter above the bin view, whose shown rows the commands see as voices.

#include "app/MainForm.h"
#include "dialogs/AddVoicesSummary_Form.h"
#include "support/GuiFixture.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/ListViewColumns.h"

#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <memory>

using namespace scenes;

namespace {
// The object name under which ExpectSummary hooks the Add Voices summary dialog; the seam's
// OnDialog handler is chosen by this name.
const QString SummaryForm = QStringLiteral("Form_AddVoicesSummary");

// Archive Station: Doors (open.wav, close.wav, bell.wav "Church bell", chime.wav), Alarms
// (fire.wav).
void Station(GuiFixture& fixture, TFormMain& window) {
    orlamo::WAVE_DPTR bell = WaveVoice(fixture, QStringLiteral("bell.wav"), 1200);
    // The description makes the filter test work: "CH" matches bell.wav only through "Church
    // bell", and chime.wav through its file name.
    bell.Descripition = "Church bell";
    // Bin order matters to every test here. Doors is bin 0 and tree node 1, Alarms is bin 1 and
    // node 2, and node 0 is the archive itself. Five voices in all, which is why the drop test
    // counts 7 after adding two.
    OpenArchive(
        window, QStringLiteral("Station"),
        {{QStringLiteral("Doors"),
          {WaveVoice(fixture, QStringLiteral("open.wav"), 3000),
           WaveVoice(fixture, QStringLiteral("close.wav"), 2000), bell,
           WaveVoice(fixture, QStringLiteral("chime.wav"), 800)}},
         {QStringLiteral("Alarms"), {WaveVoice(fixture, QStringLiteral("fire.wav"), 1500)}}});
}

// New prompts outside the wave folder: two waves and a file that is none.
QStringList NewPrompts(GuiFixture& fixture) {
    // Only the first two are waves. notes.wav has a wave suffix but text for content, so it is
    // refused. Tests use prompts[0] and prompts[1] as the good ones. The folder "in" ends up
    // holding all three, giving two added and one refused when it is added whole.
    return {fixture.WriteWave(QStringLiteral("in/siren.wav"), 600, 16000, 16, 1),
            fixture.WriteWave(QStringLiteral("in/horn.wav"), 700, 16000, 16, 1),
            fixture.WriteFile(QStringLiteral("in/notes.wav"), "not a wave")};
}

// The data is handed back owned, because the drag events take a raw pointer. The same object must
// outlive the enter, move and drop events sent one after another.
std::unique_ptr<QMimeData> FileDrop(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Looks up by bin index (0 is Doors), not by tree node position, and keeps the bin's stored order,
// so appends show at the end.
QStringList FileNames(const TFormMain& window, int bin) {
    QStringList names;
    for (const orlamo::WAVE_DPTR& voice : window.Library().BinAt(bin).Voices)
        names.append(QString::fromStdString(voice.FileName));
    return names;
}

// The summary dialog's text and rows ("file|result"), and closes it.
struct SummaryShown {
    // The summary line as the dialog shows it.
    QString Text;
    // One entry per top-level row, in the dialog's order, as "file|result".
    QStringList Rows;
};
// Registers a handler that reads the dialog and then returns Accepted, so the modal dialog closes
// without a user. It returns the fixture so the call can be chained.
GuiFixture& ExpectSummary(GuiFixture& fixture, SummaryShown& shown, bool picture = false) {
    fixture.Seam().OnDialog(SummaryForm, [&shown, picture](QDialog& dialog) {
        // This relies on the dialog registered under SummaryForm being a TForm_AddVoicesSummary.
        auto& form = static_cast<TForm_AddVoicesSummary&>(dialog);
        shown.Text = form.SummaryText();
        // Rows are read in display order. In the first test the files are chosen as siren, horn,
        // notes, open, yet the refused and duplicate rows come ahead of the added ones.
        for (int row = 0; row < form.FilesList()->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = form.FilesList()->topLevelItem(row);
            shown.Rows.append(item->text(TForm_AddVoicesSummary::ColFile) + QLatin1Char('|') +
                              item->text(TForm_AddVoicesSummary::ColResult));
        }
        // The picture for the README, when asked for.
        const QString pictures = qEnvironmentVariable("ORLAMO_SCREENSHOT_DIR");
        // A picture is written only when the caller asks for one and the variable names a folder;
        // otherwise the handler just records and accepts.
        if (picture && !pictures.isEmpty()) {
            // A fixed size keeps the picture the same from run to run. Activating the layout
            // places the children at that size before the grab.
            dialog.resize(640, 260);
            dialog.layout()->activate();
            dialog.grab().save(
                QDir(pictures).filePath(QStringLiteral("screenshot-add-voices.png")));
        }
        // The returned int is taken as the dialog's result, so the code under test sees it
        // accepted.
        return int(QDialog::Accepted);
    });
    return fixture;
}

// Scrolling first makes sure the row has a real rectangle even when it is past the visible area,
// as row 19 can be. The point is in viewport coordinates, matching what DropOnPane is given.
QPoint RowCentre(QTreeView* view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

// Position 0 is the archive node and position n is its child n-1. So 2 gives child(1), Alarms. The
// point is in viewport coordinates, which is why the events go to viewport().
QPoint NodeCentre(QTreeWidget* tree, int position) {
    QTreeWidgetItem* archive = tree->topLevelItem(0);
    QTreeWidgetItem* node = position == 0 ? archive : archive->child(position - 1);
    return tree->visualItemRect(node).center();
}

// On failure QVERIFY returns from this helper only; the calling test keeps running with the
// failure recorded.
void ShowWindow(TFormMain& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}
} // namespace

class ManyAtOnceTest : public QObject {
    Q_OBJECT
private slots:
    void addVoicesListsWhatBecameOfEachFile();
    void addVoicesFromAFolder();
    void filesDroppedOnTheTreeAndTheBinView();
    void binVoicesDraggedOntoSlotTen();
    void slotsDraggedInsideThePlayList();
    void filterShowsSomeVoicesAndCommandsGetThem();
};

// Doors is selected, and four files are chosen. in/open.wav shares its file name with a voice
// already in the bin, though its length differs (100 against 3000), and it is reported as a
// duplicate.
void ManyAtOnceTest::addVoicesListsWhatBecameOfEachFile() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    Station(fixture, window);
    ClickLibraryNode(window, 1);
    QStringList chosen = NewPrompts(fixture);
    chosen.append(fixture.WriteWave(QStringLiteral("in/open.wav"), 100, 16000, 16, 1));
    fixture.Seam().QueueFiles(QStringLiteral("OpenDialog_Voices"), chosen);
    SummaryShown summary;
    ExpectSummary(fixture, summary, true);
    // Four files in: siren and horn are added, open.wav is left out, notes.wav is refused. The
    // counts in the summary line are 2, 1 and 1.
    QVERIFY(Trigger(window, "ActVoice_AddVoices"));

    // New voices are appended after the four existing ones, in the order they were chosen.
    QCOMPARE(FileNames(window, 0),
             (QStringList{QStringLiteral("open.wav"), QStringLiteral("close.wav"),
                          QStringLiteral("bell.wav"), QStringLiteral("chime.wav"),
                          QStringLiteral("siren.wav"), QStringLiteral("horn.wav")}));
    QCOMPARE(summary.Text,
             QStringLiteral("Added 2 voices to bin Doors; 1 left out as a duplicate; 1 refused."));
    QCOMPARE(summary.Rows,
             (QStringList{QStringLiteral("notes.wav|Refused"), QStringLiteral("open.wav|Duplicate"),
                          QStringLiteral("siren.wav|Added"), QStringLiteral("horn.wav|Added")}));
    QCOMPARE(window.LView_Archive->model()->rowCount(), 6);
    // The added wave is copied into the fixture's wave folder, not only referenced where it was
    // picked.
    QVERIFY(QFile::exists(fixture.WaveFolder() + QStringLiteral("/horn.wav")));
    // One Undo takes the lot back.
    QVERIFY(Trigger(window, "ActEdit_Undo"));
    // A single Undo removes both additions, back to the four voices.
    QCOMPARE(window.Library().BinAt(0).Voices.size(), std::size_t(4));
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
    QVERIFY(fixture.Seam().ScriptUsedUp());
}

void ManyAtOnceTest::addVoicesFromAFolder() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    Station(fixture, window);
    ClickLibraryNode(window, 2);
    // Called only for the files it writes into "in"; the returned paths are not needed.
    NewPrompts(fixture);
    fixture.Seam().QueueFolder(fixture.Path(QStringLiteral("in")));
    SummaryShown summary;
    ExpectSummary(fixture, summary);
    // The folder gives siren, horn and notes. notes.wav is refused, and the two waves are appended
    // sorted by name after fire.wav.
    QVERIFY(Trigger(window, "ActVoice_AddVoiceFolder"));
    // Sorted by name: horn before siren.
    QCOMPARE(FileNames(window, 1),
             (QStringList{QStringLiteral("fire.wav"), QStringLiteral("horn.wav"),
                          QStringLiteral("siren.wav")}));
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
}

void ManyAtOnceTest::filesDroppedOnTheTreeAndTheBinView() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    Station(fixture, window);
    ClickLibraryNode(window, 1);
    ShowWindow(window);
    const QStringList prompts = NewPrompts(fixture);

    // On the Alarms node, through the events a real drop sends: the bin takes the waves and is
    // shown with them.
    std::unique_ptr<QMimeData> files = FileDrop({prompts[0], prompts[1]});
    // The point over the Alarms node (position 2), used for every event of the drag.
    const QPoint alarms = NodeCentre(window.ElTvProject, 2);
    // Enter, move and drop are sent in that order, as a real drag does. Each of the first two must
    // be accepted or the view would not take the drop.
    QDragEnterEvent enter(alarms, Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.ElTvProject->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(alarms, Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.ElTvProject->viewport(), &move);
    QVERIFY(move.isAccepted());
    // The node the drop would go to is marked.
    QVERIFY(window.ElTvProject->topLevelItem(0)->child(1)->background(0).style() != Qt::NoBrush);
    SummaryShown summary;
    ExpectSummary(fixture, summary);
    // QDropEvent takes a QPointF where the drag events took a QPoint.
    QDropEvent drop(QPointF(alarms), Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.ElTvProject->viewport(), &drop);
    // Dropped on Alarms: the waves go to the end of bin 1 in drop order, and that bin becomes the
    // one selected and counted.
    QCOMPARE(FileNames(window, 1),
             (QStringList{QStringLiteral("fire.wav"), QStringLiteral("siren.wav"),
                          QStringLiteral("horn.wav")}));
    QCOMPARE(window.SelectedBin(), 1);
    QCOMPARE(window.StatusPanelText(2), QStringLiteral("Total Wave = 3"));
    // The drop-target highlight checked after the move is cleared once the drop is done.
    QCOMPARE(window.ElTvProject->topLevelItem(0)->child(1)->background(0).style(), Qt::NoBrush);

    // On the archive node: refused, saying why; nothing changes.
    fixture.Seam().ExpectMessage(QStringLiteral(
        "Voices belong to a bin: drop the waves on one of the archive's bins, or create a bin "
        "first."));
    // The archive node takes no voices. The expected message is answered and the count stays 7:
    // five at start plus the two dropped on Alarms.
    QVERIFY(window.DropOnPane(window.ElTvProject, *FileDrop({prompts[0]}),
                              NodeCentre(window.ElTvProject, 0)));
    QCOMPARE(window.Library().VoiceCount(), 7);

    // On the bin view: into the bin it shows, a folder as its waves.
    ClickLibraryNode(window, 1);
    SummaryShown second;
    ExpectSummary(fixture, second);
    // (5,5) is inside the bin view's viewport. The dropped folder is expanded into its files:
    // notes.wav is refused again, and horn and siren are appended sorted. mid(4) skips Doors'
    // original four voices.
    QVERIFY(window.DropOnPane(window.LView_Archive, *FileDrop({fixture.Path(QStringLiteral("in"))}),
                              QPoint(5, 5)));
    QCOMPARE(FileNames(window, 0).mid(4),
             (QStringList{QStringLiteral("horn.wav"), QStringLiteral("siren.wav")}));
    QVERIFY(second.Text.startsWith(QStringLiteral("Added 2 voices to bin Doors")));
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
    QVERIFY(fixture.Seam().ScriptUsedUp());
}

void ManyAtOnceTest::binVoicesDraggedOntoSlotTen() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    Station(fixture, window);
    // An empty playlist named Door, so every slot is free before the drop.
    OpenPlayList(window, QStringLiteral("Door"), {});
    ShowWindow(window);
    ClickLibraryNode(window, 1);
    // Voice positions 0, 2 and 3 of Doors: open, bell and chime, skipping close.
    window.SelectRows(VoiceListKind::Archive, {0, 2, 3});
    // The model builds the drag data for the selected rows. The caller owns what mimeData returns,
    // hence the unique_ptr.
    const std::unique_ptr<QMimeData> voices(window.LView_Archive->model()->mimeData(
        window.LView_Archive->selectionModel()->selectedRows()));

    // Held over the playlist node, the drag brings up the playlist view.
    QDragEnterEvent enter(
        window.ElTree_PlayList->visualItemRect(window.ElTree_PlayList->topLevelItem(0)).center(),
        Qt::CopyAction, voices.get(), Qt::LeftButton, Qt::NoModifier);
    // Only the enter event is sent. Holding the drag over the playlist's node is enough to switch
    // away from the bin view.
    QCoreApplication::sendEvent(window.ElTree_PlayList->viewport(), &enter);
    QVERIFY(!window.BinViewShown());

    // Row 9 is slot 10. The three voices take consecutive slots 10, 11 and 12 in their bin order.
    QVERIFY(window.DropOnPane(window.LView_PL, *voices, RowCentre(window.LView_PL, 9)));
    const orlamo::PlayList& list = *window.PlayList();
    QCOMPARE(QString::fromStdString(list.Slot(10).FileName), QStringLiteral("open.wav"));
    QCOMPARE(QString::fromStdString(list.Slot(11).FileName), QStringLiteral("bell.wav"));
    QCOMPARE(QString::fromStdString(list.Slot(12).FileName), QStringLiteral("chime.wav"));
    QCOMPARE(list.UsedSlotCount(), 3);
    QCOMPARE(list.NextSlot, 11);
    QVERIFY(!window.BinViewShown());
    // The total counts occupied slots, three after the drop.
    QCOMPARE(window.StatusPanelText(2), QStringLiteral("Total Wave = 3"));
    QVERIFY(window.PlayListModified());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
}

void ManyAtOnceTest::slotsDraggedInsideThePlayList() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    Station(fixture, window);
    const std::vector<orlamo::WAVE_DPTR>& doors = window.Library().BinAt(0).Voices;
    // Slots 3, 7 and 20 hold open, close and bell, which show as rows 2, 6 and 19.
    OpenPlayList(window, QStringLiteral("Door"), {{3, doors[0]}, {7, doors[1]}, {20, doors[2]}});
    ShowWindow(window);
    ClickPlayListNode(window);
    QAbstractItemModel* rows = window.LView_PL->model();
    // Rows 2 and 6 are slots 3 and 7, the open.wav and close.wav slots.
    const std::unique_ptr<QMimeData> moved(rows->mimeData({rows->index(2, 0), rows->index(6, 0)}));
    // Only occupied rows drag.
    QVERIFY(rows->flags(rows->index(2, 0)).testFlag(Qt::ItemIsDragEnabled));
    // Row 3 is slot 4, which is empty and so cannot be dragged.
    QVERIFY(!rows->flags(rows->index(3, 0)).testFlag(Qt::ItemIsDragEnabled));

    // Dropped on row 19 (slot 20): open.wav replaces bell.wav there and close.wav goes to 21.
    // Slots 3 and 7 are emptied, leaving two used slots.
    QVERIFY(window.DropOnPane(window.LView_PL, *moved, RowCentre(window.LView_PL, 19)));
    const orlamo::PlayList& list = *window.PlayList();
    // As Move Wave To: the first lands on slot 20, replacing what it held, the second after it.
    QCOMPARE(QString::fromStdString(list.Slot(20).FileName), QStringLiteral("open.wav"));
    QCOMPARE(QString::fromStdString(list.Slot(21).FileName), QStringLiteral("close.wav"));
    QVERIFY(list.Slot(3).FileName.empty());
    QVERIFY(list.Slot(7).FileName.empty());
    QCOMPARE(list.UsedSlotCount(), 2);
    // One undo step covers the whole move and names the target slot.
    QCOMPARE(QString::fromStdString(window.Session().UndoText()),
             QStringLiteral("Undo Move Wave To 20"));
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
}

void ManyAtOnceTest::filterShowsSomeVoicesAndCommandsGetThem() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    Station(fixture, window);
    ShowWindow(window);
    // Key clicks go to the focused widget, so the window must be active before Ctrl+F is sent.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ClickLibraryNode(window, 1);
    window.LView_Archive->setFocus();

    // Ctrl+F goes to the filter; letter case does not matter; a description counts.
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(window.ElEdit_Filter->hasFocus());
    // Out of open, close, bell and chime, only bell (by its description) and chime (by name)
    // contain "ch" in any case.
    QTest::keyClicks(window.ElEdit_Filter, QStringLiteral("CH"));
    QCOMPARE(window.LView_Archive->model()->rowCount(), 2);
    QCOMPARE(Cell(window.LView_Archive, 0, orlamo::views::ColFileName), QStringLiteral("bell.wav"));
    QCOMPARE(Cell(window.LView_Archive, 1, orlamo::views::ColFileName),
             QStringLiteral("chime.wav"));
    QCOMPARE(window.ElLabel_FilterShown->text(), QStringLiteral("shown 2 of 4"));
    // The totals keep describing the whole bin.
    QCOMPARE(window.StatusPanelText(2), QStringLiteral("Total Wave = 4"));

    // The second shown row is the fourth voice: the commands get the voice.
    const QModelIndex shown = window.LView_Archive->model()->index(1, 0);
    // Shown row 1 is chime, which is voice position 3 in the bin; SelectedRows reports that
    // position, not the row.
    window.LView_Archive->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    QCOMPARE(window.SelectedRows(VoiceListKind::Archive), QList<int>{3});
    // Delete removes chime from the bin. The filter stays on, so only bell is still shown, and the
    // label counts 1 of 3.
    QTest::keyClick(window.LView_Archive, Qt::Key_Delete);
    QCOMPARE(FileNames(window, 0),
             (QStringList{QStringLiteral("open.wav"), QStringLiteral("close.wav"),
                          QStringLiteral("bell.wav")}));
    QCOMPARE(window.LView_Archive->model()->rowCount(), 1);
    QCOMPARE(window.ElLabel_FilterShown->text(), QStringLiteral("shown 1 of 3"));

    // Selecting voice positions selects their shown rows; hidden voices cannot be selected.
    window.SelectRows(VoiceListKind::Archive, {0, 2});
    // Position 0 (open.wav) is filtered out and is dropped from the selection; only position 2,
    // bell, is selected.
    QCOMPARE(window.SelectedRows(VoiceListKind::Archive), QList<int>{2});

    // Escape clears the filter.
    window.ElEdit_Filter->setFocus();
    QTest::keyClick(window.ElEdit_Filter, Qt::Key_Escape);
    QVERIFY(window.ElEdit_Filter->text().isEmpty());
    QCOMPARE(window.LView_Archive->model()->rowCount(), 3);
    // With the filter empty, the "shown n of m" label is hidden, not left showing the full count.
    QVERIFY(window.ElLabel_FilterShown->isHidden());

    // The playlist view has no filter.
    OpenPlayList(window, QStringLiteral("Door"), {});
    // Opening a playlist switches to the playlist view, where the filter box is hidden.
    QVERIFY(window.ElEdit_Filter->isHidden());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
}

QTEST_MAIN(ManyAtOnceTest)
#include "ManyAtOnce_test.moc"
