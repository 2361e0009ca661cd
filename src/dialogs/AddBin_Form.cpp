/*
 * Creates the "Create Bin" name dialog with its entry and accepts any non-empty name.
 */
#include "dialogs/AddBin_Form.h"

TForm_AddBin::TForm_AddBin(QWidget* parent)
    : NameEntryDialog(parent, QStringLiteral("Create Bin"), QStringLiteral("Bin Name :  "),
                      QStringLiteral("ElEdit_BinName")) {
    setObjectName(QStringLiteral("Form_AddBin"));
    UpdateOkButton();
}

bool TForm_AddBin::EntryAcceptable(const QString& text) const {
    return !text.isEmpty();
}
