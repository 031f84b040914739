#include "datacheck/doccheck/SurveyChecker.h"
#include "datacheck/engine/CheckErrTag.h"

#include "datacheck/engine/mdlXMLCheckSetting.h"

namespace DvDCD2 {

namespace Tag = CheckErrTag;

SurveyChecker::SurveyChecker(bool edition2004) : m_2004(edition2004) {}

bool SurveyChecker::LookupItem(qint32 item, ItemTag& tag) const {
    if (m_2004) {
        if (item == 1)
            tag = {Tag::SurveyBase, 0};
        else if (item == 2)
            tag = {Tag::SurveyBase, 10};
        else if (item >= 3 && item <= 11)
            tag = {Tag::SurveyBase, item - 2};
        else if (item >= 12 && item <= 24)
            tag = {Tag::SurveyPlace, item - 12};
        else if (item >= 25 && item <= 29)
            tag = {Tag::SurveyInfo, item - 25};
        else if (item == 30)
            tag = {Tag::SurveyInfo, 17};
        else if (item >= 31 && item <= 42)
            tag = {Tag::SurveyInfo, item - 26};
        else if (item == 44 || item == 45)
            tag = {Tag::SurveyOther, item - 43};
        else
            return false;
        return true;
    }
    if (item >= 1 && item <= 10)
        tag = {Tag::SurveyBase, item - 1};
    else if (item >= 11 && item <= 16)
        tag = {Tag::SurveySoftware, item - 11};
    else if (item >= 17 && item <= 29)
        tag = {Tag::SurveyPlace, item - 17};
    else if (item >= 30 && item <= 46)
        tag = {Tag::SurveyInfo, item - 30};
    else if (item == 48 || item == 49)
        tag = {Tag::SurveyOther, item - 47};
    else
        return false;
    return true;
}

qint32 SurveyChecker::InfoIdOf(qint32 item) const {
    ItemTag tag;
    if (LookupItem(item, tag) && tag.tag == Tag::SurveyPlace)
        return m_placeCounter;
    return m_surveyCounter;
}

void SurveyChecker::ReadCheckSettings() {
    const QString section = mdlXMLCheckSetting::SurveySection(m_2004 ? 2 : 1);
    // A stored switch that is no number leaves it off here.
    ReadSettings(section, QStringLiteral("SVDataCheck"),
                 {{"SVContensCheck", 1},
                  {"SVAreaNo", 1},
                  {"SVkubun", 1},
                  {"SVSaikubun", 1},
                  {"SVKirokuFolderPath", 1},
                  {"SVSurveyareaNo", 1}},
                 {{"SVAreaName", 0},   {"SVBasyoWest", 0},      {"SVBasyoEast", 0},       {"SVBasyoNorth", 0},
                  {"SVBasyoSouth", 0}, {"SVPointDimension", 0}, {"SVPointWest", 0},       {"SVPointEast", 0},
                  {"SVPointNorth", 0}, {"SVPointSouth", 0},     {"SVSeikaFolderPath", 0}, {"SVOtherFolderPath", 0},
                  {"SVRank", 0},       {"SVInfoLevel", 0},      {"SVColorKind", 0},       {"SVResolution", 0},
                  {"SVAd", 0},         {"SVNewRepair", 0},      {"SVVolume", 0},          {"SVDistance", 0},
                  {"SVPointNum", 0},   {"SVModelNum", 0},       {"SVCompNote", 0},        {"SVReserve", 0}},
                 false);
    if (!m_2004)
        m_settings.Set(QByteArrayLiteral("SVOtherFolderPath"), false);
}

bool SurveyChecker::Check() {
    if (!CCheckXMLDom::Check())
        AddFinding(Tag::SurveyGeneral, 0, 0, InterruptedNote());
    return true;
}

void SurveyChecker::CheckXMLDocSurvey(const DvXml::Node& node) {
    const QString base = QStringLiteral("基礎情報");
    const QString software = QStringLiteral("ソフトウェア情報");
    const QString place = QStringLiteral("場所情報");
    const QString survey = QStringLiteral("測量情報");
    const QString others = QStringLiteral("その他");
    const QString makerTag = QStringLiteral("ソフトメーカ用TAG");
    Handlers handlers = {{base, [this](const DvXml::Node& n) { CheckXMLDocKisoInfo(n); }},
                         {place, [this](const DvXml::Node& n) { CheckXMLDocBasyoInfo(n); }},
                         {survey, [this](const DvXml::Node& n) { CheckXMLDocSurveyInfo(n); }},
                         {others, [this](const DvXml::Node& n) { CheckXMLDocOthers(n); }}};
    if (!m_2004)
        handlers.append({software, [this](const DvXml::Node& n) { CheckXMLDocSoftwareInfo(n, 12); }});
    const Walk w = Collect(node, m_2004 ? QStringList{makerTag} : QStringList{}, handlers);
    JudgeSection(w, base, true, true, 1);
    if (!m_2004)
        JudgeSection(w, software, true, true, 11);
    JudgeSection(w, place, true, false, Item(17, 12));
    JudgeSection(w, survey, true, false, Item(30, 25));
    if (w.Count(others) == 0) {
        if (S("SVCompNote"))
            AddItemFinding(kTextFinding, Missing(QStringLiteral("受注者説明文")), Item(48, 44));
        if (S("SVReserve"))
            AddItemFinding(kTextFinding, Missing(QStringLiteral("予備")), Item(49, 45));
    } else if (w.Count(others) > 1) {
        AddItemFinding(kTextFinding, Multiple(others), Item(47, 43));
    }
    if (m_2004)
        CheckMakerTags(w, 254, 46);
}

void SurveyChecker::CheckXMLDocKisoInfo(const DvXml::Node& node) {
    if (node.isNull() || !node.hasChildNodes())
        return;
    struct Row {
        const char* name;
        qint32 item2003;
        qint32 item2004;
        int cls;
        qint32 bytes;
        const char* fixed;
    };
    static const Row rows[] = {{"適用要領基準", 0, 2, 6, 60, nullptr},
                               {"助言番号", 2, 3, 3, 8, nullptr},
                               {"製品仕様書名または作業規程名", 3, 4, 6, 254, nullptr},
                               {"基準点測量成果格納用フォルダ名", 4, 5, 2, 8, "KITEN"},
                               {"水準測量成果格納用フォルダ名", 5, 6, 2, 8, "SUIJUN"},
                               {"地形測量成果格納用フォルダ名", 6, 7, 2, 8, "CHIKEI"},
                               {"路線測量成果格納用フォルダ名", 7, 8, 2, 8, "ROSEN"},
                               {"河川測量成果格納用フォルダ名", 8, 9, 2, 8, "KASEN"},
                               {"用地測量成果格納用フォルダ名", 9, 10, 2, 8, "YOUCHI"},
                               {"ドキュメント格納用フォルダ名", 10, 11, 2, 8, "DOC"}};
    QStringList names;
    for (const Row& row : rows) {
        if (m_2004 || row.item2003 != 0)
            names.append(QString::fromUtf8(row.name));
    }
    // Another edition code reads nothing: every element counts as absent.
    const bool known = IsVersionCode(m_standardType);
    const Walk w = known ? Collect(node, names) : Walk();
    for (const Row& row : rows) {
        if (!m_2004 && row.item2003 == 0)
            continue;
        const bool folder = row.fixed != nullptr;
        if (folder && !known)
            continue;
        const QString name = QString::fromUtf8(row.name);
        const qint32 item = Item(row.item2003, row.item2004);
        const QString text = w.Text(name);
        const bool present = w.Count(name) > 0 && !text.isEmpty();
        if (present && w.Count(name) > 1) {
            AddItemFinding(kTextFinding, Multiple(name), item);
        } else if (present) {
            if (!ContentsCheck())
                continue;
            CharacterCheck(text, row.cls, row.bytes, item);
            if (folder && text != QLatin1String(row.fixed))
                AddItemFinding(kTextFinding,
                               name + QStringLiteral("には '") + QLatin1String(row.fixed) +
                                   QStringLiteral("'(固定) を記入します。"),
                               item);
        } else if (row.item2004 == 3) {
            AddItemFinding(
                kTextFinding,
                QStringLiteral("助言番号を記入して下さい。助言番号が該当しない場合は「9999999(8桁)」を記入します。"),
                item);
        } else if (!folder || !m_2004) {
            AddItemFinding(kTextFinding, Missing(name), item);
        }
    }
}

void SurveyChecker::CheckXMLDocBasyoInfo(const DvXml::Node& node) {
    ++m_placeCounter;
    auto added = m_placeInfoDt->Add(m_placeCounter);
    auto record = added ? added : std::make_shared<CSurveyInfo>();
    const QString areaNo = QStringLiteral("測量区域番号");
    const QString areaName = QStringLiteral("測量区域名");
    const QString area = QStringLiteral("区域情報");
    const Walk w =
        Collect(node, {areaNo, areaName}, {{area, [&](const DvXml::Node& n) { CheckXMLDocAreaInfo(n, *record); }}});
    record->AreaNo = w.Text(areaNo);
    record->AreaName = w.Text(areaName);
    JudgeSingle(w, areaNo, S("SVAreaNo"), 1, 2, Item(18, 13));
    JudgeSingle(w, areaName, S("SVAreaName"), 6, 128, Item(19, 14));
    JudgeSection(w, area, true, true, Item(20, 15));
}

void SurveyChecker::CheckXMLDocAreaInfo(const DvXml::Node& node, CSurveyInfo& record) {
    struct Row {
        const char* name;
        const char* setting;
        qint32 bytes;
        QString CSurveyInfo::*field;
    };
    const qint32 latLong = m_2004 ? 8 : 7;
    const Row rows[] = {{"西側境界座標経度", "SVBasyoWest", latLong, &CSurveyInfo::West},
                        {"東側境界座標経度", "SVBasyoEast", latLong, &CSurveyInfo::East},
                        {"北側境界座標緯度", "SVBasyoNorth", latLong, &CSurveyInfo::North},
                        {"南側境界座標緯度", "SVBasyoSouth", latLong, &CSurveyInfo::South},
                        {"平面直角座標系", "SVPointDimension", 2, &CSurveyInfo::Heimen},
                        {"西側境界平面直角座標", "SVPointWest", 11, &CSurveyInfo::WestHeimen},
                        {"東側境界平面直角座標", "SVPointEast", 11, &CSurveyInfo::EastHeimen},
                        {"北側境界平面直角座標", "SVPointNorth", 11, &CSurveyInfo::NorthHeimen},
                        {"南側境界平面直角座標", "SVPointSouth", 11, &CSurveyInfo::SouthHeimen}};
    QStringList names;
    for (const Row& row : rows)
        names.append(QString::fromUtf8(row.name));
    const Walk w = Collect(node, names);
    bool latLongComplete = true;
    bool planeComplete = true;
    for (int i = 0; i < 9; ++i) {
        const QString text = w.Text(names[i]);
        record.*(rows[i].field) = text;
        JudgeSingle(w, names[i], S(rows[i].setting), 3, rows[i].bytes, Item(21, 16) + i);
        if (text.isEmpty())
            (i < 4 ? latLongComplete : planeComplete) = false;
    }
    if (ContentsCheck() && !latLongComplete && !planeComplete)
        AddItemFinding(kTextFinding,
                       QStringLiteral("緯度･経度、又は平面直角座標関連事項のどちらか片方は全項目必須記入となります。"),
                       Item(20, 15));
}

void SurveyChecker::CheckXMLDocSurveyInfo(const DvXml::Node& node) {
    if (node.isNull() || !node.hasChildNodes())
        return;
    ++m_surveyCounter;
    auto added = m_surveyInfoDt->Add(m_surveyCounter);
    auto record = added ? added : std::make_shared<CSurveyInfo>();
    struct Row {
        const char* name;
        qint32 item2003;  // 0: not in the 2003 edition
        qint32 item2004;
        const char* setting;
        int cls;
        qint32 bytes;
        QString CSurveyInfo::*field;
    };
    static const Row rows[] = {
        {"測量区分", 31, 26, "SVkubun", 6, 64, &CSurveyInfo::Kubun},
        {"測量細区分", 32, 27, "SVSaikubun", 6, 64, &CSurveyInfo::Saikubun},
        {"測量記録フォルダパス名", 33, 28, "SVKirokuFolderPath", 2, 64, &CSurveyInfo::KirokuFolder},
        {"測量成果フォルダパス名", 34, 29, "SVSeikaFolderPath", 2, 64, &CSurveyInfo::SeikaFolder},
        {"その他データフォルダパス名", 0, 30, "SVOtherFolderPath", 2, 64, &CSurveyInfo::OtherFolder},
        {"測量区域No", 35, 31, "SVSurveyareaNo", 3, 2, &CSurveyInfo::SurveyAreaNo},
        {"等級精度", 36, 32, nullptr, 0, 0, nullptr},
        {"画像種別", 39, 35, "SVColorKind", 1, 2, &CSurveyInfo::ColorKind},
        {"解像度", 40, 36, "SVResolution", 1, 7, &CSurveyInfo::Resolution},
        {"アナログデジタル区分", 41, 37, "SVAd", 1, 1, &CSurveyInfo::AD},
        {"新規修正区分", 42, 38, "SVNewRepair", 1, 1, &CSurveyInfo::NewRepair},
        {"面積", 43, 39, "SVVolume", 1, 6, &CSurveyInfo::Volume},
        {"距離", 44, 40, "SVDistance", 1, 6, &CSurveyInfo::Length},
        {"点数", 45, 41, "SVPointNum", 1, 4, &CSurveyInfo::PointNum},
        {"モデル数", 46, 42, "SVModelNum", 1, 4, &CSurveyInfo::ModelNum}};
    QStringList names;
    for (const Row& row : rows) {
        if ((m_2004 || row.item2003 != 0) && row.field)
            names.append(QString::fromUtf8(row.name));
    }
    const QString rank = QStringLiteral("等級精度");
    const Walk w = Collect(node, names, {{rank, [this](const DvXml::Node& n) { CheckXMLDocRankAccuracy(n); }}});
    for (const Row& row : rows) {
        if (!m_2004 && row.item2003 == 0)
            continue;
        const QString name = QString::fromUtf8(row.name);
        const qint32 item = Item(row.item2003, row.item2004);
        if (!row.field) {
            JudgeSection(w, rank, true, true, item);
            continue;
        }
        const QString text = w.Text(name);
        (*record).*(row.field) = text;
        const bool present = w.Count(name) > 0 && !text.isEmpty();
        if (present || !S(row.setting)) {
            if (w.Count(name) > 1)
                AddItemFinding(kTextFinding, Multiple(name), item);
            else if (ContentsCheck())
                CharacterCheck(text, row.cls, row.bytes, item);
        } else if (row.field == &CSurveyInfo::SeikaFolder) {
            AddItemFinding(
                kTextFinding,
                QStringLiteral(
                    "測量成果フォルダパス名を記入して下さい。ただし、成果フォルダに保存するファイルがない場合は"
                    "記入しなくても結構ですので無視してください。"),
                item);
        } else if (row.field == &CSurveyInfo::OtherFolder) {
            AddItemFinding(
                kTextFinding,
                QStringLiteral(
                    "その他データフォルダパス名を記入して下さい。ただし、その他データフォルダに保存するファイルが"
                    "ない場合は記入しなくても結構ですので無視してください。"),
                item);
        } else {
            AddItemFinding(kTextFinding, Missing(name), item);
        }
    }
}

void SurveyChecker::CheckXMLDocRankAccuracy(const DvXml::Node& node) {
    const QString grade = QStringLiteral("等級");
    const QString level = QStringLiteral("地図情報レベル");
    const Walk w = Collect(node, {grade, level});
    JudgeSingle(w, grade, S("SVRank"), 1, 2, Item(37, 33));
    JudgeSingle(w, level, S("SVInfoLevel"), 1, 32, Item(38, 34));
    if (w.Text(grade).isEmpty() && w.Text(level).isEmpty())
        AddItemFinding(kTextFinding,
                       QStringLiteral("等級と地図情報レベルのどちらか片方は必須記入となります。どちらも未確定の場合はど"
                                      "ちらかに「99」を入力します。"),
                       Item(36, 32));
}

void SurveyChecker::CheckXMLDocOthers(const DvXml::Node& node) {
    const QString compNote = QStringLiteral("受注者説明文");
    const QString reserve = QStringLiteral("予備");
    const Walk w = Collect(node, {compNote, reserve});
    JudgeSingle(w, compNote, S("SVCompNote"), 6, 254, Item(48, 44));
    const QStringList* reserves = w.List(reserve);
    if (!reserves && S("SVReserve"))
        AddItemFinding(kTextFinding, Missing(reserve), Item(49, 45));
    if (ContentsCheck() && reserves) {
        for (const QString& text : *reserves)
            CharacterCheck(text, 6, 128, Item(49, 45));
    }
}

}  // namespace DvDCD2
