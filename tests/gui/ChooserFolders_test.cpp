// Where each file chooser starts: beside the file last used with it, else beside the open
// playlist's file (playlist and work-file choosers), else beside the archive's file, else in the
// home folder; a folder that has gone since is passed over.

#include "app/MainForm.h"
#include "support/GuiFixture.h"
#include "support/WindowScenes.h"
#include "views/ListViewColumns.h"

#include <QAction>
#include <QDir>
#include <QTest>

using namespace scenes;

namespace {
enum class Open { None, New, File };

struct Chooser {
    const char* ObjectName;
    const char* Action;
    // Points at the ChooserMemory field that holds the file last chosen in this chooser; the test
    // writes it through .* so that one table row can stand for any of the five choosers.
    std::string orlamo::ChooserMemory::*LastUsed;
    const char* Suffix;
};

// One row per chooser: the dialog's object name as the seam reports it, the action that opens it,
// where its last file is remembered, and the suffix used to build that remembered file's name.
const Chooser Choosers[] = {
    {"OpenDialog_Archive", "ActFile_OpenArchive", &orlamo::ChooserMemory::OpenDialog_Archive,
     "arh"},
    {"SaveDialogBin", "ActFile_SaveAsArchive", &orlamo::ChooserMemory::SaveDialogBin, "arh"},
    {"OpenDialog_PlayList", "ActPL_OpenPlayList", &orlamo::ChooserMemory::OpenDialog_PlayList,
     "pla"},
    {"SaveDialogPlay", "ActPL_SaveAsPlayList", &orlamo::ChooserMemory::SaveDialogPlay, "pla"},
    {"SaveDialog", "ActFile_SaveToWrkFile", &orlamo::ChooserMemory::SaveDialogWrk, "wrk"},
};

// Every suffix but "arh" counts, so the work-file chooser takes the playlist fallback along with
// the two playlist choosers.
bool ForPlayLists(const Chooser& chooser) {
    return QLatin1String(chooser.Suffix) != QLatin1String("arh");
}

// The folder a row expects; "~" is the home folder.
QString Expected(const GuiFixture& fixture, const QString& folder) {
    return folder == QLatin1String("~") ? QDir::homePath() : fixture.Path(folder);
}
} // namespace

Q_DECLARE_METATYPE(Open)

class ChooserFoldersTest : public QObject {
    Q_OBJECT
private slots:
    void eachChooserStartsBesideTheBestKnownFile_data();
    void eachChooserStartsBesideTheBestKnownFile();
};

// Each chooser gets four rows, and the playlist and work-file choosers get a fifth, the
// playlist-without-a-file row. That makes 5 × 4 + 3 = 23 rows in all.
void ChooserFoldersTest::eachChooserStartsBesideTheBestKnownFile_data() {
    QTest::addColumn<int>("chooser");
    QTest::addColumn<QString>("lastUsed"); // folder of the file last chosen in it; "" none
    QTest::addColumn<Open>("archive");
    QTest::addColumn<Open>("playList");
    QTest::addColumn<QString>("expected");
    for (int index = 0; index < int(std::size(Choosers)); ++index) {
        const Chooser& chooser = Choosers[index];
        const QByteArray name = QByteArray(chooser.ObjectName) + ", ";
        // The folder of the open file the chooser falls back to when no usable last-used folder is
        // known: "lists" for the playlist file, "lib" for the archive file.
        const QString own = ForPlayLists(chooser) ? QStringLiteral("lists") : QStringLiteral("lib");
        QTest::newRow((name + "last used wins").constData())
            << index << QStringLiteral("used") << Open::File << Open::File
            << QStringLiteral("used");
        // "gone" is never created below, so the remembered folder does not exist and the chooser
        // must pass over it to its own fallback.
        QTest::newRow((name + "last used folder gone").constData())
            << index << QStringLiteral("gone") << Open::File << Open::File << own;
        QTest::newRow((name + "nothing chosen yet").constData())
            << index << QString() << Open::File << Open::File << own;
        // The playlist is open but has no path, so these choosers skip past it to the archive's
        // folder.
        if (ForPlayLists(chooser))
            QTest::newRow((name + "playlist without a file").constData())
                << index << QString() << Open::File << Open::New << QStringLiteral("lib");
        // The open choosers need no file open; the others need something to save.
        const bool opens = QByteArray(chooser.ObjectName).startsWith("Open");
        // With no path known anywhere, home is expected; the archive and playlist are still opened
        // as New where a save action needs something open to be enabled.
        QTest::newRow((name + "no file known").constData())
            << index << QString()
            << (chooser.ObjectName == QByteArray("OpenDialog_Archive") ? Open::None : Open::New)
            << (opens ? Open::None : Open::New) << QStringLiteral("~");
    }
}

void ChooserFoldersTest::eachChooserStartsBesideTheBestKnownFile() {
    QFETCH(int, chooser);
    QFETCH(QString, lastUsed);
    QFETCH(Open, archive);
    QFETCH(Open, playList);
    QFETCH(QString, expected);
    const Chooser& under = Choosers[chooser];
    GuiFixture fixture;
    // Only these three folders exist; a row naming any other folder, "gone" included, has one that
    // does not exist.
    for (const char* folder : {"used", "lib", "lists"})
        QVERIFY(QDir().mkpath(fixture.Path(QString::fromLatin1(folder))));
    TFormMain& window = fixture.CreateWindow();

    if (archive != Open::None)
        OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), {}}});
    if (archive == Open::File)
        window.SetArchivePath(fixture.Path(QStringLiteral("lib/station.arh")));
    if (playList != Open::None)
        OpenPlayList(window, QStringLiteral("Door"), {});
    if (playList == Open::File)
        window.SetCurrentPlayListPath(fixture.Path(QStringLiteral("lists/door.pla")));
    // Only the remembered path is set; the file "chosen.<suffix>" itself is never written, since
    // only its folder matters.
    if (!lastUsed.isEmpty())
        window.Session().FileDialogs.*under.LastUsed = orlamo::views::ToCore(
            fixture.Path(lastUsed + QStringLiteral("/chosen.") + QLatin1String(under.Suffix)));

    const QString objectName = QString::fromLatin1(under.ObjectName);
    // An empty answer cancels the chooser, so the action opens or saves nothing and only the
    // requested folder is checked.
    fixture.Seam().QueueFile(objectName, QString()); // the user cancels
    // Actions are refreshed first so that isEnabled reflects the archive and playlist just opened.
    window.UpdateActions();
    QAction* action = window.Action(QString::fromLatin1(under.Action));
    QVERIFY(action && action->isEnabled());
    action->trigger();

    QVERIFY(fixture.Seam().ScriptUsedUp());
    // Exactly one chooser may be shown, and it must be this row's, started in the expected folder.
    QCOMPARE(fixture.Seam().FileRequests.size(), 1);
    QCOMPARE(fixture.Seam().FileRequests[0].ObjectName, objectName);
    QCOMPARE(fixture.Seam().FileRequests[0].Directory, Expected(fixture, expected));
}

QTEST_MAIN(ChooserFoldersTest)
#include "ChooserFolders_test.moc"
