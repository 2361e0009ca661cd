/*
 * Stands in for the user by answering each UI request from queues the test filled beforehand. Each
 * request is recorded first and then matched against its script. A request with nothing queued
 * goes through Fail, and the caller still returns its cautious answer, so the code under test
 * carries on as if the user had backed out. UnusedScript and ScriptUsedUp read the same queues
 * afterwards to find answers that were never consumed.
 */
#include "support/ScriptedSeam.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTest>

namespace {
// The cautious answer to a box nobody scripted: the one that changes nothing.
int CautiousAnswer(MessageButtons buttons) {
    // Maps each button set to the answer that changes nothing: OK for Ok, No (7) for YesNo and
    // Cancel (2) for YesNoCancel.
    switch (buttons) {
    case MessageButtons::Ok:
        return 1;
    case MessageButtons::YesNo:
        return 7;
    case MessageButtons::YesNoCancel:
        return 2;
    }
    // Reached only for a button value no case names; it falls back to Cancel.
    return 2;
}
} // namespace

void ScriptedSeam::ExpectMessage(const QString& text, int answer) {
    ExpectedMessages.enqueue({text, answer});
}

void ScriptedSeam::AnswerAlways(const QString& text, int answer) {
    StandingAnswers[text] = answer;
}

void ScriptedSeam::OnDialog(const QString& objectName, DialogHandler handler) {
    DialogHandlers[objectName].enqueue(std::move(handler));
}

void ScriptedSeam::QueueFile(const QString& objectName, const QString& path) {
    FileAnswers[objectName].enqueue(path);
}

void ScriptedSeam::QueueFiles(const QString& objectName, const QStringList& paths) {
    FileListAnswers[objectName].enqueue(paths);
}

void ScriptedSeam::QueueFolder(const QString& folder) {
    FolderAnswers.enqueue(folder);
}

QStringList ScriptedSeam::MessageTexts() const {
    QStringList texts;
    for (const ShownMessage& message : Messages)
        texts.append(message.Text);
    return texts;
}

QStringList ScriptedSeam::UnusedScript() const {
    QStringList unused;
    for (const ExpectedMessage& message : ExpectedMessages)
        unused.append(QStringLiteral("box: ") + message.Text);
    // A dialog name is listed once per handler still queued, so two unused handlers for one dialog
    // give two lines.
    for (auto it = DialogHandlers.begin(); it != DialogHandlers.end(); ++it)
        for (qsizetype i = 0; i < it.value().size(); ++i)
            unused.append(QStringLiteral("dialog: ") + it.key());
    for (auto it = FileAnswers.begin(); it != FileAnswers.end(); ++it)
        for (const QString& path : it.value())
            unused.append(QStringLiteral("file chooser %1: %2").arg(it.key(), path));
    for (auto it = FileListAnswers.begin(); it != FileListAnswers.end(); ++it)
        for (const QStringList& paths : it.value())
            unused.append(QStringLiteral("files chooser %1: %2").arg(it.key(), paths.join(u", ")));
    for (const QString& folder : FolderAnswers)
        unused.append(QStringLiteral("folder chooser: ") + folder);
    return unused;
}

// Standing answers can be used any number of times, so they never count as unused here.
bool ScriptedSeam::ScriptUsedUp() const {
    return UnusedScript().isEmpty();
}

// Only the records are cleared; queued answers and standing answers stay for the next part of the
// test.
void ScriptedSeam::ClearRecords() {
    Messages.clear();
    DialogsShown.clear();
    FileRequests.clear();
    FolderRequests.clear();
    OpenedUrls.clear();
    StartedPrograms.clear();
    Unscripted.clear();
}

void ScriptedSeam::Fail(const QString& what) {
    // The description is recorded even when failing is switched off, so a test can inspect
    // Unscripted instead.
    Unscripted.append(what);
    if (FailOnUnscripted)
        QTest::qFail(qPrintable(QStringLiteral("Unscripted: ") + what), __FILE__, __LINE__);
}

int ScriptedSeam::ShowMessage(QWidget*, const MessageRequest& request) {
    ShownMessage shown{request.Text, request.Caption,    request.Buttons, request.Icon, 0,
                       true,         request.ExtraButton};
    // Only the head of the queue is compared, so a box that matches a later entry does not consume
    // it. A queued expectation wins over a standing answer for the same text.
    if (!ExpectedMessages.isEmpty() && ExpectedMessages.head().Text == request.Text) {
        shown.Answer = ExpectedMessages.dequeue().Answer;
    } else if (StandingAnswers.contains(request.Text)) {
        shown.Answer = StandingAnswers.value(request.Text);
    } else {
        shown.Scripted = false;
        shown.Answer = CautiousAnswer(request.Buttons);
        const QString expected = ExpectedMessages.isEmpty()
                                     ? QStringLiteral("no box")
                                     : QStringLiteral("\"%1\"").arg(ExpectedMessages.head().Text);
        Fail(QStringLiteral("box \"%1\" (caption \"%2\"), expected %3")
                 .arg(request.Text, request.Caption, expected));
    }
    // A button the box does not have cannot be pressed.
    if (shown.Answer == ExtraButtonAnswer && request.ExtraButton.isEmpty()) {
        Fail(QStringLiteral("box \"%1\" has no extra button to press").arg(request.Text));
        shown.Answer = CautiousAnswer(request.Buttons);
    }
    Messages.append(shown);
    return shown.Answer;
}

int ScriptedSeam::ExecDialog(QDialog& dialog) {
    const QString name = dialog.objectName();
    DialogsShown.append(name);
    // find is used instead of operator[] so that an unknown dialog name adds no empty queue to the
    // map.
    auto handlers = DialogHandlers.find(name);
    if (handlers == DialogHandlers.end() || handlers.value().isEmpty()) {
        Fail(QStringLiteral("dialog ") + name);
        return QDialog::Rejected;
    }
    const DialogHandler handler = handlers.value().dequeue();
    // Shown as exec would show it, so that rules applied on showing run; not modal here.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    const int result = handler(dialog);
    dialog.hide();
    return result;
}

QString ScriptedSeam::ChooseFile(QWidget*, const FileDialogRequest& request) {
    // The request is recorded before the lookup, so unscripted choosers also appear in
    // FileRequests. An empty return reads as a cancelled chooser.
    FileRequests.append(request);
    auto answers = FileAnswers.find(request.ObjectName);
    if (answers == FileAnswers.end() || answers.value().isEmpty()) {
        Fail(QStringLiteral("file chooser ") + request.ObjectName);
        return {};
    }
    return answers.value().dequeue();
}

QStringList ScriptedSeam::ChooseFiles(QWidget*, const FileDialogRequest& request) {
    FileRequests.append(request);
    auto answers = FileListAnswers.find(request.ObjectName);
    if (answers == FileListAnswers.end() || answers.value().isEmpty()) {
        Fail(QStringLiteral("files chooser ") + request.ObjectName);
        return {};
    }
    return answers.value().dequeue();
}

QString ScriptedSeam::ChooseFolder(QWidget*, const QString&, const QString& startFolder) {
    FolderRequests.append(startFolder);
    if (FolderAnswers.isEmpty()) {
        Fail(QStringLiteral("folder chooser"));
        return {};
    }
    return FolderAnswers.dequeue();
}

bool ScriptedSeam::OpenUrl(const QUrl& url) {
    OpenedUrls.append(url);
    return OpenUrlResult;
}

bool ScriptedSeam::StartDetached(const QString& program, const QStringList& arguments) {
    StartedPrograms.append({program, arguments});
    return StartDetachedResult;
}

bool ScriptedSeam::SetText(QDialog& dialog, const QString& editName, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>(editName);
    if (!edit)
        return false;
    edit->setText(text);
    return true;
}

int ScriptedSeam::ClickButton(QDialog& dialog, const QString& buttonName) {
    auto* button = dialog.findChild<QAbstractButton*>(buttonName);
    // A missing or disabled button is never clicked, which matches what a user could do.
    if (!button || !button->isEnabled())
        return QDialog::Rejected;
    button->click();
    // This is whatever result the click left. If the click did not close the dialog, it is still
    // the Rejected that ExecDialog set.
    return dialog.result();
}

ScriptedSeam::DialogHandler ScriptedSeam::EnterAndOk(const QString& editName, const QString& text) {
    return [editName, text](QDialog& dialog) {
        // The result of SetText is ignored, so OK is clicked even when no edit has that name.
        SetText(dialog, editName, text);
        return ClickButton(dialog, QStringLiteral("ElGB_OK"));
    };
}

ScriptedSeam::DialogHandler ScriptedSeam::Cancel() {
    return [](QDialog& dialog) {
        ClickButton(dialog, QStringLiteral("ElGB_Cancel"));
        // The result is always Rejected, whatever the Cancel click produced.
        return static_cast<int>(QDialog::Rejected);
    };
}

void ScriptedSeam::ShowProgress(QProgressDialog& dialog) {
    ProgressShown.append(dialog.windowTitle() + QStringLiteral(": ") + dialog.labelText());
    dialog.show();
    // The dialog is shown before the hook runs, so the hook sees a visible window and can press
    // its Cancel.
    if (OnProgress)
        OnProgress(dialog);
}
