/*
 * Adds a browse button to the one-entry frame and accepts the entry only when the filesystem
 * reports it as a directory. Text moves between the core's byte strings and the entry through
 * FromCore and PathToCore. ShownCoreFolder goes along on the way back, so a folder the core
 * supplied returns as the same bytes.
 */
#include "dialogs/SETWavePath_Form.h"

#include "dialogs/UiSeam.h"
#include "views/CoreText.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <filesystem>
#include <system_error>

TForm_SETWavePath::TForm_SETWavePath(UiSeam& seam, QWidget* parent)
    : NameEntryDialog(parent, QStringLiteral("SETWavePath"), QStringLiteral("WavePath :   "),
                      QStringLiteral("ElFolderNameEdit")),
      Seam(seam) {
    setObjectName(QStringLiteral("Form_SETWavePath"));

    Browse = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QString(), this);
    Browse->setObjectName(QStringLiteral("ElFolderNameEdit_Browse"));
    Browse->setToolTip(QStringLiteral("Browse"));
    Browse->setAccessibleName(QStringLiteral("Choose the wave folder"));
    Browse->setAutoDefault(false);
    // Column 2 of the entry's row, to the right of the entry.
    EntryRow()->addWidget(Browse, 0, 2);
    connect(Browse, &QPushButton::clicked, this, &TForm_SETWavePath::BrowseFolder);

    // Runs the rule on the still-empty entry, so OK starts disabled.
    UpdateOkButton();
}

void TForm_SETWavePath::BrowseFolder() {
    // Start where the entry points when it is a folder, else at the desktop.
    QString start = Folder();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The dialog's own title becomes the chooser's caption.
    const QString chosen = Seam.ChooseFolder(this, windowTitle(), start);
    if (!chosen.isEmpty())
        SetFolder(QDir::toNativeSeparators(chosen));
}

void TForm_SETWavePath::SetCoreFolder(const std::string& folder) {
    // Stored before SetFolder, because SetFolder runs the rule at once and the rule passes
    // ShownCoreFolder to PathToCore.
    ShownCoreFolder = folder;
    SetFolder(orlamo::views::FromCore(folder));
}

std::string TForm_SETWavePath::FolderPath() const {
    return orlamo::views::PathToCore(Folder(), ShownCoreFolder);
}

bool TForm_SETWavePath::EntryAcceptable(const QString& text) const {
    std::error_code error;
    // The error_code overload makes a path that cannot be inspected count as no folder instead of
    // throwing.
    return !text.isEmpty() &&
           std::filesystem::is_directory(orlamo::views::PathToCore(text, ShownCoreFolder), error);
}
