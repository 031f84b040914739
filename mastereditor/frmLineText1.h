#pragma once
// The one-line input dialog: a name, converted by the owner's character class and byte length, reported
// through Enter. Digits only (NoAlpha) refuses every other character, typed, pasted or dropped, and
// switches the box's context menu off. Its close box unloads it; the owner loads it again at its next use.
#include "mastereditor/LineTextDialog.h"

#include <QString>

namespace DvMSTED2 {

class frmLineText1 : public LineTextDialog {
    Q_OBJECT

public:
    explicit frmLineText1(QWidget* parent = nullptr);
    ~frmLineText1() override;

    QString Text() const { return texts_[0]; }
    void SetText(const QString& text);
    qint16 TextIMEMode() const;
    void SetTextIMEMode(qint16 mode);
    qint32 StringTypeText() const { return rules_[0].charClass; }
    void SetStringTypeText(qint32 charClass) { rules_[0].charClass = charClass; }
    qint32 StrLenText() const { return rules_[0].bytes; }
    void SetStrLenText(qint32 bytes) { rules_[0].bytes = bytes; }
    bool NoAlpha() const { return noAlpha_; }
    void SetNoAlpha(bool on);

signals:
    // status arrives 0; the owner sets it to refuse the name.
    void Enter(QString& text, qint32& status);

protected:
    qint32 RaiseEnter() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool noAlpha_ = false;
};

}  // namespace DvMSTED2
