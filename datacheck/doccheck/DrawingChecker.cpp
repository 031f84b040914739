#include "datacheck/doccheck/DrawingChecker.h"
#include "datacheck/engine/CheckErrTag.h"

#include "common/basRegCtrl2.h"
#include "datacheck/engine/CCheckFile.h"
#include "datacheck/engine/basXMLString.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "common/PathRule.h"
#include "datacheck/engine/mdlXMLFileName.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"

#include <QRegularExpression>

namespace DvDCD2 {

namespace Tag = CheckErrTag;

namespace {

bool IsDigits(const QString& text, int count) {
    if (text.size() != count)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Characters 3 and 4 of a drawing file name (the drawing kind).
QString KindOf(const QString& fileName) { return fileName.mid(2, 2); }

}  // namespace

DrawingChecker::DrawingChecker(bool edition2004) : m_2004(edition2004) {}

bool DrawingChecker::LookupItem(qint32 item, ItemTag& tag) const {
    if (m_2004) {
        static const QHash<qint32, ItemTag> table = {
            {1, {Tag::DrawingGeneral, 0}}, {2, {Tag::DrawingCommon, 0}}, {3, {Tag::DrawingCommon, 0}},
            {4, {Tag::DrawingCommon, 0}},  {5, {Tag::DrawingCommon, 0}}, {6, {Tag::DrawingCommon, 0}},
            {7, {Tag::DrawingCommon, 0}},  {8, {Tag::DrawingFile, 0}},   {9, {Tag::DrawingFile, 1}},
            {10, {Tag::DrawingFile, 2}},   {11, {Tag::DrawingFile, 3}},  {12, {Tag::DrawingFile, 4}},
            {13, {Tag::DrawingFile, 5}},   {14, {Tag::DrawingFile, 6}},  {15, {Tag::DrawingFile, 37}},
            {16, {Tag::DrawingFile, 38}},  {17, {Tag::DrawingFile, 39}}, {18, {Tag::DrawingFile, 40}},
            {19, {Tag::DrawingFile, 49}},  {24, {Tag::DrawingFile, 8}},  {26, {Tag::DrawingFile, 41}},
            {28, {Tag::DrawingFile, 43}},  {29, {Tag::DrawingFile, 44}}, {31, {Tag::DrawingFile, 46}},
            {32, {Tag::DrawingFile, 47}},  {33, {Tag::DrawingFile, 48}}, {34, {Tag::DrawingGeneral, 0}},
            {35, {Tag::DrawingFile, 51}},  {36, {Tag::DrawingFile, 52}}, {37, {Tag::DrawingFile, 9}},
            {38, {Tag::DrawingFile, 9}},   {39, {Tag::DrawingFile, 9}},  {40, {Tag::DrawingGeneral, 0}}};
        const auto it = table.constFind(item);
        if (it == table.constEnd())
            return false;
        tag = it.value();
        return true;
    }
    if (item == 1)
        tag = {Tag::DrawingSoftware, 0};
    else if (item >= 2 && item <= 6)
        tag = {Tag::DrawingSoftware, item - 1};
    else if (item == 7)
        tag = {Tag::DrawingFile, 0};
    else if (item >= 8 && item <= 13)
        tag = {Tag::DrawingFile, item - 7};
    else if (item >= 18 && item <= 33)
        tag = {Tag::DrawingFile, 7};
    else if (item == 34 || (item >= 36 && item <= 40))
        tag = {Tag::DrawingFile, 8};
    else if (item >= 42 && item <= 45)
        tag = {Tag::DrawingFile, 9};
    else
        return false;
    return true;
}

void DrawingChecker::ReadCheckSettings() {
    const QString section = mdlXMLCheckSetting::DrawingSection(m_2004 ? 5 : 2);
    if (m_2004) {
        ReadSettings(section, QStringLiteral("DRDataCheck"),
                     {{"DRContensCheck", 1},
                      {"DRZumenName", 1},
                      {"DRZumenFile", 1},
                      {"DRMaker", 1},
                      {"DRSoftwareName", 1},
                      {"DRZumenRatio", 1},
                      {"DRZumenNo", 1},
                      {"DRTargetKosyu", 1},
                      {"DRBaseNecessary", 1},
                      {"DRBasePointLand", 1}},
                     {{"DRDateCheck", 0},
                      {"DRZumenLayer", 0},
                      {"DRBasePointLatitude", 0},
                      {"DRBasePointLongitude", 0},
                      {"DRBasePointNo", 0},
                      {"DRBasePointX", 0},
                      {"DRBasePointY", 0},
                      {"DRAddLayerName", 1},
                      {"DRCompNote", 0},
                      {"DROrderNote", 0},
                      {"DRReserve", 0}});
    } else {
        ReadSettings(section, QStringLiteral("DRDataCheck"),
                     {{"DRContensCheck", 1},
                      {"DRZumenName", 1},
                      {"DRZumenFile", 1},
                      {"DRMaker", 1},
                      {"DRSoftwareName", 1},
                      {"DRZumenRatio", 1},
                      {"DRZumenNo", 1},
                      {"DRBasyoNecessary", 1},
                      {"DRBaseNecessary", 1}},
                     {{"DRDateCheck", 0},   {"DRZumenLayer", 0},        {"DRBasyoSS", 0},
                      {"DRBasyoSE", 0},     {"DRBasyoKS", 0},           {"DRBasyoKE", 0},
                      {"DRBasyoWest", 0},   {"DRBasyoEast", 0},         {"DRBasyoNorth", 0},
                      {"DRBasyoSouth", 0},  {"DRPointDimension", 0},    {"DRPointWest", 0},
                      {"DRPointEast", 0},   {"DRPointNorth", 0},        {"DRPointSouth", 0},
                      {"DRAddress", 0},     {"DRBasePointLatitude", 0}, {"DRBasePointLongitude", 0},
                      {"DRBasePointNo", 0}, {"DRBasePointX", 0},        {"DRBasePointY", 0},
                      {"DRCompNote", 0},    {"DROrderNote", 0},         {"DRFilePlace", 0},
                      {"DRReserve", 0}});
    }
}

bool DrawingChecker::Check() {
    DvXml::Document doc;
    if (!LoadDocument(doc)) {
        AddFinding(Tag::DrawingGeneral, 0, 0, InterruptedNote());
        return true;
    }
    ReadCheckSettings();
    if (m_2004) {
        for (const DvXml::Node& child : doc.childNodes()) {
            if (child.nodeType() == DvXml::NODE_ELEMENT && child.nodeName() == RootName()) {
                CheckDTDVersion(child);
                CheckXMLDocDrawingData(child);
            }
            if (m_abortFlag)
                break;
        }
        if (m_abortFlag)
            AddFinding(Tag::DrawingGeneral, 0, 0, InterruptedNote());
        return true;
    }
    CheckXMLDocument(doc);
    if (!CheckListedFiles())
        AddFinding(Tag::DrawingGeneral, 0, 0, InterruptedNote());
    return true;
}

void DrawingChecker::CheckXMLDocDrawingData(const DvXml::Node& node) {
    const QString common = QStringLiteral("共通情報");
    const QString software = QStringLiteral("ソフトウェア情報");
    const QString drawing = QStringLiteral("図面情報");
    const QString makerTag = QStringLiteral("ソフトメーカ用TAG");
    int commonCount = 0;
    int drawingCount = 0;
    QStringList makerTags;
    for (const DvXml::Node& child : node.childNodes()) {
        if (child.nodeType() != DvXml::NODE_ELEMENT)
            continue;
        const QString name = child.nodeName();
        if (name == (m_2004 ? common : software)) {
            ++commonCount;
            if (m_2004)
                CheckXMLDocCommonInfo(child);
            else
                CheckXMLDocSoftwareInfo(child, 2, 256);
        } else if (name == drawing) {
            ++drawingCount;
            CheckXMLDocDrawingInfo(child);
        } else if (m_2004 && name == makerTag) {
            makerTags.append(child.text());
        } else {
            AddUnknownTagFinding(name);
        }
        if (m_2004 && m_abortFlag)
            return;
    }
    const QString first = m_2004 ? common : software;
    if (commonCount == 0)
        AddItemFinding(kTextFinding, Missing(first), 1);
    else if (commonCount > 1)
        AddItemFinding(kTextFinding, Multiple(first), 1);
    if (drawingCount == 0)
        AddItemFinding(kTextFinding, Missing(drawing), m_2004 ? 8 : 7);
    if (m_2004 && ContentsCheck()) {
        for (const QString& text : makerTags)
            CharacterCheck(text, 6, 254, 40);
    }
}

void DrawingChecker::CheckXMLDocCommonInfo(const DvXml::Node& node) {
    const QString standard = QStringLiteral("適用要領基準");
    const QString target = QStringLiteral("対象工種-数値");
    const QString addKosyu = QStringLiteral("追加工種");
    const QString subFolder = QStringLiteral("サブフォルダ");
    const Walk w = Collect(node, {standard, target},
                           {{addKosyu, [this](const DvXml::Node& n) { CheckXMLDocAddKosyu(n); }},
                            {subFolder, [this](const DvXml::Node& n) { CheckXMLDocSubFolder(n); }}});
    JudgeSingle(w, standard, true, 6, 60, 2);
    if (ContentsCheck()) {
        if (const QStringList* targets = w.List(target)) {
            for (const QString& text : *targets) {
                CharacterCheck(text, 1, 3, 15);
                if (text.isEmpty())
                    continue;
                if (!IsDigits(text, 3))
                    AddItemFinding(kTextFinding, target + QStringLiteral("は 3桁の数字で記入しなければなりません。"),
                                   3);
                if (m_targetKosyu.contains(text))
                    AddItemFinding(kTextFinding,
                                   target + QStringLiteral(" '") + text + QStringLiteral("' が重複しています。"), 3);
                else
                    m_targetKosyu.append(text);
            }
        }
    }
    if (w.Count(addKosyu) >= 2) {
        for (const QString& entry : m_addKosyu) {
            if (!m_targetKosyu.contains(entry))
                AddItemFinding(kTextFinding,
                               QStringLiteral("未使用の追加工種 '") + entry +
                                   QStringLiteral("'が定義されています。不要な追加対象工種は削除して下さい"),
                               3);
        }
    }
}

void DrawingChecker::OptionalRule(const Walk& w, const QString& name, int stringClass, qint32 bytes, qint32 item) {
    if (w.Count(name) == 0 || w.Text(name).isEmpty())
        return;
    if (w.Count(name) > 1)
        AddItemFinding(kTextFinding, Multiple(name), item);
    else if (ContentsCheck())
        CharacterCheck(w.Text(name), stringClass, bytes, item);
}

void DrawingChecker::PairRule(const Walk& w, const QString& a, qint32 itemA, const QString& b, qint32 itemB) {
    const bool hasA = !w.Text(a).isEmpty();
    const bool hasB = !w.Text(b).isEmpty();
    const QString tail = QStringLiteral("を記入して下さい。'") + a + QStringLiteral("'と'") + b +
                         QStringLiteral("'は両方とも記入してください。");
    if (hasA && !hasB)
        AddItemFinding(kTextFinding, b + tail, itemB);
    else if (!hasA && hasB)
        AddItemFinding(kTextFinding, a + tail, itemA);
}

void DrawingChecker::CheckXMLDocAddKosyu(const DvXml::Node& node) {
    const QString number = QStringLiteral("追加対象工種-数値");
    const QString note = QStringLiteral("追加対象工種-概要");
    const Walk w = Collect(node, {number, note});
    const QString text = w.Text(number);
    if (w.Count(number) > 0 && !text.isEmpty()) {
        if (w.Count(number) > 1) {
            AddItemFinding(kTextFinding, Multiple(number), 4);
        } else if (ContentsCheck()) {
            CharacterCheck(text, 1, 3, 4);
            if (!IsDigits(text, 3))
                AddItemFinding(kTextFinding, number + QStringLiteral("は 3桁の数字で記入しなければなりません。"), 4);
            else if (text.toInt() < 100 || text.toInt() > 999)
                AddItemFinding(kTextFinding,
                               number + QStringLiteral("は 100～999までの数字で記入しなければなりません。"), 4);
            if (m_addKosyu.contains(text))
                AddItemFinding(kTextFinding,
                               number + QStringLiteral(" '") + text + QStringLiteral("' が重複しています。"), 4);
            else
                m_addKosyu.append(text);
        }
    }
    OptionalRule(w, note, 6, 254, 5);
    PairRule(w, number, 4, note, 5);
}

void DrawingChecker::CheckXMLDocSubFolder(const DvXml::Node& node) {
    const QString name = QStringLiteral("追加サブフォルダ名称");
    const QString note = QStringLiteral("追加サブフォルダ名称の概要");
    const Walk w = Collect(node, {name, note});
    const QString text = w.Text(name);
    if (w.Count(name) > 0 && !text.isEmpty()) {
        if (w.Count(name) > 1) {
            AddItemFinding(kTextFinding, Multiple(name), 6);
        } else if (ContentsCheck()) {
            CharacterCheck(text, 3, 8, 6);
            if (m_subFolders.contains(text))
                AddItemFinding(kTextFinding,
                               name + QStringLiteral(" '") + text + QStringLiteral("' が重複しています。"), 6);
            else
                m_subFolders.append(text);
        }
    }
    OptionalRule(w, note, 6, 254, 7);
    PairRule(w, name, 6, note, 7);
}

void DrawingChecker::CheckXMLDocAddZumenType(const DvXml::Node& node, CDrawingInfo2& record) {
    const QString mark = QStringLiteral("追加図面種類-略語");
    const QString note = QStringLiteral("追加図面種類-概要");
    const Walk w = Collect(node, {mark, note});
    record.AddZumenMark = w.Text(mark);
    record.AddZumenNote = w.Text(note);
    OptionalRule(w, mark, 3, 2, 17);
    OptionalRule(w, note, 6, 254, 18);
}

void DrawingChecker::SystemNumberRule(const Walk& w, const QString& name, bool required, qint32 item) {
    const QString text = w.Text(name);
    if ((w.Count(name) == 0 || text.isEmpty()) && required) {
        AddItemFinding(kTextFinding, Missing(name), item);
    } else if (w.Count(name) > 1) {
        AddItemFinding(kTextFinding, Multiple(name), item);
    } else if (ContentsCheck()) {
        CharacterCheck(text, 3, 2, item);
        if (!text.isEmpty() && !(IsDigits(text, 2) && text.toInt() >= 1 && text.toInt() <= 19))
            AddItemFinding(kTextFinding, name + QStringLiteral("は 01～19 までの2桁の数字で記入しなければなりません。"),
                           item);
    }
}

void DrawingChecker::CheckXMLDocBasePoint(const DvXml::Node& node) {
    const QString latitude = QStringLiteral("基準点情報緯度");
    const QString longitude = QStringLiteral("基準点情報経度");
    const QString number = QStringLiteral("基準点情報平面直角座標系番号");
    const QString x = QStringLiteral("基準点情報平面直角座標X座標");
    const QString y = QStringLiteral("基準点情報平面直角座標Y座標");
    if (m_2004) {
        m_baseLatLongComplete = false;
        m_basePlaneComplete = false;
        const QString land = QStringLiteral("測地系");
        const Walk w =
            Collect(node, {land},
                    {{QStringLiteral("緯度経度"), [this](const DvXml::Node& n) { CheckXMLDocCoordinateBL(n); }},
                     {QStringLiteral("平面直角座標"), [this](const DvXml::Node& n) { CheckXMLDocCoordinateXY(n); }}});
        JudgeSingle(w, land, S("DRBasePointLand"), 1, 2, 26);
        return;
    }
    const Walk w = Collect(node, {latitude, longitude, number, x, y});
    JudgeSingle(w, latitude, S("DRBasePointLatitude"), 3, 7, 36);
    JudgeSingle(w, longitude, S("DRBasePointLongitude"), 3, 7, 37);
    SystemNumberRule(w, number, S("DRBasePointNo"), 38);
    JudgeSingle(w, x, S("DRBasePointX"), 3, 11, 39);
    JudgeSingle(w, y, S("DRBasePointY"), 3, 11, 40);
    m_baseLatLongComplete = !w.Text(latitude).isEmpty() && !w.Text(longitude).isEmpty();
    m_basePlaneComplete = !w.Text(number).isEmpty() && !w.Text(x).isEmpty() && !w.Text(y).isEmpty();
}

void DrawingChecker::CheckXMLDocCoordinateBL(const DvXml::Node& node) {
    const QString latitude = QStringLiteral("基準点情報緯度");
    const QString longitude = QStringLiteral("基準点情報経度");
    const Walk w = Collect(node, {latitude, longitude});
    JudgeSingle(w, latitude, S("DRBasePointLatitude"), 9, 8, 28);
    JudgeSingle(w, longitude, S("DRBasePointLongitude"), 9, 8, 29);
    if (!w.Text(latitude).isEmpty() && !w.Text(longitude).isEmpty())
        m_baseLatLongComplete = true;
}

void DrawingChecker::CheckXMLDocCoordinateXY(const DvXml::Node& node) {
    const QString number = QStringLiteral("基準点情報平面直角座標系番号");
    const QString x = QStringLiteral("基準点情報平面直角座標X座標");
    const QString y = QStringLiteral("基準点情報平面直角座標Y座標");
    const Walk w = Collect(node, {number, x, y});
    SystemNumberRule(w, number, S("DRBasePointNo"), 31);
    JudgeSingle(w, x, S("DRBasePointX"), 3, 11, 32);
    JudgeSingle(w, y, S("DRBasePointY"), 3, 11, 33);
    if (!w.Text(number).isEmpty() && !w.Text(x).isEmpty() && !w.Text(y).isEmpty())
        m_basePlaneComplete = true;
}

void DrawingChecker::CheckXMLDocBasyoInfo(const DvXml::Node& node) {
    if (node.isNull() || !node.hasChildNodes())
        return;
    struct Row {
        const char* name;
        const char* setting;
        int cls;
        qint32 bytes;
        qint32 item;
    };
    static const Row rows[] = {{"起点側測点-n", "DRBasyoSS", 3, 4, 20},
                               {"起点側測点-m", "DRBasyoSS", 3, 3, 20},
                               {"終点側測点-n", "DRBasyoSE", 3, 4, 21},
                               {"終点側測点-m", "DRBasyoSE", 3, 3, 21},
                               {"起点側距離標-n", "DRBasyoKS", 3, 3, 23},
                               {"起点側距離標-m", "DRBasyoKS", 3, 3, 23},
                               {"終点側距離標-n", "DRBasyoKE", 3, 3, 23},
                               {"終点側距離標-m", "DRBasyoKE", 3, 3, 23},
                               {"西側境界座標経度", "DRBasyoWest", 3, 7, 24},
                               {"東側境界座標経度", "DRBasyoEast", 3, 7, 25},
                               {"北側境界座標緯度", "DRBasyoNorth", 3, 7, 26},
                               {"南側境界座標緯度", "DRBasyoSouth", 3, 7, 27},
                               {"平面直角座標系", "DRPointDimension", 3, 2, 28},
                               {"西側境界平面直角座標", "DRPointWest", 3, 11, 29},
                               {"東側境界平面直角座標", "DRPointEast", 3, 11, 30},
                               {"北側境界平面直角座標", "DRPointNorth", 3, 11, 31},
                               {"南側境界平面直角座標", "DRPointSouth", 3, 11, 32},
                               {"詳細住所", "DRAddress", 6, 128, 33}};
    QStringList names;
    for (const Row& row : rows)
        names.append(QString::fromUtf8(row.name));
    const Walk w = Collect(node, names);
    for (const Row& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        if (!JudgeSingle(w, name, S(row.setting), row.cls, row.bytes, row.item) || !ContentsCheck())
            continue;
        const QString text = w.Text(name);
        if (row.item == 28 && !text.isEmpty() && !(IsDigits(text, 2) && text.toInt() >= 1 && text.toInt() <= 19))
            AddItemFinding(kTextFinding, name + QStringLiteral("は 01～19 までの2桁の数字で記入しなければなりません。"),
                           28);
    }
    auto allGiven = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            if (w.Text(names[i]).isEmpty())
                return false;
        }
        return true;
    };
    m_placeBoundaryComplete = allGiven(8, 11);
    m_placePlaneComplete = allGiven(12, 16);
}

void DrawingChecker::CheckXMLDocOthers(const DvXml::Node& node, CDrawingInfo2& record) {
    const QString compNote = QStringLiteral("受注者説明文");
    const QString orderNote = QStringLiteral("発注者説明文");
    const QString place = QStringLiteral("成果品保存場所");
    const QString reserve = QStringLiteral("予備");
    qint32 layerPosition = 0;
    Handlers handlers;
    if (m_2004)
        handlers.append({QStringLiteral("新規レイヤ"),
                         [&](const DvXml::Node& n) { CheckXMLDocNewLayer(n, record, ++layerPosition); }});
    QStringList leaves = {compNote, orderNote, reserve};
    if (!m_2004)
        leaves.append(place);
    const Walk w = Collect(node, leaves, handlers);
    const qint32 noteBytes = m_2004 ? 254 : 256;
    JudgeSingle(w, compNote, S("DRCompNote"), 6, noteBytes, m_2004 ? 37 : 42);
    JudgeSingle(w, orderNote, S("DROrderNote"), 6, noteBytes, m_2004 ? 38 : 43);
    if (!m_2004)
        JudgeSingle(w, place, S("DRFilePlace"), 6, 80, 44);
    const qint32 reserveItem = m_2004 ? 39 : 45;
    const QStringList* reserves = w.List(reserve);
    if (S("DRReserve") && (!reserves || reserves->isEmpty())) {
        AddItemFinding(kTextFinding, Missing(reserve), reserveItem);
    } else if (ContentsCheck() && reserves) {
        for (const QString& text : *reserves)
            CharacterCheck(text, 6, m_2004 ? 254 : 128, reserveItem);
    }
}

void DrawingChecker::CheckXMLDocNewLayer(const DvXml::Node& node, CDrawingInfo2& record, qint32 position) {
    auto layer = record.Layers()->Add(position);
    const QString name = QStringLiteral("新規レイヤ-略語");
    const QString note = QStringLiteral("新規レイヤ-概要");
    const Walk w = Collect(node, {name, note});
    if (layer) {
        layer->AddLayerName = w.Text(name);
        layer->AddLayerNote = w.Text(note);
    }
    const QString text = w.Text(name);
    if (w.Count(name) > 0 && !text.isEmpty()) {
        if (w.Count(name) > 1) {
            AddItemFinding(kTextFinding, Multiple(name), 35);
        } else {
            if (ContentsCheck())
                CharacterCheck(text, 3, 11, 35);
            if ((ContentsCheck() || S("DRAddLayerName")) && !CheckLayerName(text))
                AddItemFinding(kTextFinding,
                               name + QStringLiteral(" '") + text +
                                   QStringLiteral("' はレイヤ名の命名規則に準拠していません。"),
                               35);
        }
    }
    OptionalRule(w, note, 6, 254, 36);
    PairRule(w, name, 35, note, 36);
}

bool DrawingChecker::CheckLayerName(const QString& name) {
    if (name.isEmpty() || !QStringLiteral("SDCM").contains(name.at(0)))
        return false;
    int hyphens = 0;
    for (int i = 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('-')) {
            if (++hyphens == 3)
                return false;
        } else if (!(c.unicode() < 128 && c.isLetterOrNumber())) {
            return false;
        }
    }
    return hyphens == 1 || hyphens == 2;
}

qint32 DrawingChecker::FindZumenKind(const QString& workKind, const QString& abbreviation, QString& kindName) const {
    if (workKind.isEmpty() || !IsDigits(workKind, 3) || abbreviation.isEmpty())
        return 0;
    const int number = workKind.toInt();
    int code1 = 0;
    int code2 = 0;
    if (m_standardType == 5) {
        if (number < 1 || number > 35)
            return 0;
        static const int groups[] = {0,  1,  1,  1,  1,  1,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 10, 10,
                                     11, 11, 11, 11, 11, 11, 11, 12, 12, 12, 12, 12, 13, 13, 14, 14, 14, 0};
        code1 = 6;
        code2 = groups[number];
    } else if (m_standardType == 6) {
        if (number < 1 || number > 25)
            return 0;
        code1 = 7;
        code2 = number;
    } else {
        return 0;
    }
    if (code2 == 0)
        return 0;
    if (basXMLString::CheckString(abbreviation, 3, 2, false) != 0)
        return 0;

    if (!m_catalogueLooked) {
        m_catalogueLooked = true;
        const QString folder = basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"),
                                                          QStringLiteral("Path"), mdlAppCommon::GetLibraryFolder())
                                   .toString();
        m_catalogue = PathRule::FindPath(PathRule::RemoveTrailingSeparators(folder) + QStringLiteral("/Drawing.dat"));
    }
    const QString& path = m_catalogue;
    if (path.isEmpty())
        return 0;
    const QPair<qint32, qint32> key(code1, code2);
    auto kinds = m_kindsOfGroup.constFind(key);
    if (kinds == m_kindsOfGroup.constEnd()) {
        if (!m_catalogueDb) {
            m_catalogueWorkspace = dao::DBEngine::CreateWorkspace();
            m_catalogueDb = m_catalogueWorkspace.OpenDatabase(path, false, true);
            if (!m_catalogueDb) {
                Err::Clear();
                return 2;
            }
        }
        dao::Recordset rs = m_catalogueDb.OpenRecordset(
            QStringLiteral("SELECT * FROM qFilter3 WHERE Code1=? AND Code2=? ORDER BY Code1, Code2, Code3"),
            {code1, code2});
        if (!rs) {
            Err::Clear();
            return 2;
        }
        QList<QPair<QString, QString>> rows;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant fileName = rs.Value(QStringLiteral("FileName"));
            const QVariant zumenName = rs.Value(QStringLiteral("ZumenName"));
            if (!fileName.isNull() && !zumenName.isNull())
                rows.append({fileName.toString(), zumenName.toString()});
        }
        rs.Close();
        kinds = m_kindsOfGroup.insert(key, rows);
    }
    // A group the catalogue holds no kind for is not provided: nothing to judge against.
    if (kinds->isEmpty())
        return 0;
    for (const auto& [file, name] : *kinds) {
        if (file == abbreviation) {
            kindName = name;
            return 1;
        }
    }
    return 2;
}

void DrawingChecker::CheckXMLDocDrawingInfo(const DvXml::Node& node) {
    if (node.isNull() || !node.hasChildNodes())
        return;
    ++m_currentFileID;
    auto added = m_drawingInfoDt->Add(m_currentFileID);
    auto record = added ? added : std::make_shared<CDrawingInfo2>();
    bool isLcPlGv = false;

    const QString zumenName = QStringLiteral("図面名");
    const QString fileName = QStringLiteral("図面ファイル名");
    const QString maker = QStringLiteral("作成者名");
    const QString soft = QStringLiteral("図面ファイル作成ソフトウェア名");
    const QString ratio = m_2004 ? QStringLiteral("縮尺") : QStringLiteral("図面尺度");
    const QString zumenNo = QStringLiteral("図面番号");
    const QString target = QStringLiteral("対象工種-数値");
    const QString subFolder = QStringLiteral("格納サブフォルダ");
    const QString addZumen = QStringLiteral("追加図面種類");
    const QString basyo = QStringLiteral("場所情報");
    const QString basePoint = QStringLiteral("基準点情報");
    const QString others = QStringLiteral("その他");

    QStringList leaves = {zumenName, fileName, maker, soft, ratio, zumenNo};
    if (m_2004)
        leaves << target << subFolder;
    Handlers handlers = {{basePoint, [this](const DvXml::Node& n) { CheckXMLDocBasePoint(n); }},
                         {others, [&](const DvXml::Node& n) { CheckXMLDocOthers(n, *record); }}};
    if (m_2004)
        handlers.append({addZumen, [&](const DvXml::Node& n) { CheckXMLDocAddZumenType(n, *record); }});
    else
        handlers.append({basyo, [this](const DvXml::Node& n) { CheckXMLDocBasyoInfo(n); }});
    // The position sections report on this drawing only.
    m_baseLatLongComplete = m_basePlaneComplete = false;
    m_placeBoundaryComplete = m_placePlaneComplete = false;
    const Walk w = Collect(node, leaves, handlers);
    QString path;
    for (const DvXml::Node& child : node.childNodes()) {
        if (child.nodeType() == DvXml::NODE_ELEMENT && child.nodeName() == fileName)
            path = GetZumenFilePath(child, m_folder);
    }
    record->ZumenName = w.Text(zumenName);
    record->ZumenFileName = w.Text(fileName);
    record->Maker = w.Text(maker);
    record->SoftwareName = w.Text(soft);
    record->ZumenRatio = w.Text(ratio);
    record->ZumenNo = w.Text(zumenNo);
    if (m_2004) {
        record->TargetKosyu = w.Text(target);
        record->SubFolder = w.Text(subFolder);
    }

    const int base = m_2004 ? 9 : 8;
    JudgeSingle(w, zumenName, S("DRZumenName"), 6, m_2004 ? 128 : 40, base);

    // The drawing file.
    QString kind;
    const QString name = w.Text(fileName);
    const bool present = w.Count(fileName) > 0 && !name.isEmpty();
    bool fileExamined = false;
    if (!present && S("DRZumenFile")) {
        AddItemFinding(kTextFinding, Missing(fileName), base + 1);
    } else if (w.Count(fileName) > 1) {
        AddItemFinding(kTextFinding, Multiple(fileName), base + 1);
    } else {
        fileExamined = true;
        if (ContentsCheck())
            CharacterCheck(name, 8, 12, base + 1);
        kind = KindOf(name);
        isLcPlGv = kind == QLatin1String("LC") || kind == QLatin1String("PL") || kind == QLatin1String("GV");
        if (S("DRDataCheck") || ContentsCheck() || S("DRZumenFile")) {
            const bool named = mdlXMLFileName::IsDrawingFileName(name);
            if (!named)
                AddItemFinding(kTextFinding,
                               QStringLiteral("図面ファイル[") + name +
                                   QStringLiteral("]はファイル名命名規則に準拠していません。"),
                               base + 1);
            if ((!m_2004 || named) && !mdlXMLFileName::IsDrawingP21FileName(name))
                AddItemFinding(kTextFinding,
                               QStringLiteral("図面ファイル[") + name +
                                   QStringLiteral("]はSXF(P21)ファイルではありません。"),
                               base + 1);
        }
        // A name that would leave its folder is never listed: it is reported as not there.
        if (!path.isEmpty() && (m_checkWizard || PathRule::FileExists(path))) {
            if (auto file = AddListedFile(m_files, path)) {
                file->FileID = m_currentFileID;
                if (m_2004)
                    CheckDrawingFile(path, m_currentFileID, record->Layers());
            }
        } else {
            AddItemFinding(kTextFinding, QStringLiteral("ファイル '") + name + QStringLiteral("' が見つかりません。"),
                           0);
        }
    }

    JudgeSingle(w, maker, S("DRMaker"), 6, m_2004 ? 64 : 60, base + 2);
    JudgeSingle(w, soft, S("DRSoftwareName"), 6, 128, base + 3);
    // Scale.
    {
        const QString text = w.Text(ratio);
        if ((w.Count(ratio) == 0 || text.isEmpty()) && S("DRZumenRatio"))
            AddItemFinding(kTextFinding, Missing(ratio), base + 4);
        else if (w.Count(ratio) > 1)
            AddItemFinding(
                kTextFinding,
                m_2004
                    ? QStringLiteral("縮尺が複数記入されています。複数の縮尺が混在する場合は、代表の縮尺を記入します。")
                    : Multiple(ratio),
                base + 4);
        else if (ContentsCheck())
            CharacterCheck(text, 3, m_2004 ? 16 : 10, base + 4);
    }
    if (JudgeSingle(w, zumenNo, S("DRZumenNo"), 1, 3, base + 5) && w.Text(zumenNo).contains(QLatin1Char('.')))
        AddItemFinding(kTextFinding, QStringLiteral("小数点が使用されています。"), base + 5);

    if (m_2004) {
        // The work kind of the drawing.
        const QString value = w.Text(target);
        if (JudgeSingle(w, target, S("DRTargetKosyu"), 1, 3, 15) && ContentsCheck() && S("DRTargetKosyu") &&
            !value.isEmpty()) {
            if (!IsDigits(value, 3)) {
                AddItemFinding(kTextFinding, QStringLiteral("対象工種-数値は 3桁の数字で記入しなければなりません。"),
                               15);
            } else {
                const int number = value.toInt();
                const int top = m_standardType == 6 ? 25 : 35;
                const bool standardKind = number >= 1 && number <= top;
                if (!standardKind && !(number >= 100 && number <= 999)) {
                    AddItemFinding(
                        kTextFinding,
                        m_standardType == 6
                            ? QStringLiteral(
                                  "対象工種-数値 は 001～025（追加工種の場合は100～999）の範囲で記入してください。")
                            : QStringLiteral(
                                  "対象工種-数値 は 001～035（追加工種の場合は100～999）の範囲で記入してください。"),
                        15);
                }
                if (!m_targetKosyu.contains(value))
                    AddItemFinding(kTextFinding,
                                   QStringLiteral("対象工種-数値 '") + value +
                                       QStringLiteral("' が共通情報の '対象工種-数値' に記入されていません。"),
                                   15);
                const QString k = fileExamined ? kind : QString();
                QString kindName;
                if (standardKind && (m_standardType == 5 || m_standardType == 6) &&
                    FindZumenKind(value, k, kindName) == 2) {
                    if (m_standardType == 5 && k != record->AddZumenMark)
                        AddItemFinding(
                            kTextFinding,
                            QStringLiteral("図面ファイル名 中の図面種類 '") + k +
                                QStringLiteral("' は対象工種の図面種類として基準(案)で定義されていません。"
                                               "対象工種-数値を記入するか、図面ファイル名を変更してください。"),
                            15);
                    else if (m_standardType == 6)
                        AddItemFinding(kTextFinding,
                                       QStringLiteral("図面ファイル名 中の図面種類 '") + k +
                                           QStringLiteral("' は対象工種の図面種類として基準(案)で定義されていません。"),
                                       15);
                }
            }
        }
        // The added drawing kind.
        if (w.Count(addZumen) > 1) {
            AddItemFinding(kTextFinding, Multiple(addZumen), 16);
        } else if (w.Count(addZumen) == 1) {
            if (m_standardType == 6) {
                AddItemFinding(kTextFinding,
                               QStringLiteral("追加図面種類は「CAD製図基準(案) 電気通信設備編 平成16年6月 "
                                              "国土交通省」には存在しないタグです。"),
                               16);
            } else {
                QString kindName;
                if (FindZumenKind(record->TargetKosyu, record->AddZumenMark, kindName) == 1) {
                    if (kindName.isEmpty())
                        AddItemFinding(
                            kTextFinding,
                            QStringLiteral("追加図面種類 '") + record->AddZumenMark +
                                QStringLiteral("' は対象工種において、すでに定義されているので追加できません。"),
                            16);
                    else
                        AddItemFinding(kTextFinding,
                                       QStringLiteral("追加図面種類 '") + record->AddZumenMark +
                                           QStringLiteral("' は対象工種において '") + kindName +
                                           QStringLiteral("' として定義されているので追加できません。"),
                                       16);
                }
            }
        }
        // The storage sub-folder.
        const QString folderName = w.Text(subFolder);
        if (w.Count(subFolder) > 0 && !folderName.isEmpty()) {
            if (w.Count(subFolder) > 1) {
                AddItemFinding(kTextFinding, Multiple(subFolder), 19);
            } else {
                if (ContentsCheck())
                    CharacterCheck(folderName, 3, 8, 19);
                if ((S("DRDataCheck") || ContentsCheck()) && !m_subFolders.contains(folderName))
                    AddItemFinding(kTextFinding,
                                   QStringLiteral("格納サブフォルダ '") + folderName +
                                       QStringLiteral("'が共通情報の 'サブフォルダ 'に記入されていません。"),
                                   19);
            }
        }
    } else {
        const QString position = QStringLiteral("「位置図」「平面図」「一般図」の場合、境界座標関連事項、又は平面直角座"
                                                "標関連事項のどちらか片方は全項目必須記入となります。");
        if (w.Count(basyo) > 1)
            AddItemFinding(kTextFinding, Multiple(basyo), 18);
        else if (S("DRBasyoNecessary") && isLcPlGv &&
                 !(w.Count(basyo) == 1 && (m_placeBoundaryComplete || m_placePlaneComplete)))
            AddItemFinding(kTextFinding, position, 18);
    }
    const qint32 baseItem = m_2004 ? 24 : 34;
    if (w.Count(basePoint) > 1) {
        AddItemFinding(kTextFinding, Multiple(basePoint), baseItem);
    } else if (S("DRBaseNecessary") && isLcPlGv &&
               !(w.Count(basePoint) == 1 && (m_baseLatLongComplete || m_basePlaneComplete))) {
        AddItemFinding(kTextFinding,
                       m_2004 ? QStringLiteral("「位置図」「平面図」「一般図」の場合、緯度経度、又は平面直角座標のどち"
                                               "らか片方は必須記入となります。")
                              : QStringLiteral("「位置図」「平面図」「一般図」の場合、緯度･経度、又は平面直角座標関連事"
                                               "項のどちらか片方は全項目必須記入となります。"),
                       baseItem);
    }
    if (w.Count(others) > 1)
        AddItemFinding(kTextFinding, Multiple(others), m_2004 ? 34 : 41);
}

void DrawingChecker::CheckFoundFile(const QString& found, const QString& listed, qint32 info,
                                    const std::shared_ptr<CLayers>& layers) {
    const QString labelled = QStringLiteral("図面ファイル[") + listed + QStringLiteral("]");
    if (S("DRDateCheck") && OutsidePeriod(LastModifiedYmd(found)))
        AddFinding(Tag::DrawingFile, 0, info,
                   labelled + (m_2004 ? QStringLiteral("の最終更新日が工期内に収まっていません。")
                                      : QStringLiteral("の最終更新日が履行期間内に収まっていません。")));
    if (!S("DRZumenLayer"))
        return;
    CCheckFile check;
    check.SetFilePath(found);
    check.SetStandardTypeDrawing(m_standardType);
    if (m_2004)
        check.SetAddLayers(layers);
    switch (check.CheckFile()) {
    case CCheckFile::NotExamined: AddFinding(Tag::DrawingFile, 0, info, labelled + check.TypeMsg()); break;
    case CCheckFile::Examined:
        if (!check.ErrLayer().isEmpty())
            AddFinding(Tag::DrawingFile, 0, info,
                       labelled + QStringLiteral("内に、基準（案）で定義されていないレイヤ名") + check.ErrLayer() +
                           QStringLiteral("が使用されています。"));
        if (!check.DisscussLayer().isEmpty())
            AddFinding(Tag::DrawingFile, 0, info,
                       labelled + QStringLiteral("内で、その他の構造物を表すレイヤまたは作業レイヤ") +
                           check.DisscussLayer() +
                           QStringLiteral("が使用されていますが、受発注者間で協議の上使用していれば問題ありません。"));
        if (!check.ReturnMsg().isEmpty())
            AddFinding(Tag::DrawingFile, 0, info,
                       labelled + QStringLiteral("内で利用禁止文字") + check.ReturnMsg() +
                           QStringLiteral("が使用されています。"));
        break;
    case CCheckFile::Failed:
        AddFinding(Tag::DrawingFile, 0, info, labelled + QStringLiteral("のチェックに失敗しました。"));
        break;
    default:
        AddFinding(Tag::DrawingFile, 0, info, check.TypeMsg() + labelled + QStringLiteral("のチェックができません。"));
        break;
    }
}

bool DrawingChecker::CheckDrawingFile(const QString& listed, qint32 drawingID, const std::shared_ptr<CLayers>& layers) {
    const QString labelled = QStringLiteral("図面ファイル[") + listed + QStringLiteral("]");
    if (m_ignoreAll) {
        const QString found = PathRule::FindPath(listed);
        if (found.isEmpty())
            AddFinding(Tag::DrawingFile, 2, drawingID,
                       QStringLiteral("図面ファイル '") + PathRule::FileNameOf(listed) +
                           QStringLiteral("' が見つかりません。"));
        else
            CheckFoundFile(found, listed, drawingID, layers);
        return true;
    }
    QString path = listed;
    switch (LocateFile(path)) {
    case mdlAppCommon::PromptFound: CheckFoundFile(path, listed, drawingID, layers); return true;
    case mdlAppCommon::PromptIgnoreAll: m_ignoreAll = true; [[fallthrough]];
    case mdlAppCommon::PromptIgnore:
        AddFinding(Tag::DrawingGeneral, 0, drawingID, labelled + QStringLiteral("が見つかりません。"));
        return true;
    default:
        AddFinding(Tag::DrawingGeneral, 0, drawingID,
                   labelled + QStringLiteral("が見つかりません。読み込みを中止しました。"));
        Abort();
        return false;
    }
}

bool DrawingChecker::CheckListedFiles() {
    for (const auto& file : m_files) {
        const QString labelled = QStringLiteral("図面ファイル[") + file->FileName + QStringLiteral("]");
        if (m_ignoreAll) {
            const QString found = PathRule::FindPath(file->SrcFileName);
            if (found.isEmpty())
                AddFinding(Tag::DrawingFile, 2, file->FileID,
                           QStringLiteral("図面ファイル '") + PathRule::FileNameOf(file->FileName) +
                               QStringLiteral("' が見つかりません。"));
            else
                CheckFoundFile(found, file->FileName, file->FileID, nullptr);
            continue;
        }
        QString path = file->FileName;
        switch (LocateFile(path)) {
        case mdlAppCommon::PromptFound: CheckFoundFile(path, file->FileName, file->FileID, nullptr); break;
        case mdlAppCommon::PromptIgnoreAll: m_ignoreAll = true; [[fallthrough]];
        case mdlAppCommon::PromptIgnore:
            AddFinding(Tag::DrawingFile, 0, 0, labelled + QStringLiteral("が見つかりません。"));
            break;
        default:
            AddFinding(Tag::DrawingFile, 0, 0, labelled + QStringLiteral("が見つかりません。読み込みを中止しました。"));
            return false;
        }
    }
    return true;
}

}  // namespace DvDCD2
