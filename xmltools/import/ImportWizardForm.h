#pragma once
// What the two import wizards share: the fixed dialog over a tab control whose tabs are hidden, the
// Back, Next and Cancel buttons below it, and the steps of its six pages: the source file chosen and
// checked, the target folder proposed, browsed and checked with its media values, the summary, the
// run with its status lines and bar, and the result with the choice to open the imported task. A
// wizard builds its pages with the Add steps below and answers the hooks; the form is the run's
// owner. While the run works only the Cancel button and the close box react, the close box acting
// as Cancel; a close before the last page asks first.
#include "platform/base/MsgBox.h"
#include "xmltools/shared/ImportOwner.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace DvXMLD2 {

class ImportWizardForm : public QDialog, public ImportOwner {
    Q_OBJECT
public:
    // The wizard's own texts: the cancel question, the interruption line it writes on Yes, the
    // question a close before the end asks, the file dialog of the source page (filter, title, the
    // name proposed), and the value of the Import key that keeps the choice to open the task.
    struct Texts {
        QString CancelQuestion;
        QString InterruptLog;
        QString CloseQuestion;
        QString SourceFilter;
        QString SourceTitle;
        QString SourceName;
        QString OpenFileValue;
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

    // The pages, in their order on the tab control.
    enum WizardPage {
        WelcomePage = 1,
        SourcePage,
        TargetPage,
        SummaryPage,
        RunPage,
        ResultPage
    };
    // The page shown, WelcomePage to ResultPage.
    int Page() const;
    // Checks a source file (its warnings shown) and shows the values it holds on the source page.
    bool CheckSource(const QString& path);

    QTabWidget* tabWizard = nullptr;
    QLabel* lblStatus1 = nullptr;
    QLabel* lblStatus2 = nullptr;
    QProgressBar* pbrStatus = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;
    // Made by the Add steps.
    QPushButton* cmdSelect = nullptr;
    QLineEdit* txtSaveTo = nullptr;
    QPushButton* cmdSaveTo = nullptr;
    QPlainTextEdit* txtConfirm = nullptr;
    QPlainTextEdit* txtFinish = nullptr;
    QCheckBox* chkOpenThisFile = nullptr;

public slots:
    void cmdBack_Click();
    void cmdNext_Click();
    // On the last page stores the choice to open the task and closes; on the run's page only marks
    // the run cancelled (it asks at its next check); else closes (asking first).
    void cmdCancel_Click();
    // The source file from the file dialog, from the folder of the last file chosen (the home folder
    // at first), taken when it passes the check.
    void cmdSelect_Click();
    // The target folder from the folder-browse box.
    void cmdSaveTo_Click();

protected:
    // Page building, each into the page's layout. The source page's read-only file box named
    // boxName with the Select button beside it; the box is returned.
    QLineEdit* AddSourceRow(QWidget* page, QVBoxLayout* layout, const char* boxName);
    // The target page's folder box with its Select button.
    void AddTargetRow(QWidget* page, QVBoxLayout* layout);
    // The labels of the source page that show the values of the source file, in the order of
    // SourceValues, and those of the target page that show the kind of the target's drive and its
    // space text.
    void SetSourceLabels(const QList<QLabel*>& labels) { m_sourceLabels = labels; }
    void SetMediaLabels(QLabel* kind, QLabel* space);
    // The summary box.
    void AddSummary(QWidget* page, QVBoxLayout* layout);
    // The status lines and the progress bar of the run's page.
    void AddProgress(QWidget* page, QVBoxLayout* layout);
    // The result box and the check box to open the imported task (ticked).
    void AddResult(QWidget* page, QVBoxLayout* layout);
    // Connects the buttons and boxes once the pages are built.
    void FinishPages();
    // A read-only value label named name.
    static QLabel* ValueLabel(QWidget* parent, const char* name);

    // What a wizard answers. The check of a source file (its warnings shown), and the values the
    // file checked last holds.
    virtual bool ReadSource(const QString& path) = 0;
    virtual QStringList SourceValues() const = 0;
    // The target proposed for the source checked last.
    virtual QString ProposeTarget() = 0;
    // Whether the target is a new folder to be checked on the target page (else the run's target is
    // its own, and Next needs no folder).
    virtual bool TargetIsNewFolder() const { return true; }
    // Next on the target page: the target folder checked (a new one), or the run's own target judged
    // against the source; false, the warning shown, keeps the page.
    virtual bool CheckTarget(const QString& folder) = 0;
    // The kind of the target's drive and the space text the frame shows.
    virtual void ReadMediaInfo(const QString& folder, QString& kind, QString& space) const = 0;
    // The prompt of the folder-browse box.
    virtual QString TargetPrompt() const = 0;
    virtual QString Summary() const = 0;
    // The run, and the text the result page shows after it.
    virtual void RunSteps() = 0;
    virtual QString RunLog() const = 0;

    void closeEvent(QCloseEvent* event) override;
    // Enter in the source box (which selects its text when focused) checks the source, in the target
    // box shows its media values; the key itself is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Shows the media values of a target folder.
    void ShowMediaInfo(const QString& folder);

    bool m_canceled = false;
    bool m_running = false;
    bool m_finished = false;
    QString m_createLog;

private:
    void SelectPage(int page);
    void RunImport();
    // The folder-browse box over the target box; the choice, or empty.
    QString BrowseFolder(const QString& title);
    // The open-file dialog; the file chosen, or empty.
    QString ChooseFile();

    Texts m_texts;
    QLineEdit* m_sourceBox = nullptr;
    QList<QLabel*> m_sourceLabels;
    QLabel* m_mediaKind = nullptr;
    QLabel* m_mediaSpace = nullptr;
    QString m_lastDir;
    // Boxes of the wizard's work without a title of their own (the readers', the error box) bear its caption.
    MsgBox::CaptionScope m_boxCaption{[this] { return windowTitle(); }};
};

}  // namespace DvXMLD2
