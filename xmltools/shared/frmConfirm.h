#pragma once
// "ファイルの確認": one message with a picture and two to four answer buttons; Button tells which
// was pressed (before any press, the set's cancel button).
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <array>
#include <functional>

namespace DvXMLD2 {

class frmConfirm : public QDialog {
    Q_OBJECT
public:
    explicit frmConfirm(QWidget* parent = nullptr);
    ~frmConfirm() override;

    void SetBtnType(qint32 type);
    qint32 Button() const { return m_button; }
    QString Message() const { return lblMessage->text(); }
    void SetMessage(const QString& text);
    // 1 or "info": information picture; 2 or "Exclamation": exclamation picture.
    void SetImageIcon(qint32 index);
    void SetImageIcon(const QString& key);

    // Shows the dialog modally and returns Button. Without a window (tests, the test driver) the
    // headless answerer decides; by default the cancel button is pressed.
    qint32 ShowModal();
    using Answerer = std::function<qint32(const QString& message, qint32 btnType)>;
    static void SetHeadlessAnswerer(Answerer answerer);

    std::array<QPushButton*, 4> cmdButton{};
    QLabel* lblMessage = nullptr;
    QLabel* imgIcon = nullptr;

public:
    void reject() override;  // Esc and the close box press the cancel button

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Press(qint32 index);
    qint32 m_btnType = 0;
    qint32 m_button = 3;
    qint32 m_cancelIndex = 3;
    int m_savedCursor = 0;
};

}  // namespace DvXMLD2
