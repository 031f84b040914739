/*
 * Turns tables of value names into ordered sets, one per file kind and edition, and uses each set
 * three ways: to read stored numbers into a back-up array, to lay standard values into an
 * in-memory overlay, and to take them out again. Overlay and profile share one key form and one
 * mutex, which is not recursive, so code holding it must not call a function that takes it.
 * Restoring removes overlay keys by name and does not use the back-up arrays, so it needs the same
 * edition code as the write before it.
 */
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include "datacheck/engine/SettingKinds.h"
#include "platform/base/VbVal.h"
#include "common/basRegCtrl2.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <array>
#include <mutex>

namespace DvDCD2::mdlXMLCheckSetting {

namespace {

// A value that two editions share, with its place in each (-1: not in that edition).
struct EditionValue {
    const char* name;
    // Position in the old edition's set, independent of the row order in the table.
    int oldPlace;
    int newPlace;
    // The read defaults are what a back-up takes for a missing value; the standards are what
    // WriteDefault lays.
    qint32 readDefaultOld;
    qint32 readDefaultNew;
    qint32 standardOld;
    qint32 standardNew;
    // When true, WriteDefault ignores the standard value and lays the result of ContentStandard
    // instead.
    bool followsAllFileCheck;
};

// The map sorts the rows by their place in the chosen edition. With the old edition,
// IDGyomuRosenName (place 6) comes out before IDGyomuKikanBegin (place 7), although its row stands
// lower in the table. Two rows with the same place would leave only the later one.
ValueSet PickEdition(const EditionValue* table, int count, bool newer) {
    QMap<int, SettingValue> byPlace;
    for (int i = 0; i < count; ++i) {
        const EditionValue& v = table[i];
        const int place = newer ? v.newPlace : v.oldPlace;
        // A negative place means the edition lacks the value, so it is neither backed up nor laid
        // for that edition.
        if (place < 0)
            continue;
        SettingValue s;
        s.Name = QString::fromLatin1(v.name);
        s.ReadDefault = newer ? v.readDefaultNew : v.readDefaultOld;
        s.Standard = newer ? v.standardNew : v.standardOld;
        s.FollowsAllFileCheck = v.followsAllFileCheck;
        byPlace.insert(place, s);
    }
    // QMap hands its values out in ascending key order, which makes the place the index in the set
    // as long as the places run from 0 without a gap.
    return byPlace.values();
}

// Flag with the same read default and standard value in both editions.
constexpr EditionValue Flag(const char* name, int oldPlace, int newPlace, qint32 value) {
    return {name, oldPlace, newPlace, value, value, value, value, false};
}
// The zeros give the back-up its read default; the standard value is worked out only when the set
// is laid.
constexpr EditionValue Content(const char* name, int oldPlace, int newPlace) {
    return {name, oldPlace, newPlace, 0, 0, 0, 0, true};
}

// Rows stand in the order of the new edition, 33 values against 28 in the old one. The four
// coordinate rows are written out in full because they are 0 in the old edition and 1 in the new,
// which Flag cannot express.
const EditionValue kIndexValues[] = {
    Flag("IDGyomuTecris", 0, 0, 1),
    Flag("IDGyomuTecrisVer", -1, 1, 1),
    Flag("IDGyomuSekkeiCode", 1, 2, 1),
    Flag("IDGyomuName", 2, 3, 1),
    Flag("IDGyomuAddrCode", 3, 4, 0),
    Flag("IDGyomuAddr", 4, 5, 0),
    Flag("IDGyomuKikanBegin", 7, 6, 1),
    Flag("IDGyomuKikanEnd", 8, 7, 1),
    Flag("ICBasyoLand", -1, 8, 1),
    Flag("IDGyomuRosenCode", 5, 9, 0),
    Flag("IDGyomuRosenName", 6, 10, 0),
    Flag("IDBasyoDivision", -1, 11, 0),
    Flag("IDBasyoKasenCode", -1, 12, 0),
    Flag("IDBasyoLRCode", -1, 13, 0),
    Flag("IDBasyoSS", 9, 14, 0),
    Flag("IDBasyoSE", 10, 15, 0),
    Flag("IDBasyoKS", 11, 16, 0),
    Flag("IDBasyoKE", 12, 17, 0),
    {"IDBasyoWest", 13, 18, 0, 1, 0, 1, false},
    {"IDBasyoEast", 14, 19, 0, 1, 0, 1, false},
    {"IDBasyoNorth", 15, 20, 0, 1, 0, 1, false},
    {"IDBasyoSouth", 16, 21, 0, 1, 0, 1, false},
    Flag("IDSisetuName", 17, 22, 0),
    Flag("IDOrderCode", 18, 23, 1),
    Flag("IDOrderName", 19, 24, 1),
    Flag("IDCompName", 20, 25, 1),
    Flag("IDCompCode", 21, 26, 1),
    Flag("IDGyomuInfoNaiyo", 22, 27, 1),
    Flag("IDGyomuInfoCode", 23, 28, 1),
    Flag("IDGyomuInfoKkeyword", 24, 29, 1),
    Flag("IDGyomuInfoGaiyo", 25, 30, 1),
    Flag("IDReserve", 26, 31, 0),
    Flag("IDContensCheck", 27, 32, 1),
};

// The new edition adds a value at place 3 and another at place 10, so later places move up by one
// and then by two: RESoftwareName goes from 3 to 4, REOrgSoftwareName from 9 to 11.
const EditionValue kReportValues[] = {
    Flag("REName", 0, 0, 1),
    Flag("RESubTitle", 1, 1, 0),
    Flag("REFileName", 2, 2, 1),
    Flag("REFileNameJP", -1, 3, 0),
    Flag("RESoftwareName", 3, 4, 1),
    Flag("RESekkei", 4, 5, 0),
    Flag("RESeika", 5, 6, 0),
    Content("REFileCharacterCheck", 6, 7),
    Flag("REDateCheck", 7, 8, 0),
    Flag("REOrgName", 8, 9, 0),
    Flag("REOrgNameJP", -1, 10, 0),
    Flag("REOrgSoftwareName", 9, 11, 0),
    Content("REOrgFileCharacterCheck", 10, 12),
    Flag("REOrgDateCheck", 11, 13, 0),
    Flag("RECompNote", 12, 14, 0),
    Flag("REReserve", 13, 15, 0),
    Flag("REContensCheck", 14, 16, 1),
};

// Here the old edition is the larger, with 32 values against 25. DRZumenLayer is last in the old
// order (31) but sits at 11 in the new, so the places cannot be worked out by a fixed shift.
const EditionValue kDrawingValues[] = {
    Flag("DRDataCheck", 0, 0, 1),
    Flag("DRZumenName", 1, 1, 1),
    Flag("DRZumenFile", 2, 2, 1),
    Flag("DRMaker", 3, 3, 1),
    Flag("DRSoftwareName", 4, 4, 1),
    Flag("DRZumenRatio", 5, 5, 1),
    Flag("DRZumenNo", 6, 6, 1),
    Flag("DRTargetKosyu", -1, 7, 1),
    Flag("DRAddedZumenMark", -1, 8, 0),
    Flag("DRAddedZumenNote", -1, 9, 0),
    Flag("DRDateCheck", -1, 10, 0),
    Flag("DRBasyoSS", 7, -1, 0),
    Flag("DRBasyoSE", 8, -1, 0),
    Flag("DRBasyoKS", 9, -1, 0),
    Flag("DRBasyoKE", 10, -1, 0),
    Flag("DRBasyoWest", 11, -1, 0),
    Flag("DRBasyoEast", 12, -1, 0),
    Flag("DRBasyoNorth", 13, -1, 0),
    Flag("DRBasyoSouth", 14, -1, 0),
    Flag("DRPointDimension", 15, -1, 0),
    Flag("DRPointWest", 16, -1, 0),
    Flag("DRPointEast", 17, -1, 0),
    Flag("DRPointNorth", 18, -1, 0),
    Flag("DRPointSouth", 19, -1, 0),
    Flag("DRAddress", 20, -1, 0),
    Content("DRZumenLayer", 31, 11),
    Flag("DRBaseNecessary", -1, 12, 1),
    Flag("DRBasePointLand", -1, 13, 1),
    Flag("DRBasePointLatitude", 21, 14, 0),
    Flag("DRBasePointLongitude", 22, 15, 0),
    Flag("DRBasePointNo", 23, 16, 0),
    Flag("DRBasePointX", 24, 17, 0),
    Flag("DRBasePointY", 25, 18, 0),
    Flag("DRAddLayerName", -1, 19, 1),
    Flag("DRAddLayerNote", -1, 20, 0),
    Flag("DRCompNote", 26, 21, 0),
    Flag("DROrderNote", 27, 22, 0),
    Flag("DRFilePlace", 28, -1, 0),
    Flag("DRReserve", 29, 23, 0),
    Flag("DRContensCheck", 30, 24, 1),
};

// SVOtherFolderPath exists only in the new edition and moves each later place up by one.
// SVRankLevel is not in this table; the survey write and restore routines handle it by themselves.
const EditionValue kSurveyValues[] = {
    Flag("SVAreaNo", 0, 0, 1),
    Flag("SVAreaName", 1, 1, 0),
    Flag("SVBasyoWest", 2, 2, 0),
    Flag("SVBasyoEast", 3, 3, 0),
    Flag("SVBasyoNorth", 4, 4, 0),
    Flag("SVBasyoSouth", 5, 5, 0),
    Flag("SVPointDimension", 6, 6, 0),
    Flag("SVPointWest", 7, 7, 0),
    Flag("SVPointEast", 8, 8, 0),
    Flag("SVPointNorth", 9, 9, 0),
    Flag("SVPointSouth", 10, 10, 0),
    Flag("SVkubun", 11, 11, 1),
    Flag("SVSaikubun", 12, 12, 1),
    Flag("SVKirokuFolderPath", 13, 13, 1),
    Flag("SVSeikaFolderPath", 14, 14, 0),
    Flag("SVOtherFolderPath", -1, 15, 0),
    Flag("SVSurveyareaNo", 15, 16, 1),
    Flag("SVRank", 16, 17, 0),
    Flag("SVInfoLevel", 17, 18, 0),
    Flag("SVColorKind", 18, 19, 0),
    Flag("SVResolution", 19, 20, 0),
    Flag("SVAd", 20, 21, 0),
    Flag("SVNewRepair", 21, 22, 0),
    Flag("SVVolume", 22, 23, 0),
    Flag("SVDistance", 23, 24, 0),
    Flag("SVPointNum", 24, 25, 0),
    Flag("SVModelNum", 25, 26, 0),
    Flag("SVCompNote", 26, 27, 0),
    Flag("SVReserve", 27, 28, 0),
    Flag("SVContensCheck", 28, 29, 1),
};

// Places 7 to 10 of the old edition have no counterpart in the new one, so the values after them
// move down by four: SSFileName from 11 to 7, SSContensCheck from 19 to 15.
const EditionValue kSurvValues[] = {
    Flag("SSKubunFolderName", 0, 0, 1),    Flag("SSSeikaFolderName", 1, 1, 1),
    Flag("SSSaikubunFolderName", 2, 2, 0), Flag("SSSeikaName", 3, 3, 1),
    Flag("SSFileType", 4, 4, 1),           Flag("SSRecordFormat", 5, 5, 0),
    Flag("SSSoftwareName", 6, 6, 0),       Flag("SSSoftwareVersion", 7, -1, 0),
    Flag("SSSoftwareMakerName", 8, -1, 0), Flag("SSSoftwareMakerAddr", 9, -1, 0),
    Flag("SSSoftwareMakerTag", 10, -1, 0), Flag("SSFileName", 11, 7, 1),
    Flag("SSFileSubTitle", 12, 8, 0),      Content("SSFileCharacterCheck", 13, 9),
    Flag("SSFileDateCheck", 14, 10, 0),    Flag("SSCompNote", 15, 11, 0),
    Flag("SSReserve", 16, 12, 0),          Content("SSDocCharacterCheck", 17, 13),
    Flag("SSDocDateCheck", 18, 14, 0),     Flag("SSContensCheck", 19, 15, 1),
};

// The array length is deduced, so adding a row needs no count to be changed.
template <int N>
ValueSet Pick(const EditionValue (&table)[N], bool newer) {
    return PickEdition(table, N, newer);
}

// For sets without editions: the read default and the standard are the same number, and the value
// is written during a run unless the caller clears Written afterwards.
SettingValue Value(const QString& name, qint32 defaultValue) {
    SettingValue s;
    s.Name = name;
    s.ReadDefault = defaultValue;
    s.Standard = defaultValue;
    return s;
}

SettingValue ContentValue(const QString& name) {
    SettingValue s = Value(name, 0);
    s.FollowsAllFileCheck = true;
    return s;
}

// Index lists such as "9-11,13" -> the set of indexes.
QList<int> ParseIndexes(const char* list) {
    QList<int> result;
    // Skipping empty parts makes "" an empty list instead of the index 0 that toInt would give for
    // an empty text.
    const QStringList parts = QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QStringList range = part.trimmed().split(QLatin1Char('-'));
        const int first = range.value(0).toInt();
        // A part without a hyphen is a range of one. "9-11,13" gives 9, 10, 11 and then 13; a
        // range whose end is below its start adds nothing.
        const int last = range.size() > 1 ? range.value(1).toInt() : first;
        for (int i = first; i <= last; ++i)
            result.append(i);
    }
    return result;
}

// A family "prefix0" .. "prefix(count-1)": 1 for the listed indexes (or for the unlisted ones).
ValueSet Family(const QString& prefix, int count, const char* indexes, bool listedAreOn) {
    const QList<int> listed = ParseIndexes(indexes);
    ValueSet set;
    set.reserve(count);
    for (int i = 0; i < count; ++i) {
        const bool isListed = listed.contains(i);
        // Equality covers both directions: with listedAreOn true a listed index gets 1, with false
        // it gets 0, and the unlisted ones get the opposite. Listed indexes at or above count have
        // no effect.
        set.append(Value(prefix + QString::number(i), (isListed == listedAreOn) ? 1 : 0));
    }
    return set;
}

struct DataSheetKind {
    const char* code;
    // Number of items without the comment flag, which DataSheetSet adds as one more index.
    int items;
    // Indexes whose flag is 1, in the form ParseIndexes reads; "" leaves every flag of the kind at
    // 0.
    const char* onIndexes;
};

// The position in this table is the data sheet kind number, so the rows must not be sorted by
// code. The length 33 is tied to the range checks 0 to 32 and to the array in DataSheetSet.
const DataSheetKind kDataSheetKinds[33] = {
    {"A1202", 15, ""},
    {"A1203", 6, "5"},
    {"A1204", 114, "90-107"},
    {"B0132", 31, "10,11,20,27"},
    {"A1223", 20, "17"},
    {"A1205", 15, "11-13"},
    {"B0142", 10, ""},
    {"A1209", 24, "22,23"},
    {"B0151", 59, "54-56"},
    {"A1224", 17, "6,10"},
    {"A1225", 32, "5,7,15,27,28"},
    {"B0211", 19, ""},
    {"A1226", 11, "9,10"},
    {"B0231", 19, "12,18"},
    {"B0241", 36, "5,7"},
    {"B0051", 17, "2-4,13,14"},
    {"A1218", 55, "9-11,13,15,18,20-22,34,51,54"},
    {"A1217", 63, "7-9,11,19,37,43,46,49,60,61"},
    {"A1227", 23, "4,5,7,9,13,17-21"},
    {"A1216", 33, "11,12,14,20,27,28,31"},
    {"B0520", 41, "3,12,14,15,23,26,27,30"},
    {"B0521", 110, "1,10,11,16,18,60,91,92,98"},
    {"B0525", 59, "1,9,11,12,16,17,23,24,28-34,37-39,46,47"},
    {"B0527", 68, "0,2,16-18,39-41,50,55"},
    {"B0530", 50, "3,25-29,36,39,40,43"},
    {"B0541", 52, "1,7-9,11,12,16,17,21,22,25-28,34,35,37,39,40,43"},
    {"B0542", 95, "1,14,15,37,41-43,50,51,58,59,71"},
    {"B0550", 44, "3,12,14,16,17,25,28,29,32"},
    {"B0551", 66, "2,10-12,17-21,23,24,30,31,36,47,50"},
    {"B0560", 77, "1,2,7-11,13,14,16,21,22,36-41,44-46"},
    {"A1210", 29, "3,26,27"},
    {"A1228", 27, "9,15,17,25"},
    {"A1211", 68, "3,8,36,58,62-66"},
};

// ---- the overlay and the back-up arrays ----

QString OverlayKey(const QString& section, const QString& valueName) {
    // Lower-casing both parts makes look-ups ignore case. The separator keeps pairs apart that
    // would otherwise join to the same text, such as "ab" with "c" and "a" with "bc".
    return section.toLower() + QChar(0x1f) + valueName.toLower();
}

// The overlay and the profile are read by checks that run on helper threads beside the run's own,
// while the run may lay values (a geology check's guideline values): each use holds the lock.
std::mutex& TablesLock() {
    static std::mutex lock;
    return lock;
}

// Returns the bare table without locking. The caller must hold TablesLock for as long as it uses
// the reference or an iterator into it.
QHash<QString, QString>& Overlay() {
    static QHash<QString, QString> overlay = [] {
        QHash<QString, QString> made;
        // Room for some thousands of entries up front spares repeated rehashing, under the lock,
        // while a run lays its values.
        made.reserve(4096);
        return made;
    }();
    return overlay;
}

// Uses the same keys and the same lock as the overlay but is cleared separately, so a caller's
// choices outlive the end of a guideline run.
QHash<QString, QString>& Profile() {
    static QHash<QString, QString> profile;
    return profile;
}

// Holds the back-up arrays by kind, with the data sheet kind as a second index; it lives as long
// as the process.
SlotTable& Backups() {
    static SlotTable backups;
    return backups;
}

// The standard value of the content checks: 1 when AllFileCheck holds a non-zero number or a text
// that is no number, else 0.
qint32 ContentStandard() {
    // Goes through GetCheckSetting, so an AllFileCheck in the overlay or the profile counts before
    // the stored one. That call takes TablesLock, so this function must be called without it.
    const QVariant stored = GetCheckSetting(kSection, QStringLiteral("AllFileCheck"), 0);
    qint32 number = 0;
    if (!StoredNumber(stored.toString(), &number))
        return 1;
    return number != 0 ? 1 : 0;
}

// Reads the stored settings directly, past overlay and profile. A back-up made while standard
// values are laid therefore still records what is stored, and ReadDefault stands in for a missing
// value.
void Backup(const QString& section, const ValueSet& set, Kind kind, qint32 dataSheetKind = 0) {
    ReadNumbers(Backups().Of(kind, dataSheetKind), set, [&section](const SettingValue& v) {
        return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, section, v.Name, v.ReadDefault).toString();
    });
}

// Lays a single value that belongs to no set and takes the lock by itself, so it must not be
// called with the lock held. An entry already laid under the same key is replaced.
void Lay(const QString& section, const QString& name, qint32 value) {
    const std::lock_guard<std::mutex> locked(TablesLock());
    Overlay().insert(OverlayKey(section, name), QString::number(value));
}

// The text of a laid value: the guideline's values are nearly all 0 and 1, which share one text each
// instead of a new one a value (a check lays some thousands).
QString LaidText(qint32 value) {
    // QString shares its data between copies, so these two statics serve thousands of entries.
    // Other numbers, such as the 200 of CPCpicBorderPixel, get a text of their own.
    static const QString zero = QStringLiteral("0");
    static const QString one = QStringLiteral("1");
    return value == 0 ? zero : value == 1 ? one : QString::number(value);
}

// Works in two passes: constants first, then the values that follow AllFileCheck. The second needs
// ContentStandard, which takes the lock itself, so it can start only after the first pass has let
// go.
void WriteDefault(const QString& section, const ValueSet& set) {
    // The section's part of the keys, lower-cased once for the whole set.
    const QString sectionKey = OverlayKey(section, QString());
    bool hasContent = false;
    {
        const std::lock_guard<std::mutex> locked(TablesLock());
        for (const SettingValue& v : set) {
            // An unwritten value gets no overlay entry, so checkers fall through to the profile or
            // the stored setting.
            if (!v.Written)
                continue;
            if (v.FollowsAllFileCheck) {
                hasContent = true;
                continue;
            }
            Overlay().insert(sectionKey + v.Name.toLower(), LaidText(v.Standard));
        }
    }
    // Sets without content checks end here and spare the look-up of AllFileCheck.
    if (!hasContent)
        return;
    // Read once for the whole set. The number is fixed at this moment: a later change of
    // AllFileCheck does not reach entries already laid.
    const qint32 content = ContentStandard();
    const std::lock_guard<std::mutex> locked(TablesLock());
    for (const SettingValue& v : set) {
        if (v.Written && v.FollowsAllFileCheck)
            Overlay().insert(sectionKey + v.Name.toLower(), LaidText(content));
    }
}

// Removes the entries by name instead of putting old values back; the next read falls through to
// the profile or the stored value. Only names matter here, and removing a key that was never laid
// does nothing, so calling it twice is harmless.
void Restore(const QString& section, const ValueSet& set) {
    const QString sectionKey = OverlayKey(section, QString());
    const std::lock_guard<std::mutex> locked(TablesLock());
    for (const SettingValue& v : set)
        Overlay().remove(sectionKey + v.Name.toLower());
}

// One code from each photo edition is enough to get both section names: 2 for PHOTO02 and 9 for
// PHOTO03.
QStringList PhotoSections() { return {kSection, PhotoSection(2), PhotoSection(9)}; }

}  // namespace

// The code chooses the section here and the value table in IndexDSet. Both must change edition at
// the same codes, or one edition's values would be laid in the other's section. The same holds for
// the other pairs below.
QString IndexDSection(qint32 code) { return SectionOf(kSection, Kind::IndexD, code); }
QString ReportSection(qint32 code) { return SectionOf(kSection, Kind::Report, code); }
QString DrawingSection(qint32 code) { return SectionOf(kSection, Kind::Drawing, code); }
QString SurveySection(qint32 code) { return SectionOf(kSection, Kind::Survey, code); }
QString SurvSection(qint32 code) { return SectionOf(kSection, Kind::Surv, code); }
QString PhotoSection(qint32 code) { return SectionOf(kSection, Kind::Photo, code); }

// Only 4 and 5 pick the new edition; any other code, known or not, gets the old one.
ValueSet IndexDSet(qint32 code) { return Pick(kIndexValues, code == 4 || code == 5); }
ValueSet ReportSet(qint32 code) { return Pick(kReportValues, code == 4 || code == 5); }
// Drawings change edition at 5, not 4: code 4 means the new table for index and report but the old
// one here.
ValueSet DrawingSet(qint32 code) { return Pick(kDrawingValues, code == 5 || code == 6); }
ValueSet SurveySet(qint32 code) { return Pick(kSurveyValues, code == 2 || code == 3); }
ValueSet SurvSet(qint32 code) { return Pick(kSurvValues, code == 2 || code == 3); }

ValueSet PhotoSet(qint32 kojiNumberType) {
    const struct {
        const char* name;
        qint32 value;
    } values[] = {
        {"PHKojiNendo", 1},      {"PHKojiNumber", 1},      {"PHKojiKasen", 0},       {"PHKojiName", 1},
        {"PHKojiPlace", 1},      {"PHKojiDate", 0},        {"PHKojiOrder1", 1},      {"PHKojiOrder2", 0},
        {"PHKojiOrder3", 0},     {"PHKojiOrderCode", 1},   {"PHKojiComp", 1},        {"PHKojiCompCode", 0},
        {"PHKojiNumberType", 3}, {"PHPhotoBunrui", 1},     {"PHPhotoBunruiData", 1}, {"PHPhotoKubun", 1},
        {"PHPhotoKubunData", 1}, {"PHPhotoFolderData", 0}, {"PHPhotoTitle", 1},      {"PHPhotoPlace", 0},
        {"PHPhotoDateData", 0},  {"PHPhotoValue", 0},      {"PHPhotoPixels", 0},     {"PHPhotoFileType", 1},
        {"PHPhotoDraPixels", 0}, {"PHPhotoDraTitle", 1},   {"PHContensCheck", 1},    {"PHPhotoPixelsData", 80},
        {"PHDateCheck", 0},
    };
    ValueSet set;
    for (const auto& v : values)
        set.append(Value(QString::fromLatin1(v.name), v.value));
    // Index 12 is PHKojiNumberType, so no row may be added or removed above it. Only the standard
    // changes; the read default stays 3.
    set[12].Standard = kojiNumberType;
    return set;
}

ValueSet BoringSet() {
    ValueSet set = {
        Value("BOName", 1),
        Value("BONumber", 1),
        Value("BOLongitude", 1),
        Value("BOLatitude", 1),
        Value("BOAltitude", 1),
        Value("BOLength", 1),
        Value("BOPillarKubun", 1),
        Value("BOBoringComment", 0),
        Value("BODataFileName", 1),
        Value("BODataSoftName", 1),
        Value("BOPillarFileName", 1),
        Value("BOPillarSoftName", 1),
        Value("BOCoPillarFileName", 1),
        Value("BOCoPillarSoftName", 1),
        Value("BODaraFileCheck", 1),
        ContentValue("BOLogFileCheckCharacter"),
        ContentValue("BODraFileCheckCharacter"),
        Value("BODataFileDateCheck", 0),
        Value("BOLogFileDateCheck", 0),
        Value("BODraFileDateCheck", 0),
        Value("BOComment", 0),
        Value("BOContensCheck", 1),
        Value("BOSokutikei", 1),
    };
    // Index 14 is BODaraFileCheck; a row inserted above it would move the exception to another
    // value. It stays in the set, so back-ups still include it.
    set[14].Written = false;  // the user's choice stays in force during a run by the guideline
    return set;
}

ValueSet BedHyoudaiSet() {
    // The list names the flags that are off: BEDHyoudaiInfo0 gets 0 and BEDHyoudaiInfo1 gets 1.
    // BEDCheckDate follows as the 61st value.
    ValueSet set = Family(QStringLiteral("BEDHyoudaiInfo"), 60, "0,16-21,39-41,43,44,46,47,49,51,53-59", false);
    set.append(Value("BEDCheckDate", 0));
    return set;
}

ValueSet BedCoreSet() {
    // The list names the flags that are off. The adjacent literals join into one text, so the
    // comma at the end of each piece is needed; without it "127-129" and "144" would run together
    // into a wrong range.
    return Family(QStringLiteral("BEDCoreInfo"), 188,
                  "2,4-6,14-19,22,27-29,41-44,77,78,82,83,87,91,95,105,106,108,112,118,120,121,124,127-129,"
                  "144,148,149,156,159,164,168,179,187",
                  false);
}

ValueSet CorePicSet() {
    // The two values of 200 are numbers and not switches, so a reader must not treat the set as
    // flags of 0 and 1 alone.
    return {
        Value("CPFileName", 1),      Value("CPBoringName", 1),        Value("CPBoringNumber", 1),
        Value("CPUpDepth", 1),       Value("CPDownDepth", 1),         Value("CPShootDate", 0),
        Value("CPDateCheck", 0),     Value("CPShootTime", 0),         Value("CPSshootWeather", 0),
        Value("CPShootPlace", 0),    Value("CPPicComment", 0),        Value("CPFileTypeCheck", 1),
        Value("CPCpixelCheck", 0),   Value("CPRpixelCheck", 0),       Value("CPComment", 0),
        Value("CPContensCheck", 1),  Value("CPCpicBorderPixel", 200), Value("CPRpicBorderPixel", 200),
        Value("CPFileDateCheck", 0),
    };
}

ValueSet GrndTstSet() {
    // TEFileCharacterCheck is the one value here that follows AllFileCheck; the rest carry fixed
    // standards.
    return {
        Value("TEFolderName", 1),        Value("TEPointName", 1),
        Value("TEBedFileName", 0),       Value("TElongitude", 1),
        Value("TELatitude", 1),          Value("TEAltitude", 1),
        Value("TEPlaceComment", 0),      Value("TESheetFileName", 1),
        Value("TESheetExFileName", 0),   ContentValue("TEFileCharacterCheck"),
        Value("TEFileDateCheck", 0),     Value("TEJgsNumber", 0),
        Value("TEJisNumber", 0),         Value("TETestName", 1),
        Value("TESampleNumber", 0),      Value("TESamplingInfo", 0),
        Value("TEUpDepth", 0),           Value("TEDownDepth", 0),
        Value("TEStartDate", 1),         Value("TEEndDate", 1),
        Value("TETestDateCheck", 0),     Value("TETester", 1),
        Value("TETestComment", 0),       Value("TEComment", 0),
        Value("TEContensCheck", 1),      Value("TESokutikei", 1),
        Value("TESheetFileSoftName", 1), Value("TESheetExFileSoftName", 0),
        Value("TETestCode", 1),          Value("TEPictureFileName", 1),
        Value("TEPictureContents", 0),   Value("TEPixelCheck", 0),
        Value("TEPicDateCheck", 0),      Value("TEPicFileTypeCheck", 1),
    };
}

ValueSet StListSet() {
    // Here the list names the flags that are on: STResult0 to STResult7 get 1 and STResult8 gets
    // 0. The eight named values follow from index 67.
    ValueSet set = Family(QStringLiteral("STResult"), 67, "0-7,14-18,30", true);
    set += ValueSet{
        Value("STName", 1),       Value("STDate", 1),      Value("STDateCheck", 0), Value("STTantouName", 1),
        Value("STGyosyaName", 1), Value("STOrderName", 1), Value("STComment", 0),   Value("STContensCheck", 1),
    };
    return set;
}

ValueSet OthrFlsSet() {
    return {
        Value("BTFileName", 1),          Value("BTSoftWareName", 1), Value("BTSoftWareVersion", 0),
        Value("BTSoftWareMakerName", 0), Value("BTFileNaiyo", 1),    ContentValue("BTFileCheckCharacter"),
        Value("BTFileDateCheck", 0),     Value("BTOthrsComment", 0), Value("BTComment", 0),
        Value("BTContensCheck", 1),
    };
}

QString DataSheetCode(qint32 kind) {
    // Keeps a kind outside the table from reading past its ends; the caller gets a null text
    // instead.
    if (kind < 0 || kind > 32)
        return QString();
    return QString::fromLatin1(kDataSheetKinds[kind].code);
}

ValueSet DataSheetSet(qint32 kind) {
    // Outside the range the set is empty, so writing or restoring such a kind loops over nothing.
    if (kind < 0 || kind > 32)
        return {};
    // Built once: a check's settings bracket asks for every kind's set several times.
    static const std::array<ValueSet, 33> sets = [] {
        std::array<ValueSet, 33> built;
        for (int i = 0; i < 33; ++i) {
            // Kind 1, for example, has 6 items and the list "5": Family makes seven flags,
            // DataSheet_A1203_0 to DataSheet_A1203_6, of which only number 5 is 1.
            const DataSheetKind& k = kDataSheetKinds[i];
            // Items 0 .. N-1 and the comment flag N, which is 0 in every kind.
            built[i] = Family(QStringLiteral("DataSheet_") + QLatin1String(k.code) + QLatin1Char('_'), k.items + 1,
                              k.onIndexes, true);
        }
        return built;
    }();
    // The returned list shares its data with the stored one until somebody changes it, so repeated
    // calls stay cheap and a caller's changes do not reach the static array.
    return sets[kind];
}

ValueSet IndSet() {
    // The list names the flags that are off, so TInd2 is 0 and TInd4 is 1; INDCheckDate comes
    // last, at index 29.
    ValueSet set = Family(QStringLiteral("TInd"), 29, "2,3,18-23", false);
    set.append(Value("INDCheckDate", 0));
    return set;
}

ValueSet GrpSet() {
    // The list names the flags that are on, the opposite of IndSet: TGrp0 is 1 and TGrp1 is 0.
    return Family(QStringLiteral("TGrp"), 97, "0,2,5-8,12,15,17,24,25,26,27,32-34,39,40,58,64,65,69,73-76,82-84,90-92",
                  true);
}

QVariant GetCheckSetting(const QString& section, const QString& valueName, const QVariant& defaultValue) {
    {
        // Built before the lock is taken, so the text work does not hold up other threads.
        const QString key = OverlayKey(section, valueName);
        const std::lock_guard<std::mutex> locked(TablesLock());
        const auto it = Overlay().constFind(key);
        // Being present decides, not the value: a laid "0" is an answer and hides a stored 1. The
        // text is copied into the result before the lock is released.
        if (it != Overlay().constEnd())
            return it.value();
        const auto laid = Profile().constFind(key);
        if (laid != Profile().constEnd())
            return laid.value();
    }
    // Reached after the block has released the lock, so reading the store does not make other
    // threads wait.
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, section, valueName, defaultValue);
}

qint32 GetCheckLong(const QString& section, const QString& valueName, qint32 defaultValue) {
    // The default takes the same way through text as a found value. It replaces only a missing
    // value: a profile text such as "abc" gives 0 even when the default is 1.
    return VbVal::LongOf(VbVal::Val(GetCheckSetting(section, valueName, defaultValue).toString()));
}

bool HasOverlay(const QString& section, const QString& valueName) {
    const std::lock_guard<std::mutex> locked(TablesLock());
    // Looks at the overlay alone; a value that is only in the profile gives false.
    return Overlay().contains(OverlayKey(section, valueName));
}

void ClearOverlay() {
    const std::lock_guard<std::mutex> locked(TablesLock());
    // Takes away the laid values of all kinds at once, SVRankLevel among them, and leaves the
    // profile alone.
    Overlay().clear();
}

int OverlayCount() {
    const std::lock_guard<std::mutex> locked(TablesLock());
    // Counts entries, not names: after a photo write alone there are 87, from 29 values in each of
    // three sections.
    return Overlay().size();
}

void SetProfileValue(const QString& section, const QString& valueName, const QString& value) {
    const std::lock_guard<std::mutex> locked(TablesLock());
    // Replaces an earlier text under the same key. The new value stays hidden while the overlay
    // holds that key.
    Profile().insert(OverlayKey(section, valueName), value);
}

bool HasProfileValue(const QString& section, const QString& valueName) {
    const std::lock_guard<std::mutex> locked(TablesLock());
    return Profile().contains(OverlayKey(section, valueName));
}

void RemoveProfileValue(const QString& section, const QString& valueName) {
    const std::lock_guard<std::mutex> locked(TablesLock());
    // The next read falls back to the stored value, unless the overlay holds the key; an absent
    // key is ignored.
    Profile().remove(OverlayKey(section, valueName));
}

void ClearProfile() {
    const std::lock_guard<std::mutex> locked(TablesLock());
    Profile().clear();
}

int ProfileCount() {
    const std::lock_guard<std::mutex> locked(TablesLock());
    return Profile().size();
}

// Returned by value, so changing the result leaves the kept array as it is.
QVector<qint32> BackupArray(Kind kind, qint32 dataSheetKind) { return Backups().Of(kind, dataSheetKind); }

void BackupIndexDSetting(qint32 code) { Backup(IndexDSection(code), IndexDSet(code), Kind::IndexD); }
void WriteDefaultIndexDSetting(qint32 code) { WriteDefault(IndexDSection(code), IndexDSet(code)); }
// Needs the code that was given to the write: after a write with 4, a restore with 2 would look in
// INDEX_D02 and leave the entries of INDEX_D03 in force.
void RestoreIndexDSetting(qint32 code) { Restore(IndexDSection(code), IndexDSet(code)); }

// Both editions use the one array of the kind, so what it holds depends on the code of the call
// that filled it.
void BackupReportSetting(qint32 code) { Backup(ReportSection(code), ReportSet(code), Kind::Report); }
void WriteDefaultReportSetting(qint32 code) { WriteDefault(ReportSection(code), ReportSet(code)); }
void RestoreReportSetting(qint32 code) { Restore(ReportSection(code), ReportSet(code)); }

void BackupDrawingSetting(qint32 code) { Backup(DrawingSection(code), DrawingSet(code), Kind::Drawing); }
void WriteDefaultDrawingSetting(qint32 code) { WriteDefault(DrawingSection(code), DrawingSet(code)); }
void RestoreDrawingSetting(qint32 code) { Restore(DrawingSection(code), DrawingSet(code)); }

void BackupPhotoSetting() { Backup(kSection, PhotoSet(), Kind::Photo); }
void WriteDefaultPhotoSetting(qint32 kojiNumberType) {
    // The same set is laid three times under different section keys, so a checker finds it
    // whichever of the sections it reads.
    for (const QString& section : PhotoSections())
        WriteDefault(section, PhotoSet(kojiNumberType));
}
void RestorePhotoSetting() {
    // The number type does not matter for taking values away, since only the names are used; the
    // default argument will do.
    for (const QString& section : PhotoSections())
        Restore(section, PhotoSet());
}

void BackupSurveySetting(qint32 code) { Backup(SurveySection(code), SurveySet(code), Kind::Survey); }
void WriteDefaultSurveySetting(qint32 code) {
    WriteDefault(SurveySection(code), SurveySet(code));
    // Laid apart because the set does not contain it. The restore routine has to remove it
    // separately for the same reason.
    Lay(SurveySection(code), QStringLiteral("SVRankLevel"), 1);
}
void RestoreSurveySetting(qint32 code) {
    // Takes and releases the lock itself, so it must run before the guard below; with the order
    // reversed the thread would wait for its own lock.
    Restore(SurveySection(code), SurveySet(code));
    // The grade level the run asked for goes with the run; the user's own value stays as stored.
    const std::lock_guard<std::mutex> locked(TablesLock());
    Overlay().remove(OverlayKey(SurveySection(code), QStringLiteral("SVRankLevel")));
}

void BackupSurvSetting(qint32 code) { Backup(SurvSection(code), SurvSet(code), Kind::Surv); }
void WriteDefaultSurvSetting(qint32 code) { WriteDefault(SurvSection(code), SurvSet(code)); }
void RestoreSurvSetting(qint32 code) { Restore(SurvSection(code), SurvSet(code)); }

// From here on the kinds have no edition and share one section. Their value names must therefore
// differ between kinds, or restoring one kind would take away values laid for another.
void BackupBoringSetting() { Backup(kSection, BoringSet(), Kind::Boring); }
void WriteDefaultBoringSetting() { WriteDefault(kSection, BoringSet()); }
void RestoreBoringSetting() { Restore(kSection, BoringSet()); }

void BackupBedHyoudaiSetting() { Backup(kSection, BedHyoudaiSet(), Kind::BedHyoudai); }
void WriteDefaultBedHyoudaiSetting() { WriteDefault(kSection, BedHyoudaiSet()); }
void RestoreBedHyoudaiSetting() { Restore(kSection, BedHyoudaiSet()); }

void BackupBedCoreSetting() { Backup(kSection, BedCoreSet(), Kind::BedCore); }
void WriteDefaultBedCoreSetting() { WriteDefault(kSection, BedCoreSet()); }
void RestoreBedCoreSetting() { Restore(kSection, BedCoreSet()); }

void BackupCorePicSetting() { Backup(kSection, CorePicSet(), Kind::CorePic); }
void WriteDefaultCorePicSetting() { WriteDefault(kSection, CorePicSet()); }
void RestoreCorePicSetting() { Restore(kSection, CorePicSet()); }

void BackupGrndTstSetting() { Backup(kSection, GrndTstSet(), Kind::GrndTst); }
// TEFileCharacterCheck takes its value from AllFileCheck at the time of this call.
void WriteDefaultGrndTstSetting() { WriteDefault(kSection, GrndTstSet()); }
void RestoreGrndTstSetting() { Restore(kSection, GrndTstSet()); }

void BackupStListSetting() { Backup(kSection, StListSet(), Kind::StList); }
void WriteDefaultStListSetting() { WriteDefault(kSection, StListSet()); }
void RestoreStListSetting() { Restore(kSection, StListSet()); }

void BackupOthrFlsSetting() { Backup(kSection, OthrFlsSet(), Kind::OthrFls); }
void WriteDefaultOthrFlsSetting() { WriteDefault(kSection, OthrFlsSet()); }
void RestoreOthrFlsSetting() { Restore(kSection, OthrFlsSet()); }

void BackupDataSheetSetting(qint32 kind) {
    // The check is needed here because the kind also selects an array in the back-up table, which
    // an empty set would not prevent.
    if (kind >= 0 && kind <= 32)
        Backup(kSection, DataSheetSet(kind), Kind::DataSheet, kind);
}
// No range check is needed: DataSheetSet gives an empty set for an unknown kind, and nothing is
// laid.
void WriteDefaultDataSheetSetting(qint32 kind) { WriteDefault(kSection, DataSheetSet(kind)); }
void RestoreDataSheetSetting(qint32 kind) { Restore(kSection, DataSheetSet(kind)); }

void BackupIndSetting() { Backup(kSection, IndSet(), Kind::Ind); }
void WriteDefaultIndSetting() { WriteDefault(kSection, IndSet()); }
void RestoreIndSetting() { Restore(kSection, IndSet()); }

void BackupGrpSetting() { Backup(kSection, GrpSet(), Kind::Grp); }
// The set has no content check, so the write ends after its first pass.
void WriteDefaultGrpSetting() { WriteDefault(kSection, GrpSet()); }
void RestoreGrpSetting() { Restore(kSection, GrpSet()); }

}  // namespace DvDCD2::mdlXMLCheckSetting
