// Where the window opens on a small screen (1366 x 768, and the same screen at a scale factor of
// 2 when ORLAMO_TEST_SCREEN is "scaled"): on a first run, and whenever the remembered placement
// would not fit, the whole window lies inside the screen's free area, centred and shrunk where
// needed; a remembered placement that fits applies as it was.

#include "app/MainForm.h"
#include "support/GuiFixture.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window shown, then its frame: the part of it the screen must hold.
QRect ShownFrame(TFormMain& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    return window.frameGeometry();
}
} // namespace

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void firstRunFitsTheScreen();
    void rememberedPlacement_data();
    void rememberedPlacement();
};

void PlacementTest::firstRunFitsTheScreen() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const QRect frame = ShownFrame(window);
    QVERIFY2(Available().contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                         .arg(frame.x())
                                                         .arg(frame.y())
                                                         .arg(frame.width())
                                                         .arg(frame.height())));
    // Centred, give or take the frame's margins.
    QVERIFY((frame.center() - Available().center()).manhattanLength() <= 8);
    // The status bar is on the screen, not below it.
    const QRect statusBar(window.statusBar()->mapToGlobal(QPoint(0, 0)),
                          window.statusBar()->size());
    QVERIFY(Available().contains(statusBar));
}

void PlacementTest::rememberedPlacement_data() {
    QTest::addColumn<QRect>("remembered");
    QTest::addColumn<bool>("fits");
    const QRect area = Available();
    QTest::newRow("fits: applied as remembered")
        << QRect(area.x() + 20, area.y() + 10, area.width() / 2, area.height() / 2) << true;
    QTest::newRow("larger than the screen")
        << QRect(0, 0, area.width() + 300, area.height() + 200) << false;
    QTest::newRow("hanging over the bottom right")
        << QRect(area.right() - 200, area.bottom() - 100, area.width() / 2, area.height() / 2)
        << false;
    QTest::newRow("on a screen that is gone") << QRect(30000, 30000, 400, 300) << false;
}

void PlacementTest::rememberedPlacement() {
    QFETCH(QRect, remembered);
    QFETCH(bool, fits);
    GuiFixture fixture;
    fixture.WriteEarlierRun(remembered);
    TFormMain& window = fixture.CreateWindow();
    if (fits) {
        QCOMPARE(QRect(window.pos(), window.size()), remembered);
        return;
    }
    const QRect frame = ShownFrame(window);
    QVERIFY(Available().contains(frame));
    QVERIFY((frame.center() - Available().center()).manhattanLength() <= 8);
    // Shrunk only as far as the screen needs.
    QVERIFY(frame.width() <= std::max(remembered.width(), window.minimumSizeHint().width()) + 8);
}

// The offscreen platform with the small screen, chosen before the application starts.
int main(int argc, char** argv) {
    const bool scaled = qgetenv("ORLAMO_TEST_SCREEN") == "scaled";
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "laptop",
        "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96,
        "dpr": %1}]})")
                   .arg(scaled ? 2 : 1)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication application(argc, argv);
    PlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "Placement_test.moc"
