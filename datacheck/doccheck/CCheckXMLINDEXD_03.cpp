#include "datacheck/doccheck/CCheckXMLINDEXD_03.h"
#include "datacheck/engine/CheckErrTag.h"

#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QHash>

namespace DvDCD2 {

namespace Tag = CheckErrTag;

bool CCheckXMLINDEXD_03::LookupItem(qint32 item, ItemTag& tag) const {
    if (item >= 1 && item <= 9) {
        tag = {Tag::IndexBase, item};
        return true;
    }
    static const QHash<qint32, ItemTag> table = {
        {10, {Tag::IndexWorkTitle, 13}}, {11, {Tag::IndexWorkTitle, 1}},  {12, {Tag::IndexWorkTitle, 2}},
        {13, {Tag::IndexWorkTitle, 3}},  {14, {Tag::IndexWorkTitle, 11}}, {15, {Tag::IndexWorkTitle, 12}},
        {16, {Tag::IndexWorkTitle, 8}},  {17, {Tag::IndexWorkTitle, 9}},  {18, {Tag::IndexPlace, 13}},
        {19, {Tag::IndexPlace, 14}},     {20, {Tag::IndexPlace, 21}},     {21, {Tag::IndexPlace, 21}},
        {22, {Tag::IndexPlace, 22}},     {23, {Tag::IndexPlace, 23}},     {24, {Tag::IndexPlace, 24}},
        {26, {Tag::IndexPlace, 27}},     {27, {Tag::IndexPlace, 28}},     {28, {Tag::IndexPlace, 29}},
        {29, {Tag::IndexPlace, 30}},     {31, {Tag::IndexPlace, 31}},     {32, {Tag::IndexPlace, 32}},
        {33, {Tag::IndexPlace, 33}},     {34, {Tag::IndexPlace, 34}},     {52, {Tag::IndexFacility, 0}},
        {53, {Tag::IndexOrderer, 1}},    {54, {Tag::IndexOrderer, 2}},    {57, {Tag::IndexContractor, 2}},
        {58, {Tag::IndexContractor, 1}}, {59, {Tag::IndexWork, 1}},       {60, {Tag::IndexWork, 2}},
        {61, {Tag::IndexWork, 3}},       {62, {Tag::IndexWork, 4}},       {63, {Tag::IndexReserve, 0}},
    };
    if (item >= 36 && item <= 51) {
        tag = {Tag::IndexPlace, 16 + (item - 36) / 4};
        return true;
    }
    const auto it = table.constFind(item);
    if (it == table.constEnd())
        return false;
    tag = it.value();
    return true;
}

void CCheckXMLINDEXD_03::ReadCheckSettings() {
    ReadSettings(
        mdlXMLCheckSetting::IndexDSection(4), QStringLiteral("IDDataCheck"),
        {{"IDContensCheck", 1},      {"IDGyomuTecrisVer", 1}, {"IDGyomuTecris", 1},    {"IDGyomuSekkeiCode", 1},
         {"IDGyomuName", 1},         {"IDGyomuAddrCode", 0},  {"IDGyomuAddr", 0},      {"IDGyomuKikanBegin", 1},
         {"IDGyomuKikanEnd", 1},     {"ICBasyoLand", 1},      {"IDBasyoWest", 1},      {"IDBasyoEast", 1},
         {"IDBasyoNorth", 1},        {"IDBasyoSouth", 1},     {"IDOrderName", 1},      {"IDOrderCode", 1},
         {"IDCompName", 1},          {"IDCompCode", 1},       {"IDGyomuInfoNaiyo", 1}, {"IDGyomuInfoCode", 1},
         {"IDGyomuInfoKkeyword", 1}, {"IDGyomuInfoGaiyo", 1}},
        {{"IDGyomuRosenCode", 0},
         {"IDGyomuRosenName", 0},
         {"IDBasyoDivision", 0},
         {"IDBasyoKasenCode", 0},
         {"IDBasyoLRCode", 0},
         {"IDBasyoSS", 0},
         {"IDBasyoSE", 0},
         {"IDBasyoKS", 0},
         {"IDBasyoKE", 0},
         {"IDSisetuName", 0},
         {"IDReserve", 0}});
}

void CCheckXMLINDEXD_03::CheckXMLDocGyomuData(const DvXml::Node& node) {
    const Walk w =
        Collect(node, {QStringLiteral("予備"), QStringLiteral("ソフトメーカ用TAG")},
                {{QStringLiteral("基礎情報"), [this](const DvXml::Node& n) { CheckXMLDocKisoInfo(n); }},
                 {QStringLiteral("業務件名等"), [this](const DvXml::Node& n) { CheckXMLDocGyomuKenmei(n); }},
                 {QStringLiteral("場所情報"), [this](const DvXml::Node& n) { CheckXMLDocBasyoInfo(n); }},
                 {QStringLiteral("施設情報"), [this](const DvXml::Node& n) { JudgeSisetuInfo(n, 254, 52); }},
                 {QStringLiteral("発注者情報"), [this](const DvXml::Node& n) { JudgeOrderInfo(n, 254, 53); }},
                 {QStringLiteral("受注者情報"), [this](const DvXml::Node& n) { JudgeCompInfo(n, 254, 10, 57); }},
                 {QStringLiteral("業務情報"), [this](const DvXml::Node& n) { JudgeGyomuInfo(n, 6, 59); }}});

    JudgeSection(w, QStringLiteral("基礎情報"), true, true, 0);
    JudgeSection(w, QStringLiteral("業務件名等"),
                 AnyOf({"IDGyomuTecrisVer", "IDGyomuTecris", "IDGyomuSekkeiCode", "IDGyomuName", "IDGyomuAddrCode",
                        "IDGyomuAddr", "IDGyomuKikanBegin", "IDGyomuKikanEnd"}),
                 true, 0);
    JudgeSection(w, QStringLiteral("場所情報"),
                 AnyOf({"ICBasyoLand", "IDGyomuRosenCode", "IDGyomuRosenName", "IDBasyoDivision", "IDBasyoKasenCode",
                        "IDBasyoLRCode", "IDBasyoSS", "IDBasyoSE", "IDBasyoKS", "IDBasyoKE", "IDBasyoWest",
                        "IDBasyoEast", "IDBasyoNorth", "IDBasyoSouth"}),
                 true, 0);
    JudgeLaterSections(w);
    JudgeReserve(w, 63);
    CheckMakerTags(w, 254, 64);
}

void CCheckXMLINDEXD_03::CheckXMLDocKisoInfo(const DvXml::Node& node) {
    const QStringList& folders = FolderNames();
    const QStringList& fixed = FixedFolders();
    const QString mediaNo = QStringLiteral("メディア番号");
    const QString mediaCount = QStringLiteral("メディア総枚数");
    const QString standard = QStringLiteral("適用要領基準");
    if (node.isNull() || !node.hasChildNodes())
        return;
    const Walk w = Collect(node, QStringList{mediaNo, mediaCount, standard} + folders);

    JudgeSingle(w, mediaNo, true, 1, 8, 1);
    if (JudgeSingle(w, mediaCount, true, 1, 8, 2))
        m_mediaMax = static_cast<qint32>(LeadingNumber(w.Text(mediaCount)));
    if (JudgeSingle(w, standard, true, 6, 60, 3))
        m_standardTypeName = w.Text(standard);
    for (int i = 0; i < folders.size(); ++i) {
        const QString& name = folders[i];
        if (w.Count(name) == 0 || w.Text(name).isEmpty())
            continue;
        if (w.Count(name) > 1) {
            AddItemFinding(kTextFinding, Multiple(name), 4 + i);
            continue;
        }
        if (!ContentsCheck())
            continue;
        CharacterCheck(w.Text(name), 2, 127, 4 + i);
        if (w.Text(name) != fixed[i])
            AddItemFinding(kTextFinding,
                           name + QStringLiteral("には '") + fixed[i] + QStringLiteral("'(固定) を記入します。"),
                           4 + i);
    }
}

void CCheckXMLINDEXD_03::CheckXMLDocGyomuKenmei(const DvXml::Node& node) {
    const QString tecrisVer = QStringLiteral("業務実績システムバージョン番号");
    const QString tecris = QStringLiteral("業務実績システム登録番号");
    const QString sekkei = QStringLiteral("設計書コード");
    const QString name = QStringLiteral("業務名称");
    const QString begin = QStringLiteral("履行期間-着手");
    const QString end = QStringLiteral("履行期間-完了");
    const QString addr = QStringLiteral("住所情報");
    const Walk w = Collect(node, {tecrisVer, tecris, sekkei, name, begin, end},
                           {{addr, [this](const DvXml::Node& n) { CheckXMLDocAddrInfo(n); }}});

    JudgeSingle(w, tecrisVer, S("IDGyomuTecrisVer"), 1, 12, 10);
    JudgeSingle(w, tecris, S("IDGyomuTecris"), 3, 11, 11);
    JudgeSingle(w, sekkei, S("IDGyomuSekkeiCode"), 3, 30, 12);
    SetWorkName(w.Text(name));
    JudgeSingle(w, name, S("IDGyomuName"), 6, 254, 13);
    JudgeSection(w, addr, AnyOf({"IDGyomuAddrCode", "IDGyomuAddr"}), false, 0);
    // This edition asks for the period only when the contents are checked.
    JudgePeriod(w, begin, ContentsCheck(), 16, m_dateMin);
    JudgePeriod(w, end, ContentsCheck(), 17, m_dateMax);
}

void CCheckXMLINDEXD_03::CheckXMLDocAddrInfo(const DvXml::Node& node) {
    const QString code = QStringLiteral("住所コード");
    const QString addr = QStringLiteral("住所");
    const Walk w = Collect(node, {code, addr});
    JudgeSingle(w, code, S("IDGyomuAddrCode"), 1, 5, 14, false);
    JudgeSingle(w, addr, S("IDGyomuAddr"), 6, 254, 15, false);
}

void CCheckXMLINDEXD_03::CheckXMLDocBasyoInfo(const DvXml::Node& node) {
    const QString land = QStringLiteral("測地系");
    const QString rosen = QStringLiteral("水系-路線情報");
    const QString boundary = QStringLiteral("境界座標情報");
    const Walk w = Collect(node, {land},
                           {{rosen, [this](const DvXml::Node& n) { CheckXMLDocRosenInfo(n); }},
                            {boundary, [this](const DvXml::Node& n) { CheckXMLDocBoundaryInfo(n); }}});
    JudgeSingle(w, land, S("ICBasyoLand"), 1, 2, 18);
    JudgeSection(w, rosen,
                 AnyOf({"IDGyomuRosenCode", "IDGyomuRosenName", "IDBasyoDivision", "IDBasyoKasenCode", "IDBasyoLRCode",
                        "IDBasyoSS", "IDBasyoSE", "IDBasyoKS", "IDBasyoKE"}),
                 false, 0);
    JudgeSection(w, boundary, AnyOf({"IDBasyoWest", "IDBasyoEast", "IDBasyoNorth", "IDBasyoSouth"}), false, 35);
}

void CCheckXMLINDEXD_03::CheckXMLDocRosenInfo(const DvXml::Node& node) {
    const QString code = QStringLiteral("対象水系路線コード");
    const QString name = QStringLiteral("対象水系路線名");
    const QString division = QStringLiteral("現道-旧道区分");
    const QString kasen = QStringLiteral("対象河川コード");
    const QString lr = QStringLiteral("左右岸上下線コード");
    const QString sokuten = QStringLiteral("測点情報");
    const QString kyorihyo = QStringLiteral("距離標情報");
    const Walk w = Collect(node, {code, name, division, kasen, lr},
                           {{sokuten, [this](const DvXml::Node& n) { CheckXMLDocSokutenInfo(n); }},
                            {kyorihyo, [this](const DvXml::Node& n) { CheckXMLDocKyorihyoInfo(n); }}});
    JudgeSingle(w, code, S("IDGyomuRosenCode"), 1, 5, 20);
    JudgeSingle(w, name, S("IDGyomuRosenName"), 6, 254, 21);
    JudgeSingle(w, division, S("IDBasyoDivision"), 1, 1, 22);
    JudgeList(w, kasen, S("IDBasyoKasenCode"), 1, 10, 23);
    JudgeList(w, lr, S("IDBasyoLRCode"), 1, 2, 24);
    JudgeSection(w, sokuten, AnyOf({"IDBasyoSS", "IDBasyoSE"}), false, 26);
    JudgeSection(w, kyorihyo, AnyOf({"IDBasyoKS", "IDBasyoKE"}), false, 31);
}

void CCheckXMLINDEXD_03::FourItemsRule(const Walk& w, const QStringList& names, const QString& lead, qint32 item) {
    if (!ContentsCheck())
        return;
    int total = 0;
    for (const QString& name : names)
        total += w.Count(name);
    if (total != 4)
        AddItemFinding(kTextFinding,
                       lead + QStringLiteral("「") + names.join(QStringLiteral("」,「")) +
                           QStringLiteral("」の４項目すべて記入して下さい。"),
                       item);
}

void CCheckXMLINDEXD_03::CheckXMLDocSokutenInfo(const DvXml::Node& node) {
    const QStringList names = {QStringLiteral("起点側測点-n"), QStringLiteral("起点側測点-m"),
                               QStringLiteral("終点側測点-n"), QStringLiteral("終点側測点-m")};
    const Walk w = Collect(node, names);
    JudgeSingle(w, names[0], S("IDBasyoSS"), 1, 4, 26);
    JudgeSingle(w, names[1], S("IDBasyoSS"), 1, 3, 27);
    JudgeSingle(w, names[2], S("IDBasyoSE"), 1, 4, 28);
    JudgeSingle(w, names[3], S("IDBasyoSE"), 1, 3, 29);
    FourItemsRule(w, names, QStringLiteral("測点情報を記入する場合は"), 25);
}

void CCheckXMLINDEXD_03::CheckXMLDocKyorihyoInfo(const DvXml::Node& node) {
    const QStringList names = {QStringLiteral("起点側距離標-n"), QStringLiteral("起点側距離標-m"),
                               QStringLiteral("終点側距離標-n"), QStringLiteral("終点側距離標-m")};
    const Walk w = Collect(node, names);
    JudgeSingle(w, names[0], S("IDBasyoKS"), 1, 3, 31);
    JudgeSingle(w, names[1], S("IDBasyoKS"), 1, 3, 32);
    JudgeSingle(w, names[2], S("IDBasyoKE"), 1, 3, 33);
    JudgeSingle(w, names[3], S("IDBasyoKE"), 1, 3, 34);
    FourItemsRule(w, names, QStringLiteral("距離標情報を記入する場合は"), 30);
}

void CCheckXMLINDEXD_03::CheckXMLDocBoundaryInfo(const DvXml::Node& node) {
    const QString west = QStringLiteral("西側境界座標経度");
    const QString east = QStringLiteral("東側境界座標経度");
    const QString north = QStringLiteral("北側境界座標緯度");
    const QString south = QStringLiteral("南側境界座標緯度");
    const Walk w = Collect(node, {west, east, north, south});
    // Missing when the element does not occur at all, whatever the setting.
    auto judge = [&](const QString& name, const char* setting, qint32 item) {
        if (w.Count(name) == 0)
            AddItemFinding(kTextFinding, Missing(name), item);
        else
            JudgeSingle(w, name, S(setting), 9, 8, item);
    };
    auto comparable = [&](const QString& name) { return w.Count(name) == 1 || !w.Text(name).isEmpty(); };
    auto order = [&](const QString& low, const QString& high, qint32 item) {
        if (!comparable(low) || !comparable(high))
            return;
        const qint64 a = LeadingNumber(w.Text(low));
        const qint64 b = LeadingNumber(w.Text(high));
        if (a > b && a != 99999999 && b != 99999999)
            AddItemFinding(kTextFinding,
                           low + QStringLiteral("が") + high + QStringLiteral("よりも大きく記入されています。"), item);
    };
    judge(west, "IDBasyoWest", 39);
    judge(east, "IDBasyoEast", 43);
    order(west, east, 39);
    judge(north, "IDBasyoNorth", 47);
    judge(south, "IDBasyoSouth", 51);
    order(south, north, 51);
}

}  // namespace DvDCD2
