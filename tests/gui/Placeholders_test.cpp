// Spoken placeholders in the window: Add Voice from Text through its dialog (speaking with
// espeak-ng), and the placeholder picture by the name of every placeholder voice in the bin view
// and the playlist view, until a recording replaces it.

#include "app/MainForm.h"
#include "dialogs/CheckPlayList_Form.h"
#include "formats/PlaceholderMark.h"
#include "support/GuiFixture.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/ListViewColumns.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace scenes;
using orlamo::views::ColFileName;
using orlamo::views::ColName;
using orlamo::views::FromCore;
using orlamo::views::ToCore;

namespace {
// Object name the scripted seam matches to hand the Add Voice from Text dialog to a handler; both
// tests that open that dialog register under it.
const QString AddVoiceTextForm = QStringLiteral("Form_AddVoiceText");

// Archive Station, bin Doors (open.wav in the wave folder) shown in the bin view.
void Station(GuiFixture& fixture, TFormMain& window, std::vector<orlamo::WAVE_DPTR> more = {}) {
    // open.wav always comes first and the extra voices follow it, so open.wav is row 0 and the
    // first extra voice is row 1; placeholdersAreMarkedInBothViews relies on that order.
    std::vector<orlamo::WAVE_DPTR> voices{
        WaveVoice(fixture, QStringLiteral("open.wav"), 3000, QStringLiteral("Open"))};
    voices.insert(voices.end(), more.begin(), more.end());
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), voices}});
    ClickLibraryNode(window, 1);
}

// The lambda captures by value because the seam runs it later, when the dialog opens, after
// FillText has returned; references to the arguments would dangle by then. The result of clicking
// OK is what the seam gets back as the dialog's outcome.
ScriptedSeam::DialogHandler FillText(const QString& text, const QString& name,
                                     const QString& description) {
    return [=](QDialog& dialog) {
        ScriptedSeam::SetText(dialog, QStringLiteral("ElEdit_VoiceText"), text);
        ScriptedSeam::SetText(dialog, QStringLiteral("ElEdit_VoiceName"), name);
        ScriptedSeam::SetText(dialog, QStringLiteral("ElEdit_VoiceDescripition"), description);
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
    };
}

// Any non-null decoration in the name column counts as the mark, so the check does not depend on
// which picture is used.
bool ShowsPlaceholder(const QTreeView* view, int row) {
    return !view->model()->index(row, ColName).data(Qt::DecorationRole).isNull();
}
} // namespace

class PlaceholdersTest : public QObject {
    Q_OBJECT
private slots:
    void addVoiceFromTextSpeaksAPlaceholder();
    void addVoiceFromTextNeedsWords();
    void placeholdersAreMarkedInBothViews();
};

void PlaceholdersTest::addVoiceFromTextSpeaksAPlaceholder() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    Station(fixture, window);
    OpenListPopup(window);
    // The popup is opened first so the command's enabled state is judged for this bin before it is
    // triggered.
    QVERIFY(window.Action(QStringLiteral("ActVoice_AddVoiceFromText"))->isEnabled());
    ScriptedSeam& seam = fixture.Seam();
    seam.OnDialog(AddVoiceTextForm,
                  FillText(QStringLiteral("Please mind the step"), QStringLiteral("Mind the step"),
                           QStringLiteral("Platform edge")));
    QVERIFY(Trigger(window, "ActVoice_AddVoiceFromText"));
    // ScriptUsedUp proves the dialog handler really ran; on failure the unused script entries are
    // printed.
    QVERIFY2(seam.ScriptUsedUp(), qPrintable(seam.UnusedScript().join(QLatin1Char('\n'))));
    QVERIFY2(seam.Messages.isEmpty(), qPrintable(seam.MessageTexts().join(QLatin1Char('\n'))));

    const auto& voices = window.Library().BinAt(0).Voices;
    // The bin held only open.wav, so a second entry means exactly one voice was added, at the end.
    QCOMPARE(voices.size(), std::size_t(2));
    const orlamo::WAVE_DPTR& voice = voices.back();
    // Example: the voice name "Mind the step" gives the file name "placeholder-mind-the-step.wav"
    // in the fixture's wave folder.
    QCOMPARE(FromCore(voice.FileName), QStringLiteral("placeholder-mind-the-step.wav"));
    QCOMPARE(FromCore(voice.FullPath),
             QDir(fixture.WaveFolder()).filePath(QStringLiteral("placeholder-mind-the-step.wav")));
    QCOMPARE(FromCore(voice.Descripition), QStringLiteral("Platform edge"));
    QCOMPARE(voice.FormatCode, 0x40000000u); // 16000 Hz 16-bit
    QVERIFY(voice.DataSize > 0);
    // The spoken text is read back out of the written wave file itself, not from the voice record.
    QCOMPARE(orlamo::PlaceholderText(voice.FullPath),
             std::optional<std::string>("Please mind the step"));
    QVERIFY(window.ArchiveModified());
    // The new row carries the mark; the recording does not.
    QCOMPARE(Cell(window.LView_Archive, 1, ColFileName),
             QStringLiteral("placeholder-mind-the-step.wav"));
    QVERIFY(ShowsPlaceholder(window.LView_Archive, 1));
    // Row 0 is open.wav, an ordinary recording, so it must stay unmarked.
    QVERIFY(!ShowsPlaceholder(window.LView_Archive, 0));
    QVERIFY(Cell(window.LView_Archive, 1, ColName, Qt::ToolTipRole)
                .contains(QStringLiteral("\"Please mind the step\"")));
    // One step of the history, like Add Voice.
    QCOMPARE(window.Action(QStringLiteral("ActEdit_Undo"))->text(),
             QStringLiteral("Undo Add Voice placeholder-mind-the-step.wav"));
}

void PlaceholdersTest::addVoiceFromTextNeedsWords() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    Station(fixture, window);
    // Starts true, so if the handler never ran the check below fails rather than passing by
    // default.
    bool okEnabled = true;
    fixture.Seam().OnDialog(AddVoiceTextForm, [&okEnabled](QDialog& dialog) {
        // Text made only of spaces counts as no words.
        ScriptedSeam::SetText(dialog, QStringLiteral("ElEdit_VoiceText"), QStringLiteral("   "));
        ScriptedSeam::SetText(dialog, QStringLiteral("ElEdit_VoiceName"), QStringLiteral("Blank"));
        okEnabled = dialog.findChild<QPushButton*>(QStringLiteral("ElGB_OK"))->isEnabled();
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_Cancel"));
    });
    QVERIFY(Trigger(window, "ActVoice_AddVoiceFromText"));
    QVERIFY(!okEnabled);
    // Cancel leaves the bin at its one voice, the archive unchanged and no placeholder file
    // written.
    QCOMPARE(window.Library().BinAt(0).Voices.size(), std::size_t(1));
    QVERIFY(!window.ArchiveModified());
    QVERIFY(!QDir(fixture.WaveFolder()).exists(QStringLiteral("placeholder-blank.wav")));
}

void PlaceholdersTest::placeholdersAreMarkedInBothViews() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // A placeholder wave at 22050 Hz, 16-bit, with 2000 zero data bytes and the spoken text "The
    // train is late", written where the bin expects it.
    const QString spoken =
        fixture.WriteFile(QStringLiteral("Wave/placeholder-late.wav"),
                          QByteArray::fromStdString(orlamo::PlaceholderWaveBytes(
                              22050, 16, std::string(2000, '\0'), "The train is late")));
    orlamo::WAVE_DPTR late = Voice(QStringLiteral("placeholder-late.wav"), 2000, spoken,
                                   QStringLiteral("Late"), QString(), QStringLiteral("0.04"));
    late.FormatCode = 0x50000000u;
    Station(fixture, window, {late});
    // Row 0 is open.wav and row 1 is the placeholder passed as the extra voice to Station.
    QVERIFY(!ShowsPlaceholder(window.LView_Archive, 0));
    QVERIFY(ShowsPlaceholder(window.LView_Archive, 1));

    // Slot 1 holds open.wav and slot 2 the placeholder, so view rows 0 and 1 match them and row 2
    // is the first empty slot.
    OpenPlayList(window, QStringLiteral("Door"),
                 {{1, window.Library().BinAt(0).Voices[0]}, {2, late}});
    ClickPlayListNode(window);
    QVERIFY(!ShowsPlaceholder(window.LView_PL, 0));
    QVERIFY(ShowsPlaceholder(window.LView_PL, 1));
    QVERIFY(!ShowsPlaceholder(window.LView_PL, 2)); // an empty slot
    QVERIFY(Cell(window.LView_PL, 1, ColName, Qt::ToolTipRole)
                .contains(QStringLiteral("\"The train is late\"")));

    // Check PlayList lists the placeholder as worth a look, not as stopping a compile.
    QStringList findings;
    // Each finding is flattened to "kind|slots|stops compile". The list null check means a missing
    // list gives no findings, so the comparison fails instead of the test crashing.
    fixture.Seam().OnDialog(QStringLiteral("Form_CheckPlayList"), [&findings](QDialog& dialog) {
        const auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("FindingsList"));
        for (int row = 0; list && row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            findings.append(item->text(TForm_CheckPlayList::ColKind) + QLatin1Char('|') +
                            item->text(TForm_CheckPlayList::ColSlots) + QLatin1Char('|') +
                            item->text(TForm_CheckPlayList::ColStopsCompile));
        }
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
    });
    // Filtering on "Placeholder|" leaves out the sound findings, which depend on the slot audio.
    QVERIFY(Trigger(window, "ActPL_CheckPlayList"));
    // (The sound of the slots is measured too; its findings are not this test's.)
    QCOMPARE(findings.filter(QStringLiteral("Placeholder|")),
             QStringList{QStringLiteral("Placeholder|2|No")});

    // Recorded at last: the same file name now holds a recording, and the mark goes with the
    // next refresh.
    fixture.WriteWave(QStringLiteral("Wave/placeholder-late.wav"), 2000);
    // Clicking the node again refreshes the view, and the file now holds a plain recording, so the
    // mark has to be worked out again from the file rather than kept from before.
    ClickPlayListNode(window);
    QVERIFY(!ShowsPlaceholder(window.LView_PL, 1));
    ClickLibraryNode(window, 1);
    QVERIFY(!ShowsPlaceholder(window.LView_Archive, 1));
}

// Generates the main function that runs every private slot of PlaceholdersTest.
QTEST_MAIN(PlaceholdersTest)
#include "Placeholders_test.moc"
