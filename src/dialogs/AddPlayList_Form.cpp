/*
 * Creates the "Create PlayList" name dialog with its entry and sets OK from the start for a
 * non-empty name.
 */
#include "dialogs/AddPlayList_Form.h"

TForm_AddPlayList::TForm_AddPlayList(QWidget* parent)
    : NameEntryDialog(parent, QStringLiteral("Create PlayList"),
                      QStringLiteral("PlayList Name :  "), QStringLiteral("ElEdit_PlayListName")) {
    setObjectName(QStringLiteral("Form_AddPlayList"));
    UpdateOkButton();
}

bool TForm_AddPlayList::EntryAcceptable(const QString& text) const {
    return !text.isEmpty();
}
