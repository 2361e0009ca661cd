/*
 * Shows the outcome of checking a playlist. ShowReport fills a list with one row per completeness
 * finding and, when sound was measured, one per audio finding. It writes a summary line and a line
 * on the measured sound, and makes the first row current. The dialog closes in three ways, all
 * through accept: OK; a double click on a finding, which records that finding's first slot in
 * Chosen; and Check Again, which sets CheckAgain so the caller can read AudioSettings and check
 * again. ShowReport resets both flags, so one dialog can be reused across checks.
 */
#include "dialogs/CheckPlayList_Form.h"

#include "views/CoreText.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int ListMinimumWidth = 640;
constexpr int ListMinimumHeight = 220;
constexpr int KindColumnWidth = 130;
constexpr int SlotsColumnWidth = 90;
constexpr int StopsColumnWidth = 95;

// Without keyboard tracking, a typed value is taken when editing ends (Enter or focus leaving),
// not at each keystroke.
QDoubleSpinBox* MakeSpinBox(QWidget* parent, const QString& name, const QString& accessibleName,
                            double minimum, double maximum, int decimals, double step,
                            const QString& suffix) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setRange(minimum, maximum);
    box->setDecimals(decimals);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    box->setKeyboardTracking(false);
    return box;
}
} // namespace

TForm_CheckPlayList::TForm_CheckPlayList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_CheckPlayList"));
    setWindowTitle(QStringLiteral("Check PlayList"));
    setModal(true);

    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("ElLabel_Summary"));
    // Plain text, so a playlist name in the summary is shown exactly as written, even if it looks
    // like markup.
    Summary->setTextFormat(Qt::PlainText);
    Summary->setWordWrap(true);

    Findings = new QTreeWidget(this);
    Findings->setObjectName(QStringLiteral("FindingsList"));
    Findings->setAccessibleName(QStringLiteral("Findings"));
    Findings->setColumnCount(ColumnCount);
    Findings->setHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Slots"),
                               QStringLiteral("Stops Compile"), QStringLiteral("Message")});
    Findings->setRootIsDecorated(false);
    // One line per finding at a uniform height; a long message is cut and can be read in full in
    // the tooltip AddRow sets.
    Findings->setUniformRowHeights(true);
    Findings->setWordWrap(false);
    Findings->setSelectionMode(QAbstractItemView::SingleSelection);
    Findings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Findings->setAllColumnsShowFocus(true);
    Findings->setMinimumSize(ListMinimumWidth, ListMinimumHeight);
    Findings->header()->setStretchLastSection(true);
    Findings->setColumnWidth(ColKind, KindColumnWidth);
    Findings->setColumnWidth(ColSlots, SlotsColumnWidth);
    Findings->setColumnWidth(ColStopsCompile, StopsColumnWidth);

    ElGB_OK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    ElGB_OK->setObjectName(QStringLiteral("ElGB_OK"));
    ElGB_OK->setDefault(true);
    connect(ElGB_OK, &QPushButton::clicked, this, &QDialog::accept);
    // A double click on a finding closes the report and shows its first slot in the playlist.
    Findings->setToolTip(QStringLiteral("Double-click a finding to show its slot"));
    // A row only carries UserRole data on its Slots column when its finding names a slot. A double
    // click on a row without slots therefore does nothing and leaves the dialog open; otherwise
    // Chosen takes the first slot listed, and exec returns Accepted as it would for OK.
    connect(Findings, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QVariant slot = item->data(ColSlots, Qt::UserRole);
        if (!slot.isValid())
            return;
        Chosen = slot.toInt();
        accept();
    });

    Sound = new QLabel(this);
    Sound->setObjectName(QStringLiteral("ElLabel_Sound"));
    Sound->setTextFormat(Qt::PlainText);
    Sound->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ElGB_OK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(Findings, 1);
    layout->addWidget(Sound);
    // BuildThresholds creates the spin boxes that SetAudioSettings and AudioSettings dereference,
    // so it must run within construction before either is called.
    layout->addWidget(BuildThresholds());
    layout->addLayout(buttons);
}

QWidget* TForm_CheckPlayList::BuildThresholds() {
    auto* group = new QGroupBox(QStringLiteral("Sound checks"), this);
    group->setObjectName(QStringLiteral("GroupBox_SoundChecks"));
    // Spin box ranges: loudness spread 0.1 to 100 LU with one decimal and steps of 0.5; silence
    // limit 0 to 3600000 ms in whole milliseconds and steps of 50; threshold -120 to -1 dBFS with
    // one decimal. QDoubleSpinBox clamps setValue to its range, so a setting outside it is shown,
    // and read back, clamped.
    LoudnessSpread = MakeSpinBox(group, QStringLiteral("SpinBox_LoudnessSpread"),
                                 QStringLiteral("Loudness spread from the median"), 0.1, 100, 1,
                                 0.5, QStringLiteral(" LU"));
    SilenceLimit = MakeSpinBox(group, QStringLiteral("SpinBox_SilenceLimit"),
                               QStringLiteral("Longest leading or trailing silence"), 0, 3600000, 0,
                               50, QStringLiteral(" ms"));
    SilenceThreshold =
        MakeSpinBox(group, QStringLiteral("SpinBox_SilenceThreshold"),
                    QStringLiteral("Silence threshold"), -120, -1, 1, 1, QStringLiteral(" dBFS"));
    LoudnessSpread->setToolTip(
        QStringLiteral("A slot louder or quieter than the playlist's median by more than this "
                       "is reported"));
    SilenceLimit->setToolTip(
        QStringLiteral("Silence before or after the sound longer than this is reported"));
    SilenceThreshold->setToolTip(QStringLiteral("Samples below this level count as silence"));
    // Fills the boxes from a default-constructed AudioCheckSettings, only after all three exist.
    SetAudioSettings({});

    ElGB_CheckAgain = new QPushButton(QStringLiteral("Check Again"), group);
    ElGB_CheckAgain->setObjectName(QStringLiteral("ElGB_CheckAgain"));
    // With autoDefault off on both side buttons, Enter in a spin box still reaches OK, the
    // default.
    ElGB_CheckAgain->setAutoDefault(false);
    ElGB_CheckAgain->setToolTip(QStringLiteral("Check the playlist again with these thresholds"));
    // Check Again also closes with Accepted, so the caller tells it from OK by CheckAgain.
    // Clearing Chosen keeps it apart from a slot pick.
    connect(ElGB_CheckAgain, &QPushButton::clicked, this, [this] {
        CheckAgain = true;
        Chosen.reset();
        accept();
    });
    ElGB_Defaults = new QPushButton(QStringLiteral("Defaults"), group);
    ElGB_Defaults->setObjectName(QStringLiteral("ElGB_Defaults"));
    ElGB_Defaults->setAutoDefault(false);
    ElGB_Defaults->setToolTip(QStringLiteral("Show the thresholds the program starts with"));
    // Defaults only changes the shown values; nothing is checked again until Check Again.
    connect(ElGB_Defaults, &QPushButton::clicked, this, [this] { SetAudioSettings({}); });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Loudness more than"), LoudnessSpread);
    fields->addRow(QStringLiteral("Silence longer than"), SilenceLimit);
    fields->addRow(QStringLiteral("Silence below"), SilenceThreshold);
    auto* side = new QVBoxLayout;
    side->addWidget(ElGB_CheckAgain);
    side->addWidget(ElGB_Defaults);
    side->addStretch();
    auto* row = new QHBoxLayout(group);
    row->addLayout(fields);
    row->addStretch();
    row->addLayout(side);
    return group;
}

void TForm_CheckPlayList::SetAudioSettings(const orlamo::AudioCheckSettings& settings) {
    LoudnessSpread->setValue(settings.LoudnessSpreadLu);
    SilenceLimit->setValue(settings.SilenceLimitMs);
    SilenceThreshold->setValue(settings.Analysis.SilenceThresholdDbfs);
}

// Starts from a default AudioCheckSettings and overwrites only the three shown fields. Any other
// field comes back at its default, not at what SetAudioSettings was given.
orlamo::AudioCheckSettings TForm_CheckPlayList::AudioSettings() const {
    orlamo::AudioCheckSettings settings;
    settings.LoudnessSpreadLu = LoudnessSpread->value();
    settings.SilenceLimitMs = SilenceLimit->value();
    settings.Analysis.SilenceThresholdDbfs = SilenceThreshold->value();
    return settings;
}

QString TForm_CheckPlayList::SoundText() const {
    return Sound->text();
}

QTreeWidgetItem* TForm_CheckPlayList::AddRow(const QString& kind,
                                             const std::vector<int>& slotNumbers, bool stopsCompile,
                                             const std::string& message) {
    auto* row = new QTreeWidgetItem(Findings);
    row->setText(ColKind, kind);
    // A finding that stops the compile gets the critical icon and bold text in every column; any
    // other gets the warning icon.
    row->setIcon(ColKind, style()->standardIcon(stopsCompile ? QStyle::SP_MessageBoxCritical
                                                             : QStyle::SP_MessageBoxWarning));
    row->setText(ColSlots, SlotsText(slotNumbers));
    // Only the first slot is kept as data; it is what a double click hands to Chosen.
    if (!slotNumbers.empty())
        row->setData(ColSlots, Qt::UserRole, slotNumbers.front());
    row->setText(ColStopsCompile, stopsCompile ? QStringLiteral("Yes") : QStringLiteral("No"));
    const QString text = orlamo::views::FromCore(message);
    row->setText(ColMessage, text);
    row->setToolTip(ColMessage, text);
    if (stopsCompile) {
        QFont bold = row->font(ColKind);
        bold.setBold(true);
        for (int column = 0; column < ColumnCount; ++column)
            row->setFont(column, bold);
    }
    return row;
}

void TForm_CheckPlayList::ShowReport(const QString& playListName,
                                     const orlamo::CompletenessReport& report,
                                     const std::optional<orlamo::AudioReport>& audio) {
    Findings->clear();
    Chosen.reset();
    CheckAgain = false;
    // Only completeness findings can stop the compile; audio rows are always added as not stopping
    // it, so they never raise this count.
    int stoppers = 0;
    for (const orlamo::CompletenessFinding& finding : report.Findings) {
        AddRow(KindCaption(finding.Kind), finding.Slots, finding.StopsCompile, finding.Message);
        stoppers += finding.StopsCompile ? 1 : 0;
    }
    if (audio) {
        for (const orlamo::AudioFinding& finding : audio->Findings)
            AddRow(KindCaption(finding.Kind), {finding.Slot}, false, finding.Message);
        // Three sound lines are possible. One says no slot was measured. Another says slots were
        // measured but the median is NaN: "Sound of 1 slot measured; none has a loudness." The
        // third gives the median to one decimal, e.g. 4 slots at -18.27 read "Sound of 4 slots
        // measured: median loudness -18.3 LUFS."
        if (audio->Slots.empty())
            Sound->setText(QStringLiteral("No slot's sound could be measured."));
        else if (std::isnan(audio->MedianLoudnessLufs))
            Sound->setText(QStringLiteral("Sound of %1 %2 measured; none has a loudness.")
                               .arg(audio->Slots.size())
                               .arg(audio->Slots.size() == 1 ? QStringLiteral("slot")
                                                             : QStringLiteral("slots")));
        else
            Sound->setText(QStringLiteral("Sound of %1 %2 measured: median loudness %3 LUFS.")
                               .arg(audio->Slots.size())
                               .arg(audio->Slots.size() == 1 ? QStringLiteral("slot")
                                                             : QStringLiteral("slots"))
                               .arg(audio->MedianLoudnessLufs, 0, 'f', 1));
    } else {
        Sound->setText(QStringLiteral("The sound of the slots was not measured."));
    }
    // The count covers both kinds of rows. With none, the list is hidden so "No problems found."
    // stands alone. Otherwise, e.g. 3 rows with one stopper read "Play List Name = Lobby: 3
    // findings, 1 of which would stop Compile To WrkFile."
    const int count = Findings->topLevelItemCount();
    Findings->setVisible(count > 0);
    if (count == 0) {
        Summary->setText(QStringLiteral("No problems found."));
    } else {
        Summary->setText(
            QStringLiteral("Play List Name = %1: %2 %3, %4 of which would stop "
                           "Compile To WrkFile.")
                .arg(playListName)
                .arg(count)
                .arg(count == 1 ? QStringLiteral("finding") : QStringLiteral("findings"))
                .arg(stoppers));
        // The first row is made current so arrow keys start from the top.
        Findings->setCurrentItem(Findings->topLevelItem(0));
    }
    // Hiding the list and changing the texts alters the size the dialog needs, so it is refitted
    // here.
    adjustSize();
}

QString TForm_CheckPlayList::SummaryText() const {
    return Summary->text();
}

QString TForm_CheckPlayList::KindCaption(orlamo::FindingKind kind) {
    using orlamo::FindingKind;
    switch (kind) {
    case FindingKind::Missing:
        return QStringLiteral("Missing");
    case FindingKind::Refused:
        return QStringLiteral("Refused");
    case FindingKind::SizeChanged:
        return QStringLiteral("Size changed");
    case FindingKind::TooLarge:
        return QStringLiteral("Too large");
    case FindingKind::DuplicatePath:
        return QStringLiteral("Duplicate");
    case FindingKind::SourceGone:
        return QStringLiteral("Not in library");
    case FindingKind::Gap:
        return QStringLiteral("Gap");
    case FindingKind::Placeholder:
        return QStringLiteral("Placeholder");
    }
    // Any value not handled by a case above falls back to the name FindingKindName gives.
    return QString::fromLatin1(orlamo::FindingKindName(kind));
}

QString TForm_CheckPlayList::KindCaption(orlamo::AudioFindingKind kind) {
    using orlamo::AudioFindingKind;
    switch (kind) {
    case AudioFindingKind::Clipping:
        return QStringLiteral("Clipping");
    case AudioFindingKind::LoudnessOutlier:
        return QStringLiteral("Loudness");
    case AudioFindingKind::LeadingSilence:
        return QStringLiteral("Leading silence");
    case AudioFindingKind::TrailingSilence:
        return QStringLiteral("Trailing silence");
    case AudioFindingKind::NearSilent:
        return QStringLiteral("Near silent");
    }
    // Any value not handled by a case above falls back to the name AudioFindingKindName gives.
    return QString::fromLatin1(orlamo::AudioFindingKindName(kind));
}

// Joins numbers into runs. Three or more consecutive numbers become a range, fewer are listed one
// by one: {1,2,3,5,6,9} gives "1-3, 5, 6, 9" and an empty list gives "". Runs are found only in
// ascending order, so {4,4} reads "4, 4" and {3,2,1} reads "3, 2, 1".
QString TForm_CheckPlayList::SlotsText(const std::vector<int>& numbers) {
    QStringList runs;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t end = i;
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1)
            ++end;
        // end - i >= 2 means at least three numbers in the run.
        if (end - i >= 2) {
            runs.append(QStringLiteral("%1-%2").arg(numbers[i]).arg(numbers[end]));
        } else {
            // Two neighbours read better named than as a range.
            for (std::size_t k = i; k <= end; ++k)
                runs.append(QString::number(numbers[k]));
        }
        i = end + 1;
    }
    return runs.join(QStringLiteral(", "));
}
