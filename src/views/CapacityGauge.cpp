#include "views/CapacityGauge.h"

#include "analysis/Capacity.h"
#include "formats/WorkFile.h"
#include "views/ListViewColumns.h"

#include <QFontMetrics>
#include <algorithm>

namespace {
// Over budget the whole bar is filled: white bold text on a dark red bar reads well.
const QString OverBudgetStyle =
    QStringLiteral("QProgressBar { color: #ffffff; font-weight: bold; background-color: #8e0000;"
                   " border: 1px solid #5c0000; text-align: center; }"
                   " QProgressBar::chunk { background-color: #b71c1c; }");
constexpr int MinimumWidth = 260;
// Room for the frame and a little air on both sides of the text.
constexpr int TextPadding = 24;
} // namespace

CapacityGauge::CapacityGauge(QWidget* parent) : QProgressBar(parent) {
    setObjectName(QStringLiteral("CapacityMeter"));
    setAccessibleName(QStringLiteral("Capacity"));
    setRange(0, static_cast<int>(orlamo::WorkFileSizeLimit));
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(MinimumWidth);
    setVisible(false);
}

int CapacityGauge::WidthForText(const QString& text, bool bold) const {
    QFont measured = font();
    measured.setBold(bold);
    return QFontMetrics(measured).horizontalAdvance(text) + TextPadding;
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
    setAccessibleDescription(text);
    const bool over = capacity.IsOver();
    if (property("over").toBool() != over) {
        setProperty("over", over);
        setStyleSheet(over ? OverBudgetStyle : QString());
    }
    // The text is measured in the font it is drawn in (bold over budget), so neither end is cut
    // and the neighbouring panels cannot squeeze it.
    setMinimumWidth(std::max(MinimumWidth, WidthForText(text, over)));
    setVisible(true);
}
