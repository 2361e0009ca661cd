/*
 * Accepts a playlist slot number in a one-entry dialog. ParseWaveIndex turns the entry into a
 * non-negative int, or -1, and EntryAcceptable checks that value against FirstSlot..LastSlot. The
 * base class calls EntryJudged with the same verdict it uses for OK, and EntryJudged colours the
 * entry's text from it.
 */
#include "dialogs/MoveWaveTo_Form.h"

#include <QLineEdit>
#include <QPalette>

namespace {
const QColor InvalidColor(255, 0, 0);
const QColor ValidColor(0, 128, 0);
// More digits than this cannot be a slot number and would overflow an int.
constexpr qsizetype MaxDigits = 9;
} // namespace

TForm_MoveWaveTo::TForm_MoveWaveTo(QWidget* parent)
    : NameEntryDialog(parent, QStringLiteral("MoveWaveTo"), QStringLiteral("MoveTo :  "),
                      QStringLiteral("ElEdit_WaveIndex")) {
    setObjectName(QStringLiteral("Form_MoveWaveTo"));
    // The base constructor cannot run this rule because the override is not yet in place. An empty
    // entry parses to -1, so OK starts disabled and the text starts red.
    UpdateOkButton();
}

void TForm_MoveWaveTo::SetWaveIndex(int slot) {
    SetEntryText(QString::number(slot));
}

int TForm_MoveWaveTo::WaveIndex() const {
    return ParseWaveIndex(EntryText());
}

int TForm_MoveWaveTo::ParseWaveIndex(const QString& text) {
    // Nine digits at most: the largest, 999999999, still fits in an int, so the accumulation below
    // cannot overflow.
    if (text.isEmpty() || text.size() > MaxDigits)
        return -1;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        // For "240": 0 becomes 2, then 24, then 240.
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool TForm_MoveWaveTo::EntryAcceptable(const QString& text) const {
    const int slot = ParseWaveIndex(text);
    // -1 and 0 both fall below FirstSlot; "0240" parses to 240 and is accepted, so leading zeros
    // pass.
    return slot >= FirstSlot && slot <= LastSlot;
}

void TForm_MoveWaveTo::EntryJudged(bool acceptable) {
    // Works on a copy of the entry's palette, so only the Text role changes.
    QPalette palette = Entry()->palette();
    palette.setColor(QPalette::Text, acceptable ? ValidColor : InvalidColor);
    Entry()->setPalette(palette);
}
