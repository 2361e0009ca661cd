/*
 * Builds the conversion dialog for one refused wave or for a batch of them. Each rate entry stores
 * its rate index as item data, so entries are found by value rather than by position. SetSource
 * and SetSourceCount switch between the single-file and batch layouts by removing or inserting the
 * -1 entry and by showing or hiding the waveform. SetChoice pushes a ConversionChoice into the
 * fields, and Choice reads them all back. UpdateFields keeps each field's enabled state in step
 * with the level mode and the trim box; it runs after every SetChoice and whenever either of those
 * two controls changes.
 */
#include "dialogs/ConvertWave_Form.h"

#include "formats/WaveInspector.h"
#include "views/CoreText.h"
#include "views/WaveformStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int ButtonWidth = 75;
constexpr int SourceMinimumWidth = 320;
constexpr int WaveformMinimumWidth = 420;

// Makes a named spin box with an accessible name. Keyboard tracking is off, so a typed value
// reaches valueChanged only on Enter or loss of focus, not on every keystroke.
QDoubleSpinBox* MakeSpinBox(QWidget* parent, const QString& name, const QString& accessibleName,
                            double minimum, double maximum, int decimals, const QString& suffix) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setRange(minimum, maximum);
    box->setDecimals(decimals);
    box->setSuffix(suffix);
    box->setKeyboardTracking(false);
    return box;
}

// Produces two lines: the file name, then rate, sample size and channels. For a 44100 Hz, 16-bit,
// two-channel "kick.wav" it gives "kick.wav" and "44100 Hz, 16-bit, stereo".
QString SourceDescription(const QString& path, const orlamo::ConversionTarget& target) {
    QString channels;
    switch (target.SourceChannels) {
    case 1:
        channels = QStringLiteral("mono");
        break;
    case 2:
        channels = QStringLiteral("stereo");
        break;
    default:
        channels = QStringLiteral("%1 channels").arg(target.SourceChannels);
        break;
    }
    // A SourceBits of zero or below reads "compressed" instead of a bit depth.
    const QString bits = target.SourceBits > 0 ? QStringLiteral("%1-bit").arg(target.SourceBits)
                                               : QStringLiteral("compressed");
    return QStringLiteral("%1\n%2 Hz, %3, %4")
        .arg(QFileInfo(path).fileName())
        .arg(target.SourceRate)
        .arg(bits, channels);
}
} // namespace

TForm_ConvertWave::TForm_ConvertWave(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_ConvertWave"));
    setWindowTitle(QStringLiteral("Convert Wave"));
    setModal(true);

    Source = new QLabel(this);
    Source->setObjectName(QStringLiteral("ElLabel_Source"));
    Source->setTextFormat(Qt::PlainText);
    Source->setMinimumWidth(SourceMinimumWidth);

    RateCombo = new QComboBox(this);
    RateCombo->setObjectName(QStringLiteral("ComboBox_Rate"));
    RateCombo->setAccessibleName(QStringLiteral("Convert to"));
    // Each entry carries its table position as data. RateIndex and SetRateIndex look entries up by
    // that value, so the batch entry later inserted at position 0 does not shift what they mean.
    for (int index = 0; index < static_cast<int>(orlamo::WaveRateTable.size()); ++index)
        RateCombo->addItem(RateCaption(index), index);

    SourceWave = new WaveformStrip(this);
    SourceWave->setObjectName(QStringLiteral("WaveformStrip_Source"));
    SourceWave->setMinimumWidth(WaveformMinimumWidth);

    RemoveDc = new QCheckBox(QStringLiteral("Remove DC offset"), this);
    RemoveDc->setObjectName(QStringLiteral("CheckBox_RemoveDc"));
    Trim = new QCheckBox(QStringLiteral("Trim silence before and after, keeping"), this);
    Trim->setObjectName(QStringLiteral("CheckBox_Trim"));
    TrimMargin = MakeSpinBox(this, QStringLiteral("SpinBox_TrimMargin"),
                             QStringLiteral("Silence kept when trimming"), 0, 10000, 0,
                             QStringLiteral(" ms"));
    NormaliseCombo = new QComboBox(this);
    NormaliseCombo->setObjectName(QStringLiteral("ComboBox_Normalise"));
    NormaliseCombo->setAccessibleName(QStringLiteral("Level"));
    NormaliseCombo->addItem(QStringLiteral("Keep the level"),
                            static_cast<int>(orlamo::Normalisation::None));
    NormaliseCombo->addItem(QStringLiteral("Normalise to a peak"),
                            static_cast<int>(orlamo::Normalisation::Peak));
    NormaliseCombo->addItem(QStringLiteral("Normalise to a loudness"),
                            static_cast<int>(orlamo::Normalisation::Loudness));
    TargetPeak = MakeSpinBox(this, QStringLiteral("SpinBox_TargetPeak"), QStringLiteral("Peak"),
                             -60, 0, 1, QStringLiteral(" dBFS"));
    TargetPeak->setToolTip(QStringLiteral("The highest sample after normalising; normalising to "
                                          "a loudness keeps the peak at or below it"));
    TargetLoudness = MakeSpinBox(this, QStringLiteral("SpinBox_TargetLoudness"),
                                 QStringLiteral("Loudness"), -70, 0, 1, QStringLiteral(" LUFS"));
    // Loads a default-built choice before the signals are connected. SetChoice ends by calling
    // UpdateFields itself, so the first enabled states are right without the lambdas.
    SetChoice({});
    connect(Trim, &QCheckBox::toggled, this, [this] { UpdateFields(); });
    connect(NormaliseCombo, &QComboBox::currentIndexChanged, this, [this] { UpdateFields(); });

    ElGB_OK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    ElGB_OK->setObjectName(QStringLiteral("ElGB_OK"));
    ElGB_Cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                  QStringLiteral("Cancel"), this);
    ElGB_Cancel->setObjectName(QStringLiteral("ElGB_Cancel"));
    // With auto-default off on both buttons, focusing Cancel does not make it the default, so
    // Enter still triggers OK.
    for (QPushButton* button : {ElGB_OK, ElGB_Cancel}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(ButtonWidth);
    }
    ElGB_OK->setDefault(true);
    connect(ElGB_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ElGB_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Source :  "), Source);
    form->addRow(QStringLiteral("Convert to :  "), RateCombo);
    auto* trimRow = new QHBoxLayout;
    trimRow->addWidget(Trim);
    trimRow->addWidget(TrimMargin);
    trimRow->addStretch();
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(NormaliseCombo);
    levelRow->addStretch();
    form->addRow(QStringLiteral("Level :  "), levelRow);
    form->addRow(QStringLiteral("Peak :  "), TargetPeak);
    form->addRow(QStringLiteral("Loudness :  "), TargetLoudness);
    form->addRow(QString(), trimRow);
    form->addRow(QString(), RemoveDc);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ElGB_OK);
    buttons->addWidget(ElGB_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SourceWave);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized, so hiding the waveform in batch
    // mode shrinks it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm_ConvertWave::SetSource(const QString& path, const orlamo::ConversionTarget& target,
                                  const std::string& corePath) {
    // Removes the batch entry first, since a single file must map to one of the accepted rates. It
    // then selects the proposed index, falling back to the first entry if that index is absent.
    OfferEachFileRate(false);
    Source->setText(SourceDescription(path, target));
    SourceWave->setVisible(true);
    // An empty corePath means the shown path is converted with ToCore.
    SourceWave->ShowWave(corePath.empty() ? orlamo::views::ToCore(path) : corePath);
    SetRateIndex(target.RateIndex);
}

void TForm_ConvertWave::SetSourceCount(int count) {
    OfferEachFileRate(true);
    // One file gives "1 file"; three give "3 files".
    Source->setText(count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count));
    SourceWave->ShowWave({});
    SourceWave->setVisible(false);
    // Selects the batch entry, which was just inserted at position 0.
    SetRateIndex(-1);
}

void TForm_ConvertWave::OfferEachFileRate(bool offered) {
    // The batch entry is the only item whose data is -1. Inserting only when absent and removing
    // only when present makes repeated calls harmless.
    const int position = RateCombo->findData(-1);
    if (offered && position < 0)
        RateCombo->insertItem(0, EachFileCaption(), -1);
    else if (!offered && position >= 0)
        RateCombo->removeItem(position);
}

orlamo::ConversionChoice TForm_ConvertWave::Choice() const {
    orlamo::ConversionChoice choice;
    // This is -1 when the batch entry is selected.
    choice.RateIndex = RateIndex();
    orlamo::SoundFixes& fixes = choice.Fixes;
    fixes.RemoveDcOffset = RemoveDc->isChecked();
    fixes.TrimSilence = Trim->isChecked();
    // Disabled fields are still read: the margin and both targets travel in the choice even when
    // the trim box or the mode leaves them unused.
    fixes.TrimMarginMs = TrimMargin->value();
    // Item data holds the integer value of the enum set at construction, so the cast gives back a
    // Normalisation.
    fixes.Normalise = static_cast<orlamo::Normalisation>(NormaliseCombo->currentData().toInt());
    fixes.TargetPeakDbfs = TargetPeak->value();
    fixes.TargetLoudnessLufs = TargetLoudness->value();
    return choice;
}

void TForm_ConvertWave::SetChoice(const orlamo::ConversionChoice& choice) {
    // Any negative index leaves the rate selection untouched, so a batch choice of -1 can be
    // reapplied to a single file without losing its proposed rate.
    if (choice.RateIndex >= 0)
        SetRateIndex(choice.RateIndex);
    const orlamo::SoundFixes& fixes = choice.Fixes;
    RemoveDc->setChecked(fixes.RemoveDcOffset);
    Trim->setChecked(fixes.TrimSilence);
    TrimMargin->setValue(fixes.TrimMarginMs);
    // An unknown mode falls back to the first entry, "Keep the level".
    NormaliseCombo->setCurrentIndex(
        std::max(0, NormaliseCombo->findData(static_cast<int>(fixes.Normalise))));
    TargetPeak->setValue(fixes.TargetPeakDbfs);
    TargetLoudness->setValue(fixes.TargetLoudnessLufs);
    // Called explicitly because setting a field to the value it already holds emits no change
    // signal, so the lambdas might not run.
    UpdateFields();
}

void TForm_ConvertWave::UpdateFields() {
    const auto mode = static_cast<orlamo::Normalisation>(NormaliseCombo->currentData().toInt());
    // Peak stays enabled in loudness mode as well, since that mode also keeps the peak at or below
    // this target.
    TargetPeak->setEnabled(mode != orlamo::Normalisation::None);
    TargetLoudness->setEnabled(mode == orlamo::Normalisation::Loudness);
    TrimMargin->setEnabled(Trim->isChecked());
}

int TForm_ConvertWave::RateIndex() const {
    // No special case is needed for the batch entry: its data of -1 comes through as it is.
    return RateCombo->currentData().toInt();
}

void TForm_ConvertWave::SetRateIndex(int rateIndex) {
    const int position = RateCombo->findData(rateIndex);
    // An index with no matching entry selects position 0. That is the batch entry when it is
    // offered, and the first table rate otherwise.
    RateCombo->setCurrentIndex(position >= 0 ? position : 0);
}

QString TForm_ConvertWave::RateCaption(int rateIndex) {
    // at() throws std::out_of_range for an index outside the table, so -1 must never reach here;
    // the constructor passes only 0 to size minus 1.
    return QStringLiteral("%1 Hz, %2-bit, mono")
        .arg(orlamo::WaveRateTable.at(static_cast<std::size_t>(rateIndex)))
        .arg(orlamo::RateIndexBits(rateIndex));
}

QString TForm_ConvertWave::SourceText() const {
    return Source->text();
}
