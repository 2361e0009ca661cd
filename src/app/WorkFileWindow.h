#pragma once
// A read-only window over a work file (.wrk), opened for a work file named on the command line:
// its header figures and occupied slots as `orlamo-cli info` shows them (slot, rate, size, play
// time, offset), Play and Stop on a slot through the audio output, and Extract... of every slot
// as a wave file into a chosen folder, all or none.

#include "formats/WorkFile.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class AudioOutput;
class QLabel;
class QPushButton;
class QTreeWidget;
class UiSeam;

class TFormWorkFile : public QWidget {
    Q_OBJECT
public:
    enum Column { ColSlot, ColRate, ColSize, ColPlayTime, ColOffset, ColumnCount };

    // Shows the work file at `path` as it was checked when the window opened.
    TFormWorkFile(UiSeam& seam, const QString& path, QWidget* parent = nullptr);
    ~TFormWorkFile() override;

    void SetAudioOutput(std::unique_ptr<AudioOutput> output);
    QString FilePath() const { return Path; }
    const orlamo::WorkFileReport& Report() const { return Checked; }

    QTreeWidget* SlotList() const { return Slots; }
    QString SummaryText() const;
    QString StatusText() const;

    // The slot of the selected row, if any.
    std::optional<orlamo::WorkFileSlot> SelectedSlot() const;
    // Plays the selected slot; says so in a box when it cannot.
    void PlaySelected();
    void StopPlaying();
    // Asks for a folder and extracts every slot into it.
    void ExtractSlots();

private:
    void FillSlots();
    void UpdateButtons();
    void ShowProblem(const QString& text);

    UiSeam& Seam;
    QString Path;
    orlamo::WorkFileReport Checked;
    std::unique_ptr<AudioOutput> Output;
    QString LastFolder;

    QLabel* Summary = nullptr;
    QTreeWidget* Slots = nullptr;
    QPushButton* PlayButton = nullptr;
    QPushButton* StopButton = nullptr;
    QPushButton* ExtractButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QLabel* Status = nullptr;
};
