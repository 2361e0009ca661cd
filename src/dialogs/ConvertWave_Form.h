#pragma once
// Asks how a refused wave is to be converted: one of the module's ten accepted rate and
// sample-size pairs (proposing the nearest rate at or below the source's), and what to mend on
// the way: remove a DC offset, trim leading and trailing silence keeping a margin, normalise to a
// peak or to a loudness (the peak then kept at or below its target). The source's waveform shows
// above. The choice is kept between uses, and read whole as a ConversionChoice.

#include "convert/ConversionChoice.h"

#include <QDialog>
#include <QString>
#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class WaveformStrip;

class TForm_ConvertWave : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ConvertWave(QWidget* parent = nullptr);

    // Describes the source, draws its waveform and selects the proposed target's rate index.
    // `corePath` names the file in the core's bytes (the shown path when empty).
    void SetSource(const QString& path, const orlamo::ConversionTarget& target,
                   const std::string& corePath = {});
    // For a batch: describes `count` files (no waveform) and offers, first and selected, "Nearest
    // to each file's rate" (rate index -1: each file to its own proposal).
    void SetSourceCount(int count);
    // The rate index (0 to 9) chosen, -1 for each file's own proposal; after OK, the one to
    // convert to.
    int RateIndex() const;
    void SetRateIndex(int rateIndex);

    // The whole choice: the rate index shown and the fixes.
    orlamo::ConversionChoice Choice() const;
    // Shows a choice; a RateIndex of -1 leaves the rate shown as it is.
    void SetChoice(const orlamo::ConversionChoice& choice);

    // The caption of the batch's rate entry.
    static QString EachFileCaption() { return QStringLiteral("Nearest to each file's rate"); }
    // "22050 Hz, 16-bit, mono": an accepted format as the list names it.
    static QString RateCaption(int rateIndex);

    QComboBox* ComboBox_Rate() const { return RateCombo; }
    QComboBox* ComboBox_Normalise() const { return NormaliseCombo; }
    QDoubleSpinBox* SpinBox_TargetPeak() const { return TargetPeak; }
    QDoubleSpinBox* SpinBox_TargetLoudness() const { return TargetLoudness; }
    QCheckBox* CheckBox_Trim() const { return Trim; }
    QDoubleSpinBox* SpinBox_TrimMargin() const { return TrimMargin; }
    QCheckBox* CheckBox_RemoveDc() const { return RemoveDc; }
    WaveformStrip* WaveformStrip_Source() const { return SourceWave; }
    QString SourceText() const;

private:
    // Offers the batch's rate entry or takes it away.
    void OfferEachFileRate(bool offered);
    // Enables the fields that take part in the choice shown.
    void UpdateFields();

    QLabel* Source = nullptr;
    WaveformStrip* SourceWave = nullptr;
    QComboBox* RateCombo = nullptr;
    QComboBox* NormaliseCombo = nullptr;
    QDoubleSpinBox* TargetPeak = nullptr;
    QDoubleSpinBox* TargetLoudness = nullptr;
    QCheckBox* Trim = nullptr;
    QDoubleSpinBox* TrimMargin = nullptr;
    QCheckBox* RemoveDc = nullptr;
    QPushButton* ElGB_OK = nullptr;
    QPushButton* ElGB_Cancel = nullptr;
};
