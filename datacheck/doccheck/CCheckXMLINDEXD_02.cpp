#include "datacheck/doccheck/CCheckXMLINDEXD_02.h"
#include "datacheck/engine/CheckErrTag.h"

#include "datacheck/engine/mdlXMLCheckSetting.h"

namespace DvDCD2 {

namespace Tag = CheckErrTag;

bool CCheckXMLINDEXD_02::LookupItem(qint32 item, ItemTag& tag) const {
    if (item == 1 || item == 2)
        tag = {Tag::IndexBase, item};
    else if (item >= 3 && item <= 8)
        tag = {Tag::IndexBase, item + 1};
    else if (item >= 9 && item <= 13)
        tag = {Tag::IndexSoftware, item - 8};
    else if (item >= 14 && item <= 22)
        tag = {Tag::IndexWorkTitle, item - 13};
    else if (item >= 23 && item <= 30)
        tag = {Tag::IndexPlace, item - 22};
    else if (item >= 31 && item <= 46)
        tag = {Tag::IndexPlace, 9 + (item - 31) / 4};
    else if (item == 47)
        tag = {Tag::IndexFacility, 0};
    else if (item == 48 || item == 49)
        tag = {Tag::IndexOrderer, item - 47};
    else if (item == 52)
        tag = {Tag::IndexContractor, 2};
    else if (item == 53)
        tag = {Tag::IndexContractor, 1};
    else if (item >= 54 && item <= 57)
        tag = {Tag::IndexWork, item - 53};
    else if (item == 58)
        tag = {Tag::IndexReserve, 0};
    else
        return false;
    return true;
}

void CCheckXMLINDEXD_02::ReadCheckSettings() {
    ReadSettings(mdlXMLCheckSetting::IndexDSection(1), QStringLiteral("IDDataCheck"),
                 {{"IDContensCheck", 1},
                  {"IDGyomuTecris", 1},
                  {"IDGyomuSekkeiCode", 1},
                  {"IDGyomuName", 1},
                  {"IDGyomuKikanBegin", 1},
                  {"IDGyomuKikanEnd", 1},
                  {"IDOrderName", 1},
                  {"IDOrderCode", 1},
                  {"IDCompName", 1},
                  {"IDCompCode", 1},
                  {"IDGyomuInfoNaiyo", 1},
                  {"IDGyomuInfoCode", 1},
                  {"IDGyomuInfoKkeyword", 1},
                  {"IDGyomuInfoGaiyo", 1}},
                 {{"IDGyomuAddrCode", 0},
                  {"IDGyomuAddr", 0},
                  {"IDGyomuRosenCode", 0},
                  {"IDGyomuRosenName", 0},
                  {"IDBasyoSS", 0},
                  {"IDBasyoSE", 0},
                  {"IDBasyoKS", 0},
                  {"IDBasyoKE", 0},
                  {"IDBasyoWest", 0},
                  {"IDBasyoEast", 0},
                  {"IDBasyoNorth", 0},
                  {"IDBasyoSouth", 0},
                  {"IDSisetuName", 0},
                  {"IDReserve", 0}});
}

void CCheckXMLINDEXD_02::CheckXMLDocGyomuData(const DvXml::Node& node) {
    const Walk w =
        Collect(node, {QStringLiteral("予備")},
                {{QStringLiteral("基礎情報"), [this](const DvXml::Node& n) { CheckXMLDocBaseInfo(n); }},
                 {QStringLiteral("ソフトウェア情報"), [this](const DvXml::Node& n) { CheckXMLDocSoftwareInfo(n, 9); }},
                 {QStringLiteral("業務件名等"), [this](const DvXml::Node& n) { CheckXMLDocGyomuKenmei(n); }},
                 {QStringLiteral("場所情報"), [this](const DvXml::Node& n) { CheckXMLDocBasyoInfo(n); }},
                 {QStringLiteral("施設情報"), [this](const DvXml::Node& n) { JudgeSisetuInfo(n, 128, 47); }},
                 {QStringLiteral("発注者情報"), [this](const DvXml::Node& n) { JudgeOrderInfo(n, 60, 48); }},
                 {QStringLiteral("受注者情報"), [this](const DvXml::Node& n) { JudgeCompInfo(n, 60, 8, 52); }},
                 {QStringLiteral("業務情報"), [this](const DvXml::Node& n) { JudgeGyomuInfo(n, 10, 54); }}});

    JudgeSection(w, QStringLiteral("基礎情報"), true, true, 0);
    JudgeSection(w, QStringLiteral("ソフトウェア情報"), false, true, 0);
    JudgeSection(w, QStringLiteral("業務件名等"),
                 AnyOf({"IDGyomuTecris", "IDGyomuSekkeiCode", "IDGyomuName", "IDGyomuKikanBegin", "IDGyomuKikanEnd"}),
                 true, 0);
    JudgeSection(w, QStringLiteral("場所情報"), false,
                 AnyOf({"IDBasyoSS", "IDBasyoSE", "IDBasyoKS", "IDBasyoKE", "IDBasyoWest", "IDBasyoEast",
                        "IDBasyoNorth", "IDBasyoSouth"}),
                 0);
    JudgeLaterSections(w);
    JudgeReserve(w, 58);
}

void CCheckXMLINDEXD_02::CheckXMLDocBaseInfo(const DvXml::Node& node) {
    const QStringList& folders = FolderNames();
    const QStringList& fixed = FixedFolders();
    const QString mediaNo = QStringLiteral("メディア番号");
    const QString mediaCount = QStringLiteral("メディア総枚数");
    const bool known = m_standardType == 1 || m_standardType == 2;
    // With another edition code nothing is read: every count stays 0.
    const Walk w = known ? Collect(node, QStringList{mediaNo, mediaCount} + folders) : Walk();

    JudgeSingle(w, mediaNo, true, 1, 8, 1);
    if (JudgeSingle(w, mediaCount, true, 1, 8, 2) && w.Count(mediaCount) == 1)
        m_mediaMax = static_cast<qint32>(LeadingNumber(w.Text(mediaCount)));
    if (!known)
        return;
    for (int i = 0; i < folders.size(); ++i) {
        if (JudgeSingle(w, folders[i], true, 2, 127, 3 + i) && ContentsCheck() && w.Text(folders[i]) != fixed[i])
            AddItemFinding(kTextFinding,
                           folders[i] + QStringLiteral("には '") + fixed[i] + QStringLiteral("'(固定) を記入します。"),
                           3 + i);
    }
}

void CCheckXMLINDEXD_02::CheckXMLDocGyomuKenmei(const DvXml::Node& node) {
    if (node.isNull() || !node.hasChildNodes())
        return;
    const QString tecris = QStringLiteral("TECRIS登録番号");
    const QString sekkei = QStringLiteral("設計書コード");
    const QString name = QStringLiteral("業務名称");
    const QString addrCode = QStringLiteral("住所コード");
    const QString addr = QStringLiteral("住所");
    const QString rosenCode = QStringLiteral("業務対象水系路線等コード");
    const QString rosenName = QStringLiteral("業務対象水系路線名");
    const QString begin = QStringLiteral("履行期間-着手");
    const QString end = QStringLiteral("履行期間-完了");
    const Walk w = Collect(node, {tecris, sekkei, name, addrCode, addr, rosenCode, rosenName, begin, end});

    if (JudgeSingle(w, tecris, S("IDGyomuTecris"), 3, 10, 14) && ContentsCheck()) {
        const QString text = w.Text(tecris);
        if (text != QLatin1String("0") && text.size() != 10)
            AddItemFinding(kTextFinding, tecris + QStringLiteral("は「0」記入以外は10文字で記入してください。"), 14);
    }
    JudgeSingle(w, sekkei, S("IDGyomuSekkeiCode"), 1, 30, 15);
    SetWorkName(w.Text(name));
    JudgeSingle(w, name, S("IDGyomuName"), 10, 90, 16);
    JudgeList(w, addrCode, S("IDGyomuAddrCode"), 1, 5, 17);
    JudgeList(w, addr, S("IDGyomuAddr"), 10, 128, 18);
    JudgeList(w, rosenCode, S("IDGyomuRosenCode"), 1, 5, 19);
    JudgeList(w, rosenName, S("IDGyomuRosenName"), 10, 40, 20);
    JudgePeriod(w, begin, S("IDGyomuKikanBegin"), 21, m_dateMin);
    JudgePeriod(w, end, S("IDGyomuKikanEnd"), 22, m_dateMax);
}

void CCheckXMLINDEXD_02::CheckXMLDocBasyoInfo(const DvXml::Node& node) {
    if (node.isNull() || !node.hasChildNodes())
        return;
    struct Row {
        const char* name;
        const char* setting;
        qint32 bytes;
        qint32 item;
    };
    static const Row rows[] = {
        {"起点側測点-n", "IDBasyoSS", 4, 23},        {"起点側測点-m", "IDBasyoSS", 3, 24},
        {"終点側測点-n", "IDBasyoSE", 4, 25},        {"終点側測点-m", "IDBasyoSE", 3, 26},
        {"起点側距離標-n", "IDBasyoKS", 3, 27},      {"起点側距離標-m", "IDBasyoKS", 3, 28},
        {"終点側距離標-n", "IDBasyoKE", 3, 29},      {"終点側距離標-m", "IDBasyoKE", 3, 30},
        {"西側境界座標経度", "IDBasyoWest", 7, 34},  {"東側境界座標経度", "IDBasyoEast", 7, 38},
        {"北側境界座標緯度", "IDBasyoNorth", 7, 42}, {"南側境界座標緯度", "IDBasyoSouth", 7, 46}};
    QStringList names;
    for (const Row& row : rows)
        names.append(QString::fromUtf8(row.name));
    const Walk w = Collect(node, names);
    auto comparable = [&](const QString& name) { return w.Count(name) == 1 || !w.Text(name).isEmpty(); };
    auto order = [&](const QString& low, const QString& high, qint32 item) {
        if (comparable(low) && comparable(high) && LeadingNumber(w.Text(high)) < LeadingNumber(w.Text(low)))
            AddItemFinding(kTextFinding,
                           low + QStringLiteral("が") + high + QStringLiteral("よりも大きく記入されています。"), item);
    };
    for (const Row& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        JudgeSingle(w, name, S(row.setting), 3, row.bytes, row.item);
        if (row.item == 38)
            order(names[8], names[9], 34);
        else if (row.item == 46)
            order(names[11], names[10], 46);
    }
}

}  // namespace DvDCD2
