// Long work in the window, over a source slowed down on purpose: the busy cursor, the progress
// dialog past the delay with what is being read and a Cancel button, every command disabled
// meanwhile and enabled again after, the word when it is done; Cancel leaves the open archive
// and an old work file as they were and shows nothing more.

#include "app/MainForm.h"
#include "app/QtUserPort.h"
#include "formats/ArchiveFile.h"
#include "model/Messages.h"
#include "support/GuiFixture.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/CoreText.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace scenes;
using orlamo::views::ToCore;

namespace {
// An archive file of one bin holding `count` voices whose waves exist.
QString WriteArchive(GuiFixture& fixture, const QString& file, const QString& name, int count) {
    orlamo::Library library;
    library.SetArchiveNode(ToCore(name));
    std::vector<orlamo::WAVE_DPTR> voices;
    for (int i = 0; i < count; ++i)
        voices.push_back(WaveVoice(fixture, QStringLiteral("%1-%2.wav").arg(name).arg(i), 100));
    library.AddBin("Bells", voices);
    const QString path = fixture.Path(file);
    if (!orlamo::SaveArchive(ToCore(path), library).Ok)
        return {};
    return path;
}

// Every wave header read waits half a second first: 150 voices, 64 read at a time, take about
// one and a half seconds, well past the progress dialog's delay.
constexpr int SlowVoices = 150;
void SlowDownReads(TFormMain& window) {
    window.Port().LongWorkShown.SlowReads = std::chrono::milliseconds(500);
}

// What the window looked like while the progress dialog showed.
struct SeenWhileWorking {
    bool Shown = false;
    QString Title;
    QString Label;
    bool WindowModal = false;
    QString CancelText;
    QStringList EnabledActions;
    bool BusyCursor = false;
};

// Records the first progress dialog, and presses its Cancel when asked to.
void WatchProgress(GuiFixture& fixture, TFormMain& window, SeenWhileWorking& seen, bool cancel) {
    fixture.Seam().OnProgress = [&window, &seen, cancel](QProgressDialog& dialog) {
        seen.Shown = true;
        seen.Title = dialog.windowTitle();
        seen.Label = dialog.labelText();
        seen.WindowModal = dialog.windowModality() == Qt::WindowModal;
        const QPushButton* button = dialog.findChild<QPushButton*>();
        seen.CancelText = button ? button->text() : QString();
        seen.EnabledActions = EnabledActions(window);
        seen.BusyCursor = QApplication::overrideCursor() &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        if (cancel && button)
            dialog.findChild<QPushButton*>()->click();
    };
}
} // namespace

class LongWorkTest : public QObject {
    Q_OBJECT
private slots:
    void slowOpenShowsProgressAndSaysWhenDone();
    void cancelledOpenKeepsTheOpenArchive();
    void cancelledCompileKeepsTheOldWorkFile();
};

void LongWorkTest::slowOpenShowsProgressAndSaysWhenDone() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString path =
        WriteArchive(fixture, QStringLiteral("slow.arh"), QStringLiteral("Slow"), SlowVoices);
    QVERIFY(!path.isEmpty());
    const QStringList enabledBefore = EnabledActions(window);
    SlowDownReads(window);
    SeenWhileWorking seen;
    WatchProgress(fixture, window, seen, false);

    fixture.Seam().QueueFile(QStringLiteral("OpenDialog_Archive"), path);
    QVERIFY(Trigger(window, "ActFile_OpenArchive"));

    QVERIFY(seen.Shown);
    QCOMPARE(fixture.Seam().ProgressShown.size(), 1);
    QCOMPARE(seen.Title, QStringLiteral("Open Archive"));
    QVERIFY2(seen.Label.startsWith(QStringLiteral("Reading wave headers ")),
             qPrintable(seen.Label));
    QVERIFY2(seen.Label.endsWith(QStringLiteral(" / 150")), qPrintable(seen.Label));
    QVERIFY(seen.WindowModal);
    QCOMPARE(seen.CancelText, QStringLiteral("Cancel"));
    QVERIFY(seen.BusyCursor);
    QCOMPARE(seen.EnabledActions, QStringList());

    // Done: the dialog and the cursor are gone, the commands back, the status bar says so.
    QCOMPARE(window.findChild<QProgressDialog*>(), nullptr);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(window.CurrentArchivePath(), path);
    QVERIFY(EnabledActions(window).contains(QStringLiteral("ActPL_OpenPlayList")));
    QVERIFY(!enabledBefore.contains(QStringLiteral("ActPL_OpenPlayList")));
    QVERIFY2(QRegularExpression(QStringLiteral("^Opened 150 voices in [0-9]+\\.[0-9] s$"))
                 .match(window.StatusMessageText())
                 .hasMatch(),
             qPrintable(window.StatusMessageText()));
    for (QLabel* panel : window.stbBottomPanels)
        QVERIFY(panel->isVisible());
    QVERIFY(fixture.Seam().Messages.isEmpty());
}

void LongWorkTest::cancelledOpenKeepsTheOpenArchive() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString first =
        WriteArchive(fixture, QStringLiteral("first.arh"), QStringLiteral("First"), 2);
    const QString slow =
        WriteArchive(fixture, QStringLiteral("slow.arh"), QStringLiteral("Slow"), SlowVoices);
    fixture.Seam().QueueFile(QStringLiteral("OpenDialog_Archive"), first);
    QVERIFY(Trigger(window, "ActFile_OpenArchive"));
    QCOMPARE(window.CurrentArchivePath(), first);
    // Changed, so that a save prompt would be asked if the reading got that far.
    window.SetArchiveModified(true);
    const QStringList enabledBefore = EnabledActions(window);

    SlowDownReads(window);
    SeenWhileWorking seen;
    WatchProgress(fixture, window, seen, true);
    fixture.Seam().QueueFile(QStringLiteral("OpenDialog_Archive"), slow);
    QVERIFY(Trigger(window, "ActFile_OpenArchive"));

    QVERIFY(seen.Shown);
    QCOMPARE(seen.EnabledActions, QStringList());
    QVERIFY(fixture.Seam().Messages.isEmpty());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
    QCOMPARE(window.CurrentArchivePath(), first);
    QVERIFY(window.ArchiveModified());
    QCOMPARE(window.Library().ArchiveName(), std::string("First"));
    QCOMPARE(window.Library().VoiceCount(), 2);
    QCOMPARE(EnabledActions(window), enabledBefore);
    // Whatever the status bar said before, it does not say the cancelled archive was opened.
    QVERIFY(!window.StatusMessageText().contains(QStringLiteral("150")));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void LongWorkTest::cancelledCompileKeepsTheOldWorkFile() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), {}}});
    std::vector<std::pair<int, orlamo::WAVE_DPTR>> occupied;
    for (int n = 1; n <= 140; ++n)
        occupied.push_back({n, WaveVoice(fixture, QStringLiteral("s%1.wav").arg(n), 200)});
    OpenPlayList(window, QStringLiteral("Door"), occupied);
    QDir().mkpath(fixture.Path(QStringLiteral("out")));
    const QByteArray old("the old work file");
    const QString target = fixture.WriteFile(QStringLiteral("out/door.wrk"), old);
    const QStringList enabledBefore = EnabledActions(window);

    SlowDownReads(window);
    SeenWhileWorking seen;
    WatchProgress(fixture, window, seen, true);
    fixture.Seam().QueueFile(QStringLiteral("SaveDialog"), target);
    fixture.Seam().ExpectMessage(
        QString::fromStdString(orlamo::ResString(orlamo::MessageId::CoverFile)), 6);
    QVERIFY(Trigger(window, "ActFile_SaveToWrkFile"));

    QVERIFY(seen.Shown);
    QCOMPARE(seen.Title, QStringLiteral("Compile To WrkFile"));
    QVERIFY2(seen.Label.startsWith(QStringLiteral("Checking slot ")), qPrintable(seen.Label));
    QCOMPARE(seen.EnabledActions, QStringList());
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QCOMPARE(fixture.Seam().Messages.size(), 1); // the cover question alone
    QCOMPARE(FileBytes(target), old);
    QCOMPARE(QDir(fixture.Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("door.wrk")});
    QCOMPARE(window.StatusMessageText(), QString());
    QCOMPARE(EnabledActions(window), enabledBefore);
}

QTEST_MAIN(LongWorkTest)
#include "LongWork_test.moc"
