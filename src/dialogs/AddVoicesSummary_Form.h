#pragma once
// What Add Voices did, shown once at its end: a line of counts and one row per file with what
// became of it (added, converted, left out as a duplicate, refused) and why.

#include "session/UserPort.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;

class TForm_AddVoicesSummary : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AddVoicesSummary(QWidget* parent = nullptr);

    enum Column { ColFile, ColResult, ColReason, ColumnCount };

    void ShowSummary(const orlamo::AddVoicesSummary& summary);

    // "Added 3 voices to bin Doors, 1 converted; 1 left out as duplicates; 2 refused."
    QString SummaryText() const;
    QTreeWidget* FilesList() const { return Files; }

private:
    QLabel* Summary = nullptr;
    QTreeWidget* Files = nullptr;
    QPushButton* ElGB_OK = nullptr;
};
