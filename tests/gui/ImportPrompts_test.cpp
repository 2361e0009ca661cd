// Import Prompt List... in the window: the File menu's entry takes a prompt manifest into the
// selected bin and the open playlist (speaking placeholders with espeak-ng), shows the summary,
// marks the placeholders in both views, and one Undo takes it all back.

#include "app/MainForm.h"
#include "dialogs/AddVoicesSummary_Form.h"
#include "formats/PlaceholderMark.h"
#include "support/GuiFixture.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/ListViewColumns.h"

#include <QDir>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace scenes;
using orlamo::views::ColFileName;
using orlamo::views::ColName;

namespace {
// Reads a placeholder from the Name cell's icon: the row counts as marked when that cell returns
// any DecorationRole data.
bool ShowsPlaceholder(const QTreeView* view, int row) {
    return !view->model()->index(row, ColName).data(Qt::DecorationRole).isNull();
}

// Finds a File menu action by its visible caption and returns nullptr when no entry matches, so a
// renamed entry fails the QVERIFY that follows.
QAction* FileMenuEntry(const TFormMain& window, const QString& caption) {
    for (QAction* entry : window.MainMenu(QStringLiteral("ElMMenu_File"))->actions())
        if (entry->text() == caption)
            return entry;
    return nullptr;
}
} // namespace

class ImportPromptsTest : public QObject {
    Q_OBJECT
private slots:
    void importFillsBothViewsAndUndoTakesItBack();
};

void ImportPromptsTest::importFillsBothViewsAndUndoTakesItBack() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // The playlist's slot 9 holds this voice, so the test can show that the import empties that
    // slot.
    const orlamo::WAVE_DPTR open =
        WaveVoice(fixture, QStringLiteral("open.wav"), 3000, QStringLiteral("Open"));
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), {open}}});
    OpenPlayList(window, QStringLiteral("Morning"), {{9, open}});
    // Node 1 is the bin Doors, which the summary names as the import's target, so the bin must be
    // selected before the menu entry is triggered.
    ClickLibraryNode(window, 1);

    QAction* entry = FileMenuEntry(window, QStringLiteral("Import Prompt List..."));
    QVERIFY(entry);
    QVERIFY(entry->isEnabled());

    // Only the first manifest row names a recording, and this file is it; the second row leaves
    // the file column empty, so the import must make a spoken placeholder for it.
    fixture.WriteWave(QStringLiteral("list/rec/welcome.wav"), 1200, 22050, 16, 1);
    const QString manifest = fixture.WriteFile(QStringLiteral("list/prompts.csv"),
                                               "slot,file,name,description,text\n"
                                               "1,rec/welcome.wav,Welcome,Entrance,Welcome\n"
                                               "2,,Mind the step,Edge,Please mind the step\n");
    ScriptedSeam& seam = fixture.Seam();
    // The queued path answers the prompt-list open dialog, so no real file dialog appears.
    seam.QueueFile(QStringLiteral("OpenDialog_PromptList"), manifest);
    QString summaryText;
    QStringList summaryRows;
    QString summaryTitle;
    // Records the summary's title, text and one "file|result" string per row before the dialog
    // closes, then accepts it as a user would.
    seam.OnDialog(QStringLiteral("Form_AddVoicesSummary"), [&](QDialog& dialog) {
        auto& form = static_cast<TForm_AddVoicesSummary&>(dialog);
        summaryTitle = form.windowTitle();
        summaryText = form.SummaryText();
        for (int row = 0; row < form.FilesList()->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = form.FilesList()->topLevelItem(row);
            summaryRows.append(item->text(TForm_AddVoicesSummary::ColFile) + QLatin1Char('|') +
                               item->text(TForm_AddVoicesSummary::ColResult));
        }
        return int(QDialog::Accepted);
    });
    entry->trigger();
    // Passes only if the queued manifest path was used; on failure it prints whatever script was
    // left over.
    QVERIFY2(seam.ScriptUsedUp(), qPrintable(seam.UnusedScript().join(QLatin1Char('\n'))));
    QVERIFY2(seam.Messages.isEmpty(), qPrintable(seam.MessageTexts().join(QLatin1Char('\n'))));

    QCOMPARE(summaryTitle, QStringLiteral("Import Prompt List"));
    QVERIFY2(
        summaryText.startsWith(QStringLiteral("Added 1 voice to bin Doors; 1 placeholder made")),
        qPrintable(summaryText));
    // The placeholder row comes before the added file, even though the manifest lists it second.
    QCOMPARE(summaryRows, (QStringList{QStringLiteral("placeholder-mind-the-step.wav|Placeholder"),
                                       QStringLiteral("welcome.wav|Added")}));

    // The bin view shows the new voices, the placeholder marked.
    const auto& voices = window.Library().BinAt(0).Voices;
    // Three voices: the original open.wav at index 0, then welcome.wav, then the placeholder at
    // index 2.
    QCOMPARE(voices.size(), std::size_t(3));
    QVERIFY(orlamo::IsPlaceholderWave(voices[2].FullPath));
    QCOMPARE(Cell(window.LView_Archive, 1, ColFileName), QStringLiteral("welcome.wav"));
    QCOMPARE(Cell(window.LView_Archive, 2, ColFileName),
             QStringLiteral("placeholder-mind-the-step.wav"));
    QVERIFY(!ShowsPlaceholder(window.LView_Archive, 1));
    QVERIFY(ShowsPlaceholder(window.LView_Archive, 2));
    QVERIFY(window.ArchiveModified());
    QVERIFY(window.PlayListModified());

    // The playlist follows the list: slots 1 and 2 filled, slot 9 emptied.
    ClickPlayListNode(window);
    // Playlist rows count from zero, so row 0 is slot 1 and row 8 is slot 9.
    QCOMPARE(Cell(window.LView_PL, 0, ColFileName), QStringLiteral("welcome.wav"));
    QCOMPARE(Cell(window.LView_PL, 1, ColFileName),
             QStringLiteral("placeholder-mind-the-step.wav"));
    QCOMPARE(Cell(window.LView_PL, 8, ColFileName), QString());
    QVERIFY(!ShowsPlaceholder(window.LView_PL, 0));
    QVERIFY(ShowsPlaceholder(window.LView_PL, 1));

    // One Undo puts it all back.
    QAction* undo = window.Action(QStringLiteral("ActEdit_Undo"));
    // The Undo caption names the whole import, which shows the bin and playlist changes were
    // recorded as one step.
    QCOMPARE(undo->text(), QStringLiteral("Undo Import Prompt List"));
    undo->trigger();
    QCOMPARE(window.Library().BinAt(0).Voices.size(), std::size_t(1));
    QCOMPARE(Cell(window.LView_PL, 0, ColFileName), QString());
    QCOMPARE(Cell(window.LView_PL, 8, ColFileName), QStringLiteral("open.wav"));
    // After Undo, both documents report unmodified again, not just restored in content.
    QVERIFY(!window.ArchiveModified());
    QVERIFY(!window.PlayListModified());
    // With the import undone, nothing is left to undo, so the action turns disabled.
    QVERIFY(!undo->isEnabled());
}

QTEST_MAIN(ImportPromptsTest)
#include "ImportPrompts_test.moc"
