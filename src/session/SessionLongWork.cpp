// Work a person waits for: every command is disabled while it runs, and what it finished says so.

#include "session/EditorSession.h"

#include <chrono>

namespace orlamo {

namespace {
// Enables the commands again however the work ends, an exception included.
class BusyScope {
public:
    BusyScope(bool& busy, SessionView& view) : Busy(busy), View(view) {
        Busy = true;
        View.CommandStateChanged();
    }
    ~BusyScope() {
        Busy = false;
        View.CommandStateChanged();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& Busy;
    SessionView& View;
};
} // namespace

bool EditorSession::RunLongWork(const std::string& title,
                                const std::function<void(LongWork&)>& work) {
    const BusyScope busy(LongWorkRunning, View);
    return Port.RunLongWork(title, work);
}

void EditorSession::SayOpened(int voices, std::chrono::steady_clock::duration took) {
    // Tenths of a second, written with a point whatever the locale.
    const auto tenths = std::chrono::round<std::chrono::milliseconds>(took).count() / 100;
    View.CommandDone("Opened " + GroupedNumber(static_cast<std::uint64_t>(voices)) +
                     (voices == 1 ? " voice in " : " voices in ") + std::to_string(tenths / 10) +
                     "." + std::to_string(tenths % 10) + " s");
}

} // namespace orlamo
