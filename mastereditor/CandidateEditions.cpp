#include "mastereditor/CandidateEditions.h"

namespace DvMSTED2 {

namespace {

InputRules Bytes(int bytes) { return InputRules{1, 6, bytes, false}; }
InputRules Rules(int ime, int charClass, int bytes, bool digits = false) {
    return InputRules{ime, charClass, bytes, digits};
}

const TwoPartRules kSubFolder{QStringLiteral("名称(&N):"),
                              Rules(2, 12, 8),
                              QStringLiteral("概要(&C):"),
                              Rules(1, 6, 254),
                              QStringLiteral("名称"),
                              QStringLiteral("概要"),
                              false};
const TwoPartRules kZumenType{
    QStringLiteral("略語(&M):"), Rules(2, 3, 2), QStringLiteral("概要(&C):"), Rules(1, 6, 254), QStringLiteral("略語"),
    QStringLiteral("概要"),      false};
const TwoPartRules kSubFolderShort{kSubFolder.FirstLabel,
                                   kSubFolder.First,
                                   kSubFolder.SecondLabel,
                                   kSubFolder.Second,
                                   kSubFolder.FirstColumn,
                                   kSubFolder.SecondColumn,
                                   true};
const TwoPartRules kZumenTypeShort{kZumenType.FirstLabel,
                                   kZumenType.First,
                                   kZumenType.SecondLabel,
                                   kZumenType.Second,
                                   kZumenType.FirstColumn,
                                   kZumenType.SecondColumn,
                                   true};

const QString kInput = QStringLiteral("入力項目(&I):");
const QString kItemName = QStringLiteral("項目名(&N):");

CandidateList L(long id, const char* table, InputRules rules = Bytes(254)) {
    CandidateList list;
    list.CaptionId = id;
    list.Table = QString::fromLatin1(table);
    list.Rules = rules;
    return list;
}

CandidateList Pair(long id, const char* table, const TwoPartRules& rules) {
    CandidateList list = L(id, table);
    list.TwoPart = &rules;
    return list;
}

CandidateTab Tab(const char* caption, const QString& classLabel, const char* listLabel, long base,
                 QList<CandidateList> lists) {
    CandidateTab tab;
    tab.Caption = QString::fromUtf8(caption);
    tab.ClassLabel = classLabel;
    tab.ListLabel = QString::fromUtf8(listLabel);
    tab.CaptionBase = base;
    tab.Lists = std::move(lists);
    return tab;
}

// The ten lists of a construction drawing tab (ordering or completion drawings).
QList<CandidateList> ConstructionDrawings(long base, char kind, bool shortMessages) {
    const QString p = QStringLiteral("tDrawing") + QLatin1Char(kind);
    auto t = [&](const char* rest) { return (p + QString::fromLatin1(rest)).toLatin1(); };
    QList<CandidateList> lists{
        L(base + 1, t("ZumenName").constData(), Bytes(128)),
        L(base + 2, t("Maker").constData(), Bytes(64)),
        L(base + 3, t("SoftwareName").constData(), Bytes(128)),
        L(base + 4, t("ZumenSyakudo").constData(), Rules(2, 6, 16)),
        L(base + 5, t("UserKoshuNote").constData()),
        Pair(base + 6, t("SubFolder").constData(), shortMessages ? kSubFolderShort : kSubFolder),
        Pair(base + 7, t("UserZumenType").constData(), shortMessages ? kZumenTypeShort : kZumenType),
        L(base + 8, t("LayerNote").constData()),
        L(base + 9, t("PlaceAddr").constData(), Bytes(128)),
        L(base + 10, t("Storage").constData(), Bytes(80)),
    };
    return lists;
}

CandidateEdition MakeDesign() {
    CandidateEdition e;
    e.FormName = QStringLiteral("frmCandidateDsgn");
    e.Tabs = {
        Tab("業務情報", kInput, "業務情報編集時の入力候補を追加、編集します。", 200,
            {L(201, "tShisetsu", Rules(1, 6, 254)), L(202, "tCompCode", Rules(2, 3, 127, true)),
             L(203, "tCompName", Rules(2, 6, 254))}),
        Tab("報告書", kInput, "報告書編集時の入力候補を追加、編集します。", 210,
            {L(211, "tReportName"), L(212, "tReportSubtitle"), L(213, "tReportFileNameJP"),
             L(214, "tReportSoftwareName", Bytes(128)), L(215, "tReportDsgnitem", Bytes(32)),
             L(216, "tReportResultitem", Bytes(32)), L(217, "tReportOrgFileNameJP"), L(218, "tReportOrgSoftwareName")}),
        Tab("図面", kInput, "図面編集時の入力候補を追加、編集します。", 220,
            {L(221, "tDrawingZumenName", Bytes(128)), L(222, "tDrawingMaker", Bytes(64)),
             L(223, "tDrawingSoftwareName", Bytes(128)), L(224, "tDrawingZumenSyakudo", Rules(2, 6, 16)),
             L(225, "tDrawingUserKoshuNote"), Pair(226, "tDrawingSubFolder", kSubFolder),
             Pair(227, "tDrawingUserZumenType", kZumenType), L(228, "tDrawingLayer"),
             L(229, "tDrawingPlaceAddr", Bytes(128)), L(230, "tDrawingStorage", Bytes(80))}),
        Tab("測量", kInput, "測量編集時の入力候補を追加、編集します。", 230,
            {L(231, "tSurveySpecName"), L(232, "tSurveyPlaceName", Bytes(128)), L(233, "tSurveyFileType", Bytes(12)),
             L(234, "tSurveyFormat", Bytes(128)), L(235, "tSurveySoftwareName", Bytes(128)),
             L(236, "tSurveySoftwareVersion"), L(237, "tSurveySoftMakerName", Bytes(128)),
             L(238, "tSurveySoftMakerAddr"), L(239, "tSurveyFileSubtitle", Bytes(128))}),
        Tab("ボーリング/コア写真", kInput, "地質調査(ボーリング、コア写真)編集時の入力候補を追加、編集します。", 250,
            {L(251, "tBoringSoft", Bytes(128)),
             L(252, "tBoringPillarSoft", Bytes(128)),
             L(253, "tBoringPillarSSoft", Bytes(128)),
             L(254, "tBoringCompName", Bytes(255)),
             L(255, "tBoringCompTEL", Bytes(255)),
             L(256, "tBoringCompReader", Bytes(255)),
             L(257, "tBoringCompDairi", Bytes(255)),
             L(258, "tBoringCompCore", Bytes(255)),
             L(259, "tBoringCompBoring", Bytes(255)),
             L(260, "tBoringConeName", Bytes(255)),
             L(261, "tBoringEngineName", Bytes(255)),
             L(262, "tBoringHammerName", Bytes(255)),
             L(263, "tBoringNRecName", Bytes(255)),
             L(264, "tBoringPumpName", Bytes(255)),
             L(265, "tBoringPicWeather"),
             L(266, "tBoringPicPlace"),
             L(267, "tBoringDataColorname", Bytes(255)),
             L(268, "tBoringDataLoadPattern", Bytes(255)),
             L(269, "tBoringDataShakesway", Bytes(255)),
             L(270, "tBoringDataTestName", Bytes(255)),
             L(271, "tBoringDataRockName", Bytes(255)),
             L(272, "tBoringDataTubeName", Bytes(255)),
             L(273, "tBoringDataBitName", Bytes(255)),
             L(274, "tBoringDataMeasureInstr", Bytes(255)),
             L(275, "tBoringDataGWChk", Bytes(255))}),
        // Its tables hold testers and arrangers: captions 283 and 284 name them.
        Tab("土質試験", kItemName, "地質調査(土質試験及び地盤調査)編集時の入力候補を追加、編集します。", 282,
            {L(283, "tBoringGtstTester"), L(284, "tBoringTsArrPerson", Bytes(128))}),
        Tab("地質調査その他", kInput, "地質調査(その他)編集時の入力候補を追加、編集します。", 290,
            {L(291, "tBoringOthrsSoftwareName", Bytes(128)), L(292, "tBoringOthrsSoftwareVersion"),
             L(293, "tBoringOthrsSoftMakerName", Bytes(128)), L(294, "tBoringOthrsNaiyo")}),
    };
    e.Tabs[2].DrawingTab = true;
    return e;
}

CandidateEdition MakeConstruction() {
    CandidateEdition e;
    e.FormName = QStringLiteral("frmCandidate");
    CandidateTab photo = Tab("写真情報", kItemName, "写真情報編集時の入力候補を追加、編集します。", 150,
                             {L(151, "tPicFileTitle"), L(152, "tDraFileTitle"), L(153, "tFolderBunrui"),
                              L(154, "tFolderKubun"), L(155, "tFolderNote"), L(156, "tPicFileNote"),
                              L(157, "tDraFileNote"), L(158, "tPlace"), L(159, "tShootNote"), L(160, "tManagedNote"),
                              L(161, "tStateNote"), L(162, "tContractorNote"), L(163, "tPicInfoNote")});
    photo.Lists[2].FolderCodes = true;
    photo.Lists[3].FolderCodes = true;
    CandidateTab other = Tab("その他", kItemName, "施工管理値作成時の入力候補を追加、編集します。", 180,
                             {L(181, "tWordManaged"), L(182, "tWordSokuten")});
    other.Lists[0].ListLabel = QStringLiteral("施工管理値作成時の入力候補を追加、編集します。");
    other.Lists[1].ListLabel = QStringLiteral("測点名編集時の入力候補を追加、編集します。");
    for (CandidateTab* tab : {&photo, &other}) {
        tab->Source = CandidateSource::Pic;
        tab->InUse = false;
    }
    e.Tabs = {
        Tab("工事情報", kInput, "工事情報編集時の入力候補を追加、編集します。", 100,
            {L(101, "tRosen"), L(102, "tShisetsu"), L(103, "tCompCode", Rules(2, 3, 127, true)),
             L(104, "tCompName", Rules(2, 6, 254))}),
        Tab("発注図面", kInput, "発注図面編集時の入力候補を追加、編集します。", 110,
            ConstructionDrawings(110, 's', false)),
        Tab("打合せ簿", kInput, "打合せ簿編集時の入力候補を追加、編集します。", 120,
            {L(121, "tMeetTypeName", Bytes(32)), L(122, "tMeetName"), L(123, "tMeetKanriKubun"), L(124, "tMeetMaker"),
             L(125, "tMeetOrderName"), L(126, "tMeetFileNameJP"), L(127, "tMeetSoftwareName"), L(128, "tMeetNaiyo")}),
        Tab("施工計画書", kInput, "施工計画書編集時の入力候補を追加、編集します。", 130,
            {L(131, "tPlanName"), L(132, "tPlanFileNameJP"), L(133, "tPlanSoftwareName"), L(134, "tPlanNaiyo")}),
        Tab("完成図面", kInput, "完成図面編集時の入力候補を追加、編集します。", 140,
            ConstructionDrawings(140, 'f', true)),
        photo,
        Tab("その他資料", kInput, "その他資料編集時の入力候補を追加、編集します。", 170,
            {L(171, "tOthrsSubFolderName"), L(172, "tOthrsName"), L(173, "tOthrsTypeName", Bytes(32)),
             L(174, "tOthrsStorage", Bytes(80)), L(175, "tOthrsFileNameJP"), L(176, "tOthrsSoftwareName"),
             L(177, "tOthrsNaiyo")}),
        other,
        Tab("設備図書", kInput, "設備図書編集時の入力候補を追加、編集します。", 190,
            {L(191, "tFacilityName"), L(192, "tFacilityFileNameJP"), L(193, "tFacilitySoftwareName"),
             L(194, "tFacilityNaiyo")}),
    };
    e.Tabs[1].DrawingTab = true;
    e.Tabs[4].DrawingTab = true;
    return e;
}

}  // namespace

const CandidateEdition& DesignEdition() {
    static const CandidateEdition edition = MakeDesign();
    return edition;
}

const CandidateEdition& ConstructionEdition() {
    static const CandidateEdition edition = MakeConstruction();
    return edition;
}

}  // namespace DvMSTED2
