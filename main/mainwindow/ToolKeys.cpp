#include "main/mainwindow/ToolKeys.h"

namespace DvD20::ToolKeys {
namespace {
QString S(const char* text) { return QString::fromUtf8(text); }
QKeySequence Ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }
}  // namespace

const std::vector<ToolSpec>& CommandTools() {
    static const std::vector<ToolSpec> tools = {
        {S("FILE_NEW"), S("新規作成(&N)..."), Ctrl(Qt::Key_N), S("新規作成"), {}},
        {S("FILE_OPEN"), S("業務一覧(&O)..."), Ctrl(Qt::Key_O), S("業務一覧"), {}},
        {S("FILE_CLOSE"), S("閉じる(&C)"), {}, {}, {}},
        {S("DATA_STANDARD"), S("適用する要領・基準(案)の選択(&D)..."), {}, {}, {}},
        {S("FILE_XMLEXPORT"), S("提出データ作成ウィザード(&E)..."), {}, S("提出データ"), {}},
        {S("FILE_XMLIMPORT"), S("提出データ読み込みウィザード(&I)..."), {}, {}, {}},
        {S("FILE_PHOTOIMPORT"), S("写真提出データ読み込みウィザード(&H)..."), {}, {}, {}},
        {S("FILE_IVIMPORT"), S("Imvara データ読み込みウィザード(&G)..."), {}, {}, {}},
        {S("FILE_BORINGIMPORT"), S("地質データ読み込みウィザード(&B)..."), {}, {}, {}},
        {S("FILE_SENDMAIL"), S("メール送信(&M)..."), Ctrl(Qt::Key_M), {}, {}},
        {S("TOOL_STATEMENT"), S("納品書作成(&S)"), {}, S("納品書"), {}},
        {S("TOOL_LABELPRINT"), S("CD ラベル作成(&L)..."), Ctrl(Qt::Key_L), S("CD ラベル作成(&L)..."), {}},
        {S("TOOL_EXPFILELIST"), S("提出ファイル一覧出力(&T)..."), {}, {}, {}},
        {S("PRINT_PAGESET"), S("ページ設定(&U)..."), {}, {}, {}},
        {S("FILE_QUIT"), S("終了(&X)"), {}, {}, {}},
        {S("DATA_DOCADD"), S("標題の追加(&H)"), Ctrl(Qt::Key_T), {}, {}},
        {S("DATA_DOCEDIT"), S("標題の編集(&E)"), {}, {}, {}},
        {S("DATA_FILEADD"), S("ファイル追加(&I)..."), Ctrl(Qt::Key_H), {}, {}},
        {S("DATA_TEMPLATE"), S("テンプレート ファイル追加(&T)..."), {}, {}, {}},
        {S("EDIT_CUT"), S("切り取り(&X)"), Ctrl(Qt::Key_X), {}, {}},
        {S("EDIT_COPY"), S("コピー(&C)"), Ctrl(Qt::Key_C), {}, {}},
        {S("EDIT_PASTE"), S("貼り付け(&P)"), Ctrl(Qt::Key_V), {}, {}},
        {S("EDIT_DELETE"), S("削除(&D)"), QKeySequence(Qt::Key_Delete), {}, {}},
        {S("EDIT_SELALL"), S("すべて選択(&A)"), Ctrl(Qt::Key_A), {}, {}},
        {S("EDITROW_ADD"), S("追加(&A)"), {}, {}, S("行追加")},
        {S("EDITROW_INSERT"), S("挿入(&I)"), {}, {}, S("行挿入")},
        {S("EDITROW_DELETE"), S("削除(&D)..."), {}, {}, S("行削除")},
        {S("EDITCOL_ADD"), S("追加(&A)"), {}, {}, S("列追加")},
        {S("EDITCOL_INSERT"), S("挿入(&I)"), {}, {}, S("列挿入")},
        {S("EDITCOL_DELETE"), S("削除(&D)..."), {}, {}, S("列削除")},
        {S("EDITCOL_RENAME"), S("名前の変更(&E)..."), {}, {}, S("列名編集")},
        {S("DATA_SELCODE"), S("コード選択(&S)..."), {}, {}, S("コード選択")},
        {S("SHOW_KOJIINFO"), S("業務管理(&K)..."), Ctrl(Qt::Key_K), S("業務管理"), {}},
        {S("TOOL_PHOTO"), S("写真管理(&P)"), {}, S("写真管理"), {}},
        {S("DATA_FILEINFO"), S("ファイル情報(&F)..."), Ctrl(Qt::Key_I), {}, {}},
        {S("SHELL_OPEN"), S("ファイルを開く(&O)"), {}, {}, {}},
        {S("SHELL_PROPERTIES"), S("ファイルのプロパティ(&R)"), {}, {}, {}},
        {S("VIEW_EXPAND"), S("フォルダ展開(&+)"), {}, {}, {}},
        {S("VIEW_COLLAPSE"), S("フォルダ省略(&-)"), {}, {}, {}},
        {S("MOVE_UP"), S("上へ移動(&U)"), {}, {}, {}},
        {S("MOVE_DOWN"), S("下へ移動(&W)"), {}, {}, {}},
        {S("MOVE_LEFT"), S("左へ移動(&L)"), {}, {}, {}},
        {S("MOVE_RIGHT"), S("右へ移動(&R)"), {}, {}, {}},
        {S("COMMIT_SORT_ORDER"), S("並び順の確定(&S)"), {}, {}, {}},
        {S("TOOL_DATACHK"), S("データチェック(&C)"), Ctrl(Qt::Key_D), S("データチェック"), {}},
        {S("TOOL_DATACHKSET"), S("データチェック設定(&E)..."), {}, {}, {}},
        {S("TOOL_CHKLIST"), S("チェック結果一覧(&L)..."), {}, S("結果一覧"), {}},
        {S("DATA_DRAW_FOLDERS"), S("図面サブフォルダ(&N)..."), {}, {}, S("図面サブフォルダの編集")},
        {S("DATA_DRAW_KOSYU"), S("図面追加対象工種(&K)..."), {}, {}, S("図面の追加対象工種の編集")},
        {S("DATA_SEARCH"), S("検索(&F)..."), Ctrl(Qt::Key_F), {}, {}},
        {S("DATA_SEARCHNEXT"), S("次を検索(&N)"), QKeySequence(Qt::Key_F3), {}, {}},
        {S("DATA_LINKSEARCH"), S("リンク切れファイル検索(&A)..."), {}, {}, {}},
        {S("TOOL_CANDIDATE"), S("マスター編集(&M)..."), {}, {}, S("マスター編集を表示します")},
        {S("MASTER_TEMPLATE"), S("テンプレート管理(&F)..."), {}, {}, {}},
        {S("TOOL_SOFTINFO"), S("ソフトウェア登録(S)..."), {}, {}, {}},
        {S("SHELL_EXPLORER"), S("エクスプローラ(&E)"), Ctrl(Qt::Key_E), S("エクスプローラ"), {}},
        {S("TOOL_VIRUSCHK"), S("ウイルスチェック(&V)..."), {}, {}, {}},
        {S("TOOL_DISKCHK"), S("納品ディスクチェック(&D)"), {}, {}, {}},
        {S("TOOL_COMPACT"), S("データの最適化/修復(&C)..."), {}, {}, {}},
        {S("TOOL_OPTION"), S("オプション(&O)..."), {}, {}, {}},
        {S("HELP_DEPENDENT"), S("ヘルプ"), QKeySequence(Qt::Key_F1), {}, {}},
        {S("HELP_CONTENTS"), S("目次(&C)"), {}, S("目次(&C)"), {}},
        {S("HELP_DEMO"), S("デモムービー(&M)..."), {}, {}, {}},
        {S("WEB_KIRROW"), S("キロウのホームページを表示(&W)"), {}, {}, {}},
        {S("WEB_DOWNLOAD"), S("キロウのダウンロードページを表示(&D)"), {}, {}, {}},
        {S("WEB_SUPPORT"), S("キロウのサポートページを表示(&S)"), {}, {}, {}},
        {S("WEB_LINK"), S("リンク(&L)"), {}, {}, {}},
        {S("HELP_VERSION"), S("バージョン情報(&A)"), {}, {}, {}},
    };
    return tools;
}

const std::vector<MenuSpec>& Menus() {
    static const std::vector<MenuSpec> menus = {
        {S("MENU_ROW"), S("行(&R)"), {S("EDITROW_ADD"), S("EDITROW_INSERT"), S("EDITROW_DELETE")}},
        {S("MENU_COL"), S("列(&O)"), {S("EDITCOL_ADD"), S("EDITCOL_INSERT"), S("EDITCOL_DELETE"), S("EDITCOL_RENAME")}},
        {S("MENU_MOVE"), S("移動(&M)"), {S("MOVE_UP"), S("MOVE_DOWN"), S("MOVE_LEFT"), S("MOVE_RIGHT")}},
        {S("MENU_FILE"),
         S("ファイル(&F)"),
         {S("FILE_NEW"), S("FILE_OPEN"), S("FILE_CLOSE"), S("-"), S("DATA_STANDARD"), S("-"), S("FILE_XMLEXPORT"),
          S("FILE_XMLIMPORT"), S("FILE_PHOTOIMPORT"), S("FILE_IVIMPORT"), S("FILE_BORINGIMPORT"), S("-"),
          S("FILE_SENDMAIL"), S("-"), S("TOOL_STATEMENT"), S("TOOL_LABELPRINT"), S("TOOL_EXPFILELIST"), S("-"),
          S("FILE_QUIT")}},
        {S("MENU_EDIT"),
         S("編集(&E)"),
         {S("DATA_DOCADD"), S("DATA_FILEADD"), S("DATA_TEMPLATE"), S("-"), S("EDIT_CUT"), S("EDIT_COPY"),
          S("EDIT_PASTE"), S("EDIT_DELETE"), S("-"), S("MENU_ROW"), S("MENU_COL"), S("-"), S("DATA_SELCODE"), S("-"),
          S("EDIT_SELALL")}},
        {S("MENU_VIEW"),
         S("表示(&V)"),
         {S("SHOW_KOJIINFO"), S("TOOL_PHOTO"), S("-"), S("DATA_FILEINFO"), S("SHELL_OPEN"), S("SHELL_PROPERTIES"),
          S("-"), S("VIEW_EXPAND"), S("VIEW_COLLAPSE"), S("-"), S("MOVE_UP"), S("MOVE_DOWN"), S("COMMIT_SORT_ORDER")}},
        {S("MENU_DATA"),
         S("データ(&D)"),
         {S("TOOL_DATACHK"), S("TOOL_DATACHKSET"), S("TOOL_CHKLIST"), S("-"), S("DATA_DRAW_FOLDERS"),
          S("DATA_DRAW_KOSYU"), S("-"), S("DATA_SEARCH"), S("DATA_SEARCHNEXT"), S("DATA_LINKSEARCH")}},
        {S("MENU_TOOL"),
         S("ツール(&T)"),
         {S("TOOL_CANDIDATE"), S("MASTER_TEMPLATE"), S("TOOL_SOFTINFO"), S("-"), S("SHELL_EXPLORER"),
          S("TOOL_VIRUSCHK"), S("TOOL_DISKCHK"), S("-"), S("TOOL_COMPACT"), S("-"), S("TOOL_OPTION")}},
        {S("MENU_HELP"),
         S("ヘルプ(&H)"),
         {S("HELP_CONTENTS"), S("HELP_DEMO"), S("-"), S("WEB_KIRROW"), S("WEB_DOWNLOAD"), S("WEB_SUPPORT"),
          S("WEB_LINK"), S("-"), S("HELP_VERSION")}},
        {S("POPUP_TREE"),
         S("POPUP_TREE"),
         {S("SHOW_KOJIINFO"), S("-"), S("DATA_DOCADD"), S("DATA_FILEADD"), S("DATA_TEMPLATE"), S("-"), S("EDIT_DELETE"),
          S("-"), S("VIEW_EXPAND"), S("VIEW_COLLAPSE")}},
        {S("POPUP_LIST"),
         S("POPUP_LIST"),
         {S("SHELL_OPEN"), S("SHELL_PROPERTIES"), S("-"), S("DATA_DOCADD"), S("DATA_FILEADD"), S("DATA_TEMPLATE"),
          S("-"), S("EDIT_DELETE"), S("-"), S("MOVE_UP"), S("MOVE_DOWN"), S("COMMIT_SORT_ORDER")}},
        {S("POPUP_GRID"),
         S("POPUP_GRID"),
         {S("DATA_DOCADD"), S("DATA_FILEADD"), S("DATA_TEMPLATE"), S("-"), S("EDIT_CUT"), S("EDIT_COPY"),
          S("EDIT_PASTE"), S("-"), S("EDIT_DELETE")}},
        {S("POPUP_FILE"),
         S("POPUP_FILE"),
         {S("DATA_FILEINFO"), S("SHELL_OPEN"), S("SHELL_PROPERTIES"), S("-"), S("DATA_FILEADD"), S("DATA_TEMPLATE"),
          S("-"), S("EDIT_DELETE"), S("-"), S("MOVE_UP"), S("MOVE_DOWN"), S("COMMIT_SORT_ORDER")}},
    };
    return menus;
}

QStringList MenuBarItems() {
    return {S("MENU_FILE"), S("MENU_EDIT"),  S("MENU_VIEW"),  S("MENU_DATA"),  S("MENU_TOOL"),
            S("MENU_HELP"), S("POPUP_TREE"), S("POPUP_LIST"), S("POPUP_GRID"), S("POPUP_FILE")};
}

const std::vector<BarSpec>& Bars() {
    static const std::vector<BarSpec> bars = {
        {S("標準"), {S("FILE_NEW"), S("FILE_OPEN"), S("-"), S("SHELL_EXPLORER"), S("-"), S("HELP_CONTENTS")}},
        {S("ビュー"),
         {S("TOOL_PHOTO"), S("SHOW_KOJIINFO"), S("-"), S("FILE_XMLEXPORT"), S("TOOL_STATEMENT"), S("TOOL_LABELPRINT"),
          S("-"), S("TOOL_DATACHK"), S("TOOL_CHKLIST")}},
    };
    return bars;
}

const QStringList& TaskToolKeys() {
    static const QStringList keys = {
        S("FILE_CLOSE"),      S("TOOL_LABELPRINT"),   S("DATA_STANDARD"), S("FILE_SENDMAIL"),     S("SHOW_KOJIINFO"),
        S("EDIT_CUT"),        S("EDIT_COPY"),         S("EDIT_PASTE"),    S("EDIT_DELETE"),       S("EDIT_SELALL"),
        S("DATA_DOCADD"),     S("DATA_DOCEDIT"),      S("DATA_FILEADD"),  S("DATA_TEMPLATE"),     S("DATA_FILEINFO"),
        S("SHELL_OPEN"),      S("SHELL_PROPERTIES"),  S("VIEW_EXPAND"),   S("VIEW_COLLAPSE"),     S("MOVE_UP"),
        S("MOVE_DOWN"),       S("MOVE_LEFT"),         S("MOVE_RIGHT"),    S("COMMIT_SORT_ORDER"), S("TOOL_PHOTO"),
        S("TOOL_STATEMENT"),  S("TOOL_EXPFILELIST"),  S("TOOL_DATACHK"),  S("TOOL_DATACHKSET"),   S("TOOL_CHKLIST"),
        S("DATA_DRAW_KOSYU"), S("DATA_DRAW_FOLDERS"), S("DATA_SEARCH"),   S("DATA_SEARCHNEXT"),   S("DATA_LINKSEARCH"),
    };
    return keys;
}

const std::vector<std::pair<QString, QKeySequence>>& EditShortcuts() {
    static const std::vector<std::pair<QString, QKeySequence>> shortcuts = {
        {S("SHOW_KOJIINFO"), Ctrl(Qt::Key_K)},
        {S("EDIT_CUT"), Ctrl(Qt::Key_X)},
        {S("EDIT_COPY"), Ctrl(Qt::Key_C)},
        {S("EDIT_PASTE"), Ctrl(Qt::Key_V)},
        {S("EDIT_DELETE"), QKeySequence(Qt::Key_Delete)},
        {S("EDIT_SELALL"), Ctrl(Qt::Key_A)},
    };
    return shortcuts;
}

QString FolderButtonTool(int index) {
    switch (index) {
    case 0: return S("VIEW_EXPAND");
    case 1: return S("VIEW_COLLAPSE");
    default: return {};
    }
}

QString FileButtonTool(int index) {
    static const char* const keys[] = {"DATA_DOCADD", "DATA_FILEADD", "DATA_TEMPLATE",    "EDIT_DELETE",
                                       "MOVE_UP",     "MOVE_DOWN",    "COMMIT_SORT_ORDER"};
    if (index >= 0 && index <= 6)
        return S(keys[index]);
    switch (index) {
    case 15: return S("DATA_FILEINFO");
    case 16: return S("SHELL_PROPERTIES");
    case 17: return S("MOVE_UP");
    case 18: return S("MOVE_DOWN");
    case 19: return S("COMMIT_SORT_ORDER");
    default: return {};
    }
}

}  // namespace DvD20::ToolKeys
