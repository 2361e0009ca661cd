#pragma once
// The status bar's gauge of the open playlist's sound data against the module's budget: a bar
// with the figures as its text, dark red with white text once the playlist holds more than
// the module takes, always wide enough for its whole text (also in its tooltip), hidden
// while no playlist is open.

#include "model/PlayList.h"

#include <QProgressBar>

class CapacityGauge : public QProgressBar {
    Q_OBJECT
public:
    explicit CapacityGauge(QWidget* parent = nullptr);

    // Shows the figures of `list`, or hides while there is none.
    void ShowPlayList(const orlamo::PlayList* list);

private:
    // The width the bar needs to show `text` whole, in the normal or the bold font.
    int WidthForText(const QString& text, bool bold) const;
};
