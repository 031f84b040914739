#include "main/startup/frmSelectStandardD.h"

#include "platform/ui/DialogHelpers.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "main/startup/StandardChooser.h"
#include "main/services/TwipsUnits.h"
#include "common/basMoveForm.h"
#include "taskdb/mdlDBAccess.h"
#include "main/services/mdlHelpDv2.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace DvD20 {

using namespace StandardLists;

namespace {
QRect TwipsRect(double l, double t, double w, double h) {
    return QRect(TwipsUnits::ToPixelsX(l), TwipsUnits::ToPixelsY(t), TwipsUnits::ToPixelsX(w),
                 TwipsUnits::ToPixelsY(h));
}

void DoubleLine(QWidget* parent, double top, double width) {
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(TwipsRect(0, top + i * 45, width, 30));
    }
}

bool TaskIsOpen() { return static_cast<bool>(mdlDBAccess::GetTaskDatabase()); }
}  // namespace

frmSelectStandardD::frmSelectStandardD(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("適用する要領・基準(案)の選択"));
    const double formWidth = 8670, formHeight = 4485;
    const double innerWidth = 7290, innerHeight = 3540;

    auto* band = new QFrame(this);
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    band->setGeometry(TwipsRect(0, 0, innerWidth, 840));
    auto* heading = new QLabel(QStringLiteral("要領・基準の選択"), band);
    QFont headingFont(QStringLiteral("MS UI Gothic"));
    headingFont.setPointSizeF(9.75);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setGeometry(TwipsRect(240, 120, 5600, 240));
    auto* explanation =
        new QLabel(QStringLiteral("適用する要領・基準の種類を一覧から選択してください。 どの要領・基準を適用するかは、"
                                  "工事・業務の契約時期や発注者との協議内容等によって異なります。"),
                   band);
    explanation->setWordWrap(true);
    explanation->setGeometry(TwipsRect(480, 360, 5900, 460));
    auto* icon = new QLabel(band);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setGeometry(TwipsRect(6600, 160, 600, 600));
    DoubleLine(this, 840, innerWidth);

    auto addRow = [this](const QString& label, double top) {
        auto* caption = new QLabel(label, this);
        caption->setGeometry(TwipsRect(240, top + 40, 1500, 240));
        auto* combo = new QComboBox(this);
        combo->setGeometry(TwipsRect(1800, top, 5250, 300));
        caption->setBuddy(combo);
        return combo;
    };
    cboSetting = addRow(QStringLiteral("最新版(&E):"), 1020);
    cboIndex = addRow(QStringLiteral("業務管理等(&K):"), 1440);
    cboDrawing = addRow(QStringLiteral("図面管理(&F):"), 1800);
    cboPhoto = addRow(QStringLiteral("写真管理(&P):"), 2160);
    cboSurvey = addRow(QStringLiteral("測量成果(&S):"), 2520);
    cboBoring = addRow(QStringLiteral("地質調査(&B):"), 2880);
    DoubleLine(this, 3270, innerWidth);

    cmdHelp = new QPushButton(QStringLiteral("ヘルプ"), this);
    cmdHelp->setGeometry(TwipsRect(240, 3420, 1200, 360));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(TwipsRect(4560, 3420, 1200, 360));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setGeometry(TwipsRect(5880, 3420, 1200, 360));
    // The explanation wraps to more lines in the font on screen than the band was drawn for: the band
    // grows to hold it and everything under it moves down as much.
    const int need = explanation->heightForWidth(explanation->width());
    const int growth = std::max(0, need - explanation->height());
    if (growth > 0) {
        const int bandBottom = band->geometry().bottom();
        for (QObject* child : children())
            if (auto* w = qobject_cast<QWidget*>(child); w && w != band && w->y() >= bandBottom)
                w->move(w->x(), w->y() + growth);
        explanation->resize(explanation->width(), need);
        band->resize(band->width(), band->height() + growth);
    }
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectStandardD::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectStandardD::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [] { mdlHelpDv2::ShowContextHelp(nullptr, 304); });

    chooser_ = new StandardChooser(cboSetting, {cboIndex, cboDrawing, cboPhoto, cboSurvey, cboBoring}, this);
    connect(chooser_, &StandardChooser::SelectionChanged, this, [this](bool all) { cmdOK->setEnabled(all); });
    connect(chooser_, &StandardChooser::EnterPressed, this, [this] {
        if (cmdOK->isEnabled())
            cmdOK_Click();
    });

    // Loading.
    edit_ = false;
    std::array<QList<qint32>, kKindCount> candidates;
    AppliedStandards record;
    const bool taskOpen = TaskIsOpen();
    if (taskOpen)
        record = mdlDBAccess::GetAppliedStandards();
    Err::Clear();
    const qint32 taskCodes[kKindCount] = {record.IndexD, record.Drawing, record.Photo, record.Survey, record.Boring};
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (taskOpen)
            candidates[kind].append(taskCodes[kind]);
        candidates[kind].append(GetDefRule(kind));
        candidates[kind].append(DefaultCode(kind));
    }
    chooser_->Fill(candidates);
    cmdOK->setEnabled(chooser_->AllStandardsChosen());

    DialogHelpers::SetInnerSizeTwips(this, formWidth - 120, formHeight - 420);
    DialogHelpers::GrowToInnerSizeTwips(this, innerWidth, innerHeight);
    if (growth > 0)
        setFixedSize(width(), height() + growth);
    basMoveForm::CenterForm(this, 2, 3);
}

bool frmSelectStandardD::AllStandardsChosen() const { return chooser_->AllStandardsChosen(); }

void frmSelectStandardD::SyncPresetBox() { chooser_->SyncPresetBox(); }

void frmSelectStandardD::cmdOK_Click() {
    const int missing = chooser_->FirstUnchosen();
    if (missing >= 0) {
        MsgBox::Show(NoSelectionMessage(missing, false), MsgBox::vbExclamation, windowTitle(), this);
        chooser_->List(missing)->setFocus();
        return;
    }
    const CodeSet codes = chooser_->SelectedCodes();
    for (int kind = 0; kind < kKindCount; ++kind)
        SaveDefRule(kind, codes[kind]);

    if (TaskIsOpen()) {
        AppliedStandards record = mdlDBAccess::GetAppliedStandards();
        record.IndexD = codes[skIndexD];
        record.Photo = codes[skPhoto];
        record.Drawing = codes[skDrawing];
        record.Survey = codes[skSurvey];
        record.Boring = codes[skBoring];
        mdlDBAccess::SetAppliedStandards(record);
    }
    Err::Clear();
    hide();
    edit_ = true;
    accept();
}

void frmSelectStandardD::cmdCancel_Click() {
    hide();
    edit_ = false;
    reject();
}

void frmSelectStandardD::closeEvent(QCloseEvent* event) {
    edit_ = false;
    QDialog::closeEvent(event);
}

}  // namespace DvD20
