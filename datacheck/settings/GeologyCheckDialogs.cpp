/*
 * Builds, loads, resets and saves four settings dialogs for geology management files: boring,
 * other files, core photographs and ground tests. Each dialog is a table of rows handed to a
 * shared base, which makes one widget per row and keeps it at the same index as its row, so
 * loading, saving and resetting all walk the table by index. Construction makes the widgets,
 * LoadCheckSetting fills them from the store, and changes stay on screen until OK writes them
 * back. Number rows add a line edit with arrows, whose values are held between 10 and 999 when
 * stepped, left or saved. Subclasses hide or reorder rows for an older edition and tie number
 * boxes to their check boxes.
 */
#include "datacheck/settings/GeologyCheckDialogs.h"

#include "common/basMoveForm.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/TabPages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace DvDCD2 {

namespace {

// In each row the two numbers are the default used when the store has no value, then the value
// given by the reset button, where -1 means read the store again. The fourth text is the name
// under which the value is both read and written, so its spelling must stay exactly as it is or
// settings already saved are no longer found. Row order is also the order on the page and, for
// this dialog, the order of writing.
const QVector<GeologyBox> kBoringBoxes = {
    {1, "chkBoring(0)", "ボーリング名を必須記入にする(&S)", "BOName", 1, 1, false, false, false, false},
    {1, "chkBoring(1)", "ボーリング連番を必須記入にする(&N)", "BONumber", 1, 1, false, false, false, false},
    {1, "chkBoring(2)", "経度を必須記入にする(&K)", "BOLongitude", 1, 1, false, false, false, false},
    {1, "chkBoring(3)", "緯度を必須記入にする(&P)", "BOLatitude", 1, 1, false, false, false, false},
    {1, "chkBoring(4)", "測地系を必須記入にする(&M)", "BOSokutikei", 1, 1, false, false, false, false},
    {1, "chkBoring(5)", "孔口標高を必須記入にする(&V)", "BOAltitude", 1, 1, false, false, false, false},
    {1, "chkBoring(6)", "掘進長を必須記入にする(&L)", "BOLength", 1, 1, false, false, false, false},
    {1, "chkBoring(7)", "柱状図区分を必須記入にする(&G)", "BOPillarKubun", 1, 1, false, false, false, false},
    {1, "chkBoring(8)", "ボーリングコメントを記入する(&C)", "BOBoringComment", 0, 0, false, false, false, false},
    {2, "chkFile(0)", "ボーリング交換用データファイル名を必須記入にする(&F)", "BODataFileName", 1, 1, false, false,
     false, false},
    {2, "chkFile(1)", "ボーリング交換用データ作成ソフトウェア名を必須記入にする(&V)", "BODataSoftName", 1, 1, false,
     false, false, false},
    {2, "chkFile(2)", "電子柱状図ファイル名を必須記入にする(&O)", "BOPillarFileName", 1, 1, false, false, false, false},
    {2, "chkFile(3)", "電子柱状図作成ソフトウェア名を必須記入にする(&D)", "BOPillarSoftName", 1, 1, false, false, false,
     false},
    {2, "chkFile(4)", "電子簡略柱状図ファイル名を必須記入にする(&P)", "BOCoPillarFileName", 1, 1, false, false, false,
     false},
    {2, "chkFile(5)", "電子簡略柱状図作成ソフトウェア名を必須記入にする(&Q)", "BOCoPillarSoftName", 1, 1, false, false,
     false, false},
    {0, "chkFile(6)", "ボーリング交換用データファイルのチェックを行う(&S)", "BODaraFileCheck", 1, -1, false, true, true,
     false},
    {2, "chkFile(7)", "電子柱状図ファイルに利用禁止文字が使われていないかチェックする(&T)", "BOLogFileCheckCharacter",
     0, 0, true, false, false, false},
    {2, "chkFile(8)", "電子簡略柱状図ファイルの利用禁止文字とレイヤをチェックする(&U)", "BODraFileCheckCharacter", 0, 0,
     true, false, false, false},
    {2, "chkFile(9)", "ボーリング交換用データファイルの最終更新日が履行期間内に収まっているかチェックする(&W)",
     "BODataFileDateCheck", 0, 0, false, false, false, false},
    {2, "chkFile(10)", "電子柱状図ファイルの最終更新日が履行期間内に収まっているかチェックする(&X)",
     "BOLogFileDateCheck", 0, 0, false, false, false, false},
    {2, "chkFile(11)", "電子簡略柱状図ファイルの最終更新日が履行期間内に収まっているかチェックする(&Y)",
     "BODraFileDateCheck", 0, 0, false, false, false, false},
    {3, "chkOther(0)", "コメントを記入する(&C)", "BOComment", 0, 0, false, false, false, false},
    {0, "chkContents", "各項目の使用文字、文字数、入力規則をチェックする(&E)", "BOContensCheck", 1, 1, false, true,
     false, false},
};

// Both numbers agree in every row here, so a reset gives the same state as loading from an empty
// store. There are no number boxes, and the dialog passes no write order, so rows are saved from
// top to bottom.
const QVector<GeologyBox> kOthrFlsBoxes = {
    {1, "chkOthrs(0)", "電子データファイル名を必須記入にする(&S)", "BTFileName", 1, 1, false, false, false, false},
    {1, "chkOthrs(1)", "電子データ用ソフトウェア名を必須記入にする(&N)", "BTSoftWareName", 1, 1, false, false, false,
     false},
    {1, "chkOthrs(2)", "電子データ用ソフトウェアバージョン情報が明確になっている(&K)", "BTSoftWareVersion", 0, 0, false,
     false, false, false},
    {1, "chkOthrs(3)", "電子データ用ソフトウェアメーカ名が明確になっている(&P)", "BTSoftWareMakerName", 0, 0, false,
     false, false, false},
    {1, "chkOthrs(4)", "電子データファイル内容を必須記入にする(&V)", "BTFileNaiyo", 1, 1, false, false, false, false},
    {1, "chkOthrs(5)", "電子データファイルに利用禁止文字が使われていないかチェックする(&L)", "BTFileCheckCharacter", 0,
     0, true, false, false, false},
    {1, "chkOthrs(6)", "電子データファイルの最終更新日が履行期間内に収まっているかチェックする(&D)", "BTFileDateCheck",
     0, 0, false, false, false, false},
    {1, "chkOthrs(7)", "その他コメントを記入する(&C)", "BTOthrsComment", 0, 0, false, false, false, false},
    {2, "chkComment(0)", "コメントを記入する(&C)", "BTComment", 0, 0, false, false, false, false},
    {0, "chkContents", "各項目の使用文字、文字数、入力規則をチェックする(&E)", "BTContensCheck", 1, 1, false, true,
     false, false},
};

// The two txtCount rows must stay in this order, because the arrows and labels are kept in lists
// that hold number rows only and are addressed by position 0 and 1. Their reset value of -1 brings
// back the stored number rather than 200, and the -2 on chkContents makes a reset pass over that
// box.
const QVector<GeologyBox> kCorePicBoxes = {
    {1, "chkPhoto(0)", "写真ファイル名を必須記入にする(&S)", "CPFileName", 1, 1, false, false, false, false},
    {1, "chkPhoto(1)", "ボーリング名を必須記入にする(&K)", "CPBoringName", 1, 1, false, false, false, false},
    {1, "chkPhoto(2)", "ボーリング連番を必須記入にする(&N)", "CPBoringNumber", 1, 1, false, false, false, false},
    {1, "chkPhoto(3)", "コア上端深度を必須記入にする(&C)", "CPUpDepth", 1, 1, false, false, false, false},
    {1, "chkPhoto(4)", "コア下端深度を必須記入にする(&B)", "CPDownDepth", 1, 1, false, false, false, false},
    {1, "chkPhoto(5)", "撮影年月日が明確になっている(&M)", "CPShootDate", 0, 0, false, false, false, false},
    {1, "chkPhoto(6)", "撮影年月日が履行期間内に収まっているかチェックする(&D)", "CPDateCheck", 0, 0, false, false,
     false, false},
    {1, "chkPhoto(7)", "撮影時間がが明確になっている(&P)", "CPShootTime", 0, 0, false, false, false, false},
    {1, "chkPhoto(8)", "撮影日天候が明確になっている(&J)", "CPSshootWeather", 0, 0, false, false, false, false},
    {1, "chkPhoto(9)", "撮影箇所が明確になっている(&F)", "CPShootPlace", 0, 0, false, false, false, false},
    {1, "chkPhoto(10)", "コア写真コメントを記入する(&Q)", "CPPicComment", 0, 0, false, false, false, false},
    {2, "chkPhoto(11)", "デジタルコア写真とデジタルコア写真整理結果のファイル形式をチェックする(&F)", "CPFileTypeCheck",
     1, 1, false, false, false, false},
    {2, "chkPhoto(12)", "写真ファイルの画素数をチェックする(&P)", "CPCpixelCheck", 0, 0, false, false, false, false},
    {2, "txtCount(0)", "万画素未満を不適合にする(&U)", "CPCpicBorderPixel", 200, -1, false, false, false, false},
    {2, "chkPhoto(13)", "写真整理結果ファイルの画素数をチェックする(&G)", "CPRpixelCheck", 0, 0, false, false, false,
     false},
    {2, "txtCount(1)", "万画素未満を不適合にする(&V)", "CPRpicBorderPixel", 200, -1, false, false, false, false},
    {2, "chkPhoto(14)", "ファイルの最終更新日が履行期間内に収まっているかチェックする(&D)", "CPFileDateCheck", 0, 0,
     false, false, false, false},
    {3, "chkComment(0)", "コメントを入する(&C)", "CPComment", 0, 0, false, false, false, false},
    {0, "chkContents", "各項目の使用文字、文字数、入力規則をチェックする(&E)", "CPContensCheck", 1, -2, false, true,
     false, false},
};

// Rows stand in screen order, not in the order of their control numbers: chkTest(1) comes before
// chkTest(0), for instance. Code must therefore find a widget by its control name and not work out
// its position. The last flag marks rows that ArrangeForStandard takes away for standard type 1.
const QVector<GeologyBox> kGrndTstBoxes = {
    {1, "chkTest(1)", "地点名を必須記入にする(&N)", "TEPointName", 1, 1, false, false, false, false},
    {1, "chkTest(0)", "フォルダ名を必須記入にする(&A)", "TEFolderName", 1, 1, false, false, false, false},
    {1, "chkTest(2)", "ボーリング交換用データファイル名が明確になっている(&D)", "TEBedFileName", 0, 0, false, false,
     false, false},
    {2, "chkPoint(0)", "経度を必須記入にする(&W)", "TElongitude", 1, 1, false, false, false, false},
    {2, "chkPoint(1)", "緯度を必須記入にする(&E)", "TELatitude", 1, 1, false, false, false, false},
    {2, "chkPoint(4)", "測地系を必須記入にする(&M)", "TESokutikei", 1, 1, false, false, false, false},
    {2, "chkPoint(2)", "標高を必須記入にする(&N)", "TEAltitude", 1, 1, false, false, false, false},
    {2, "chkPoint(3)", "位置情報コメントを記入する(&S)", "TEPlaceComment", 0, 0, false, false, false, false},
    {3, "chkTestInfo(0)", "電子データシートファイル名を必須記入にする(&E)", "TESheetFileName", 1, 1, false, false,
     false, false},
    {3, "chkTestInfo(16)", "電子データシート作成ソフトウェア名を必須記入にする(&N)", "TESheetFileSoftName", 1, 1, false,
     false, false, true},
    {3, "chkTestInfo(1)", "データシート交換用データファイル名が明確になっている(&K)", "TESheetExFileName", 0, 0, false,
     false, false, false},
    {3, "chkTestInfo(17)", "データシート交換データ作成ソフトウェア名が明確になっている(&M)", "TESheetExFileSoftName", 0,
     0, false, false, false, true},
    {3, "chkTestInfo(2)", "データシート/交換用データファイルに利用禁止文字が使われていないかチェックする(&C)",
     "TEFileCharacterCheck", 0, 0, true, false, false, false},
    {3, "chkTestInfo(3)", "データシート/交換用データファイルの最終更新日が履行期間内に収まっているかチェックする(&D)",
     "TEFileDateCheck", 0, 0, false, false, false, false},
    {3, "chkTestInfo(18)", "試験コードを必須記入にする(&B)", "TETestCode", 1, 1, false, false, false, true},
    {3, "chkTestInfo(5)", "規格番号が明確になっている(&X)", "TEJisNumber", 0, 0, false, false, false, false},
    {3, "chkTestInfo(4)", "基準番号が明確になっている(&B)", "TEJgsNumber", 0, 0, false, false, false, false},
    {3, "chkTestInfo(6)", "試験名称を必須記入にする(&Y)", "TETestName", 1, 1, false, false, false, false},
    {3, "chkTestInfo(7)", "試料番号が明確になっている(&T)", "TESampleNumber", 0, 0, false, false, false, false},
    {3, "chkTestInfo(8)", "試料採取情報が明確になっている(&L)", "TESamplingInfo", 0, 0, false, false, false, false},
    {3, "chkTestInfo(9)", "試験上端深度が明確になっている(&G)", "TEUpDepth", 0, 0, false, false, false, false},
    {3, "chkTestInfo(10)", "試験下端深度が明確になっている(&P)", "TEDownDepth", 0, 0, false, false, false, false},
    {4, "chkTestInfo(11)", "試験開始年月日を必須記入にする(&A)", "TEStartDate", 1, 1, false, false, false, false},
    {4, "chkTestInfo(12)", "試験終了年月日を必須記入にする(&N)", "TEEndDate", 1, 1, false, false, false, false},
    {4, "chkTestInfo(13)", "試験開始/終了期間が履行期間内に収まっているかチェックする(&M)", "TETestDateCheck", 0, 0,
     false, false, false, false},
    {4, "chkTestInfo(14)", "試験者を必須記入にする(&V)", "TETester", 1, 1, false, false, false, false},
    {4, "chkTestInfo(19)", "デジタル試料供試体写真ファイル名を必須記入にする(&P)", "TEPictureFileName", 1, 1, false,
     false, false, true},
    {4, "chkTestInfo(23)", "写真ファイルのファイル形式をチェックする(&F)", "TEPicFileTypeCheck", 1, 1, false, false,
     false, true},
    {4, "chkTestInfo(21)", "写真ファイルの画素数をチェックする(&P)", "TEPixelCheck", 0, 0, false, false, false, true},
    {4, "txtCount(0)", "万画素未満を不適合にする(&U)", "TEPicBorderPixel", 200, 200, false, false, false, true},
    {4, "chkTestInfo(22)", "写真ファイルの最終更新日が履行期間内に収まっているかチェックする(&D)", "TEPicDateCheck", 0,
     0, false, false, false, true},
    {4, "chkTestInfo(20)", "写真内容が明確になっている(&C)", "TEPictureContents", 0, 0, false, false, false, true},
    {4, "chkTestInfo(15)", "各種試験コメントを記入する(&J)", "TETestComment", 0, 0, false, false, false, false},
    {5, "chkComment(0)", "コメントを記入する(&C)", "TEComment", 0, 0, false, false, false, false},
    {0, "chkContents", "各項目の使用文字、文字数、入力規則をチェックする(&E)", "TEContensCheck", 1, 1, false, true,
     false, false},
};

// Lists the value names in the order they are saved, with both pixel limits last although they sit
// mid-table on screen. A new table row needs an entry here too, since a name absent from this list
// is loaded and shown but not written.
const QStringList kCorePicWriteOrder = {"CPFileName",      "CPBoringName",      "CPBoringNumber",   "CPUpDepth",
                                        "CPDownDepth",     "CPShootDate",       "CPDateCheck",      "CPShootTime",
                                        "CPSshootWeather", "CPShootPlace",      "CPPicComment",     "CPFileTypeCheck",
                                        "CPCpixelCheck",   "CPRpixelCheck",     "CPFileDateCheck",  "CPComment",
                                        "CPContensCheck",  "CPCpicBorderPixel", "CPRpicBorderPixel"};

// Names are compared with the table by exact case, so the small l in TElongitude has to match in
// both places. TESokutikei and the values belonging to the second edition follow all the others.
const QStringList kGrndTstWriteOrder = {"TEFolderName",        "TEPointName",
                                        "TEBedFileName",       "TElongitude",
                                        "TELatitude",          "TEAltitude",
                                        "TEPlaceComment",      "TESheetFileName",
                                        "TESheetExFileName",   "TEFileCharacterCheck",
                                        "TEFileDateCheck",     "TEJgsNumber",
                                        "TEJisNumber",         "TETestName",
                                        "TESampleNumber",      "TESamplingInfo",
                                        "TEUpDepth",           "TEDownDepth",
                                        "TEStartDate",         "TEEndDate",
                                        "TETestDateCheck",     "TETester",
                                        "TETestComment",       "TEComment",
                                        "TEContensCheck",      "TESokutikei",
                                        "TESheetFileSoftName", "TESheetExFileSoftName",
                                        "TETestCode",          "TEPictureFileName",
                                        "TEPictureContents",   "TEPixelCheck",
                                        "TEPicDateCheck",      "TEPicFileTypeCheck",
                                        "TEPicBorderPixel"};

// The control name alone decides whether a row is a number box or a check box. The unchecked casts
// from QWidget in load, save and reset depend on this answer, so a number row must be named
// txtCount and a check box must not.
bool IsThreshold(const GeologyBox& box) { return QLatin1String(box.Control).startsWith(QLatin1String("txtCount")); }

// The leading whole number of a text (0 when it starts with none).
qint64 LeadingNumber(const QString& text) {
    // Leading blanks are removed first, so " 20a" still gives 20. A minus sign is not a digit,
    // which makes "-5" give 0.
    const QString t = text.trimmed();
    int end = 0;
    // Stopping after 12 digits keeps the number well inside 64 bits, so the conversion cannot
    // overflow. The test against 128 is needed because isDigit also accepts digits outside ASCII,
    // such as the full-width ones of Japanese input.
    while (end < t.size() && end < 12 && t[end].isDigit() && t[end].unicode() < 128)
        ++end;
    return end == 0 ? 0 : t.left(end).toLongLong();
}

}  // namespace

// The line edit is only pointed to, not made a child, so it has to outlive this control; in the
// dialog both have the same row as parent. The two buttons belong to this widget and are deleted
// with it.
ThresholdUpDown::ThresholdUpDown(QLineEdit* buddy, QWidget* parent) : QWidget(parent), m_buddy(buddy) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setFixedSize(16, 11);
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setFixedSize(16, 11);
    layout->addWidget(up);
    layout->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

// Steps from the number now in the text box, so typed changes count, and remembers the result for
// LeaveTextBox to fall back on. From 200 one step up gives 210; from 995 it gives 1005, held to
// 999; an empty box counts as 0 and becomes 10 in either direction.
void ThresholdUpDown::Step(int direction) {
    const qint64 shown = LeadingNumber(m_buddy->text());
    m_value = int(std::clamp<qint64>(shown + 10 * direction, 10, 999));
    m_buddy->setText(QString::number(m_value));
}

// Gives the number that is saved for a text, whatever was typed: "350" stays 350, while "5", "abc"
// and an empty text all become 10.
qint32 GeologyCheckDialogBase::ThresholdOf(const QString& text) {
    return qint32(std::clamp<qint64>(LeadingNumber(text), 10, 999));
}

// Makes the widgets in table order, appending exactly one entry to m_widgets per row, and only
// then the buttons and their connections. The boxes parameter has been moved from by the time the
// body runs, so the body has to use m_boxes.
GeologyCheckDialogBase::GeologyCheckDialogBase(const QString& formName, const QString& caption,
                                               const QStringList& pages, QVector<GeologyBox> boxes,
                                               QStringList writeOrder, QWidget* parent)
    : CheckSettingDialog(formName, parent), m_boxes(std::move(boxes)), m_writeOrder(std::move(writeOrder)) {
    setWindowTitle(caption);
    // Pages come before rows because each number row asks for its page widget straight away. Page
    // numbers in the tables start at 1 and follow the order of these titles.
    for (const QString& page : pages)
        AddPage(page);
    for (const GeologyBox& box : m_boxes) {
        const QString name = QString::fromUtf8(box.Control);
        if (IsThreshold(box)) {
            QWidget* page = PageWidget(box.Page);
            auto* row = new QWidget(page);
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(24, 0, 0, 0);
            auto* text = new QLineEdit(QStringLiteral("200"), row);
            text->setObjectName(name);
            // Three characters are enough for the upper limit of 999.
            text->setMaxLength(3);
            text->setFixedWidth(48);
            text->setAlignment(Qt::AlignRight);
            // The filter is what restricts typing to digits and tidies the number when the focus
            // leaves; it is installed on number boxes only.
            text->installEventFilter(this);
            auto* upDown = new ThresholdUpDown(text, row);
            auto* label = new QLabel(QString::fromUtf8(box.Caption), row);
            label->setObjectName(name.startsWith(QLatin1String("txtCount(1")) ? QStringLiteral("lblCount(1)")
                                                                              : QStringLiteral("lblCount(0)"));
            // With the text box as buddy, the shortcut letter in the caption moves the focus to
            // the box, since a label cannot take it usefully itself.
            label->setBuddy(text);
            rowLayout->addWidget(text);
            rowLayout->addWidget(upDown);
            rowLayout->addWidget(label);
            rowLayout->addStretch(1);
            auto* layout = static_cast<QVBoxLayout*>(page->layout());
            // Inserting at count - 1 puts the row in front of the layout's last item, which
            // therefore stays at the bottom while rows keep their table order.
            layout->insertWidget(layout->count() - 1, row);
            RegisterControl(text, box.Page);
            // The line edit, not the row that holds it, goes into m_widgets, so hiding a number
            // row means hiding the parent of this entry. The arrows and label go into their own
            // lists, indexed by number row: the first txtCount is 0 there, whatever its table
            // index.
            m_widgets << text;
            m_upDowns << upDown;
            m_countLabels << label;
            // Skips the check box part below, which would add a second entry for this row and
            // shift every later index.
            continue;
        }
        SettingCheckBox* check = AddBox(box.Page, name, QString::fromUtf8(box.Caption));
        if (box.Hidden)
            check->hide();
        if (box.Disabled)
            check->setEnabled(false);
        if (name == QLatin1String("chkContents"))
            check->setCheckState(Qt::Checked);
        m_widgets << check;
    }
    cmdInit = new QPushButton(QStringLiteral("初期値(&R)"), this);
    cmdInit->setObjectName(QStringLiteral("cmdInit"));
    FinishLayout(nullptr, cmdInit);
    connect(cmdInit, &QPushButton::clicked, this, &GeologyCheckDialogBase::cmdInit_Click);
    connect(cmdOK, &QPushButton::clicked, this, &GeologyCheckDialogBase::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &GeologyCheckDialogBase::cmdCancel_Click);
    tabMain->SetSelectedPage(1);
}

// Searches the table by control name and returns the widget at the same index, or null when no row
// has that name. Callers here use the result without testing it, so the names they pass must exist
// in their dialog's table.
QWidget* GeologyCheckDialogBase::Widget(const QString& control) const {
    for (int i = 0; i < m_boxes.size(); ++i)
        if (QLatin1String(m_boxes[i].Control) == control)
            return m_widgets[i];
    return nullptr;
}

// Arranges the rows, then fills every one from the store, hidden ones included. The order matters:
// stored values first, then the setting that forces file checks on, and last the rule that enables
// number boxes according to the final check states.
void GeologyCheckDialogBase::LoadCheckSetting() {
    SetAction(0);
    Arrange();
    for (int i = 0; i < m_boxes.size(); ++i) {
        const GeologyBox& box = m_boxes[i];
        const QString name = QString::fromUtf8(box.Value);
        if (IsThreshold(box)) {
            auto* text = static_cast<QLineEdit*>(m_widgets[i]);
            // The row's default goes in as the fallback value. When what comes back is not a whole
            // number, a row outside the second edition keeps the text it already shows, which is
            // 200 on a new dialog.
            const QVariant stored = Store().Get(QString(), name, box.Default);
            qint32 n = 0;
            if (box.SecondEdition)
                text->setText(stored.toString());  // the ground-test box shows the stored text
            else if (WholeNumber(stored, n))
                text->setText(QString::number(n));
            continue;
        }
        qint32 n = 0;
        // A failed read leaves the box in its present state.
        if (Store().GetWhole(QString(), name, box.Default, n))
            static_cast<SettingCheckBox*>(m_widgets[i])->ShowStored(n);
    }
    // Runs after the stored values so that it overrides them. The forced ticks are ordinary ticks
    // from then on, and pressing OK saves them. A row flagged FileContent has to be a check box,
    // because the cast is not checked.
    if (Store().AllFileCheckOn()) {
        for (int i = 0; i < m_boxes.size(); ++i)
            if (m_boxes[i].FileContent)
                static_cast<SettingCheckBox*>(m_widgets[i])->setCheckState(Qt::Checked);
    }
    ApplyThresholdRule();
    basMoveForm::CenterForm(this, 2, 3);
}

// Writes every row of the table, including those hidden or disabled, so a value that cannot be
// edited in the current edition is saved as it was loaded. It does not look at whether anything
// was changed.
void GeologyCheckDialogBase::SaveCheckSetting() {
    auto write = [this](int i) {
        const GeologyBox& box = m_boxes[i];
        // The number is limited again here because a text still being edited may not have been
        // tidied: "5" is stored as 10.
        if (IsThreshold(box))
            Store().Save(QString(), QString::fromUtf8(box.Value),
                         ThresholdOf(static_cast<QLineEdit*>(m_widgets[i])->text()));
        else
            Store().Save(QString(), QString::fromUtf8(box.Value), static_cast<SettingCheckBox*>(m_widgets[i])->Value());
    };
    // An empty write order means table order.
    if (m_writeOrder.isEmpty()) {
        for (int i = 0; i < m_boxes.size(); ++i)
            write(i);
        return;
    }
    // Walks the list and looks up each name in the table. A listed name without a row is passed
    // over silently, as is a row whose name is not listed.
    for (const QString& value : m_writeOrder)
        for (int i = 0; i < m_boxes.size(); ++i)
            if (QLatin1String(m_boxes[i].Value) == value)
                write(i);
}

// Puts the reset values on screen after the user agrees and leaves the store untouched; they
// become permanent only with OK, and Cancel drops them.
void GeologyCheckDialogBase::cmdInit_Click() {
    if (MsgBox::Show(ResetQuestion(), MsgBox::vbOKCancel | MsgBox::vbQuestion, windowTitle(), this) != MsgBox::vbOK)
        return;
    for (int i = 0; i < m_boxes.size(); ++i) {
        const GeologyBox& box = m_boxes[i];
        // -2 keeps whatever the box shows now.
        if (box.Init == -2)
            continue;
        if (IsThreshold(box)) {
            auto* text = static_cast<QLineEdit*>(m_widgets[i]);
            qint32 n = 0;
            // A fixed reset value wins; -1 reads the store again. With 300 stored and 350 typed, a
            // core photograph limit goes back to 300, whereas the ground test limit, whose reset
            // value is 200, becomes 200.
            if (box.Init != -1)
                text->setText(QString::number(box.Init));
            else if (Store().GetWhole(QString(), QString::fromUtf8(box.Value), box.Default, n))
                text->setText(QString::number(n));
            continue;
        }
        auto* check = static_cast<SettingCheckBox*>(m_widgets[i]);
        qint32 n = 0;
        if (box.Init != -1)
            check->SetValue(box.Init);
        else if (Store().GetWhole(QString(), QString::fromUtf8(box.Value), box.Default, n))
            check->ShowStored(n);
    }
    // Needed because Qt sends clicked for a user's click and not for a state set from code, so the
    // connected slot does not run during a reset.
    ApplyThresholdRule();
}

// Saves before closing, so a caller that sees the dialog accepted can already read the new values
// from the store.
void GeologyCheckDialogBase::cmdOK_Click() {
    SaveCheckSetting();
    SetAction(1);
    accept();
}

// Sets the same action value as OK, so that value cannot tell the two apart; the dialog result
// does. Nothing is written.
void GeologyCheckDialogBase::cmdCancel_Click() {
    SetAction(1);
    reject();
}

void GeologyCheckDialogBase::EnterTextBox(QLineEdit* box) { box->selectAll(); }

// Tidies a number box when the focus leaves it. A number is only limited, so "5" becomes 10, while
// an empty or unreadable text falls back on the value held by the arrows beside it.
void GeologyCheckDialogBase::LeaveTextBox(QLineEdit* box) {
    bool isNumber = false;
    qint64 n = box->text().trimmed().toLongLong(&isNumber);
    if (!isNumber) {
        const int at = m_widgets.indexOf(box);
        int row = 0;
        // Turns the table index into a number row index by counting the number rows in front. For
        // txtCount(1) of the core photograph table the index is 15 with one number row before it,
        // which gives row 1.
        for (int i = 0; i < at; ++i)
            if (IsThreshold(m_boxes[i]))
                ++row;
        // value() gives null for a row out of range, and 80 is then used in place of the arrows'
        // value.
        n = m_upDowns.value(row) ? m_upDowns[row]->Value() : 80;
    }
    box->setText(QString::number(std::clamp<qint64>(n, 10, 999)));
}

// Sees events before the line edit does. Only a rejected character ends here with true; everything
// else goes on to the base class, so the line edit still does its own work for focus and accepted
// keys.
bool GeologyCheckDialogBase::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && m_widgets.contains(box)) {
        switch (event->type()) {
        case QEvent::FocusIn: EnterTextBox(box); break;
        case QEvent::FocusOut: LeaveTextBox(box); break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            const bool backspace = key->key() == Qt::Key_Backspace;
            // The range test admits ASCII digits only, in line with what LeadingNumber can read.
            const bool digit = typed.size() == 1 && typed[0] >= QLatin1Char('0') && typed[0] <= QLatin1Char('9');
            if (!backspace && !digit && !typed.isEmpty())
                return true;  // every other character is dropped
            if (typed.isEmpty() && !backspace)
                break;  // moves and the like
            // Clears a lone 0 before the new digit arrives, so typing 5 after 0 gives 5 and not
            // 05. Text without a leading number is removed in the same way.
            if (LeadingNumber(box->text()) == 0)
                box->clear();
            break;
        }
        default: break;
        }
    }
    return CheckSettingDialog::eventFilter(watched, event);
}

// The empty list in front of the parent is the write order, so rows are saved in table order. The
// three titles are pages 1 to 3 of the table.
frmCheckBoringXML::frmCheckBoringXML(QWidget* parent)
    : GeologyCheckDialogBase(
          QStringLiteral("frmCheckBoringXML"), QStringLiteral("地質情報管理ファイルのデータチェック設定"),
          {QStringLiteral("ボーリング情報"), QStringLiteral("交換用データ/柱状図"), QStringLiteral("コメント")},
          kBoringBoxes, {}, parent) {}

// Applies the version at once, so it may be set on a dialog that is already built.
void frmCheckBoringXML::SetBoringVersion(qint32 version) {
    m_boringVersion = version;
    ArrangeForVersion();
}

void frmCheckBoringXML::ArrangeForVersion() {
    // The first edition has no geodetic datum: its box goes and the boxes below close up.
    if (m_boringVersion != 1)
        return;
    // The box is only hidden, not removed: its row stays in the table, and its value is still
    // loaded and saved. Nothing here shows it again if another version is set later.
    QWidget* box = Widget(QStringLiteral("chkBoring(4)"));
    box->hide();
    box->setEnabled(false);
}

frmCheckOthrFlsXML::frmCheckOthrFlsXML(QWidget* parent)
    : GeologyCheckDialogBase(
          QStringLiteral("frmCheckOthrFlsXML"), QStringLiteral("地質 - その他管理ファイルのデータチェック設定"),
          {QStringLiteral("その他電子情報"), QStringLiteral("コメント")}, kOthrFlsBoxes, {}, parent) {}

// The base constructor has already made every widget, so the lookups below find theirs. The
// enabled state of the number boxes is not set here; LoadCheckSetting does that once the stored
// values are in.
frmCheckCorePicXML::frmCheckCorePicXML(QWidget* parent)
    : GeologyCheckDialogBase(
          QStringLiteral("frmCheckCorePicXML"), QStringLiteral("コア写真管理ファイルのデータチェック設定"),
          {QStringLiteral("デジタルコア写真情報"), QStringLiteral("写真ファイル"), QStringLiteral("コメント")},
          kCorePicBoxes, kCorePicWriteOrder, parent) {
    // clicked is sent after the box has changed, so the slot reads the new state.
    for (const char* name : {"chkPhoto(12)", "chkPhoto(13)"})
        connect(static_cast<QAbstractButton*>(Widget(QString::fromLatin1(name))), &QAbstractButton::clicked, this,
                &frmCheckCorePicXML::ApplyThresholdRule);
}

// Each pixel limit can be edited only while its check box is ticked. The text box, arrows and
// label switch together, and a disabled limit keeps its number and is still saved.
void frmCheckCorePicXML::ApplyThresholdRule() {
    const char* const boxes[2] = {"chkPhoto(12)", "chkPhoto(13)"};
    const char* const texts[2] = {"txtCount(0)", "txtCount(1)"};
    for (int i = 0; i < 2; ++i) {
        const bool on = static_cast<QAbstractButton*>(Widget(QString::fromLatin1(boxes[i])))->isChecked();
        auto* text = static_cast<QLineEdit*>(Widget(QString::fromLatin1(texts[i])));
        text->setEnabled(on);
        // The index fits only while txtCount(0) comes before txtCount(1) in the table, because
        // these lists were filled in table order.
        m_upDowns[i]->setEnabled(on);
        m_countLabels[i]->setEnabled(on);
        // An enabled box has the window background, a disabled one the button face.
        QPalette palette = text->palette();
        palette.setColor(QPalette::Base, on ? palette.color(QPalette::Active, QPalette::Base)
                                            : palette.color(QPalette::Active, QPalette::Button));
        text->setPalette(palette);
    }
}

// Uses its own write order, unlike the boring dialog, because its rows are laid out differently
// from the order in which they are saved. The five titles are pages 1 to 5 of the table.
frmCheckGrndTstXML::frmCheckGrndTstXML(QWidget* parent)
    : GeologyCheckDialogBase(QStringLiteral("frmCheckGrndTstXML"),
                             QStringLiteral("地質試験及び地盤調査管理ファイルのデータチェック設定"),
                             {QStringLiteral("試験情報"), QStringLiteral("位置情報 "), QStringLiteral("各種試験情報１"),
                              QStringLiteral("各種試験情報２"), QStringLiteral("コメント")},
                             kGrndTstBoxes, kGrndTstWriteOrder, parent) {}

void frmCheckGrndTstXML::ArrangeForStandard() {
    // The first edition has no software names, test code or photographs: those rows go, the rest
    // close up, the first test page in index order.
    if (m_standardType != 1)
        return;
    // Rows are hidden by flag and not by name, so a new row for the later edition only needs its
    // flag set in the table. Hidden rows keep their index, which the rest of the class relies on.
    for (int i = 0; i < Boxes().size(); ++i) {
        if (!Boxes()[i].SecondEdition)
            continue;
        QWidget* widget = m_widgets[i];
        // For a number row the table holds only the line edit; hiding its parent takes the arrows
        // and the caption away as well.
        if (auto* text = qobject_cast<QLineEdit*>(widget))
            widget = text->parentWidget();  // the whole threshold row
        widget->hide();
        widget->setEnabled(false);
    }
    // 基準番号 above 規格番号 on the first test page.
    QWidget* jgs = Widget(QStringLiteral("chkTestInfo(4)"));
    QWidget* jis = Widget(QStringLiteral("chkTestInfo(5)"));
    auto* layout = static_cast<QVBoxLayout*>(PageWidget(3)->layout());
    // The target position is looked up after the removal, so it is right whichever of the two came
    // first. A second call therefore leaves the order as it is.
    layout->removeWidget(jgs);
    layout->insertWidget(layout->indexOf(jis), jgs);
    // The layout call changes only the place on screen, so the base class is told of the same move
    // separately; the two must stay in step.
    MoveControlBefore(jgs, jis);
}

}  // namespace DvDCD2
