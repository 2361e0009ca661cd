#include "views/CapacityGauge.h"

#include "analysis/Capacity.h"
#include "formats/WorkFile.h"
#include "views/ListViewColumns.h"

#include <algorithm>

namespace {
// The bar turns red once the playlist holds more than the module takes.
const QString OverBudgetStyle =
    QStringLiteral("QProgressBar { color: #b71c1c; font-weight: bold; }"
                   " QProgressBar::chunk { background-color: #d32f2f; }");
// Wide enough for the longest text the gauge shows, over budget.
const QString WidestText =
    QStringLiteral("999,999,999 / 1,000,000 bytes (99999.9 %), over by 999,999,999 bytes "
                   "(about 99999.99 s)");
constexpr int MinimumWidth = 260;
} // namespace

CapacityGauge::CapacityGauge(QWidget* parent) : QProgressBar(parent) {
    setObjectName(QStringLiteral("CapacityMeter"));
    setAccessibleName(QStringLiteral("Capacity"));
    setRange(0, static_cast<int>(orlamo::WorkFileSizeLimit));
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(MinimumWidth);
    setMaximumWidth(fontMetrics().horizontalAdvance(WidestText));
    setVisible(false);
}

void CapacityGauge::ShowPlayList(const orlamo::PlayList* list) {
    if (!list) {
        setVisible(false);
        return;
    }
    const orlamo::PlayListCapacity capacity = orlamo::CapacityFigures(*list);
    setMaximum(static_cast<int>(capacity.Budget));
    setValue(static_cast<int>(
        std::min<std::int64_t>(capacity.Used, static_cast<std::int64_t>(capacity.Budget))));
    // The text holds "%" only before ")", never as one of the bar's placeholders (%p, %v, %m).
    const QString text = orlamo::views::FromCore(capacity.Text);
    setFormat(text);
    setToolTip(text);
    const bool over = capacity.IsOver();
    if (property("over").toBool() != over) {
        setProperty("over", over);
        setStyleSheet(over ? OverBudgetStyle : QString());
    }
    setVisible(true);
}
