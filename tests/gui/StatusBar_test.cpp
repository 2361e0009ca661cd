// The status bar as a user reads it: the capacity gauge legible and whole within budget and over
// it, at the designed width and at a wide one; what Compile To WrkFile and Export Slot Map say when
// they are done, beside the four panels that stay in view; the panels and the header line read
// out with their texts.

#include "app/MainForm.h"
#include "support/GuiFixture.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/CapacityGauge.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace scenes;

namespace {
// Pixels of the rendered gauge that are near white and pixels that are a dark, saturated red.
struct GaugeColours {
    int Light = 0;
    int DarkRed = 0;
};

GaugeColours CountColours(QWidget& gauge) {
    const QImage image = gauge.grab().toImage();
    GaugeColours counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.lightness() > 220)
                ++counts.Light;
            else if (colour.red() > 100 && colour.red() < 200 && colour.green() < 60 &&
                     colour.blue() < 60)
                ++counts.DarkRed;
        }
    return counts;
}

void OpenDoor(GuiFixture& fixture, TFormMain& window, std::uint32_t size) {
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), {}}});
    OpenPlayList(window, QStringLiteral("Door"),
                 {{1, WaveVoice(fixture, QStringLiteral("open.wav"), size)}});
}

QString AccessibleName(QObject* object) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    return node ? node->text(QAccessible::Name) : QString();
}
} // namespace

class StatusBarTest : public QObject {
    Q_OBJECT
private slots:
    void gaugeShowsItsWholeText_data();
    void gaugeShowsItsWholeText();
    void compileAndExportSayWhereTheyWrote();
    void failedCompileSaysNothingInTheBar();
    void panelsAndHeaderReadOutTheirText();
    void screenshot();
};

void StatusBarTest::gaugeShowsItsWholeText_data() {
    QTest::addColumn<std::uint32_t>("size");
    QTest::addColumn<int>("windowWidth");
    QTest::newRow("within budget, designed width") << 400'000u << 798;
    QTest::newRow("over budget, designed width") << 1'234'567u << 798;
    QTest::newRow("over budget, wide window") << 1'234'567u << 1270;
}

void StatusBarTest::gaugeShowsItsWholeText() {
    QFETCH(std::uint32_t, size);
    QFETCH(int, windowWidth);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenDoor(fixture, window, size);
    // Long panel texts must not take the gauge's room.
    window.stbBottomPanels[3]->setText(QStringLiteral("Total Size = 1234567 KB"));
    window.resize(windowWidth, window.height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    CapacityGauge* gauge = window.CapacityMeter;
    QVERIFY(gauge->isVisible());
    const bool over = size > 1'000'000;
    QCOMPARE(gauge->property("over").toBool(), over);
    const QString text = gauge->text();
    QVERIFY(text.contains(QStringLiteral("1,000,000")));
    QCOMPARE(gauge->toolTip(), text);
    // The text fits in the font it is drawn in (bold over budget).
    QFont drawn = gauge->font();
    drawn.setBold(over);
    QVERIFY2(gauge->width() >= QFontMetrics(drawn).horizontalAdvance(text),
             qPrintable(QStringLiteral("%1 px for \"%2\"").arg(gauge->width()).arg(text)));
    if (over) {
        // Light text on a dark red bar.
        const GaugeColours colours = CountColours(*gauge);
        QVERIFY2(colours.DarkRed > gauge->width() * gauge->height() / 2,
                 qPrintable(QString::number(colours.DarkRed)));
        QVERIFY(colours.Light > 50);
    }
    // The panels keep their room beside it.
    for (QLabel* panel : window.stbBottomPanels)
        QVERIFY(panel->isVisible());
}

void StatusBarTest::compileAndExportSayWhereTheyWrote() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenDoor(fixture, window, 4000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.StatusMessageText(), QString());

    const QString workFile = fixture.Path(QStringLiteral("out.wrk"));
    fixture.Seam().QueueFile(QStringLiteral("SaveDialog"), workFile);
    QVERIFY(Trigger(window, "ActFile_SaveToWrkFile"));
    QCOMPARE(window.StatusMessageText(),
             QStringLiteral("Compiled 1 slot, 4,020 bytes, to %1").arg(workFile));
    for (QLabel* panel : window.stbBottomPanels)
        QVERIFY(panel->isVisible());
    QVERIFY(window.StatusMessage->isVisible());

    const QString slotMap = fixture.Path(QStringLiteral("door.csv"));
    fixture.Seam().QueueFile(QStringLiteral("SaveDialogSlotMap"), slotMap);
    QVERIFY(Trigger(window, "ActPL_ExportSlotMap"));
    QCOMPARE(window.StatusMessageText(),
             QStringLiteral("Exported the slot map to %1").arg(slotMap));
    for (QLabel* panel : window.stbBottomPanels)
        QVERIFY(panel->isVisible());
    QVERIFY(fixture.Seam().Messages.isEmpty());
}

void StatusBarTest::failedCompileSaysNothingInTheBar() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenDoor(fixture, window, 4000);
    // The voice's wave goes after the playlist was shown: the compile refuses and writes nothing.
    QVERIFY(QFile::remove(QDir(window.WaveFolder()).filePath(QStringLiteral("open.wav"))));
    fixture.Seam().FailOnUnscripted = false;
    fixture.Seam().QueueFile(QStringLiteral("SaveDialog"), fixture.Path(QStringLiteral("out.wrk")));
    QVERIFY(Trigger(window, "ActFile_SaveToWrkFile"));
    QCOMPARE(fixture.Seam().Messages.size(), 1);
    QCOMPARE(window.StatusMessageText(), QString());
}

void StatusBarTest::panelsAndHeaderReadOutTheirText() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenArchive(
        window, QStringLiteral("Station"),
        {{QStringLiteral("Doors"), {WaveVoice(fixture, QStringLiteral("open.wav"), 4000)}}});
    ClickLibraryNode(window, 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(AccessibleName(window.ElPanel_Top), QStringLiteral("Bin Name = Doors"));
    window.SetArchiveModified(true);
    for (const int shown : {0, 2, 3})
        QVERIFY(!window.StatusPanelText(shown).isEmpty());
    for (QLabel* panel : window.stbBottomPanels)
        QCOMPARE(AccessibleName(panel), panel->text());
    // The text read out follows the text shown.
    ClickLibraryNode(window, 0);
    QCOMPARE(AccessibleName(window.ElPanel_Top), window.HeaderText());
}

void StatusBarTest::screenshot() {
    const QString target = qEnvironmentVariable("ORLAMO_SCREENSHOT");
    if (target.isEmpty())
        QSKIP("set ORLAMO_SCREENSHOT to a file name to save a picture of the window with the "
              "gauge over budget");
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), {}}});
    OpenPlayList(
        window, QStringLiteral("Station"),
        {{1, WaveVoice(fixture, QStringLiteral("welcome.wav"), 612'000, QStringLiteral("Welcome"))},
         {2, WaveVoice(fixture, QStringLiteral("doors-closing.wav"), 498'000,
                       QStringLiteral("Doors closing"))},
         {3, WaveVoice(fixture, QStringLiteral("next-stop.wav"), 143'250,
                       QStringLiteral("Next stop"))}});
    window.SetArchivePath(QStringLiteral("/home/user/Voices/station.arh"));
    window.resize(980, 420);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    QVERIFY(window.grab().save(target));
}

QTEST_MAIN(StatusBarTest)
#include "StatusBar_test.moc"
