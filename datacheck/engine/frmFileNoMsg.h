#pragma once
// The retry prompt for a missing file (retry, ignore, ignore all). The library keeps it for its
// callers; the message is theirs to fill.
#include <QDialog>

class QLabel;
class QPushButton;

namespace DvDCD2 {

class frmFileNoMsg : public QDialog {
    Q_OBJECT
public:
    explicit frmFileNoMsg(QWidget* parent = nullptr);

    bool pbIgnore() const { return m_ignore; }
    bool pbIgnoreAll() const { return m_ignoreAll; }

    QLabel* picture = nullptr;
    QLabel* lbl = nullptr;
    QPushButton* cmdRetry = nullptr;
    QPushButton* cmdIgnore = nullptr;
    QPushButton* cmdIgnoreAll = nullptr;

public slots:
    void cmdRetry_Click();
    void cmdIgnore_Click();
    void cmdIgnoreAll_Click();

private:
    bool m_ignore = false;
    bool m_ignoreAll = false;
};

}  // namespace DvDCD2
