// The modal dialogs on their own: each OK rule as the user types, the keys, the move-to colours,
// the wave-folder chooser, the add-voice open-file loop with its two refusals, and the about box.

#include "dialogs/AddBin_Form.h"
#include "dialogs/AddPlayList_Form.h"
#include "dialogs/AddVoiceSlice_Form.h"
#include "dialogs/ChangeName_Form.h"
#include "dialogs/CreateArchive_Form.h"
#include "dialogs/HelpAbout_Form.h"
#include "dialogs/MoveWaveTo_Form.h"
#include "dialogs/SETWavePath_Form.h"
#include "dialogs/UiSeam.h"
#include "formats/WaveInspector.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// Answers the dialogs' questions from queues and records what was asked.
class ScriptedDialogSeam final : public UiSeam {
public:
    // Every MessageRequest passed to ShowMessage, kept in call order, so tests can check how many
    // boxes appeared and each one's caption, icon, buttons and text.
    QList<MessageRequest> Messages;
    QList<FileDialogRequest> FileRequests;
    QQueue<QString> FileAnswers; // an empty answer, or an exhausted queue, cancels
    // The start folder of each ChooseFolder call is recorded even when the answer cancels, so
    // wavePathBrowse can count chooser openings from this list.
    QList<QString> FolderStarts;
    QQueue<QString> FolderAnswers;
    QList<QUrl> OpenedUrls;
    // Returned unchanged by OpenUrl; the about test sets it to false to act out a machine with no
    // browser.
    bool OpenUrlResult = false;

    // Records the request and returns 1 at once without showing anything, so no message box can
    // block a test.
    int ShowMessage(QWidget*, const MessageRequest& request) override {
        Messages.append(request);
        return 1;
    }
    // The only method that runs a real event loop: a code path that reaches it waits until the
    // dialog is closed.
    int ExecDialog(QDialog& dialog) override { return dialog.exec(); }
    // Records the request, then dequeues the next answer or returns an empty string. In the
    // add-voice loop a refused pick leads to another call, so the number of queued answers sets
    // the number of rounds. In addVoiceRefusesATakenFileName, one refused answer gives two
    // recorded requests.
    QString ChooseFile(QWidget*, const FileDialogRequest& request) override {
        FileRequests.append(request);
        return FileAnswers.isEmpty() ? QString() : FileAnswers.dequeue();
    }
    // Records the request and always answers with an empty list, as if the chooser were cancelled.
    QStringList ChooseFiles(QWidget*, const FileDialogRequest& request) override {
        FileRequests.append(request);
        return {};
    }
    // Only the start folder is recorded; the caption argument is ignored. An empty queue answers
    // with an empty string, which the dialogs treat as a cancel.
    QString ChooseFolder(QWidget*, const QString&, const QString& startFolder) override {
        FolderStarts.append(startFolder);
        return FolderAnswers.isEmpty() ? QString() : FolderAnswers.dequeue();
    }
    // Records every URL asked for, whatever result is then returned.
    bool OpenUrl(const QUrl& url) override {
        OpenedUrls.append(url);
        return OpenUrlResult;
    }
    // Starts nothing and always reports failure.
    bool StartDetached(const QString&, const QStringList&) override { return false; }
};

// Little-endian 16-bit value: low byte first, then high byte. For example, 8000 = 0x1F40 gives the
// bytes 0x40, 0x1F.
QByteArray Le16(quint16 value) {
    return QByteArray(1, char(value & 0xff)) + QByteArray(1, char(value >> 8));
}
// Two Le16 halves, low half first. For example, 44100 = 0x0000AC44 gives the bytes 44 AC 00 00.
QByteArray Le32(quint32 value) {
    return Le16(quint16(value & 0xffff)) + Le16(quint16(value >> 16));
}

// A canonical wave file: a 16-byte fmt chunk and a data chunk of dataSize zero bytes.
QByteArray WaveBytes(quint16 channels, quint32 rate, quint16 bits, quint32 dataSize) {
    // Bytes per sample frame. Two channels at 16 bits give 4; one channel at 8 bits gives 1.
    const quint16 blockAlign = quint16(channels * bits / 8);
    // The 16-byte PCM fmt body: format tag 1, channels, rate, byte rate, block align, bits. For
    // mono 22050 Hz at 16 bits, the byte rate is 22050 * 2 = 44100.
    const QByteArray fmt = Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * blockAlign) +
                           Le16(blockAlign) + Le16(bits);
    // The fmt chunk (id, size 16, body) followed by the data chunk (id, dataSize, then dataSize
    // zero bytes of silence).
    const QByteArray chunks = QByteArray("fmt ") + Le32(16) + fmt + QByteArray("data") +
                              Le32(dataSize) + QByteArray(int(dataSize), '\0');
    // The RIFF size counts the 4 bytes of "WAVE" plus all chunks. With dataSize 4410, chunks are 8
    // + 16 + 8 + 4410 = 4442 bytes, the size field is 4446, and the file is 4454 bytes long.
    return QByteArray("RIFF") + Le32(quint32(4 + chunks.size())) + QByteArray("WAVE") + chunks;
}

// A failed QVERIFY or QCOMPARE here records the failure and returns from this helper only; the
// calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The exact text the add-voice error boxes are expected to show: the message, a blank line, then
// the library's list of supported formats.
QString ErrorBoxText(const char* message) {
    return QString::fromLatin1(message) + QStringLiteral("\n\n") +
           QString::fromStdString(orlamo::SupportedFormatText());
}

// One of the one-entry dialogs, made by name, so tables can run over all of them.
std::unique_ptr<NameEntryDialog> MakeNameDialog(const QString& kind, UiSeam& seam) {
    // Returns nullptr for any kind not listed, and the tests use the result without a null check,
    // so kind strings must match these exactly. Only the wave-path dialog is given the seam, which
    // its Browse button uses for the folder chooser.
    if (kind == QLatin1String("CreateArchive"))
        return std::make_unique<TForm_CreateArchive>();
    if (kind == QLatin1String("ChangeName"))
        return std::make_unique<TForm_ChangeName>();
    if (kind == QLatin1String("AddPlayList"))
        return std::make_unique<TForm_AddPlayList>();
    if (kind == QLatin1String("SETWavePath"))
        return std::make_unique<TForm_SETWavePath>(seam);
    if (kind == QLatin1String("AddBin"))
        return std::make_unique<TForm_AddBin>();
    if (kind == QLatin1String("MoveWaveTo"))
        return std::make_unique<TForm_MoveWaveTo>();
    return nullptr;
}

// Clears first so each case starts from an empty entry. keyClicks sends real key events, so the
// dialog's rule runs on every character. The final compare shows the edit kept every character
// that was typed.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and before every data row, so queues,
    // recordings and files never carry over from one run to the next.
    void init() {
        Seam = std::make_unique<ScriptedDialogSeam>();
        Dir = std::make_unique<QTemporaryDir>();
        // The QTemporaryDir removes its folder when it is destroyed, which happens when the next
        // init replaces it.
        QVERIFY(Dir->isValid());
    }

    // Each _data slot fills the table for the test of the same name, and Qt Test runs that test
    // once per row.
    void nameDialogsShowTheirTexts_data();
    void nameDialogsShowTheirTexts();
    void nonEmptyNameRule_data();
    void nonEmptyNameRule();
    void changeNameRule_data();
    void changeNameRule();
    void changeNameRuleRerunsOnShow();
    void moveWaveToRuleAndColour_data();
    void moveWaveToRuleAndColour();
    void moveWaveToProposedSlot();
    void wavePathRule();
    void wavePathBrowse();
    void enterActsAsOkOnlyWhileEnabled_data();
    void enterActsAsOkOnlyWhileEnabled();
    void escapeAndCloseBoxCancel_data();
    void escapeAndCloseBoxCancel();

    // The add-voice dialog is tested alone, through the seam's file chooser and its two callbacks:
    // one says whether a file name is already in the selected bin, the other receives each
    // accepted inspection.
    void addVoiceShowsItsTexts();
    void addVoiceOkFollowsLocation();
    void addVoiceAcceptsAGoodPick();
    void addVoiceRefusesATakenFileName();
    void addVoiceNameCheckIsCaseSensitive();
    void addVoiceRefusesAnUnsupportedWave();
    void addVoiceCancelEmptiesTheFields();
    void addVoiceRefusedPickNeverStays();
    void addVoiceEnterAndEscape();

    void aboutShowsVersionAndOpensLink();

private:
    // The name may include a subfolder, which must already exist; addVoiceNameCheckIsCaseSensitive
    // creates "in" first.
    QString WritePath(const QString& name, const QByteArray& bytes) {
        const QString path = Dir->filePath(name);
        WriteFile(path, bytes);
        return path;
    }

    std::unique_ptr<ScriptedDialogSeam> Seam;
    std::unique_ptr<QTemporaryDir> Dir; // a fresh folder for each test
};

// Columns: dialog kind, window title, label text and the object name of the entry. Label texts
// keep their trailing blanks, and the wave-path label has three.
void DialogsTest::nameDialogsShowTheirTexts_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("entryName");
    QTest::newRow("archive") << "CreateArchive"
                             << "Create Archive"
                             << "Archive Name :  "
                             << "ElEdit_ArchiveName";
    QTest::newRow("change") << "ChangeName"
                            << "ChangeName"
                            << "Name :  "
                            << "ElEdit_ChangeName";
    QTest::newRow("playlist") << "AddPlayList"
                              << "Create PlayList"
                              << "PlayList Name :  "
                              << "ElEdit_PlayListName";
    QTest::newRow("wave path") << "SETWavePath"
                               << "SETWavePath"
                               << "WavePath :   "
                               << "ElFolderNameEdit";
    QTest::newRow("bin") << "AddBin"
                         << "Create Bin"
                         << "Bin Name :  "
                         << "ElEdit_BinName";
    QTest::newRow("move") << "MoveWaveTo"
                          << "MoveWaveTo"
                          << "MoveTo :  "
                          << "ElEdit_WaveIndex";
}

// Checks the title, the label, the entry's object name, that findChild by that name returns the
// same widget as Entry(), and that OK and Cancel carry the names ElGB_OK and ElGB_Cancel.
void DialogsTest::nameDialogsShowTheirTexts() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, label);
    QFETCH(QString, entryName);
    // The dialog is never shown, so the OK state checked below is the one set while the dialog is
    // constructed.
    const auto dialog = MakeNameDialog(kind, *Seam);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->EntryLabel()->text(), label);
    QCOMPARE(dialog->Entry()->objectName(), entryName);
    QCOMPARE(dialog->findChild<QLineEdit*>(entryName), dialog->Entry());
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("ElGB_OK"));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("ElGB_Cancel"));
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    // Every dialog starts with an empty entry, which none of the rules accepts.
    QVERIFY(!ok->isEnabled());
}

// The dialogs whose only rule is non-empty text. ChangeName, SETWavePath and MoveWaveTo each have
// their own rule, tested separately.
void DialogsTest::nonEmptyNameRule_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"CreateArchive", "AddPlayList", "AddBin"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void DialogsTest::nonEmptyNameRule() {
    QFETCH(QString, kind);
    const auto dialog = MakeNameDialog(kind, *Seam);
    dialog->show();
    QVERIFY(!dialog->OkButton()->isEnabled());

    // One character enables OK and Backspace back to empty disables it again, so the rule runs on
    // every edit, not only on show.
    QTest::keyClick(dialog->Entry(), Qt::Key_A);
    QVERIFY(dialog->OkButton()->isEnabled());
    QTest::keyClick(dialog->Entry(), Qt::Key_Backspace);
    QVERIFY(!dialog->OkButton()->isEnabled());

    // A blank is a character: nothing is trimmed.
    QTest::keyClick(dialog->Entry(), Qt::Key_Space);
    QVERIFY(dialog->OkButton()->isEnabled());
    QCOMPARE(dialog->EntryText(), QStringLiteral(" "));

    // A text set by the caller is judged as well.
    dialog->SetEntryText(QString());
    // SetEntryText goes through the same rule as typing: empty disables OK, any text enables it.
    QVERIFY(!dialog->OkButton()->isEnabled());
    dialog->SetEntryText(QStringLiteral("Station"));
    QVERIFY(dialog->OkButton()->isEnabled());
}

// ChangeName allows OK when the text is non-empty and differs from the add-voice Location,
// compared as exact strings. So "a.wav" beside "/w/a.wav", a different letter case, and an added
// trailing blank all count as different names.
void DialogsTest::changeNameRule_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("okEnabled");
    QTest::newRow("bin name, no location") << ""
                                           << "Prompts" << true;
    QTest::newRow("empty, no location") << ""
                                        << "" << false;
    QTest::newRow("empty beside a location") << "/w/a.wav"
                                             << "" << false;
    QTest::newRow("equal to location") << "/w/a.wav"
                                       << "/w/a.wav" << false;
    QTest::newRow("file name part only") << "/w/a.wav"
                                         << "a.wav" << true;
    QTest::newRow("other case") << "/w/a.wav"
                                << "/w/A.wav" << true;
    QTest::newRow("trailing blank") << "/w/a.wav"
                                    << "/w/a.wav " << true;
}

// The lambda captures the QFETCH local by reference. That local lives until the end of this
// function, as long as the dialog does.
void DialogsTest::changeNameRule() {
    QFETCH(QString, location);
    QFETCH(QString, typed);
    QFETCH(bool, okEnabled);
    TForm_ChangeName dialog;
    dialog.AddVoiceLocation = [&location] { return location; };
    dialog.show();
    TypeInto(dialog.ElEdit_ChangeName(), typed);
    QCOMPARE(dialog.OkButton()->isEnabled(), okEnabled);
    // NewName returns the text exactly as typed, untrimmed.
    QCOMPARE(dialog.NewName(), typed);
}

void DialogsTest::changeNameRuleRerunsOnShow() {
    // The rule reads the add-voice dialog's Location, which can change while this one is hidden.
    TForm_ChangeName changeName;
    TForm_AddVoiceSlice addVoice(*Seam);
    changeName.AddVoiceLocation = [&addVoice] { return addVoice.Location(); };

    // With no Location set, the name alone satisfies the rule.
    changeName.SetName(QStringLiteral("take.wav"));
    QVERIFY(changeName.OkButton()->isEnabled());
    // The Location changes while the change-name dialog is hidden. OK turns off only after show,
    // which shows the rule is run again when the dialog is shown.
    addVoice.SetLocation(QStringLiteral("take.wav"));
    changeName.show();
    QVERIFY(!changeName.OkButton()->isEnabled());
}

// The slot column is what WaveIndex() returns. Any all-digit text parses, even out of range (0,
// 241 and 245 come back as typed), while "-3", " 5", "12a", letters and an eleven-digit string
// that overflows all give -1. Only 1 to 240 is valid, and leading zeros parse: "007" gives 7.
void DialogsTest::moveWaveToRuleAndColour_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("slot");
    QTest::newRow("zero") << "0" << false << 0;
    QTest::newRow("negative") << "-3" << false << -1;
    QTest::newRow("past 240") << "241" << false << 241;
    QTest::newRow("playlist end") << "245" << false << 245;
    QTest::newRow("letters") << "abc" << false << -1;
    QTest::newRow("digits and letters") << "12a" << false << -1;
    QTest::newRow("blank before") << " 5" << false << -1;
    QTest::newRow("too long to be a slot") << "99999999999" << false << -1;
    QTest::newRow("first") << "1" << true << 1;
    QTest::newRow("last") << "240" << true << 240;
    QTest::newRow("leading zero") << "007" << true << 7;
}

// The entry's text colour follows the rule: green (0, 128, 0) when valid, red otherwise.
void DialogsTest::moveWaveToRuleAndColour() {
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(int, slot);
    TForm_MoveWaveTo dialog;
    dialog.show();
    TypeInto(dialog.ElEdit_WaveIndex(), typed);
    QCOMPARE(dialog.OkButton()->isEnabled(), valid);
    QCOMPARE(dialog.ElEdit_WaveIndex()->palette().color(QPalette::Text),
             valid ? QColor(0, 128, 0) : QColor(255, 0, 0));
    QCOMPARE(dialog.WaveIndex(), slot);
}

// Not shown, so this checks the state set while the dialog is constructed.
void DialogsTest::moveWaveToProposedSlot() {
    TForm_MoveWaveTo dialog;
    // Empty from the start: red and disabled before anything is typed.
    QCOMPARE(dialog.ElEdit_WaveIndex()->palette().color(QPalette::Text), QColor(255, 0, 0));
    QVERIFY(!dialog.OkButton()->isEnabled());

    // A proposed slot is written into the entry as text and judged like typing: 243 is out of
    // range and disables OK, 12 enables it and turns the text green.
    dialog.SetWaveIndex(243);
    QCOMPARE(dialog.WaveIndexText(), QStringLiteral("243"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    dialog.SetWaveIndex(12);
    QVERIFY(dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.ElEdit_WaveIndex()->palette().color(QPalette::Text), QColor(0, 128, 0));
}

// OK only for a path naming an existing folder. An empty path, a missing path and a plain file are
// refused; a trailing slash on a real folder is accepted.
void DialogsTest::wavePathRule() {
    const QString file = WritePath(QStringLiteral("plain.txt"), "x");
    QVERIFY(QDir(Dir->path()).mkdir(QStringLiteral("voices")));
    const QString folder = Dir->filePath(QStringLiteral("voices"));

    TForm_SETWavePath dialog(*Seam);
    dialog.show();
    const QList<QPair<QString, bool>> cases{{QString(), false},
                                            {Dir->filePath(QStringLiteral("missing")), false},
                                            {file, false},
                                            {folder, true},
                                            {folder + QStringLiteral("/"), true}};
    for (const auto& [typed, okEnabled] : cases) {
        TypeInto(dialog.ElFolderNameEdit(), typed);
        // The typed path is the failure message, so a failed check names its case.
        QVERIFY2(dialog.OkButton()->isEnabled() == okEnabled, qPrintable(typed));
    }
}

void DialogsTest::wavePathBrowse() {
    QVERIFY(QDir(Dir->path()).mkdir(QStringLiteral("voices")));
    const QString folder = Dir->filePath(QStringLiteral("voices"));
    TForm_SETWavePath dialog(*Seam);
    // The chooser should start from the folder shown in the entry.
    dialog.SetFolder(Dir->path());
    dialog.show();

    // The chooser starts at the folder shown; a chosen folder fills the entry and enables OK.
    Seam->FolderAnswers.enqueue(folder);
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    // A single recorded start: the folder shown when Browse was clicked.
    QCOMPARE(Seam->FolderStarts, QList<QString>{Dir->path()});
    // Separators are normalised before comparing, so the check holds whether Folder() returns
    // native or forward slashes.
    QCOMPARE(QDir::fromNativeSeparators(dialog.Folder()), folder);
    QVERIFY(dialog.OkButton()->isEnabled());

    // A cancelled chooser leaves the entry alone.
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    // The queue is now empty, so the second chooser cancels. It still opened, as the second
    // recorded start shows.
    QCOMPARE(Seam->FolderStarts.size(), 2);
    QCOMPARE(QDir::fromNativeSeparators(dialog.Folder()), folder);
    QVERIFY(dialog.OkButton()->isEnabled());
    // Browsing, chosen or cancelled, never closes the dialog.
    QVERIFY(dialog.isVisible());
}

// For each kind, an entry the rule refuses and one it accepts. The system temp folder stands in as
// a folder sure to exist, and 241 and 240 sit on either side of the upper slot bound.
void DialogsTest::enterActsAsOkOnlyWhileEnabled_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("accepted");
    QTest::newRow("archive") << "CreateArchive"
                             << ""
                             << "a";
    QTest::newRow("change") << "ChangeName"
                            << ""
                            << "b";
    QTest::newRow("playlist") << "AddPlayList"
                              << ""
                              << "c";
    QTest::newRow("wave path") << "SETWavePath"
                               << "/no/such/folder" << QDir::tempPath();
    QTest::newRow("bin") << "AddBin"
                         << ""
                         << "d";
    QTest::newRow("move") << "MoveWaveTo"
                          << "241"
                          << "240";
}

void DialogsTest::enterActsAsOkOnlyWhileEnabled() {
    QFETCH(QString, kind);
    QFETCH(QString, refused);
    QFETCH(QString, accepted);
    const auto dialog = MakeNameDialog(kind, *Seam);
    dialog->show();
    // Waiting until the window is exposed makes the key events reach a real top-level dialog,
    // where QDialog's Enter and default-button handling apply.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    TypeInto(dialog->Entry(), refused);
    // Both the main Return key and the keypad Enter are tried, and neither may accept a refused
    // entry.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(dialog->Entry(), key);
    QVERIFY(dialog->isVisible());

    // With the focus on Cancel, Enter must not turn into a click on Cancel either.
    dialog->CancelButton()->setFocus();
    // Return on a focused Cancel button must not close the dialog.
    QTest::keyClick(dialog->CancelButton(), Qt::Key_Return);
    QVERIFY(dialog->isVisible());

    // Once the entry is acceptable, a single Return closes the dialog as Accepted and keeps the
    // text.
    TypeInto(dialog->Entry(), accepted);
    QTest::keyClick(dialog->Entry(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->EntryText(), accepted);
}

void DialogsTest::escapeAndCloseBoxCancel_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind :
         {"CreateArchive", "ChangeName", "AddPlayList", "SETWavePath", "AddBin", "MoveWaveTo"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void DialogsTest::escapeAndCloseBoxCancel() {
    QFETCH(QString, kind);
    const auto dialog = MakeNameDialog(kind, *Seam);
    // An acceptable entry for each kind, so OK is enabled before the cancel paths are tried.
    const QString valid = kind == QLatin1String("SETWavePath")  ? QDir::tempPath()
                          : kind == QLatin1String("MoveWaveTo") ? QStringLiteral("7")
                                                                : QStringLiteral("x");

    // Even with an acceptable entry, Escape and the close box give Cancel, entry kept.
    dialog->SetEntryText(valid);
    dialog->show();
    QVERIFY(dialog->OkButton()->isEnabled());
    // Escape rejects even with OK enabled, and the entry text survives.
    QTest::keyClick(dialog->Entry(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(dialog->EntryText(), valid);

    dialog->show();
    // The result is set to Accepted first, so the check after close proves that closing sets
    // Rejected itself rather than leaving the earlier result.
    dialog->setResult(QDialog::Accepted);
    // close returns true, so the dialog does not refuse to close.
    QVERIFY(dialog->close());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));

    dialog->show();
    // Both buttons close the dialog, and each result is checked after a fresh show.
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    dialog->show();
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

// Checks the title, the three labels with their exact texts, the three entries and the three
// buttons, each found by object name.
void DialogsTest::addVoiceShowsItsTexts() {
    TForm_AddVoiceSlice dialog(*Seam);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("AddVoiceSlice"));
    const QList<QPair<const char*, const char*>> labels{
        {"ElLabel1", "Location :  "}, {"ElLabel2", "Name :  "}, {"ElLabel3", "Descripition :  "}};
    for (const auto& [name, text] : labels) {
        auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        QVERIFY2(label, name);
        QCOMPARE(label->text(), QString::fromLatin1(text));
    }
    for (const char* name : {"ElEdit_FilePath", "ElEdit_VoiceName", "ElEdit_VoiceDescripition"})
        QVERIFY2(dialog.findChild<QLineEdit*>(QString::fromLatin1(name)), name);
    for (const char* name : {"ElGBtn_OpenFile", "ElGB_OK", "ElGB_Cancel"})
        QVERIFY2(dialog.findChild<QPushButton*>(QString::fromLatin1(name)), name);
}

// OK depends only on Location. A typed path to an existing file enables OK without any inspection,
// which is why no message appears even for a real wave, while a folder, a missing file and an
// empty path are refused.
void DialogsTest::addVoiceOkFollowsLocation() {
    const QString wave = WritePath(QStringLiteral("typed.wav"), WaveBytes(1, 8000, 8, 10));
    TForm_AddVoiceSlice dialog(*Seam);
    dialog.show();
    QVERIFY(!dialog.OkButton()->isEnabled());

    // Typed by hand: an existing file enables OK (without inspecting it), a folder does not.
    const QList<QPair<QString, bool>> cases{{wave, true},
                                            {Dir->path(), false},
                                            {Dir->filePath(QStringLiteral("gone.wav")), false},
                                            {QString(), false}};
    for (const auto& [typed, okEnabled] : cases) {
        TypeInto(dialog.ElEdit_FilePath(), typed);
        QVERIFY2(dialog.OkButton()->isEnabled() == okEnabled, qPrintable(typed));
    }
    TypeInto(dialog.ElEdit_FilePath(), wave);
    // A path typed by hand, even one naming a good wave, does not count as a picked file.
    QVERIFY(!dialog.LocationIsPickedFile());
    QVERIFY(Seam->Messages.isEmpty());

    // Name and Description play no part; a file deleted after Location was set disables OK at
    // the next rule run (Edit Voice sets Location, then the rule runs).
    QVERIFY(QFile::remove(wave));
    // Deleting the file sends no edit signal, so the rule is rerun by calling the change handler
    // directly.
    dialog.ElEdit_FilePathChange();
    QVERIFY(!dialog.OkButton()->isEnabled());
}

void DialogsTest::addVoiceAcceptsAGoodPick() {
    const QString wave = WritePath(QStringLiteral("hello.wav"), WaveBytes(1, 22050, 16, 4410));
    TForm_AddVoiceSlice dialog(*Seam);
    QStringList askedNames;
    // The callback receives only the file name part ("hello.wav"), not the full path; returning
    // false means the name is free.
    dialog.FileNameInSelectedBin = [&askedNames](const QString& name) {
        askedNames << name;
        return false;
    };
    QList<orlamo::WaveInspection> accepted;
    dialog.WaveAccepted = [&accepted](const orlamo::WaveInspection& w) { accepted << w; };
    // Old values in all three fields show that an accepted pick clears Name and Description and
    // replaces Location.
    dialog.SetLocation(QStringLiteral("old"));
    dialog.SetVoiceName(QStringLiteral("Old name"));
    dialog.SetDescription(QStringLiteral("Old text"));
    dialog.show();

    // Only one answer is queued, and a single recorded request shows the loop stops at the first
    // accepted pick.
    Seam->FileAnswers.enqueue(wave);
    QTest::mouseClick(dialog.ElGBtn_OpenFile(), Qt::LeftButton);

    QCOMPARE(Seam->FileRequests.size(), 1);
    QCOMPARE(Seam->FileRequests[0].ObjectName, QStringLiteral("OpenDialog"));
    // An open chooser, not a save chooser, whose filter list starts with the wave filter.
    QVERIFY(Seam->FileRequests[0].Filter.startsWith(QStringLiteral("wav File(*.wav)")));
    QVERIFY(!Seam->FileRequests[0].Save);
    QCOMPARE(askedNames, QStringList{QStringLiteral("hello.wav")});
    QVERIFY(Seam->Messages.isEmpty());

    QCOMPARE(dialog.Location(), wave);
    QCOMPARE(dialog.VoiceName(), QString());
    QCOMPARE(dialog.Description(), QString());
    QVERIFY(dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.PickedPath(), wave);
    QVERIFY(dialog.LocationIsPickedFile());

    QCOMPARE(accepted.size(), 1);
    // DataSize is the data chunk's size, 4410. PlayTime "0.10" is 4410 bytes / (22050 Hz * 2
    // bytes) = 0.1 s, written with two decimals.
    QCOMPARE(accepted[0].DataSize, 4410u);
    QCOMPARE(accepted[0].PlayTime, std::string("0.10"));
    QCOMPARE(orlamo::WaveFormatCode(accepted[0].RateIndex), 0x50000000u);
    QCOMPARE(dialog.PickedInspection().DataSize, 4410u);

    // Typing over Location leaves the picked file behind.
    QTest::keyClick(dialog.ElEdit_FilePath(), Qt::Key_X);
    QVERIFY(!dialog.LocationIsPickedFile());
}

void DialogsTest::addVoiceRefusesATakenFileName() {
    // Not a wave at all: had it been inspected, an "ERROR" box would follow the 2003 message.
    const QString taken = WritePath(QStringLiteral("taken.wav"), "not a wave");
    // The callback marks "taken.wav" as taken. The name check comes before any inspection, so
    // WaveAccepted must never run.
    TForm_AddVoiceSlice dialog(*Seam);
    dialog.FileNameInSelectedBin = [](const QString& name) {
        return name == QStringLiteral("taken.wav");
    };
    int inspections = 0;
    dialog.WaveAccepted = [&inspections](const orlamo::WaveInspection&) { ++inspections; };
    dialog.show();

    Seam->FileAnswers.enqueue(taken); // then the chooser is cancelled
    QTest::mouseClick(dialog.ElGBtn_OpenFile(), Qt::LeftButton);

    // Two requests: the refused pick reopens the chooser, and the second answer cancels.
    QCOMPARE(Seam->FileRequests.size(), 2);
    // One warning box with the Question icon and only an OK button.
    QCOMPARE(Seam->Messages.size(), 1);
    QCOMPARE(Seam->Messages[0].Text, QStringLiteral("Found an identical File Name"));
    QCOMPARE(Seam->Messages[0].Caption, QStringLiteral("Warning"));
    QCOMPARE(Seam->Messages[0].Icon, MessageIcon::Question);
    QCOMPARE(Seam->Messages[0].Buttons, MessageButtons::Ok);
    QCOMPARE(inspections, 0);
    // After the refusal and the cancel, Location and the picked path are both empty and OK is off.
    QCOMPARE(dialog.Location(), QString());
    QVERIFY(!dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.PickedPath(), QString());
}

// The file is "Taken.wav" while the bin holds "taken.wav". The callback compares case-sensitively,
// so the pick passes, which shows the dialog hands the name over in its original case.
void DialogsTest::addVoiceNameCheckIsCaseSensitive() {
    QVERIFY(QDir(Dir->path()).mkdir(QStringLiteral("in")));
    const QString wave = WritePath(QStringLiteral("in/Taken.wav"), WaveBytes(1, 44100, 16, 88200));
    TForm_AddVoiceSlice dialog(*Seam);
    const QStringList binFileNames{QStringLiteral("taken.wav")};
    dialog.FileNameInSelectedBin = [&binFileNames](const QString& name) {
        return binFileNames.contains(name, Qt::CaseSensitive);
    };
    Seam->FileAnswers.enqueue(wave);
    // Called directly without show: the open-file loop does not need a visible window.
    dialog.ElGBtn_OpenFileClick();
    QVERIFY(Seam->Messages.isEmpty());
    QCOMPARE(dialog.Location(), wave);
    // PlayTime: 88200 bytes / (44100 Hz * 2 bytes) = 1.00 s.
    QCOMPARE(dialog.LastAcceptedInspection().DataSize, 88200u);
    QCOMPARE(dialog.LastAcceptedInspection().PlayTime, std::string("1.00"));
}

// The first two files are refused and the third is accepted. Each refusal reopens the chooser, so
// the test expects three requests, two messages and one accepted inspection.
void DialogsTest::addVoiceRefusesAnUnsupportedWave() {
    const QString stereo = WritePath(QStringLiteral("stereo.wav"), WaveBytes(2, 44100, 16, 100));
    const QString text = WritePath(QStringLiteral("notes.wav"), "plain text, no RIFF here");
    const QString good = WritePath(QStringLiteral("good.wav"), WaveBytes(1, 8000, 16, 16000));
    TForm_AddVoiceSlice dialog(*Seam);
    QList<orlamo::WaveInspection> accepted;
    dialog.WaveAccepted = [&accepted](const orlamo::WaveInspection& w) { accepted << w; };
    dialog.show();

    Seam->FileAnswers << stereo << text << good;
    QTest::mouseClick(dialog.ElGBtn_OpenFile(), Qt::LeftButton);

    QCOMPARE(Seam->FileRequests.size(), 3);
    QCOMPARE(Seam->Messages.size(), 2);
    for (const MessageRequest& box : Seam->Messages) {
        QCOMPARE(box.Caption, QStringLiteral("ERROR"));
        QCOMPARE(box.Icon, MessageIcon::Warning);
        QCOMPARE(box.Buttons, MessageButtons::Ok);
    }
    // The unsupported stereo wave gets a format message; the text file, which has no RIFF header,
    // gets the illegal-format message. Both are followed by the supported-format list.
    QCOMPARE(Seam->Messages[0].Text, ErrorBoxText("Format Error - 44K x 16bit x Stereo"));
    QCOMPARE(Seam->Messages[1].Text, ErrorBoxText("E:02 - Illegal file format"));
    // Checks the last line of that list exactly as it appears.
    QVERIFY(Seam->Messages[1].Text.endsWith(QStringLiteral("\n48K   16bit")));

    // Only the file that passed reached the window's last-inspected wave.
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(accepted[0].RateIndex, 1);
    // PlayTime: 16000 bytes / (8000 Hz * 2 bytes) = 1.00 s.
    QCOMPARE(accepted[0].PlayTime, std::string("1.00"));
    QCOMPARE(dialog.Location(), good);
    QCOMPARE(dialog.PickedPath(), good);
    QVERIFY(dialog.OkButton()->isEnabled());
}

// A cancelled chooser empties all three fields, even when they were filled by the caller, but
// never closes the dialog.
void DialogsTest::addVoiceCancelEmptiesTheFields() {
    const QString wave = WritePath(QStringLiteral("kept.wav"), WaveBytes(1, 16000, 16, 320));
    TForm_AddVoiceSlice dialog(*Seam);
    // As Edit Voice fills it: the voice's file, name and description.
    dialog.SetLocation(wave);
    dialog.SetVoiceName(QStringLiteral("Doors closing"));
    dialog.SetDescription(QStringLiteral("platform 2"));
    dialog.show();
    QVERIFY(dialog.OkButton()->isEnabled());

    // The answer queue is empty, so the first chooser cancels at once.
    QTest::mouseClick(dialog.ElGBtn_OpenFile(), Qt::LeftButton); // chooser cancelled at once
    QCOMPARE(Seam->FileRequests.size(), 1);
    QCOMPARE(dialog.Location(), QString());
    QCOMPARE(dialog.VoiceName(), QString());
    QCOMPARE(dialog.Description(), QString());
    QVERIFY(!dialog.OkButton()->isEnabled());
    QVERIFY(Seam->Messages.isEmpty());
    QVERIFY(dialog.isVisible());
}

void DialogsTest::addVoiceRefusedPickNeverStays() {
    const QString good = WritePath(QStringLiteral("first.wav"), WaveBytes(1, 48000, 16, 960));
    const QString bad = WritePath(QStringLiteral("bad.wav"), WaveBytes(1, 11025, 8, 100));
    TForm_AddVoiceSlice dialog(*Seam);
    Seam->FileAnswers << good;
    // A mono 48000 Hz, 16-bit pick that is accepted and becomes the picked file.
    dialog.ElGBtn_OpenFileClick();
    QCOMPARE(dialog.PickedPath(), good);

    // A later run that refuses a file and is then cancelled keeps the last accepted pick and
    // shows nothing of the refused one.
    Seam->FileAnswers << bad;
    // The 11025 Hz, 8-bit file is refused, then the chooser is cancelled. The cancel empties
    // Location, while the picked path and both inspections stay those of first.wav.
    dialog.ElGBtn_OpenFileClick();
    QCOMPARE(Seam->Messages.size(), 1);
    QCOMPARE(Seam->Messages[0].Text, ErrorBoxText("Format Error - 11K x 8bit x Mono"));
    QCOMPARE(dialog.Location(), QString());
    QCOMPARE(dialog.PickedPath(), good);
    QCOMPARE(dialog.PickedInspection().RateIndex, 9);
    QCOMPARE(dialog.LastAcceptedInspection().RateIndex, 9);
    QVERIFY(!dialog.LocationIsPickedFile());

    // The chooser opens in the folder of the last accepted pick.
    QCOMPARE(QDir(Seam->FileRequests.last().Directory), QDir(Dir->path()));
}

// On the add-voice dialog, Return acts as OK only while OK is enabled and never clicks the
// open-file button.
void DialogsTest::addVoiceEnterAndEscape() {
    const QString wave = WritePath(QStringLiteral("enter.wav"), WaveBytes(1, 12000, 16, 240));
    TForm_AddVoiceSlice dialog(*Seam);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Return with an empty Location leaves the dialog open and opens no chooser.
    QTest::keyClick(dialog.ElEdit_VoiceName(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QVERIFY(Seam->FileRequests.isEmpty()); // Enter is no click on the open-file button

    // A typed path to an existing file enables OK, so Return now accepts.
    TypeInto(dialog.ElEdit_FilePath(), wave);
    QTest::keyClick(dialog.ElEdit_VoiceName(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    dialog.show();
    QTest::keyClick(dialog.ElEdit_FilePath(), Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    dialog.show();
    QVERIFY(dialog.close());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Escape and close both reject, and neither clears the Location typed earlier.
    QCOMPARE(dialog.Location(), wave);
}

// The about box: its fixed texts, the build line and its placement, the link through the seam, and
// showing it a second time.
void DialogsTest::aboutShowsVersionAndOpensLink() {
    TForm_HelpAbout about(*Seam);
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The fixed version text, trailing blank included.
    QCOMPARE(about.VersionNumberText(), QStringLiteral("V1.01 Build 02022010 "));
    auto* name = about.findChild<QLabel*>(QStringLiteral("ElLabel1"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("Orlamo"));

    // Beneath the version text, whole and inside the box: the version --version prints and the
    // date of the build, so that a bug report names the build.
    QLabel* build = about.findChild<QLabel*>(QStringLiteral("ElLbl_PackageVersion"));
    QVERIFY(build);
    QCOMPARE(build, about.ElLbl_PackageVersion());
    // The build line must read "Version <text>, built <YYYY-MM-DD>". The version must equal the
    // macro the build defines, and the date must parse and not lie after today's UTC date.
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("^Version (\\S+), built (\\d{4}-\\d{2}-\\d{2})$"))
            .match(build->text());
    QVERIFY2(line.hasMatch(), qPrintable(build->text()));
    QCOMPARE(line.captured(1), QStringLiteral(ORLAMO_VERSION));
    const QDate built = QDate::fromString(line.captured(2), Qt::ISODate);
    QVERIFY2(built.isValid() && built <= QDateTime::currentDateTimeUtc().date(),
             qPrintable(line.captured(2)));
    QVERIFY(build->isVisible());
    // At least as wide as its size hint, so the whole text shows; the next check keeps the label
    // inside the box.
    QVERIFY(build->width() >= build->sizeHint().width());
    QVERIFY(about.rect().contains(build->geometry()));
    // Top to bottom: the name, the version text where it always stood, the build, the maker.
    int above = -1;
    for (const char* labelName :
         {"ElLabel1", "ElLbl_VersionNumber", "ElLbl_PackageVersion", "ElLbl_Quorvel"}) {
        auto* label = about.findChild<QLabel*>(QString::fromLatin1(labelName));
        QVERIFY2(label && label->isVisible(), labelName);
        QVERIFY2(label->geometry().top() > above, labelName);
        above = label->geometry().bottom();
    }

    // No browser: nothing is shown and the box stays open.
    Seam->OpenUrlResult = false;
    QTest::mouseClick(about.lblUrlLink(), Qt::LeftButton);
    QCOMPARE(Seam->OpenedUrls, QList<QUrl>{QUrl(QStringLiteral("https://www.quorvel.example/"))});
    QVERIFY(Seam->Messages.isEmpty());
    QVERIFY(about.isVisible());

    // This button closes the box.
    QTest::mouseClick(about.ElGraphicButton1(), Qt::LeftButton);
    QVERIFY(!about.isVisible());

    // Shown a second time: the same box, the same version and build.
    const QString buildText = build->text();
    about.show();
    QCOMPARE(about.VersionNumberText(), QStringLiteral("V1.01 Build 02022010 "));
    QCOMPARE(build->text(), buildText);
    // close returns true, so the box does not refuse to close.
    QVERIFY(about.close());
    QVERIFY(!about.isVisible());
}

// QTEST_MAIN builds the application object and runs every private slot. The moc include is needed
// because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(DialogsTest)
#include "Dialogs_test.moc"
