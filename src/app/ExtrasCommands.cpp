// What the playlist means on the module, answered in the editor: the capacity meter beside the
// totals, Export Slot Map, Check PlayList, and previews of slots as the module will play them
// (Play Wave on a slot, Play From Here, Stop).

#include "app/MainForm.h"

#include "app/AudioOutput.h"
#include "app/ChooserFolder.h"
#include "dialogs/CheckPlayList_Form.h"
#include "analysis/Capacity.h"
#include "analysis/Completeness.h"
#include "analysis/SlotMap.h"
#include "analysis/SlotPreview.h"
#include "views/ListViewColumns.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

using orlamo::views::FromCore;
using orlamo::views::ToCore;

namespace {
// The suffix of the chosen path, not the filter picked, later decides which format is written.
const QString SlotMapFilter = QStringLiteral("CSV File(*.csv);;C Header(*.h)");
const QString CsvSuffix = QStringLiteral("csv");
const QString HeaderSuffix = QStringLiteral("h");
// The bar turns red once the playlist holds more than the module takes.
const QString OverBudgetStyle =
    QStringLiteral("QProgressBar { color: #b71c1c; font-weight: bold; }"
                   " QProgressBar::chunk { background-color: #d32f2f; }");
// Wide enough for the longest text the meter shows, over budget.
const QString WidestMeterText =
    QStringLiteral("999,999,999 / 1,000,000 bytes (99999.9 %), over by 999,999,999 bytes "
                   "(about 99999.99 s)");
// This is only the lower bound; the upper bound comes from the width of WidestMeterText in the
// meter's font.
constexpr int MeterMinimumWidth = 260;

QString SoundErrorCaption() {
    return QStringLiteral("ERROR");
}
} // namespace

// ---- The capacity meter -------------------------------------------------------------------------

void TFormMain::BuildCapacityMeter() {
    // Parented to the status bar and kept hidden until ShowCapacity has a playlist to measure.
    CapacityMeter = new QProgressBar(statusBar());
    CapacityMeter->setObjectName(QStringLiteral("CapacityMeter"));
    CapacityMeter->setAccessibleName(QStringLiteral("Capacity"));
    // This first range is replaced by each playlist's own Budget in ShowCapacity.
    CapacityMeter->setRange(0, static_cast<int>(orlamo::WorkFileSizeLimit));
    CapacityMeter->setTextVisible(true);
    CapacityMeter->setAlignment(Qt::AlignCenter);
    CapacityMeter->setMinimumWidth(MeterMinimumWidth);
    CapacityMeter->setMaximumWidth(CapacityMeter->fontMetrics().horizontalAdvance(WidestMeterText));
    CapacityMeter->setVisible(false);
    // Added as a permanent widget so status messages do not cover it; stretch 1 lets it take spare
    // width up to its maximum.
    statusBar()->addPermanentWidget(CapacityMeter, 1);
}

void TFormMain::ShowCapacity() {
    // Returns quietly when the meter was never built.
    if (!CapacityMeter)
        return;
    if (!ThePlayList) {
        CapacityMeter->setVisible(false);
        return;
    }
    const orlamo::PlayListCapacity capacity = orlamo::CapacityFigures(*ThePlayList);
    CapacityMeter->setMaximum(static_cast<int>(capacity.Budget));
    // The value is clamped to the budget, because the bar cannot show more than its maximum. An
    // over-budget playlist fills the bar, and the text tells by how much.
    CapacityMeter->setValue(static_cast<int>(
        std::min<std::int64_t>(capacity.Used, static_cast<std::int64_t>(capacity.Budget))));
    // The text holds "%" only before ")", never as one of the bar's placeholders (%p, %v, %m).
    const QString text = FromCore(capacity.Text);
    CapacityMeter->setFormat(text);
    CapacityMeter->setToolTip(text);
    const bool over = capacity.IsOver();
    // The style sheet is set only when the over flag flips, so repeated updates do not restyle the
    // widget each time.
    if (CapacityMeter->property("over").toBool() != over) {
        CapacityMeter->setProperty("over", over);
        CapacityMeter->setStyleSheet(over ? OverBudgetStyle : QString());
    }
    CapacityMeter->setVisible(true);
}

// ---- Export Slot Map and Check PlayList ---------------------------------------------------------

void TFormMain::ActPL_ExportSlotMapExecute() {
    if (!ThePlayList)
        return;
    // The last exported path is offered first. Failing that, the playlist's folder and base name
    // with ".csv" is offered, so /lists/alarms.pla gives /lists/alarms.csv.
    QString proposed = FileDialogs.SaveDialogSlotMap;
    if (proposed.isEmpty() && !PlayListPath.isEmpty()) {
        const QFileInfo playList(PlayListPath);
        proposed = playList.dir().filePath(playList.completeBaseName() + QStringLiteral(".csv"));
    }
    const QString path = Seam().ChooseFile(
        this, FileDialogRequest{QStringLiteral("SaveDialogSlotMap"),
                                QStringLiteral("Export Slot Map"), SlotMapFilter, CsvSuffix,
                                ChooserStartFolder({proposed, PlayListPath, CurrentArchivePath()}),
                                proposed, true});
    if (path.isEmpty())
        return;
    // Remembered before the overwrite question, so the path is kept for next time even when the
    // export is declined.
    FileDialogs.SaveDialogSlotMap = path;
    if (QFileInfo::exists(path) &&
        ShowResMessage(orlamo::MessageId::CoverFile, orlamo::MessageId::Warning,
                       MessageButtons::YesNo, MessageIcon::Question) != orlamo::ButtonResult::Yes)
        return;
    // Only a ".h" suffix, in any letter case, gives a C header; every other suffix, and no suffix
    // at all, writes CSV.
    const orlamo::SlotMapFormat format =
        QFileInfo(path).suffix().compare(HeaderSuffix, Qt::CaseInsensitive) == 0
            ? orlamo::SlotMapFormat::CHeader
            : orlamo::SlotMapFormat::Csv;
    const std::string error =
        orlamo::ExportSlotMap(ToCore(path), orlamo::MakeSlotMap(*ThePlayList, &TheLibrary), format);
    if (!error.empty())
        ShowTextMessage(
            QStringLiteral("The slot map %1 was not written.\n\n%2").arg(path, FromCore(error)),
            FromCore(orlamo::ResString(orlamo::MessageId::Warning)), MessageButtons::Ok,
            MessageIcon::Warning);
}

void TFormMain::ActPL_CheckPlayListExecute() {
    if (!ThePlayList)
        return;
    // The report form is created once and reused for every later check.
    if (!CheckPlayListForm)
        CheckPlayListForm = new TForm_CheckPlayList(this);
    CheckPlayListForm->ShowReport(FromCore(ThePlayList->Name),
                                  orlamo::CheckPlayList(*ThePlayList, &TheLibrary));
    Seam().ExecDialog(*CheckPlayListForm);
}

// ---- Previews -----------------------------------------------------------------------------------

void TFormMain::SetAudioOutput(std::unique_ptr<AudioOutput> output) {
    // The old output is stopped before it is replaced, and the queue is emptied, so no slot meant
    // for the old output plays on the new one.
    if (AudioPtr)
        AudioPtr->Stop();
    WaitingSlots.clear();
    AudioPtr = std::move(output);
    // Finished is handled inside RunGuarded, so an error raised while the next slot starts is
    // shown instead of escaping the signal handler.
    connect(AudioPtr.get(), &AudioOutput::Finished, this,
            [this] { RunGuarded([this] { PreviewFinished(); }); });
    UpdateActions();
}

bool TFormMain::Playing() const {
    // This is also true in the gap between one slot's end and the next one's start, while
    // WaitingSlots still holds numbers.
    return (AudioPtr && AudioPtr->IsPlaying()) || !WaitingSlots.isEmpty();
}

bool TFormMain::PlaySlots(const QList<int>& slotNumbers) {
    // Any running sequence is stopped first, so the new list replaces it instead of joining it.
    StopPlaying();
    if (!Audio().IsAvailable()) {
        ShowTextMessage(QStringLiteral("No sound output device is available: the slot cannot be "
                                       "played."),
                        SoundErrorCaption(), MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    WaitingSlots = slotNumbers;
    const bool started = PlayNextSlot();
    UpdateActions();
    return started;
}

bool TFormMain::PlayNextSlot() {
    while (!WaitingSlots.isEmpty()) {
        // Slots are taken from the front, so they play in the order given. Numbers out of range,
        // or any number when there is no playlist, are dropped without a message.
        const int number = WaitingSlots.takeFirst();
        if (!ThePlayList || number < 1 || number > orlamo::PlayListSlots)
            continue;
        // A slot emptied while the ones before it played is passed over.
        if (ThePlayList->Slot(number).FileName.empty())
            continue;
        const orlamo::SlotPreview preview = orlamo::PreviewSlot(*ThePlayList, number);
        // A preview failure ends the whole sequence: the remaining slots are discarded and the
        // reason is shown.
        if (!preview.Ok) {
            WaitingSlots.clear();
            ShowTextMessage(FromCore(preview.Message), SoundErrorCaption(), MessageButtons::Ok,
                            MessageIcon::Warning);
            return false;
        }
        const QByteArray bytes(reinterpret_cast<const char*>(preview.Bytes.data()),
                               static_cast<qsizetype>(preview.Bytes.size()));
        const QString error = Audio().Play(
            bytes, SlotAudioFormat(static_cast<int>(preview.SampleRate), preview.Bits));
        if (!error.isEmpty()) {
            WaitingSlots.clear();
            ShowTextMessage(QStringLiteral("Slot %1 cannot be played: %2.").arg(number).arg(error),
                            SoundErrorCaption(), MessageButtons::Ok, MessageIcon::Warning);
            return false;
        }
        // Starts one slot per call; the next one starts when Finished reaches PreviewFinished.
        return true;
    }
    // Reached when every remaining number was skipped, so nothing was started.
    return false;
}

void TFormMain::PreviewFinished() {
    // Moves the queue on after each slot ends; a failure inside PlayNextSlot clears the queue,
    // which ends the sequence.
    if (!WaitingSlots.isEmpty())
        PlayNextSlot();
    UpdateActions();
}

void TFormMain::StopPlaying() {
    WaitingSlots.clear();
    if (AudioPtr)
        AudioPtr->Stop();
    UpdateActions();
}

void TFormMain::ActPL_PlayFromHereExecute() {
    if (!ThePlayList)
        return;
    const QList<int> rows = SelectedRows(VoiceListKind::PlayList);
    // Only the first selected row counts. Rows are 0-based and slots 1-based, so row 4 starts from
    // slot 5; with nothing selected, playback starts at slot 1.
    const int first = rows.isEmpty() ? 1 : rows.first() + 1;
    QList<int> occupied;
    // Only slots with a FileName are queued; PlayNextSlot tests again in case one is emptied
    // during playback.
    for (int number = first; number <= orlamo::PlayListSlots; ++number)
        if (!ThePlayList->Slot(number).FileName.empty())
            occupied.append(number);
    if (occupied.isEmpty()) {
        ShowTextMessage(QStringLiteral("No slot from slot %1 on holds a voice.").arg(first),
                        FromCore(orlamo::ResString(orlamo::MessageId::Warning)), MessageButtons::Ok,
                        MessageIcon::Warning);
        return;
    }
    PlaySlots(occupied);
}

void TFormMain::ActTool_StopPlayingExecute() {
    StopPlaying();
}
