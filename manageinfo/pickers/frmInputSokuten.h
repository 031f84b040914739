#pragma once
// The station and distance-marker popup of the route grids: two signed number boxes around "＋",
// OK and キャンセル, laid over the cell. A box that becomes full moves the focus on; Backspace in an
// empty second box or on OK steps back and deletes the previous box's last character; leaving a box
// writes it as a number of exactly its length. OK raises Click with the tag and both parts, then the
// popup closes; every close raises Hide and lets the popup go (the next use makes a new one).
#include "platform/ui/PopupEditor.h"

class QLineEdit;
class QPushButton;

namespace DvMNINF2 {

class frmInputSokuten : public PopupEditor {
    Q_OBJECT
public:
    explicit frmInputSokuten(QWidget* owner);

    qint16 InfoNo() const { return m_infoNo; }
    void SetInfoNo(qint16 tag) { m_infoNo = tag; }
    QString Palam1() const;
    void SetPalam1(const QString& text);
    QString Palam2() const;
    void SetPalam2(const QString& text);
    // The boxes' maximum lengths: 0 removes the limit, a negative value is ignored.
    int Palam1Len() const;
    void SetPalam1Len(int length);
    int Palam2Len() const;
    void SetPalam2Len(int length);
    // The digit key that opened the popup: typed once into the first box at the first activation.
    void SetOpeningKey(const QString& key) { m_openingKey = key; }

    void PressOK();
    void ClosePopup();

    QLineEdit* txtPalam1 = nullptr;
    QLineEdit* txtPalam2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    void Click(qint16 infoNo, const QString& palam1, const QString& palam2);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnEdited(QLineEdit* box, QWidget* next);
    void StepBack(QLineEdit* to);
    void FormatBox(QLineEdit* box);
    qint16 m_infoNo = 0;
    QString m_openingKey;
    bool m_opened = false;
    bool m_closing = false;
    bool m_keepCaret = false;  // the opening key was typed: the first entry selects nothing
};

}  // namespace DvMNINF2
