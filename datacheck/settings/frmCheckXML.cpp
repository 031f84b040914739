/*
 * Runs the hub of the check settings, where each row has a switch and a button to its own settings
 * dialog. Load reads the switches of rows 0 to 11; SetStandardTypeBoring reads rows 12 to 14,
 * because the geology edition decides whether they are shown. A click on a row goes through
 * RowStep, which recomputes the select-all box and frees the row's button when the row is
 * unticked. The switches reach the store on OK, while the file-content flag is stored at each
 * click and put back on Cancel. m_updating holds RowStep off while several boxes are being set.
 */
#include "datacheck/settings/frmCheckXML.h"

#include "common/basMoveForm.h"
#include "datacheck/engine/CheckSettingsStep.h"
#include "datacheck/settings/frmCheckDataSheetXML.h"
#include "datacheck/settings/DocumentCheckDialogs.h"
#include "datacheck/settings/GeologyCheckDialogs.h"
#include "datacheck/settings/ListCheckDialogs.h"
#include "datacheck/settings/frmSelectDataSheet.h"
#include "platform/ui/TabPages.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace DvDCD2 {

// One row per kind of the settings step, with its switch.
static_assert(frmCheckXML::kRows == CheckSettingsStep::kKinds);

namespace {

// The index is the row number used throughout: it also picks the switch name and the case in
// cmdUserSetting_Click, so the order must match in all three. The static_assert above compares
// only the count. The letter after an ampersand is the shortcut to the row's box, which is the
// label's buddy.
const char* const kRowLabels[frmCheckXML::kRows] = {
    "業務情報 < &INDEX_D.XML >",
    "報告書 < &REPORT.XML >",
    "図面管理 < &DRAWING.XML >",
    "写真管理 < &PHOTO.XML >",
    "測量情報 < &SURVEY.XML >",
    "測量成果 < S&URV_xxx.XML >",
    "地質管理 < &BORING.XML >",
    "ボーリング交換用データ < B&EDnnnn.XML >",
    "コア写真管理 < &COREPIC.XML >",
    "土質試験及び地盤調査 < &GRNDTST.XML >",
    "土質試験結果一覧表データ < S&TLIST.XML >",
    "地質 - その他管理 < &OTHRFLS.XML >",
    "データシート交換用データ < TS&nnnmmm.XML >",
    "標題情報(&J)",
    "グラフ(&K)",
};

// The number at the start of a text: 0 when there is none, -1 when it does not fit in 32 bits.
qint32 LeadingSwitch(const QString& text) {
    // Reading stops at the first character that is no digit: "12 abc" gives 12, "-" and "abc" give
    // 0, and "3000000000" gives -1.
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    const int digits = end;
    // isDigit also accepts digits of other scripts, such as full-width ones; the limit of 128 ends
    // the number there.
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128)
        ++end;
    if (end == digits)
        return 0;
    bool ok = false;
    const qint64 n = t.left(end).toLongLong(&ok);
    if (!ok || n < INT32_MIN || n > INT32_MAX)
        return -1;
    return qint32(n);
}

}  // namespace

frmCheckXML::frmCheckXML(const CheckSettingStore& store, QWidget* parent)
    : CheckSettingDialog(QStringLiteral("frmCheckXML"), parent) {
    // The store has to be in place before Load reads from it at the end of this constructor.
    SetStore(store);
    setWindowTitle(QStringLiteral("データチェック設定"));

    // The white header.
    auto* header = new QFrame(this);
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    auto* headerLayout = new QHBoxLayout(header);
    auto* headerText = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("データチェック内容の設定"), header);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    title->setFont(bold);
    auto* explanation =
        new QLabel(QStringLiteral("[すべて要領・基準(案)に準拠する] "
                                  "にチェックをつけると、適用中の要領・基準(案)に沿ってデータチェックを行います。"
                                  "要領・基準(案)毎にチェック内容を変更することもできます。"),
                   header);
    explanation->setWordWrap(true);
    headerText->addWidget(title);
    headerText->addWidget(explanation);
    headerLayout->addLayout(headerText, 1);
    auto* icon = new QLabel(header);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    headerLayout->addWidget(icon);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(header);
    auto* selectRow = new QHBoxLayout;
    chkSelectAll = new SettingCheckBox(QStringLiteral("すべて要領・基準(案)に準拠する(&A)"), top);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    // The press must be seen before the box handles it, so that a partly ticked box can go
    // straight to ticked.
    chkSelectAll->installEventFilter(this);
    cmdStandardSelect = new QPushButton(QStringLiteral("適用する要領・基準(案)の選択(&S)"), top);
    cmdStandardSelect->setObjectName(QStringLiteral("cmdStandardSelect"));
    selectRow->addWidget(chkSelectAll);
    selectRow->addStretch(1);
    selectRow->addWidget(cmdStandardSelect);
    topLayout->addLayout(selectRow);
    RegisterControl(chkSelectAll, 0);

    AddPage(QStringLiteral("業務 / 図面 / 写真 / 測量管理"));
    AddPage(QStringLiteral("地質管理"));
    tabMain->setObjectName(QStringLiteral("ssTab"));

    // Edition labels and rows, page by page.
    const char* const editionCaptions[5] = {"業務管理:", "図面管理:", "写真管理:", "測量管理:", "地質管理:"};
    const int editionBefore[5] = {0, 2, 3, 4, 6};  // the row each edition label stands above
    QGridLayout* grids[2] = {new QGridLayout, new QGridLayout};
    int gridRow[2] = {0, 0};
    int edition = 0;
    for (int i = 0; i < kRows; ++i) {
        const int page = i < 6 ? 1 : 2;
        QWidget* host = PageWidget(page);
        QGridLayout* grid = grids[page - 1];
        // A reference, so each page counts its own grid rows. On page 1 the first caption takes
        // grid row 0 and rows 0 and 1 take 1 and 2; the next caption takes 3 and row 2 takes 4.
        // Page 2 starts again at 0 with the caption above row 6.
        int& r = gridRow[page - 1];
        if (edition < 5 && editionBefore[edition] == i) {
            auto* caption = new QLabel(QString::fromUtf8(editionCaptions[edition]), host);
            auto* name = new QLabel(host);
            name->setObjectName(QStringLiteral("lblStandardTypeName(%1)").arg(edition));
            name->setFrameShape(QFrame::Panel);
            name->setFrameShadow(QFrame::Sunken);
            name->setMinimumWidth(420);
            lblStandardTypeName[edition] = name;
            RegisterLabel(name);
            grid->addWidget(caption, r, 0);
            grid->addWidget(name, r, 1, 1, 3);
            ++r;
            ++edition;
        }
        lblRule[i] = new QLabel(QString::fromUtf8(kRowLabels[i]), host);
        lblRule[i]->setObjectName(QStringLiteral("lblRule(%1)").arg(i));
        chkRule[i] = new SettingCheckBox(
            i == 3 ? QStringLiteral("基準(案)に準拠する") : QStringLiteral("要領(案)に準拠する"), host);
        chkRule[i]->setObjectName(QStringLiteral("chkRule(%1)").arg(i));
        // Two states only: RowStep counts a row as ticked or not, and frees its button only when
        // it is unticked.
        chkRule[i]->setTristate(false);
        lblRule[i]->setBuddy(chkRule[i]);
        cmdUserSetting[i] = new QPushButton(QStringLiteral("ユーザー設定..."), host);
        cmdUserSetting[i]->setObjectName(QStringLiteral("cmdUserSetting(%1)").arg(i));
        grid->addWidget(lblRule[i], r, 1);
        grid->addWidget(chkRule[i], r, 2);
        grid->addWidget(cmdUserSetting[i], r, 3);
        ++r;
        if (i == 3) {
            auto* note = new QLabel(QStringLiteral("※写真管理のデータチェックは Imvara で行ってください。"), host);
            QPalette red = note->palette();
            red.setColor(QPalette::WindowText, QColor(128, 0, 0));
            note->setPalette(red);
            grid->addWidget(note, r++, 1, 1, 3);
        }
        RegisterControl(chkRule[i], page);
        m_rowShown[i] = true;
        // A click emits clicked, but setCheckState does not, so code that sets a box has to bring
        // the buttons and the select-all box up to date itself.
        connect(chkRule[i], &QAbstractButton::clicked, this, [this, i] { RowStep(i); });
        connect(cmdUserSetting[i], &QPushButton::clicked, this, [this, i] { cmdUserSetting_Click(i); });
    }
    for (int page = 1; page <= 2; ++page) {
        grids[page - 1]->setColumnMinimumWidth(0, 70);
        grids[page - 1]->setColumnStretch(1, 1);
        static_cast<QVBoxLayout*>(PageWidget(page)->layout())->insertLayout(0, grids[page - 1]);
    }
    // Row 3 is off in the design: photos are checked elsewhere.
    lblRule[3]->setEnabled(false);
    // RowStep relies on this box being disabled: it lifts the count above the number of enabled
    // rows when all of those are ticked.
    chkRule[3]->setEnabled(false);
    cmdUserSetting[3]->setEnabled(false);

    chkFileCnt =
        new SettingCheckBox(QStringLiteral("ファイルの内容 ( 機種依存文字, 図面レイヤ ) をチェックする(&N)"), this);
    chkFileCnt->setObjectName(QStringLiteral("chkFileCnt"));
    chkFileCnt->setTristate(false);
    RegisterControl(chkFileCnt, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(tabMain, 1);
    layout->addWidget(chkFileCnt);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    FixSize();

    connect(chkSelectAll, &QAbstractButton::clicked, this, &frmCheckXML::chkSelectAll_Click);
    connect(chkFileCnt, &QAbstractButton::clicked, this, &frmCheckXML::chkFileCnt_Click);
    connect(cmdStandardSelect, &QPushButton::clicked, this, &frmCheckXML::cmdStandardSelect_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCheckXML::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCheckXML::cmdCancel_Click);
    tabMain->SetSelectedPage(1);
    Load();
}

qint32 frmCheckXML::ReadSwitch(const QString& name, qint32 def) const {
    // Going through text lets a number and its text stand for the same switch: 1 and "1" both give
    // 1.
    return LeadingSwitch(Store().Get(QString(), name, def).toString());
}

void frmCheckXML::Load() {
    m_updating = true;
    for (int i = 0; i < 12; ++i) {
        if (i == 3)
            continue;
        chkRule[i]->SetValue(ReadSwitch(CheckSettingsStep::SwitchName(i), 1));
    }
    chkRule[3]->setCheckState(Qt::Unchecked);
    // Kept as it was read, because clicks on the box change the store before OK or Cancel is
    // chosen.
    m_allFileCheck = ReadSwitch(QStringLiteral("AllFileCheck"), 0);
    chkFileCnt->SetValue(m_allFileCheck);
    m_updating = false;
    // RowStep returns at once while m_updating is set, so these calls have to follow its release.
    // Each one frees or locks the button of its row.
    for (int i = 0; i < 12; ++i)
        if (i != 3)
            RowStep(i);
    basMoveForm::CenterForm(this, 2, 3);
}

void frmCheckXML::ShowEdition(int label, const QString& name) {
    // A code without a name leaves the earlier text standing, though the setter has already taken
    // the code.
    if (!name.isEmpty())
        lblStandardTypeName[label]->setText(name);
}

void frmCheckXML::SetStandardTypeIndexD(qint32 code) {
    m_indexD = code;
    ShowEdition(0, IndexEditionName(code));
}

void frmCheckXML::SetStandardTypeDrawing(qint32 code) {
    m_drawing = code;
    ShowEdition(1, DrawingEditionName(code));
}

void frmCheckXML::SetStandardTypePhoto(qint32 code) {
    m_photo = code;
    ShowEdition(2, PhotoEditionName(code));
}

void frmCheckXML::SetStandardTypeSurvey(qint32 code) {
    m_survey = code;
    ShowEdition(3, SurveyEditionName(code));
}

void frmCheckXML::SetStandardTypeBoring(qint32 code) {
    m_boring = code;
    ShowEdition(4, BoringEditionName(code));
    // The first geology edition has no data sheets: their three rows go. Every other edition shows
    // them, so they are read, counted and written.
    const bool shown = code != 1;
    for (int i = 12; i < kRows; ++i) {
        // RowStep tests this flag and not the widget's visibility, since a widget on a tab page
        // that is not in front also counts as not visible.
        m_rowShown[i] = shown;
        for (QWidget* w : {static_cast<QWidget*>(lblRule[i]), static_cast<QWidget*>(chkRule[i]),
                           static_cast<QWidget*>(cmdUserSetting[i])}) {
            w->setVisible(shown);
            w->setEnabled(shown);
        }
    }
    if (shown) {
        m_updating = true;
        // The three rows are read afresh whenever such an edition is set, so ticks not yet saved
        // with OK give way to the stored values.
        for (int i = 12; i < kRows; ++i)
            chkRule[i]->SetValue(ReadSwitch(CheckSettingsStep::SwitchName(i), 1));
        m_updating = false;
        // The loop over the widgets enabled all three buttons; RowStep locks those whose row is
        // ticked.
        for (int i = 12; i < kRows; ++i)
            RowStep(i);
    } else {
        // No tick has changed, but the number of rows that count has. The call is made for its
        // recount of the select-all box.
        RowStep(0);
    }
}

void frmCheckXML::RowStep(int i) {
    if (m_updating)
        return;
    // Only the rows the hub shows count.
    int c = 0, e = 0;
    // c counts the ticked rows and also the disabled ones; e counts the enabled rows.
    for (int r = 0; r < kRows; ++r) {
        if (!m_rowShown[r])
            continue;
        if (!chkRule[r]->isEnabled())
            ++c;
        else {
            ++e;
            if (chkRule[r]->checkState() == Qt::Checked)
                ++c;
        }
    }
    m_updating = true;
    // The disabled photo row adds 1 to c and nothing to e. With all 15 rows shown e is 14: 14
    // ticks give c = 15, which is above e and so Checked, while 13 ticks give c = 14 and so
    // PartiallyChecked. With geology edition 1 there are 12 rows, and full ticks give c = 12
    // against e = 11.
    chkSelectAll->setCheckState(c == 0 ? Qt::Unchecked : c > e ? Qt::Checked : Qt::PartiallyChecked);
    m_updating = false;
    // A row's own settings can be opened only while it does not follow the standard. The photo
    // button is left out because it stays off.
    if (i != 3)
        cmdUserSetting[i]->setEnabled(chkRule[i]->checkState() == Qt::Unchecked && m_rowShown[i]);
}

void frmCheckXML::chkSelectAll_Click() {
    if (m_updating)
        return;
    // Only a full tick turns the rows on; the partial state counts as off.
    const bool on = chkSelectAll->checkState() == Qt::Checked;
    m_updating = true;
    // With geology edition 1 the hidden rows 12 to 14 are passed over and keep their ticks.
    const int last = m_boring == 1 ? 11 : 14;
    for (int i = 0; i <= last; ++i) {
        if (i == 3)
            continue;  // the photo row stays off: its switch is always written 0
        chkRule[i]->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        // The buttons are set here directly, because setting the boxes in code starts no RowStep.
        cmdUserSetting[i]->setEnabled(!on && chkRule[i]->isEnabled());
    }
    cmdUserSetting[3]->setEnabled(false);
    m_updating = false;
}

// Takes a partly ticked box straight to ticked and applies that to the rows, whatever state the
// box itself would go to next. The result tells the caller whether the click is used up; false
// leaves it to the normal handling.
bool frmCheckXML::chkSelectAll_MouseDown() {
    if (chkSelectAll->checkState() != Qt::PartiallyChecked)
        return false;
    chkSelectAll->setCheckState(Qt::Checked);
    chkSelectAll_Click();
    chkSelectAll->setFocus();
    return true;
}

// Takes the same shortcut as eventFilter, for a click that arrives as a call and not as a mouse
// press.
void frmCheckXML::ClickControl(QAbstractButton* control) {
    if (control == chkSelectAll && chkSelectAll_MouseDown())
        return;  // the click in progress does not toggle the box again
    CheckSettingDialog::ClickControl(control);
}

bool frmCheckXML::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the press from the box, which then does not toggle on release. A press
    // with Shift, with another button or on a box that is not partly ticked goes on to the base
    // class.
    if (watched == chkSelectAll && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !(mouse->modifiers() & Qt::ShiftModifier) && chkSelectAll_MouseDown())
            return true;
    }
    return CheckSettingDialog::eventFilter(watched, event);
}

void frmCheckXML::chkFileCnt_Click() {
    Store().Save(QString(), QStringLiteral("AllFileCheck"), chkFileCnt->checkState() == Qt::Checked ? 1 : 0);
}

// Rows 0 to 5 hand their edition to LoadCheckSetting as an argument. In the later rows, the two
// dialogs that need the geology edition get it through SetStandardType, before the common load at
// the end of that branch.
void frmCheckXML::cmdUserSetting_Click(int i) {
    std::unique_ptr<CheckSettingDialog> dialog;
    QString form, code;
    if (i <= 5) {
        std::unique_ptr<DocumentCheckDialogBase> document;
        qint32 edition = 0;
        switch (i) {
        case 0:
            // Editions 4 and 5 open the 03 form; any other code, 0 included, opens the 02 form.
            if (m_indexD == 4 || m_indexD == 5)
                document = std::make_unique<frmCheckINDEX_D03>(this);
            else
                document = std::make_unique<frmCheckINDEX_D02>(this);
            edition = m_indexD;
            break;
        case 1:
            document = std::make_unique<frmCheckREPORT_03>(this);
            // The report has no edition code of its own here and goes by that of row 0.
            edition = m_indexD;
            break;
        case 2:
            document = std::make_unique<frmCheckDRAWING_03>(this);
            edition = m_drawing;
            break;
        case 4:
            document = std::make_unique<frmCheckSURVEY_02>(this);
            edition = m_survey;
            break;
        case 5:
            document = std::make_unique<frmCheckSURV_02>(this);
            edition = m_survey;
            break;
        default: return;  // the photo row has no dialog
        }
        // The store comes before the load that reads from it. Both are done before the move below,
        // which leaves document empty.
        document->SetStore(Store());
        document->LoadCheckSetting(edition);
        code = QString::number(edition);
        dialog = std::move(document);
    } else {
        switch (i) {
        case 6: dialog = std::make_unique<frmCheckBoringXML>(this); break;
        case 7: dialog = std::make_unique<frmCheckBedXML>(this); break;
        case 8: dialog = std::make_unique<frmCheckCorePicXML>(this); break;
        case 9: {
            auto d = std::make_unique<frmCheckGrndTstXML>(this);
            d->SetStandardType(m_boring);
            dialog = std::move(d);
            code = QString::number(m_boring);
            break;
        }
        case 10: {
            auto d = std::make_unique<frmCheckStlistXML>(this);
            d->SetStandardType(m_boring);
            dialog = std::move(d);
            code = QString::number(m_boring);
            break;
        }
        case 11: dialog = std::make_unique<frmCheckOthrFlsXML>(this); break;
        case 12: dialog = std::make_unique<frmSelectDataSheet>(this); break;
        case 13: dialog = std::make_unique<frmCheckINDXML>(this); break;
        case 14: dialog = std::make_unique<frmCheckGRPXML>(this); break;
        default: return;
        }
        dialog->SetStore(Store());
        // The cast finds the family whose LoadCheckSetting is to run. A dialog of neither family
        // is opened without a load call from here.
        if (auto* geology = qobject_cast<GeologyCheckDialogBase*>(dialog.get()))
            geology->LoadCheckSetting();
        else if (auto* list = qobject_cast<ListCheckDialogBase*>(dialog.get()))
            list->LoadCheckSetting();
        dialog->SetOwner(this);
    }
    form = dialog->FormName();
    // The code is empty for rows whose dialog is given no edition. The unique_ptr destroys the
    // dialog when this method returns, which also removes it from this window's children.
    OpenModal(dialog.get(), this, form, code);
    update();
}

void frmCheckXML::cmdStandardSelect_Click() {
    qint32 indexD = 0, drawing = 0, photo = 0, survey = 0, boring = 0;
    // The receiver fills in these local variables, so it has to be connected directly. With no
    // receiver all five stay 0 and nothing changes.
    emit SelectStandard(indexD, drawing, photo, survey, boring);
    // A code that comes back 0 was not answered: the edition in force stays.
    if (indexD != 0)
        SetStandardTypeIndexD(indexD);
    if (drawing != 0)
        SetStandardTypeDrawing(drawing);
    if (photo != 0)
        SetStandardTypePhoto(photo);
    if (survey != 0)
        SetStandardTypeSurvey(survey);
    if (boring != 0)
        SetStandardTypeBoring(boring);
}

void frmCheckXML::cmdOK_Click() {
    // With geology edition 1 the stored switches of rows 12 to 14 are left as they were.
    const int last = m_boring == 1 ? 11 : 14;
    for (int i = 0; i <= last; ++i)
        Store().Save(QString(), CheckSettingsStep::SwitchName(i), i == 3 ? 0 : chkRule[i]->Value());
    accept();
}

void frmCheckXML::cmdCancel_Click() {
    // The row switches need no undoing, since this window writes them only on OK.
    Store().Save(QString(), QStringLiteral("AllFileCheck"), m_allFileCheck);
    CheckSettingDialog::SetOwner(nullptr);
    reject();
}

// Closing the window has to put the file-content flag back just as Cancel does.
void frmCheckXML::CloseBox() { cmdCancel_Click(); }

void frmCheckXML::ShowModal() {
    // With no owner, or one that is no widget, this is null and OpenModal gets no window to open
    // over.
    QWidget* over = qobject_cast<QWidget*>(Owner());
    OpenModal(this, over, FormName(), QString());
}

}  // namespace DvDCD2
