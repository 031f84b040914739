#include "datacheck/settings/CheckSettingDialog.h"

#include "platform/base/MsgBox.h"
#include "platform/base/basScreen.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/TabPages.h"

#include <QCloseEvent>
#include <QTabBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>

#include <algorithm>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvDCD2 {

SettingCheckBox::SettingCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    setTristate(true);
}

qint32 SettingCheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

bool SettingCheckBox::SetValue(qint32 value) {
    if (value < 0 || value > 2)
        return false;
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    return true;
}

void SettingCheckBox::ShowStored(qint32 value) {
    if (!SetValue(value))
        setCheckState(Qt::Unchecked);
}

void SettingCheckBox::ShowSetting(int setting, const QString& caption, qint32 stored) {
    setProperty("tag", setting);
    setText(caption);
    ShowStored(stored);
    setEnabled(true);
    show();
}

void SettingCheckBox::HideUnused() {
    hide();
    setEnabled(false);
}

void SettingCheckBox::nextCheckState() { setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked); }

QString RequiredSuffix(bool requiredByDefault) {
    return requiredByDefault ? QStringLiteral("を必須記入にする") : QStringLiteral("が明確になっている");
}

QString ResetQuestion() { return QStringLiteral("チェックの設定を初期の状態に戻します。よろしいですか?"); }

namespace {
CheckSettingDialog::Opener& TheOpener() {
    static CheckSettingDialog::Opener opener;
    return opener;
}
}  // namespace

CheckSettingDialog::CheckSettingDialog(const QString& formName, QWidget* parent)
    : QDialog(parent), m_formName(formName) {
    setObjectName(formName);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->hide();  // never shown
}

CheckSettingDialog::~CheckSettingDialog() = default;

void CheckSettingDialog::SetOpener(Opener opener) { TheOpener() = std::move(opener); }

void CheckSettingDialog::OpenModal(QDialog* dialog, QWidget* over, const QString& form, const QString& code) {
    if (!dialog)
        return;
    if (TheOpener()) {
        TheOpener()(dialog, form, code);
        return;
    }
    if (MsgBox::IsHeadless()) {
        if (auto* settings = qobject_cast<CheckSettingDialog*>(dialog))
            settings->CloseBox();
        else
            dialog->reject();
        return;
    }
    DialogHelpers::ShowModal(dialog, over);
}

int CheckSettingDialog::AddPage(const QString& caption) {
    if (!tabMain) {
        tabMain = new TabPages(this);
        tabMain->setObjectName(QStringLiteral("tabMain"));
    }
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(4);
    layout->addStretch(1);
    return tabMain->AddPage(page, caption);
}

QWidget* CheckSettingDialog::PageWidget(int page) const { return tabMain ? tabMain->Page(page) : nullptr; }

SettingCheckBox* CheckSettingDialog::AddBox(int page, const QString& name, const QString& caption) {
    QWidget* host = PageWidget(page);
    auto* box = new SettingCheckBox(caption, host ? host : this);
    box->setObjectName(name);
    if (host) {
        auto* layout = static_cast<QVBoxLayout*>(host->layout());
        layout->insertWidget(layout->count() - 1, box);
    }
    RegisterControl(box, host ? page : 0);
    return box;
}

void CheckSettingDialog::RegisterControl(QWidget* control, int page) { m_controls.append({control, page}); }

void CheckSettingDialog::MoveControlBefore(QWidget* control, QWidget* before) {
    int from = -1, to = -1;
    for (int i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].Widget == control)
            from = i;
        if (m_controls[i].Widget == before)
            to = i;
    }
    if (from < 0 || to < 0 || from < to)
        return;
    m_controls.move(from, to);
}

QWidget* CheckSettingDialog::Control(const QString& name) const {
    for (const ShownControl& c : m_controls)
        if (c.Widget->objectName() == name)
            return c.Widget;
    for (QAbstractItemView* list : m_lists)
        if (list->objectName() == name)
            return list;
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->objectName() == name)
            return button;
    return nullptr;
}

int CheckSettingDialog::PageOf(const QWidget* control) const {
    for (const ShownControl& c : m_controls)
        if (c.Widget == control)
            return c.Page;
    return 0;
}

void CheckSettingDialog::ClickControl(QAbstractButton* control) { control->click(); }

void CheckSettingDialog::FinishLayout(QWidget* top, QPushButton* resetButton) {
    auto* layout = new QVBoxLayout(this);
    if (top)
        layout->addWidget(top);
    if (tabMain)
        layout->addWidget(tabMain, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    if (resetButton)
        buttons->addWidget(resetButton);
    layout->addLayout(buttons);
    FixSize();
}

// The designed size of the document settings dialogs (twips); a dialog whose texts need more room in
// the font on screen grows beyond it, never below.
QSize CheckSettingDialog::DesignSizeTwips(const QString& formName) {
    static const struct {
        const char* form;
        int width, height;
    } sizes[] = {
        {"frmCheckINDEX_D02", 8070, 5880},  {"frmCheckINDEX_D03", 8070, 6165}, {"frmCheckREPORT_03", 8070, 6330},
        {"frmCheckDRAWING_03", 8070, 6495}, {"frmCheckSURVEY_02", 8070, 6330}, {"frmCheckSURV_02", 8070, 6330},
    };
    for (const auto& entry : sizes)
        if (formName == QLatin1String(entry.form))
            return QSize(entry.width, entry.height);
    return QSize();
}

void CheckSettingDialog::FixSize() {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    QSize least = size();
    const QSize design = DesignSizeTwips(m_formName);
    if (design.isValid())
        least = least.expandedTo(QSize(qRound(design.width() / basScreen::TwipsPerPixelX()),
                                       qRound(design.height() / basScreen::TwipsPerPixelY())));
    // Every tab shows: the window is as wide as the whole row of tabs, never scrolling it.
    if (tabMain && layout()) {
        const QMargins m = layout()->contentsMargins();
        least.setWidth(std::max(least.width(), tabMain->tabBar()->sizeHint().width() + m.left() + m.right() + 8));
    }
    if (least != size())
        setFixedSize(least);
}

void CheckSettingDialog::CloseBox() { reject(); }

void CheckSettingDialog::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        event->ignore();
        CloseBox();
        return;
    }
    QDialog::closeEvent(event);
}

void CheckSettingDialog::ConnectOkCancel(const std::function<void()>& save) {
    connect(cmdOK, &QPushButton::clicked, this, [this, save] {
        save();
        SetAction(1);
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        SetAction(1);
        reject();
    });
}

}  // namespace DvDCD2
