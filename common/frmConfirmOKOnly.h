#pragma once
// A notice with an icon, a message, an OK button and a check box by which the user asks not to see
// the notice again. The caller loads it, sets caption, message (and icon), shows it modally, reads
// NeverVisibleFlag when it returns and then deletes it.
#include <QDialog>

class ImageList;
class QCheckBox;
class QLabel;
class QPushButton;

class frmConfirmOKOnly : public QDialog {
    Q_OBJECT

public:
    explicit frmConfirmOKOnly(QWidget* parent = nullptr);

    QString MessageTitle() const;
    void SetMessageTitle(const QString& text);
    QString MessageCaption() const;
    void SetMessageCaption(const QString& text);
    // 0 "Critical", 1 "Question", 2 "Exclamation"; any other value is stored as 3, "Information".
    qint32 MessageIcon() const { return messageIcon_; }
    void SetMessageIcon(qint32 icon);
    // 0 clear, 1 ticked.
    qint16 NeverVisibleFlag() const;
    void SetNeverVisibleFlag(qint16 state);

    QLabel* imgIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QCheckBox* chkNeverVisibleFlag = nullptr;
    QPushButton* cmdOK = nullptr;
    ImageList* ilstIcons = nullptr;

public slots:
    // Escape and the close box count as OK: the window is hidden and stays readable.
    void reject() override;

private:
    qint32 messageIcon_ = 3;
};
