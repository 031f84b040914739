/*
 * Holds the outcome of the prompt in three flags that stay readable after the form is hidden. All
 * three false after an answer means resume, with Path() giving the place to try. The setters let a
 * caller preset or clear the flags between showings of one object.
 */
#pragma once
// The prompt for a missing file of a medium: insert the disc that holds it, or point to the folder.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace DvDCD2 {

class frmReplaceDiskEx : public QDialog {
    Q_OBJECT
public:
    explicit frmReplaceDiskEx(QWidget* parent = nullptr);

    QString Path() const;
    void SetPath(const QString& path);
    QString Message() const;
    void SetMessage(const QString& message);
    void SetUseIgnoreAll(bool use);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool v) { m_cancel = v; }
    bool Ignore() const { return m_ignore; }
    void SetIgnore(bool v) { m_ignore = v; }
    bool IgnoreAll() const { return m_ignoreAll; }
    void SetIgnoreAll(bool v) { m_ignoreAll = v; }

    // The child widgets belong to the dialog through Qt's parent link, so these pointers must not
    // be deleted separately.
    QLabel* imgIcon = nullptr;
    QLabel* lblFileName = nullptr;
    QLineEdit* txtFileMsg = nullptr;
    QLabel* lblMessage = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdFolder = nullptr;
    QPushButton* cmdResume = nullptr;
    QPushButton* cmdIgnore = nullptr;
    QPushButton* cmdIgnoreAll = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdFolder_Click();
    void cmdResume_Click();
    void cmdIgnore_Click();
    void cmdIgnoreAll_Click();
    void cmdCancel_Click();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceAt(QWidget* widget, int leftTwips, int topTwips, int widthTwips, int heightTwips);

    bool m_cancel = false;
    bool m_ignore = false;
    // Unlike the other two flags, this one is not reset by the constructor body; its false comes
    // from here.
    bool m_ignoreAll = false;
};

}  // namespace DvDCD2
