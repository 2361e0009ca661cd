// What a screen reader hears, through Qt's accessibility interface: every control of the window
// and of its dialogs has a name or a description, and the fields and buttons a user must find by
// ear have the names a sighted user reads beside them.

#include "app/MainForm.h"
#include "support/GuiFixture.h"
#include "support/WindowScenes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

using namespace scenes;

namespace {
QString Heard(QObject* object, QAccessible::Text which) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    return node ? node->text(which) : QString();
}

// The controls under `root` a user can reach, each with what a screen reader would say of it.
QStringList Unnamed(QWidget* root) {
    QStringList unnamed;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) ||
                             qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                             qobject_cast<QAbstractItemView*>(widget) ||
                             qobject_cast<QProgressBar*>(widget);
        // The line edit inside a combo box is the box's own; a list's header is read out by its
        // sections; Qt's own helpers ("qt_...") are not the program's.
        if (!control || qobject_cast<QComboBox*>(widget->parentWidget()) ||
            qobject_cast<QHeaderView*>(widget) ||
            widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (Heard(widget, QAccessible::Name).trimmed().isEmpty() &&
            Heard(widget, QAccessible::Description).trimmed().isEmpty())
            unnamed.append(root->objectName() + QLatin1Char('/') + widget->objectName() +
                           QLatin1Char(' ') +
                           QString::fromLatin1(widget->metaObject()->className()));
    }
    return unnamed;
}
} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlIsNamed();
    void dialogFieldsHaveTheirLabels_data();
    void dialogFieldsHaveTheirLabels();
};

void AccessibilityTest::everyControlIsNamed() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenArchive(
        window, QStringLiteral("Station"),
        {{QStringLiteral("Doors"), {WaveVoice(fixture, QStringLiteral("open.wav"), 4000)}}});
    OpenPlayList(window, QStringLiteral("Door"),
                 {{1, WaveVoice(fixture, QStringLiteral("close.wav"), 4000)}});
    QStringList unnamed = Unnamed(&window);
    for (QDialog* dialog : window.findChildren<QDialog*>())
        unnamed += Unnamed(dialog);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void AccessibilityTest::dialogFieldsHaveTheirLabels_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const QString addVoice = QStringLiteral("Form_AddVoiceSlice");
    QTest::newRow("Location") << addVoice << QStringLiteral("ElEdit_FilePath")
                              << QStringLiteral("Location");
    QTest::newRow("Name") << addVoice << QStringLiteral("ElEdit_VoiceName")
                          << QStringLiteral("Name");
    QTest::newRow("Description") << addVoice << QStringLiteral("ElEdit_VoiceDescripition")
                                 << QStringLiteral("Description");
    QTest::newRow("open button") << addVoice << QStringLiteral("ElGBtn_OpenFile")
                                 << QStringLiteral("Choose a wave file");
    QTest::newRow("browse button")
        << QStringLiteral("Form_SETWavePath") << QStringLiteral("ElFolderNameEdit_Browse")
        << QStringLiteral("Choose the wave folder");
}

void AccessibilityTest::dialogFieldsHaveTheirLabels() {
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, name);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    auto* form = window.findChild<QDialog*>(dialog);
    QVERIFY(form);
    auto* widget = form->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(Heard(widget, QAccessible::Name), name);
}

QTEST_MAIN(AccessibilityTest)
#include "Accessibility_test.moc"
