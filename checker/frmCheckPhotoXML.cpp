/*
 * Builds a two-page settings dialog and moves its state to and from one section of the stored
 * profile. LoadCheckSetting picks the section from the edition code and fills the controls through
 * basRegCtrl; SaveCheckSetting writes them back to that same section. In between, ApplyRule keeps
 * dependent controls in step, driven by stateChanged signals, and the event filter limits what is
 * typed into the pixel count. OK saves and sets m_edit, while Cancel and the close box clear it
 * and write nothing, so the opener learns the outcome from Edit().
 */
#include "checker/frmCheckPhotoXML.h"

#include "checker/basRegCtrl.h"
#include "common/basMoveForm.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/TabPages.h"
#include "platform/ui/UpDown.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quelck3 {

namespace {

// Limits of the pixel count in units of 10,000 pixels, as the label beside the box says: 80 means
// 800,000. The up-down, ValidateCount and SaveCheckSetting share them.
constexpr int kCountMin = 10;
constexpr int kCountMax = 999;

QString ValueOf(const DvDCD2::SettingCheckBox* box) { return QString::number(box->Value()); }

}  // namespace

QString frmCheckPhotoXML::StandardTypeName(qint32 type) {
    switch (type) {
    case 2: return QStringLiteral("デジタル写真管理情報基準(案) 平成14年7月 国土交通省");
    case 5: return QStringLiteral("デジタル写真管理情報基準(案) 平成16年6月 国土交通省");
    default: return QStringLiteral("デジタル写真管理情報基準(案) 平成18年1月 国土交通省");
    }
}

// Builds and wires the controls but reads no setting. m_section stays empty until LoadCheckSetting
// runs, so that call must come before anything that saves.
frmCheckPhotoXML::frmCheckPhotoXML(QWidget* parent) : CheckSettingDialog(QStringLiteral("frmCheckPhotoXML"), parent) {
    setWindowTitle(QStringLiteral("写真管理ファイルのデータチェック設定"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* outer = new QVBoxLayout(this);
    auto* standardFrame = new QFrame(this);
    standardFrame->setFrameShape(QFrame::Panel);
    standardFrame->setFrameShadow(QFrame::Sunken);
    auto* standardRow = new QHBoxLayout(standardFrame);
    standardRow->setContentsMargins(6, 2, 6, 2);
    standardRow->addWidget(new QLabel(QStringLiteral("適用要領 :"), standardFrame));
    txtStandardTypeName = new QLineEdit(standardFrame);
    txtStandardTypeName->setObjectName(QStringLiteral("txtStandardTypeName"));
    txtStandardTypeName->setReadOnly(true);
    txtStandardTypeName->setFrame(false);
    txtStandardTypeName->setFocusPolicy(Qt::NoFocus);
    QPalette face = txtStandardTypeName->palette();
    // Painted in the button colour, the read-only box looks like part of the panel and not like a
    // field to fill in.
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    txtStandardTypeName->setPalette(face);
    standardRow->addWidget(txtStandardTypeName, 1);
    outer->addWidget(standardFrame);

    AddPage(QStringLiteral("写真情報 1"));
    AddPage(QStringLiteral("写真情報 2"));
    outer->addWidget(tabMain, 1);

    auto makeBox = [](const QString& caption, const QString& name, QWidget* parent) {
        auto* box = new DvDCD2::SettingCheckBox(caption, parent);
        box->setObjectName(name);
        return box;
    };
    // Files each box under its index, which the rules, the load and the save go by. The index is
    // not the screen position: on the second page 8 stands above 7, and 12 comes before 9.
    auto photoBox = [&](int index, const char* caption, QWidget* parent) {
        chkPhoto[index] = makeBox(QString::fromUtf8(caption), QStringLiteral("chkPhoto(%1)").arg(index), parent);
        return chkPhoto[index];
    };

    // Tab 1: classification and folders, with the guide table.
    QWidget* page1 = PageWidget(1);
    auto* layout1 = new QVBoxLayout;
    // Placed at position 0 with stretch 1, so the content stands ahead of whatever the page's
    // layout already holds. The cast is unchecked: that layout has to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(page1->layout())->insertLayout(0, layout1, 1);
    chkContents = makeBox(QStringLiteral("各項目の使用文字、文字数、入力規則をチェックする(&E)"),
                          QStringLiteral("chkContents"), page1);
    // Hidden, yet still registered, loaded, reset and saved like the visible boxes, so an OK
    // writes its value too.
    chkContents->setVisible(false);
    auto* row0 = new QHBoxLayout;
    row0->addWidget(photoBox(0, "写真-大分類を必須記入にする(&B)", page1));
    row0->addWidget(photoBox(1, "名称をチェックする(&N)", page1));
    row0->addStretch(1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(photoBox(2, "写真-大分類が「工事」の場合、写真区分を必須記入にする(&K)", page1));
    row2->addWidget(photoBox(3, "名称をチェックする(&M)", page1));
    row2->addStretch(1);
    layout1->addLayout(row0);
    layout1->addLayout(row2);
    layout1->addWidget(photoBox(4, "工種、種別、細別について記入のチェックを行なう(&L)", page1));

    auto* guide = new QGroupBox(QStringLiteral("記入の目安"), page1);
    auto* guideLayout = new QVBoxLayout(guide);
    auto* table = new QTreeWidget(guide);
    table->setObjectName(QStringLiteral("tvwGuide"));
    table->setColumnCount(5);
    table->setHeaderLabels({QStringLiteral("写真-大分類"), QStringLiteral("写真区分"), QStringLiteral("工種"),
                            QStringLiteral("種別"), QStringLiteral("細別")});
    table->setRootIsDecorated(true);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    auto* work = new QTreeWidgetItem(table, {QStringLiteral("工事")});
    // Each row gives a 写真区分 and then the marks for 工種, 種別 and 細別. For example 安全管理写真 with △, ×, ×
    // wants 工種 where it can be given and the other two left blank.
    const char* rows[8][4] = {
        {"着手前及び完成写真", "×", "×", "×"}, {"施工状況写真", "△", "△", "△"}, {"安全管理写真", "△", "×", "×"},
        {"使用材料写真", "△", "△", "△"},       {"品質管理写真", "○", "×", "×"}, {"出来形管理写真", "○", "○", "○"},
        {"災害写真", "×", "×", "×"},           {"その他", "×", "×", "×"},
    };
    for (const auto& row : rows) {
        // The empty first text leaves column 0 blank, because the 写真-大分類 is already shown by the
        // parent item 工事.
        auto* item = new QTreeWidgetItem(work, {QString(), QString::fromUtf8(row[0]), QString::fromUtf8(row[1]),
                                                QString::fromUtf8(row[2]), QString::fromUtf8(row[3])});
        for (int column = 2; column < 5; ++column)
            item->setTextAlignment(column, Qt::AlignCenter);
    }
    table->expandAll();
    table->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->header()->setStretchLastSection(false);
    // Room for ten rows below the header: the parent and its eight children make nine, which
    // leaves one spare.
    table->setMinimumHeight(table->sizeHintForRow(0) * 10 + table->header()->sizeHint().height() + 4);
    guideLayout->addWidget(table);
    auto* legend = new QGridLayout;
    const char* marks[3][2] = {{"○", "記入を必要とする。"},
                               {"△", "記入可能な場合、記入を必要とする。"},
                               {"×", "記入不可であるため、記入は不要。空欄とする。"}};
    for (int i = 0; i < 3; ++i) {
        auto* mark = new QLabel(QString::fromUtf8(marks[i][0]), guide);
        QFont bold = mark->font();
        bold.setBold(true);
        mark->setFont(bold);
        legend->addWidget(mark, i, 0);
        legend->addWidget(new QLabel(QString::fromUtf8(marks[i][1]), guide), i, 1);
    }
    legend->setColumnStretch(1, 1);
    guideLayout->addLayout(legend);
    layout1->addWidget(guide, 1);

    // Tab 2: titles, places, dates, file types and pixels.
    QWidget* page2 = PageWidget(2);
    auto* layout2 = new QVBoxLayout;
    static_cast<QVBoxLayout*>(page2->layout())->insertLayout(0, layout2, 1);
    layout2->addWidget(photoBox(5, "写真タイトルを必須記入にする(&T)", page2));
    layout2->addWidget(photoBox(6, "撮影箇所を必須記入にする(&O)", page2));
    layout2->addWidget(photoBox(8, "施工管理値を必須記入にする(&V)", page2));
    layout2->addWidget(photoBox(7, "撮影年月日が工期内に収まっているかチェックする(&D)", page2));
    layout2->addWidget(photoBox(12, "写真と参考図ファイルの最終更新日が工期内に収まっているかチェックする(&C)", page2));
    chkFileType =
        makeBox(QStringLiteral("写真と参考図のファイル形式をチェックする(&F)"), QStringLiteral("chkFileType"), page2);
    layout2->addWidget(chkFileType);
    layout2->addWidget(photoBox(9, "写真ファイルの画素数をチェックする(&P)", page2));
    auto* countRow = new QHBoxLayout;
    countRow->addSpacing(20);
    txtCount = new QLineEdit(page2);
    txtCount->setObjectName(QStringLiteral("txtCount"));
    txtCount->setFixedWidth(txtCount->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    udCount = new UpDown(txtCount, page2);
    udCount->setObjectName(QStringLiteral("udCount"));
    udCount->SetMin(kCountMin);
    udCount->SetMax(kCountMax);
    udCount->SetIncrement(10);
    // The same 80 is the default in LoadCheckSetting and the reset value in OnReset; change the
    // three together.
    udCount->SetValue(80);
    lblCount = new QLabel(QStringLiteral("万画素未満を不適合にする(&U)"), page2);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    // As the label's buddy, the count box takes the focus when the label's shortcut (&U) is
    // pressed.
    lblCount->setBuddy(txtCount);
    countRow->addWidget(txtCount);
    countRow->addWidget(udCount);
    countRow->addWidget(lblCount);
    countRow->addStretch(1);
    layout2->addLayout(countRow);
    auto* drawingRow = new QHBoxLayout;
    drawingRow->addSpacing(20);
    drawingRow->addWidget(photoBox(10, "参考図ファイルについても画素数をチェックする(&A)", page2));
    layout2->addLayout(drawingRow);
    layout2->addWidget(photoBox(11, "参考図が添付されている場合には、参考図タイトルを必須記入にする(&S)", page2));
    layout2->addStretch(1);
    // The box's own entry rules run before the up-down's.
    txtCount->installEventFilter(this);

    cmdReset = new QPushButton(QStringLiteral("リセット(&R)..."), this);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    // An auto-default button would become the default while it has the focus; switching that off
    // here and for Cancel leaves the role with OK.
    cmdReset->setAutoDefault(false);
    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch(1);
    resetRow->addWidget(cmdReset);
    outer->addLayout(resetRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK->setDefault(true);
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    outer->addLayout(buttons);

    // The boxes in screen order, for the shared view of the dialog's controls.
    RegisterControl(chkContents, 1);
    for (int i : {0, 1, 2, 3, 4})
        RegisterControl(chkPhoto[i], 1);
    for (int i : {5, 6, 8, 7, 12})
        RegisterControl(chkPhoto[i], 2);
    RegisterControl(chkFileType, 2);
    RegisterControl(chkPhoto[9], 2);
    RegisterControl(txtCount, 2);
    RegisterControl(chkPhoto[10], 2);
    RegisterControl(chkPhoto[11], 2);

    // stateChanged fires for changes made by code as well as for clicks, so these rules also run
    // during a load or a reset, and one rule can set off another. It does not fire when the state
    // stays the same, which is why both also call ApplyRule themselves.
    connect(chkPhoto[0], &QCheckBox::stateChanged, this, [this] { ApplyRule(0); });
    connect(chkPhoto[1], &QCheckBox::stateChanged, this, [this] { ApplyRule(1); });
    connect(chkPhoto[2], &QCheckBox::stateChanged, this, [this] { ApplyRule(2); });
    connect(chkPhoto[3], &QCheckBox::stateChanged, this, [this] { ApplyRule(3); });
    connect(chkPhoto[9], &QCheckBox::stateChanged, this, [this] { ApplyRule(9); });
    connect(cmdReset, &QPushButton::clicked, this, &frmCheckPhotoXML::OnReset);
    connect(cmdOK, &QPushButton::clicked, this, &frmCheckPhotoXML::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCheckPhotoXML::OnCancel);

    // Loading: not edited, the newest edition, placed centred and a third down.
    m_edit = false;
    m_standardType = 9;
    FixSize();
    basMoveForm::CenterForm(this, 2, 3);
}

void frmCheckPhotoXML::LoadCheckSetting(qint32 type) {
    m_standardType = (type == 2 || type == 5 || type == 9) ? type : 9;
    txtStandardTypeName->setText(StandardTypeName(m_standardType));
    // Codes 5 and 9 share PHOTO03 and differ only in the name shown, so what is saved under one is
    // loaded under the other.
    m_section = m_standardType == 2 ? QStringLiteral("xmlckwd\\PHOTO02") : QStringLiteral("xmlckwd\\PHOTO03");
    // A stored value that is no number, or no state a box can take, leaves the box as it was.
    auto load = [this](DvDCD2::SettingCheckBox* box, const char* name, const char* defaultText) {
        bool ok = false;
        // The default passes through the same conversion as a stored text. Only plain decimal text
        // counts: a value stored as a number arrives as "&h1" and is treated as no number.
        const int value = basRegCtrl::Read(m_section, QString::fromLatin1(name), QString::fromLatin1(defaultText))
                              .trimmed()
                              .toInt(&ok);
        if (ok)
            box->SetValue(value);
    };
    // The name box is loaded before the box it depends on so that the latter has the last word.
    // With 1 stored for the name and 0 for its parent, rule 1 first ticks the parent, then loading
    // the 0 unticks it and rule 0 clears the name. In the opposite order the parent would end up
    // ticked.
    load(chkPhoto[1], "PHPhotoBunruiData", "1");
    load(chkPhoto[0], "PHPhotoBunrui", "1");
    // Needed when box 0 already had the loaded state and so sent no signal: on a fresh dialog with
    // 0 stored for both boxes, only this call disables box 1.
    ApplyRule(0);
    load(chkPhoto[3], "PHPhotoKubunData", "1");
    load(chkPhoto[2], "PHPhotoKubun", "1");
    ApplyRule(2);
    load(chkPhoto[4], "PHPhotoFolderData", "0");
    load(chkPhoto[5], "PHPhotoTitle", "1");
    load(chkPhoto[6], "PHPhotoPlace", "0");
    load(chkPhoto[7], "PHPhotoDateData", "0");
    load(chkPhoto[8], "PHPhotoValue", "0");
    load(chkPhoto[9], "PHPhotoPixels", "0");
    load(chkPhoto[10], "PHPhotoDraPixels", "0");
    // Neither parsed nor limited here; that is left to ValidateCount and SaveCheckSetting, which
    // turn a stored "5" into 10.
    txtCount->setText(basRegCtrl::Read(m_section, QStringLiteral("PHPhotoPixelsData"), QStringLiteral("80")));
    ApplyRule(9);
    load(chkPhoto[11], "PHPhotoDraTitle", "1");
    load(chkPhoto[12], "PHDateCheck", "0");
    load(chkFileType, "PHPhotoFileType", "1");
    load(chkContents, "PHContensCheck", "1");
}

// index is the box that changed. Boxes 0 and 2 govern the name boxes 1 and 3 that follow them, and
// box 9 governs the pixel count and box 10; other indexes have no rule.
void frmCheckPhotoXML::ApplyRule(int index) {
    switch (index) {
    case 0:
    case 2: {
        QCheckBox* name = chkPhoto[index + 1];
        const bool on = chkPhoto[index]->checkState() == Qt::Checked;
        name->setEnabled(on);
        // Unticking sends the name box's own signal, but its rule acts only on a tick, so the
        // chain ends there.
        if (!on)
            name->setCheckState(Qt::Unchecked);
        break;
    }
    case 1:
    case 3:
        // Matters chiefly when code ticks the name box, as a load does, since rule 0 keeps it
        // disabled for the user while its parent is off. Ticking the parent then runs rule 0,
        // which enables the name box.
        if (chkPhoto[index]->checkState() == Qt::Checked)
            chkPhoto[index - 1]->setCheckState(Qt::Checked);
        break;
    case 9: {
        const bool on = chkPhoto[9]->checkState() == Qt::Checked;
        udCount->setEnabled(on);
        txtCount->setEnabled(on);
        lblCount->setEnabled(on);
        // Unlike boxes 1 and 3, box 10 keeps its tick while disabled, and the count keeps its
        // text; both are still saved.
        chkPhoto[10]->setEnabled(on);
        QPalette colours = txtCount->palette();
        // Both colours come from the dialog's palette, because the box's own Base may still hold
        // the colour set by an earlier call.
        colours.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
        txtCount->setPalette(colours);
        break;
    }
    default: break;
    }
}

bool frmCheckPhotoXML::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCount) {
        switch (event->type()) {
        // The filter runs before the line edit handles the event itself, so the selection is put
        // off until the current event is done. With txtCount as context, the call is dropped if
        // the box is gone by then.
        case QEvent::FocusIn: QTimer::singleShot(0, txtCount, &QLineEdit::selectAll); break;
        case QEvent::FocusOut: ValidateCount(); break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            const bool digit = typed.size() == 1 && typed.at(0) >= QLatin1Char('0') && typed.at(0) <= QLatin1Char('9');
            const bool backspace = key->key() == Qt::Key_Backspace;
            if (!digit && !backspace && typed.isEmpty())
                break;  // moves and arrows are no typed characters
            // A leading zero (or no number at all) goes before the next key.
            if (VbVal::Val(txtCount->text()) == 0)
                txtCount->clear();
            if (!digit && !backspace)
                return true;
            // At most three characters are typed (a stored longer text is shown as it is).
            if (digit && txtCount->text().size() - txtCount->selectedText().size() >= 3)
                return true;
            break;
        }
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs when the count box loses the focus and replaces its text by a whole number within the
// limits.
void frmCheckPhotoXML::ValidateCount() {
    const QString text = txtCount->text().trimmed();
    bool numeric = false;
    const double value = text.toDouble(&numeric);
    long n = 0;
    if (numeric) {
        const double rounded = std::nearbyint(value);
        // The test comes before the cast because a double outside the range of long has no defined
        // conversion. Such a number becomes 0 and then the minimum, so 99999999999 ends as 10
        // whereas 5000 ends as 999. By default halves round to the even number: 12.5 gives 12.
        n = (std::isfinite(rounded) && std::fabs(rounded) < 2147483647.0) ? static_cast<long>(rounded) : 0;
    } else {
        // Text that is not a number as a whole, an empty box included, falls back to the value the
        // up-down holds.
        n = udCount->Value();
    }
    n = std::clamp<long>(n, kCountMin, kCountMax);
    txtCount->setText(QString::number(n));
}

void frmCheckPhotoXML::SaveCheckSetting() {
    // The value names are the stored keys and must match those in LoadCheckSetting letter for
    // letter, "PHContensCheck" as spelled included; a differing name would make the load return
    // its default.
    auto save = [this](const char* name, const QString& value) {
        basRegCtrl::Write(m_section, QString::fromLatin1(name), value);
    };
    save("PHPhotoBunrui", ValueOf(chkPhoto[0]));
    save("PHPhotoBunruiData", ValueOf(chkPhoto[1]));
    save("PHPhotoKubun", ValueOf(chkPhoto[2]));
    save("PHPhotoKubunData", ValueOf(chkPhoto[3]));
    save("PHPhotoFolderData", ValueOf(chkPhoto[4]));
    save("PHPhotoTitle", ValueOf(chkPhoto[5]));
    save("PHPhotoPlace", ValueOf(chkPhoto[6]));
    save("PHPhotoDateData", ValueOf(chkPhoto[7]));
    save("PHPhotoValue", ValueOf(chkPhoto[8]));
    save("PHPhotoPixels", ValueOf(chkPhoto[9]));
    save("PHPhotoFileType", ValueOf(chkFileType));
    save("PHPhotoDraPixels", ValueOf(chkPhoto[10]));
    save("PHPhotoDraTitle", ValueOf(chkPhoto[11]));
    save("PHContensCheck", ValueOf(chkContents));
    save("PHDateCheck", ValueOf(chkPhoto[12]));
    // Converted anew, since ValidateCount runs only on loss of focus and may not have seen the
    // last edit. Val takes the number the text begins with, so an empty box gives 0 and is saved
    // as 10.
    const double leading = VbVal::Val(txtCount->text());
    const double rounded = std::nearbyint(leading);
    long n = (std::isfinite(rounded) && std::fabs(rounded) < 2147483647.0) ? static_cast<long>(rounded) : 0;
    n = std::clamp<long>(n, kCountMin, kCountMax);
    save("PHPhotoPixelsData", QString::number(n));
}

void frmCheckPhotoXML::OnOK() {
    SaveCheckSetting();
    // Set before accept() so that an opener waiting on the dialog finds it when it resumes. It
    // tells that OK was pressed, not that a value changed or that the writes succeeded.
    m_edit = true;
    hide();
    accept();
}

void frmCheckPhotoXML::OnCancel() {
    // The controls keep what the user changed; the stored values come back with the next
    // LoadCheckSetting.
    m_edit = false;
    hide();
    reject();
}

void frmCheckPhotoXML::CloseBox() {
    // The close box cancels; the dialog stays loaded for its opener.
    m_edit = false;
    reject();
}

void frmCheckPhotoXML::EnterTextBox(QLineEdit* box) {
    box->setFocus();
    // setFocus delivers a FocusIn only when the window is active, so one is sent directly to make
    // sure the event filter sees it. The selection is then made at once, without waiting for the
    // filter's timer.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &in);
    box->selectAll();
}

void frmCheckPhotoXML::LeaveTextBox(QLineEdit* box) {
    // Sent through the event filter, this makes the count box run ValidateCount, though the real
    // focus does not move.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// Puts the controls of the selected page alone back to the defaults LoadCheckSetting uses. Nothing
// is stored until OK, so Cancel still discards the reset.
void frmCheckPhotoXML::OnReset() {
    const int page = tabMain->SelectedPage();
    if (page < 1)
        return;
    const int answer =
        MsgBox::Show(QStringLiteral("'") + tabMain->Caption(page) + QStringLiteral("' の設定をリセットします。"),
                     MsgBox::vbOKCancel | MsgBox::vbInformation, QStringLiteral("リセット"), this);
    if (answer != MsgBox::vbOK)
        return;
    if (page == 1) {
        chkContents->setCheckState(Qt::Checked);
        // Setting the state by code works on a disabled box too; ApplyRule(0) then leaves the name
        // box enabled, as its parent is ticked.
        chkPhoto[1]->setCheckState(Qt::Checked);
        chkPhoto[0]->setCheckState(Qt::Checked);
        ApplyRule(0);
        chkPhoto[3]->setCheckState(Qt::Checked);
        chkPhoto[2]->setCheckState(Qt::Checked);
        ApplyRule(2);
        chkPhoto[4]->setCheckState(Qt::Unchecked);
    } else {
        chkPhoto[5]->setCheckState(Qt::Checked);
        for (int i = 6; i <= 10; ++i)
            chkPhoto[i]->setCheckState(Qt::Unchecked);
        txtCount->setText(QStringLiteral("80"));
        // The loop has unticked box 9, so this leaves the count at 80 but disabled, together with
        // box 10.
        ApplyRule(9);
        chkFileType->setCheckState(Qt::Checked);
        chkPhoto[11]->setCheckState(Qt::Checked);
        chkPhoto[12]->setCheckState(Qt::Unchecked);
    }
}

}  // namespace quelck3
