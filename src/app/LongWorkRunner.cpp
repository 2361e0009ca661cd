#include "app/LongWorkRunner.h"

#include "dialogs/UiSeam.h"
#include "views/CoreText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTimer>
#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <thread>

namespace {

// How often the dialog takes the work's latest report.
constexpr int RefreshMilliseconds = 100;

std::unique_ptr<QProgressDialog> MakeProgressDialog(QWidget& window, const QString& title) {
    auto dialog = std::make_unique<QProgressDialog>(&window);
    dialog->setObjectName(QStringLiteral("LongWorkProgress"));
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setCancelButtonText(QStringLiteral("Cancel"));
    // The dialog shows when the seam shows it and goes when the work ends, never on its own.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(std::numeric_limits<int>::max());
    dialog->setMinimumWidth(420);
    dialog->setLabelText(title);
    return dialog;
}

void ShowStep(QProgressDialog& dialog, const orlamo::WorkStep& step) {
    // Until the work first reports, the label names the command.
    if (!step.Doing.empty())
        dialog.setLabelText(orlamo::views::FromCore(orlamo::WorkStepText(step)));
    // Without a total the bar only says that something is happening.
    const int maximum =
        step.Total == 0
            ? 0
            : static_cast<int>(std::min<std::size_t>(step.Total, std::numeric_limits<int>::max()));
    const int value =
        static_cast<int>(std::min<std::size_t>(step.Done, static_cast<std::size_t>(maximum)));
    if (dialog.maximum() != maximum)
        dialog.setRange(0, maximum);
    if (dialog.value() != value)
        dialog.setValue(value);
}

} // namespace

bool RunLongWorkInWindow(UiSeam& seam, QWidget& window, const QString& title,
                         const std::function<void(orlamo::LongWork&)>& work,
                         const LongWorkSettings& settings) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    orlamo::LongWork progress;
    progress.SlowReads = settings.SlowReads;
    std::exception_ptr failure;
    std::atomic<bool> finished{false};
    QObject wake; // lives on this thread: what the worker posts to end the wait at once
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        finished.store(true);
        QMetaObject::invokeMethod(
            &wake, [] {}, Qt::QueuedConnection);
    });

    QTimer refresh; // wakes the wait to show the dialog and the latest report
    refresh.start(RefreshMilliseconds);
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> dialog;
    QEventLoop loop;
    while (!finished.load()) {
        if (!dialog && clock.elapsed() >= settings.ProgressDelay.count()) {
            dialog = MakeProgressDialog(window, title);
            // Cancel, Escape and closing the dialog all ask the work to stop.
            QObject::connect(dialog.get(), &QProgressDialog::canceled, &wake,
                             [&progress] { progress.Cancel(); });
            QObject::connect(dialog.get(), &QDialog::rejected, &wake,
                             [&progress] { progress.Cancel(); });
            ShowStep(*dialog, progress.LatestStep());
            seam.ShowProgress(*dialog);
        } else if (dialog) {
            ShowStep(*dialog, progress.LatestStep());
        }
        // Until the modal dialog stands over the window, the window's input waits for the end:
        // the window paints, but nothing in it can be started.
        const bool dialogShown = dialog && dialog->isVisible();
        loop.processEvents(
            (dialogShown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) |
            QEventLoop::WaitForMoreEvents);
    }
    worker.join();
    dialog.reset();
    if (failure)
        std::rethrow_exception(failure);
    return !progress.Cancelled();
}
