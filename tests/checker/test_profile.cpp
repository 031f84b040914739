/*
 * Checks the wizard's profile, stored under xmlckwd, and how it is put over the library's
 * settings, addressed as xmlchkd. A Read function fills a group's slots from the store or from the
 * listed defaults; the matching Apply function lays the slots over the library's section in
 * memory; ClearLibraryLayer takes them away again. Read must therefore come before Apply, with the
 * same group and code. Slots and layer are shared by the whole process, so the tests depend on
 * clearing the layer between runs.
 */
#include "checker/basRegCtrl.h"
#include "checker/mdlXMLCheckSetting.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <gtest/gtest.h>

using namespace quelck3;
using namespace quelck3::mdlXMLCheckSetting;
namespace lib = DvDCD2::mdlXMLCheckSetting;

namespace {

// Empties the library layer after each test, since a value left there would change the next test's
// counts. The slots are not reset by it and keep their numbers.
class Profile : public ::testing::Test {
protected:
    void TearDown() override { ClearLibraryLayer(); }
};

// Looks a value up only if the layer holds it, so one that comes from the store or a fallback is
// not taken for a laid one.
QString Laid(const QString& section, const QString& name) {
    return lib::HasProfileValue(section, name) ? lib::GetCheckSetting(section, name, QString()).toString()
                                               : QStringLiteral("<none>");
}

}  // namespace

TEST_F(Profile, GroupsHoldTheirListsPerEdition) {
    // Several codes share one sub-key: drawing codes 2 and 3 use DRAWING02, 5 and 6 use DRAWING03.
    // The groups with an empty subkey lie directly in the main section. For DataSheet the code is
    // a sheet kind and not an edition.
    struct Row {
        Group group;
        qint32 code;
        int count;
        const char* subkey;
    } rows[] = {
        {Group::IndexD, 1, 28, "INDEX_D02"},
        {Group::IndexD, 4, 33, "INDEX_D03"},
        {Group::IndexD, 5, 33, "INDEX_D03"},
        {Group::Report, 2, 15, "REPORT02"},
        {Group::Report, 4, 17, "REPORT03"},
        {Group::Drawing, 2, 32, "DRAWING02"},
        {Group::Drawing, 3, 32, "DRAWING02"},
        {Group::Drawing, 5, 25, "DRAWING03"},
        {Group::Drawing, 6, 25, "DRAWING03"},
        {Group::Photo, 2, 29, "PHOTO02"},
        {Group::Photo, 5, 29, "PHOTO03"},
        {Group::Photo, 9, 29, "PHOTO03"},
        {Group::Photo, 3, 29, "PHOTO02"},
        {Group::Survey, 1, 29, "SURVEY01"},
        {Group::Survey, 2, 30, "SURVEY02"},
        {Group::Survey, 3, 30, "SURVEY02"},
        {Group::Surv, 1, 20, "SURV01"},
        {Group::Surv, 3, 16, "SURV02"},
        {Group::Boring, 0, 23, ""},
        {Group::BedHyoudai, 0, 61, ""},
        {Group::BedCore, 0, 188, ""},
        {Group::CorePic, 0, 19, ""},
        {Group::GrndTst, 0, 34, ""},
        {Group::StList, 0, 75, ""},
        {Group::Ind, 0, 30, ""},
        {Group::Grp, 0, 97, ""},
        {Group::OthrFls, 0, 10, ""},
        {Group::DataSheet, 4, 21, ""},
        {Group::DataSheet, 0, 16, ""},
        {Group::DataSheet, 32, 69, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString("%1/%2").arg(int(row.group)).arg(row.code).toStdString());
        EXPECT_EQ(GroupValues(row.group, row.code).size(), row.count);
        EXPECT_EQ(EditionSubkey(row.group, row.code), QString::fromLatin1(row.subkey));
    }
    // Kind 32 is the last one with a list; 33 gives an empty list instead of failing.
    EXPECT_TRUE(GroupValues(Group::DataSheet, 33).isEmpty());
    EXPECT_EQ(ProfileSectionOf(Group::IndexD, 4), "xmlckwd\\INDEX_D03");
    EXPECT_EQ(LibrarySectionOf(Group::Boring), "xmlchkd");
}

TEST_F(Profile, DefaultsOfTheLists) {
    // Returns -1 for a name missing from the list, which differs from the defaults compared below.
    auto defaultOf = [](Group group, qint32 code, const QString& name) {
        for (const ProfileValue& v : GroupValues(group, code)) {
            if (v.Name == name)
                return v.Default;
        }
        return -1;
    };
    EXPECT_EQ(defaultOf(Group::Photo, 9, "PHPhotoPixelsData"), 80);
    EXPECT_EQ(defaultOf(Group::Photo, 9, "PHKojiNumberType"), 3);
    EXPECT_EQ(defaultOf(Group::CorePic, 0, "CPCpicBorderPixel"), 200);
    EXPECT_EQ(defaultOf(Group::CorePic, 0, "CPRpicBorderPixel"), 200);
    // The list has 188 entries, numbered 0 to 187; the last one is off by default while its
    // neighbour is on.
    EXPECT_EQ(defaultOf(Group::BedCore, 0, "BEDCoreInfo187"), 0);
    EXPECT_EQ(defaultOf(Group::BedCore, 0, "BEDCoreInfo186"), 1);
    EXPECT_EQ(defaultOf(Group::IndexD, 1, "IDBasyoWest"), 0);
    EXPECT_EQ(defaultOf(Group::IndexD, 4, "IDBasyoWest"), 1);
    const QList<ProfileValue> a1223 = GroupValues(Group::DataSheet, 4);
    EXPECT_EQ(a1223.first().Name, "DataSheet_A1223_0");
    // In this sheet only entry 17 is on by default, and the loop also proves that the other twenty
    // are off.
    for (int i = 0; i < a1223.size(); ++i)
        EXPECT_EQ(a1223[i].Default, i == 17 ? 1 : 0) << i;
    for (qint32 kind : {0, 6, 11}) {
        for (const ProfileValue& v : GroupValues(Group::DataSheet, kind))
            EXPECT_EQ(v.Default, 0) << v.Name.toStdString();
    }
    EXPECT_EQ(GroupValues(Group::Grp).at(96).Name, "TGrp96");
}

// With nothing stored the slots take the list's defaults, so the layer must hold exactly as many
// values as the group lists for that code: 28 for code 1 and 33 for code 4.
TEST_F(Profile, ReadAndApplyWithoutAProfileLayTheDefaultsPerEdition) {
    ReadWizardIndexDSetting(1);
    ApplyWizardIndexDSetting(1);
    EXPECT_EQ(lib::ProfileCount(), 28);
    EXPECT_EQ(Laid("xmlchkd\\INDEX_D02", "IDGyomuTecris"), "1");
    EXPECT_EQ(Laid("xmlchkd\\INDEX_D02", "IDGyomuAddr"), "0");
    // Both editions have their own section, so without clearing here the next count would be 28 +
    // 33 = 61.
    ClearLibraryLayer();
    ReadWizardIndexDSetting(4);
    ApplyWizardIndexDSetting(4);
    EXPECT_EQ(lib::ProfileCount(), 33);
    EXPECT_EQ(Laid("xmlchkd\\INDEX_D03", "ICBasyoLand"), "1");
    ClearLibraryLayer();

    ReadWizardReportSetting(1);
    ApplyWizardReportSetting(1);
    int ones = 0;
    for (const ProfileValue& v : GroupValues(Group::Report, 1)) {
        const QString laid = Laid("xmlchkd\\REPORT02", v.Name);
        EXPECT_TRUE(laid == "1" || laid == "0");
        // The comparison adds 1 or 0; four of the fifteen report values are on by default.
        ones += laid == "1";
    }
    EXPECT_EQ(ones, 4);
    EXPECT_EQ(Laid("xmlchkd\\REPORT02", "REContensCheck"), "1");
    ClearLibraryLayer();
    EXPECT_EQ(lib::ProfileCount(), 0);
}

TEST_F(Profile, EditionsAddressTheirSubkeys) {
    struct Case {
        Group group;
        qint32 code;
        const char* section;
        const char* name;
    } cases[] = {
        {Group::Photo, 2, "PHOTO02", "PHPhotoTitle"},      {Group::Photo, 5, "PHOTO03", "PHPhotoTitle"},
        {Group::Photo, 9, "PHOTO03", "PHPhotoTitle"},      {Group::Photo, 7, "PHOTO02", "PHPhotoTitle"},
        {Group::Drawing, 2, "DRAWING02", "DRBasyoSS"},     {Group::Drawing, 3, "DRAWING02", "DRBasyoSS"},
        {Group::Drawing, 5, "DRAWING03", "DRTargetKosyu"}, {Group::Drawing, 6, "DRAWING03", "DRTargetKosyu"},
        {Group::Survey, 1, "SURVEY01", "SVAreaNo"},        {Group::Survey, 2, "SURVEY02", "SVOtherFolderPath"},
        {Group::Surv, 1, "SURV01", "SSSoftwareVersion"},   {Group::Surv, 3, "SURV02", "SSFileName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1/%2").arg(int(c.group)).arg(c.code).toStdString());
        const QString profile = QStringLiteral("xmlckwd\\") + QString::fromLatin1(c.section);
        basRegCtrl::Write(profile, QString::fromLatin1(c.name), "7");
        ReadWizardSetting(c.group, c.code);
        ApplyWizardSetting(c.group, c.code);
        EXPECT_EQ(Laid(QStringLiteral("xmlchkd\\") + QString::fromLatin1(c.section), QString::fromLatin1(c.name)), "7");
        ClearLibraryLayer();
    }
}

TEST_F(Profile, SurveyAlwaysLaysRankLevelZero) {
    // The stored 5 must have no effect: 0 is laid whatever the profile says. The value is not one
    // of the 30 the group lists for this code, which makes the count 31.
    basRegCtrl::Write("xmlckwd\\SURVEY02", "SVRankLevel", "5");
    ReadWizardSurveySetting(3);
    ApplyWizardSurveySetting(3);
    EXPECT_EQ(Laid("xmlchkd\\SURVEY02", "SVRankLevel"), "0");
    EXPECT_EQ(lib::ProfileCount(), 31);
}

TEST_F(Profile, StoredTextsConvertOrLeaveTheSlot) {
    const QString section = "xmlckwd";
    basRegCtrl::Write(section, "BTFileName", "0");
    basRegCtrl::Write(section, "BTSoftWareName", "2.5");     // halves to even: 2
    basRegCtrl::Write(section, "BTSoftWareVersion", "3.5");  // 4
    basRegCtrl::Write(section, "BTSoftWareMakerName", "abc");
    // Too large for a 32-bit slot, whose highest value is 2147483647, so the slot is left as it
    // was, like the one with "abc".
    basRegCtrl::Write(section, "BTFileNaiyo", "99999999999");
    ReadWizardOthrFlsSetting();
    QVector<qint32> slots0 = ProfileSlots(Group::OthrFls);
    EXPECT_EQ(slots0[0], 0);
    EXPECT_EQ(slots0[1], 2);
    EXPECT_EQ(slots0[2], 4);
    EXPECT_EQ(slots0[3], 0);  // never read before in this process: 0
    EXPECT_EQ(slots0[4], 0);
    // A later run keeps the last number of a slot whose text does not convert.
    basRegCtrl::Write(section, "BTSoftWareMakerName", "1");
    ReadWizardOthrFlsSetting();
    basRegCtrl::Write(section, "BTSoftWareMakerName", "x");
    ReadWizardOthrFlsSetting();
    EXPECT_EQ(ProfileSlots(Group::OthrFls)[3], 1);
    ApplyWizardOthrFlsSetting();
    EXPECT_EQ(Laid("xmlchkd", "BTSoftWareMakerName"), "1");
}

TEST_F(Profile, DataSheetKindsOutsideTheTableDoNothing) {
    // Kinds below 0 or above 32 must be ignored by both functions, leaving the layer empty.
    for (qint32 kind : {-1, 33, 254, 255}) {
        ReadWizardDataSheetSetting(kind);
        ApplyWizardDataSheetSetting(kind);
    }
    EXPECT_EQ(lib::ProfileCount(), 0);
    // The defaults of this sheet are all 0, so a laid 1 can only come from the store. The sheet's
    // 16 values are all laid, not just the stored one.
    basRegCtrl::Write("xmlckwd", "DataSheet_A1202_3", "1");
    ReadWizardDataSheetSetting(0);
    ApplyWizardDataSheetSetting(0);
    EXPECT_EQ(lib::ProfileCount(), 16);
    EXPECT_EQ(Laid("xmlchkd", "DataSheet_A1202_3"), "1");
}

TEST_F(Profile, PhotoSaveAndEndOfSwap) {
    // Written to the library's own section and not to the profile, because the backup saves what
    // the library had before the wizard's values cover it.
    basRegCtrl::Write("xmlchkd\\PHOTO03", "PHPhotoPixelsData", "120");
    BackupPhotoEditionSetting(9);
    EXPECT_EQ(PhotoBackupSlots()[27], 120);
    EXPECT_EQ(PhotoBackupSlots()[12], 3);  // PHKojiNumberType read with its default
    ReadWizardPhotoSetting(9);
    ApplyWizardPhotoSetting(9);
    // The profile holds no threshold, so the default 80 is laid and hides the library's stored 120
    // for as long as the layer stands.
    EXPECT_EQ(lib::GetCheckLong("xmlchkd\\PHOTO03", "PHPhotoPixelsData", 0), 80);
    // Ending the swap empties the layer, and the stored 120 shows through again.
    RestorePhotoEditionSetting(9);
    EXPECT_EQ(lib::ProfileCount(), 0);
    EXPECT_EQ(lib::GetCheckLong("xmlchkd\\PHOTO03", "PHPhotoPixelsData", 0), 120);
    // The backup took 3 as the default for a value that was not stored; restoring must not turn
    // that default into a stored value.
    EXPECT_EQ(basRegCtrl::Read("xmlchkd\\PHOTO03", "PHKojiNumberType", "<none>"), "<none>");
}

// Shows the order of lookup with one value. From the top it is guideline, layer, store and last
// the caller's fallback: the fallback 1 loses to the stored 0, that to the laid 2, and that to the
// guideline's 1. Taking the upper levels off again uncovers 2 and then 0, so neither of them
// changes what lies beneath.
TEST_F(Profile, TheLayerSitsBetweenTheGuidelineAndTheStore) {
    basRegCtrl::Write("xmlchkd", "BOName", "0");
    EXPECT_EQ(lib::GetCheckLong("xmlchkd", "BOName", 1), 0);
    LayOverLibrary("xmlchkd", "BOName", "2");
    EXPECT_EQ(lib::GetCheckLong("xmlchkd", "BOName", 1), 2);
    lib::WriteDefaultBoringSetting();  // the guideline's values of a run lie on top
    EXPECT_EQ(lib::GetCheckLong("xmlchkd", "BOName", 1), 1);
    lib::ClearOverlay();
    EXPECT_EQ(lib::GetCheckLong("xmlchkd", "BOName", 1), 2);
    ClearLibraryLayer();
    EXPECT_EQ(lib::GetCheckLong("xmlchkd", "BOName", 1), 0);
}
