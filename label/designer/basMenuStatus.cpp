#include "label/designer/basMenuStatus.h"

#include "label/designer/DesignerState.h"
#include "label/designer/frmDesign.h"

namespace DvLBL2::basMenuStatus {

namespace {

using K = CommandTool::Kind;

struct MenuRow {
    const char* Id;
    const char* Caption;
    qint32 Mask;
    QStringList Entries;
};

const QList<MenuRow>& Menus() {
    static const QList<MenuRow> menus = {
        {"IDM_MNUFILE",
         "ファイル(&F)",
         15,
         {"IDM_MNUFILENEW", "IDM_MNUFILEOPEN", "IDM_MNUFILEOVWRITE", "-", "IDM_MNUFILEREFER", "-", "IDM_MNUFILEPRTPOS",
          "IDM_MNUFILEPREV", "IDM_MNUFILEPRINT", "-", "IDM_MNUFILEEXIT"}},
        {"IDM_MNUEDIT",
         "編集(&E)",
         6,
         {"IDM_MNUEDITUNDO", "-", "IDM_MNUEDITCUT", "IDM_MNUEDITCOPY", "IDM_MNUEDITPASTE", "IDM_MNUEDITDEL", "-",
          "IDM_MNUEDITFUKUSHA", "IDM_MNUEDITSHEET", "-", "IDM_MNUEDITALL"}},
        {"IDM_MNUVIEW",
         "表示(&V)",
         7,
         {"IDM_MNUVIEWPRO", "-", "IDM_MNUVIEWMOVETOOL", "IDM_MNUVIEWZOOM", "-", "IDM_MNUFMTVIEWPIC", "-",
          "IDM_MNUVIEWTLB"}},
        {"IDM_MNUVIEWTLB",
         "ツールバー(&B)",
         7,
         {"IDM_MNUTLB0", "IDM_MNUTLB1", "IDM_MNUTLB2", "IDM_MNUTLB3", "IDM_MNUTLB4", "IDM_MNUTLB5", "IDM_MNUTLB6",
          "IDM_MNUTLB7", "-", "IDM_MNUVIEWTLBC"}},
        {"IDM_MNUINSERT",
         "挿入(&I)",
         6,
         {"IDM_MNUINSCTRL0", "IDM_MNUINSCTRL1", "IDM_MNUINSCTRL2", "IDM_MNUINSCTRL3", "IDM_MNUINSCTRL4",
          "IDM_MNUINSCTRL8", "IDM_MNUINSCTRL7", "-", "IDM_MNUINSBACKGR"}},
        {"IDM_MNUFORMAT",
         "書式(&O)",
         4,
         {"IDM_MNUALIGNL", "IDM_MNUALIGNR", "IDM_MNUALIGNT", "IDM_MNUALIGNB", "-", "IDM_MNUORDERFRONT",
          "IDM_MNUORDERBACK", "-", "IDM_MNUFMTLABEL", "IDM_MNUFMTPIC", "-", "IDM_MNUFMTROCK"}},
        {"IDM_MNUWINDOW", "ウィンドウ(&W)", 7, {"IDM_MNUWINTILEH", "IDM_MNUWINTILEV", "IDM_MNUWINCASCADE"}},
        {"IDM_MNUTOOL", "ツール(&T)", 15, {"IDM_MNUTOOLKOJI", "-", "IDM_MNUTOOLOPT"}},
        {"IDM_MNUHELP", "ヘルプ(&H)", 15, {"IDM_MNUHELPTOPIC", "IDM_MNUHELPVERSION"}},
        {"IDM_MNUPOPUP1",
         "ポップアップ１",
         4,
         {"IDM_MNUPOPCUT", "IDM_MNUPOPCOPY", "IDM_MNUPOPPASTE", "IDM_MNUPOPDEL", "-", "IDM_MNUEDITFUKUSHA", "-",
          "IDM_MNUORDERFRONT", "IDM_MNUORDERBACK", "-", "IDM_MNUALIGNL", "IDM_MNUALIGNR", "IDM_MNUALIGNT",
          "IDM_MNUALIGNB", "-", "IDM_MNUVIEWPRO"}},
        {"IDM_MNUFMTALIGN", "整列(&A)", 4, {"IDM_MNUALIGNL", "IDM_MNUALIGNR", "IDM_MNUALIGNT", "IDM_MNUALIGNB"}},
        {"IDM_MNUFMTORDER", "順序(&O)", 4, {"IDM_MNUORDERFRONT", "IDM_MNUORDERBACK"}},
        {"IDM_MNUINSCTRL",
         "コントロール",
         4,
         {"IDM_MNUINSCTRL0", "IDM_MNUINSCTRL1", "IDM_MNUINSCTRL2", "IDM_MNUINSCTRL3", "IDM_MNUINSCTRL4",
          "IDM_MNUINSCTRL8", "IDM_MNUINSCTRL7"}},
    };
    return menus;
}

// Which tools each bar carries (the bars' own layout; the names are the switches' captions).
const QList<QStringList>& BarTools() {
    static const QList<QStringList> bars = {
        {"IDM_MNUFILENEW", "IDM_MNUFILEOPEN", "IDM_MNUFILEOVWRITE", "-", "IDM_MNUFILEPREV", "IDM_MNUFILEPRINT", "-",
         "IDM_MNUEDITUNDO", "IDM_MNUEDITCUT", "IDM_MNUEDITCOPY", "IDM_MNUEDITPASTE", "IDM_MNUEDITDEL", "-",
         "IDM_MNUVIEWPRO", "IDM_MNUHELPTOPIC"},
        {"IDM_MNUALIGNL", "IDM_MNUALIGNR", "IDM_MNUALIGNT", "IDM_MNUALIGNB"},
        {"IDM_MNUORDERFRONT", "IDM_MNUORDERBACK", "-", "IDM_MNUVIEWMOVETOOL", "IDM_MNUFMTZOOM"},
        {"IDM_MNUINSCTRL0", "IDM_MNUINSCTRL1", "IDM_MNUINSCTRL2", "IDM_MNUINSCTRL3", "IDM_MNUINSCTRL4",
         "IDM_MNUINSCTRL8", "IDM_MNUINSCTRL7", "-", "IDM_MNUINSBACKGR", "IDM_MNUFMTPIC", "IDM_MNUFMTVIEWPIC"},
        {"IDM_MNUCTRLX", "IDM_MNUCTRLY", "IDM_MNUCTRLW", "IDM_MNUCTRLH"},
        {"IDM_FONT", "IDM_FONTSIZE", "IDM_BOLD", "IDM_ITALIC", "IDM_UNDERLINE", "IDM_MNUFONTZOOM0", "IDM_MNUFONTZOOM1"},
        {"IDM_MNUFMTLABEL", "IDM_MNUFMTROCK"},
        {"IDM_MNUTOOLKOJI"},
    };
    return bars;
}

}  // namespace

const QList<ToolRow>& ToolTable() {
    static const QList<ToolRow> table = {
        {"IDM_MNUFILENEW", "新規(&N)...", K::Button, 14, "新規レイアウトを作成します", ""},
        {"IDM_MNUFILEOPEN", "開く(&O)...", K::Button, 14, "レイアウト選択画面を開きます", ""},
        {"IDM_MNUFILESELECTLAYOUT", "レイアウト選択(&L)...", K::Button, 14, "レイアウトを選択します", ""},
        {"IDM_MNUFILEOVWRITE", "保存(&S)", K::Button, 14, "ファイルを保存します", ""},
        {"IDM_MNUFILEREFER", "レイアウトの読み込み(&R)...", K::Button, 14, "他のレイアウトを読み込みます。", ""},
        {"IDM_MNUFILEPRTPOS", "印刷位置の設定(&I)...", K::Button, 6, "印刷位置の設定を行います", ""},
        {"IDM_MNUFILEPREV", "印刷プレビュー(&V)", K::Button, 6, "印刷プレビュー画面を表示します",
         "印刷プレビューを表示します"},
        {"IDM_MNUFILEPRINT", "印刷(&P)...", K::Button, 6, "印刷します", ""},
        {"IDM_MNUFILESETPRI", "プリンタの設定(&U)", K::Button, 0, "プリンタの設定をします", ""},
        {"IDM_MNUFILEEXIT", "終了(&X)", K::Button, 15, "アプリケーションを終了します", "システムの終了"},
        {"IDM_MNUEDITUNDO", "元に戻す(&U)", K::Button, 0, "元に戻す", ""},
        {"IDM_MNUEDITCUT", "切り取り(&T)", K::Button, 4, "切り取り", ""},
        {"IDM_MNUEDITCOPY", "コピー(&C)", K::Button, 4, "コピー", ""},
        {"IDM_MNUEDITPASTE", "貼り付け(&V)", K::Button, 4, "貼り付け", ""},
        {"IDM_MNUEDITDEL", "削除(&D)", K::Button, 6, "削除", ""},
        {"IDM_MNUEDITFUKUSHA", "複写(&F)...", K::Button, 4, "複写", ""},
        {"IDM_MNUEDITSHEET", "レイアウト名の変更(&N)", K::Button, 6, "レイアウト名の変更", ""},
        {"IDM_MNUEDITALL", "すべて選択(&A)", K::Button, 4, "すべて選択", ""},
        {"IDM_MNUPOPCUT", "切り取り(&T)", K::Button, 4, "切り取り", ""},
        {"IDM_MNUPOPCOPY", "コピー(&C)", K::Button, 4, "コピー", ""},
        {"IDM_MNUPOPPASTE", "貼り付け(&P)", K::Button, 4, "貼り付け", ""},
        {"IDM_MNUPOPDEL", "削除(&D)", K::Button, 4, "削除", ""},
        {"IDM_MNUVIEWPRO", "プロパティウィンドウ(&P)", K::Button, 4, "コントロールのプロパティウィンドウを表示します",
         ""},
        {"IDM_MNUVIEWMOVETOOL", "移動ツールバー(&M)", K::Button, 4, "移動ツールバーを表示します", ""},
        {"IDM_MNUVIEWZOOM", "ズーム(&Z)...", K::Button, 4, "ズーム", ""},
        {"IDM_MNUVIEWTLBC", "ツールバーの文字(&T)", K::CheckButton, 15, "ツールバーの文字", ""},
        {"IDM_MNUTLB0", "標準", K::CheckButton, 15, "", ""},
        {"IDM_MNUTLB1", "整列", K::CheckButton, 15, "", ""},
        {"IDM_MNUTLB2", "デザイン", K::CheckButton, 15, "", ""},
        {"IDM_MNUTLB3", "コントロール", K::CheckButton, 15, "", ""},
        {"IDM_MNUTLB4", "位置", K::CheckButton, 15, "", ""},
        {"IDM_MNUTLB5", "フォント", K::CheckButton, 15, "", ""},
        {"IDM_MNUTLB6", "編集", K::CheckButton, 15, "", ""},
        {"IDM_MNUTLB7", "ページ", K::CheckButton, 15, "", ""},
        {"IDM_MNUINSCTRL0", "選択", K::CheckButton, 4, "選択", ""},
        {"IDM_MNUINSCTRL1", "ラベル", K::CheckButton, 4, "ラベル", ""},
        {"IDM_MNUINSCTRL2", "データ", K::CheckButton, 4, "データボックス", ""},
        {"IDM_MNUINSCTRL3", "線", K::CheckButton, 4, "線", ""},
        {"IDM_MNUINSCTRL4", "長方形", K::CheckButton, 4, "四角", ""},
        {"IDM_MNUINSCTRL7", "画像", K::CheckButton, 4, "画像", ""},
        {"IDM_MNUINSCTRL8", "円弧", K::CheckButton, 4, "円弧", ""},
        {"IDM_MNUINSBACKGR", "背景図(&B)...", K::Button, 4, "背景図を挿入します", ""},
        {"IDM_MNUALIGNL", "左揃え(&L)", K::Button, 4, "左揃え", ""},
        {"IDM_MNUALIGNR", "右揃え(&R)", K::Button, 4, "右揃え", ""},
        {"IDM_MNUALIGNT", "上揃え(&T)", K::Button, 4, "上揃え", ""},
        {"IDM_MNUALIGNB", "下揃え(&B)", K::Button, 4, "下揃え", ""},
        {"IDM_MNUORDERFRONT", "最前面に移動(&T)", K::Button, 4, "最前面に移動", ""},
        {"IDM_MNUORDERBACK", "最背面に移動(&B)", K::Button, 4, "最背面に移動", ""},
        {"IDM_MNUFMTLABEL", "ラベルの直接編集(&E)", K::CheckButton, 4, "ラベルの直接編集",
         "ラベルの内容を直接編集できるようにします"},
        {"IDM_MNUFMTPIC", "背景図の書式設定(&P)...", K::Button, 4, "背景図の書式設定をします", ""},
        {"IDM_MNUFMTROCK", "コントロールのロック(&L)", K::CheckButton, 4, "コントロールをロックします", ""},
        {"IDM_MNUFMTVIEWPIC", "図の表示切り替え(&V)", K::CheckButton, 4, "図の表示切り替え",
         "背景図を表示したり非表示にしたりします"},
        {"IDM_MNUWINTILEH", "上下に並べて表示(&H)", K::Button, 7, "上下に並べて表示", ""},
        {"IDM_MNUWINTILEV", "左右に並べて表示(&V)", K::Button, 7, "左右に並べて表示", ""},
        {"IDM_MNUWINCASCADE", "重ねて表示(&C)", K::Button, 7, "重ねて表示", ""},
        {"IDM_MNUTOOLKOJI", "工事情報(&K)...", K::Button, 15, "工事情報を表示します", ""},
        {"IDM_MNUTOOLOPT", "オプション(&O)...", K::Button, 15, "オプション画面を表示します", ""},
        {"IDM_MNUHELPTOPIC", "トピックの検索(&H)", K::Button, 15, "トピックの検索", ""},
        {"IDM_MNUHELPVERSION", "バージョン情報(&A)", K::Button, 15, "バージョン情報を表示します", ""},
        {"IDM_FONT", "フォント(&F)", K::ListField, 4, "選択したテキストのフォントの変更", "フォント"},
        {"IDM_FONTSIZE", "フォントサイズ(&S)", K::EditableListField, 4, "選択されたテキストのサイズ変更",
         "フォントサイズ"},
        {"IDM_BOLD", "太字(&B)", K::CheckButton, 4, "選択したテキストの太字属性を切り替え", "太字"},
        {"IDM_ITALIC", "斜体(&I)", K::CheckButton, 4, "選択テキストの斜体属性を切り替え", "斜体"},
        {"IDM_UNDERLINE", "下線(&U)", K::CheckButton, 4, "選択テキストの下線属性を切り替え", "下線"},
        {"IDM_MNUFONTZOOM0", "フォントの拡大(&P)", K::Button, 4, "フォントを大きくします", ""},
        {"IDM_MNUFONTZOOM1", "フォントの縮小(&M)", K::Button, 4, "フォントを小さくします", ""},
        {"IDM_MNUCTRLX", "Ｘ(cm)", K::EditField, 4, "", ""},
        {"IDM_MNUCTRLY", "Ｙ(cm)", K::EditField, 4, "", ""},
        {"IDM_MNUCTRLW", "幅(cm)", K::EditField, 4, "", ""},
        {"IDM_MNUCTRLH", "高さ(cm)", K::EditField, 4, "", ""},
        {"IDM_MNUFMTZOOM", "ズーム(&Z)", K::EditableListField, 4, "ズーム", ""},
    };
    return table;
}

const QStringList& BarNames() {
    static const QStringList names = {
        QStringLiteral("標準"), QStringLiteral("整列"),     QStringLiteral("デザイン"), QStringLiteral("コントロール"),
        QStringLiteral("位置"), QStringLiteral("フォント"), QStringLiteral("編集"),     QStringLiteral("ページ")};
    return names;
}

QString BarSwitchId(int bar) { return QStringLiteral("IDM_MNUTLB") + QString::number(bar); }

void BuildTools(CommandBars& bars) {
    for (const MenuRow& m : Menus())
        bars.AddTool(QString::fromLatin1(m.Id), QString::fromUtf8(m.Caption), CommandTool::Menu);
    for (const ToolRow& row : ToolTable()) {
        CommandTool* tool = bars.AddTool(QString::fromLatin1(row.Id), QString::fromUtf8(row.Caption), row.Kind);
        const QString description = QString::fromUtf8(row.Description);
        const QString tip = QString::fromUtf8(row.ToolTip);
        tool->SetDescription(description);
        if (!tip.isEmpty() || !description.isEmpty())
            tool->SetToolTip(tip.isEmpty() ? description : tip);
        if (row.Kind == CommandTool::EditField)
            tool->SetFieldWidth(60);
    }
    // The keys a desktop user expects on the edit commands. Text fields (the inline label box, the
    // tool fields) keep these keys for their own text while they have the focus.
    const std::pair<const char*, QKeySequence> keys[] = {
        {"IDM_MNUEDITUNDO", QKeySequence::Undo},  {"IDM_MNUEDITCUT", QKeySequence::Cut},
        {"IDM_MNUEDITCOPY", QKeySequence::Copy},  {"IDM_MNUEDITPASTE", QKeySequence::Paste},
        {"IDM_MNUEDITDEL", QKeySequence::Delete}, {"IDM_MNUEDITALL", QKeySequence::SelectAll},
    };
    for (const auto& [id, sequence] : keys)
        if (CommandTool* tool = bars.Tool(QString::fromLatin1(id)))
            tool->SetShortcut(sequence);
    for (const MenuRow& m : Menus())
        bars.SetMenuItems(QString::fromLatin1(m.Id), m.Entries);
    bars.AddMenuBarItems({QStringLiteral("IDM_MNUFILE"), QStringLiteral("IDM_MNUEDIT"), QStringLiteral("IDM_MNUVIEW"),
                          QStringLiteral("IDM_MNUINSERT"), QStringLiteral("IDM_MNUFORMAT"),
                          QStringLiteral("IDM_MNUWINDOW"), QStringLiteral("IDM_MNUTOOL"),
                          QStringLiteral("IDM_MNUHELP")});
    for (int i = 0; i < BarNames().size(); ++i) {
        bars.AddBar(BarNames()[i], BarTools()[i]);
        if (CommandTool* sw = bars.Tool(BarSwitchId(i)))
            sw->SetState(1);
    }
    if (CommandTool* captions = bars.Tool(QStringLiteral("IDM_MNUVIEWTLBC")))
        captions->SetState(bars.ButtonCaptions() ? 1 : 0);
}

void SetMenuTag(CommandBars& bars) {
    for (const MenuRow& m : Menus())
        if (CommandTool* tool = bars.Tool(QString::fromLatin1(m.Id)))
            tool->SetTag(QString::number(m.Mask));
    for (const ToolRow& row : ToolTable())
        if (CommandTool* tool = bars.Tool(QString::fromLatin1(row.Id)))
            tool->SetTag(row.Mask ? QString::number(row.Mask) : QString());
}

void MenuStatus(frmDesign* form, qint32 state) {
    if (!form)
        return;
    form->ssActTlb->SetRedraw(false);
    form->ssActTlb->EnableByTagMask(static_cast<quint32>(state));
    form->ssActTlb->SetRedraw(true);
    if (state == kStateStarted && DesignerState::MovePaletteShown)
        form->UnloadMovePalette();
}

}  // namespace DvLBL2::basMenuStatus
