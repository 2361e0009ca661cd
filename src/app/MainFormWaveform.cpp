// TFormMain: the waveform strip under the list views, and the sound checks of Check PlayList.

#include "app/MainForm.h"

#include "app/Settings.h"
#include "app/SlotPlayer.h"
#include "app/SoundCheckSettings.h"
#include "convert/PlayListAudio.h"
#include "views/WaveformStrip.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>

namespace {
// How often the cursor moves while a preview plays.
constexpr int CursorMilliseconds = 40;
} // namespace

WaveformStrip* TFormMain::BuildWaveform(QWidget* parent) {
    Waveform = new WaveformStrip(parent);
    WaveformCursorTimer = new QTimer(this);
    WaveformCursorTimer->setInterval(CursorMilliseconds);
    connect(WaveformCursorTimer, &QTimer::timeout, this, [this] { UpdateWaveformCursor(); });
    return Waveform;
}

void TFormMain::ConnectWaveform() {
    const auto update = [this] { RunGuarded([this] { UpdateWaveform(); }); };
    // Redrawn when the selection changes, when the rows it selects change under it, and when the
    // other list view takes the pane.
    for (QTreeView* view : {LView_Archive, LView_PL}) {
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, update);
        QAbstractItemModel* model = view->model();
        connect(model, &QAbstractItemModel::modelReset, this, update);
        connect(model, &QAbstractItemModel::rowsInserted, this, update);
        connect(model, &QAbstractItemModel::rowsRemoved, this, update);
        connect(model, &QAbstractItemModel::dataChanged, this, update);
    }
    connect(ListViews, &QStackedWidget::currentChanged, this, update);
    connect(Player.get(), &SlotPlayer::StateChanged, this, [this] {
        if (Player->Playing())
            WaveformCursorTimer->start();
        else
            WaveformCursorTimer->stop();
        UpdateWaveformCursor();
    });
}

void TFormMain::UpdateWaveform() {
    // The window being taken down empties its views and pane; there is nothing left to draw.
    if (Destroyed)
        return;
    const std::string path = Session().SelectedWavePath();
    if (path != Waveform->WavePath() || !path.empty())
        Waveform->ShowWave(path);
    UpdateWaveformCursor();
}

void TFormMain::UpdateWaveformCursor() {
    if (Destroyed)
        return;
    // The cursor shows while the slot playing is the wave the strip shows.
    const int slot = Player->PlayingSlot();
    const bool shown = slot != 0 && PlayList() && !Waveform->WavePath().empty() &&
                       PlayList()->Slot(slot).FullPath == Waveform->WavePath();
    Waveform->SetCursor(shown ? Player->PlayedFraction() : std::nullopt);
}

void TFormMain::ConnectSoundChecks() {
    Session().MeasurePlayListAudio = [](const orlamo::PlayList& list,
                                        const orlamo::AudioCheckSettings& settings) {
        return orlamo::CheckPlayListAudio(list, settings);
    };
    Session().AudioChecksChanged = [this](const orlamo::AudioCheckSettings& settings) {
        if (SettingsStore && !Settings::WriteSoundChecks(*SettingsStore, settings))
            ReportSettingsWriteFailure();
    };
}
