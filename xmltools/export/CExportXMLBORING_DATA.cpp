/*
 * Writes one exchange file BEDnnnn.XML per boring, holding its title section and its core section,
 * from tBORING_DATA_A and the tables that extend its name by a suffix. CreateXMLDoc walks the
 * titles, settles each file's name and stores it in the title's BoringFile, builds the document on
 * its own thread, has the text made on helper threads and writes the texts in the borings' order.
 * The files are put in place together by the batch's commit, and a boring whose file fails has its
 * name cleared again. The constant tables kTitleGroups and kCore decide which fields are written,
 * under which element and in which order.
 */
#include "xmltools/export/CExportXMLBORING_DATA.h"

#include "platform/base/ErrObject.h"
#include "platform/base/HelperThreads.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "taskdb/BoringSerial.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/export/DeliveredNames.h"
#include "xmltools/shared/mdlDBAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <chrono>
#include <cmath>
#include <deque>
#include <future>
#include <memory>

namespace DvXMLD2 {

namespace {

// Ties an element name to the table field its value is read from. The flag always asks AppendItem
// to write the element even when the value is empty; with false an empty item may be left out.
struct Item {
    const char* element;
    const char* field;
    bool always;
};

// Becomes one element of the title section with its items inside, in the order given here. A group
// in which nothing was written is not added to the title.
struct Group {
    const char* element;
    std::initializer_list<Item> items;
};

// The title section: fourteen groups of tBORING_DATA_A.
const Group kTitleGroups[] = {
    {"調査基本情報",
     {{"事業工事名", "KojiName", true},
      {"調査名", "INVName", true},
      {"調査目的", "INVPurpose", true},
      {"調査対象", "INVObject", true},
      {"ボーリング名", "boringName", true},
      {"ボーリング総数", "boringSum", true},
      {"ボーリング連番", "boringNo", true}}},
    {"経度緯度情報",
     {{"経度_度", "Longitude1", true},
      {"経度_分", "Longitude2", true},
      {"経度_秒", "Longitude3", true},
      {"緯度_度", "Latitude1", true},
      {"緯度_分", "Latitude2", true},
      {"緯度_秒", "Latitude3", true},
      {"取得方法コード", "AcqCode", true},
      {"読取精度コード", "ReadCode", true},
      {"測地系", "Land", true}}},
    {"ローカル座標",
     {{"X座標定義", "XDIM", false},
      {"X座標", "X", false},
      {"Y座標定義", "YDIM", false},
      {"Y座標", "Y", false},
      {"Z座標定義", "ZDIM", false},
      {"Z座標", "Z", false}}},
    {"調査位置",
     {{"調査位置住所", "INVAddr", true},
      {"コード1次", "Code1", true},
      {"コード2次", "Code2", true},
      {"コード3次", "Code3", true}}},
    {"発注機関", {{"発注機関名称", "OrderName", true}, {"テクリスコード", "OrderTECRIS", true}}},
    {"調査期間", {{"調査期間_開始年月日", "BeginDate", true}, {"調査期間_終了年月日", "EndDate", true}}},
    {"調査会社",
     {{"調査会社_名称", "CompName", true},
      {"調査会社_TEL", "CompTEL", true},
      {"調査会社_主任技師", "CompReader", true},
      {"調査会社_現場代理人", "CompDairi", true},
      {"調査会社_コア鑑定者", "CompCore", true},
      {"調査会社_ボーリング責任者", "CompBoring", true}}},
    {"ボーリング基本情報",
     {{"孔口標高", "Altitude", true},
      {"総掘進長", "TunnelLen", true},
      {"柱状図様式", "PillarType", true},
      {"掘進角度", "TunnelAnger", false},
      {"掘進方向", "TunnelDirect", false},
      {"地盤勾配", "Slope", true}}},
    {"試錐機",
     {{"試錐機_名称", "ConeName", true}, {"試錐機_能力", "ConeSpec", false}, {"試錐機_方法", "ConeMethod", false}}},
    {"エンジン",
     {{"エンジン_名称", "EngineName", true},
      {"エンジン_能力", "EngineSpec", false},
      {"エンジン_単位", "EngineUnit", false}}},
    {"ハンマー落下用具",
     {{"ハンマー落下用具_コード", "HammerCode", true}, {"ハンマー落下用具_名称", "HammerName", true}}},
    {"N値記録用具", {{"N値記録用具_コード", "NRecCode", true}, {"N値記録用具_名称", "NRecName", true}}},
    {"ポンプ",
     {{"ポンプ_名称", "PumpName", true}, {"ポンプ_能力", "PumpSpec", false}, {"ポンプ_単位", "PumpUnit", false}}},
    {"港湾局指定コード",
     {{"櫓種類コード", "TowerCode", false},
      {"建設局", "ConstName", false},
      {"都道府県", "Pref", false},
      {"港名", "Harbor", false},
      {"調査者", "INVPerson", false}}},
};

// Describes one core table: each of its rows becomes an element of this name. A null suffix is
// looked up in kGSuffixes, and rowTest drops a row whose fields are all empty. An entry with an
// empty item list is written by a builder of its own.
struct CoreEntry {
    const char* element;
    const char* suffix;
    bool rowTest;
    std::initializer_list<Item> items;
};

// The judgement tables and the intervals they classify.
#define JUDGEMENT(name)                                                                                                \
    {                                                                                                                  \
        name "判定表", nullptr, true, {                                                                                \
            {name "判定表_コード", "code", true}, {name "判定表_記号", "mark", true},                                  \
                {name "判定表_区分", "Class", true}, {                                                                 \
                name "判定表_説明", "Exp", true                                                                        \
            }                                                                                                          \
        }                                                                                                              \
    }
// The argument has to be a string literal, as the names are joined by the preprocessor: "硬軟区分"
// gives the items 硬軟区分_下端深度 and 硬軟区分_硬軟区分, read from bottomdepth and Class.
#define CLASSIFIED(name)                                                                                               \
    {                                                                                                                  \
        name, nullptr, true, {                                                                                         \
            {name "_下端深度", "bottomdepth", true}, { name "_" name, "Class", true }                                  \
        }                                                                                                              \
    }

// The core section in its order: element, table suffix, row test, items. Entries 40 (rock-grade
// judgement table), 45 (groundwater logging details) and 48 (free information) have builders of
// their own.
const CoreEntry kCore[] = {
    {"土質岩種区分",
     "B",
     false,
     {{"土質岩種区分_下端深度", "bottomdepth", true},
      {"土質岩種区分_土質岩種区分1", "gclass1", true},
      {"土質岩種区分_土質岩種記号1", "gmark1", true},
      {"土質岩種区分_分類コード1", "kindcode1", true},
      {"土質岩種区分_土質岩種区分2", "gclass2", true},
      {"土質岩種区分_土質岩種記号2", "gmark2", true},
      {"土質岩種区分_分類コード2", "kindcode2", true}}},
    {"色調", "C", true, {{"色調_下端深度", "bottomdepth", true}, {"色調_色調名", "colorname", true}}},
    {"観察記事",
     "D1",
     true,
     {{"観察記事_上端深度", "topdepth", true},
      {"観察記事_下端深度", "bottomdepth", true},
      {"観察記事_記事", "report", true}}},
    {"観察記事枠線", "D2", true, {{"観察記事枠線_下端深度", "bottomdepth", false}}},
    {"標準貫入試験",
     "E1",
     true,
     {{"標準貫入試験_開始深度", "begindepth", true},
      {"標準貫入試験_0_10打撃回数", "cnt010", false},
      {"標準貫入試験_0_10貫入量", "ins010", false},
      {"標準貫入試験_10_20打撃回数", "cnt1020", false},
      {"標準貫入試験_10_20貫入量", "ins1020", false},
      {"標準貫入試験_20_30打撃回数", "cnt2030", false},
      {"標準貫入試験_20_30貫入量", "ins2030", false},
      {"標準貫入試験_合計打撃回数", "cntsum", true},
      {"標準貫入試験_合計貫入量", "inssum", true},
      {"標準貫入試験_備考", "others", true}}},
    {"ルジオン試験",
     "E2",
     true,
     {{"ルジオン試験_試験番号", "testNo", true},
      {"ルジオン試験_上端深度", "topdepth", true},
      {"ルジオン試験_下端深度", "bottomdepth", true},
      {"ルジオン試験_圧力管理方法コード", "PressMngCode", true},
      {"ルジオン試験_圧力管理方法", "PressMngWay", false},
      {"ルジオン試験_損失水頭補正値_注水管", "CompPipe", false},
      {"ルジオン試験_損失水頭補正値_パッカー", "CompBacker", false},
      {"ルジオン試験_圧力最大スケール", "PressMAX", true},
      {"ルジオン試験_注入量最大スケール", "InsMax", true},
      {"ルジオン試験_圧力開始点", "PressBegin", true},
      {"ルジオン試験_注入量開始点", "InsBegin", true},
      {"ルジオン試験_ルジオン値区分", "RujionClass", true},
      {"ルジオン試験_ルジオン値", "RujionVal", true},
      {"ルジオン試験_限界圧力", "LimitPress", true}}},
    {"ルジオン試験詳細データ",
     "E3",
     true,
     {{"ルジオン試験詳細データ_試験番号", "testNo", true},
      {"ルジオン試験詳細データ_注入圧力", "InsPress", true},
      {"ルジオン試験詳細データ_注入量", "InsAmount", true}}},
    {"相対密度稠度",
     "F",
     true,
     {{"相対密度稠度_下端深度", "bottomdepth", true},
      {"相対密度_コード", "Code1", true},
      {"相対密度_状態", "state1", true},
      {"相対稠度_コード", "Code2", true},
      {"相対稠度_状態", "state2", true}}},
    JUDGEMENT("硬軟区分"),
    CLASSIFIED("硬軟区分"),
    JUDGEMENT("コア形状区分"),
    CLASSIFIED("コア形状区分"),
    JUDGEMENT("割れ目区分"),
    CLASSIFIED("割れ目区分"),
    JUDGEMENT("風化区分"),
    CLASSIFIED("風化区分"),
    JUDGEMENT("変質区分"),
    CLASSIFIED("変質区分"),
    {"孔内水平載荷試験",
     "H",
     true,
     {{"孔内水平載荷試験_試験深度", "testdepth", true},
      {"孔内水平載荷試験_試験方法コード", "code", true},
      {"孔内水平載荷試験_試験方法", "way", false},
      {"孔内水平載荷試験_載荷パターン", "Pattern", true},
      {"孔内水平載荷試験_初期圧", "InitPress", true},
      {"孔内水平載荷試験_降伏圧", "SurPress", true},
      {"孔内水平載荷試験_変形係数", "ModifyIndex", true},
      {"孔内水平載荷試験_割線弾性係数", "SElast", false},
      {"孔内水平載荷試験_接線弾性係数", "TElast", false}}},
    {"透水試験",
     "I",
     true,
     {{"透水試験_上端深度", "topdepth", true},
      {"透水試験_下端深度", "bottomdepth", true},
      {"透水試験_試験コード", "code", true},
      {"透水試験_試験方法", "way", false},
      {"透水試験_透水係数", "wpass", true}}},
    {"P波試験",
     "JP",
     true,
     {{"P波試験_上端深度", "topdepth", true},
      {"P波試験_下端深度", "bottomdepth", true},
      {"P波試験_起振方式", "shakesway", true},
      {"P波試験_速度", "Speed", true}}},
    {"S波試験",
     "JS",
     true,
     {{"S波試験_上端深度", "topdepth", true},
      {"S波試験_下端深度", "bottomdepth", true},
      {"S波試験_起振方式", "shakesway", true},
      {"S波試験_速度", "Speed", true}}},
    {"その他原位置試験",
     "K",
     true,
     {{"その他原位置試験_試験名", "TestName", true},
      {"その他原位置試験_上端深度", "topdepth", true},
      {"その他原位置試験_下端深度", "bottomdepth", true},
      {"その他原位置試験_試験結果", "testResult", true}}},
    {"試料採取",
     "L",
     true,
     {{"試料採取_上端深度", "topdepth", true},
      {"試料採取_下端深度", "bottomdepth", true},
      {"試料採取_試料番号", "sampNo", true},
      {"試料採取_採取方法コード", "code", true},
      {"試料採取_採取方法", "way", false},
      {"試料採取_試験名", "TestName", false}}},
    {"地盤材料の工学的分類",
     "N",
     true,
     {{"地盤分類_下端深度", "bottomdepth", true}, {"地盤分類_工学的分類記号", "mark", true}}},
    {"地質時代",
     "O1",
     true,
     {{"地質時代_上端深度", "topdepth", true},
      {"地質時代_下端深度", "bottomdepth", true},
      {"地質時代_コード", "code", true},
      {"地質時代_時代名", "AgeName", false}}},
    {"地層岩体区分",
     "O2",
     true,
     {{"地層岩体区分_上端深度", "topdepth", true},
      {"地層岩体区分_下端深度", "bottomdepth", true},
      {"地層岩体区分_地層岩体名", "RockName", true}}},
    {"孔内水位",
     "P",
     true,
     {{"孔内水位_測定年月日", "MeasureDate", true},
      {"孔内水位_掘削状況コード", "DiggCode", true},
      {"孔内水位_掘削状況", "Digg", false},
      {"孔内水位_孔内水位", "WLevel", true},
      {"孔内水位_水位種別コード", "LevelCode", true},
      {"孔内水位_水位種別備考", "LevelOthers", false}}},
    {"掘削工程",
     "Q1",
     true,
     {{"掘削工程_測定年月日", "MeasureDate", true},
      {"掘削工程_掘進深度", "DiggDepth", true},
      {"掘削工程_ケーシング下端深度", "bottomdepth", true}}},
    {"孔径孔壁保護",
     "Q2",
     true,
     {{"孔径孔壁保護_下端深度", "bottomdepth", true},
      {"孔径孔壁保護_孔径", "Diameter", true},
      {"孔径孔壁保護_孔壁保護コード", "code", true},
      {"孔径孔壁保護_孔壁保護方法", "way", false},
      {"孔径孔壁保護_孔壁保護実施理由", "reason", false}}},
    {"掘進速度", "Q3", true, {{"掘進速度_下端深度", "bottomdepth", true}, {"掘進速度_掘進速度", "Speed", true}}},
    {"コアチューブビット",
     "Q4",
     true,
     {{"コアチューブビット_下端深度", "bottomdepth", true},
      {"コアチューブビット_コアチューブ名", "TubeName", true},
      {"コアチューブビット_ビット名", "BitName", true}}},
    {"給圧条件", "Q5", true, {{"給圧条件_下端深度", "bottomdepth", true}, {"給圧条件_給圧", "Supply", true}}},
    {"回転数", "Q6", true, {{"回転数_下端深度", "bottomdepth", true}, {"回転数_回転数", "Rotate", true}}},
    {"送水条件",
     "Q7",
     true,
     {{"送水条件_下端深度", "bottomdepth", true},
      {"送水条件_送水圧", "WSendP", true},
      {"送水条件_送水量", "WSendV", true},
      {"送水条件_排水量", "WDropV", true},
      {"送水条件_送水種類コード", "WSendCode", true},
      {"送水条件_送水種類", "WSendKind", false}}},
    {"断層破砕帯区分",
     "R",
     true,
     {{"断層破砕帯区分_上端深度", "topdepth", true},
      {"断層破砕帯区分_下端深度", "bottomdepth", true},
      {"断層破砕帯区分_性状コード", "QualityCode", true},
      {"断層破砕帯区分_性状", "Quality", false},
      {"断層破砕帯区分_備考", "others", false}}},
    {"コア採取率", "S1", true, {{"コア採取率_下端深度", "bottomdepth", true}, {"コア採取率_採取率", "ExtRate", true}}},
    {"最大コア長", "S2", true, {{"最大コア長_下端深度", "bottomdepth", true}, {"最大コア長_コア長", "Length", true}}},
    {"RQD", "S3", true, {{"RQD_下端深度", "bottomdepth", true}, {"RQD_RQD", "RQD", true}}},
    {"岩級区分判定表", "T1S_NAME", true, {}},
    {"岩級区分", "T1", true, {{"岩級区分_下端深度", "bottomdepth", true}, {"岩級区分_岩級区分", "Rock", true}}},
    {"保孔管",
     "U1",
     true,
     {{"保孔管_下端深度", "bottomdepth", true}, {"保孔管_種別コード", "code", true}, {"保孔管_備考", "others", false}}},
    {"計測機器",
     "U2",
     true,
     {{"計測機器_上端深度", "topdepth", true},
      {"計測機器_下端深度", "bottomdepth", true},
      {"計測機器_機器種別", "kind", true},
      {"計測機器_備考", "others", false}}},
    {"地下水検層試験",
     "V1",
     true,
     {{"地下水検層試験_試験番号", "testNo", true},
      {"地下水検層試験_上端深度", "topdepth", true},
      {"地下水検層試験_下端深度", "bottomdepth", true},
      {"地下水検層試験_掘削深度", "DiggDepth", true},
      {"地下水検層試験_孔内水位", "WLevel", true},
      {"地下水検層試験_試験方法コード", "TestCode", true},
      {"地下水検層試験_電解質溶液濃度", "EConcent", true},
      {"地下水検層試験_測定時間", "MeasureTime", true}}},
    {"地下水検層試験詳細データ", "V2", true, {}},
    {"地下水検層試験判定結果",
     "V3",
     true,
     {{"地下水検層試験判定結果_上端深度", "topdepth", true},
      {"地下水検層試験判定結果_下端深度", "bottomdepth", true},
      {"地下水検層試験判定結果_地下水検層結果", "gwchk", true}}},
    {"備考",
     "Y",
     true,
     {{"備考_タイトル", "Title", true},
      {"備考_上端深度", "topdepth", true},
      {"備考_下端深度", "bottomdepth", true},
      {"備考_備考内容", "Naiyo", true}}},
    {"フリー情報", "Z", true, {}},
};

#undef JUDGEMENT
#undef CLASSIFIED

// The table suffixes of the judgement tables and their intervals (entries 9 to 18).
const char* const kGSuffixes[] = {"G1S", "G1", "G2S", "G2", "G3S", "G3", "G4S", "G4", "G5S", "G5"};

// The entries made by the two macros stand at indexes 8 to 17, so index 8 gives G1S and index 17
// gives G5. An entry inserted before them shifts this offset, and also the index 39 that
// CreateXMLDocCore tests.
QString Suffix(int entry) {
    const CoreEntry& e = kCore[entry];
    if (e.suffix)
        return QString::fromLatin1(e.suffix);
    return QString::fromLatin1(kGSuffixes[entry - 8]);
}

// Returns -1 for a suffix that kCore lacks. CreateXMLDocCoreSub uses the result as an index
// without testing it, so the suffix list behind the generated builders may hold only suffixes of
// kCore.
int EntryOf(const QString& suffix) {
    for (int entry = 0; entry < int(std::size(kCore)); ++entry)
        if (Suffix(entry) == suffix)
            return entry;
    return -1;
}

// A core item's element and field names.
struct ItemNames {
    QString element;
    QString field;
};

// The names of each core entry's items as strings, made once.
const std::vector<ItemNames>& NamesOf(int entry) {
    // The outer list keeps one element per kCore entry, also for entries without items, so the
    // same index serves both. Being static, it keeps the returned reference valid for the whole
    // program.
    static const std::vector<std::vector<ItemNames>> names = [] {
        std::vector<std::vector<ItemNames>> all;
        for (const CoreEntry& e : kCore) {
            std::vector<ItemNames>& entry = all.emplace_back();
            for (const Item& item : e.items)
                entry.push_back({QString::fromUtf8(item.element), QString::fromLatin1(item.field)});
        }
        return all;
    }();
    return names[size_t(entry)];
}

// Lists are stored as pieces parted by NUL characters, so a text of NULs alone is a list of empty
// pieces. Empty text counts as true too.
bool OnlyNul(const QString& text) {
    for (const QChar c : text)
        if (c != QChar(0))
            return false;
    return true;
}

}  // namespace

// The names come in the order of kCore, which is the order the core section is written in.
QStringList CExportXMLBORING_DATA::CoreGroupNames() {
    QStringList names;
    for (const CoreEntry& e : kCore)
        names << QString::fromUtf8(e.element);
    return names;
}

// The edition named here has to agree with the version in RootStartLine, and CreateXMLDocData
// follows the same m_standardType when it decides which empty items to write.
QString CExportXMLBORING_DATA::DocTypeLine() const {
    return m_standardType == 1 ? QStringLiteral("<!DOCTYPE ボーリング情報 SYSTEM \"BED0200.DTD\">")
                               : QStringLiteral("<!DOCTYPE ボーリング情報 SYSTEM \"BED0201.DTD\">");
}

QString CExportXMLBORING_DATA::RootStartLine() const {
    return m_standardType == 1 ? QStringLiteral("<ボーリング情報 DTD_version=\"2.00\">")
                               : QStringLiteral("<ボーリング情報 DTD_version=\"2.01\">");
}

// Number 12 gives BED0012.XML. Outside 1 to 9999 the result is false and fileName keeps what it
// held, because a fifth digit would be cut off and give another number's name.
bool CExportXMLBORING_DATA::GetBEDOutputFileName(QString& fileName, qint32 no) {
    if (no < 1 || no > 9999)
        return false;
    fileName = QStringLiteral("BED") + (QStringLiteral("0000") + QString::number(no)).right(4) + QStringLiteral(".XML");
    return true;
}

// A stored name of the BED form wins over the number: " bed0007.xml" becomes BED0007.XML whatever
// the number is. Otherwise the number forms the name, and 0, 10000 or "12a" give an empty one.
// Callers pass an empty argument to ask for one of the two ways alone.
QString CExportXMLBORING_DATA::ExchangeFileName(const QString& stored, const QString& boringNo) {
    static const QRegularExpression kept(QStringLiteral("^BED[0-9]{4}\\.XML$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString name = stored.trimmed();
    if (kept.match(name).hasMatch())
        return name.toUpper();
    bool isNumber = false;
    const qint32 no = boringNo.trimmed().toInt(&isNumber);
    QString formed;
    return isNumber && GetBEDOutputFileName(formed, no) ? formed : QString();
}

// The target folder need not exist yet, so it is made before the base class writes into it.
bool CExportXMLBORING_DATA::SaveXMLDoc(const QString& fileName) {
    MakeFolderOf(fileName);
    return GeologyWriterBase::SaveXMLDoc(fileName);
}

// Makes the parent folders as well. The result of mkpath is not looked at here: when the folder
// cannot be made, the write that follows fails and is reported with its path.
void CExportXMLBORING_DATA::MakeFolderOf(const QString& fileName) {
    const QString folder = QFileInfo(fileName).path();
    if (!basFileExist::FolderExists(folder))
        QDir().mkpath(folder);
}

// Serves both kinds of failure, a text that could not be written and a file the commit could not
// put in place. The reason is added in parentheses when there is one.
void CExportXMLBORING_DATA::NoteUnwritten(const QString& path, const QString& reason) {
    Note(QStringLiteral("ボーリング交換用データファイル ") + path + QStringLiteral(" を書き込めませんでした。") +
         (reason.isEmpty() ? QString() : QLatin1Char('(') + reason + QLatin1Char(')')));
}

// Clearing BoringFile is what tells the BORING.XML writer that this boring has no exchange file.
// The call moves the recordset to another row, so it must not be made while the walk over the
// titles is still going on.
void CExportXMLBORING_DATA::TakeNameBack(dao::Recordset& rows, const dao::Bookmark& row) {
    if (rows.SetBookmark(row)) {
        Store(rows, QStringLiteral("BoringFile"), QString());
        return;
    }
    // The boring cannot be found again: its name stays, for a file this run did not write.
    Err::Clear();  // told as a name that could not be stored
    StoreFailed();
}

// Returns false when the task cannot be opened or a document cannot be built. A boring that is
// left out or whose file cannot be written does not change the result; it is noted and counted in
// m_leftOut.
bool CExportXMLBORING_DATA::CreateXMLDoc() {
    // The field places belong to the tables of one task and must not be carried over into the next
    // run.
    m_fieldPlaces.clear();
    m_leftOut = 0;
    if (!OpenTask())
        return false;
    dao::Recordset rows = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_DATA_A ORDER BY vno ;"));
    TableRead(rows, QStringLiteral("tBORING_DATA_A"));
    // The borings the titles belong to (a title's dataid is its boring's boringid): each file takes
    // the name the management file gives its boring, and the boring's number.
    struct Boring {
        // The name is read through Value, while number and file are taken raw. The number is
        // converted later, when it becomes the serial written into the title.
        QString name;
        QString number;  // boringNo as stored
        QString file;    // BoringFile as stored
    };
    QHash<qint64, Boring> borings;
    {
        dao::Recordset b =
            m_db.OpenRecordset(QStringLiteral("SELECT boringid, boringName, boringNo, BoringFile FROM tBORING"));
        TableRead(b, QStringLiteral("tBORING"));
        // The first row with a given boringid is kept, and a later one with the same key does not
        // replace it.
        for (; b && !b.Eof(); b.MoveNext())
            if (const std::optional<qint64> id = WholeNumber(b.Value(QStringLiteral("boringid"))))
                if (!borings.contains(*id))
                    borings.insert(*id,
                                   {Value(b, QStringLiteral("boringName")), RawValue(b, QStringLiteral("boringNo")),
                                    RawValue(b, QStringLiteral("BoringFile"))});
        Err::Clear();  // a boring without its key has no title
    }
    bool ok = true;
    // Names already given in this run. ExchangeFileName returns them in upper case, so a plain
    // lookup finds duplicates that differ in letter case.
    QSet<QString> formed;
    // A task folder that cannot be written has the files written where the run may write.
    QString dataFolder = m_exchangeFolder;
    // The folder handed to the run comes first, then the task's own BORING/DATA as it is found on
    // disk, and last the plain path, which MakeFolderOf creates before the first write.
    if (dataFolder.isEmpty())
        dataFolder = basFileIO::ResolvePathIgnoreCase(TaskFolder() + QStringLiteral("/BORING/DATA"));
    if (dataFolder.isEmpty())
        dataFolder = TaskFolder() + QStringLiteral("/BORING/DATA");
    // The files are written first and waited for together at the end; the boring of each, to take
    // its name back when its file cannot be put in place.
    DvXml::SyncBatch batch;
    // The member points at a local object, so it has to be null again before this method ends.
    // Failures inside the loop therefore leave it by break and not by return.
    m_syncBatch = &batch;
    // Maps a written path to its title row, because the commit reports its failures by path.
    QHash<QString, dao::Bookmark> written;
    // Each file's text is made on a helper thread while the next boring is read; the files are
    // written here, in the borings' order, as their texts are done.
    struct Pending {
        QString path;
        dao::Bookmark row;
        std::future<Rendered> text;
    };
    std::deque<Pending> pending;
    // The rows are collected instead of being cleared at once, since clearing a name moves the
    // recordset the walk is stepping through.
    QList<dao::Bookmark> unwritten;
    // The helper threads turn finished documents into text. Reading the database, writing the
    // files and adding notes stay on the calling thread.
    HelperThreads renderers(2);
    // Writes from the front of the queue, so the files keep the borings' order even when a later
    // text is ready sooner. With more than eight waiting it blocks on the oldest, which bounds the
    // documents held in memory; with all set it empties the queue.
    const auto writeDone = [&](bool all) {
        while (!pending.empty() &&
               (all || pending.size() > 8 ||
                pending.front().text.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
            Pending done = std::move(pending.front());
            pending.pop_front();
            MakeFolderOf(done.path);
            // Taking the text waits for the helper when it is not done yet, which happens when the
            // queue is too long or is being emptied.
            if (WriteRendered(done.path, done.text.get())) {
                written.insert(done.path, done.row);
            } else {
                unwritten.append(done.row);
                NoteUnwritten(done.path, m_writeFailure);
            }
            Yield();
        }
    };
    qint32 place = 0;  // the boring's place in the walk, for one without a name
    for (; rows && !rows.Eof(); rows.MoveNext()) {
        Yield();
        ++place;
        const QString titleNo = RawValue(rows, QStringLiteral("boringNo")).trimmed();
        const std::optional<qint64> key = WholeNumber(rows.Value(QStringLiteral("dataID")));
        Err::Clear();  // a title without its key belongs to no boring
        // The key of the title is looked up among the borings, so a title with dataID 7 belongs to
        // the boring with boringid 7. A title without a key is treated like one whose boring does
        // not exist.
        const auto boring = key ? borings.constFind(*key) : borings.constEnd();
        if (boring == borings.constEnd()) {
            // A title no boring owns (an older import kept one) is shown nowhere and named by no entry of
            // BORING.XML: it is left out, and said, so that its number takes no boring's file name.
            Store(rows, QStringLiteral("BoringFile"), QString());
            const QString titleName = Value(rows, QStringLiteral("boringName"));
            QString title = titleName.isEmpty() ? QString::number(place) + QStringLiteral(" 番目の標題情報")
                                                : QStringLiteral("標題情報 '") + titleName + QLatin1Char('\'');
            if (!titleNo.isEmpty())
                title += QStringLiteral(" (ボーリング連番 '") + titleNo + QStringLiteral("')");
            // A title shown without a number may end in 情報, and the particle then follows
            // directly; after a closing quote or parenthesis a space is put in.
            Note(title + (title.endsWith(QStringLiteral("情報")) ? QString() : QStringLiteral(" ")) +
                 QStringLiteral("はどのボーリングのものでもないため、提出データに含まれませんでした。"));
            continue;
        }
        // One name and one number for the boring: those the management file gives it.
        const QString noText = !boring->number.trimmed().isEmpty() ? boring->number.trimmed() : titleNo;
        // Asks for the stored name alone. An empty result means the boring has none of the BED
        // form, and its number then forms the name.
        const QString kept = ExchangeFileName(boring->file, QString());
        const QString fileName = kept.isEmpty() ? ExchangeFileName(QString(), noText) : kept;
        const QString name = !boring->name.isEmpty() ? boring->name : Value(rows, QStringLiteral("boringName"));
        // A name formed twice in one run would overwrite the first boring's file.
        const bool named = !fileName.isEmpty();
        // Two borings with number 5 and no kept name both lead to BED0005.XML: the first in vno
        // order gets it, the second loses its stored name and is noted. A kept name that is
        // already taken is not replaced by the number's name.
        if (!named || formed.contains(fileName)) {
            Store(rows, QStringLiteral("BoringFile"), QString());
            // The order of the tests matters: a clash of kept names is told before the number is
            // looked at, then a missing number, then a number used twice. What remains is a number
            // that forms no name, such as 0.
            const QString why =
                named && !kept.isEmpty() ? QStringLiteral("ボーリング交換用データファイル名 '") + kept +
                                               QStringLiteral("' のボーリングが他にあります")
                : noText.isEmpty() ? QStringLiteral("ボーリング連番が登録されていません")
                : named ? QStringLiteral("ボーリング連番 '") + noText + QStringLiteral("' のボーリングが他にあります")
                        : QStringLiteral("ボーリング連番 '") + noText + QStringLiteral("' からは作成できません");
            Note(DeliveredNames::NameNotMade(
                     QStringLiteral("ボーリング交換用データファイル"),
                     name.isEmpty() ? QString::number(place) + QStringLiteral(" 番目のボーリング") : name) +
                 QLatin1Char('(') + why + QLatin1Char(')'));
            // Counts borings that end up without a file. Titles that belong to no boring, skipped
            // above, are not part of it.
            ++m_leftOut;
            continue;
        }
        formed.insert(fileName);
        // Stored before the file exists, because the walk will have moved on when it is written.
        // Each way a file can fail later has to clear the name again.
        Store(rows, QStringLiteral("BoringFile"), fileName);
        // The title's number follows the boring's: a title that lacks it or holds another is said.
        if (!boring->number.trimmed().isEmpty() && !DvD20::BoringSerial::Same(titleNo, noText))
            Note(QStringLiteral("ボーリング '") + name + QStringLiteral("' の標題情報") +
                 (titleNo.isEmpty() ? QStringLiteral("にボーリング連番がないため、")
                                    : QStringLiteral("のボーリング連番 '") + titleNo +
                                          QStringLiteral("' はボーリング柱状図のボーリング連番 '") + noText +
                                          QStringLiteral("' と異なるため、")) +
                 fileName + QStringLiteral(" にはボーリング連番 '") + noText + QStringLiteral("' を記入しました。"));
        // The number written into the title section is the boring's own, and the title's is used
        // when the boring has none. The stored title row keeps its number.
        const QString serial = !boring->number.trimmed().isEmpty() ? mdlStringConv::ConvertDefault(boring->number)
                                                                   : Value(rows, QStringLiteral("boringNo"));

        m_doc.emplace();
        // A failure here ends the walk, unlike an unusable name, which costs one boring its file
        // and lets the others go on.
        if (!NewDocument(*m_doc)) {
            m_doc.reset();
            ok = false;
            break;
        }
        DvXml::LegacyElement root = m_doc->Root();
        DvXml::LegacyElement title = Element(QStringLiteral("標題情報"));
        if (!title || !CreateXMLDocData(title, rows, serial)) {
            ok = false;
            break;
        }
        AppendIfFilled(root, title);
        // The same key that ties the title to its boring also selects its rows in the core tables.
        const QVariant dataId = rows.Value(QStringLiteral("dataID"));
        Err::Clear();  // a title without its key has no core rows
        DvXml::LegacyElement core = Element(QStringLiteral("コア情報"));
        if (!core) {
            ok = false;
            break;
        }
        if (!dataId.isNull() && !CreateXMLDocCore(core, DvD20::mdlDBAccess::FieldToLong(dataId))) {
            ok = false;
            break;
        }
        AppendIfFilled(root, core);
        // Shared because the task below copies the lambda, and a promise can be moved but not
        // copied. It also lets the fallback on this thread fulfil the same promise.
        auto promise = std::make_shared<std::promise<Rendered>>();
        // The bookmark remembers the title's row, so that its name can still be cleared after the
        // walk has left it.
        pending.push_back({dataFolder + QLatin1Char('/') + fileName, rows.GetBookmark(), promise->get_future()});
        // The lambda carries its own document object, as m_doc is replaced at the next boring. The
        // type and root lines are read here too, so the helper thread does not need this object's
        // members for them.
        const auto render = [promise, doc = *m_doc, docType = DocTypeLine(), start = RootStartLine(),
                             end = RootEndLine()](bool yields) {
            promise->set_value(Render(doc, docType, start, end, yields));
        };
        // When the helpers do not take the task, the text is made here and now. The flag then lets
        // the rendering yield, which it must not do on a helper thread.
        if (!renderers.Add([render] { render(false); }))
            render(true);
        // Writes what is ready between two borings and goes on without waiting, unless the queue
        // has grown too long.
        writeDone(false);
    }
    // A break skips the MoveNext of the loop, so the recordset still stands on the boring that
    // failed and the clearing starts with that row.
    if (!ok) {
        // The boring that stopped the run and those it did not reach have no file of this run.
        for (; rows && !rows.Eof(); rows.MoveNext())
            Store(rows, QStringLiteral("BoringFile"), QString());
    }
    // Has to come before the commit, so that the texts still being made are part of the batch. It
    // also runs after a failure, because the borings before it keep their files.
    writeDone(true);
    // A file that could not be written is not delivered stale: its name is taken back.
    for (const dao::Bookmark& row : std::as_const(unwritten))
        TakeNameBack(rows, row);
    // Files that never reached the batch are counted here, those the commit fails to put in place
    // in the loop below.
    m_leftOut += static_cast<qint32>(unwritten.size());
    m_syncBatch = nullptr;
    // The commit returns the paths it could not put in place. Their rows are found through
    // written, so the path has to be the same string that was used for writing.
    for (const QString& path : batch.Commit()) {
        ShowWriteFailure();
        NoteUnwritten(path, batch.Failure(path));
        TakeNameBack(rows, written.value(path));
        ++m_leftOut;
    }
    // The recordset is released and the field places are dropped before the task they came from is
    // closed.
    rows = dao::Recordset();
    m_fieldPlaces.clear();
    CloseTask();
    return ok;
}

// Writes the groups in the order of kTitleGroups. The serial replaces the title's own boringNo, so
// the file carries the number the caller settled on. False means that an element could not be
// made.
bool CExportXMLBORING_DATA::CreateXMLDocData(DvXml::LegacyElement& title, const dao::Recordset& row,
                                             const QString& serial) {
    // The title is a few dozen elements: the caller lets the events in once per boring.
    for (const Group& g : kTitleGroups) {
        DvXml::LegacyElement group = Element(QString::fromUtf8(g.element));
        if (!group)
            return false;
        // Edition 2.00 writes the local coordinates and the harbour codes whole once any of them is given:
        // its DTD requires every member of those groups.
        bool whole = false;
        // With X alone filled in, edition 2.00 writes the six local coordinate items, five of them
        // empty. The other edition writes just the X item, as the items of that group are not
        // marked always.
        if (m_standardType == 1 &&
            (qstrcmp(g.element, "ローカル座標") == 0 || qstrcmp(g.element, "港湾局指定コード") == 0))
            for (const Item& item : g.items)
                whole = whole || !Value(row, QString::fromLatin1(item.field)).isEmpty();
        for (const Item& item : g.items) {
            const QString field = QString::fromLatin1(item.field);
            AppendItem(group, QString::fromUtf8(item.element),
                       field == QLatin1String("boringNo") ? serial : Value(row, field), item.always || whole);
        }
        // The emptiness of a group is judged after its items were tried, so the test covers
        // required and optional items alike.
        AppendIfFilled(title, group);
    }
    return true;
}

// A key of zero or less selects no rows and gives an empty core section, which counts as success.
// The rows of one table stay together, in the order of kCore.
bool CExportXMLBORING_DATA::CreateXMLDocCore(DvXml::LegacyElement& core, qint32 dataId) {
    if (dataId <= 0)
        return true;
    const int count = int(std::size(kCore));
    for (int entry = 0; entry < count; ++entry) {
        // The rock-grade judgement table is one element built from two tables, names and
        // judgements, so it does not fit the one-element-per-row scheme below.
        if (entry == 39) {
            if (!CreateXMLDocCoreSub_T1S(core, dataId))
                return false;
            continue;
        }
        // Looked up once per table and then used for each of its rows. Without a builder the group
        // stays empty and nothing is added.
        const Builder build = BuilderOf(Suffix(entry));
        const bool built = ForEachCoreRow(Suffix(entry), dataId, [&](const dao::Recordset& rs) {
            DvXml::LegacyElement group = Element(QString::fromUtf8(kCore[entry].element));
            if (!group)
                return false;
            if (build)
                (this->*build)(group, rs);
            // Builders drop a row by leaving its group without content, and this test keeps the
            // empty element out of the document.
            if (!group.Children().isNull())
                core.addChild(group);
            return true;
        });
        // A false result means an element could not be made, which ends the core section and with
        // it the run.
        if (!built)
            return false;
    }
    return true;
}

// Suffix G1S reads tBORING_DATA_G1S by its dataid column. The visitor returns true to go on and
// false to report a failure.
template <typename Visit>
bool CExportXMLBORING_DATA::ForEachCoreRow(const QString& suffix, qint32 dataId, Visit visit) {
    return ForEachChildRow(QStringLiteral("tBORING_DATA_") + suffix, QStringLiteral("dataid"), dataId, visit);
}

// The table is made from the same suffix list that defines the builder methods, so the two cannot
// drift apart. V2 and Z are added by hand because their builders are written out below. An unknown
// suffix gives a null pointer, which the caller tests.
CExportXMLBORING_DATA::Builder CExportXMLBORING_DATA::BuilderOf(const QString& suffix) {
    static const QHash<QString, Builder> builders = {
#define DV_CORE_BUILDER_ENTRY(S) {QStringLiteral(#S), &CExportXMLBORING_DATA::CreateXMLDocCoreSub_##S},
        DV_BED_CORE_TABLES(DV_CORE_BUILDER_ENTRY)
#undef DV_CORE_BUILDER_ENTRY
            {QStringLiteral("V2"), &CExportXMLBORING_DATA::CreateXMLDocCoreSub_V2},
        {QStringLiteral("Z"), &CExportXMLBORING_DATA::CreateXMLDocCoreSub_Z},
    };
    return builders.value(suffix);
}

// Defines one method per suffix that passes its kCore index to the shared builder. A new plain
// table therefore needs an entry in kCore and its suffix in the list, but no method body.
#define DV_DEFINE_CORE_BUILDER(S)                                                                                      \
    void CExportXMLBORING_DATA::CreateXMLDocCoreSub_##S(DvXml::LegacyElement& group, const dao::Recordset& row) {      \
        CreateXMLDocCoreSub(EntryOf(QStringLiteral(#S)), group, row);                                                  \
    }
DV_BED_CORE_TABLES(DV_DEFINE_CORE_BUILDER)
#undef DV_DEFINE_CORE_BUILDER

void CExportXMLBORING_DATA::CreateXMLDocCoreSub(int entry, DvXml::LegacyElement& group, const dao::Recordset& row) {
    // Shared by the generated builders. It reads the values of the row in item order, decides
    // whether the row counts, and then appends the items.
    const CoreEntry& e = kCore[entry];
    const std::vector<ItemNames>& names = NamesOf(entry);
    // Each row of a core table is read by the places of the entry's fields, found at its first row.
    auto found = m_fieldPlaces.find(entry);
    if (found == m_fieldPlaces.end()) {
        // One place per item, not per column. Column names are compared without regard to letter
        // case, and the first column that matches an item is kept.
        std::vector<int> places(names.size(), -1);
        const dao::Fields fields = row.Fields();
        for (int f = 0; f < fields.Count(); ++f) {
            const QString name = fields.Item(f).Name();
            // The loop goes on after a match, so two items that read the same field both get its
            // place.
            for (size_t i = 0; i < names.size(); ++i)
                if (places[i] < 0 && name.compare(names[i].field, Qt::CaseInsensitive) == 0)
                    places[i] = f;
        }
        Err::Clear();  // a field the table lacks keeps place -1 and reads as empty below
        found = m_fieldPlaces.insert(entry, std::move(places));
    }
    // Filled in the order of the entry's items, which lets the loop at the end pair values, names
    // and items by one index. No place may be skipped here, or later values would move to the
    // wrong element.
    QStringList values;
    bool anyValue = false;
    for (const int place : *found) {
        // A field the table lacks reads as empty, as a read by its name would.
        const QString raw = place < 0 ? QString() : mdlDBAccess::FieldToText(row.Value(place));
        values << mdlStringConv::ConvertDefault(raw);
        // Judged by the raw text, so the test for an empty row does not depend on what the
        // conversion makes of it.
        if (!raw.isEmpty())
            anyValue = true;
    }
    Err::Clear();  // a value that cannot be read is empty, as a Null is
    // The first entry, table B, is the one without this test: its row is written with seven empty
    // items even when nothing is filled in. In the other tables such a row disappears, because its
    // group stays empty.
    if (e.rowTest && !anyValue)
        return;
    int i = 0;
    for (const Item& item : e.items) {
        AppendItem(group, names[size_t(i)].element, values[i], item.always);
        ++i;
    }
}

// Builds one element for the whole table: first the column names from T1S_NAME, then one judgement
// per row of T1S with its code, mark and explanations.
bool CExportXMLBORING_DATA::CreateXMLDocCoreSub_T1S(DvXml::LegacyElement& core, qint32 dataId) {
    const QString namesTable = QStringLiteral("T1S_NAME");
    // Without a row of names the element is not started, so judgement rows alone are not written.
    if (!ChildRows(QStringLiteral("tBORING_DATA_") + namesTable, QStringLiteral("dataid")).places.contains(dataId))
        return true;
    DvXml::LegacyElement table = Element(QStringLiteral("岩級区分判定表"));
    if (!table)
        return false;
    // Every item name, an empty one too: each judgement holds one explanation per name, and a name
    // left out would drop its column (and, when it was the only one, the whole table) on import.
    ForEachCoreRow(namesTable, dataId, [&](const dao::Recordset& names) {
        const QString name = Value(names, QStringLiteral("komokuname"));
        // A name of blanks is written as an empty item and not skipped, so the explanations behind
        // it keep their column.
        AppendItem(table, QStringLiteral("岩級区分判定表_項目名"), name.trimmed().isEmpty() ? QString() : name, true);
        return true;
    });
    ForEachCoreRow(QStringLiteral("T1S"), dataId, [&](const dao::Recordset& rows) {
        DvXml::LegacyElement judgement = Element(QStringLiteral("岩級区分判定表_判定"));
        if (!judgement)
            return false;
        // Read raw because the NUL characters part the explanations. Each piece is converted after
        // the split.
        const QString exp = RawValue(rows, QStringLiteral("Exp"));
        const QString code = Value(rows, QStringLiteral("code"));
        const QString mark = Value(rows, QStringLiteral("mark"));
        // A row that holds nothing but separators would give a judgement without content, so it is
        // passed over and the walk goes on with the next row.
        if (code.isEmpty() && mark.isEmpty() && OnlyNul(exp))
            return true;
        // Both DTD editions require the code and the mark of every judgement row.
        AppendItem(judgement, QStringLiteral("岩級区分判定表_コード"), code, true);
        AppendItem(judgement, QStringLiteral("岩級区分判定表_記号"), mark, true);
        // Empty pieces are kept by the split: A, NUL, NUL, B gives three explanations with the
        // second one empty, so B stays with the third item name.
        if (!exp.isEmpty())
            for (const QString& piece : exp.split(QChar(0)))
                AppendTextElement(judgement, QStringLiteral("岩級区分判定表_説明"),
                                  mdlStringConv::ConvertDefault(piece));
        AppendIfFilled(table, judgement);
        return true;
    });
    // Added once names and judgements are in place.
    AppendIfFilled(core, table);
    return true;
}

// One row holds one measuring depth with a list of resistivity values, written as the test number,
// the depth and then one item per value.
void CExportXMLBORING_DATA::CreateXMLDocCoreSub_V2(DvXml::LegacyElement& group, const dao::Recordset& row) {
    const QString ratio = RawValue(row, QStringLiteral("Ratio"));
    const QString testNo = Value(row, QStringLiteral("testNo"));
    const QString depth = Value(row, QStringLiteral("MeasureDepth"));
    // The same rule as rowTest, but a plain test for empty text would let a list of bare
    // separators count as a value.
    if (testNo.isEmpty() && depth.isEmpty() && OnlyNul(ratio))
        return;
    AppendTextElement(group, QStringLiteral("地下水検層試験詳細データ_試験番号"), testNo);
    AppendTextElement(group, QStringLiteral("地下水検層試験詳細データ_測定深度"), depth);
    // As with the rock-grade explanations, an empty piece between two NULs is still visited, so
    // the values after it keep their place in the list.
    if (!ratio.isEmpty())
        for (const QString& piece : ratio.split(QChar(0)))
            AppendTextElement(group, QStringLiteral("地下水検層試験詳細データ_比抵抗値"),
                              mdlStringConv::ConvertDefault(piece));
}

// The free text becomes the content of the element itself, with no items below it.
void CExportXMLBORING_DATA::CreateXMLDocCoreSub_Z(DvXml::LegacyElement& group, const dao::Recordset& row) {
    const QString text = Value(row, QStringLiteral("free"));
    // Without text the group stays empty and CreateXMLDocCore does not add it.
    if (!text.isEmpty())
        AppendText(group, text);
}

}  // namespace DvXMLD2
