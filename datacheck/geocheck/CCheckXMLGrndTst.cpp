/*
 * Checks the soil test management file: which of its elements are required, how their texts must
 * look, and whether the files it names exist and pass their own tests. The standard type must be
 * set before CheckXML, since it picks the element names, the expected version and the file passes.
 * The section walk fills one record per test information element and, from those records, a flat
 * list of data sheet entries. CheckNamedFiles runs after the walk and reads both, turning names
 * into paths through one shared routine. Bad content becomes a finding, while a cancelled file
 * lookup is what makes the file passes answer false.
 */
#include "datacheck/geocheck/CCheckXMLGrndTst.h"

#include "common/PathRule.h"
#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/basXMLString.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlXMLFileName.h"

#include <QCoreApplication>

namespace DvDCD2 {

namespace {

// Ends with an open bracket, so the caller appends the file name and the closing one.
// CheckNamedFiles and DispatchDataSheet share it to name an exchange file the same way in their
// findings.
QString DataSheetExchangeWord() { return QStringLiteral("データシート交換用データファイル["); }

// The caption of a sketch by the first letters of its name.
QString SketchKind(const QString& name) {
    // The comparison is case sensitive: "SK01.JPG" gets this caption, "sk01.jpg" falls through to
    // the empty one.
    if (name.startsWith(QLatin1String("SK")))
        return QStringLiteral("供試体スケッチイメージファイル名");
    if (name.startsWith(QLatin1String("SS")))
        return QStringLiteral("試験装置スケッチイメージファイル名");
    if (name.startsWith(QLatin1String("SR")))
        return QStringLiteral("金属製リブスケッチイメージファイル名");
    // With no caption the finding of CheckSketches starts directly with the bracketed name.
    return QString();
}

}  // namespace

// The settings of one round over the named files of a kind, handed to CheckPassFile for each file.
// It is filled by brace lists in field order, so a field moved or inserted here shifts the values
// at every place that builds one.
struct CCheckXMLGrndTst::Pass {
    // The progress text; when empty, the pass shows no progress at all, neither at its start nor
    // per file.
    QString status = {};
    // The kind of file, ending with an open bracket: word + name + "]" names the file in a
    // finding.
    QString word = {};
    // Findings about a file that was not found go under this tag with info 0, not with the id of
    // the record that names it.
    qint32 missingTag = 0;
    // Findings about a file that was found (its date, its contents) go under this tag with the
    // record's id.
    qint32 findingTag = 0;
    bool dateFlag = false;
};

// Gives the name lists their full length from the start, with empty slots, because no standard
// type is set yet.
CCheckXMLGrndTst::CCheckXMLGrndTst() { LoadNames(); }

// The name lists depend on the code, so they are rebuilt with each change; assigning the member
// alone would leave the names of the former edition in place.
void CCheckXMLGrndTst::SetStandardType(qint32 code) {
    m_standardType = code;
    LoadNames();
}

// Each list has a fixed length whatever the edition: 5 test point names, 5 position names, 3 and 3
// degree parts, 17 test items and 2 picture items. CheckXMLDocGrndTstInfo indexes them without
// looking at their size, so an edition that lacks an element must leave its slot empty rather than
// shorten the list.
void CCheckXMLGrndTst::LoadNames() {
    m_grndTstSectionNames = Names(56001, 4);
    const bool first = m_standardType == 1, second = m_standardType == 2;
    m_testPointItemNames.clear();
    m_positionItemNames.clear();
    m_longitudePartNames = QStringList(3, QString());
    m_latitudePartNames = QStringList(3, QString());
    m_testItemNames = QStringList(17, QString());
    m_pictureItemNames = QStringList(2, QString());
    if (!first && !second) {
        m_testPointItemNames = QStringList(5, QString());
        m_positionItemNames = QStringList(5, QString());
        return;
    }
    m_testPointItemNames = Names(56041, 5);
    m_positionItemNames = Names(56061, 4);
    // The fifth position element exists in edition 2; edition 1 gets an empty string to keep the
    // length at 5.
    m_positionItemNames.append(second ? Names(56112, 1).value(0) : QString());
    const QStringList testItems = Names(56081, 13);
    for (int i = 0; i < 13; ++i)
        m_testItemNames[i] = testItems[i];
    // Edition 2 starts from the names of edition 1, then renames some slots and fills those
    // edition 1 leaves empty. The ids do not run in slot order: 56119 goes to slot 0 and 56120 to
    // slot 13, then 56121 to slot 1 and 56122 to slot 14.
    if (second) {
        m_testPointItemNames[2] = Names(56111, 1).value(0);
        m_longitudePartNames = Names(56113, 3);
        m_latitudePartNames = Names(56116, 3);
        m_testItemNames[0] = Names(56119, 1).value(0);
        m_testItemNames[1] = Names(56121, 1).value(0);
        m_testItemNames[13] = Names(56120, 1).value(0);
        m_testItemNames[14] = Names(56122, 1).value(0);
        m_testItemNames[15] = Names(56123, 1).value(0);
        m_testItemNames[16] = Names(56124, 1).value(0);
        m_pictureItemNames = Names(56125, 2);
    }
}

// The container is replaced, not emptied, so a holder of the former one keeps its records. The
// data sheet list must be cleared with it, as its entries are derived from those records.
void CCheckXMLGrndTst::ResetInfo() {
    m_grndTstInfoDts = std::make_shared<CGrndTstInfos>();
    m_dataSheetFiles.Clear();
}

// A code other than 1 and 2 also gets the text "1.00", so a caller has to look at known before
// using the result.
QString CCheckXMLGrndTst::ExpectedVersion(bool& known) const {
    known = m_standardType == 1 || m_standardType == 2;
    return m_standardType == 2 ? QStringLiteral("1.10") : QStringLiteral("1.00");
}

// Slots 1 to 3 of the section names are the main sections; slot 0 is not handed to the walk. The
// procedures capture this, so the list must not outlive the checker.
QList<CCheckXMLGeology::Section> CCheckXMLGrndTst::Sections() {
    return {{m_grndTstSectionNames[1], [this](const DvXml::LegacyElement& e) { return CheckXMLDocSoftInfo(e); }},
            {m_grndTstSectionNames[2], [this](const DvXml::LegacyElement& e) { return CheckXMLDocGrndTstInfo(e); }},
            {m_grndTstSectionNames[3], [this](const DvXml::LegacyElement& e) { return CheckXMLDocComment(e); }}};
}

// The comment flag is read here with the same name and default as in CheckXMLDocComment; the two
// must agree, or a missing comment section and an empty one would be judged by different rules.
void CCheckXMLGrndTst::SectionTests(const QHash<QString, int>& counts) {
    StandardSectionTests(counts, m_grndTstSectionNames, GeologyTag::GrndTstSoftInfo, GeologyTag::GrndTstInfo,
                         IsGrndTstInfoRequired(), GeologyTag::GrndTstComment, Flag("TEComment", 0));
}

bool CCheckXMLGrndTst::CheckXMLDocSoftInfo(const DvXml::LegacyElement& element) {
    return CheckSoftInfo(element, Flag("TEContensCheck", 1), GeologyTag::GrndTstSoftInfo);
}

bool CCheckXMLGrndTst::CheckXMLDocComment(const DvXml::LegacyElement& element) {
    return CheckComment(element, Flag("TEContensCheck", 1), Flag("TEComment", 0), GeologyTag::GrndTstComment);
}

// The test group is required as soon as one of its elements is. Names and defaults repeat those
// read in CheckXMLDocGrndTstInfo and have to be changed together. With no settings stored the
// answer is true, since TESheetFileName defaults to 1.
bool CCheckXMLGrndTst::IsTestInfoRequired() const {
    bool required = Flag("TESheetFileName", 1) || Flag("TESheetExFileName", 0) || Flag("TEJgsNumber", 0) ||
                    Flag("TEJisNumber", 0) || Flag("TETestName", 1) || Flag("TESampleNumber", 0) ||
                    Flag("TESamplingInfo", 0) || Flag("TEUpDepth", 0) || Flag("TEDownDepth", 0) ||
                    Flag("TEStartDate", 1) || Flag("TEEndDate", 1) || Flag("TETester", 1) || Flag("TETestComment", 0);
    // These elements belong to edition 2, so their settings must not make the group required in
    // edition 1.
    if (m_standardType == 2)
        required = required || Flag("TESheetFileSoftName", 1) || Flag("TESheetExFileSoftName", 0) ||
                   Flag("TETestCode", 1) || Flag("TEPictureFileName", 1) || Flag("TEPictureContents", 0);
    return required;
}

bool CCheckXMLGrndTst::IsGrndTstInfoRequired() const {
    return Flag("TEFolderName", 1) || Flag("TEPointName", 1) || Flag("TEBedFileName", 0) || Flag("TElongitude", 1) ||
           Flag("TELatitude", 1) || Flag("TEAltitude", 1) || Flag("TEPlaceComment", 0) || IsTestInfoRequired();
}

// Checks one test information element and stores it as a record. The rule tables are built anew
// for each element because their closures write into this record and its current test and picture.
// Findings do not stop the run: both ways out return true.
bool CCheckXMLGrndTst::CheckXMLDocGrndTstInfo(const DvXml::LegacyElement& element) {
    const qint32 tag = GeologyTag::GrndTstInfo;
    // An element without children gets at most this one finding, under info 0; it uses up no id
    // and leaves no record behind.
    if (element.isNull() || element.Children().isNull()) {
        if (IsGrndTstInfoRequired())
            Add(tag, 0, 0, QStringLiteral("試験情報はありません。"));
        return true;
    }
    const bool contents = Flag("TEContensCheck", 1);
    const bool folderName = Flag("TEFolderName", 1), pointName = Flag("TEPointName", 1),
               bedFileName = Flag("TEBedFileName", 0), longitude = Flag("TElongitude", 1),
               latitude = Flag("TELatitude", 1), altitude = Flag("TEAltitude", 1),
               placeComment = Flag("TEPlaceComment", 0), sokutikei = Flag("TESokutikei", 1),
               sheetFileName = Flag("TESheetFileName", 1), sheetExFileName = Flag("TESheetExFileName", 0),
               jgsNumber = Flag("TEJgsNumber", 0), jisNumber = Flag("TEJisNumber", 0), testName = Flag("TETestName", 1),
               sampleNumber = Flag("TESampleNumber", 0), samplingInfo = Flag("TESamplingInfo", 0),
               upDepth = Flag("TEUpDepth", 0), downDepth = Flag("TEDownDepth", 0), startDate = Flag("TEStartDate", 1),
               endDate = Flag("TEEndDate", 1), tester = Flag("TETester", 1), testComment = Flag("TETestComment", 0),
               sheetSoft = Flag("TESheetFileSoftName", 1), sheetExSoft = Flag("TESheetExFileSoftName", 0),
               testCode = Flag("TETestCode", 1), pictureFileName = Flag("TEPictureFileName", 1),
               pictureContents = Flag("TEPictureContents", 0), testDateCheck = Flag("TETestDateCheck", 0);
    const bool testInfoRequired = IsTestInfoRequired();
    const bool second = m_standardType == 2;

    // The id ties things together: it is the info of this record's findings and later the FileID
    // of its data sheet entries.
    const qint32 id = ++m_lastGrndTstID;
    auto added = m_grndTstInfoDts->Add(id);
    // When the container hands back no record, a detached one takes the values, so the walk below
    // can write without testing for null.
    auto record = added ? added : std::make_shared<CGrndTstInfo>();
    // The entry being filled, for tests and for pictures. Both are null until the take of their
    // group makes one, and each further occurrence replaces them. The leaf closures therefore hold
    // the address of the pointer, not its value, to reach the newest entry.
    std::shared_ptr<CFile> test;
    std::shared_ptr<CFile> picture;
    qint32 workDate = 0;

    // Stores the text; then, for a non-empty text, each failing test files its message.
    auto field = [this, id](QString* target, qint32 sub,
                            QList<std::pair<std::function<bool(const QString&)>, QString>> tests) -> Take {
        // The closure runs later, inside WalkItems, when this helper has long returned; its
        // arguments must be captured by copy. The target points into the record, which outlives
        // the walk.
        return [=, this](const DvXml::LegacyElement&, const QString& text) {
            if (target)
                *target = text;
            if (text.isEmpty())
                return;
            // The tests do not stop at the first failure, so one text can file several findings:
            // an upper depth that is neither numeric nor has two decimals gets both messages.
            for (const auto& t : tests) {
                // Messages without a place marker are passed as they are, because QString::arg
                // warns at run time when there is nothing to replace.
                if (!t.first(text))
                    Add(tag, sub, id, t.second.contains(QLatin1String("%1")) ? t.second.arg(text) : t.second);
            }
        };
    };
    auto recordField = [&](QString CGrndTstInfo::*member, qint32 sub,
                           QList<std::pair<std::function<bool(const QString&)>, QString>> tests = {}) {
        return field(&((*record).*member), sub, std::move(tests));
    };
    // Turns a rule on the number of decimals into a rule on the text. With exactlyFour, a count of
    // 4 passes and 3 or 5 fails; atLeastEight has no upper limit.
    auto decimals = [](auto accept) {
        return [accept](const QString& text) { return accept(mdlAppCommon::CountDecimalPlaces(text)); };
    };
    const auto atLeastEight = decimals([](qint32 n) { return n >= 8; });
    const auto exactlyFour = decimals([](qint32 n) { return n == 4; });
    const auto exactlyTwo = decimals([](qint32 n) { return n == 2; });
    const QString eight = QStringLiteral("小数点以下は8桁以上記入します。");
    const QString four = QStringLiteral("小数点以下は4桁で記入します。");
    const QString two = QStringLiteral("小数点以下が2桁で記入されていません。");
    const auto numeric = [](const QString& text) {
        return basXMLString::IsNumericText(text, QStringLiteral("."), QStringLiteral("."));
    };
    // A file name of a test or photo: the entry keeps the name (wizard) or the path the check copy
    // wrote beside it; the name tests judge the name as written.
    auto fileName = [this, id](std::shared_ptr<CFile>* entry, bool source, qint32 sub, bool (*pattern)(const QString&),
                               const QString& patternMessage, bool (*extension)(const QString&),
                               const QString& extensionMessage) -> Take {
        // With source set, the name goes to SrcFileName, otherwise to FileName, so the sheet and
        // its exchange file share one entry. The pattern and extension tests are independent and
        // may both file a finding; a null function leaves that test out.
        return [=, this](const DvXml::LegacyElement& e, const QString& text) {
            if (*entry)
                KeepFileName(source ? (*entry)->SrcFileName : (*entry)->FileName, e, text);
            if (text.isEmpty())
                return;
            if (pattern && !pattern(text))
                Add(tag, sub, id, patternMessage.arg(text));
            if (extension && !extension(text))
                Add(tag, sub, id, extensionMessage.arg(text));
        };
    };
    // W: the test date inside the work period; a text that is no date is outside it too.
    auto testDate = [&, id](qint32 sub, const QString& message) -> Take {
        return [=, this, &workDate](const DvXml::LegacyElement&, const QString& text) {
            // Without both ends of the work period there is nothing to compare with, so the test
            // is skipped rather than failed.
            if (text.isEmpty() || !testDateCheck || m_kojiBeginDate <= 0 || m_kojiEndDate <= 0)
                return;
            qint32 day = 0;
            if (!CCheckXMLDom::ReadDate(text, day)) {
                Add(tag, sub, id, message);
                return;
            }
            workDate = day;
            // Dates compare as whole numbers in yyyymmdd form and both ends belong to the period:
            // for 20240401 to 20250331, the day 20250331 passes and 20250401 is a finding.
            if (day < m_kojiBeginDate || day > m_kojiEndDate)
                Add(tag, sub, id, message);
        };
    };

    const QStringList& tp = m_testPointItemNames;
    const QStringList& pos = m_positionItemNames;
    const QStringList& lo = m_longitudePartNames;
    const QStringList& la = m_latitudePartNames;
    const QStringList& ti = m_testItemNames;
    const QStringList& pi = m_pictureItemNames;

    // Edition 2 writes longitude and latitude as groups of three parts, numbered 24 to 26 and 27
    // to 29, whose third part needs exactly four decimals. Otherwise each is a single text with at
    // least eight decimals. The numbers 6 and 7 stay the same in both forms.
    ItemRule lon, lat;
    if (second) {
        lon = DegreeGroup(pos[0], 6, lo, 24, longitude, recordField(&CGrndTstInfo::LongitudeDO, 24),
                          recordField(&CGrndTstInfo::LongitudeFUN, 25),
                          recordField(&CGrndTstInfo::LongitudeBYO, 26, {{exactlyFour, four}}));
        lat = DegreeGroup(pos[1], 7, la, 27, latitude, recordField(&CGrndTstInfo::LatitudeDO, 27),
                          recordField(&CGrndTstInfo::LatitudeFUN, 28),
                          recordField(&CGrndTstInfo::LatitudeBYO, 29, {{exactlyFour, four}}));
    } else {
        lon = {pos[0], 6,  longitude, {},
               1,      20, false,     recordField(&CGrndTstInfo::Longitude, 6, {{atLeastEight, eight}})};
        lat = {pos[1], 7, latitude, {}, 1, 20, false, recordField(&CGrndTstInfo::Latitude, 7, {{atLeastEight, eight}})};
    }
    // Number 23 for the last element follows no order of the table, as 10 to 22 belong to the test
    // items. The remark in slot 3 may be repeated without a finding.
    const QVector<ItemRule> position = {
        lon,
        lat,
        {pos[2], 8, altitude, {}, 3, 10, false, recordField(&CGrndTstInfo::Altitude, 8, {{exactlyTwo, two}})},
        {pos[3], 9, placeComment, {}, 6, 128, false, recordField(&CGrndTstInfo::PlaceInfoComment, 9), {}, false},
        {pos[4],
         23,
         sokutikei,
         {},
         1,
         10,
         false,
         recordField(&CGrndTstInfo::Sokutikei, 23,
                     {{[](const QString& t) { return t == QLatin1String("0") || t == QLatin1String("1"); },
                       QStringLiteral("測地系区分コードが正しくありません。")}})},
    };
    // The contents text has no take: it is judged by the element rule but not kept in the record.
    const QVector<ItemRule> pictureItems = {
        {pi[0],
         34,
         pictureFileName,
         {},
         2,
         12,
         false,
         fileName(&picture, false, 34, mdlXMLFileName::IsSpecimenPhotoFileName,
                  QStringLiteral("デジタル試料供試体写真ファイル名[%1]はファイル名命名規則に準拠していません。"),
                  mdlXMLFileName::IsSpecimenPhotoJpgFileName,
                  QStringLiteral("デジタル試料供試体写真ファイル[%1]はJPGファイルではありません。"))},
        {pi[1], 35, pictureContents, {}, 6, 254, false, {}},
    };
    // Slots 0 to 12 carry names in both editions, slots 13 to 16 in edition 2 alone, with the
    // numbers 30 to 33. The order of the table matters, since missing and duplicate findings come
    // out in it. The test comment and the picture group may occur more than once.
    const QVector<ItemRule> testItems = {
        {ti[0],
         10,
         sheetFileName,
         {},
         2,
         12,
         false,
         fileName(&test, false, 10, mdlXMLFileName::IsDataSheetFileName,
                  QStringLiteral("電子データシートファイル名[%1]はファイル名命名規則に準拠していません。"),
                  mdlXMLFileName::IsDataSheetPdfFileName,
                  QStringLiteral("電子データシートファイル[%1]はPDFファイルではありません。"))},
        {ti[1], 11, sheetExFileName, {}, 2, 12, false, fileName(&test, true, 11, nullptr, {}, nullptr, {})},
        {ti[2], 12, jgsNumber, {}, 2, 20},
        {ti[3], 13, jisNumber, {}, 2, 20},
        {ti[4], 14, testName, {}, 6, 254},
        {ti[5], 15, sampleNumber, {}, 6, 40},
        {ti[6], 16, samplingInfo, {}, 6, 20},
        {ti[7],
         17,
         upDepth,
         {},
         1,
         10,
         false,
         field(nullptr, 17, {{numeric, QStringLiteral("半角数字以外の文字が使われています。")}, {exactlyTwo, two}})},
        {ti[8],
         18,
         downDepth,
         {},
         1,
         10,
         false,
         field(nullptr, 18, {{numeric, QStringLiteral("半角数字以外の文字が使われています。")}, {exactlyTwo, two}})},
        {ti[9],
         19,
         startDate,
         {},
         3,
         10,
         false,
         testDate(19, QStringLiteral("試験開始年月日が履行期間内に収まっていません。"))},
        {ti[10],
         20,
         endDate,
         {},
         3,
         10,
         false,
         testDate(20, QStringLiteral("試験終了年月日が履行期間内に収まっていません。"))},
        {ti[11], 21, tester, {}, 6, 254},
        {ti[12], 22, testComment, {}, 6, 254, false, {}, {}, false},
        {ti[13], 30, sheetSoft, {}, 6, 128},
        {ti[14], 31, sheetExSoft, {}, 6, 128},
        {ti[15],
         32,
         testCode,
         {},
         3,
         5,
         false,
         [this, &test, id](const DvXml::LegacyElement&, const QString& text) {
             // The code is kept even when it is wrong; CheckNamedFiles later decides by it whether
             // the exchange file is looked at.
             if (test)
                 test->TestCode = text;
             // Only the answer -2 is a finding here. Any other negative kind is accepted as a
             // code, and CheckNamedFiles then passes over its exchange file.
             if (!text.isEmpty() && mdlAppCommon::GetDataSheetKind(text) == -2)
                 Add(tag, 32, id, QStringLiteral("試験コード[") + text + QStringLiteral("]は正しくありません。"));
         }},
        {ti[16], 33, false, [pictureFileName, pictureContents] { return pictureFileName || pictureContents; }, 0, 0,
         false, [record, &picture](const DvXml::LegacyElement&, const QString&) { picture = record->PicInfos->Add(); },
         pictureItems, false},
    };
    // Ties the tables together: position and test items hang below their groups. A point may hold
    // many tests, so that group allows repeats, and its take opens a new entry before the members
    // of each occurrence are read.
    const QVector<ItemRule> pointItems = {
        {tp[0], 1, folderName, {}, 2, 8, false, recordField(&CGrndTstInfo::FolderName, 1)},
        {tp[1], 2, pointName, {}, 6, 128, false, recordField(&CGrndTstInfo::PointName, 2)},
        {tp[2],
         3,
         bedFileName,
         {},
         2,
         12,
         false,
         recordField(&CGrndTstInfo::BEDFileName, 3,
                     {{mdlXMLFileName::IsBedFileName,
                       QStringLiteral("ボーリング交換用データファイル名[%1]はファイル名命名規則に準拠していません。")},
                      {mdlXMLFileName::IsXmlFileName,
                       QStringLiteral("ボーリング交換用データファイル[%1]はXMLファイルではありません。")}})},
        {tp[3], 4, false, [=] { return longitude || latitude || altitude || placeComment; }, 0, 0, false, {}, position},
        {tp[4], 5, false, [testInfoRequired] { return testInfoRequired; }, 0, 0, false,
         [record, &test](const DvXml::LegacyElement&, const QString&) { test = record->TestInfos->Add(); }, testItems,
         false},
    };
    // The closures in the tables refer to locals of this method, so the tables must not be kept
    // beyond this call.
    WalkItems(element, pointItems, tag, id, contents);

    // Copied after the whole walk, so the folder name is known even if its element follows the
    // tests. Entries without a file name are copied too; CheckPassFile drops them.
    for (const auto& entry : *record->TestInfos) {
        auto file = m_dataSheetFiles.Add();
        file->FileID = id;
        file->SubFolder = record->FolderName;
        file->FileName = entry->FileName;
        file->SrcFileName = entry->SrcFileName;
        if (second)
            file->TestCode = entry->TestCode;
    }
    return true;
}

// Runs the common steps for one file: progress, lookup, date test, then the content test of the
// pass. The answer is false only when the lookup was cancelled. The path is taken by value because
// LocateFile may change it to where the file was found.
bool CCheckXMLGrndTst::CheckPassFile(const Pass& pass, const QString& name, QString path, qint32 info,
                                     const std::function<void(const QString&)>& content) {
    // A check copy's file without a path beside its name is one the copy could not take.
    if (name.isEmpty() || (!m_checkWizard && path.isEmpty()))
        return true;
    if (!pass.status.isEmpty())
        Status(QString(), name + QStringLiteral("をチェックしています..."));
    switch (LocateFile(path)) {
    case Lookup::Cancelled:
        // The cancel is filed as a finding before the run stops, so the report shows at which file
        // it ended.
        Add(pass.missingTag, 0, 0, pass.word + name + QStringLiteral("]が見つかりません。読み込みを中止しました。"));
        return false;
    case Lookup::NotFound:
        Add(pass.missingTag, 0, 0, pass.word + name + QStringLiteral("]が見つかりません。"));
        return true;
    case Lookup::Found: break;
    }
    if (OutsidePeriod(pass.dateFlag, path))
        Add(pass.findingTag, 0, info,
            pass.word + name + QStringLiteral("]の最終更新日が履行期間内に収まっていません。"));
    // Reached for found files only, with the path as LocateFile left it; a date finding does not
    // keep the contents from being tested.
    if (content)
        content(path);
    return true;
}

// Passes run in a fixed order: sheets, exchange files, photos, result list. Edition 1 ends after
// the exchange files, and a code other than 1 and 2 ends after the sheets. A cancelled lookup in
// one pass skips all that follow.
bool CCheckXMLGrndTst::CheckNamedFiles() {
    const bool contentFlag = Flag("TEFileCharacterCheck", 0);
    const bool dateFlag = Flag("TEFileDateCheck", 0);
    const bool anyPoint = m_grndTstInfoDts->Count() > 0;
    // Without a single test point the start message is left out, as the loops have nothing to go
    // through.
    auto begin = [&](const Pass& pass) {
        if (!anyPoint || pass.status.isEmpty())
            return;
        Status(pass.status, QStringLiteral(" "));
        QCoreApplication::processEvents();
    };
    // The folder of a test point's files: フォルダ名 inside the management file's folder, then sub.
    auto inPoint = [this](const QString& subFolder, const QString& sub, const QString& name) {
        // A check copy carries the full path beside the name, so folder and subfolder play no
        // part.
        if (!m_checkWizard)
            return NamedPath(QString(), name);
        // Folder and file name are each put through NamedPath, as both come from the XML; sub is a
        // literal of this method and is simply appended. With folder T0001 and sub TESTPIC the
        // result is <management folder>/T0001/TESTPIC/name. A refused folder gives an empty path,
        // which the wizard reports as a missing file.
        QString folder = subFolder.isEmpty() ? m_xmlFolder : NamedPath(m_xmlFolder, subFolder);
        if (folder.isEmpty())
            return QString();
        if (!sub.isEmpty())
            folder += QLatin1Char('/') + sub;
        return NamedPath(folder, name);
    };
    auto contents = [&](const Pass& pass, const QString& name, qint32 info) {
        // Captures copies of the pass and the name, since this closure is returned and outlives
        // the references it was made from.
        return [=, this](const QString& path) {
            if (contentFlag)
                CheckContents(path, pass.word, name, pass.findingTag, info, false);
        };
    };

    const Pass sheets{QStringLiteral("電子データシートファイルをチェックしています..."),
                      QStringLiteral("電子データシートファイル["), GeologyTag::GrndTstFile, GeologyTag::GrndTstInfo,
                      dateFlag};
    begin(sheets);
    for (const auto& entry : m_dataSheetFiles) {
        if (!CheckPassFile(sheets, entry->FileName, inPoint(entry->SubFolder, QString(), entry->FileName),
                           entry->FileID, contents(sheets, entry->FileName, entry->FileID)))
            return false;
    }

    const Pass exchange{QStringLiteral("データシート交換用データファイルをチェックしています..."),
                        DataSheetExchangeWord(), GeologyTag::GrndTstFile, GeologyTag::GrndTstInfo, dateFlag};
    // Edition 1 keeps the exchange files in the subfolder ORG and gives them the general content
    // check. Edition 2 keeps them beside the sheets and sends them to a checker chosen by test
    // code.
    if (m_standardType == 1) {
        begin(exchange);
        for (const auto& entry : m_dataSheetFiles) {
            if (!CheckPassFile(exchange, entry->SrcFileName,
                               inPoint(entry->SubFolder, QStringLiteral("ORG"), entry->SrcFileName), entry->FileID,
                               contents(exchange, entry->SrcFileName, entry->FileID)))
                return false;
        }
        return true;
    }
    if (m_standardType != 2)
        return true;
    // This switch governs the exchange files of edition 2; the pass of edition 1 above runs
    // without asking it.
    if (m_isCheckDataSheet) {
        begin(exchange);
        for (const auto& entry : m_dataSheetFiles) {
            // A skipped entry is not looked up at all, so its exchange file may be absent without
            // a finding. The code 99999 is skipped whatever kind it yields.
            if (mdlAppCommon::GetDataSheetKind(entry->TestCode) < 0 || entry->TestCode == QLatin1String("99999"))
                continue;
            const CFile& e = *entry;
            // Capturing by reference is enough here, because CheckPassFile calls the closure
            // before it returns.
            if (!CheckPassFile(exchange, e.SrcFileName, inPoint(e.SubFolder, QString(), e.SrcFileName), e.FileID,
                               [&, this](const QString& path) {
                                   if (contentFlag)
                                       DispatchDataSheet(e, path);
                               }))
                return false;
        }
    }

    const bool fileType = Flag("TEPicFileTypeCheck", 1);
    const bool pixels = Flag("TEPixelCheck", 0);
    const bool picDate = Flag("TEPicDateCheck", 0);
    const qint32 border = Long("TEPicBorderPixel", 200);
    const Pass photos{QStringLiteral("デジタル試料供試体写真ファイルをチェックしています..."),
                      QStringLiteral("デジタル試料供試体写真ファイル["), GeologyTag::GrndTstFile,
                      GeologyTag::GrndTstInfo, picDate};
    begin(photos);
    // Photos are read from the records themselves, not from the flat list, which holds data sheets
    // only. Their date test has its own setting, TEPicDateCheck.
    for (const auto& point : *m_grndTstInfoDts) {
        for (const auto& photo : *point->PicInfos) {
            const QString name = photo->FileName;
            const qint32 info = point->GrndTstID;
            if (!CheckPassFile(photos, name, inPoint(point->FolderName, QStringLiteral("TESTPIC"), name), info,
                               [&, this](const QString& path) {
                                   CheckImage(path, photos.word + name + QStringLiteral("]"), fileType, pixels, border,
                                              GeologyTag::GrndTstInfo, info);
                               }))
                return false;
        }
    }

    // The result-list print stands beside the management file in both modes.
    const Pass print{QString(), QStringLiteral("電子土質試験結果一覧表ファイル["), GeologyTag::StListFile,
                     GeologyTag::StListFile, dateFlag};
    const QString name = QStringLiteral("STLIST.PDF");
    // The path is built here and not empty, so the file is looked for in each edition 2 run that
    // gets this far, and its absence is a finding. It belongs to no test point, hence info 0.
    return CheckPassFile(print, name, m_xmlFolder + QLatin1Char('/') + name, 0, contents(print, name, 0));
}

// Hands an exchange file to the checker of its kind. That checker writes into the same error logs,
// and all its settings must be in place before CheckXML is called.
void CCheckXMLGrndTst::DispatchDataSheet(const CFile& entry, const QString& path) {
    const qint32 kind = mdlAppCommon::GetDataSheetKind(entry.TestCode);
    auto checker = mdlAppCommon::CreateDataSheetChecker(kind);
    // A kind without a checker of its own ends here without a finding, and its sketches are not
    // looked for.
    if (!checker)
        return;
    checker->SetOwner(m_owner);
    checker->SetXMLFileOnly(m_xmlFileOnly);
    checker->SetXMLFile(path);
    checker->SetKojiBeginDate(m_kojiBeginDate);
    checker->SetKojiEndDate(m_kojiEndDate);
    checker->SetDataSheetKind(kind);
    checker->SetTestID(entry.FileID);
    checker->SetIsCheckIND(m_isCheckIND);
    checker->SetIsCheckGRP(m_isCheckGRP);
    checker->SetErrorLogs(m_errorLogs);
    // A false answer becomes a finding of this test and does not stop the outer run. The sketches
    // are looked for afterwards even then.
    if (!checker->CheckXML())
        Add(GeologyTag::GrndTstInfo, 0, entry.FileID,
            DataSheetExchangeWord() + entry.SrcFileName + QStringLiteral("]のチェックに失敗しました。"));
    CheckSketches(path, checker->SketchFile());
}

// Looks for the sketches an exchange file names, given as one text with # between the names:
// "SK01.JPG#SS01.JPG" stands for two files. The folder is the exchange path less its last four
// characters, which presumes an extension of that length.
void CCheckXMLGrndTst::CheckSketches(const QString& exchangePath, const QString& sketchFile) {
    if (sketchFile.isEmpty())
        return;
    // The sketches of TS000123.XML live in the folder TS000123 beside it.
    const QString folder = exchangePath.left(exchangePath.size() - 4);
    for (const QString& name : sketchFile.split(QLatin1Char('#'))) {
        QString path = PathRule::JoinInside(folder, name);
        bool found = false;
        // No usable path inside the folder means missing, and the user is not prompted for it.
        if (path.isEmpty()) {
            found = false;
        } else if (m_ignoreAll) {
            found = PathRule::PathExists(path);
        } else if (m_checkWizard) {
            // Any answer but "found" leaves the sketch missing; neither a cancel nor "ignore all"
            // reaches the rest of the check.
            found = mdlAppCommon::PromptReplaceDisk(path, m_owner, true) == mdlAppCommon::PromptFound;
        } else {
            found = PathRule::FileExists(path);
        }
        if (!found)
            Add(GeologyTag::GrndTstFile, 0, 0,
                SketchKind(name) + QStringLiteral("[") + name + QStringLiteral("]が見つかりません。"));
    }
}

}  // namespace DvDCD2
