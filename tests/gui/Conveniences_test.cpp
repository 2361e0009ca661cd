// The small aids that spare a user a dead end: a double click on a Check PlayList finding shows its
// slot; cut-off names and descriptions and sizes shown as 0 KB tell their whole value in a
// tooltip; Create Archive leaves the archive node selected for Create Bin; a wave typed into
// Location and refused for its format is offered Convert... as a picked one is; File's Recent
// Files reopens the archives and playlists used last.

#include "app/MainForm.h"
#include "app/RecentFiles.h"
#include "dialogs/AddVoiceSlice_Form.h"
#include "dialogs/CheckPlayList_Form.h"
#include "formats/WaveInspector.h"
#include "support/GuiFixture.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/ListViewColumns.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace scenes;
using orlamo::views::FromCore;
using orlamo::views::ToCore;

namespace {
// The exact text the add-voice dialog is expected to show for a refused wave: the inspector's
// message for that file, a blank line, then the supported-format text.
QString RefusalText(const QString& path) {
    return FromCore(orlamo::InspectWaveFile(ToCore(path)).Message) + QStringLiteral("\n\n") +
           FromCore(orlamo::SupportedFormatText());
}

// The menu fills its entries on aboutToShow, so the signal is emitted by hand before the actions
// are read. Each entry's data holds the file path it reopens.
QStringList RecentEntries(TFormMain& window) {
    emit window.RecentFilesMenu->aboutToShow();
    QStringList entries;
    for (QAction* entry : window.RecentFilesMenu->actions())
        entries.append(entry->data().toString());
    return entries;
}
} // namespace

class ConveniencesTest : public QObject {
    Q_OBJECT
private slots:
    void findingDoubleClickShowsItsSlot();
    void tooltipsTellTheWholeValue_data();
    void tooltipsTellTheWholeValue();
    void createArchiveSelectsItsNode();
    void typedWaveRefusedForFormatIsOfferedConvert();
    void typedWaveDeclinedKeepsTheDialogOpen();
    void recentFilesReopenAndForgetGoneFiles();
};

void ConveniencesTest::findingDoubleClickShowsItsSlot() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), {}}});
    // This voice is given a path under "Wave" but is built with Voice rather than WaveVoice like
    // the others, and the check below expects it to be reported as Missing.
    const orlamo::WAVE_DPTR gone =
        Voice(QStringLiteral("gone.wav"), 4000, fixture.Path(QStringLiteral("Wave/gone.wav")));
    OpenPlayList(window, QStringLiteral("Door"),
                 {{1, WaveVoice(fixture, QStringLiteral("open.wav"), 4000)}});
    // The wave of slot 7 goes after the playlist was shown.
    window.PlayList()->Slot(7) = gone;
    // Assigning the whole voice replaced the slot's own number, so it is set back to 7 for the
    // finding to point at slot 7.
    window.PlayList()->Slot(7).SlotNumber = 7;
    // The bin view is shown first so that the double click can be seen switching the window back
    // to the playlist.
    ClickLibraryNode(window, 1);
    QVERIFY(window.BinViewShown());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    fixture.Seam().OnDialog(QStringLiteral("Form_CheckPlayList"), [](QDialog& dialog) {
        auto* findings = dialog.findChild<QTreeWidget*>(QStringLiteral("FindingsList"));
        const QList<QTreeWidgetItem*> missing = findings->findItems(
            QStringLiteral("Missing"), Qt::MatchExactly, TForm_CheckPlayList::ColKind);
        // Anything other than exactly one Missing row rejects the dialog, and the checks after it
        // then fail.
        if (missing.size() != 1)
            return int(QDialog::Rejected);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QDialog::Rejected);
        findings->scrollToItem(missing.constFirst());
        const QPoint centre = findings->visualItemRect(missing.constFirst()).center();
        // A double click is a click and a second press on the same row.
        QTest::mouseClick(findings->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(findings->viewport(), Qt::LeftButton, {}, centre);
        // The dialog's result is returned as it stands after the double click.
        return dialog.result();
    });
    QVERIFY(Trigger(window, "ActPL_CheckPlayList"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    // The playlist shows with slot 7 selected; the slot keeps its voice and no box came.
    QVERIFY(!window.BinViewShown());
    // Rows are counted from zero, so slot 7 is row 6.
    QCOMPARE(window.SelectedRows(VoiceListKind::PlayList), QList<int>{6});
    QCOMPARE(window.PlayList()->Slot(7).FileName, std::string("gone.wav"));
    QVERIFY(fixture.Seam().Messages.isEmpty());
    QCOMPARE(window.HeaderText(), QStringLiteral("Play List Name = Door"));

    // Closed with OK, the report changes nothing.
    ClickLibraryNode(window, 1);
    fixture.Seam().OnDialog(QStringLiteral("Form_CheckPlayList"), [](QDialog& dialog) {
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
    });
    QVERIFY(Trigger(window, "ActPL_CheckPlayList"));
    QVERIFY(window.BinViewShown());
}

void ConveniencesTest::tooltipsTellTheWholeValue_data() {
    QTest::addColumn<bool>("playList");
    QTest::newRow("bin view") << false;
    QTest::newRow("playlist view") << true;
}

// 999 bytes shows as 0 and 4321 as 4, so the size column shows whole kilobytes with the fraction
// dropped. Of these two, only the size shown as 0 carries a tooltip.
void ConveniencesTest::tooltipsTellTheWholeValue() {
    QFETCH(bool, playList);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const QString description = QStringLiteral("The chime before the doors close, played twice "
                                               "on the northbound platform only");
    orlamo::WAVE_DPTR small = WaveVoice(fixture, QStringLiteral("a-rather-long-file-name.wav"), 999,
                                        QStringLiteral("Chime"));
    small.Descripition = ToCore(description);
    orlamo::WAVE_DPTR large = WaveVoice(fixture, QStringLiteral("b.wav"), 4321);
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), {small, large}}});
    const QTreeView* view = window.LView_Archive;
    if (playList) {
        // Slots 1 and 2 fill rows 0 and 1; row 2 is slot 3, which is left empty.
        OpenPlayList(window, QStringLiteral("Door"), {{1, small}, {2, large}});
        view = window.LView_PL;
    } else {
        ClickLibraryNode(window, 1);
    }
    using namespace orlamo::views;
    QCOMPARE(Cell(view, 0, ColSize), QStringLiteral("0"));
    QCOMPARE(Cell(view, 0, ColSize, Qt::ToolTipRole), QStringLiteral("999 bytes"));
    QCOMPARE(Cell(view, 0, ColFileName, Qt::ToolTipRole),
             QStringLiteral("a-rather-long-file-name.wav"));
    QCOMPARE(Cell(view, 0, ColDescription, Qt::ToolTipRole), description);
    // A size of whole kilobytes needs no tooltip.
    QCOMPARE(Cell(view, 1, ColSize), QStringLiteral("4"));
    QCOMPARE(Cell(view, 1, ColSize, Qt::ToolTipRole), QString());
    if (playList)
        QCOMPARE(Cell(view, 2, ColFileName, Qt::ToolTipRole), QString()); // an empty slot
}

void ConveniencesTest::createArchiveSelectsItsNode() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    fixture.Seam().OnDialog(
        QStringLiteral("Form_CreateArchive"),
        ScriptedSeam::EnterAndOk(QStringLiteral("ElEdit_ArchiveName"), QStringLiteral("Station")));
    QVERIFY(Trigger(window, "ActFile_CreateArchive"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QCOMPARE(window.SelectedLibraryPosition(), std::optional<int>(0));
    // Create Bin is enabled straight after Create Archive, with no click on the tree needed.
    QVERIFY(window.Action(orlamo::CommandId::ActBin_CreateBin)->isEnabled());
}

void ConveniencesTest::typedWaveRefusedForFormatIsOfferedConvert() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), {}}});
    ClickLibraryNode(window, 1);
    // A stereo file that the inspector refuses, as the last check confirms; it is typed into
    // Location rather than picked.
    const QString stereo = fixture.WriteWave(QStringLiteral("In/door.wav"), 8820, 22050, 16, 2);
    // The converted copy is expected in the window's wave folder, named after the typed file with
    // the chosen rate appended.
    const QString copy = QDir(window.WaveFolder()).filePath(QStringLiteral("door-22050.wav"));

    fixture.Seam().OnDialog(QStringLiteral("Form_AddVoiceSlice"), [&](QDialog& dialog) {
        ScriptedSeam::SetText(dialog, QStringLiteral("ElEdit_FilePath"), stereo);
        ScriptedSeam::SetText(dialog, QStringLiteral("ElEdit_VoiceName"), QStringLiteral("Door"));
        // The refusal box and the Convert dialog are scripted inside the add-voice handler because
        // both appear only once its OK is clicked. ExtraButtonAnswer takes the box's Convert...
        // button.
        fixture.Seam().ExpectMessage(RefusalText(stereo), ExtraButtonAnswer);
        fixture.Seam().OnDialog(QStringLiteral("Form_ConvertWave"), [](QDialog& convert) {
            auto* combo = convert.findChild<QComboBox*>(QStringLiteral("ComboBox_Rate"));
            combo->setCurrentIndex(combo->findData(5)); // 22050 Hz 16-bit
            return ScriptedSeam::ClickButton(convert, QStringLiteral("ElGB_OK"));
        });
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
    });
    QVERIFY(Trigger(window, "ActVoice_AddVoice"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY2(fixture.Seam().Unscripted.isEmpty(),
             qPrintable(fixture.Seam().Unscripted.join(QLatin1Char('\n'))));
    QCOMPARE(fixture.Seam().Messages.size(), 1);
    QCOMPARE(fixture.Seam().Messages[0].ExtraButton, QStringLiteral("Convert..."));
    // The converted copy is the voice; the typed file stays as it was.
    const std::vector<orlamo::WAVE_DPTR>& voices = window.Library().BinAt(0).Voices;
    QCOMPARE(voices.size(), std::size_t{1});
    QCOMPARE(FromCore(voices[0].FullPath), copy);
    QVERIFY(orlamo::InspectWaveFile(ToCore(copy)).Accepted());
    QVERIFY(!orlamo::InspectWaveFile(ToCore(stereo)).Accepted());
}

// Answering the refusal box with 1 declines the conversion; the add-voice dialog must then still
// be open, with its result not Accepted.
void ConveniencesTest::typedWaveDeclinedKeepsTheDialogOpen() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), {}}});
    ClickLibraryNode(window, 1);
    const QString stereo = fixture.WriteWave(QStringLiteral("In/door.wav"), 8820, 22050, 16, 2);
    const QString mono = fixture.WriteWave(QStringLiteral("In/bell.wav"), 4000);
    bool stillOpen = false;
    fixture.Seam().OnDialog(QStringLiteral("Form_AddVoiceSlice"), [&](QDialog& dialog) {
        ScriptedSeam::SetText(dialog, QStringLiteral("ElEdit_FilePath"), stereo);
        fixture.Seam().ExpectMessage(RefusalText(stereo), 1);
        ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
        stillOpen = dialog.result() != QDialog::Accepted;
        // The path mended, OK goes through.
        ScriptedSeam::SetText(dialog, QStringLiteral("ElEdit_FilePath"), mono);
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
    });
    QVERIFY(Trigger(window, "ActVoice_AddVoice"));
    QVERIFY(stillOpen);
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QCOMPARE(window.Library().BinAt(0).Voices.size(), std::size_t{1});
    QCOMPARE(window.Library().BinAt(0).Voices[0].FileName, std::string("bell.wav"));
}

void ConveniencesTest::recentFilesReopenAndForgetGoneFiles() {
    GuiFixture fixture;
    QDir().mkpath(fixture.Path(QStringLiteral("lib")));
    QStringList archives;
    {
        TFormMain& window = fixture.CreateWindow();
        // A fresh window's Recent Files menu is either disabled or empty.
        QVERIFY(!window.RecentFilesMenu->isEnabled() || RecentEntries(window).isEmpty());
        // Ten archives saved one after another: the menu keeps the last eight, newest first.
        for (int number = 0; number < 10; ++number) {
            OpenArchive(window, QStringLiteral("Station%1").arg(number),
                        {{QStringLiteral("Doors"), {}}});
            window.SetArchiveModified(true);
            const QString path = fixture.Path(QStringLiteral("lib/station%1.arh").arg(number));
            // Each newer archive goes to the front, matching the menu's newest-first order.
            archives.prepend(path);
            fixture.Seam().QueueFile(QStringLiteral("SaveDialogBin"), path);
            QVERIFY(Trigger(window, "ActFile_SaveAsArchive"));
        }
        QCOMPARE(RecentEntries(window), archives.mid(0, RecentFiles::Limit));
        // The window is closed and destroyed so that its list is written before the restart reads
        // it back.
        QVERIFY(fixture.CloseAndDestroyWindow());
    }
    // Remembered over a restart; a file that is gone is dropped.
    QVERIFY(QFile::remove(archives[1]));
    TFormMain& window = fixture.Restart();
    QStringList expected = archives.mid(0, RecentFiles::Limit);
    expected.removeAt(1);
    QCOMPARE(RecentEntries(window), expected);
    // An entry opens its archive as Open Archive does.
    QAction* entry = window.RecentFilesMenu->actions().at(2);
    QVERIFY(entry->isEnabled());
    entry->trigger();
    QCOMPARE(window.CurrentArchivePath(), expected[2]);
    // Reopening an archive moves its entry to the front of the menu.
    QCOMPARE(RecentEntries(window).constFirst(), expected[2]);
}

QTEST_MAIN(ConveniencesTest)
#include "Conveniences_test.moc"
