#pragma once
// The completeness report of the open playlist, shown before a compile would find out: one row per
// finding with its kind, the slots concerned and what is wrong; the findings that would stop the
// compile come first and are marked, the sound findings (worth a look, never a stop) follow.
// "No problems found." when there are none. Below the list, the thresholds the sound findings are
// judged by; "Check Again" closes the report asking for a check with the thresholds shown.

#include "analysis/Completeness.h"
#include "convert/PlayListAudio.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TForm_CheckPlayList : public QDialog {
    Q_OBJECT
public:
    explicit TForm_CheckPlayList(QWidget* parent = nullptr);

    // Column of the findings list.
    enum Column { ColKind, ColSlots, ColStopsCompile, ColMessage, ColumnCount };

    // Fills the dialog with the report on the playlist of this name, and the sound findings when
    // the sound was measured.
    void ShowReport(const QString& playListName, const orlamo::CompletenessReport& report,
                    const std::optional<orlamo::AudioReport>& audio = std::nullopt);

    // The thresholds of the sound findings, as the three fields show them.
    void SetAudioSettings(const orlamo::AudioCheckSettings& settings);
    orlamo::AudioCheckSettings AudioSettings() const;
    // Whether the dialog was closed by "Check Again".
    bool CheckAgainAsked() const { return CheckAgain; }
    // What the sound check measured: the median loudness, or why there are no sound findings.
    QString SoundText() const;

    QTreeWidget* FindingsList() const { return Findings; }
    // The line above the list: the playlist and the count of findings, or "No problems found.".
    QString SummaryText() const;
    // The first slot of the finding the user double-clicked (the dialog then closes with OK), or
    // nullopt when it was closed with OK or Escape.
    std::optional<int> ChosenSlot() const { return Chosen; }

    // "Missing", "Size changed", ...: the kind as the list names it.
    static QString KindCaption(orlamo::FindingKind kind);
    // "Clipping", "Loudness", "Leading silence", "Trailing silence", "Near silent".
    static QString KindCaption(orlamo::AudioFindingKind kind);
    // Slot numbers with runs of three or more joined: {3, 4, 5, 8, 9} gives "3-5, 8, 9".
    static QString SlotsText(const std::vector<int>& numbers);

    QDoubleSpinBox* SpinBox_LoudnessSpread() const { return LoudnessSpread; }
    QDoubleSpinBox* SpinBox_SilenceLimit() const { return SilenceLimit; }
    QDoubleSpinBox* SpinBox_SilenceThreshold() const { return SilenceThreshold; }

private:
    QTreeWidgetItem* AddRow(const QString& kind, const std::vector<int>& slotNumbers,
                            bool stopsCompile, const std::string& message);
    QWidget* BuildThresholds();

    QLabel* Summary = nullptr;
    QTreeWidget* Findings = nullptr;
    QLabel* Sound = nullptr;
    QDoubleSpinBox* LoudnessSpread = nullptr;
    QDoubleSpinBox* SilenceLimit = nullptr;
    QDoubleSpinBox* SilenceThreshold = nullptr;
    QPushButton* ElGB_CheckAgain = nullptr;
    QPushButton* ElGB_Defaults = nullptr;
    QPushButton* ElGB_OK = nullptr;
    std::optional<int> Chosen;
    bool CheckAgain = false;
};
