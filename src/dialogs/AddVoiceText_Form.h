#pragma once
// The dialog of Add Voice from Text: the words a spoken placeholder says, and the voice's name and
// description. OK is enabled while the words are not blank.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TForm_AddVoiceText : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AddVoiceText(QWidget* parent = nullptr);

    // Empties the three fields, as the dialog starts every time.
    void Clear();

    // The words (`ElEdit_VoiceText`), the name (`ElEdit_VoiceName`) and the description
    // (`ElEdit_VoiceDescripition`).
    QString VoiceText() const;
    QString VoiceName() const;
    QString Description() const;
    void SetVoiceText(const QString& text);
    void SetVoiceName(const QString& name);
    void SetDescription(const QString& description);

    QPushButton* ElGB_OK = nullptr;
    QPushButton* ElGB_Cancel = nullptr;

public slots:
    // Enables OK while the words hold more than blanks.
    void ElEdit_VoiceTextChange();

private:
    QLineEdit* TextEdit = nullptr;
    QLineEdit* VoiceNameEdit = nullptr;
    QLineEdit* DescriptionEdit = nullptr;
};
