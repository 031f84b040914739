#include "xmltools/import/ImportWizardForm.h"

#include "common/CSHBF.h"
#include "common/ComponentFactory.h"
#include "common/PathRule.h"
#include "common/basMoveForm.h"
#include "common/basRegCtrl2.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/basScreen.h"
#include "platform/ui/FileDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace DvXMLD2 {

namespace {

int Pixels(int twips, bool horizontal) {
    const float perPixel = horizontal ? basScreen::TwipsPerPixelX() : basScreen::TwipsPerPixelY();
    return perPixel > 0 ? static_cast<int>(twips / perPixel) : twips / 15;
}

}  // namespace

ImportWizardForm::ImportWizardForm(QWidget* parent, const QString& objectName, const QString& caption, int heightTwips,
                                   Texts texts)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_texts(std::move(texts)) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
    setFixedSize(Pixels(8670, true), Pixels(heightTwips, false));

    tabWizard = new QTabWidget(this);
    tabWizard->setObjectName(QStringLiteral("tabWizard"));
    tabWizard->tabBar()->hide();
    cmdBack = new QPushButton(QStringLiteral("< 戻る(&B)"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->hide();
    cmdNext = new QPushButton(QStringLiteral("次へ(&N) >"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdCancel);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabWizard);
    outer->addLayout(buttons);
    basMoveForm::CenterForm(this, 2, 3);
}

int ImportWizardForm::Page() const { return tabWizard->currentIndex() + 1; }

QLabel* ImportWizardForm::ValueLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLineEdit* ImportWizardForm::AddSourceRow(QWidget* page, QVBoxLayout* layout, const char* boxName) {
    auto* row = new QHBoxLayout;
    m_sourceBox = new QLineEdit(page);
    m_sourceBox->setObjectName(QLatin1String(boxName));
    m_sourceBox->setReadOnly(true);
    cmdSelect = new QPushButton(QStringLiteral("選択(&S)..."), page);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    row->addWidget(m_sourceBox);
    row->addWidget(cmdSelect);
    layout->addLayout(row);
    return m_sourceBox;
}

void ImportWizardForm::AddTargetRow(QWidget* page, QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    txtSaveTo = new QLineEdit(page);
    txtSaveTo->setObjectName(QStringLiteral("txtSaveTo"));
    cmdSaveTo = new QPushButton(QStringLiteral("選択(&S)..."), page);
    cmdSaveTo->setObjectName(QStringLiteral("cmdSaveTo"));
    row->addWidget(txtSaveTo);
    row->addWidget(cmdSaveTo);
    layout->addLayout(row);
}

bool ImportWizardForm::CheckSource(const QString& path) {
    const bool ok = ReadSource(path);
    const QStringList values = SourceValues();
    for (int i = 0; i < m_sourceLabels.size(); ++i)
        m_sourceLabels[i]->setText(values.value(i));
    return ok;
}

void ImportWizardForm::SetMediaLabels(QLabel* kind, QLabel* space) {
    m_mediaKind = kind;
    m_mediaSpace = space;
}

void ImportWizardForm::AddSummary(QWidget* page, QVBoxLayout* layout) {
    txtConfirm = new QPlainTextEdit(page);
    txtConfirm->setObjectName(QStringLiteral("txtConfirm"));
    txtConfirm->setReadOnly(true);
    layout->addWidget(txtConfirm);
}

void ImportWizardForm::AddResult(QWidget* page, QVBoxLayout* layout) {
    txtFinish = new QPlainTextEdit(page);
    txtFinish->setObjectName(QStringLiteral("txtFinish"));
    txtFinish->setReadOnly(true);
    chkOpenThisFile = new QCheckBox(QStringLiteral("読み込んだデータを開く(&O)"), page);
    chkOpenThisFile->setObjectName(QStringLiteral("chkOpenThisFile"));
    chkOpenThisFile->setChecked(true);
    layout->addWidget(txtFinish);
    layout->addWidget(chkOpenThisFile);
}

void ImportWizardForm::FinishPages() {
    m_sourceBox->installEventFilter(this);
    txtSaveTo->installEventFilter(this);
    connect(cmdBack, &QPushButton::clicked, this, &ImportWizardForm::cmdBack_Click);
    connect(cmdNext, &QPushButton::clicked, this, &ImportWizardForm::cmdNext_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ImportWizardForm::cmdCancel_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &ImportWizardForm::cmdSelect_Click);
    connect(cmdSaveTo, &QPushButton::clicked, this, &ImportWizardForm::cmdSaveTo_Click);
    connect(txtSaveTo, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (Page() != TargetPage)
            return;
        cmdNext->setEnabled(!text.isEmpty());
        if (text.isEmpty()) {
            m_mediaKind->clear();
            m_mediaSpace->clear();
        }
    });
}

void ImportWizardForm::AddProgress(QWidget* page, QVBoxLayout* layout) {
    lblStatus1 = ValueLabel(page, "lblStatus1");
    lblStatus2 = ValueLabel(page, "lblStatus2");
    pbrStatus = new QProgressBar(page);
    pbrStatus->setObjectName(QStringLiteral("pbrStatus"));
    pbrStatus->setRange(0, 100);
    layout->addWidget(lblStatus1);
    layout->addWidget(lblStatus2);
    layout->addWidget(pbrStatus);
    layout->addStretch();
}

void ImportWizardForm::PressCancel() { cmdCancel->click(); }

void ImportWizardForm::closeEvent(QCloseEvent* event) {
    if (m_running) {
        // The close box acts as the Cancel button while the run works.
        event->ignore();
        m_canceled = true;
        return;
    }
    if (!m_finished && isVisible()) {
        const int answer =
            MsgBox::Show(m_texts.CloseQuestion, MsgBox::vbYesNo | MsgBox::vbInformation | MsgBox::vbDefaultButton2,
                         windowTitle(), this);
        if (answer != MsgBox::vbYes) {
            event->ignore();
            return;
        }
    }
    event->accept();
    QDialog::reject();
}

void ImportWizardForm::SelectPage(int page) {
    // Before the change.
    switch (page) {
    case WelcomePage:
        cmdBack->hide();
        cmdNext->show();
        cmdNext->setEnabled(true);
        break;
    case SourcePage:
        cmdBack->show();
        cmdNext->show();
        cmdNext->setEnabled(!m_sourceBox->text().isEmpty());
        break;
    case TargetPage:
    case SummaryPage:
        cmdBack->show();
        cmdNext->show();
        cmdNext->setEnabled(page == SummaryPage || !TargetIsNewFolder() || !txtSaveTo->text().isEmpty());
        break;
    case RunPage:
        if (!CheckSource(m_sourceBox->text()))
            return;
        cmdBack->hide();
        cmdNext->hide();
        break;
    case ResultPage:
        cmdBack->hide();
        cmdNext->hide();
        cmdCancel->setText(QStringLiteral("完了(&F)"));
        break;
    default: return;
    }
    tabWizard->setCurrentIndex(page - 1);
    // After the change.
    if (page == SummaryPage)
        txtConfirm->setPlainText(Summary());
    if (page == RunPage)
        RunImport();
}

void ImportWizardForm::cmdBack_Click() {
    if (!m_running && Page() > WelcomePage)
        SelectPage(Page() - 1);
}

void ImportWizardForm::cmdNext_Click() {
    if (m_running)
        return;
    const int page = Page();
    if (page == SourcePage) {
        if (!CheckSource(m_sourceBox->text()))
            return;
        if (txtSaveTo->text().isEmpty()) {
            txtSaveTo->setText(ProposeTarget());
            ShowMediaInfo(txtSaveTo->text());
        }
    } else if (page == TargetPage) {
        if (!CheckTarget(txtSaveTo->text()))
            return;
        if (TargetIsNewFolder())
            ShowMediaInfo(txtSaveTo->text());
    }
    if (page < ResultPage)
        SelectPage(page + 1);
}

void ImportWizardForm::cmdSelect_Click() {
    const QString file = ChooseFile();
    if (!file.isEmpty() && CheckSource(file)) {
        m_sourceBox->setText(file);
        cmdNext->setEnabled(true);
    }
}

void ImportWizardForm::cmdSaveTo_Click() {
    const QString chosen = BrowseFolder(TargetPrompt());
    if (!chosen.isEmpty())
        ShowMediaInfo(chosen);
}

void ImportWizardForm::ShowMediaInfo(const QString& folder) {
    QString kind;
    QString space;
    ReadMediaInfo(folder, kind, space);
    m_mediaKind->setText(kind);
    m_mediaSpace->setText(space);
}

QString ImportWizardForm::BrowseFolder(const QString& title) {
    CSHBF::RegisterClass();
    std::unique_ptr<CSHBF> browse(ComponentFactory::CreateAs<CSHBF>(QString::fromLatin1(CSHBF::kClassId)));
    if (!browse) {
        Err::Clear();  // no folder dialog: the folder box is typed in instead
        return QString();
    }
    browse->SetTitle(title);
    browse->SetFlags(65);
    browse->SetRootID(-1);
    browse->SetPath(txtSaveTo->text().isEmpty() ? QDir::homePath() : txtSaveTo->text());
    const QString chosen = browse->Show(this);
    if (!chosen.isEmpty())
        txtSaveTo->setText(chosen);
    return chosen;
}

QString ImportWizardForm::ChooseFile() {
    FileDialogs::Request request;
    request.InitDir = m_lastDir.isEmpty() ? QDir::homePath() : m_lastDir;
    request.Flags = FileDialogs::cdlOFNFileMustExist | FileDialogs::cdlOFNHideReadOnly | FileDialogs::cdlOFNLongNames;
    request.Filter = m_texts.SourceFilter;
    request.DialogTitle = m_texts.SourceTitle;
    request.FileName = m_texts.SourceName;
    request.CancelError = true;
    if (!FileDialogs::ShowOpen(request, this)) {
        Err::Clear();  // the user cancelled the dialog (32755): nothing is chosen
        return QString();
    }
    m_lastDir = PathRule::FolderOf(request.FileName) + QLatin1Char('/');
    return request.FileName;
}

// Only Cancel and the close box react while the run works.
void ImportWizardForm::RunImport() {
    m_running = true;
    tabWizard->setEnabled(false);
    m_createLog.clear();
    RunSteps();
    tabWizard->setEnabled(true);
    m_running = false;
    txtFinish->setPlainText(RunLog());
    SelectPage(ResultPage);
}

void ImportWizardForm::cmdCancel_Click() {
    const int page = Page();
    if (page == ResultPage) {
        m_finished = true;
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Import"), m_texts.OpenFileValue,
                                    chkOpenThisFile->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
        accept();
        return;
    }
    if (page == RunPage) {
        m_canceled = true;  // the run asks at its next check
        return;
    }
    close();
}

bool ImportWizardForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == m_sourceBox)
        QTimer::singleShot(0, m_sourceBox, &QLineEdit::selectAll);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_sourceBox) {
                CheckSource(m_sourceBox->text());
                return true;
            }
            if (watched == txtSaveTo) {
                ShowMediaInfo(txtSaveTo->text());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ImportWizardForm::UpdateProgress(double percentage) {
    const int span = pbrStatus->maximum() - pbrStatus->minimum();
    int value = static_cast<int>(std::nearbyint(span * percentage / 100.0));
    value = std::clamp(value, pbrStatus->minimum(), pbrStatus->maximum());
    pbrStatus->setValue(value);
    repaint();
}

void ImportWizardForm::UpdateStatus(const QString& status1, const QString& status2) {
    if (!status1.isEmpty())
        lblStatus1->setText(status1);
    if (!status2.isEmpty())
        lblStatus2->setText(status2);
    repaint();
}

bool ImportWizardForm::QuestionCancel() {
    if (!m_canceled)
        return false;
    m_canceled = false;
    const int answer = MsgBox::Show(
        m_texts.CancelQuestion, MsgBox::vbYesNo | MsgBox::vbQuestion | MsgBox::vbDefaultButton2, windowTitle(), this);
    if (answer != MsgBox::vbYes)
        return false;
    m_createLog = m_texts.InterruptLog;
    return true;
}

}  // namespace DvXMLD2
