// The settings store and the registry-style routines over it.
#include "platform/settings/SettingsStore.h"
#include "tests/support/TestSupport.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "common/mdlRegConst.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace basRegCtrl2;

namespace {

// The trailing backslash lets a section name be appended directly. FilePathOf, SetRegValue and
// QueryRegValue take this whole key, whereas SaveRegSetting and GetRegSetting take kAppKey and the
// section as separate arguments.
const QString kProgramKey = kBaseKey + kAppKey + QStringLiteral("\\");

// Hidden files are listed too, so a stray dot-file counts against a test that expects an exact
// number. A folder that does not exist gives an empty list, and empty folders go unnoticed.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Writes straight to the store, because SetRegValue refuses types such as REG_DWORD. Only Data is
// filled, so this suits types kept as bytes; text types need Text instead. The ASSERT returns from
// this helper alone: a failed write marks the test as failed, but the caller carries on.
void WriteRaw(const QString& key, const QString& name, int type, const QByteArray& data) {
    DvSettings::Value value;
    value.Type = type;
    value.Data = data;
    ASSERT_TRUE(DvSettings::WriteValue(DvSettings::Hive::CurrentUser, key, name, value));
}

}  // namespace

TEST(Settings, SavedValuesReadBackAsTextWithoutRegardToCase) {
    SaveRegSetting(kAppKey, QStringLiteral("Window"), QStringLiteral("Height"), 8010);
    SaveRegSetting(kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"), true);
    // The equals sign, backslash and line break all have a meaning in the file's own
    // name=type:text lines, so this title only survives if the store escapes them on writing and
    // undoes that on reading.
    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Title"), QStringLiteral("タイトル=a\\b\nc"));
    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Day"), QDate(2001, 8, 1));
    EXPECT_EQ(GetRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Day"), 0).toString(),
              QStringLiteral("2001/08/01"));

    // Section and name both differ in case from what was saved; a lookup that minded case would
    // return 12000. The number comes back as text, since neither the saved type nor the default's
    // type carries over to a stored value.
    const QVariant height = GetRegSetting(kAppKey, QStringLiteral("window"), QStringLiteral("HEIGHT"), 12000);
    EXPECT_EQ(height.typeId(), QMetaType::QString);
    EXPECT_EQ(height.toString(), QStringLiteral("8010"));
    EXPECT_EQ(GetRegSetting(kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"), 1).toString(),
              QStringLiteral("True"));
    // The program's part of the key is in another case here, so the whole key path has to match
    // without regard to case, not just the section and the name.
    EXPECT_EQ(
        GetRegSetting(QStringLiteral("RUVOROVE\\2.0"), QStringLiteral("common"), QStringLiteral("title"), QString())
            .toString(),
        QStringLiteral("タイトル=a\\b\nc"));
}

TEST(Settings, MissingValueGivesDefaultUnchangedAndEmptyTextIsNotMissing) {
    // The default is handed back as the same variant, still an int, while a stored value would
    // arrive as a string. Callers that look at the type can therefore tell the two apart.
    const QVariant missing = GetRegSetting(kAppKey, QStringLiteral("Window"), QStringLiteral("Width"), 12000);
    EXPECT_EQ(missing.typeId(), QMetaType::Int);
    EXPECT_EQ(missing.toInt(), 12000);

    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("DataPath"), QString());
    const QVariant empty =
        GetRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("DataPath"), QStringLiteral("x"));
    EXPECT_TRUE(empty.isValid());
    EXPECT_EQ(empty.toString(), QString());
    // The value exists, so the default 5 is not used; its empty text has no leading number and
    // converts to 0.
    EXPECT_EQ(mdlRegConst::GetConstLong(QStringLiteral("Common"), QStringLiteral("DataPath"), 5), 0);
}

TEST(Settings, ReadingAMissingKeyCreatesNothing) {
    // An invalid QVariant as the default makes a missing value recognisable: anything valid would
    // have to come from the store.
    EXPECT_FALSE(GetRegSetting(kAppKey, QStringLiteral("Nothing\\Here"), QStringLiteral("X"), QVariant()).isValid());
    EXPECT_FALSE(QueryRegValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\A\\B"), QStringLiteral("X")).isValid());
    EXPECT_TRUE(FilesBelow(DvTest::TempDir() + QStringLiteral("/config")).isEmpty());
}

TEST(Settings, TreesLiveUnderTheSettingsRootAndRootChangesAreSeen) {
    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("RecentTask"), 3);
    // Keys of the same program share one file: the upper levels of the key form the path, and the
    // rest becomes a bracketed section inside it, such as [ruvorove\2.0\Common].
    const QString file = DvSettings::FilePathOf(DvSettings::Hive::CurrentUser, kProgramKey + QStringLiteral("Common"));
    EXPECT_EQ(file, DvTest::TempDir() + QStringLiteral("/config/HKEY_CURRENT_USER/SOFTWARE/Kirrow Corporation.ini"));
    EXPECT_TRUE(QFileInfo::exists(file));

    const QString other = DvTest::TempDir() + QStringLiteral("/other");
    // The variable changes in mid-process, so the store must look at it on each access and not
    // keep values read under the former root. The new root is empty, hence the default 2 on the
    // next line.
    qputenv("DV_SETTINGS_DIR", other.toUtf8());
    EXPECT_EQ(GetRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("RecentTask"), 2).toInt(), 2);
    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("RecentTask"), 4);
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/HKEY_CURRENT_USER/SOFTWARE/Kirrow Corporation.ini")));
    // Back at the first root the value is 3, not 4: the save made under the other folder did not
    // touch this tree.
    qputenv("DV_SETTINGS_DIR", (DvTest::TempDir() + QStringLiteral("/config")).toUtf8());
    EXPECT_EQ(GetRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("RecentTask"), 2).toString(),
              QStringLiteral("3"));
}

TEST(Settings, AFileChangedOutsideIsReadAgain) {
    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Title"), QStringLiteral("one"));
    // This read matters: it gives the store the chance to keep the file's contents, so that the
    // rewrite below tests whether stale contents are noticed.
    EXPECT_EQ(GetRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Title"), QString()).toString(),
              QStringLiteral("one"));
    const QString file = DvSettings::FilePathOf(DvSettings::Hive::CurrentUser, kProgramKey + QStringLiteral("Common"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Damaged lines are passed over; the rest of the file still reads.
    out.write("garbage\r\n[ruvorove\\2.0\\Common]\r\nBroken=zz:1\r\nNoValue\r\nTitle=sz:two\r\n[unclosed\r\n");
    out.close();
    EXPECT_EQ(GetRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Title"), QString()).toString(),
              QStringLiteral("two"));
    // The tag zz is no known type, so the line counts as absent. It must not show up as an empty
    // or raw text value.
    EXPECT_FALSE(
        QueryRegValue(HKEY_CURRENT_USER, kProgramKey + QStringLiteral("Common"), QStringLiteral("Broken")).isValid());
}

TEST(Settings, AFailedWriteLeavesTheOldFile) {
    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Title"), QStringLiteral("kept"));
    const QString file = DvSettings::FilePathOf(DvSettings::Hive::CurrentUser, kProgramKey + QStringLiteral("Common"));
    const QString folder = QFileInfo(file).absolutePath();
    // Removing write permission from the folder stops new files from being made in it, though the
    // existing file could still be overwritten in place. The expected failure thus relies on the
    // store writing a new file beside the old one and then replacing it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const int result = SetRegValue(HKEY_CURRENT_USER, kProgramKey + QStringLiteral("Common"), QStringLiteral("Title"),
                                   QStringLiteral("lost"), REG_SZ);
    // Restored before any check or skip can leave the test, so that the temporary folder can still
    // be cleaned up.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GetRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Title"), QString()).toString(),
              QStringLiteral("kept"));
    // Just the settings file remains: the failed write left no partial file beside it, hidden ones
    // included.
    EXPECT_EQ(FilesBelow(folder).size(), 1);
}

TEST(Settings, SetRegValueReportsTheKeysDisposition) {
    const QString key = kProgramKey + QStringLiteral("Import");
    // The result is 1 when the call created the key, 2 when the key was already there, and 0 when
    // nothing was written. It speaks of the key, not the value: "Other" is a new value but gives
    // 2.
    EXPECT_EQ(SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("OpenFile"), 1, REG_SZ), 1);
    EXPECT_EQ(SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Other"), 2, REG_SZ), 2);
    // The length 3 is given because the data holds a zero byte; without it QByteArray would stop
    // after the first byte.
    EXPECT_EQ(SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("Bytes"), QByteArray("\x01\x00\xff", 3), REG_BINARY),
              2);
    EXPECT_EQ(QueryRegValue(HKEY_CURRENT_USER, key, QStringLiteral("bytes")).toByteArray(),
              QByteArray("\x01\x00\xff", 3));
    // The key exists by now, so 0 here comes from the refused type, and on the next line from a
    // hive that cannot be written.
    EXPECT_EQ(SetRegValue(HKEY_CURRENT_USER, key, QStringLiteral("X"), 5, REG_DWORD), 0);
    EXPECT_EQ(SetRegValue(HKEY_PERFORMANCE_DATA, key, QStringLiteral("X"), 5, REG_SZ), 0);
}

TEST(Settings, StoredTypesConvertByTheReadTable) {
    const QString key = QStringLiteral("SOFTWARE\\Test\\Types");
    struct Case {
        const char* name;
        int type;
        QByteArray data;
        QVariant expected;
    };
    // Each row pairs raw bytes with the value a read must give. REG_DWORD has its lowest byte
    // first, so 02 01 gives 2 + 1 * 256 = 258; the big-endian row reaches 258 with the bytes
    // reversed. Data too short for its type, or a type the table does not know, reads as an
    // invalid variant, the same as a missing value.
    const Case cases[] = {
        {"dword", REG_DWORD, QByteArray("\x02\x01\x00\x00", 4), QVariant(qint32(258))},
        {"negative", REG_DWORD, QByteArray("\xff\xff\xff\xff", 4), QVariant(qint32(-1))},
        {"bigEndian", REG_DWORD_BIG_ENDIAN, QByteArray("\x00\x00\x01\x02", 4), QVariant(qint32(258))},
        {"qword", REG_QWORD, QByteArray("\x00\x00\x00\x00\x01\x00\x00\x00", 8), QVariant(qint64(1) << 32)},
        {"shortDword", REG_DWORD, QByteArray("\x01\x02", 2), QVariant()},
        {"unknown", 9, QByteArray("ab"), QVariant()},
    };
    for (const Case& c : cases)
        WriteRaw(key, QString::fromLatin1(c.name), c.type, c.data);
    for (const Case& c : cases) {
        EXPECT_EQ(QueryRegValue(HKEY_CURRENT_USER, key, QString::fromLatin1(c.name)), c.expected) << c.name;
    }

    DvSettings::Value text;
    text.Type = REG_SZ;
    // Seven characters with a zero in the middle. Read as REG_SZ the text ends at the zero, giving
    // "abc"; read as REG_MULTI_SZ all 3 + 1 + 3 = 7 are kept.
    text.Text = QStringLiteral("abc") + QChar(0) + QStringLiteral("def");
    DvSettings::WriteValue(DvSettings::Hive::CurrentUser, key, QStringLiteral("sz"), text);
    text.Type = REG_MULTI_SZ;
    DvSettings::WriteValue(DvSettings::Hive::CurrentUser, key, QStringLiteral("multi"), text);
    text.Type = REG_EXPAND_SZ;
    text.Text = QStringLiteral("%TEMP%\\x");
    // An empty name is a value in its own right, the key's default value. Its %TEMP% must come
    // back as written, since reading does not expand variables.
    DvSettings::WriteValue(DvSettings::Hive::CurrentUser, key, QString(), text);
    EXPECT_EQ(QueryRegValue(HKEY_CURRENT_USER, key, QStringLiteral("sz")).toString(), QStringLiteral("abc"));
    EXPECT_EQ(QueryRegValue(HKEY_CURRENT_USER, key, QStringLiteral("multi")).toString().size(), 7);
    EXPECT_EQ(QueryRegValue(HKEY_CURRENT_USER, key, QString()).toString(), QStringLiteral("%TEMP%\\x"));
    // Starts at -1 so that the 2 below, the Windows code for "file not found", can only have been
    // set by the call.
    long status = -1;
    QueryRegValue(HKEY_CURRENT_USER, key, QStringLiteral("none"), &status);
    EXPECT_EQ(status, 2);
}

TEST(Settings, KeyNamesCannotLeaveTheSettingsRoot) {
    const QString key = QStringLiteral("..\\..\\x/y\\Sub");
    // The empty program key and base key pass the hostile name through with nothing in front of
    // it, so its leading ".." parts stand directly below the hive.
    SaveRegSetting(QString(), key, QStringLiteral("V"), 1, HKEY_CURRENT_USER, QString());
    const QString file = DvSettings::FilePathOf(DvSettings::Hive::CurrentUser, key);
    EXPECT_TRUE(QFileInfo(file).absoluteFilePath().startsWith(DvTest::TempDir() +
                                                              QStringLiteral("/config/HKEY_CURRENT_USER/")));
    EXPECT_EQ(GetRegSetting(QString(), key, QStringLiteral("v"), 0, HKEY_CURRENT_USER, QString()).toString(),
              QStringLiteral("1"));
    // Exactly one file below the root: a name that climbed out would leave none here.
    EXPECT_EQ(FilesBelow(DvTest::TempDir() + QStringLiteral("/config")).size(), 1);
}

TEST(Settings, CheckRegKeyAccessTriesTheRightsInOrder) {
    const QString key = kProgramKey + QStringLiteral("Common");
    // The key does not exist yet. Asking for no rights succeeds all the same, while asking for 1 |
    // 2 fails until the save below creates the key.
    EXPECT_TRUE(CheckRegKeyAccess(HKEY_CURRENT_USER, key, QVariant(), 0));
    EXPECT_FALSE(CheckRegKeyAccess(HKEY_CURRENT_USER, key, QVariant(), 1 | 2));
    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("X"), 1);
    EXPECT_TRUE(CheckRegKeyAccess(HKEY_CURRENT_USER, key, QVariant(), 1));
    EXPECT_TRUE(CheckRegKeyAccess(HKEY_CURRENT_USER, key, QVariant(), 2 | 8));
    EXPECT_EQ(GetPlatformId(), 2);
    // The length 10 takes in the zero byte and the "xyz" after it; the text must end at the zero.
    EXPECT_EQ(BytesToText(QByteArray("\x83\x65\x83\x58\x83\x67\x00xyz", 10)), QStringLiteral("テスト"));
}

TEST(Settings, ConstReadersConvertTheLeadingNumber) {
    // Only the digits at the front count, so "25min" reads as 25. The default is for a missing
    // value, not for text with something trailing.
    mdlRegConst::SaveConstValue(QStringLiteral("Options"), QStringLiteral("BackupInterval"), QStringLiteral("25min"));
    EXPECT_EQ(mdlRegConst::GetConstLong(QStringLiteral("Options"), QStringLiteral("BackupInterval"), 20), 25);
    EXPECT_EQ(mdlRegConst::GetConstLong(QStringLiteral("Options"), QStringLiteral("Missing"), 20), 20);
    // 1.25 is exact in binary, so the double, the float and the stored text can all be compared
    // without rounding.
    mdlRegConst::SaveConstValue(QStringLiteral("Options"), QStringLiteral("Scale"), 1.25);
    EXPECT_DOUBLE_EQ(mdlRegConst::GetConstDouble(QStringLiteral("Options"), QStringLiteral("Scale"), 0), 1.25);
    EXPECT_FLOAT_EQ(mdlRegConst::GetConstSingle(QStringLiteral("Options"), QStringLiteral("Scale"), 0), 1.25f);
    EXPECT_EQ(mdlRegConst::GetConstValue(QStringLiteral("Options"), QStringLiteral("Scale"), 0).toString(),
              QStringLiteral("1.25"));
}

// mdlAppCommon keeps paths and titles for the whole process, so the cache is cleared on both sides
// of each test; otherwise one test's folder or title would answer in the next.
class AppCommon : public testing::Test {
protected:
    void SetUp() override { mdlAppCommon::ResetCache(); }
    void TearDown() override {
        qunsetenv("DV_PROGRAM_DIR");
        mdlAppCommon::ResetCache();
    }
};

TEST_F(AppCommon, ProgramFolderComesFromPathWithOneSlashRemoved) {
    qputenv("DV_PROGRAM_DIR", "/opt/dv/bin");
    EXPECT_EQ(mdlAppCommon::GetAppPath(), QStringLiteral("/opt/dv/bin"));
    EXPECT_EQ(mdlAppCommon::GetDataPath(), QStringLiteral("/opt/dv/bin/Data"));

    // Without this the folder found above would be returned again. DV_PROGRAM_DIR is still set, so
    // the next check also shows that a stored Path goes before it.
    mdlAppCommon::ResetCache();
    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Path"), QStringLiteral("/srv/app//"));
    // One slash is taken off, not all of them: "/srv/app//" becomes "/srv/app/".
    EXPECT_EQ(mdlAppCommon::GetAppPath(), QStringLiteral("/srv/app/"));
    // Kept for the life of the process.
    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Path"), QStringLiteral("/elsewhere"));
    EXPECT_EQ(mdlAppCommon::AppPath(), QStringLiteral("/srv/app/"));
}

TEST_F(AppCommon, TitlesHaveDefaultsAndAnEmptyStoredTitleIsReadEveryTime) {
    EXPECT_EQ(mdlAppCommon::GetTitle(), QStringLiteral("Delvane 2.0"));
    EXPECT_EQ(mdlAppCommon::GetTitleNoVer(), QStringLiteral("Delvane"));
    EXPECT_EQ(mdlAppCommon::GetFormalTitle(), QStringLiteral("Tallora Delvane 2.0"));
    EXPECT_EQ(mdlAppCommon::GetFormalTitleNoVer(), QStringLiteral("Tallora Delvane"));

    mdlAppCommon::ResetCache();
    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Title"), QString());
    // A stored empty title is returned as it is and not replaced by the default. It is not kept
    // either, so the title saved next shows without a ResetCache, its surrounding spaces intact.
    EXPECT_EQ(mdlAppCommon::GetTitle(), QString());
    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Title"), QStringLiteral(" 新 "));
    EXPECT_EQ(mdlAppCommon::GetTitle(), QStringLiteral(" 新 "));
}

// A read scope takes the settings as they stood when it first read them, and this process's own
// writes; another program's change shows once the scope ends.
TEST(Settings, ReadScopeHoldsWhatItReadAndSeesItsOwnWrites) {
    // Writes the file directly, past the store, as another program would. The section only serves
    // to find the path; the whole file is replaced, so text must hold every section that is to
    // remain.
    const auto otherProgramWrites = [](const QString& section, const QString& text) {
        const QString path = DvSettings::FilePathOf(DvSettings::Hive::CurrentUser, kProgramKey + section);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    };
    const auto read = [](const QString& section, const QString& name) {
        return GetRegSetting(kAppKey, section, name, QStringLiteral("none")).toString();
    };
    SaveRegSetting(kAppKey, QStringLiteral("Common"), QStringLiteral("Path"), QStringLiteral("/a"));
    {
        DvSettings::ReadScope scope;
        EXPECT_EQ(read(QStringLiteral("Common"), QStringLiteral("Path")), QStringLiteral("/a"));
        // Reading a value that is missing counts as well: the scope must go on answering "none"
        // after the file has gained a Kind.
        EXPECT_EQ(read(QStringLiteral("Check"), QStringLiteral("Kind")), QStringLiteral("none"));
        // The files share the program's key tree; both are changed behind the scope.
        otherProgramWrites(QStringLiteral("Common"),
                           QStringLiteral("[ruvorove\\2.0\\Common]\nPath=sz:/b\n[ruvorove\\2.0\\Check]\nKind=sz:2\n"));
        EXPECT_EQ(read(QStringLiteral("Common"), QStringLiteral("Path")), QStringLiteral("/a"));
        EXPECT_EQ(read(QStringLiteral("Check"), QStringLiteral("Kind")), QStringLiteral("none"));
        {
            // A nested scope joins the outer one and does not start afresh, so it still sees /a
            // although the file already says /b.
            DvSettings::ReadScope inner;
            EXPECT_EQ(read(QStringLiteral("Common"), QStringLiteral("Path")), QStringLiteral("/a"));
        }
        // The save has to build on the file as it now stands, not on what the scope held, or the
        // other program's changes would be written over. It also renews the scope's view of that
        // file, which is why Kind now reads 2.
        SaveRegSetting(kAppKey, QStringLiteral("Window"), QStringLiteral("Width"), 5);
        EXPECT_EQ(read(QStringLiteral("Window"), QStringLiteral("Width")), QStringLiteral("5"));
        EXPECT_EQ(read(QStringLiteral("Check"), QStringLiteral("Kind")), QStringLiteral("2"));
    }
    // Seeing /b here also proves that the save inside the scope did not put the old /a back.
    EXPECT_EQ(read(QStringLiteral("Common"), QStringLiteral("Path")), QStringLiteral("/b"));
}
