#pragma once
// The filter above the bin view: shows only the voices whose file name, name or description
// contain the text, letter case aside. It reorders nothing, so the shown rows keep the voice-list
// order; the window maps shown rows back to voice positions before any command sees them.

#include <QSortFilterProxyModel>
#include <QString>

class BinVoiceModel;

class BinVoiceFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit BinVoiceFilter(BinVoiceModel& voices, QObject* parent = nullptr);

    void SetText(const QString& text);
    const QString& Text() const { return FilterText; }
    // "shown 3 of 40" while a filter is set, else empty.
    QString ShownText() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    BinVoiceModel& Voices;
    QString FilterText;
};
