/*
 * Builds the Add Voice from Text dialog: three line edits for the words, the name and the
 * description in a labelled grid, with OK and Cancel beneath. OK is enabled only while the words
 * hold something other than whitespace. That rule runs on every change of the words field, once at
 * the end of construction and again from Clear, so the button matches the fields however they came
 * to be set or emptied.
 */
#include "dialogs/AddVoiceText_Form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {
constexpr int FieldMinimumWidth = 280;
constexpr int ButtonWidth = 75;

// Every field gets the same minimum width so the grid's second column lines up; the object name
// lets a field be found by name with findChild.
QLineEdit* MakeEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(FieldMinimumWidth);
    return edit;
}

// The buddy ties each caption to its edit, so activating the label moves focus to the field.
QLabel* MakeLabel(const QString& text, QLineEdit* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}
} // namespace

TForm_AddVoiceText::TForm_AddVoiceText(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_AddVoiceText"));
    setWindowTitle(QStringLiteral("Add Voice from Text"));
    setModal(true);

    TextEdit = MakeEdit(QStringLiteral("ElEdit_VoiceText"), this);
    TextEdit->setToolTip(QStringLiteral("The words the placeholder speaks until a recording "
                                        "replaces it"));
    VoiceNameEdit = MakeEdit(QStringLiteral("ElEdit_VoiceName"), this);
    DescriptionEdit = MakeEdit(QStringLiteral("ElEdit_VoiceDescripition"), this);

    ElGB_OK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    ElGB_OK->setObjectName(QStringLiteral("ElGB_OK"));
    ElGB_Cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                  QStringLiteral("Cancel"), this);
    ElGB_Cancel->setObjectName(QStringLiteral("ElGB_Cancel"));
    // Neither button is an auto-default and OK is the default, so Enter in any field presses OK
    // rather than the button that last had focus; while OK is disabled, Enter presses nothing.
    ElGB_Cancel->setAutoDefault(false);
    ElGB_OK->setAutoDefault(false);
    ElGB_OK->setDefault(true);
    ElGB_OK->setMinimumWidth(ButtonWidth);
    ElGB_Cancel->setMinimumWidth(ButtonWidth);

    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(QStringLiteral("Text :  "), TextEdit, this), 0, 0);
    grid->addWidget(TextEdit, 0, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Name :  "), VoiceNameEdit, this), 1, 0);
    grid->addWidget(VoiceNameEdit, 1, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Descripition :  "), DescriptionEdit, this), 2, 0);
    grid->addWidget(DescriptionEdit, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ElGB_OK);
    buttons->addWidget(ElGB_Cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 1);
    grid->setColumnStretch(1, 1);
    setLayout(grid);
    // The fixed size constraint makes the dialog take its layout's size hint and keeps the user
    // from resizing it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // textChanged fires for typing, pasting and SetVoiceText alike, so each of them re-applies the
    // OK rule.
    connect(TextEdit, &QLineEdit::textChanged, this, &TForm_AddVoiceText::ElEdit_VoiceTextChange);
    connect(ElGB_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ElGB_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // No textChanged has fired for the still empty field yet, so this call disables OK at the
    // start.
    ElEdit_VoiceTextChange();
}

void TForm_AddVoiceText::Clear() {
    TextEdit->clear();
    VoiceNameEdit->clear();
    DescriptionEdit->clear();
    // Clearing an already empty field emits no textChanged, so the OK rule is applied here
    // explicitly.
    TextEdit->setFocus();
    ElEdit_VoiceTextChange();
}

QString TForm_AddVoiceText::VoiceText() const {
    return TextEdit->text();
}

QString TForm_AddVoiceText::VoiceName() const {
    return VoiceNameEdit->text();
}

QString TForm_AddVoiceText::Description() const {
    return DescriptionEdit->text();
}

void TForm_AddVoiceText::SetVoiceText(const QString& text) {
    TextEdit->setText(text);
}

void TForm_AddVoiceText::SetVoiceName(const QString& name) {
    VoiceNameEdit->setText(name);
}

void TForm_AddVoiceText::SetDescription(const QString& description) {
    DescriptionEdit->setText(description);
}

void TForm_AddVoiceText::ElEdit_VoiceTextChange() {
    // Only the test trims: "   " keeps OK disabled, while " hi " enables it and VoiceText still
    // returns " hi " untrimmed.
    ElGB_OK->setEnabled(!TextEdit->text().trimmed().isEmpty());
}
