/*
 * Shows the real Qt boxes and dialogs behind the seam. Each QtUiSeam method builds the matching
 * box or dialog, runs it modally and turns the outcome into the plain values callers expect. Those
 * are numeric answer codes, an empty string or list for a cancel, and a bool for desktop
 * hand-offs. FilterSuffix serves ChooseFile, deriving a default suffix from whichever filter the
 * user picks. ShowProgress is the base class's own default, which QtUiSeam keeps.
 */
#include "dialogs/UiSeam.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QUrl>

namespace {
// "C Header(*.h)" gives "h"; a filter without one plain "*.x" pattern gives `fallback`.
QString FilterSuffix(const QString& filter, const QString& fallback) {
    // The last pair of parentheses counts. For "C Header(*.h)", open is 8 and close is 12, so the
    // pattern is mid(9, 3) = "*.h".
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    // Either parenthesis missing, or ')' coming before '(', gives the fallback.
    if (open < 0 || close < open)
        return fallback;
    const QString pattern = filter.mid(open + 1, close - open - 1).trimmed();
    // A space means several patterns, as in "*.h *.hpp", and none of them is chosen.
    if (!pattern.startsWith(QLatin1String("*.")) || pattern.contains(QLatin1Char(' ')))
        return fallback;
    const QString suffix = pattern.mid(2);
    // "*.*" leaves "*", so a filter such as "All File(*.*)" keeps the fallback.
    if (suffix.isEmpty() || suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')))
        return fallback;
    return suffix;
}
} // namespace

int QtUiSeam::ShowMessage(QWidget* parent, const MessageRequest& request) {
    QMessageBox box(parent);
    box.setWindowTitle(request.Caption);
    box.setText(request.Text);
    switch (request.Icon) {
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (request.Buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    QAbstractButton* extra = nullptr;
    if (!request.ExtraButton.isEmpty()) {
        // An ActionRole button is not one of the standard buttons, so it is recognised below by
        // clickedButton rather than by exec's value.
        extra = box.addButton(request.ExtraButton, QMessageBox::ActionRole);
        // Escape keeps meaning the cautious answer, as it does without the extra button.
        box.setEscapeButton(request.Buttons == MessageButtons::Ok      ? QMessageBox::Ok
                            : request.Buttons == MessageButtons::YesNo ? QMessageBox::No
                                                                       : QMessageBox::Cancel);
    }
    // For standard buttons, exec returns the QMessageBox value of the button pressed.
    const int pressed = box.exec();
    if (extra && box.clickedButton() == extra)
        return ExtraButtonAnswer;
    // Maps Qt's values to the seam's codes: 6 Yes, 7 No, 1 OK.
    switch (pressed) {
    case QMessageBox::Yes:
        return 6;
    case QMessageBox::No:
        return 7;
    case QMessageBox::Ok:
        return 1;
    default:
        // Cancel and any other outcome answer 2, except in an OK-only box, which answers 1 however
        // it is closed.
        return request.Buttons == MessageButtons::Ok ? 1 : 2;
    }
}

int QtUiSeam::ExecDialog(QDialog& dialog) {
    // A plain pass-through, so a scripted seam can answer the dialog instead.
    return dialog.exec();
}

QString QtUiSeam::ChooseFile(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, request.Caption, request.Directory, request.Filter);
    dialog.setObjectName(request.ObjectName);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening accepts only an existing file; saving may name a new one.
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The editor asks its own overwrite question, with its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.DefaultSuffix.isEmpty()) {
        dialog.setDefaultSuffix(request.DefaultSuffix);
        // A name typed without a suffix takes the suffix of the filter chosen for it, when that
        // filter names one; "All File(*.*)" keeps the default.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &request](const QString& filter) {
                             // Choosing "Archive File(*.arh)" sets the suffix to "arh"; a filter
                             // without a single plain pattern restores request.DefaultSuffix.
                             dialog.setDefaultSuffix(FilterSuffix(filter, request.DefaultSuffix));
                         });
    }
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    // A rejected dialog and an empty selection both give an empty string, which callers read as a
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QStringList QtUiSeam::ChooseFiles(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, request.Caption, request.Directory, request.Filter);
    dialog.setObjectName(request.ObjectName);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFiles lets several existing files be picked in one go.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtUiSeam::ChooseFolder(QWidget* parent, const QString& caption,
                               const QString& startFolder) {
    // Qt's static chooser returns an empty string when cancelled.
    return QFileDialog::getExistingDirectory(parent, caption, startFolder);
}

bool QtUiSeam::OpenUrl(const QUrl& url) {
    // False when the desktop could not open the address.
    return QDesktopServices::openUrl(url);
}

bool QtUiSeam::StartDetached(const QString& program, const QStringList& arguments) {
    // Returns as soon as the program is launched, without waiting for it to finish.
    return QProcess::startDetached(program, arguments);
}

// QtUiSeam keeps this default. show() returns at once, so the caller goes on with its work while
// the modal dialog stays up and blocks the other windows.
void UiSeam::ShowProgress(QProgressDialog& dialog) {
    dialog.show();
}
