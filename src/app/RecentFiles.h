#pragma once
// The archives and playlists opened or saved last, newest first, for the File menu's
// "Recent Files". Kept between runs in the settings' group "Recent".

#include <QString>
#include <QStringList>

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
    // False when the settings file could not be written.
    bool Write(QSettings& settings) const;

private:
    QStringList Paths;
};
