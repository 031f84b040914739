/*
 * Checks the boring management file and then the files it names. The section walk comes first:
 * each boring element with children gets an id and a record, filled by the item rules while they
 * judge the text. CheckNamedFiles then goes through those records, finds up to three files for
 * each and passes them on for date and content checks. The standard type must be set before the
 * walk, because the item names, the expected version and the form of longitude and latitude depend
 * on it. Findings about a boring carry its id, which links both stages.
 */
#include "datacheck/geocheck/CCheckXMLBoring.h"

#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlXMLFileName.h"
#include "datacheck/geocheck/CCheckXMLBED.h"

#include <QCoreApplication>

namespace DvDCD2 {

namespace {

// The three files of a boring, in the order they are tested.
struct BoringFileKind {
    // A pointer to the record's member that holds the file name, so that one routine can serve all
    // three kinds.
    QString CBoringInfo::*field;
    const char* folder;
    const char* status;
    const char* kindText;
    const char* dateFlag;
    const char* contentFlag;
    qint32 tag;
};

// The index is the kind number passed to CheckBoringFile, which treats 0 as the data file and 2 as
// the DRA file. Changing the order would send files to the wrong content check.
const BoringFileKind kFileKinds[] = {
    {&CBoringInfo::DataFileName, "DATA", "ボーリング交換用データファイルをチェックしています...",
     "ボーリング交換用データファイル[", "BODataFileDateCheck", "BODaraFileCheck", GeologyTag::BedFile},
    {&CBoringInfo::PillarFileName, "LOG", "電子柱状図ファイルをチェックしています...", "電子柱状図ファイル[",
     "BOLogFileDateCheck", "BOLogFileCheckCharacter", GeologyTag::BoringLog},
    {&CBoringInfo::CoPillarFileName, "DRA", "電子簡略柱状図ファイルをチェックしています...", "電子簡略柱状図ファイル[",
     "BODraFileDateCheck", "BODraFileCheckCharacter", GeologyTag::BoringSimpleLog},
};

}  // namespace

CCheckXMLBoring::CCheckXMLBoring() { LoadNames(); }

// The names are loaded again because the last boring item and the degree parts exist only for type
// 2.
void CCheckXMLBoring::SetStandardType(qint32 code) {
    m_standardType = code;
    LoadNames();
}

void CCheckXMLBoring::LoadNames() {
    m_boringSectionNames = Names(53001, 4);
    m_boringItemNames = Names(53041, 11);
    // A slot is appended for every type, empty unless the type is 2, so the list keeps its place
    // for index 11, which the rules read without a test.
    m_boringItemNames.append(m_standardType == 2 ? Names(53052, 1).value(0) : QString());
    m_bedFileItemNames = Names(53071, 2);
    m_logFileItemNames = Names(53091, 2);
    m_simpleLogFileItemNames = Names(53111, 2);
    m_lonLatPartNames = m_standardType == 2 ? Names(53121, 6) : QStringList(6, QString());
}

QString CCheckXMLBoring::ExpectedVersion(bool& known) const {
    // For any type other than 1 and 2 known is false, and the "1.30" returned with it is not to be
    // relied on.
    known = m_standardType == 1 || m_standardType == 2;
    return m_standardType == 2 ? QStringLiteral("1.40") : QStringLiteral("1.30");
}

QList<CCheckXMLGeology::Section> CCheckXMLBoring::Sections() {
    // Name 0 has no handler here, but the whole list of four goes to the section tests.
    return {{m_boringSectionNames[1], [this](const DvXml::LegacyElement& e) { return CheckXMLDocSoftInfo(e); }},
            {m_boringSectionNames[2], [this](const DvXml::LegacyElement& e) { return CheckXMLDocBoringInfo(e); }},
            {m_boringSectionNames[3], [this](const DvXml::LegacyElement& e) { return CheckXMLDocComment(e); }}};
}

void CCheckXMLBoring::SectionTests(const QHash<QString, int>& counts) {
    StandardSectionTests(counts, m_boringSectionNames, GeologyTag::BoringSoftInfo, GeologyTag::BoringInfo,
                         IsBoringInfoRequired(), GeologyTag::BoringComment, Flag("BOComment", 0));
}

bool CCheckXMLBoring::CheckXMLDocSoftInfo(const DvXml::LegacyElement& element) {
    return CheckSoftInfo(element, Flag("BOContensCheck", 1), GeologyTag::BoringSoftInfo);
}

bool CCheckXMLBoring::CheckXMLDocComment(const DvXml::LegacyElement& element) {
    return CheckComment(element, Flag("SSContensCheck", 1), Flag("BOComment", 0), GeologyTag::BoringComment);
}

// One switch that is on is enough. The result decides whether an absent boring section, or one
// without content, is reported. BOSokutikei counts only for type 2, the one type that has that
// item.
bool CCheckXMLBoring::IsBoringInfoRequired() const {
    bool required = Flag("BOName", 1) || Flag("BONumber", 1) || Flag("BOLongitude", 1) || Flag("BOLatitude", 1) ||
                    Flag("BOAltitude", 1) || Flag("BOLength", 1) || Flag("BOPillarKubun", 1) ||
                    Flag("BOBoringComment", 0) || Flag("BODataFileName", 1) || Flag("BODataSoftName", 1) ||
                    Flag("BOPillarFileName", 1) || Flag("BOPillarSoftName", 1) || Flag("BOCoPillarFileName", 1) ||
                    Flag("BOCoPillarSoftName", 1) || Flag("BOComment", 0);
    if (m_standardType == 2)
        required = required || Flag("BOSokutikei", 1);
    return required;
}

bool CCheckXMLBoring::CheckXMLDocBoringInfo(const DvXml::LegacyElement& element) {
    const qint32 tag = GeologyTag::BoringInfo;
    // Leaves before an id is taken, so an empty boring element makes no record and its finding is
    // filed under id 0.
    if (element.Children().isNull()) {
        if (IsBoringInfoRequired())
            Add(tag, 0, 0, QStringLiteral("ボーリング情報はありません。"));
        return true;
    }
    const bool contents = Flag("BOContensCheck", 1);
    const bool name = Flag("BOName", 1), number = Flag("BONumber", 1), longitude = Flag("BOLongitude", 1),
               latitude = Flag("BOLatitude", 1), sokutikei = Flag("BOSokutikei", 1), altitude = Flag("BOAltitude", 1),
               length = Flag("BOLength", 1), pillarKubun = Flag("BOPillarKubun", 1),
               boringComment = Flag("BOBoringComment", 0), dataFileName = Flag("BODataFileName", 1),
               dataSoftName = Flag("BODataSoftName", 1), pillarFileName = Flag("BOPillarFileName", 1),
               pillarSoftName = Flag("BOPillarSoftName", 1), coPillarFileName = Flag("BOCoPillarFileName", 1),
               coPillarSoftName = Flag("BOCoPillarSoftName", 1);

    // The id goes up by one for each boring element with children, whether or not the record can
    // be added, so a later boring does not reuse it.
    const qint32 id = ++m_lastBoringID;
    auto added = m_boringInfoDts->Add(id);
    // If the collection returns no record, a loose one takes its place. The rules can then still
    // store and judge the text, but CheckNamedFiles will not see that boring.
    auto record = added ? added : std::make_shared<CBoringInfo>();

    // The lambdas hold the shared pointer by value, which keeps even a loose record alive while
    // the rules use it.
    auto store = [record](QString CBoringInfo::*field) -> Take {
        return [record, field](const DvXml::LegacyElement&, const QString& text) { (*record).*field = text; };
    };
    // Stores the text, then files message under sub when a non-empty text fails test.
    auto storeTested = [this, record, id](QString CBoringInfo::*field, qint32 sub,
                                          std::function<bool(const QString&)> test, QString message) -> Take {
        // The text is stored before the test, so the record also keeps a value that fails. Empty
        // text is stored but gets no finding here.
        return [=, this](const DvXml::LegacyElement&, const QString& text) {
            (*record).*field = text;
            if (!text.isEmpty() && !test(text))
                Add(tag, sub, id, message);
        };
    };
    // Turns a condition on the number of decimal places into a test on text: "12.50" has 2 places,
    // so exactlyTwo accepts it and exactlyFour does not.
    auto decimals = [](auto accept) {
        return [accept](const QString& text) { return accept(mdlAppCommon::CountDecimalPlaces(text)); };
    };
    // A file name: the record keeps the name (wizard) or the path the check copy wrote beside it;
    // the name tests judge the name as written.
    auto fileName = [this, record, id](QString CBoringInfo::*field, qint32 sub, const QString& kindText,
                                       bool (*pattern)(const QString&), bool (*extension)(const QString&),
                                       const QString& extensionMessage) -> Take {
        return [=, this](const DvXml::LegacyElement& e, const QString& text) {
            // Runs before the empty test, so the field is also set when the element has no text.
            KeepFileName((*record).*field, e, text);
            if (text.isEmpty())
                return;
            const QString named = kindText + text + QStringLiteral("]");
            // The naming and extension tests are independent, so one name can get both findings.
            if (!pattern(text))
                Add(tag, sub, id, named + QStringLiteral("はファイル名命名規則に準拠していません。"));
            if (!extension(text))
                Add(tag, sub, id, named + extensionMessage);
        };
    };
    const QString eightDecimals = QStringLiteral("小数点以下は8桁以上記入します。");
    const QString fourDecimals = QStringLiteral("小数点以下は4桁で記入します。");
    const QString twoDecimals = QStringLiteral("小数点以下が2桁で記入されていません。");
    auto atLeastEight = decimals([](qint32 n) { return n >= 8; });
    auto exactlyFour = decimals([](qint32 n) { return n == 4; });
    auto exactlyTwo = decimals([](qint32 n) { return n == 2; });

    const QStringList& n = m_boringItemNames;
    const QStringList& p = m_lonLatPartNames;
    ItemRule lon, lat;
    if (m_standardType == 1) {
        // Type 1 writes each coordinate as a single decimal value, with at least eight places.
        lon = {n[2], 3,  longitude, {},
               1,    20, false,     storeTested(&CBoringInfo::Longitude, 3, atLeastEight, eightDecimals)};
        lat = {n[3], 4,  latitude, {},
               1,    20, false,    storeTested(&CBoringInfo::Latitude, 4, atLeastEight, eightDecimals)};
    } else if (m_standardType == 2) {
        // Type 2 splits each coordinate into three parts. Only the third is tested, for exactly
        // four decimals, under sub 21 for longitude and 24 for latitude. These follow from the
        // group's first number: 19 + 2 and 22 + 2.
        lon = DegreeGroup(n[2], 3, p.mid(0, 3), 19, longitude, store(&CBoringInfo::LongitudeDO),
                          store(&CBoringInfo::LongitudeFUN),
                          storeTested(&CBoringInfo::LongitudeBYO, 21, exactlyFour, fourDecimals));
        lat = DegreeGroup(n[3], 4, p.mid(3, 3), 22, latitude, store(&CBoringInfo::LatitudeDO),
                          store(&CBoringInfo::LatitudeFUN),
                          storeTested(&CBoringInfo::LatitudeBYO, 24, exactlyFour, fourDecimals));
    } else {
        // An unknown edition: longitude and latitude are only counted.
        lon = {n[2], 3, longitude};
        lat = {n[3], 4, latitude};
    }
    // Built anew for each boring, because the store functions are bound to this record and id. The
    // three file entries are groups that are not required themselves; the file name and software
    // name nested in them carry the switches.
    const QVector<ItemRule> rules = {
        {n[0], 1, name, {}, 6, 128, false, store(&CBoringInfo::BoringName)},
        {n[1], 2, number, {}, 1, 4, false, store(&CBoringInfo::BoringNo)},
        lon,
        lat,
        {n[4], 5, altitude, {}, 3, 10, false, storeTested(&CBoringInfo::Altitude, 5, exactlyTwo, twoDecimals)},
        {n[5], 6, length, {}, 3, 10, false, storeTested(&CBoringInfo::Length, 6, exactlyTwo, twoDecimals)},
        {n[6], 7, pillarKubun, {}, 4, 20, false, store(&CBoringInfo::PillarKubun)},
        {n[7],
         8,
         false,
         {},
         0,
         0,
         false,
         {},
         {{m_bedFileItemNames[0],
           11,
           dataFileName,
           {},
           2,
           12,
           false,
           fileName(&CBoringInfo::DataFileName, 11, QStringLiteral("ボーリング交換用データファイル["),
                    mdlXMLFileName::IsBedFileName, mdlXMLFileName::IsXmlFileName,
                    QStringLiteral("はXMLファイルではありません。"))},
          {m_bedFileItemNames[1], 12, dataSoftName, {}, 6, 128, false, store(&CBoringInfo::DataSoftName)}}},
        {n[8],
         9,
         false,
         {},
         0,
         0,
         false,
         {},
         {{m_logFileItemNames[0],
           13,
           pillarFileName,
           {},
           2,
           12,
           false,
           fileName(&CBoringInfo::PillarFileName, 13, QStringLiteral("電子柱状図ファイル["),
                    mdlXMLFileName::IsBoringLogFileName, mdlXMLFileName::IsBoringPdfFileName,
                    QStringLiteral("はPDFファイルではありません。"))},
          {m_logFileItemNames[1], 14, pillarSoftName, {}, 6, 128, false, store(&CBoringInfo::PillarSoftName)}}},
        {n[9],
         10,
         false,
         {},
         0,
         0,
         false,
         {},
         {{m_simpleLogFileItemNames[0],
           15,
           coPillarFileName,
           {},
           2,
           12,
           false,
           fileName(&CBoringInfo::CoPillarFileName, 15, QStringLiteral("電子簡略柱状図ファイル["),
                    mdlXMLFileName::IsBoringLogFileName, mdlXMLFileName::IsBoringP21FileName,
                    QStringLiteral("はSXF(P21)ファイルではありません。"))},
          {m_simpleLogFileItemNames[1],
           16,
           coPillarSoftName,
           {},
           6,
           128,
           false,
           store(&CBoringInfo::CoPillarSoftName)}}},
        {n[10], 17, boringComment, {}, 6, 128, false, store(&CBoringInfo::BoringComment)},
        // Slot 11 holds a name only in edition 2; an empty slot matches nothing and is never missing.
        {n[11],
         18,
         m_standardType == 2 && sokutikei,
         {},
         1,
         10,
         false,
         storeTested(
             &CBoringInfo::Sokutikei, 18,
             [](const QString& text) { return text == QLatin1String("0") || text == QLatin1String("1"); },
             QStringLiteral("測地系区分コードが正しくありません。"))},
    };
    WalkItems(element, rules, tag, id, contents);
    return true;
}

// Needs the records of a finished walk. False means that a search was cancelled, which also ends
// the check of the borings still to come; other failures are filed and the loop goes on.
bool CCheckXMLBoring::CheckNamedFiles() {
    if (m_boringInfoDts->Count() == 0)
        return true;
    // Lets Qt handle waiting events before the run through the files begins.
    QCoreApplication::processEvents();
    for (const auto& record : *m_boringInfoDts) {
        // The limit must match the number of entries in kFileKinds.
        for (int kind = 0; kind < 3; ++kind) {
            if (!CheckBoringFile(*record, kind))
                return false;
        }
    }
    return true;
}

// The result says whether to go on, not whether the file passed: only a cancelled search gives
// false.
bool CCheckXMLBoring::CheckBoringFile(const CBoringInfo& record, int kind) {
    const BoringFileKind& k = kFileKinds[kind];
    const QString name = record.*k.field;
    // A name that does not count as listed leaves nothing to look for, so this kind is passed over
    // without a finding.
    if (!Listed(name))
        return true;
    Status(QString::fromUtf8(k.status), name + QStringLiteral("をチェックしています..."));
    const QString kindText = QString::fromUtf8(k.kindText);
    QString path = NamedPath(m_xmlFolder + QLatin1Char('/') + QLatin1String(k.folder), name);
    const bool dateFlag = Flag(k.dateFlag, 0);
    // The content check is on by default for the data file alone; the two drawing files need their
    // switch to be set.
    const bool contentFlag = Flag(k.contentFlag, kind == 0 ? 1 : 0);
    switch (LocateFile(path)) {
    case Lookup::Cancelled:
        // Lookup findings are filed under the general file tag with id 0, so the name in the
        // message is what tells the file. Later findings use the tag of the kind and the boring's
        // id.
        Add(GeologyTag::BoringFile, 0, 0,
            kindText + name + QStringLiteral("]が見つかりません。読み込みを中止しました。"));
        return false;
    case Lookup::NotFound:
        Add(GeologyTag::BoringFile, 0, 0, kindText + name + QStringLiteral("]が見つかりません。"));
        return true;
    case Lookup::Found: break;
    }
    // A date outside the period is filed but does not prevent the content check.
    if (OutsidePeriod(dateFlag, path))
        Add(k.tag, 0, record.BoringID, kindText + name + QStringLiteral("]の最終更新日が工期内に収まっていません。"));
    if (!contentFlag)
        return true;
    if (kind == 0) {
        // A new checker for each file, so no state passes from one boring to the next. The setters
        // must come before CheckXML, since the walk files its findings under the boring's id and
        // compares dates with the period.
        CCheckXMLBED bed;
        bed.SetOwner(m_owner);
        bed.SetXMLFileOnly(m_xmlFileOnly);
        bed.SetXMLFile(path);
        bed.SetIgnoreAll(false);
        bed.SetKojiBeginDate(m_kojiBeginDate);
        bed.SetKojiEndDate(m_kojiEndDate);
        bed.SetBedID(record.BoringID);
        bed.SetErrorLogs(m_errorLogs);
        // A failed check becomes a finding of this boring, and the return of true lets the
        // remaining files be checked.
        if (!bed.CheckXML())
            Add(GeologyTag::BedFile, 0, record.BoringID,
                kindText + name + QStringLiteral("]のチェックに失敗しました。"));
        return true;
    }
    // The last argument is true only for the DRA file, so that the shared routine can tell it from
    // the LOG file.
    CheckContents(path, kindText, name, k.tag, record.BoringID, kind == 2);
    return true;
}

}  // namespace DvDCD2
