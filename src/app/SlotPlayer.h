#pragma once
// Plays slots of the open playlist one after another, as the module would play them: the bytes
// the work file carries for each slot, at the slot's rate and sample size. A slot emptied while
// the ones before it played is passed over; a slot that cannot be played ends the queue with a
// box that says why.

#include "app/AudioOutput.h"
#include "model/PlayList.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class UiSeam;

class SlotPlayer : public QObject {
    Q_OBJECT
public:
    // `playList` gives the open playlist at the moment a slot's turn comes (nullptr: none).
    SlotPlayer(UiSeam& seam, QWidget* parent, std::function<const orlamo::PlayList*()> playList);

    // Sounds go here; the Qt output unless another is installed (tests install a fake).
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& Output() const { return *Audio; }

    // Plays the slots in order; false (after saying why) when nothing could start.
    bool Play(const std::vector<int>& slotNumbers);
    void Stop();
    // A preview is playing or waiting for its turn.
    bool Playing() const;
    // The slot whose sound plays now, 0 when none.
    int PlayingSlot() const;
    // How far the sound of PlayingSlot() has played, 0 to 1; nullopt when not known.
    std::optional<double> PlayedFraction() const;

signals:
    // Playing() may have changed.
    void StateChanged();

private:
    bool PlayNext();
    void ShowError(const QString& text);

    UiSeam& Seam;
    QWidget* Parent;
    std::function<const orlamo::PlayList*()> CurrentPlayList;
    std::unique_ptr<AudioOutput> Audio;
    QList<int> WaitingSlots;
    int CurrentSlot = 0;
    double CurrentMicroseconds = 0; // the length of the sound of CurrentSlot
};
