/*
 * Pins down the tables of check settings for the kinds and editions of files, and the overlay that
 * puts guideline values over the user's stored ones. A backup call reads stored values into an
 * array, a write-default call lays the standard values in the overlay, GetCheckLong sees the
 * overlay first, and a restore call takes it away again. The settings store stays untouched
 * throughout, which the tests prove by comparing snapshots. CheckSettingsStep does the same for a
 * group of kinds, for as long as the step is open.
 */
#include "tests/datacheck/DataCheckTestUtil.h"
#include "common/basRegCtrl2.h"
#include "datacheck/engine/CheckSettingsStep.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace DvDCD2;

using namespace mdlXMLCheckSetting;

namespace {

// Plays the user's part: the value goes into the settings store itself, not into the overlay, and
// so survives ClearOverlay.
void StoreSetting(const QString& section, const QString& name, const QString& value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, section, name, value);
}

QString Stored(const QString& section, const QString& name) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, section, name, QStringLiteral("<none>")).toString();
}

// Positions matter because BackupArray uses the same ones. The result is -1 when the name is
// absent, so a caller that indexes with it directly has to know the name is in the set.
int IndexOf(const ValueSet& set, const QString& name) {
    for (int i = 0; i < set.size(); ++i) {
        if (set[i].Name == name)
            return i;
    }
    return -1;
}

// The overlay is shared by the whole process, so values laid by one test would be read by the next
// one without the clearing.
class CheckSettings : public ::testing::Test {
protected:
    void TearDown() override { ClearOverlay(); }
};

}  // namespace

TEST_F(CheckSettings, EditionSetsHaveTheirSizesAndSections) {
    struct Row {
        const char* what;
        int size;
        QString section;
        int expectedSize;
        QString expectedSection;
    };
    // Several edition numbers share one table: index 4 and 5 both use INDEX_D03 with 33 values,
    // index 0 and 1 both use INDEX_D02 with 28. The kinds from "photo" on are listed with the
    // common section "xmlchkd".
    const Row rows[] = {
        {"index 4", int(IndexDSet(4).size()), IndexDSection(4), 33, "xmlchkd\\INDEX_D03"},
        {"index 5", int(IndexDSet(5).size()), IndexDSection(5), 33, "xmlchkd\\INDEX_D03"},
        {"index 1", int(IndexDSet(1).size()), IndexDSection(1), 28, "xmlchkd\\INDEX_D02"},
        {"index 0", int(IndexDSet(0).size()), IndexDSection(0), 28, "xmlchkd\\INDEX_D02"},
        {"report 4", int(ReportSet(4).size()), ReportSection(4), 17, "xmlchkd\\REPORT03"},
        {"report 2", int(ReportSet(2).size()), ReportSection(2), 15, "xmlchkd\\REPORT02"},
        {"drawing 6", int(DrawingSet(6).size()), DrawingSection(6), 25, "xmlchkd\\DRAWING03"},
        {"drawing 3", int(DrawingSet(3).size()), DrawingSection(3), 32, "xmlchkd\\DRAWING02"},
        {"survey 3", int(SurveySet(3).size()), SurveySection(3), 30, "xmlchkd\\SURVEY02"},
        {"survey 1", int(SurveySet(1).size()), SurveySection(1), 29, "xmlchkd\\SURVEY01"},
        {"surv 2", int(SurvSet(2).size()), SurvSection(2), 16, "xmlchkd\\SURV02"},
        {"surv 0", int(SurvSet(0).size()), SurvSection(0), 20, "xmlchkd\\SURV01"},
        {"photo", int(PhotoSet().size()), kSection, 29, "xmlchkd"},
        {"boring", int(BoringSet().size()), kSection, 23, "xmlchkd"},
        {"bed title", int(BedHyoudaiSet().size()), kSection, 61, "xmlchkd"},
        {"bed core", int(BedCoreSet().size()), kSection, 188, "xmlchkd"},
        {"core photo", int(CorePicSet().size()), kSection, 19, "xmlchkd"},
        {"ground test", int(GrndTstSet().size()), kSection, 34, "xmlchkd"},
        {"result list", int(StListSet().size()), kSection, 75, "xmlchkd"},
        {"other files", int(OthrFlsSet().size()), kSection, 10, "xmlchkd"},
        {"title", int(IndSet().size()), kSection, 30, "xmlchkd"},
        {"graph", int(GrpSet().size()), kSection, 97, "xmlchkd"},
    };
    // The label goes with each failure, since the line number is the same for every row.
    for (const Row& r : rows) {
        EXPECT_EQ(r.size, r.expectedSize) << r.what;
        EXPECT_EQ(r.section, r.expectedSection) << r.what;
    }
    EXPECT_EQ(PhotoSection(9), QStringLiteral("xmlchkd\\PHOTO03"));
    EXPECT_EQ(PhotoSection(2), QStringLiteral("xmlchkd\\PHOTO02"));
}

TEST_F(CheckSettings, EditionOrderAndDefaultsDiffer) {
    const ValueSet d02 = IndexDSet(1);
    const ValueSet d03 = IndexDSet(4);
    // The same name sits at 7 in one edition and at 6 in the other, and ICBasyoLand is missing
    // from the older one. A position is therefore valid just within the edition it was looked up
    // in.
    EXPECT_EQ(IndexOf(d02, "IDGyomuKikanBegin"), 7);
    EXPECT_EQ(IndexOf(d03, "IDGyomuKikanBegin"), 6);
    EXPECT_EQ(IndexOf(d03, "ICBasyoLand"), 8);
    EXPECT_EQ(IndexOf(d02, "ICBasyoLand"), -1);
    // The standard value depends on the edition too: this check is off in the older set and on in
    // the newer one.
    EXPECT_EQ(d02[IndexOf(d02, "IDBasyoWest")].Standard, 0);
    EXPECT_EQ(d03[IndexOf(d03, "IDBasyoWest")].Standard, 1);
    EXPECT_EQ(IndexOf(DrawingSet(2), "DRZumenLayer"), 31);
    EXPECT_EQ(IndexOf(DrawingSet(5), "DRZumenLayer"), 11);
    EXPECT_EQ(IndexOf(SurveySet(1), "SVkubun"), 11);
    EXPECT_EQ(PhotoSet()[27].Name, QStringLiteral("PHPhotoPixelsData"));
    EXPECT_EQ(PhotoSet()[27].Standard, 80);
    // The argument passed to PhotoSet becomes the standard value of entry 12. It is not an edition
    // that selects another table.
    EXPECT_EQ(PhotoSet(7)[12].Standard, 7);
    EXPECT_EQ(CorePicSet()[16].Standard, 200);
    const ValueSet bed = BedHyoudaiSet();
    EXPECT_EQ(bed[0].Standard, 0);
    EXPECT_EQ(bed[1].Standard, 1);
    EXPECT_EQ(bed[60].Name, QStringLiteral("BEDCheckDate"));
    const ValueSet st = StListSet();
    // Neighbouring entries with different standard values mark where a run of ones ends, so a
    // table shifted by one position fails here.
    EXPECT_EQ(st[30].Standard, 1);
    EXPECT_EQ(st[31].Standard, 0);
    EXPECT_EQ(st[67].Name, QStringLiteral("STName"));
    const ValueSet grp = GrpSet();
    EXPECT_EQ(grp[58].Standard, 1);
    EXPECT_EQ(grp[57].Standard, 0);
    EXPECT_EQ(IndSet()[2].Standard, 0);
    EXPECT_EQ(IndSet()[4].Standard, 1);
}

TEST_F(CheckSettings, DataSheetSetsHoldEveryValueOfEveryKind) {
    int total = 0;
    // Kinds run from 0 to 32, which makes 33 tables. The sum catches an entry lost or doubled in
    // any of them, and the checks on the last names catch a wrong order at the ends.
    for (int kind = 0; kind <= 32; ++kind)
        total += DataSheetSet(kind).size();
    EXPECT_EQ(total, 1438);
    EXPECT_EQ(DataSheetSet(0).last().Name, QStringLiteral("DataSheet_A1202_15"));
    EXPECT_EQ(DataSheetSet(32).last().Name, QStringLiteral("DataSheet_A1211_68"));
    EXPECT_EQ(DataSheetSet(32).last().Standard, 0);
    EXPECT_EQ(DataSheetSet(2)[90].Standard, 1);
    EXPECT_EQ(DataSheetSet(2)[89].Standard, 0);
    // A kind outside the range gives an empty set, not an error. The backup and write calls below
    // therefore have nothing to work on and leave both overlay and store as they were.
    EXPECT_TRUE(DataSheetSet(33).isEmpty());
    EXPECT_TRUE(DataSheetSet(-1).isEmpty());
    const auto before = DcTest::SettingsSnapshot();
    BackupDataSheetSetting(33);
    WriteDefaultDataSheetSetting(-1);
    EXPECT_EQ(OverlayCount(), 0);
    EXPECT_EQ(DcTest::SettingsSnapshot(), before);
}

TEST_F(CheckSettings, StandardValuesAreSeenByReadersButNeverStored) {
    // Both are stored as 0 while the guideline's value is 1, so stored and laid values can be told
    // apart.
    StoreSetting("xmlchkd\\INDEX_D03", "IDBasyoWest", "0");
    StoreSetting("xmlchkd\\INDEX_D03", "IDGyomuTecris", "0");
    const auto before = DcTest::SettingsSnapshot();

    // Backup comes before the write so that the array holds the user's values; the array is looked
    // at after the restore.
    BackupIndexDSetting(4);
    WriteDefaultIndexDSetting(4);
    // The fallback is 0 and the expected value 1, so the result can come neither from the fallback
    // nor from the store.
    EXPECT_EQ(GetCheckLong("xmlchkd\\INDEX_D03", "IDBasyoWest", 0), 1);
    EXPECT_EQ(GetCheckLong("xmlchkd\\INDEX_D03", "IDGyomuTecris", 0), 1);
    // Writing for edition 4 touches the section of that edition and leaves the older one alone.
    EXPECT_FALSE(HasOverlay("xmlchkd\\INDEX_D02", "IDBasyoWest"));
    EXPECT_EQ(DcTest::SettingsSnapshot(), before);

    // Restoring takes the laid values away and writes nothing back, since the store was not
    // changed in the first place. The fallback of 1 below shows that the 0 is really read from the
    // store.
    RestoreIndexDSetting(4);
    EXPECT_EQ(OverlayCount(), 0);
    EXPECT_EQ(GetCheckLong("xmlchkd\\INDEX_D03", "IDBasyoWest", 1), 0);
    EXPECT_EQ(DcTest::SettingsSnapshot(), before);
    EXPECT_EQ(BackupArray(Kind::IndexD)[18], 0);  // IDBasyoWest as stored
    EXPECT_EQ(BackupArray(Kind::IndexD)[1], 1);   // IDGyomuTecrisVer missing: read default
}

TEST_F(CheckSettings, ContentChecksFollowAllFileCheck) {
    struct Case {
        const char* stored;  // nullptr = missing
        int expected;
    };
    // The missing case has to come first: once a later row has stored AllFileCheck, nothing in the
    // loop removes it. "5" and "abc" both count as on, so anything stored here other than "0"
    // turns the content checks on as 1.
    const Case cases[] = {{nullptr, 0}, {"0", 0}, {"1", 1}, {"5", 1}, {"abc", 1}};
    for (const Case& c : cases) {
        if (c.stored)
            StoreSetting("xmlchkd", "AllFileCheck", c.stored);
        // Laid again in every turn, after the switch is stored, because the content checks take
        // their value from it.
        WriteDefaultReportSetting(4);
        WriteDefaultDrawingSetting(5);
        WriteDefaultSurvSetting(3);
        WriteDefaultBoringSetting();
        WriteDefaultGrndTstSetting();
        WriteDefaultOthrFlsSetting();
        const char* what = c.stored ? c.stored : "missing";
        // The fallback 9 is neither of the expected values, so a name that was not laid at all
        // fails as well.
        EXPECT_EQ(GetCheckLong("xmlchkd\\REPORT03", "REFileCharacterCheck", 9), c.expected) << what;
        EXPECT_EQ(GetCheckLong("xmlchkd\\REPORT03", "REOrgFileCharacterCheck", 9), c.expected) << what;
        EXPECT_EQ(GetCheckLong("xmlchkd\\DRAWING03", "DRZumenLayer", 9), c.expected) << what;
        EXPECT_EQ(GetCheckLong("xmlchkd\\SURV02", "SSFileCharacterCheck", 9), c.expected) << what;
        EXPECT_EQ(GetCheckLong("xmlchkd\\SURV02", "SSDocCharacterCheck", 9), c.expected) << what;
        EXPECT_EQ(GetCheckLong("xmlchkd", "BOLogFileCheckCharacter", 9), c.expected) << what;
        EXPECT_EQ(GetCheckLong("xmlchkd", "BODraFileCheckCharacter", 9), c.expected) << what;
        EXPECT_EQ(GetCheckLong("xmlchkd", "TEFileCharacterCheck", 9), c.expected) << what;
        EXPECT_EQ(GetCheckLong("xmlchkd", "BTFileCheckCharacter", 9), c.expected) << what;
        // Without this the next turn could pass on values left over from the one before.
        ClearOverlay();
    }
}

TEST_F(CheckSettings, ValuesOutsideTheSetsKeepTheUsersChoice) {
    // This name and TEPicBorderPixel are not part of the sets, so laying the guideline values
    // leaves the user's numbers visible.
    StoreSetting("xmlchkd", "BODaraFileCheck", "0");
    // The same name exists in two sections. In "xmlchkd" it is the user's switch and keeps its 0;
    // in DRAWING03 it is a value of the drawing set and is laid as 1.
    StoreSetting("xmlchkd", "DRDataCheck", "0");
    StoreSetting("xmlchkd", "TEPicBorderPixel", "55");
    // SVRankLevel is laid as 1 over the stored 7. After the restore the 7 is read again, and the
    // store held it the whole time.
    StoreSetting("xmlchkd\\SURVEY02", "SVRankLevel", "7");
    StoreSetting("xmlchkd\\SURVEY02", "SVDocDateCheck", "1");
    WriteDefaultBoringSetting();
    WriteDefaultDrawingSetting(5);
    WriteDefaultGrndTstSetting();
    WriteDefaultSurveySetting(3);
    EXPECT_EQ(GetCheckLong("xmlchkd", "BODaraFileCheck", 1), 0);
    EXPECT_EQ(GetCheckLong("xmlchkd", "DRDataCheck", 1), 0);  // the switch, not the drawing value
    EXPECT_EQ(GetCheckLong("xmlchkd\\DRAWING03", "DRDataCheck", 0), 1);
    EXPECT_EQ(GetCheckLong("xmlchkd", "TEPicBorderPixel", 200), 55);
    EXPECT_EQ(GetCheckLong("xmlchkd\\SURVEY02", "SVDocDateCheck", 0), 1);
    EXPECT_EQ(GetCheckLong("xmlchkd\\SURVEY02", "SVRankLevel", 0), 1);  // the run asks for the grade level
    RestoreSurveySetting(3);
    EXPECT_EQ(Stored("xmlchkd\\SURVEY02", "SVRankLevel"), QStringLiteral("7"));
    EXPECT_EQ(GetCheckLong("xmlchkd\\SURVEY02", "SVRankLevel", 0), 7);
}

TEST_F(CheckSettings, PhotoStandardValuesReachEveryPhotoSection) {
    StoreSetting("xmlchkd\\PHOTO03", "PHPhotoPixelsData", "10");
    StoreSetting("xmlchkd\\PHOTO02", "PHPhotoFileType", "0");
    BackupPhotoSetting();
    // The one call has to reach three sections: PHOTO03, PHOTO02 and the common "xmlchkd". Its
    // argument comes back as PHKojiNumberType, here 3.
    WriteDefaultPhotoSetting(3);
    EXPECT_EQ(GetCheckLong("xmlchkd\\PHOTO03", "PHPhotoPixelsData", 0), 80);
    EXPECT_EQ(GetCheckLong("xmlchkd\\PHOTO02", "PHPhotoFileType", 0), 1);
    EXPECT_EQ(GetCheckLong("xmlchkd", "PHKojiNumberType", 0), 3);
    // Takes no edition either, and removes the values from all of these sections, as the count of
    // 0 confirms.
    RestorePhotoSetting();
    EXPECT_EQ(GetCheckLong("xmlchkd\\PHOTO03", "PHPhotoPixelsData", 0), 10);
    EXPECT_EQ(OverlayCount(), 0);
}

TEST_F(CheckSettings, BackupKeepsThePreviousNumberForTextThatIsNoNumber) {
    StoreSetting("xmlchkd\\REPORT03", "REName", "0");
    // The first backup puts a 0 in slot 0. The array keeps its content between calls, so the
    // second backup finds that 0 there when it meets "abc" and leaves it.
    BackupReportSetting(4);
    EXPECT_EQ(BackupArray(Kind::Report)[0], 0);
    StoreSetting("xmlchkd\\REPORT03", "REName", "abc");
    // Spaces around the digits are accepted: " 12 " is backed up as 12, while "abc" is no number
    // at all.
    StoreSetting("xmlchkd\\REPORT03", "RESubTitle", " 12 ");
    BackupReportSetting(4);
    EXPECT_EQ(BackupArray(Kind::Report)[0], 0);
    EXPECT_EQ(BackupArray(Kind::Report)[1], 12);
    EXPECT_EQ(BackupArray(Kind::Report)[16], 1);  // REContensCheck missing: read default
}

// The start's own settings step: the guideline's values of the kinds whose switch is on, laid for the
// step's length only, never stored.
TEST_F(CheckSettings, SettingsStepLaysTheFollowedKindsAndTakesThemAway) {
    StoreSetting("xmlchkd", "IDDataCheck", "0");  // the index by the user's own settings
    StoreSetting("xmlchkd\\INDEX_D03", "IDBasyoWest", "0");
    StoreSetting("xmlchkd\\REPORT03", "REName", "0");
    const auto before = DcTest::SettingsSnapshot();
    {
        // With these editions the values belong to INDEX_D03, REPORT03 and SURVEY02, the sections
        // read below. The block ends the step: its destructor takes the laid values away without a
        // call to Close.
        CheckSettingsStep step({4, 5, 3});
        EXPECT_FALSE(step.FollowsGuideline(0));
        EXPECT_TRUE(step.FollowsGuideline(1));  // a missing switch follows the guideline
        QList<int> told;
        step.Open([&told](int kind) { told << kind; });
        // The callback is told of every kind, also of the index, whose switch is off and whose
        // values are not laid. A progress display can therefore count on a fixed number of calls.
        EXPECT_EQ(told.size(), CheckSettingsStep::kKinds);
        EXPECT_EQ(GetCheckLong("xmlchkd\\INDEX_D03", "IDBasyoWest", 9), 0);  // the user's
        EXPECT_EQ(GetCheckLong("xmlchkd\\REPORT03", "REName", 9), 1);        // the guideline's
        EXPECT_EQ(GetCheckLong("xmlchkd\\SURVEY02", "SVRankLevel", 9), 1);
        EXPECT_EQ(DcTest::SettingsSnapshot(), before);
    }
    EXPECT_EQ(OverlayCount(), 0);
    EXPECT_EQ(GetCheckLong("xmlchkd\\REPORT03", "REName", 9), 0);
    EXPECT_EQ(DcTest::SettingsSnapshot(), before);
}

// A check that leaves the geology kinds until its first geology file reads the stored values of
// those kinds before then, the guideline's after.
TEST_F(CheckSettings, SettingsStepLaysTheGeologyKindsWhenAsked) {
    StoreSetting("xmlchkd\\REPORT03", "REName", "0");
    CheckSettingsStep step({4, 5, 3});
    QList<int> told;
    // The callback still reports the full number of kinds, although the geology values are not
    // laid yet.
    step.Open([&told](int kind) { told << kind; }, CheckSettingsStep::Geology::WhenChecked);
    EXPECT_EQ(told.size(), CheckSettingsStep::kKinds);
    EXPECT_EQ(GetCheckLong("xmlchkd\\REPORT03", "REName", 9), 1);
    // The fallback of 9 comes back: the value is neither stored nor laid at this point. After
    // LayGeology the same call gives the guideline's 0.
    EXPECT_EQ(GetCheckLong("xmlchkd", "DataSheet_A1211_68", 9), 9);
    EXPECT_EQ(GetCheckLong("xmlchkd", "TGrp96", 9), 9);
    step.LayGeology();
    EXPECT_EQ(GetCheckLong("xmlchkd", "DataSheet_A1211_68", 9), 0);
    EXPECT_EQ(GetCheckLong("xmlchkd", "TGrp96", 9), 0);
    // Closed by hand here, and the destructor still runs at the end of the test, so closing has to
    // bear being done twice.
    step.Close();
    EXPECT_EQ(OverlayCount(), 0);
}

// The geology kinds are laid while a photo check made beside the run reads its settings: the reader
// sees its value throughout (a sanitized build catches a table read while it grows).
TEST_F(CheckSettings, LaidValuesAreReadBesideTheLaying) {
    StoreSetting("xmlchkd\\PHOTO03", "PHContensCheck", "1");
    CheckSettingsStep step({4, 5, 3});
    step.Open([](int) {}, CheckSettingsStep::Geology::WhenChecked);
    // Has to be set before the reader starts, because the reader expects 1 from its first pass on.
    SetProfileValue("xmlchkd", "BesideFirst", "1");
    std::atomic<bool> done{false};
    // A plain int is enough: the reader thread alone writes it, and it is read after join, which
    // orders the two accesses.
    int wrong = 0;
    // Between this line and join there must be no early return, such as a failing ASSERT.
    // Destroying a thread that has not been joined ends the whole program.
    std::thread reader([&] {
        while (!done.load())
            wrong += GetCheckLong("xmlchkd\\PHOTO03", "PHContensCheck", 9) != 1 ||
                     GetCheckLong("xmlchkd", "BesideFirst", 9) != 1;
    });
    step.LayGeology();
    // Two thousand new names make the table grow many times while the reader is looking up its two
    // values in it.
    for (int i = 0; i < 2000; ++i)
        SetProfileValue("xmlchkd", QStringLiteral("Beside%1").arg(i), QStringLiteral("1"));
    // Set before join, since the reader's loop ends on this flag alone and join would otherwise
    // wait forever.
    done = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
    ClearProfile();
    step.Close();
}
