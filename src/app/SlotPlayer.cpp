/*
 * Plays a queue of slot numbers one sound at a time: Play fills WaitingSlots and starts the first
 * through PlayNext, and each Finished signal of the output starts the next. PlayNext passes over
 * numbers out of range or without a file, while a preview or output failure clears the queue and
 * shows a box through the seam. StateChanged goes out after each start, stop, output change and
 * finish.
 */
#include "app/SlotPlayer.h"

#include "analysis/SlotPreview.h"
#include "dialogs/UiSeam.h"
#include "model/Messages.h"
#include "views/CoreText.h"

#include <algorithm>
#include <exception>

SlotPlayer::SlotPlayer(UiSeam& seam, QWidget* parent,
                       std::function<const orlamo::PlayList*()> playList)
    : Seam(seam), Parent(parent), CurrentPlayList(std::move(playList)) {}

void SlotPlayer::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (Audio)
        Audio->Stop();
    WaitingSlots.clear();
    Audio = std::move(output);
    // An exception from PlayNext is shown in a box here instead of leaving the Qt signal handler.
    connect(Audio.get(), &AudioOutput::Finished, this, [this] {
        try {
            if (!WaitingSlots.isEmpty())
                PlayNext();
        } catch (const std::exception& error) {
            Seam.ShowMessage(Parent, MessageRequest{QString::fromLocal8Bit(error.what()),
                                                    QString::fromLatin1(orlamo::ApplicationTitle),
                                                    MessageButtons::Ok,
                                                    MessageIcon::Critical,
                                                    {}});
        }
        emit StateChanged();
    });
    emit StateChanged();
}

bool SlotPlayer::Playing() const {
    return (Audio && Audio->IsPlaying()) || !WaitingSlots.isEmpty();
}

int SlotPlayer::PlayingSlot() const {
    return Audio && Audio->IsPlaying() ? CurrentSlot : 0;
}

std::optional<double> SlotPlayer::PlayedFraction() const {
    // The played time over the slot's whole length, capped at 1: 500000 µs played of 2000000 gives
    // 0.25.
    if (PlayingSlot() == 0 || CurrentMicroseconds <= 0)
        return std::nullopt;
    const qint64 played = Audio->PlayedMicroseconds();
    if (played < 0)
        return std::nullopt;
    return std::min(1.0, static_cast<double>(played) / CurrentMicroseconds);
}

bool SlotPlayer::Play(const std::vector<int>& slotNumbers) {
    Stop();
    // Stop ran first, so when no device is available nothing stays queued.
    if (!Audio->IsAvailable()) {
        ShowError(QStringLiteral("No sound output device is available: the slot cannot be "
                                 "played."));
        return false;
    }
    WaitingSlots = QList<int>(slotNumbers.begin(), slotNumbers.end());
    const bool started = PlayNext();
    emit StateChanged();
    return started;
}

bool SlotPlayer::PlayNext() {
    // The loop moves on to the next number when there is no playlist, the number lies outside
    // 1..PlayListSlots or the slot holds no file.
    while (!WaitingSlots.isEmpty()) {
        const int number = WaitingSlots.takeFirst();
        const orlamo::PlayList* list = CurrentPlayList();
        if (!list || number < 1 || number > orlamo::PlayListSlots)
            continue;
        if (list->Slot(number).FileName.empty())
            continue;
        const orlamo::SlotPreview preview = orlamo::PreviewSlot(*list, number);
        if (!preview.Ok) {
            WaitingSlots.clear();
            ShowError(orlamo::views::FromCore(preview.Message));
            return false;
        }
        const QByteArray bytes(reinterpret_cast<const char*>(preview.Bytes.data()),
                               static_cast<qsizetype>(preview.Bytes.size()));
        const QString error =
            Audio->Play(bytes, SlotAudioFormat(static_cast<int>(preview.SampleRate), preview.Bits));
        CurrentSlot = number;
        // Bytes times 8 bits times one million, over rate times bits per sample: 88200 bytes at
        // 44100 Hz and 16 bits give 1000000 µs.
        CurrentMicroseconds = static_cast<double>(preview.Bytes.size()) * 8e6 /
                              (static_cast<double>(preview.SampleRate) * preview.Bits);
        if (!error.isEmpty()) {
            // CurrentSlot was set before the check; back to 0 so that no slot counts as current
            // after a failed start.
            CurrentSlot = 0;
            WaitingSlots.clear();
            ShowError(QStringLiteral("Slot %1 cannot be played: %2.").arg(number).arg(error));
            return false;
        }
        return true;
    }
    return false;
}

void SlotPlayer::Stop() {
    WaitingSlots.clear();
    if (Audio)
        Audio->Stop();
    emit StateChanged();
}

void SlotPlayer::ShowError(const QString& text) {
    Seam.ShowMessage(
        Parent, MessageRequest{
                    text, QStringLiteral("ERROR"), MessageButtons::Ok, MessageIcon::Warning, {}});
}
