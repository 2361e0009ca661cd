/*
 * Asks for a new archive's name, using NameEntryDialog's title, label and entry; whether OK is
 * enabled follows EntryAcceptable.
 */
#include "dialogs/CreateArchive_Form.h"

TForm_CreateArchive::TForm_CreateArchive(QWidget* parent)
    : NameEntryDialog(parent, QStringLiteral("Create Archive"), QStringLiteral("Archive Name :  "),
                      QStringLiteral("ElEdit_ArchiveName")) {
    setObjectName(QStringLiteral("Form_CreateArchive"));
    // Called here because a call made from inside the base's constructor would not reach this
    // class's override of EntryAcceptable.
    UpdateOkButton();
}

bool TForm_CreateArchive::EntryAcceptable(const QString& text) const {
    return !text.isEmpty();
}
