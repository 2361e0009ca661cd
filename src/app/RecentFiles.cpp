/*
 * Keeps the recent paths in memory, newest first. Add cleans each path to an absolute form so that
 * one file appears once, Read rebuilds the list from the settings through Add, and AddTo hands it
 * back for the settings write.
 */
#include "app/RecentFiles.h"

#include "app/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString RecentGroup = QStringLiteral("Recent");
const QString FilesKey = QStringLiteral("Files");
} // namespace

void RecentFiles::Add(const QString& path) {
    if (path.isEmpty())
        return;
    // Cleaning turns a relative or dotted spelling of a path into the same absolute string, so
    // removeAll drops the earlier entry before prepend puts it first.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    Paths.removeAll(clean);
    Paths.prepend(clean);
    while (Paths.size() > Limit)
        Paths.removeLast();
}

QStringList RecentFiles::Existing() const {
    QStringList existing;
    for (const QString& path : Paths)
        if (QFileInfo(path).isFile())
            existing.append(path);
    return existing;
}

void RecentFiles::Read(QSettings& settings) {
    Paths.clear();
    const QStringList stored =
        settings.value(RecentGroup + QLatin1Char('/') + FilesKey).toStringList();
    // Oldest first, so that the newest ends up first again.
    for (auto path = stored.crbegin(); path != stored.crend(); ++path)
        Add(*path);
}

void RecentFiles::AddTo(QList<std::pair<QString, QVariant>>& values) const {
    if (!Paths.isEmpty())
        values.append({RecentGroup + QLatin1Char('/') + FilesKey, Paths});
}
