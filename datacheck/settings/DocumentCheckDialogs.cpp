#include "datacheck/settings/DocumentCheckDialogs.h"

#include "common/basMoveForm.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/TabPages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace DvDCD2 {

QString IndexEditionName(int code) {
    switch (code) {
    case 1: return QStringLiteral("土木設計業務等の電子納品要領(案) 平成13年8月 国土交通省");
    case 2: return QStringLiteral("土木設計業務等の電子納品要領(案) 電気通信設備編 平成15年7月 国土交通省");
    case 4: return QStringLiteral("土木設計業務等の電子納品要領(案) 平成16年6月 国土交通省");
    case 5: return QStringLiteral("土木設計業務等の電子納品要領(案) 電気通信設備編 平成16年6月 国土交通省");
    default: return QString();
    }
}

QString DrawingEditionName(int code) {
    switch (code) {
    case 2: return QStringLiteral("CAD製図基準(案) 平成15年7月 国土交通省");
    case 3: return QStringLiteral("CAD製図基準(案) 電気通信設備編 平成15年7月 国土交通省");
    case 5: return QStringLiteral("CAD製図基準(案) 平成16年6月 国土交通省");
    case 6: return QStringLiteral("CAD製図基準(案) 電気通信設備編 平成16年6月 国土交通省");
    default: return QString();
    }
}

QString PhotoEditionName(int code) {
    switch (code) {
    case 2: return QStringLiteral("デジタル写真管理情報基準(案) 平成14年7月 国土交通省");
    case 3: return QStringLiteral("工事記録写真等撮影要領(工事編) 平成14年12月 日本道路公団");
    case 4: return QStringLiteral("工事記録写真等撮影要領(施設編) 平成16年4月 日本道路公団");
    case 5: return QStringLiteral("デジタル写真管理情報基準(案) 平成16年6月 国土交通省");
    case 9: return QStringLiteral("デジタル写真管理情報基準(案) 平成18年1月 国土交通省");
    default: return QString();
    }
}

QString SurveyEditionName(int code) {
    switch (code) {
    case 1: return QStringLiteral("測量成果電子納品要領(案) 平成15年3月 国土交通省");
    case 2: return QStringLiteral("測量成果電子納品要領(案) 平成16年6月 国土交通省");
    case 3: return QStringLiteral("測量成果電子納品要領(案) 平成16年6月(平成18年9月ガイドライン対応) 国土交通省");
    default: return QString();
    }
}

QString BoringEditionName(int code) {
    switch (code) {
    case 1: return QStringLiteral("地質調査資料整理要領(案) 平成14年7月 国土交通省");
    case 2: return QStringLiteral("地質調査資料整理要領(案) 平成15年7月 国土交通省");
    case 3: return QStringLiteral("地質・土質調査成果電子納品要領(案) 平成16年6月 国土交通省");
    default: return QString();
    }
}

namespace {

// The order, business and reserve pages are the same in both editions of the index.
const QVector<DocumentCheckDialogBase::Box> kIndexLaterPageBoxes = {
    {3, "chkHU(0)", "発注者機関コードを必須記入にする(&L)", "IDOrderCode", {}, 1, false, false},
    {3, "chkHU(1)", "発注者機関事務所名を必須記入にする(&M)", "IDOrderName", {}, 1, false, false},
    {3, "chkHU(2)", "受注者名を必須記入にする(&S)", "IDCompName", {}, 1, false, false},
    {3, "chkHU(3)", "受注者コードを必須記入にする(&O)", "IDCompCode", {}, 1, false, false},
    {4, "chkGyomuInfo(0)", "主な業務の内容を必須記入にする(&L)", "IDGyomuInfoNaiyo", {}, 1, false, false},
    {4, "chkGyomuInfo(1)", "業務分野コードを必須記入にする(&M)", "IDGyomuInfoCode", {}, 1, false, false},
    {4, "chkGyomuInfo(2)", "業務キーワードを必須記入にする(&S)", "IDGyomuInfoKkeyword", {}, 1, false, false},
    {4, "chkGyomuInfo(3)", "業務概要を必須記入にする(&O)", "IDGyomuInfoGaiyo", {}, 1, false, false},
    {5, "chkReserve", "予備を記入する(&S)", "IDReserve", {}, 0, false, false},
};

// The boxes of an index edition: its own first pages, then the shared ones.
QVector<DocumentCheckDialogBase::Box> withIndexLaterPages(QVector<DocumentCheckDialogBase::Box> firstPages) {
    return firstPages + kIndexLaterPageBoxes;
}

const QVector<DocumentCheckDialogBase::Box> kIndex02Boxes = withIndexLaterPages({
    {1, "chkContents", "各項目の使用文字、文字数、入力規則をチェックする(&E)", "IDContensCheck", {}, 1, false, false},
    {1, "chkGyomu(0)", "TECRIS登録番号を必須記入にする(&Y)", "IDGyomuTecris", {}, 1, false, false},
    {1, "chkGyomu(1)", "設計者コードを必須記入にする(&N)", "IDGyomuSekkeiCode", {}, 1, false, false},
    {1, "chkGyomu(2)", "業務名称を必須記入にする(&L)", "IDGyomuName", {}, 1, false, false},
    {1, "chkGyomu(3)", "住所コードが明確になっている(&K)", "IDGyomuAddrCode", {}, 0, false, false},
    {1, "chkGyomu(4)", "住所が明確になっている(&P)", "IDGyomuAddr", {}, 0, false, false},
    {1, "chkGyomu(5)", "業務対象水系路線等コードが明確になっている(&G)", "IDGyomuRosenCode", {}, 0, false, false},
    {1, "chkGyomu(6)", "業務対象水系路線名が明確になっている(&V)", "IDGyomuRosenName", {}, 0, false, false},
    {1, "chkGyomu(7)", "履行期間－着手を必須記入にする(&W)", "IDGyomuKikanBegin", {}, 1, false, false},
    {1, "chkGyomu(8)", "履行期間－完了を必須記入にする(&C)", "IDGyomuKikanEnd", {}, 1, false, false},
    {2, "chkPlace(0)", "起点側測点が明確になっている(&F)", "IDBasyoSS", {}, 0, false, false},
    {2, "chkPlace(1)", "終点側測点が明確になっている(&T)", "IDBasyoSE", {}, 0, false, false},
    {2, "chkPlace(2)", "起点側距離標が明確になっている(&P)", "IDBasyoKS", {}, 0, false, false},
    {2, "chkPlace(3)", "終点側距離標が明確になっている(&D)", "IDBasyoKE", {}, 0, false, false},
    {2, "chkPlace(4)", "西側境界座標経度が明確になっている(&W)", "IDBasyoWest", {}, 0, false, false},
    {2, "chkPlace(5)", "東側境界座標経度が明確になっている(&E)", "IDBasyoEast", {}, 0, false, false},
    {2, "chkPlace(6)", "北側境界座標緯度が明確になっている(&N)", "IDBasyoNorth", {}, 0, false, false},
    {2, "chkPlace(7)", "南側境界座標緯度が明確になっている(&S)", "IDBasyoSouth", {}, 0, false, false},
    {2, "chkPlace(8)", "施設名称が明確になっている(&M)", "IDSisetuName", {}, 0, false, false},
});

const QVector<DocumentCheckDialogBase::Box> kIndex03Boxes = withIndexLaterPages({
    {1, "chkContents", "各項目の使用文字、文字数、入力規則をチェックする(&E)", "IDContensCheck", {}, 1, false, false},
    {1, "chkGyomu(0)", "業務実績システムバージョン番号を必須記入にする(&Y)", "IDGyomuTecrisVer", {}, 1, false, false},
    {1, "chkGyomu(1)", "業務実績システム登録番号を必須記入にする(&Y)", "IDGyomuTecris", {}, 1, false, false},
    {1, "chkGyomu(2)", "設計者コードを必須記入にする(&N)", "IDGyomuSekkeiCode", {}, 1, false, false},
    {1, "chkGyomu(3)", "業務名称を必須記入にする(&L)", "IDGyomuName", {}, 1, false, false},
    {1, "chkGyomu(4)", "住所コードが明確になっている(&K)", "IDGyomuAddrCode", {}, 0, false, false},
    {1, "chkGyomu(5)", "住所が明確になっている(&P)", "IDGyomuAddr", {}, 0, false, false},
    {1, "chkGyomu(6)", "履行期間－着手を必須記入にする(&W)", "IDGyomuKikanBegin", {}, 1, false, false},
    {1, "chkGyomu(7)", "履行期間－完了を必須記入にする(&C)", "IDGyomuKikanEnd", {}, 1, false, false},
    {2, "chkPlace(0)", "測地系を必須記入にする(&O)", "ICBasyoLand", {}, 1, false, false},
    {2, "chkPlace(1)", "対象水系路線コードが明確になっている(&L)", "IDGyomuRosenCode", {}, 0, false, false},
    {2, "chkPlace(2)", "対象水系路線名が明確になっている(&L)", "IDGyomuRosenName", {}, 0, false, false},
    {2, "chkPlace(3)", "現道-旧道区分を必須記入にする(&I)", "IDBasyoDivision", {}, 0, false, false},
    {2, "chkPlace(4)", "対象河川コードを必須記入にする(&V)", "IDBasyoKasenCode", {}, 0, false, false},
    {2, "chkPlace(5)", "左右岸上下線コードを必須記入にする(&U)", "IDBasyoLRCode", {}, 0, false, false},
    {2, "chkPlace(6)", "起点側測点が明確になっている(&F)", "IDBasyoSS", {}, 0, false, false},
    {2, "chkPlace(7)", "終点側測点が明確になっている(&T)", "IDBasyoSE", {}, 0, false, false},
    {2, "chkPlace(8)", "起点側距離標が明確になっている(&P)", "IDBasyoKS", {}, 0, false, false},
    {2, "chkPlace(9)", "終点側距離標が明確になっている(&D)", "IDBasyoKE", {}, 0, false, false},
    {2, "chkPlace(10)", "西側境界座標経度が明確になっている(&W)", "IDBasyoWest", {}, 1, false, false},
    {2, "chkPlace(11)", "東側境界座標経度が明確になっている(&E)", "IDBasyoEast", {}, 1, false, false},
    {2, "chkPlace(12)", "北側境界座標緯度が明確になっている(&N)", "IDBasyoNorth", {}, 1, false, false},
    {2, "chkPlace(13)", "南側境界座標緯度が明確になっている(&S)", "IDBasyoSouth", {}, 1, false, false},
    {2, "chkPlace(14)", "施設名称が明確になっている(&M)", "IDSisetuName", {}, 0, false, false},
});

const QVector<DocumentCheckDialogBase::Box> kReportBoxes = {
    {1, "chkContents", "各項目の使用文字、文字数、入力規則をチェックする(&E)", "REContensCheck", {}, 1, false, false},
    {1, "chkReport(0)", "報告書名を必須記入にする(&S)", "REName", {}, 1, false, false},
    {1, "chkReport(1)", "報告書副題が明確になっている(&K)", "RESubTitle", {}, 0, false, false},
    {1, "chkReport(2)", "報告書ファイル名を必須記入にする(&N)", "REFileName", {}, 1, false, false},
    {1, "chkReport(3)", "報告書ファイル日本語名を必須記入にする(&N)", "REFileNameJP", {4, 5}, 0, false, false},
    {1, "chkReport(4)", "報告書ファイル作成ソフトウェア名を必須記入にする(&C)", "RESoftwareName", {}, 1, false, false},
    {1, "chkReport(5)", "設計項目が明確になっている(&B)", "RESekkei", {}, 0, false, false},
    {1, "chkReport(6)", "成果品項目が明確になっている(&M)", "RESeika", {}, 0, false, false},
    {1,
     "chkReport(7)",
     "報告書ファイルに利用禁止文字が使われていないかチェックする(&P)",
     "REFileCharacterCheck",
     {},
     0,
     true,
     false},
    {1,
     "chkReport(8)",
     "報告書ファイルの最終更新日が履行期間内に収まっているかチェックする(&D)",
     "REDateCheck",
     {},
     0,
     false,
     false},
    {2, "chkOrg(0)", "報告書オリジナルファイル名が明確になっている(&F)", "REOrgName", {}, 0, false, false},
    {2, "chkOrg(1)", "報告書オリジナルファイル日本語名が明確になっている(&F)", "REOrgNameJP", {4, 5}, 0, false, false},
    {2,
     "chkOrg(2)",
     "報告書オリジナルファイル作成ソフトウェア名が明確になっている(&V)",
     "REOrgSoftwareName",
     {},
     0,
     false,
     false},
    {2,
     "chkOrg(3)",
     "報告書オリジナルファイルに利用禁止文字が使われていないかチェックする(&P)",
     "REOrgFileCharacterCheck",
     {},
     0,
     true,
     false},
    {2,
     "chkOrg(4)",
     "報告書オリジナルファイルの最終更新日が履行期間内に収まっているかチェックする(&D)",
     "REOrgDateCheck",
     {},
     0,
     false,
     false},
    {3, "chkOther(0)", "発注者説明文を記入する(&O)", "RECompNote", {}, 0, false, false},
    {3, "chkOther(1)", "予備を記入する(&S)", "REReserve", {}, 0, false, false},
};

const QVector<DocumentCheckDialogBase::Box> kDrawingBoxes = {
    {1, "chkContents", "各項目の使用文字、文字数、入力規則をチェックする(&E)", "DRContensCheck", {}, 1, false, false},
    {1, "chkZumen(0)", "図面名を必須記入にする(&N)", "DRZumenName", {}, 1, false, false},
    {1, "chkZumen(1)", "図面ファイル名を必須記入にする(&F)", "DRZumenFile", {}, 1, false, false},
    {1, "chkZumen(2)", "作成者名を必須記入にする(&M)", "DRMaker", {}, 1, false, false},
    {1, "chkZumen(3)", "図面ファイル作成ソフトウェア名を必須記入にする(&W)", "DRSoftwareName", {}, 1, false, false},
    {1, "chkZumen(4)", "図面尺度（縮尺）を必須記入にする(&Z)", "DRZumenRatio", {}, 1, false, false},
    {1, "chkZumen(5)", "図面番号を必須記入にする(&B)", "DRZumenNo", {}, 1, false, false},
    {1, "chkZumen(6)", "対象工種（数値）を必須記入にする(&N)", "DRTargetKosyu", {5, 6}, 1, false, false},
    {1,
     "chkZumen(7)",
     "図面種類を追加した場合、基準（案）に準じた略語になっているかチェックする(&A)",
     "DRAddedZumenMark",
     {5},
     0,
     false,
     false},
    {1,
     "chkZumen(8)",
     "図面種類を追加した場合、その概要を必須記入にする(&O)",
     "DRAddedZumenNote",
     {5},
     0,
     false,
     false},
    {1,
     "chkZumen(9)",
     "図面ファイルの最終更新日が履行期間内に収まっているかチェックする(&D)",
     "DRDateCheck",
     {},
     0,
     false,
     false},
    {1, "chkZumen(10)", "図面ファイルの利用禁止文字とレイヤをチェックする(&L)", "DRZumenLayer", {}, 0, true, false},
    {2, "chkPlace(0)", "起点側測点が明確になっている(&F)", "DRBasyoSS", {2, 3}, 0, false, false},
    {2, "chkPlace(1)", "終点側測点が明確になっている(&T)", "DRBasyoSE", {2, 3}, 0, false, false},
    {2, "chkPlace(2)", "起点側距離標が明確になっている(&P)", "DRBasyoKS", {2, 3}, 0, false, false},
    {2, "chkPlace(3)", "終点側距離標が明確になっている(&D)", "DRBasyoKE", {2, 3}, 0, false, false},
    {2,
     "chkPlace(14)",
     "「位置図」、「平面図」、「一般図」については、境界座標または平面直角座標を必須記入にする(&C)",
     "DRBasyoNecessary",
     {2, 3},
     1,
     false,
     false},
    {2, "chkPlace(4)", "西側境界座標経度が明確になっている(&W)", "DRBasyoWest", {2, 3}, 0, false, false},
    {2, "chkPlace(5)", "東側境界座標経度が明確になっている(&E)", "DRBasyoEast", {2, 3}, 0, false, false},
    {2, "chkPlace(6)", "北側境界座標緯度が明確になっている(&N)", "DRBasyoNorth", {2, 3}, 0, false, false},
    {2, "chkPlace(7)", "南側境界座標緯度が明確になっている(&S)", "DRBasyoSouth", {2, 3}, 0, false, false},
    {2, "chkPlace(8)", "平面直角座標系が明確になっている(&Z)", "DRPointDimension", {2, 3}, 0, false, false},
    {2, "chkPlace(9)", "西側境界平面直角座標が明確になっている(&X)", "DRPointWest", {2, 3}, 0, false, false},
    {2, "chkPlace(10)", "東側境界平面直角座標が明確になっている(&L)", "DRPointEast", {2, 3}, 0, false, false},
    {2, "chkPlace(11)", "北側境界平面直角座標が明確になっている(&U)", "DRPointNorth", {2, 3}, 0, false, false},
    {2, "chkPlace(12)", "南側境界平面直角座標が明確になっている(&B)", "DRPointSouth", {2, 3}, 0, false, false},
    {2, "chkPlace(13)", "詳細住所が明確になっている(&A)", "DRAddress", {2, 3}, 0, false, false},
    {3, "chkBase(5)", "測地系が明確になっている(&E)", "DRBasePointLand", {5, 6}, 1, false, false},
    {3,
     "chkBase(6)",
     "「位置図」、「平面図」、「一般図」については、緯度経度または平面直角座標を必須記入にする(&C)",
     "DRBaseNecessary",
     {},
     1,
     false,
     false},
    {3, "chkBase(0)", "基準点情報緯度が明確になっている(&E)", "DRBasePointLatitude", {}, 0, false, false},
    {3, "chkBase(1)", "基準点情報経度が明確になっている(&K)", "DRBasePointLongitude", {}, 0, false, false},
    {3, "chkBase(2)", "基準点情報平面直角座標系番号が明確になっている(&B)", "DRBasePointNo", {}, 0, false, false},
    {3, "chkBase(3)", "基準点情報平面直角座標X座標が明確になっている(&X)", "DRBasePointX", {}, 0, false, false},
    {3, "chkBase(4)", "基準点情報平面直角座標Y座標が明確になっている(&Y)", "DRBasePointY", {}, 0, false, false},
    {4,
     "chkOther(4)",
     "新規レイヤを追加した場合、基準（案）に準じたレイヤ名になっているかチェックする(&L)",
     "DRAddLayerName",
     {5, 6},
     1,
     false,
     false},
    {4,
     "chkOther(5)",
     "新規レイヤを追加した場合、そのレイヤの概要を記入する(&A)",
     "DRAddLayerNote",
     {5, 6},
     0,
     false,
     false},
    {4, "chkOther(0)", "受注者説明文を記入する(&C)", "DRCompNote", {}, 0, false, false},
    {4, "chkOther(1)", "発注者説明文を記入する(&O)", "DROrderNote", {}, 0, false, false},
    {4, "chkOther(2)", "成果品保存場所が明確になっている(&F)", "DRFilePlace", {2, 3}, 0, false, false},
    {4, "chkOther(3)", "予備を記入する(&S)", "DRReserve", {}, 0, false, false},
};

const QVector<DocumentCheckDialogBase::Box> kSurveyBoxes = {
    {1, "chkContents", "各項目の使用文字、文字数、入力規則をチェックする(&E)", "SVContensCheck", {}, 1, false, false},
    {1, "chkPlace(0)", "測量区域番号を必須記入にする(&A)", "SVAreaNo", {}, 1, false, false},
    {1, "chkPlace(1)", "測量区域名が明確になっている(&N)", "SVAreaName", {}, 0, false, false},
    {2, "chkArea(0)", "西側境界座標経度が明確になっている(&W)", "SVBasyoWest", {}, 0, false, false},
    {2, "chkArea(1)", "東側境界座標経度が明確になっている(&E)", "SVBasyoEast", {}, 0, false, false},
    {2, "chkArea(2)", "北側境界座標緯度が明確になっている(&N)", "SVBasyoNorth", {}, 0, false, false},
    {2, "chkArea(3)", "南側境界座標緯度が明確になっている(&S)", "SVBasyoSouth", {}, 0, false, false},
    {2, "chkArea(4)", "平面直角座標系が明確になっている(&Z)", "SVPointDimension", {}, 0, false, false},
    {2, "chkArea(5)", "西側境界平面直角座標が明確になっている(&X)", "SVPointWest", {}, 0, false, false},
    {2, "chkArea(6)", "東側境界平面直角座標が明確になっている(&L)", "SVPointEast", {}, 0, false, false},
    {2, "chkArea(7)", "北側境界平面直角座標が明確になっている(&U)", "SVPointNorth", {}, 0, false, false},
    {2, "chkArea(8)", "南側境界平面直角座標が明確になっている(&B)", "SVPointSouth", {}, 0, false, false},
    {3, "chkSurvey(0)", "測量区分を必須記入にする(&E)", "SVkubun", {}, 1, false, false},
    {3, "chkSurvey(1)", "測量細区分を必須記入にする(&K)", "SVSaikubun", {}, 1, false, false},
    {3, "chkSurvey(2)", "測量記録フォルダパス名を必須記入にする(&B)", "SVKirokuFolderPath", {}, 1, false, false},
    {3, "chkSurvey(3)", "測量成果フォルダパス名が明確になっている(&X)", "SVSeikaFolderPath", {}, 0, false, false},
    {3,
     "chkSurvey(4)",
     "その他データフォルダパス名が明確になっている(&O)",
     "SVOtherFolderPath",
     {2, 3},
     0,
     false,
     false},
    {3, "chkSurvey(5)", "測量区域Noを必須記入にする(&Y)", "SVSurveyareaNo", {}, 1, false, false},
    {3, "chkSurvey(6)", "等級精度－等級を必須記入にする(&T)", "SVRank", {}, 0, false, false},
    {3, "chkSurvey(7)", "等級精度－地図情報レベルを必須記入にする(&L)", "SVInfoLevel", {}, 0, false, false},
    {3, "chkSurvey(8)", "画像種別が明確になっている(&G)", "SVColorKind", {}, 0, false, false},
    {3, "chkSurvey(9)", "解像度が明確になっている(&P)", "SVResolution", {}, 0, false, false},
    {3, "chkSurvey(10)", "アナログデジタル区分が明確になっている(&A)", "SVAd", {}, 0, false, false},
    {3, "chkSurvey(11)", "新規修正区分が明確になっている(&N)", "SVNewRepair", {}, 0, false, false},
    {3, "chkSurvey(12)", "面積が明確になっている(&V)", "SVVolume", {}, 0, false, false},
    {3, "chkSurvey(13)", "距離が明確になっている(&D)", "SVDistance", {}, 0, false, false},
    {3, "chkSurvey(14)", "点数が明確になっている(&C)", "SVPointNum", {}, 0, false, false},
    {3, "chkSurvey(15)", "モデル数が明確になっている(&M)", "SVModelNum", {}, 0, false, false},
    {4, "chkOther(0)", "受注者説明文を記入する(&C)", "SVCompNote", {}, 0, false, false},
    {4, "chkOther(1)", "予備を記入する(&S)", "SVReserve", {}, 0, false, false},
    {5,
     "chkDOC(0)",
     "ドキュメントサブフォルダ内のファイルに利用禁止文字が使われていないかチェックする(&C)",
     "SVDocCharacterCheck",
     {},
     0,
     true,
     true},
    {5,
     "chkDOC(1)",
     "ドキュメントサブフォルダ内のファイルの最終更新日が履行期間内に収まっているかチェックする(&D)",
     "SVDocDateCheck",
     {},
     0,
     false,
     true},
};

const QVector<DocumentCheckDialogBase::Box> kSurvBoxes = {
    {1, "chkContents", "各項目の使用文字、文字数、入力規則をチェックする(&E)", "SSContensCheck", {}, 1, false, false},
    {1, "chkSeika(0)", "測量区分フォルダ名を必須記入にする(&S)", "SSKubunFolderName", {}, 1, false, false},
    {1, "chkSeika(1)", "測量成果区分フォルダ名を必須記入にする(&D)", "SSSeikaFolderName", {}, 1, false, false},
    {1, "chkSeika(2)", "測量細区分フォルダ名が明確になっている(&F)", "SSSaikubunFolderName", {}, 0, false, false},
    {1, "chkSeika(3)", "測量成果名称を必須記入にする(&G)", "SSSeikaName", {}, 1, false, false},
    {1, "chkSeika(4)", "測量成果ファイル形式を必須記入にする(&C)", "SSFileType", {}, 1, false, false},
    {1, "chkSeika(5)", "測量成果レコードフォーマットを記入する(&V)", "SSRecordFormat", {}, 0, false, false},
    {2, "chkSoft(0)", "測量成果作成ソフトウェア名が明確になっている(&F)", "SSSoftwareName", {}, 0, false, false},
    {2,
     "chkSoft(1)",
     "測量成果作成ソフトウェアバージョン情報が明確になっている(&V)",
     "SSSoftwareVersion",
     {1},
     0,
     false,
     false},
    {2,
     "chkSoft(2)",
     "測量成果作成ソフトウェアメーカ名が明確になっている(&O)",
     "SSSoftwareMakerName",
     {1},
     0,
     false,
     false},
    {2,
     "chkSoft(3)",
     "測量成果作成ソフトウェアメーカ連絡先が明確になっている(&D)",
     "SSSoftwareMakerAddr",
     {1},
     0,
     false,
     false},
    {2, "chkSoft(4)", "測量成果作成ソフトウェアメーカ用TAGを記入する(&P)", "SSSoftwareMakerTag", {1}, 0, false, false},
    {3, "chkFile(0)", "測量成果作成ファイル名を必須記入にする(&F)", "SSFileName", {}, 1, false, false},
    {3, "chkFile(1)", "測量成果ファイル名副題が明確になっている(&V)", "SSFileSubTitle", {}, 0, false, false},
    {3,
     "chkFile(2)",
     "測量成果ファイルに利用禁止文字が使われていないかチェックする(&P)",
     "SSFileCharacterCheck",
     {},
     0,
     true,
     false},
    {3,
     "chkFile(3)",
     "測量成果ファイルの最終更新日が履行期間内に収まっているかチェックする(&D)",
     "SSFileDateCheck",
     {},
     0,
     false,
     false},
    {4, "chkOther(0)", "受注者説明文を記入する(&C)", "SSCompNote", {}, 0, false, false},
    {4, "chkOther(1)", "予備を記入する(&O)", "SSReserve", {}, 0, false, false},
    {5,
     "chkDOC(0)",
     "ドキュメントサブフォルダ内のファイルに利用禁止文字が使われていないかチェックする(&C)",
     "SSDocCharacterCheck",
     {},
     0,
     true,
     false},
    {5,
     "chkDOC(1)",
     "ドキュメントサブフォルダ内のファイルの最終更新日が履行期間内に収まっているかチェックする(&D)",
     "SSDocDateCheck",
     {},
     0,
     false,
     false},
};

// The four editions of the design documents; the older two keep their values under olderKey, the
// newer two under newerKey.
QVector<DocumentCheckDialogBase::Edition> indexEditions(const char* olderKey, const char* newerKey) {
    return {{1, olderKey, IndexEditionName(1)},
            {2, olderKey, IndexEditionName(2)},
            {4, newerKey, IndexEditionName(4)},
            {5, newerKey, IndexEditionName(5)}};
}

// The three editions of the survey documents; the first keeps its values under firstKey, the later
// two under laterKey.
QVector<DocumentCheckDialogBase::Edition> surveyEditions(const char* firstKey, const char* laterKey) {
    return {
        {1, firstKey, SurveyEditionName(1)}, {2, laterKey, SurveyEditionName(2)}, {3, laterKey, SurveyEditionName(3)}};
}

const QStringList kIndexPages = {QStringLiteral("業務件名等"), QStringLiteral("場所情報 /施設情報"),
                                 QStringLiteral("発注者/受注者情報 "), QStringLiteral("業務情報"),
                                 QStringLiteral("予備")};

}  // namespace

DocumentCheckDialogBase::DocumentCheckDialogBase(const QString& formName, const QString& caption,
                                                 const QStringList& pages, QVector<Box> boxes,
                                                 QVector<Edition> editions, int fallback, bool readsAllFileCheck,
                                                 bool contentsShown, QVector<int> pagesNeverAvailable, QWidget* parent)
    : CheckSettingDialog(formName, parent), m_boxes(std::move(boxes)), m_editions(std::move(editions)),
      m_fallback(fallback), m_readsAllFileCheck(readsAllFileCheck),
      m_pagesNeverAvailable(std::move(pagesNeverAvailable)) {
    setWindowTitle(caption);
    for (const QString& page : pages)
        AddPage(page);
    for (const Box& box : m_boxes) {
        SettingCheckBox* widget = AddBox(box.Page, QString::fromUtf8(box.Control), QString::fromUtf8(box.Caption));
        if (QLatin1String(box.Control) == QLatin1String("chkContents")) {
            widget->setCheckState(Qt::Checked);
            widget->setVisible(contentsShown);
        }
        m_widgets << widget;
    }
    for (int page : m_pagesNeverAvailable)
        tabMain->SetPageEnabled(page, false);

    auto* top = new QWidget(this);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("適用要領 :"), top);
    label->setObjectName(QStringLiteral("lblStandardTypeName"));
    txtStandardTypeName = new QLineEdit(top);
    txtStandardTypeName->setObjectName(QStringLiteral("txtStandardTypeName"));
    txtStandardTypeName->setReadOnly(true);
    txtStandardTypeName->setFrame(false);
    txtStandardTypeName->setFocusPolicy(Qt::NoFocus);
    txtStandardTypeName->setStyleSheet(QStringLiteral("background: transparent;"));
    topLayout->addWidget(label);
    topLayout->addWidget(txtStandardTypeName, 1);
    RegisterLabel(label);

    cmdReset = new QPushButton(QStringLiteral("リセット(&R)..."), this);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    FinishLayout(top, cmdReset);
    connect(cmdReset, &QPushButton::clicked, this, &DocumentCheckDialogBase::cmdReset_Click);
    connect(cmdOK, &QPushButton::clicked, this, &DocumentCheckDialogBase::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &DocumentCheckDialogBase::cmdCancel_Click);
    tabMain->SetSelectedPage(1);
    basMoveForm::CenterForm(this, 2, 3);
}

bool DocumentCheckDialogBase::BoxInEdition(const Box& box, int code) const {
    return (box.Codes.isEmpty() || box.Codes.contains(code)) && PageAvailable(box.Page, code);
}

bool DocumentCheckDialogBase::PageAvailable(int page, int) const { return !m_pagesNeverAvailable.contains(page); }

void DocumentCheckDialogBase::SetStandardType(qint32 code) {
    m_standardType = code;
    LoadCheckSetting(code);
}

void DocumentCheckDialogBase::LoadCheckSetting(qint32 code) {
    const Edition* edition = nullptr;
    for (const Edition& e : m_editions)
        if (e.Code == code)
            edition = &e;
    if (!edition) {
        code = m_fallback;
        for (const Edition& e : m_editions)
            if (e.Code == code)
                edition = &e;
    }
    m_standardType = code;
    txtStandardTypeName->setText(edition->Name);
    m_subKey = QString::fromUtf8(edition->SubKey);

    // Pages and boxes the edition lacks are switched off and cleared; they are neither read nor written.
    for (int page = 1; page <= tabMain->PageCount(); ++page)
        tabMain->SetPageEnabled(page, PageAvailable(page, code));
    if (!tabMain->PageEnabled(tabMain->SelectedPage()))
        tabMain->SetSelectedPage(1);
    for (int i = 0; i < m_boxes.size(); ++i) {
        const bool on = BoxInEdition(m_boxes[i], code) || m_boxes[i].ReadOnly;
        m_widgets[i]->setEnabled(on);
        if (!on)
            m_widgets[i]->setCheckState(Qt::Unchecked);
    }
    for (int i = 0; i < m_boxes.size(); ++i) {
        const Box& box = m_boxes[i];
        if (!BoxInEdition(box, code) && !box.ReadOnly)
            continue;
        qint32 value = 0;
        if (Store().GetWhole(m_subKey, QString::fromUtf8(box.Value), box.Default, value))
            m_widgets[i]->ShowStored(value);
    }
    if (m_readsAllFileCheck && Store().AllFileCheckOn()) {
        for (int i = 0; i < m_boxes.size(); ++i)
            if (m_boxes[i].FileContent)
                m_widgets[i]->setCheckState(Qt::Checked);
    }
}

void DocumentCheckDialogBase::SaveCheckSetting() {
    for (int i = 0; i < m_boxes.size(); ++i) {
        const Box& box = m_boxes[i];
        if (box.ReadOnly || !BoxInEdition(box, m_standardType))
            continue;
        Store().Save(m_subKey, QString::fromUtf8(box.Value), m_widgets[i]->Value());
    }
}

void DocumentCheckDialogBase::cmdReset_Click() {
    const int page = tabMain->SelectedPage();
    if (page < 1)
        return;
    const QString question =
        QStringLiteral("'") + tabMain->Caption(page) + QStringLiteral("' の設定をリセットします。");
    if (MsgBox::Show(question, MsgBox::vbOKCancel | MsgBox::vbInformation, QStringLiteral("リセット"), this) !=
        MsgBox::vbOK)
        return;
    for (int i = 0; i < m_boxes.size(); ++i) {
        const Box& box = m_boxes[i];
        if (box.Page != page || box.ReadOnly || !BoxInEdition(box, m_standardType))
            continue;
        m_widgets[i]->SetValue(box.Default);
    }
}

void DocumentCheckDialogBase::cmdOK_Click() {
    SaveCheckSetting();
    m_edit = true;
    accept();
}

void DocumentCheckDialogBase::cmdCancel_Click() {
    m_edit = false;
    reject();
}

void DocumentCheckDialogBase::CloseBox() {
    m_edit = false;
    QDialog::reject();
}

frmCheckINDEX_D02::frmCheckINDEX_D02(QWidget* parent)
    : DocumentCheckDialogBase(QStringLiteral("frmCheckINDEX_D02"),
                              QStringLiteral("業務管理ファイルのデータチェック設定"), kIndexPages, kIndex02Boxes,
                              indexEditions("INDEX_D02", "INDEX_D02"), 1, false, false, {}, parent) {
    SetInitialCode(1);
}

frmCheckINDEX_D03::frmCheckINDEX_D03(QWidget* parent)
    : DocumentCheckDialogBase(QStringLiteral("frmCheckINDEX_D03"),
                              QStringLiteral("業務管理ファイルのデータチェック設定"), kIndexPages, kIndex03Boxes,
                              indexEditions("INDEX_D03", "INDEX_D03"), 4, false, false, {}, parent) {
    SetInitialCode(4);
}

frmCheckREPORT_03::frmCheckREPORT_03(QWidget* parent)
    : DocumentCheckDialogBase(
          QStringLiteral("frmCheckREPORT_03"), QStringLiteral("報告書管理ファイルのデータチェック設定"),
          {QStringLiteral("報告書ファイル情報"), QStringLiteral("オリジナルファイル情報"), QStringLiteral("その他")},
          kReportBoxes, indexEditions("REPORT02", "REPORT03"), 1, true, false, {}, parent) {
    SetInitialCode(1);
}

frmCheckDRAWING_03::frmCheckDRAWING_03(QWidget* parent)
    : DocumentCheckDialogBase(QStringLiteral("frmCheckDRAWING_03"),
                              QStringLiteral("図面管理ファイルのデータチェック設定"),
                              {QStringLiteral("図面情報"), QStringLiteral("場所情報 "), QStringLiteral("基準点情報"),
                               QStringLiteral("その他")},
                              kDrawingBoxes,
                              {{2, "DRAWING02", DrawingEditionName(2)},
                               {3, "DRAWING02", DrawingEditionName(3)},
                               {5, "DRAWING03", DrawingEditionName(5)},
                               {6, "DRAWING03", DrawingEditionName(6)}},
                              2, true, true, {}, parent) {
    SetInitialCode(2);
}

bool frmCheckDRAWING_03::PageAvailable(int page, int code) const { return page != 2 || (code != 5 && code != 6); }

frmCheckSURVEY_02::frmCheckSURVEY_02(QWidget* parent)
    : DocumentCheckDialogBase(QStringLiteral("frmCheckSURVEY_02"),
                              QStringLiteral("測量情報管理ファイルのデータチェック設定"),
                              {QStringLiteral("場所情報"), QStringLiteral("区域情報 "), QStringLiteral("測量情報"),
                               QStringLiteral("その他"), QStringLiteral("ドキュメントファイル")},
                              kSurveyBoxes, surveyEditions("SURVEY01", "SURVEY02"), 3, true, false, {5}, parent) {
    SetInitialCode(3);
}

frmCheckSURV_02::frmCheckSURV_02(QWidget* parent)
    : DocumentCheckDialogBase(
          QStringLiteral("frmCheckSURV_02"), QStringLiteral("測量成果管理ファイルのデータチェック設定"),
          {QStringLiteral("測量成果情報"), QStringLiteral("測量成果作成ソフトウェア情報"),
           QStringLiteral("成果ファイル情報"), QStringLiteral("その他"), QStringLiteral("ドキュメントファイル")},
          kSurvBoxes, surveyEditions("SURV01", "SURV02"), 1, true, false, {}, parent) {
    SetInitialCode(1);
}

}  // namespace DvDCD2
