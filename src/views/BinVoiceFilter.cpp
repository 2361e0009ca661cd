/*
 * Filters the bin model's rows by a case-insensitive substring match on a voice's file name, name
 * or description, reading each voice from the model at every check. An empty filter text passes
 * every row, and SetText re-runs the filter only when the text actually changes.
 */
#include "views/BinVoiceFilter.h"

#include "views/BinVoiceModel.h"
#include "views/CoreText.h"

using orlamo::views::FromCore;

BinVoiceFilter::BinVoiceFilter(BinVoiceModel& voices, QObject* parent)
    : QSortFilterProxyModel(parent), Voices(voices) {
    setSourceModel(&voices);
    setDynamicSortFilter(true);
}

void BinVoiceFilter::SetText(const QString& text) {
    if (text == FilterText)
        return;
    FilterText = text;
    invalidateRowsFilter();
}

QString BinVoiceFilter::ShownText() const {
    if (FilterText.isEmpty())
        return {};
    return QStringLiteral("shown %1 of %2").arg(rowCount()).arg(Voices.rowCount());
}

bool BinVoiceFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (FilterText.isEmpty())
        return true;
    // A row whose voice no longer exists, because the bin changed since it was shown, is hidden
    // rather than matched.
    const orlamo::WAVE_DPTR* voice = Voices.VoiceAt(sourceRow);
    if (!voice)
        return false;
    for (const std::string* field : {&voice->FileName, &voice->VoiceName, &voice->Descripition})
        if (FromCore(*field).contains(FilterText, Qt::CaseInsensitive))
            return true;
    return false;
}
