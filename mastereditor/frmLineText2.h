#pragma once
// The two-line input dialog: a name and a second text (a summary or a reading, as its labels say), each
// converted by its own character class and byte length and limited in the box to that many CP932 bytes.
// Its close box acts as Close and keeps it loaded.
#include "mastereditor/LineTextDialog.h"

#include <QString>

namespace DvMSTED2 {

class frmLineText2 : public LineTextDialog {
    Q_OBJECT

public:
    explicit frmLineText2(QWidget* parent = nullptr);

    QString Text() const { return texts_[0]; }
    void SetText(const QString& text);
    QString Kana() const { return texts_[1]; }
    void SetKana(const QString& text);
    // The label's caption up to its first "(&" ("名称(&N):" reads "名称").
    QString TextLabel() const;
    void SetTextLabel(const QString& caption);
    QString KanaLabel() const;
    void SetKanaLabel(const QString& caption);
    qint16 TextIMEMode() const;
    void SetTextIMEMode(qint16 mode);
    qint16 KanaIMEMode() const;
    void SetKanaIMEMode(qint16 mode);
    qint32 StringTypeText() const { return rules_[0].charClass; }
    void SetStringTypeText(qint32 charClass) { rules_[0].charClass = charClass; }
    qint32 StrLenText() const { return rules_[0].bytes; }
    void SetStrLenText(qint32 bytes);
    qint32 StringTypeKana() const { return rules_[1].charClass; }
    void SetStringTypeKana(qint32 charClass) { rules_[1].charClass = charClass; }
    qint32 StrLenKana() const { return rules_[1].bytes; }
    void SetStrLenKana(qint32 bytes);

    QLabel* lblKana = nullptr;
    QLineEdit* txtKana = nullptr;

signals:
    // status arrives 0; the owner sets 1 (focus to the name) or 2 (focus to the second text) to refuse.
    void Enter(QString& text, QString& kana, qint32& status);

protected:
    qint32 RaiseEnter() override;
    void AfterRefusal(qint32 status) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace DvMSTED2
