#pragma once
// What the two import wizards share: the fixed dialog over a tab control whose tabs are hidden, the
// Back, Next and Cancel buttons below it, the progress page's status lines and bar, and the form as
// the run's owner. While the run works only the Cancel button and the close box react, the close
// box acting as Cancel; a close before the last page asks first.
#include "xmltools/shared/ImportOwner.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace DvXMLD2 {

class ImportWizardForm : public QDialog, public ImportOwner {
    Q_OBJECT
public:
    // The texts of the cancel question, of the interruption line it writes on Yes, and of the
    // question a close before the end asks.
    struct Texts {
        QString CancelQuestion;
        QString InterruptLog;
        QString CloseQuestion;
    };
    ImportWizardForm(QWidget* parent, const QString& objectName, const QString& caption, int heightTwips, Texts texts);

    // ImportOwner
    void UpdateProgress(double percentage) override;
    void UpdateStatus(const QString& status1, const QString& status2) override;
    bool QuestionCancel() override;
    bool Canceled() const override { return m_canceled; }
    void SetCanceled(bool value) override { m_canceled = value; }
    QString CreateLog() const override { return m_createLog; }
    void SetCreateLog(const QString& text) override { m_createLog = text; }
    void PressCancel() override;
    QWidget* OwnerForm() const override { return const_cast<ImportWizardForm*>(this); }

    // The page shown, 1 to 6.
    int Page() const;

    QTabWidget* tabWizard = nullptr;
    QLabel* lblStatus1 = nullptr;
    QLabel* lblStatus2 = nullptr;
    QProgressBar* pbrStatus = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter in the file box (which selects its text when focused) or the folder box runs the
    // hooks below; the key itself is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void WatchBoxes(QLineEdit* fileBox, QLineEdit* folderBox);
    virtual void FileBoxEntered() {}
    virtual void FolderBoxEntered() {}
    // The Cancel button: on the last page stores the check box and closes; on the progress page
    // only marks the run cancelled; else closes (asking first).
    void CancelPressed(bool openTask, const QString& valueName);
    // Adds the page with the status lines and the progress bar to the layout of the progress page.
    void AddProgress(QWidget* page, QVBoxLayout* layout);
    // A read-only value label named name.
    static QLabel* ValueLabel(QWidget* parent, const char* name);
    // The folder button: the folder-browse box over the folder box; the choice, or empty.
    QString BrowseFolder(QLineEdit* box, const QString& title);
    // The file button: the open-file dialog from the folder of the last file chosen (the home folder
    // at first); the file chosen, or empty.
    QString ChooseFile(const QString& filter, const QString& title, const QString& proposed = QString());
    // Runs run with the form marked busy (only Cancel and the close box react).
    void RunBusy(const std::function<void()>& run);

    bool m_canceled = false;
    bool m_running = false;
    bool m_finished = false;
    QString m_createLog;

private:
    Texts m_texts;
    QLineEdit* m_fileBox = nullptr;
    QLineEdit* m_folderBox = nullptr;
    QString m_lastDir;
};

}  // namespace DvXMLD2
