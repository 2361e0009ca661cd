#pragma once
// Long work as the window runs it: the work goes to a thread of its own while the window keeps
// painting; a busy cursor shows at once and, past a short delay, a progress dialog with what the
// work reports and a Cancel button. Until the work ends no command can start: the session
// disables them, input to the window is held back, and the dialog is modal once it shows.

#include "formats/LongWork.h"

#include <QString>
#include <chrono>
#include <functional>

class QWidget;
class UiSeam;

struct LongWorkSettings {
    // How long the busy cursor shows alone before the progress dialog does.
    std::chrono::milliseconds ProgressDelay{500};
    // Stands in for a slow disk in tests (every wave header read waits this long first).
    std::chrono::milliseconds SlowReads{0};
};

// Runs `work` for the command `title` as above; false when the user cancelled it. An exception
// the work throws comes out here, on the window's thread.
bool RunLongWorkInWindow(UiSeam& seam, QWidget& window, const QString& title,
                         const std::function<void(orlamo::LongWork&)>& work,
                         const LongWorkSettings& settings);
