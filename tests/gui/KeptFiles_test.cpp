// What the window keeps of the user's files: an archive another program changed since it was
// opened is not overwritten without asking, and 8-bit names, descriptions and folders go through
// Edit Voice and Save Archive byte for byte where the user did not change them.

#include "app/MainForm.h"
#include "formats/ArchiveFile.h"
#include "support/GuiFixture.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/ListViewColumns.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

using namespace scenes;
using orlamo::views::FromCore;
using orlamo::views::ToCore;

namespace {
const QString AddVoiceForm = QStringLiteral("Form_AddVoiceSlice");

// Files named in bytes Qt cannot spell are read, written and removed through the core's paths.
std::string ReadCore(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

void WriteCore(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Removes a folder when the test ends, pass or fail (QTemporaryDir cannot name it).
struct RemovedAtEnd {
    std::string Folder;
    ~RemovedAtEnd() {
        std::error_code error;
        std::filesystem::remove_all(Folder, error);
    }
};

// Opens the archive file at `path` with File -> Open Archive.
bool OpenArchiveFile(GuiFixture& fixture, TFormMain& window, const QString& path) {
    fixture.Seam().QueueFile(QStringLiteral("OpenDialog_Archive"), path);
    return Trigger(window, "ActFile_OpenArchive") && window.CurrentArchivePath() == path;
}
} // namespace

class KeptFilesTest : public QObject {
    Q_OBJECT
private slots:
    void ChangedArchiveIsOverwrittenOnlyWhenTheUserSaysSo();
    void EightBitTextsSurviveEditVoiceAndSave();
};

void KeptFilesTest::ChangedArchiveIsOverwrittenOnlyWhenTheUserSaysSo() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenArchive(window, QStringLiteral("Station"),
                {{QStringLiteral("Doors"),
                  {WaveVoice(fixture, QStringLiteral("open.wav"), 3000, QStringLiteral("Open"))}}});
    const QString path = fixture.Path(QStringLiteral("station.arh"));
    QVERIFY(orlamo::SaveArchive(ToCore(path), window.Library()).Ok);
    QVERIFY(OpenArchiveFile(fixture, window, path));
    window.SetArchiveModified(true);

    const QByteArray other("[Class]\nArchiveName=Elsewhere\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(other);
    file.close();
    const QString question =
        path + QStringLiteral(" was changed by another program since it was opened. Overwrite it?");

    fixture.Seam().ExpectMessage(question, 7); // No
    QVERIFY(Trigger(window, "ActFile_SaveArchive"));
    QCOMPARE(FileBytes(path), other);
    QVERIFY(window.ArchiveModified());

    fixture.Seam().ExpectMessage(question, 6); // Yes
    QVERIFY(Trigger(window, "ActFile_SaveArchive"));
    QVERIFY(!window.ArchiveModified());
    QCOMPARE(orlamo::LoadArchive(ToCore(path)).Archive.BinAt(0).Name, std::string("Doors"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
}

void KeptFilesTest::EightBitTextsSurviveEditVoiceAndSave() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // A wave in a folder whose name holds byte 0xE9, as a Windows-1252 system names it.
    const std::string root = ToCore(fixture.Root());
    const std::string folder = root + "/Caf\xe9";
    std::filesystem::create_directories(folder);
    const RemovedAtEnd removed{folder};
    const std::string wavePath = folder + "/r\xe9"
                                          "ception.wav";
    orlamo::WAVE_DPTR voice =
        WaveVoice(fixture, QStringLiteral("source.wav"), 3000, QStringLiteral("x"));
    WriteCore(wavePath, ReadCore(voice.FullPath));
    voice.FileName = "r\xe9"
                     "ception.wav";
    voice.FullPath = wavePath;
    voice.VoiceName = "Entr\xe9\x65";
    voice.Descripition = "Caf\xe9 \x93noir\x94";
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), {voice}}});
    window.Library().BinAt(0).Name = "S\xe9jour";
    const std::string archive = root + "/gare.arh";
    QVERIFY(orlamo::SaveArchive(archive, window.Library()).Ok);
    const std::string original = ReadCore(archive);
    QVERIFY(OpenArchiveFile(fixture, window, FromCore(archive)));

    ClickLibraryNode(window, 1);
    // Shown readably: the bytes read as Windows-1252.
    QCOMPARE(BinNames(window), QStringList{QStringLiteral("S\u00e9jour")});
    QCOMPARE(Cell(window.LView_Archive, 0, orlamo::views::ColDescription),
             QStringLiteral("Caf\u00e9 \u201cnoir\u201d"));
    window.SelectRows(VoiceListKind::Archive, {0});
    OpenListPopup(window);
    bool okEnabled = false;
    QString locationShown;
    fixture.Seam().OnDialog(AddVoiceForm, [&](QDialog& dialog) {
        okEnabled = dialog.findChild<QPushButton*>(QStringLiteral("ElGB_OK"))->isEnabled();
        locationShown = dialog.findChild<QLineEdit*>(QStringLiteral("ElEdit_FilePath"))->text();
        ScriptedSeam::SetText(dialog, QStringLiteral("ElEdit_VoiceName"),
                              QStringLiteral("Sortie \u00e9t\u00e9"));
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
    });
    QVERIFY(Trigger(window, "ActVoice_EditVoice"));
    QVERIFY(okEnabled);
    QCOMPARE(locationShown, FromCore(root) + QStringLiteral("/Caf\u00e9/r\u00e9ception.wav"));
    QVERIFY(Trigger(window, "ActFile_SaveArchive"));

    // Only the name changed, stored in the file's own code page.
    std::string expected = original;
    const std::string oldName = "VoiceName=Entr\xe9\x65";
    const std::size_t at = expected.find(oldName);
    QVERIFY(at != std::string::npos);
    expected.replace(at, oldName.size(), "VoiceName=Sortie \xe9t\xe9");
    QCOMPARE(ReadCore(archive), expected);
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
}

QTEST_MAIN(KeptFilesTest)
#include "KeptFiles_test.moc"
