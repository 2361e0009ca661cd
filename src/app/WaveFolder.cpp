#include "app/WaveFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
const QString WaveFolderName = QStringLiteral("Wave");
const char* const OverrideVariable = "ORLAMO_WAVE_FOLDER";

// Whether files can be made in `folder`. On Windows the answer of QFileInfo::isWritable reads only
// the read-only attribute, so that C:\Program Files looks writable to every user; a file made
// there and taken away at once is the true answer.
bool TakesFiles(const QFileInfo& folder) {
#ifdef Q_OS_WIN
    QTemporaryFile probe(QDir(folder.absoluteFilePath()).filePath(QStringLiteral("orlamo-XXXXXX")));
    return folder.isDir() && probe.open();
#else
    return folder.isDir() && folder.isWritable();
#endif
}

WaveFolderDefaults InFolder(const QString& base) {
    const QString clean = QDir::cleanPath(base);
    return {QDir(clean).filePath(WaveFolderName), clean};
}
} // namespace

WaveFolderDefaults DefaultWaveFolder() {
    const QString overridden = qEnvironmentVariable(OverrideVariable);
    if (!overridden.isEmpty()) {
        const QString folder = QDir::cleanPath(QFileInfo(overridden).absoluteFilePath());
        return {folder, QFileInfo(folder).absolutePath()};
    }
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!programFolder.isEmpty()) {
        // Usable when the Wave folder can take files, or can be made when it is missing.
        const WaveFolderDefaults beside = InFolder(programFolder);
        const QFileInfo wave(beside.WaveFolder);
        const QFileInfo program(programFolder);
        if (wave.exists() ? TakesFiles(wave) : TakesFiles(program))
            return beside;
    }
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return InFolder(appData.isEmpty() ? QDir::homePath() : appData);
}
