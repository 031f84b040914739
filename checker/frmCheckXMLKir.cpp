/*
 * Runs an eleven-page wizard that checks the XML management files of a delivery medium and shows
 * the verdict. Every page change passes through OnBeforeChange and OnPageEntered, which set the
 * buttons and start the work belonging to each page. The index file chosen on page 2 gives the
 * edition and the medium's folder; entering page 6 turns the editions into the type codes that the
 * settings dialogs and the run use. Page 10 runs the check synchronously from its own page entry
 * and then moves on to page 11. While it runs, the wizard's choices lie as a temporary layer over
 * the library's settings, and that layer must be gone whenever the run or the window ends.
 * Cancelling and closing are only noted in m_cancel and m_closing during a run, and QuestionCancel
 * passes them on.
 */
#include "checker/frmCheckXMLKir.h"

#include "checker/SettingsDialogs.h"
#include "checker/basRegCtrl.h"
#include "checker/mdlXMLCheckSetting.h"
#include "common/Hourglass.h"
#include "common/basDeviceBits.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basMoveForm.h"
#include "datacheck/face/DataCheck.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "common/PathRule.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/base/basScreen.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/TabPages.h"
#include "platform/ui/TextFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/xml/DvXml.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>

namespace quelck3 {

using DvDCD2::DataCheck;
namespace libSettings = DvDCD2::mdlXMLCheckSetting;

// Serves as window title, as title of the message boxes, as the source of a raised parse error and
// as the first words of the questions about stopping, so a change of wording shows in all of them.
const QString frmCheckXMLKir::kCaption = QStringLiteral("提出データ チェック ウィザード");

namespace {

// One row of the table that drives both the pages and the run. The caption is used twice, for the
// target box and for the method box of the same kind, and the index of the row is the kind number
// used throughout the class.
struct KindInfo {
    const char* caption;
    const char* settingCaption;
    // Name of the value RunCheck lays over the library section, with "1" for the guideline's
    // method and "0" otherwise.
    const char* methodValue;
    // A pointer to member function, so that RunCheck can set all the flags in one loop over the
    // table instead of with one call per kind.
    void (DataCheck::*setFlag)(bool);
};

// The fifteen kinds in the wizard's order (kinds 9, 10, 11: STLIST, OTHRFLS, GRNDTST), each with
// the library switch of its method and the library flag of its check, matched by name.
const KindInfo kKinds[frmCheckXMLKir::kKindCount] = {
    {"業務管理ファイル[INDEX_D.XML]（&I）", "業務管理ファイルの設定", "IDDataCheck", &DataCheck::SetIsCheckIndexD},
    {"報告書管理ファイル[REPORT.XML]（&S）", "報告書管理ファイルの設定", "REDataCheck", &DataCheck::SetIsCheckReport},
    {"図面管理ファイル[DRAWING.XML]（&M）", "図面管理ファイルの設定", "DRDataCheck", &DataCheck::SetIsCheckDrawing},
    {"写真管理ファイル[PHOTO.XML]（&P）", "写真管理ファイルの設定", "PHDataCheck", &DataCheck::SetIsCheckPhoto},
    {"測量情報管理ファイル[SURVEY.XML]（&F）", "測量情報管理ファイルの設定", "SVDataCheck",
     &DataCheck::SetIsCheckSurvey},
    {"測量成果管理ファイル[SURV_○○○.XML]（&H）", "測量成果管理ファイルの設定", "SSDataCheck",
     &DataCheck::SetIsCheckSurv},
    {"地質情報管理ファイル[BORING.XML]（&I）", "地質情報管理ファイルの設定", "BODataCheck",
     &DataCheck::SetIsCheckBoring},
    {"ボーリング交換用データ[BED○○○○.XML]（&S）", "ボーリング交換用データの設定", "BEDataCheck",
     &DataCheck::SetIsCheckBed},
    {"コア写真管理ファイル[COREPIC.XML]（&M）", "コア写真管理ファイルの設定", "CPDataCheck",
     &DataCheck::SetIsCheckCorePic},
    {"土質試験結果一覧表データファイル[STLIST.XML]（&F）", "土質試験結果一覧表データファイルの設定", "STDataCheck",
     &DataCheck::SetIsCheckStList},
    {"地質 - その他管理ファイル[OTHRFLS.XML]（&O）", "地質 - その他管理ファイルの設定", "BTDataCheck",
     &DataCheck::SetIsCheckOthrFls},
    {"土質試験及び地盤調査管理ファイル[GRNDTST.XML]（&P）", "土質試験及び地盤調査管理ファイルの設定", "TEDataCheck",
     &DataCheck::SetIsCheckGrndTst},
    {"データシート交換用データ[TSNNNMMM.XML]（&D）", "データシート交換用データの設定", "DATASHEETDataCheck",
     &DataCheck::SetIsCheckDataSheet},
    {"標題情報（&H）", "標題情報の設定", "INDDataCheck", &DataCheck::SetIsCheckIND},
    {"グラフ（&G）", "グラフの設定", "GRPDataCheck", &DataCheck::SetIsCheckGRP},
};

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The comparison is exact, so the type must come in the lower-case spelling that QStorageInfo
// reports for these file systems; any other type counts as not optical.
bool IsOpticalFileSystem(const QByteArray& type) { return type == "iso9660" || type == "udf"; }

// The pictures of the pages: a small one for the heading band, a large one down the left side.
QPixmap PagePicture(int width, int height) {
    // All measures derive from the width and height, so one routine serves the window icon (32 x
    // 32), the heading band (44 x 44) and the side picture (150 x 300).
    QPixmap picture(width, height);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    gradient.setColorAt(1, QColor(0x8f, 0xb8, 0xe8));
    painter.fillRect(picture.rect(), gradient);
    // A disc with a tick: the medium checked.
    painter.setRenderHint(QPainter::Antialiasing);
    // A twentieth of the shorter side, but at least one pixel: 32 gives 1, 44 gives 2 and 150
    // gives 7.
    painter.setPen(QPen(Qt::white, qMax(1, qMin(width, height) / 20)));
    // The disc takes three fifths of the shorter side and is centred. For 150 x 300 the side is 90
    // and the disc starts at (30, 105).
    const int side = qMin(width, height) * 3 / 5;
    const QRect disc((width - side) / 2, (height - side) / 2, side, side);
    painter.drawEllipse(disc);
    painter.drawEllipse(disc.center(), side / 10, side / 10);
    // The two strokes of the tick share the point where this one ends and the next one begins;
    // both must change together or the tick falls apart.
    painter.drawLine(disc.left() + side / 5, disc.center().y() + side / 10, disc.center().x() - side / 10,
                     disc.bottom() - side / 5);
    painter.drawLine(disc.center().x() - side / 10, disc.bottom() - side / 5, disc.right() - side / 6,
                     disc.top() + side / 5);
    return picture;
}

// The first child element of a node with the tag name; null when there is none.
DvXml::Node ChildElement(const DvXml::Node& parent, const QString& name) {
    // A null parent gives a null node, so lookups can be chained without a test after each step,
    // as GetStdVersionString does.
    if (!parent)
        return DvXml::Node();
    for (const DvXml::Node& child : parent.childNodes()) {
        // Only direct children are looked at, and the type test passes over text and comment nodes
        // between the elements.
        if (child.nodeType() == DvXml::NODE_ELEMENT && child.nodeName() == name)
            return child;
    }
    return DvXml::Node();
}

// Gathers the direct child elements with the name in document order. A null parent gives an empty
// list, so nested loops over the result simply do not run.
QList<DvXml::Node> ChildElements(const DvXml::Node& parent, const QString& name) {
    QList<DvXml::Node> found;
    if (!parent)
        return found;
    for (const DvXml::Node& child : parent.childNodes()) {
        if (child.nodeType() == DvXml::NODE_ELEMENT && child.nodeName() == name)
            found.append(child);
    }
    return found;
}

// A medium file found without regard to case, as the check finds it ("" when missing).
QString MediumFile(const QString& mediaDir, const QString& relative) {
    // Callers take an empty result as "the medium has no such file" and then fall back to a
    // default edition or to no data at all.
    return PathRule::FindPath(mediaDir + QLatin1Char('/') + relative);
}

}  // namespace

// The order of the steps matters: the pages must exist before anything is cleared or ticked, the
// rules follow the ticks, and the size is fixed only after the button widths are known. An empty
// command line starts on page 1; otherwise the argument is taken as the path of the index file.
frmCheckXMLKir::frmCheckXMLKir(const QString& commandLine, QWidget* parent) : QWidget(parent) {
    setWindowTitle(kCaption);
    // The explicit hints leave a title bar with a close button only, since the window gets a fixed
    // size below.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    BuildPages();

    // 1. The command line.
    const QString argument = commandLine;
    // 2. The window icon on a desktop of more than 256 colours.
    if (basDeviceBits::GetColorDepth() > 8)
        setWindowIcon(QIcon(PagePicture(32, 32)));
    // 3. Empty value labels and status lines.
    ClearValueLabels();
    lblStatus1->clear();
    lblStatus2->clear();
    // 4. Every target and method box ticked, with their rules.
    for (int kind = 0; kind < kKindCount; ++kind) {
        // setChecked does not emit clicked, the signal the rules hang on, so the rules are applied
        // by hand after the loop.
        chkXMLFile[kind]->setChecked(true);
        chkFileSetting[kind]->setChecked(true);
    }
    ApplyTargetRules();
    for (int kind = 0; kind < kKindCount; ++kind)
        ApplyMethodRule(kind);
    // Each button as wide as its caption with the style's padding: the style's own width leaves the
    // longer captions (the setting buttons of the method pages) a few pixels short.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setMinimumWidth(std::max(button->minimumWidth(), TextFit::NeededWidth(button)));
    // 5. The inner area at least 8670 x 5025 twips (and what the pages need).
    const float tppx = basScreen::TwipsPerPixelX() > 0 ? basScreen::TwipsPerPixelX() : 15.0f;
    const float tppy = basScreen::TwipsPerPixelY() > 0 ? basScreen::TwipsPerPixelY() : 15.0f;
    // At the fallback of 15 twips per pixel this gives 578 x 335 pixels. Rounding up keeps the
    // area from falling below the stated twips.
    const QSize least(static_cast<int>(std::ceil(8670.0f / tppx)), static_cast<int>(std::ceil(5025.0f / tppy)));
    // expandedTo takes the larger value for each direction, so fonts or captions that need more
    // room enlarge the window instead of being cut off.
    setFixedSize(least.expandedTo(minimumSizeHint()));
    // 6. Centred.
    basMoveForm::CenterForm(this, 2, 3);
    // 7. A command-line start opens on page 3 without Back.
    if (!argument.isEmpty()) {
        // Set before the page change, because entering page 3 reads it to decide whether Back may
        // show.
        m_commandLine = true;
        // A file that is there stays in the field even when it cannot be read, so that the next
        // step reports what is wrong with it, never that it is missing.
        if (ReadIndexFile(argument) || basFileExist::PathExists(argument))
            txtIndexDXML->setText(argument);
        // The field is filled before this call, since entering page 3 works out the medium's
        // folder from its text.
        tabWizard->SetSelectedPage(3);
        cmdBack->hide();
    } else {
        // Page 1 is already showing, so its button state is set by a direct call and not by a page
        // change.
        OnPageEntered(1);
    }
}

frmCheckXMLKir::~frmCheckXMLKir() {
    // Whatever the way out, nothing of the wizard stays laid over the library's settings.
    mdlXMLCheckSetting::ClearLibraryLayer();
}

// Creates all the widgets once, before any page is entered. The other methods use the member
// pointers set here without testing them, so each one must be assigned on the single pass through
// this method.
void frmCheckXMLKir::BuildPages() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    tabWizard = new WizardPages(this);
    tabWizard->setObjectName(QStringLiteral("tabWizard"));
    outer->addWidget(tabWizard, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addStretch(1);
    cmdBack = new QPushButton(QStringLiteral("< 戻る(&B)"), this);
    cmdNext = new QPushButton(QStringLiteral("次へ(&N) >"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdBack, cmdNext, cmdCancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(84);
    }
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addSpacing(8);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);
    // Back and Next are handed to the page widget and have no click handler here; this class only
    // shows, hides and enables them.
    tabWizard->AttachButtons(cmdBack, cmdNext);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCheckXMLKir::OnCancelClicked);
    // A plain QWidget, unlike a QDialog, does nothing on Escape. The shortcut clicks the Cancel
    // button, so both ways run through OnCancelClicked, and a disabled button also stops the key.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, cmdCancel, &QPushButton::click);

    const QPixmap small = PagePicture(44, 44);
    const QPixmap large = PagePicture(150, 300);

    // A page with a white heading band, its small picture at the right, and a body.
    auto bandPage = [&](const QString& heading, const QString& instruction, const QString& lead,
                        QVBoxLayout** body) -> QWidget* {
        // The page is returned to the caller, while the layout below the heading goes out through
        // body for the caller to fill.
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* band = new QWidget(page);
        // A child widget normally lets its parent's background show through; without this the
        // white set in the palette would not be painted.
        band->setAutoFillBackground(true);
        QPalette white = band->palette();
        white.setColor(QPalette::Window, Qt::white);
        band->setPalette(white);
        auto* bandLayout = new QHBoxLayout(band);
        bandLayout->setContentsMargins(16, 8, 8, 8);
        auto* texts = new QVBoxLayout;
        auto* title = new QLabel(heading, band);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        auto* text = new QLabel(instruction, band);
        text->setWordWrap(true);
        text->setContentsMargins(16, 0, 0, 0);
        texts->addWidget(title);
        texts->addWidget(text);
        bandLayout->addLayout(texts, 1);
        auto* picture = new QLabel(band);
        picture->setPixmap(small);
        bandLayout->addWidget(picture, 0, Qt::AlignTop);
        layout->addWidget(band);
        auto* rule = new QFrame(page);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        layout->addWidget(rule);
        auto* inner = new QVBoxLayout;
        inner->setContentsMargins(24, 8, 16, 4);
        // An empty lead adds no label, so it leaves no blank row at the top of the body.
        if (!lead.isEmpty()) {
            auto* leadLabel = new QLabel(lead, page);
            leadLabel->setWordWrap(true);
            inner->addWidget(leadLabel);
        }
        layout->addLayout(inner, 1);
        *body = inner;
        return page;
    };
    // A page with the large picture down the left side on a white ground.
    auto sidePage = [&](const QString& heading, QVBoxLayout** body) -> QWidget* {
        // Same contract as bandPage: the page comes back as the result and the layout to fill
        // through body.
        auto* page = new QWidget;
        page->setAutoFillBackground(true);
        QPalette white = page->palette();
        white.setColor(QPalette::Window, Qt::white);
        page->setPalette(white);
        auto* layout = new QHBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* picture = new QLabel(page);
        picture->setPixmap(large);
        picture->setScaledContents(true);
        picture->setFixedWidth(large.width());
        // The picture's own height of 300 must not dictate the height of the page. With the
        // vertical hint ignored and the contents scaled, it stretches or shrinks to the height the
        // page has.
        picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        layout->addWidget(picture);
        auto* inner = new QVBoxLayout;
        inner->setContentsMargins(12, 12, 16, 8);
        auto* title = new QLabel(heading, page);
        QFont big = title->font();
        big.setBold(true);
        big.setPointSizeF(big.pointSizeF() * 1.4);
        title->setFont(big);
        title->setWordWrap(true);
        inner->addWidget(title);
        layout->addLayout(inner, 1);
        *body = inner;
        return page;
    };
    auto wrapped = [](const QString& text, QWidget* parent) {
        auto* label = new QLabel(text, parent);
        label->setWordWrap(true);
        return label;
    };

    // Shared by all the pages below: each call of bandPage or sidePage points it at the layout of
    // the newest page, so the widgets of a page must be added before the next page is built.
    QVBoxLayout* body = nullptr;

    // Page 1: welcome.
    QWidget* page = sidePage(QStringLiteral("提出データ チェック ウィザードの開始"), &body);
    body->addWidget(wrapped(QStringLiteral("このウィザードを使うと、納品用に作成されたメディアが『土木設計業務等の電子"
                                           "納品要領（案）』、または『土木設計業務等の電子納品要領（案） "
                                           "電気通信設備編』に準拠したデータに適合するか調べることができます。"),
                            page));
    body->addStretch(1);
    body->addWidget(wrapped(QStringLiteral("続行するには、[次へ] をクリックしてください。"), page));
    tabWizard->AddPage(page, QStringLiteral("1"));

    // Page 2: the index file.
    page =
        bandPage(QStringLiteral("読込み元の選択"),
                 QStringLiteral("提出メディアを挿入して、業務の情報が記録された業務管理ファイルを選択してください。"),
                 QStringLiteral("提出されたメディアを挿入してください。メディアが複数ある場合は1枚目を挿入してください"
                                "。［選択(S)...]をクリックして、"
                                "提出メディアのルートフォルダから業務管理ファイルを選択して［開く］をクリックしてくださ"
                                "い。（INDEX_D.XML 又は "
                                "INDEX_ED.XML）"),
                 &body);
    {
        auto* pathLabel = new QLabel(QStringLiteral("選択された業務管理ファイル(&F):"), page);
        txtIndexDXML = new QLineEdit(page);
        txtIndexDXML->setObjectName(QStringLiteral("txtIndexDXML"));
        // The buddy makes the label's mnemonic put the focus into the field.
        pathLabel->setBuddy(txtIndexDXML);
        cmdKoji = new QPushButton(QStringLiteral("選択(&S)..."), page);
        cmdKoji->setObjectName(QStringLiteral("cmdKoji"));
        cmdKoji->setAutoDefault(false);
        body->addWidget(pathLabel);
        auto* row = new QHBoxLayout;
        row->addWidget(txtIndexDXML, 1);
        row->addWidget(cmdKoji);
        body->addLayout(row);
        auto* frame = new QGroupBox(QStringLiteral("XML情報"), page);
        auto* grid = new QGridLayout(frame);
        const char* names[4] = {"業務実績システム登録番号:", "業務名称:", "発注機関:", "受注者名:"};
        // Addresses of the member pointers, so that the loop can create the labels and store them
        // in the members. The three arrays are matched by index and must keep the same order.
        QLabel** values[4] = {&lblTecrisNumberValue, &lblGyomuNameValue, &lblOrderNameValue, &lblCompNameValue};
        const char* objectNames[4] = {"lblTecrisNumberValue", "lblGyomuNameValue", "lblOrderNameValue",
                                      "lblCompNameValue"};
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(new QLabel(Text(names[i]), frame), i, 0);
            *values[i] = new QLabel(frame);
            (*values[i])->setObjectName(QString::fromLatin1(objectNames[i]));
            grid->addWidget(*values[i], i, 1);
        }
        grid->setColumnStretch(1, 1);
        body->addWidget(frame);
        body->addStretch(1);
        // Sends the field's events through eventFilter first, which handles the Enter keys and the
        // focus.
        txtIndexDXML->installEventFilter(this);
        // The text can also be set while another page shows, as on a command-line start. The page
        // test keeps such a change from touching the Next state of that page.
        connect(txtIndexDXML, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (tabWizard->SelectedPage() == 2)
                cmdNext->setEnabled(!text.isEmpty());
        });
        connect(cmdKoji, &QPushButton::clicked, this, &frmCheckXMLKir::OnKojiClicked);
    }
    tabWizard->AddPage(page, QStringLiteral("2"));

    // Pages 3 to 5: targets; 6 to 8: methods.
    for (int kind = 0; kind < kKindCount; ++kind) {
        // The boxes and buttons are created before their pages and without a parent; the loops
        // below give each one to its page.
        chkXMLFile[kind] = new QCheckBox(Text(kKinds[kind].caption));
        chkXMLFile[kind]->setObjectName(QStringLiteral("chkXMLFile(%1)").arg(kind));
        // Connected to clicked and not to toggled, so only the user's action runs the rules. Code
        // that calls setChecked has to apply them itself.
        connect(chkXMLFile[kind], &QCheckBox::clicked, this, [this] { ApplyTargetRules(); });
        chkFileSetting[kind] = new QCheckBox(Text(kKinds[kind].caption));
        chkFileSetting[kind]->setObjectName(QStringLiteral("chkFileSetting(%1)").arg(kind));
        // The kind is captured by value, because the loop variable is gone when the click comes.
        connect(chkFileSetting[kind], &QCheckBox::clicked, this, [this, kind] { ApplyMethodRule(kind); });
        cmdSetting[kind] = new QPushButton(Text(kKinds[kind].settingCaption));
        cmdSetting[kind]->setObjectName(QStringLiteral("cmdSetting(%1)").arg(kind));
        cmdSetting[kind]->setAutoDefault(false);
        connect(cmdSetting[kind], &QPushButton::clicked, this, [this, kind] { OpenSettingsDialog(kind); });
    }
    // First and last kind of each part, both included: 0 to 5, 6 to 10 and 11 to 14, which makes 6
    // + 5 + 4 = 15 kinds. Target pages 3 to 5 and method pages 6 to 8 share this split; a new kind
    // needs a place here, or its widgets never reach a page.
    const int pageKinds[3][2] = {{0, 5}, {6, 10}, {11, 14}};
    const char* partNames[3] = {"その１", "その２", "その３"};
    for (int part = 0; part < 3; ++part) {
        page = bandPage(QStringLiteral("データチェック対象の設定　") + Text(partNames[part]),
                        QStringLiteral("データチェックを行うXMLファイルを選んでください。"),
                        QStringLiteral("データチェックを行なうXMLファイルを選択します。[%1/3]").arg(part + 1), &body);
        for (int kind = pageKinds[part][0]; kind <= pageKinds[part][1]; ++kind) {
            chkXMLFile[kind]->setParent(page);
            body->addWidget(chkXMLFile[kind]);
        }
        body->addStretch(1);
        if (part == 0) {
            cmdSelectAll[0] = new QPushButton(QStringLiteral("全ての管理ファイルを選択(&A)"), page);
            cmdSelectAll[0]->setObjectName(QStringLiteral("cmdSelectAll(0)"));
            cmdSelectAll[0]->setAutoDefault(false);
            connect(cmdSelectAll[0], &QPushButton::clicked, this, &frmCheckXMLKir::OnSelectAllTargets);
            body->addWidget(cmdSelectAll[0], 0, Qt::AlignRight);
        }
        // Parts 0, 1 and 2 become pages 3, 4 and 5, the numbers that OnPageEntered and
        // UpdateNextButton switch on.
        tabWizard->AddPage(page, QString::number(3 + part));
    }
    for (int part = 0; part < 3; ++part) {
        page = bandPage(
            QStringLiteral("データチェック内容の設定　") + Text(partNames[part]),
            QStringLiteral("どのようなデータチェックを行なうのか、チェック方法を選んでください。"),
            QStringLiteral(
                "土木設計業務等の電子納品要領（案）に準拠したデータチェックを行う項目にはチェックマークをつけます。"
                "それ以外の項目は個別のデータチェック設定を行います。[%1/3]")
                .arg(part + 1),
            &body);
        auto* grid = new QGridLayout;
        int row = 0;
        // The kind runs on from page to page while the grid row starts again at 0; on the second
        // page kind 6 stands in row 0.
        for (int kind = pageKinds[part][0]; kind <= pageKinds[part][1]; ++kind, ++row) {
            chkFileSetting[kind]->setParent(page);
            cmdSetting[kind]->setParent(page);
            grid->addWidget(chkFileSetting[kind], row, 0);
            grid->addWidget(cmdSetting[kind], row, 1);
        }
        grid->setColumnStretch(0, 1);
        grid->setVerticalSpacing(2);
        body->addLayout(grid);
        body->addStretch(1);
        if (part == 0) {
            auto* row2 = new QHBoxLayout;
            chkAllFileCheck =
                new QCheckBox(QStringLiteral("ファイル内容をチェックする [利用禁止文字/レイヤ（図面）](&C)"), page);
            chkAllFileCheck->setObjectName(QStringLiteral("chkAllFileCheck"));
            // The choice is stored at the moment of the click. EnterMethodPages reads it back with
            // setChecked, which does not emit clicked and so causes no second write.
            connect(chkAllFileCheck, &QCheckBox::clicked, this, [](bool on) {
                basRegCtrl::Write(mdlXMLCheckSetting::kProfileSection, QStringLiteral("AllFileCheck"),
                                  on ? QStringLiteral("1") : QStringLiteral("0"));
            });
            cmdSelectAll[1] = new QPushButton(QStringLiteral("全て要領（案）に準拠(&A)"), page);
            cmdSelectAll[1]->setObjectName(QStringLiteral("cmdSelectAll(1)"));
            cmdSelectAll[1]->setAutoDefault(false);
            connect(cmdSelectAll[1], &QPushButton::clicked, this, &frmCheckXMLKir::OnSelectAllMethods);
            row2->addWidget(chkAllFileCheck, 1);
            row2->addWidget(cmdSelectAll[1]);
            body->addLayout(row2);
        }
        tabWizard->AddPage(page, QString::number(6 + part));
    }

    // Page 9: confirm.
    page = sidePage(QStringLiteral("提出データ チェック開始"), &body);
    body->addWidget(wrapped(QStringLiteral("次の設定でチェックを行ないます。"), page));
    txtConfirm = new QPlainTextEdit(page);
    txtConfirm->setObjectName(QStringLiteral("txtConfirm"));
    txtConfirm->setReadOnly(true);
    txtConfirm->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtConfirm->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtConfirm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Replaces the built-in edit menu with a signal, which ShowConfirmMenu answers.
    txtConfirm->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(txtConfirm, &QWidget::customContextMenuRequested, this, &frmCheckXMLKir::ShowConfirmMenu);
    body->addWidget(txtConfirm, 1);
    body->addWidget(wrapped(QStringLiteral("続行するには、[次へ] をクリックしてください。"), page));
    tabWizard->AddPage(page, QStringLiteral("9"));

    // Page 10: progress.
    page = bandPage(
        QStringLiteral("提出データのチェック"),
        QStringLiteral("提出データのチェックを行なっています。作業が終わるまでしばらくお待ちください。"),
        QStringLiteral("データチェックを行なっています。中断する場合は、[キャンセル] をクリックしてください。"), &body);
    lblStatus1 = new QLabel(page);
    lblStatus1->setObjectName(QStringLiteral("lblStatus1"));
    lblStatus2 = new QLabel(page);
    lblStatus2->setObjectName(QStringLiteral("lblStatus2"));
    pbrStatus = new QProgressBar(page);
    pbrStatus->setObjectName(QStringLiteral("pbrStatus"));
    // UpdateProgress scales its percentage to this range, and it does so by the difference of the
    // two ends, which relies on the lower end being 0.
    pbrStatus->setRange(0, 100);
    pbrStatus->setValue(0);
    pbrStatus->setTextVisible(false);
    body->addSpacing(8);
    body->addWidget(lblStatus1);
    body->addWidget(lblStatus2);
    body->addWidget(pbrStatus);
    body->addStretch(1);
    tabWizard->AddPage(page, QStringLiteral("10"));

    // Page 11: finish.
    page = sidePage(QStringLiteral("提出データ チェック ウィザードを完了しました"), &body);
    auto* detail = new QLabel(QStringLiteral("詳細(&D):"), page);
    lblCheck = new QLabel(page);
    lblCheck->setObjectName(QStringLiteral("lblCheck"));
    lblCheck->setWordWrap(true);
    lblCheck->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCheck->setFrameShape(QFrame::Box);
    lblCheck->setAutoFillBackground(true);
    lblCheck->setMinimumHeight(60);
    detail->setBuddy(lblCheck);
    cmdReport = new QPushButton(QStringLiteral("チェック結果の表示(&R)..."), page);
    cmdReport->setObjectName(QStringLiteral("cmdReport"));
    cmdReport->setAutoDefault(false);
    connect(cmdReport, &QPushButton::clicked, this, &frmCheckXMLKir::OnReportClicked);
    body->addWidget(detail);
    body->addWidget(lblCheck, 1);
    body->addWidget(cmdReport, 0, Qt::AlignRight);
    body->addWidget(wrapped(QStringLiteral("ウィザードを閉じるには、[完了] をクリックしてください。"), page));
    tabWizard->AddPage(page, QStringLiteral("11"));

    // Both page handlers are connected after the last page has been added, so building the pages
    // cannot set them off while widgets are still missing. The veto travels back through a bool
    // reference, which needs a direct connection.
    connect(tabWizard, &TabPages::BeforeChange, this, &frmCheckXMLKir::OnBeforeChange);
    connect(tabWizard, &TabPages::Change, this, [this](int, int newPage) { OnPageEntered(newPage); });
}

// Also called at the start of each read, so that a refused file never leaves the details of the
// one before it on the page.
void frmCheckXMLKir::ClearValueLabels() {
    lblTecrisNumberValue->clear();
    lblGyomuNameValue->clear();
    lblOrderNameValue->clear();
    lblCompNameValue->clear();
}

// Handles two events of the path field. Enter reads the file at once and is swallowed by returning
// true; a focus change only schedules the selection and then goes on to normal handling.
bool frmCheckXMLKir::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtIndexDXML) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ReadIndexFile(txtIndexDXML->text());
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // Delayed to the next turn of the event loop: the mouse press that gives the focus
            // would otherwise place the cursor afterwards and undo the selection.
            QTimer::singleShot(0, txtIndexDXML, &QLineEdit::selectAll);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the index file ----

bool frmCheckXMLKir::ReadIndexFile(const QString& path) {
    // Tests and reads the index file, reporting each refusal to the user itself, so callers need
    // only the result. On success the labels hold the file's details, and m_dtdVersion and
    // m_telecom describe its edition for SetStandardTypes.
    ClearValueLabels();
    if (!basFileExist::PathExists(path)) {
        MsgBox::Show(QStringLiteral("ファイルが見つかりません。"), MsgBox::vbExclamation, kCaption, this);
        return false;
    }
    // Only the file name decides here, in any mix of case; a file with other content under one of
    // the two names gets past this test.
    const QString name = QFileInfo(path).fileName();
    if (name.compare(QLatin1String("INDEX_D.XML"), Qt::CaseInsensitive) != 0 &&
        name.compare(QLatin1String("INDEX_ED.XML"), Qt::CaseInsensitive) != 0) {
        MsgBox::Show(QStringLiteral("ファイルは土木設計業務の業務管理ファイルではありません。\nINDEX_D.XML 又は "
                                    "INDEX_ED.XMLを選択してください。"),
                     MsgBox::vbExclamation, kCaption, this);
        return false;
    }
    DvXml::Document document;
    if (!document.load(path)) {
        const DvXml::ParseError& error = document.parseError();
        // A failure without a code of its own is raised as error 5, since 0 would mean that there
        // is no error to show.
        Err::Raise(error.errorCode ? error.errorCode : 5, error.reason, kCaption);
        basErrTrap::ShowErrorMessage();
        return false;
    }
    // Every accepted index file tells the edition and whether it is the telecommunications one.
    const DvXml::Node root = document.documentElement();
    // The helper loads the file a second time by itself. An edition it cannot find comes back
    // empty and later takes the default branch of SetStandardTypes.
    m_dtdVersion = ReadDTDVersion(path);
    m_telecom = name == QLatin1String("INDEX_ED.XML");
    // A root without children is accepted with empty labels; the tests on the medium's number
    // apply only where there is content.
    if (!root || !root.hasChildNodes())
        return true;

    const DvXml::Node basic = ChildElement(root, QStringLiteral("基礎情報"));
    if (basic) {
        const DvXml::Node number = ChildElement(basic, QStringLiteral("メディア番号"));
        const DvXml::Node total = ChildElement(basic, QStringLiteral("メディア総枚数"));
        // A missing element counts as 0, so a file that has the section but not the number is
        // refused just like one from the second medium. A file without the whole section skips
        // both tests.
        const qint32 mediaNumber = number ? static_cast<qint32>(VbVal::Val(number.text())) : 0;
        m_mediaTotal = total ? static_cast<qint32>(VbVal::Val(total.text())) : 0;
        if (mediaNumber != 1) {
            MsgBox::Show(QStringLiteral("1枚目のメディアを挿入してください。"), MsgBox::vbExclamation, kCaption, this);
            return false;
        }
        // Catches a missing total, read as 0, as well as zero and negative values; the message
        // shows the number that was read.
        if (m_mediaTotal < 1) {
            MsgBox::Show(QStringLiteral("メディア総枚数の値が異常です。（%1枚）").arg(m_mediaTotal),
                         MsgBox::vbExclamation, kCaption, this);
            return false;
        }
    }
    const DvXml::Node work = ChildElement(root, QStringLiteral("業務件名等"));
    if (work) {
        // The registration number stands under another element name in edition "02" than in the
        // others, so m_dtdVersion must already be set at this point.
        const QString numberName = m_dtdVersion == QLatin1String("02") ? QStringLiteral("TECRIS登録番号")
                                                                       : QStringLiteral("業務実績システム登録番号");
        if (const DvXml::Node number = ChildElement(work, numberName))
            lblTecrisNumberValue->setText(number.text());
        // An element that is present but empty shows a note that the name was not filled in, while
        // a missing element leaves the label blank.
        if (const DvXml::Node workName = ChildElement(work, QStringLiteral("業務名称")))
            lblGyomuNameValue->setText(workName.text().isEmpty() ? QStringLiteral("(業務名称未記入)")
                                                                 : workName.text());
    }
    if (const DvXml::Node order = ChildElement(root, QStringLiteral("発注者情報"))) {
        if (const DvXml::Node office = ChildElement(order, QStringLiteral("発注者機関事務所名")))
            lblOrderNameValue->setText(office.text());
    }
    if (const DvXml::Node contractor = ChildElement(root, QStringLiteral("受注者情報"))) {
        if (const DvXml::Node compName = ChildElement(contractor, QStringLiteral("受注者名")))
            lblCompNameValue->setText(compName.text());
    }
    return true;
}

// Returns the value of the root's edition attribute, found without regard to case. A file that
// cannot be loaded, a missing root and a missing attribute all give the empty string and no
// message.
QString frmCheckXMLKir::ReadDTDVersion(const QString& path) {
    DvXml::Document document;
    if (!document.load(path))
        return QString();
    const DvXml::Node root = document.documentElement();
    if (!root)
        return QString();
    for (const DvXml::Node& attribute : root.attributes()) {
        if (attribute.nodeName().compare(QLatin1String("DTD_version"), Qt::CaseInsensitive) == 0)
            return attribute.nodeValue();
    }
    return QString();
}

// Finds the folder in which the file dialog opens. An existing folder of the typed path comes
// first, so "/media/cd/INDEX_D.XML" gives "/media/cd"; then the first optical volume that is
// ready; otherwise the empty string.
QString frmCheckXMLKir::FindMediaDrive() {
    const QString typed = txtIndexDXML->text().trimmed();
    if (!m_mediaDir.isEmpty() || !typed.isEmpty()) {
        const QString folder = QFileInfo(typed).path();
        if (!typed.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (IsOpticalFileSystem(volume.fileSystemType()) && volume.isValid() && volume.isReady())
            return volume.rootPath();
    }
    return QString();
}

void frmCheckXMLKir::OnKojiClicked() {
    // The chosen path enters the field only after ReadIndexFile has accepted it. Cancelling the
    // dialog changes nothing, and a refused file leaves the old text in place, though its labels
    // are already cleared.
    FileDialogs::Request request;
    request.DialogTitle = QStringLiteral("業務管理ファイルの選択");
    request.FileName = QStringLiteral("INDEX_D.XML");
    request.InitDir = FindMediaDrive();
    // Pairs of description and pattern separated by bars; a semicolon joins two patterns within
    // one entry.
    request.Filter =
        QStringLiteral("すべての業務管理ファイル (INDEX_D.XML; INDEX_ED.XML)|INDEX_D.XML;INDEX_ED.XML|業務管理ファイル "
                       "(INDEX_D.XML)|INDEX_D.XML|業務管理ファイル 電気通信設備編 (INDEX_ED.XML)|INDEX_ED.XML");
    request.Flags = FileDialogs::cdlOFNHideReadOnly | FileDialogs::cdlOFNPathMustExist |
                    FileDialogs::cdlOFNFileMustExist | FileDialogs::cdlOFNLongNames;
    if (!FileDialogs::ShowOpen(request, this))
        return;
    if (ReadIndexFile(request.FileName))
        txtIndexDXML->setText(request.FileName);
}

// ---- pages ----

void frmCheckXMLKir::ComputeMediaFolder() {
    const QString typed = txtIndexDXML->text().trimmed();
    // Both separators count, and the later one wins: "D:\DISK1\INDEX_D.XML" gives the folder
    // "D:\DISK1". A text without a separator is taken whole.
    const int slash = qMax(typed.lastIndexOf(QLatin1Char('/')), typed.lastIndexOf(QLatin1Char('\\')));
    m_mediaDir = slash < 0 ? typed : typed.left(slash);
    // The first disc copied to a fixed disk: a folder named exactly DISK1 that is neither a mount
    // root nor on an optical medium.
    const QFileInfo folder(m_mediaDir);
    // Reset first, so the finding for an earlier path does not survive when the new folder fails
    // the test below.
    m_hddCMData = false;
    if (!m_mediaDir.isEmpty() && folder.isDir() && folder.fileName() == QLatin1String("DISK1")) {
        const QStorageInfo volume(m_mediaDir);
        const bool optical = volume.isValid() && IsOpticalFileSystem(volume.fileSystemType());
        // Canonical paths are compared so that symbolic links or a different spelling of the same
        // folder cannot hide a mount root.
        const bool mountRoot =
            volume.isValid() && QDir(volume.rootPath()).canonicalPath() == QDir(m_mediaDir).canonicalPath();
        m_hddCMData = !optical && !mountRoot;
    }
}

// Guards the way into the method pages. The path may have been typed without ever being read, so
// the file is read again here; a refusal keeps the current page. The read also refreshes the
// edition just before EnterMethodPages derives the type codes from it.
void frmCheckXMLKir::OnBeforeChange(int, int newPage, bool& cancel) {
    if (newPage == 6 && !ReadIndexFile(txtIndexDXML->text().trimmed()))
        cancel = true;
}

// Sets the buttons for the page that has just been shown and starts its work. Cancel gets its
// normal caption back first, because page 11 changes it.
void frmCheckXMLKir::OnPageEntered(int page) {
    cmdCancel->setText(QStringLiteral("キャンセル"));
    switch (page) {
    case 1:
        cmdBack->hide();
        cmdNext->show();
        cmdNext->setEnabled(true);
        break;
    case 2:
        cmdBack->show();
        cmdNext->show();
        cmdNext->setEnabled(!txtIndexDXML->text().isEmpty());
        break;
    case 3:
        // After a command-line start page 3 is the first page, so there is nothing to go back to.
        cmdBack->setVisible(!m_commandLine);
        cmdNext->show();
        cmdNext->setEnabled(true);
        // The path is edited on page 2, so the folder is worked out again each time the user comes
        // on to the targets.
        ComputeMediaFolder();
        break;
    case 4:
        cmdBack->show();
        // Next may have been disabled on page 5, and this call enables it again on the way back.
        UpdateNextButton();
        break;
    case 5: UpdateNextButton(); break;
    case 6:
        cmdBack->show();
        cmdNext->setEnabled(true);
        EnterMethodPages();
        break;
    case 7:
    case 8:
        cmdBack->show();
        cmdNext->setEnabled(true);
        break;
    case 9:
        cmdBack->show();
        cmdNext->show();
        cmdNext->setEnabled(true);
        BuildConfirmText();
        break;
    case 10:
        // Both buttons vanish before the run starts, which leaves Cancel as the only control for
        // the user while the check works.
        cmdBack->hide();
        cmdNext->hide();
        // Returns only when the run is over or was given up, so the move to page 11 follows in
        // every case, even when no check object could be created.
        RunCheck();
        tabWizard->SetSelectedPage(11);
        break;
    case 11: {
        cmdBack->hide();
        cmdNext->hide();
        cmdCancel->setText(QStringLiteral("完了(&F)"));
        // The pointer is tested because creating the check object may have failed before this page
        // was reached.
        const bool findings = m_dataCheck && m_dataCheck->ErrorLogsCount() >= 1;
        cmdReport->setEnabled(findings && !m_cancel);
        // RunCheck has already cleared m_running, so closeEvent now accepts without asking again.
        // The close waits for the next turn of the event loop, after the nested page changes have
        // returned.
        if (m_closing) {
            // Closed during the run: the run has ended and its settings are gone, so the window goes.
            QTimer::singleShot(0, this, &QWidget::close);
        } else if (findings && !m_cancel) {
            // Findings open the report at once; the button then serves to show it again.
            OnReportClicked();
        }
        break;
    }
    default: break;
    }
}

// On page 5, the last target page, Next needs at least one usable choice from all three pages.
// Pages 3 and 4 never block, since the choice may still follow; on other pages the call does
// nothing.
void frmCheckXMLKir::UpdateNextButton() {
    const int page = tabWizard->SelectedPage();
    if (page == 3 || page == 4) {
        cmdNext->setEnabled(true);
    } else if (page == 5) {
        bool any = false;
        // A box that is ticked but disabled does not count: with only kind 5 ticked and kind 4
        // unticked, Next stays disabled.
        for (QCheckBox* box : chkXMLFile)
            any = any || (box->isEnabled() && box->isChecked());
        cmdNext->setEnabled(any);
    }
}

// Enables the dependent kinds: 5 needs 4, 7 needs 6, 12 needs 11, and 13 and 14 need both 11 and
// 12. Only the enabled state changes; a disabled box keeps its tick, so the choice returns with
// its parent, and code that asks whether a dependent kind is chosen has to look at both states.
void frmCheckXMLKir::ApplyTargetRules() {
    chkXMLFile[5]->setEnabled(chkXMLFile[4]->isChecked());
    chkXMLFile[7]->setEnabled(chkXMLFile[6]->isChecked());
    const bool groundTests = chkXMLFile[11]->isChecked();
    chkXMLFile[12]->setEnabled(groundTests);
    // Kind 11 is tested here too, because kind 12 keeps its tick while disabled; its tick alone
    // would leave 13 and 14 available after 11 was unticked.
    chkXMLFile[13]->setEnabled(groundTests && chkXMLFile[12]->isChecked());
    chkXMLFile[14]->setEnabled(groundTests && chkXMLFile[12]->isChecked());
    UpdateNextButton();
}

void frmCheckXMLKir::ApplyMethodRule(int kind) {
    // A ticked box means the guideline's own method, which has nothing to set; the button opens
    // only for an available kind whose box is unticked.
    cmdSetting[kind]->setEnabled(chkFileSetting[kind]->isEnabled() && !chkFileSetting[kind]->isChecked());
}

// Works as a switch: if every box is ticked, all are cleared, otherwise all are ticked. With 14 of
// 15 ticked the first click completes the set and the second clears it. Disabled boxes take part
// through their ticks.
void frmCheckXMLKir::OnSelectAllTargets() {
    bool all = true;
    for (QCheckBox* box : chkXMLFile)
        all = all && box->isChecked();
    for (QCheckBox* box : chkXMLFile)
        box->setChecked(!all);
    ApplyTargetRules();
}

// The same switch for the method boxes. Boxes of kinds that are not chosen change too, but
// ApplyMethodRule keeps their buttons disabled.
void frmCheckXMLKir::OnSelectAllMethods() {
    bool all = true;
    for (QCheckBox* box : chkFileSetting)
        all = all && box->isChecked();
    for (int kind = 0; kind < kKindCount; ++kind) {
        chkFileSetting[kind]->setChecked(!all);
        ApplyMethodRule(kind);
    }
}

// Carries the choice of targets over to the method pages and settles the type codes. It runs on
// each entry to page 6, so going back and changing the targets or the medium takes effect on the
// next way forward.
void frmCheckXMLKir::EnterMethodPages() {
    for (int kind = 0; kind < kKindCount; ++kind) {
        const bool chosen = chkXMLFile[kind]->isEnabled() && chkXMLFile[kind]->isChecked();
        // Only the enabled state follows the target; the tick stays, so a method chosen earlier is
        // still there when the kind is chosen again.
        chkFileSetting[kind]->setEnabled(chosen);
        if (!chosen)
            cmdSetting[kind]->setEnabled(false);
        else
            ApplyMethodRule(kind);
    }
    basRegCtrl::Write(mdlXMLCheckSetting::kProfileSection, QStringLiteral("BODaraFileCheck"),
                      chkXMLFile[7]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The stored value decides, not the state the box had before; without a stored value the box
    // is unticked.
    chkAllFileCheck->setChecked(basRegCtrl::Read(mdlXMLCheckSetting::kProfileSection, QStringLiteral("AllFileCheck"),
                                                 QStringLiteral("0")) == QLatin1String("1"));

    // The editions of the medium's files.
    if (chkXMLFile[2]->isChecked()) {
        // A missing file and an unreadable one go different ways: missing takes edition "03",
        // while unreadable or unmarked gives the empty string and so the default branch of
        // SetStandardTypes.
        const QString file = MediumFile(m_mediaDir, QStringLiteral("DRAWING/DRAWING.XML"));
        m_dtdVersionDR = file.isEmpty() ? QStringLiteral("03") : ReadDTDVersion(file);
    }
    if (chkXMLFile[3]->isChecked()) {
        const QString file = MediumFile(m_mediaDir, QStringLiteral("PHOTO/PHOTO.XML"));
        m_dtdVersionPH = file.isEmpty() ? QStringLiteral("03") : ReadDTDVersion(file);
    }
    // As above, but a missing file counts as edition "02" here, for which SetStandardTypes then
    // also looks at the standard named in the file.
    if (chkXMLFile[4]->isChecked()) {
        const QString file = MediumFile(m_mediaDir, QStringLiteral("SURVEY/SURVEY.XML"));
        m_dtdVersionSV = file.isEmpty() ? QStringLiteral("02") : ReadDTDVersion(file);
    }
    // Must stay last, since it turns the editions gathered above into codes.
    SetStandardTypes();
}

// Maps the editions and the telecommunications flag to the codes passed to the library and the
// settings dialogs. An unknown or empty edition takes a default in each group. For the index file,
// "03" gives 4, or 5 for telecommunications, "02" gives 1 in both cases, and anything else 4.
void frmCheckXMLKir::SetStandardTypes() {
    if (m_dtdVersion == QLatin1String("03"))
        m_typeIndexD = m_telecom ? 5 : 4;
    else if (m_dtdVersion == QLatin1String("02"))
        m_typeIndexD = 1;
    else
        m_typeIndexD = 4;

    // "03" gives 5 or, for telecommunications, 6; "02" gives 2 or 3. The default is 5 whatever the
    // flag says.
    if (m_dtdVersionDR == QLatin1String("03"))
        m_typeDrawing = m_telecom ? 6 : 5;
    else if (m_dtdVersionDR == QLatin1String("02"))
        m_typeDrawing = m_telecom ? 3 : 2;
    else
        m_typeDrawing = 5;

    // The telecommunications flag plays no part for photos. "04" and every unknown edition give 9,
    // "03" gives 5 and "02" gives 2.
    if (m_dtdVersionPH == QLatin1String("04"))
        m_typePhoto = 9;
    else if (m_dtdVersionPH == QLatin1String("03"))
        m_typePhoto = 5;
    else if (m_dtdVersionPH == QLatin1String("02"))
        m_typePhoto = 2;
    else
        m_typePhoto = 9;

    if (m_dtdVersionSV == QLatin1String("01")) {
        m_typeSurvey = 1;
    } else if (m_dtdVersionSV == QLatin1String("02")) {
        // Edition "02" alone does not settle the code, so the standard named in the file decides:
        // either of the two strings below gives 2. Any other text, and a missing file, give 3.
        const QString survey = MediumFile(m_mediaDir, QStringLiteral("SURVEY/SURVEY.XML"));
        const QString standard = survey.isEmpty() ? QString() : GetStdVersionString(survey);
        m_typeSurvey =
            (standard == QStringLiteral("土木200406-01") || standard == QStringLiteral("電通200406-01")) ? 2 : 3;
    } else {
        m_typeSurvey = 3;
    }
    m_typeBoring = 2;
}

// Takes the details from the labels and not from the file. That holds because the way to this page
// leads through page 6, whose gate has just filled them again.
void frmCheckXMLKir::BuildConfirmText() {
    QString text;
    text += QStringLiteral("業務実績システム登録番号: ") + lblTecrisNumberValue->text() + QStringLiteral("\n");
    text += QStringLiteral("業務名称: ") + lblGyomuNameValue->text() + QStringLiteral("\n");
    text += QStringLiteral("発注機関: ") + lblOrderNameValue->text() + QStringLiteral("\n");
    text += QStringLiteral("受注者名: ") + lblCompNameValue->text() + QStringLiteral("\n");
    text += QStringLiteral("\n");
    text += QStringLiteral("読込元 : ") + txtIndexDXML->text() + QStringLiteral("\n");
    txtConfirm->setPlainText(text);
}

void frmCheckXMLKir::ShowConfirmMenu(const QPoint& at) {
    // The wizard's own menu in place of the edit menu: both entries shown, neither available.
    QMenu menu(this);
    menu.addAction(QStringLiteral("コピー"))->setEnabled(false);
    menu.addAction(QStringLiteral("貼り付け"))->setEnabled(false);
    // The box is disabled and not repainted while the menu is open, and both states are restored
    // once it closes.
    txtConfirm->setEnabled(false);
    txtConfirm->setUpdatesEnabled(false);
    // The menu would wait for a user, so it is not opened in a headless run.
    if (!MsgBox::IsHeadless())
        menu.exec(txtConfirm->mapToGlobal(at));
    txtConfirm->setUpdatesEnabled(true);
    txtConfirm->setEnabled(true);
}

// ---- closing and the report ----

void frmCheckXMLKir::OnCancelClicked() {
    // On the progress page Cancel only asks the running check to stop (it asks first); elsewhere
    // it closes the window, which asks unless the wizard has finished.
    if (tabWizard->SelectedPage() == 10)
        m_cancel = true;
    else
        close();
}

// Decides by the state of the run. A window already asked about waits until the run ends and then
// closes without a question; page 11 and a hidden window close at once; anywhere else the user is
// asked, with No as the default.
void frmCheckXMLKir::closeEvent(QCloseEvent* event) {
    const int page = tabWizard->SelectedPage();
    if (m_closing && !m_running) {
        event->accept();
    } else if (m_closing) {
        event->ignore();  // already asked: the window goes once the run has ended
        return;
    } else if (page != 11 && isVisible()) {
        const int answer =
            MsgBox::Show(kCaption + QStringLiteral("は完了していません。\nチェックを中止しますか？"),
                         MsgBox::vbYesNo | MsgBox::vbInformation | MsgBox::vbDefaultButton2, kCaption, this);
        if (answer != MsgBox::vbYes) {
            event->ignore();
            return;
        }
        // The question can be answered while the check is still on the call stack. The close is
        // refused for now and remembered in m_closing, which QuestionCancel turns into a stop and
        // page 11 into the real close.
        if (m_running) {
            // The check stops at its next question; the window closes once the run has ended.
            m_closing = true;
            event->ignore();
            return;
        }
        event->accept();
    } else {
        event->accept();
    }
    // Only an accepted close gets here with work to do, and that is never during a run: destroying
    // the check object while its own method is still executing would crash.
    if (event->isAccepted()) {
        mdlXMLCheckSetting::ClearLibraryLayer();
        m_dataCheck.reset();
    }
}

void frmCheckXMLKir::OnReportClicked() {
    // Keeps the wizard from taking clicks until the list or message has returned; every branch
    // below ends at the line that enables it again.
    setEnabled(false);
    if (!m_dataCheck) {
        MsgBox::Show(QStringLiteral("データチェック機能の呼び出しに失敗しました。"), MsgBox::vbExclamation, kCaption,
                     this);
    } else if (m_dataCheck->ErrorLogsCount() >= 1) {
        m_dataCheck->ShowCheckList(this, QString(), QString(), 0, 0);
    } else {
        MsgBox::Show(QStringLiteral("納品ディスクチェックの設定に従ってデータのチェックを完了しました。\nチェックした項"
                                    "目に問題点は見つかりませんでした。"),
                     MsgBox::vbInformation, kCaption, this);
    }
    setEnabled(true);
}

void frmCheckXMLKir::OpenSettingsDialog(int kind) {
    // A kind outside the table opens nothing.
    if (kind < 0 || kind >= kKindCount)
        return;
    // Kinds 6 to 14 keep the code 0, as they have no type that depends on the edition of the
    // index, drawing, photo or survey file.
    qint32 code = 0;
    if (kind == 0 || kind == 1)
        code = m_typeIndexD;
    else if (kind == 2)
        code = m_typeDrawing;
    else if (kind == 3)
        code = m_typePhoto;
    else if (kind == 4 || kind == 5)
        code = m_typeSurvey;
    // The codes come from SetStandardTypes, which has run on the entry to page 6, before a setting
    // button can be reached.
    SettingsDialogs::Show(kind, code, this);
    repaint();
}

// ---- the check ----

bool frmCheckXMLKir::MethodFollowsGuideline(int kind) const {
    // A disabled box answers false even when ticked, so RunCheck lays "0" over the method of a
    // kind that is not chosen.
    return chkFileSetting[kind]->isEnabled() && chkFileSetting[kind]->isChecked();
}

// True when the kind is to be checked by the wizard's own settings: target ticked, guideline's
// method not ticked.
bool frmCheckXMLKir::KindSwapped(int kind) const {
    if (!chkXMLFile[kind]->isChecked() || chkFileSetting[kind]->isChecked())
        return false;
    // These five are the kinds ApplyTargetRules can disable while their tick stays. With kind 5
    // ticked but kind 4 not, the answer is false although kind 5's tick is still there.
    const bool needsEnabled = kind == 5 || kind == 7 || kind == 12 || kind == 13 || kind == 14;
    return !needsEnabled || chkXMLFile[kind]->isEnabled();
}

// Collects the test codes of the medium's GRNDTST.XML, joined with '#', in document order and with
// repeats. A missing or unreadable file and a file without codes all give the empty string.
QString frmCheckXMLKir::ScanGrndTstFile() {
    const QString path = MediumFile(m_mediaDir, QStringLiteral("BORING/TEST/GRNDTST.XML"));
    if (path.isEmpty())
        return QString();
    DvXml::Document document;
    if (!document.load(path))
        return QString();
    QStringList codes;
    for (const DvXml::Node& test : ChildElements(document.documentElement(), QStringLiteral("試験情報"))) {
        for (const DvXml::Node& each : ChildElements(test, QStringLiteral("各種試験情報"))) {
            for (const DvXml::Node& code : ChildElements(each, QStringLiteral("試験コード"))) {
                if (!code.text().isEmpty())
                    codes.append(code.text());
            }
        }
    }
    return codes.join(QLatin1Char('#'));
}

// Lists the data sheet kinds whose settings have to be swapped. Without any codes to go by, all 33
// kinds from 0 to 32 are taken.
QList<qint32> frmCheckXMLKir::SwappedSheetKinds() {
    const QString codes = ScanGrndTstFile();
    QList<qint32> kinds;
    if (codes.isEmpty()) {
        for (qint32 kind = 0; kind <= 32; ++kind)
            kinds.append(kind);
        return kinds;
    }
    for (const QString& code : codes.split(QLatin1Char('#'))) {
        const qint32 kind = DvDCD2::mdlAppCommon::GetDataSheetKind(code);
        // Codes outside the range are dropped, and several codes of one kind enter it once, so
        // SwapKind handles each sheet a single time. If no code is in range the list stays empty
        // and no sheet is swapped.
        if (kind >= 0 && kind <= 32 && !kinds.contains(kind))
            kinds.append(kind);
    }
    return kinds;
}

// Returns the standard that the file names in its basic information, or the empty string when the
// file, the section or the element is missing. The null nodes pass through ChildElement, so only
// the last one is tested.
QString frmCheckXMLKir::GetStdVersionString(const QString& path) {
    if (!basFileExist::FileExists(path))
        return QString();
    DvXml::Document document;
    if (!document.load(path))
        return QString();
    const DvXml::Node basic = ChildElement(document.documentElement(), QStringLiteral("基礎情報"));
    const DvXml::Node standard = ChildElement(basic, QStringLiteral("適用要領基準"));
    return standard ? standard.text() : QString();
}

void frmCheckXMLKir::SwapKind(int kind, const QList<qint32>& sheetKinds) {
    using namespace mdlXMLCheckSetting;
    namespace lib = DvDCD2::mdlXMLCheckSetting;
    // Each case keeps one order: back up the library's setting, read the wizard's values, apply
    // them. The backup has to precede the apply, or it would record the wizard's values as the
    // library's own. Kinds with editions pass the same code to all three calls.
    switch (kind) {
    case 0:
        lib::BackupIndexDSetting(m_typeIndexD);
        ReadWizardIndexDSetting(m_typeIndexD);
        ApplyWizardIndexDSetting(m_typeIndexD);
        break;
    case 1:
        lib::BackupReportSetting(m_typeIndexD);
        ReadWizardReportSetting(m_typeIndexD);
        ApplyWizardReportSetting(m_typeIndexD);
        break;
    case 2:
        lib::BackupDrawingSetting(m_typeDrawing);
        ReadWizardDrawingSetting(m_typeDrawing);
        ApplyWizardDrawingSetting(m_typeDrawing);
        break;
    case 3:
        // The only backup taken from the wizard's own settings module and not from the library's.
        BackupPhotoEditionSetting(m_typePhoto);
        ReadWizardPhotoSetting(m_typePhoto);
        ApplyWizardPhotoSetting(m_typePhoto);
        break;
    case 4:
        lib::BackupSurveySetting(m_typeSurvey);
        ReadWizardSurveySetting(m_typeSurvey);
        ApplyWizardSurveySetting(m_typeSurvey);
        break;
    case 5:
        lib::BackupSurvSetting(m_typeSurvey);
        ReadWizardSurvSetting(m_typeSurvey);
        ApplyWizardSurvSetting(m_typeSurvey);
        break;
    case 6:
        lib::BackupBoringSetting();
        ReadWizardBoringSetting();
        ApplyWizardBoringSetting();
        break;
    case 7:
        // This kind consists of two settings; both are backed up before either is applied.
        lib::BackupBedHyoudaiSetting();
        lib::BackupBedCoreSetting();
        ReadWizardBedHyoudaiSetting();
        ReadWizardBedCoreSetting();
        ApplyWizardBedHyoudaiSetting();
        ApplyWizardBedCoreSetting();
        break;
    case 8:
        lib::BackupCorePicSetting();
        ReadWizardCorePicSetting();
        ApplyWizardCorePicSetting();
        break;
    case 9:
        lib::BackupStListSetting();
        ReadWizardStListSetting();
        ApplyWizardStListSetting();
        break;
    case 10:
        lib::BackupOthrFlsSetting();
        ReadWizardOthrFlsSetting();
        ApplyWizardOthrFlsSetting();
        break;
    case 11:
        lib::BackupGrndTstSetting();
        ReadWizardGrndTstSetting();
        ApplyWizardGrndTstSetting();
        break;
    case 12:
        // The only case that uses the list. Each sheet kind goes through all three steps before
        // the next one starts.
        for (qint32 sheet : sheetKinds) {
            lib::BackupDataSheetSetting(sheet);
            ReadWizardDataSheetSetting(sheet);
            ApplyWizardDataSheetSetting(sheet);
        }
        break;
    case 13:
        lib::BackupIndSetting();
        ReadWizardIndSetting();
        ApplyWizardIndSetting();
        break;
    case 14:
        lib::BackupGrpSetting();
        ReadWizardGrpSetting();
        ApplyWizardGrpSetting();
        break;
    default: break;
    }
}

// Sets up the library from the wizard's choices, runs the check and writes the verdict. All of it
// happens inside this call, on the GUI thread, so the window reacts only where events are
// processed in between.
void frmCheckXMLKir::RunCheck() {
    Hourglass hourglass;
    // Cleared before anything can fail, so CheckCompleted does not report an earlier run when this
    // one ends early.
    m_checkStarted = false;
    // The object is kept for later runs, and the signals are connected only when it is created;
    // connecting on every run would deliver each progress report several times.
    if (!m_dataCheck) {
        // The nothrow form returns null when memory runs out, which is what the test below relies
        // on.
        m_dataCheck.reset(new (std::nothrow) DataCheck);
        if (!m_dataCheck) {
            MsgBox::Show(QStringLiteral("データチェック オブジェクトの作成に失敗しました。"), MsgBox::vbInformation,
                         kCaption, this);
            return;
        }
        connect(m_dataCheck.get(), &DataCheck::UpdateProgress, this, [this](float p) { UpdateProgress(p); });
        connect(m_dataCheck.get(), &DataCheck::UpdateStatus, this,
                [this](const QString& s1, const QString& s2) { UpdateStatus(s1, s2); });
    }
    m_running = true;
    // Whatever way the run ends, the wizard's values leave the library's settings with it.
    struct LayerGuard {
        bool* running;
        // Runs at every return from here on, and so before page 11 is entered, where closeEvent
        // must already find the run ended.
        ~LayerGuard() {
            mdlXMLCheckSetting::ClearLibraryLayer();
            *running = false;
        }
    } guard{&m_running};

    DataCheck* check = m_dataCheck.get();
    check->SetStandardTypeIndexC(0);
    // The codes were settled on the entry to page 6 and are not worked out again here.
    check->SetStandardTypeIndexD(m_typeIndexD);
    check->SetStandardTypePhoto(m_typePhoto);
    check->SetStandardTypeDrawing(m_typeDrawing);
    check->SetStandardTypeDrawingS(0);
    check->SetStandardTypeDrawingF(0);
    check->SetStandardTypeSurvey(m_typeSurvey);
    check->SetStandardTypeBoring(2);
    UpdateStatus(QStringLiteral("チェック設定を行っています..."), QString());
    for (int kind = 0; kind < kKindCount; ++kind)
        (check->*kKinds[kind].setFlag)(chkXMLFile[kind]->isChecked());

    // The method choices and the file-content switch, laid over the library's settings.
    mdlXMLCheckSetting::ClearLibraryLayer();
    for (int kind = 0; kind < kKindCount; ++kind) {
        // "0" covers two cases, a kind with the wizard's own settings and a kind that is not
        // available; KindSwapped tells them apart below.
        mdlXMLCheckSetting::LayOverLibrary(mdlXMLCheckSetting::kLibrarySection,
                                           QString::fromLatin1(kKinds[kind].methodValue),
                                           MethodFollowsGuideline(kind) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    mdlXMLCheckSetting::LayOverLibrary(mdlXMLCheckSetting::kLibrarySection, QStringLiteral("AllFileCheck"),
                                       chkAllFileCheck->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The profile of every kind checked by the wizard's own settings.
    const QList<qint32> sheetKinds = KindSwapped(12) ? SwappedSheetKinds() : QList<qint32>();
    // The medium's test file is scanned once before this loop, and only if kind 12 is swapped at
    // all; for every other kind the list goes unused.
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (KindSwapped(kind))
            SwapKind(kind, sheetKinds);
    }

    // Lets a waiting click on Cancel or a close request be handled now, so that the question below
    // sees m_cancel or m_closing before the long run begins.
    QCoreApplication::processEvents();
    if (QuestionCancel())
        return;

    emit CheckStarting();
    // Set only here, past every early return, so it stands for a check that was really handed to
    // the library.
    m_checkStarted = true;
    check->StartonChkWizard(this, m_mediaDir, QString(), QString(), 0, 0);
    WriteVerdict();
}

bool frmCheckXMLKir::CheckCompleted() const {
    // The check object outlives a run, so its own flags may still describe an earlier one;
    // m_checkStarted ties the answer to the latest run. The pointer is tested before it is used.
    return m_checkStarted && m_dataCheck && m_dataCheck->DataChecked() && m_dataCheck->LastRunCompleted();
}

// Needs an existing check object, which RunCheck guarantees. Findings come first: a stopped run
// that found errors still reports them and offers the list.
void frmCheckXMLKir::WriteVerdict() {
    if (m_dataCheck->DataChecked()) {
        if (m_dataCheck->ErrorLogsCount() >= 1) {
            lblCheck->setText(QStringLiteral(
                "エラーが見つかりました。\n詳しい内容は[チェック結果の表示]をクリックすると見ることが出来ます。"));
        } else if (!m_dataCheck->LastRunCompleted()) {
            // A stopped run that found nothing so far is no clean bill.
            lblCheck->setText(QStringLiteral("チェックは中断されました。"));
        } else {
            lblCheck->setText(QStringLiteral("エラーは見つかりませんでした。"));
        }
    } else {
        lblCheck->setText(QStringLiteral("チェックは中断されました。"));
        // Keeps page 11 from enabling or opening the report for a run that produced no checked
        // data.
        m_cancel = true;
    }
}

void frmCheckXMLKir::UpdateProgress(float percentage) {
    // The percentage is first rounded to a whole number and then scaled: 45.5 becomes 46, which is
    // 46 on the range 0 to 100. The cast to double keeps the division from dropping the fraction.
    const int range = pbrStatus->maximum() - pbrStatus->minimum();
    // Halves round away from zero.
    long value = std::lround(static_cast<double>(range) * std::lround(percentage) / 100.0);
    // Reports below 0 or above 100 percent stop at the ends of the bar, so 120 shows as 100.
    value = std::clamp<long>(value, pbrStatus->minimum(), pbrStatus->maximum());
    pbrStatus->setValue(static_cast<int>(value));
    Refresh();
}

void frmCheckXMLKir::UpdateStatus(const QString& status1, const QString& status2) {
    // An empty text means that the line stays as it is, so a caller can change one line alone, as
    // RunCheck does.
    if (!status1.isEmpty())
        lblStatus1->setText(status1);
    if (!status2.isEmpty())
        lblStatus2->setText(status2);
    Refresh();
}

bool frmCheckXMLKir::QuestionCancel() {
    // The window is being closed: the check stops without a further question.
    if (m_closing)
        return true;
    // Without a click on Cancel the answer is an immediate no, so the call is cheap enough to
    // repeat during a run.
    if (!m_cancel)
        return false;
    // Cleared before asking, so that after a No the check goes on undisturbed and only a new click
    // on Cancel brings the question back.
    m_cancel = false;
    const int answer = MsgBox::Show(kCaption + QStringLiteral("は完了していません。中断した場合は最初から読み込み直す必"
                                                              "要があります。\n\n提出データのチェックを中断しますか?"),
                                    MsgBox::vbYesNo | MsgBox::vbQuestion | MsgBox::vbDefaultButton2, kCaption, this);
    return answer == MsgBox::vbYes;
}

void frmCheckXMLKir::Refresh() {
    // repaint draws at once, whereas update would only queue the drawing until the event loop runs
    // again, which a busy check delays. A hidden window needs no drawing.
    if (isVisible())
        repaint();
}

}  // namespace quelck3
