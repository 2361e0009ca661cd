#pragma once
// The status bar's gauge of the open playlist's sound data against the module's budget: a bar
// with the figures as its text, red once the playlist holds more than the module takes, hidden
// while no playlist is open.

#include "model/PlayList.h"

#include <QProgressBar>

class CapacityGauge : public QProgressBar {
    Q_OBJECT
public:
    explicit CapacityGauge(QWidget* parent = nullptr);

    // Shows the figures of `list`, or hides while there is none.
    void ShowPlayList(const orlamo::PlayList* list);
};
