/*
 * Builds the label, entry, OK and Cancel in the constructor and ties OK's enabled state to the
 * subclass's EntryAcceptable. Each textChanged, each SetEntryText and each show runs
 * UpdateOkButton. That method enables OK from the verdict and then passes the verdict to
 * EntryJudged. OK accepts the dialog and Cancel rejects it.
 */
#include "dialogs/NameEntryDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace {
constexpr int EntryMinimumWidth = 200;
constexpr int ButtonWidth = 75;
} // namespace

NameEntryDialog::NameEntryDialog(QWidget* parent, const QString& caption, const QString& labelText,
                                 const QString& entryObjectName)
    : QDialog(parent) {
    setWindowTitle(caption);
    setModal(true);

    Label = new QLabel(labelText, this);
    EntryEdit = new QLineEdit(this);
    EntryEdit->setObjectName(entryObjectName);
    EntryEdit->setMinimumWidth(EntryMinimumWidth);
    Label->setBuddy(EntryEdit);

    ElGB_OK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    ElGB_OK->setObjectName(QStringLiteral("ElGB_OK"));
    ElGB_Cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                  QStringLiteral("Cancel"), this);
    ElGB_Cancel->setObjectName(QStringLiteral("ElGB_Cancel"));
    for (QPushButton* button : {ElGB_OK, ElGB_Cancel}) {
        button->setMinimumWidth(ButtonWidth);
        // Enter must reach OK alone: a focused Cancel must not take it over.
        button->setAutoDefault(false);
    }
    // As the only default button, OK is the one that receives Enter from the entry.
    ElGB_OK->setDefault(true);

    Grid = new QGridLayout;
    Grid->addWidget(Label, 0, 0);
    Grid->addWidget(EntryEdit, 0, 1);
    // Column 1 takes all the extra width, so the entry grows and the label does not.
    Grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ElGB_OK);
    buttons->addWidget(ElGB_Cancel);
    buttons->addStretch();
    // The buttons sit in column 1 under the entry, which leaves the cell under the label empty.
    Grid->addLayout(buttons, 1, 1);

    setLayout(Grid);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized by hand and
    // grows when a subclass adds a widget in column 2.
    Grid->setSizeConstraint(QLayout::SetFixedSize);

    // Fires both for typing and for setText with a different text.
    connect(EntryEdit, &QLineEdit::textChanged, this, &NameEntryDialog::UpdateOkButton);
    connect(ElGB_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ElGB_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString NameEntryDialog::EntryText() const {
    return EntryEdit->text();
}

void NameEntryDialog::SetEntryText(const QString& text) {
    EntryEdit->setText(text);
    // setText emits no change for an equal text; the rule may still read changed state.
    UpdateOkButton();
}

void NameEntryDialog::UpdateOkButton() {
    // The verdict is computed once and used both for OK and for EntryJudged, so the two never
    // disagree.
    const bool acceptable = EntryAcceptable(EntryEdit->text());
    ElGB_OK->setEnabled(acceptable);
    EntryJudged(acceptable);
}

// Does nothing by default; only dialogs that show the verdict some other way override it.
void NameEntryDialog::EntryJudged(bool) {}

void NameEntryDialog::showEvent(QShowEvent* event) {
    // State the rule reads, such as whether a folder exists, may have changed while the dialog was
    // hidden, so the rule runs again before the dialog appears.
    UpdateOkButton();
    EntryEdit->setFocus();
    QDialog::showEvent(event);
}
