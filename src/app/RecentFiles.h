#pragma once
// The archives and playlists opened or saved last, newest first, for the File menu's
// "Recent Files". Kept between runs in the settings' group "Recent".

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

class QSettings;

class RecentFiles {
public:
    static constexpr int Limit = 8;

    // Puts `path` first (once); the list keeps the newest Limit paths.
    void Add(const QString& path);
    // The paths whose files still exist, newest first.
    QStringList Existing() const;
    const QStringList& All() const { return Paths; }

    void Read(QSettings& settings);
    // Adds the list to values written into the settings (nothing while it is empty: the file
    // would not read an empty list back as a list).
    void AddTo(QList<std::pair<QString, QVariant>>& values) const;

private:
    QStringList Paths;
};
