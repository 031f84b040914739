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

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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

QString ImportWizardForm::BrowseFolder(QLineEdit* box, const QString& title) {
    CSHBF::RegisterClass();
    std::unique_ptr<CSHBF> browse(ComponentFactory::CreateAs<CSHBF>(QString::fromLatin1(CSHBF::kClassId)));
    if (!browse) {
        Err::Clear();  // no folder dialog: the folder box is typed in instead
        return QString();
    }
    browse->SetTitle(title);
    browse->SetFlags(65);
    browse->SetRootID(-1);
    browse->SetPath(box->text().isEmpty() ? QDir::homePath() : box->text());
    const QString chosen = browse->Show(this);
    if (!chosen.isEmpty())
        box->setText(chosen);
    return chosen;
}

QString ImportWizardForm::ChooseFile(const QString& filter, const QString& title, const QString& proposed) {
    FileDialogs::Request request;
    request.InitDir = m_lastDir.isEmpty() ? QDir::homePath() : m_lastDir;
    request.Flags = FileDialogs::cdlOFNFileMustExist | FileDialogs::cdlOFNHideReadOnly | FileDialogs::cdlOFNLongNames;
    request.Filter = filter;
    request.DialogTitle = title;
    request.FileName = proposed;
    request.CancelError = true;
    if (!FileDialogs::ShowOpen(request, this)) {
        Err::Clear();  // the user cancelled the dialog (32755): nothing is chosen
        return QString();
    }
    m_lastDir = PathRule::FolderOf(request.FileName) + QLatin1Char('/');
    return request.FileName;
}

void ImportWizardForm::RunBusy(const std::function<void()>& run) {
    m_running = true;
    tabWizard->setEnabled(false);
    m_createLog.clear();
    run();
    tabWizard->setEnabled(true);
    m_running = false;
}

void ImportWizardForm::CancelPressed(bool openTask, const QString& valueName) {
    const int page = Page();
    if (page == 6) {
        m_finished = true;
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Import"), valueName,
                                    openTask ? QStringLiteral("True") : QStringLiteral("False"));
        accept();
        return;
    }
    if (page == 5) {
        m_canceled = true;  // the run asks at its next check
        return;
    }
    close();
}

void ImportWizardForm::WatchBoxes(QLineEdit* fileBox, QLineEdit* folderBox) {
    m_fileBox = fileBox;
    m_folderBox = folderBox;
    fileBox->installEventFilter(this);
    folderBox->installEventFilter(this);
}

bool ImportWizardForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == m_fileBox)
        QTimer::singleShot(0, m_fileBox, &QLineEdit::selectAll);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_fileBox) {
                FileBoxEntered();
                return true;
            }
            if (watched == m_folderBox) {
                FolderBoxEntered();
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
