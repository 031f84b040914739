// The library's utilities: the character correction under either setting of the automatic
// conversion, the conversion's own test of the task's switch, and field texts.
#include "common/basRegCtrl2.h"
#include "datacheck/engine/basXMLString.h"
#include "manageinfo/state/basXMLString.h"
#include "manageinfo/state/mdlCreateObject.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/state/mdlIV5DB.h"
#include "manageinfo/state/mdlStringConv.h"
#include "platform/base/Cp932.h"
#include "taskdb/ImportJournal.h"
#include "tests/manageinfo/MiTestEnv.h"
#include "tests/support/TestSupport.h"

using namespace DvMNINF2;

namespace {

// Checks how entered text is corrected and converted, and how small helpers treat null fields and
// absent library files. The conversion depends on two switches: the AutoConvert setting written
// here, which is shared by the whole program, and a row in the open task's tSYSOPTION. Tests that
// depend on the setting therefore set it first, and changes to the task's row take effect for the
// library after the task is opened again. The last test follows a task that another run writes to
// while it is open.
void SetAutoConvert(int value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"),
                                QString::number(value));
}

}  // namespace

TEST(MiUtilities, CorrectStringFollowsTheAutoConvertSetting) {
    struct Case {
        int autoConvert;
        const char* text;
        int stringClass;
        int maxBytes;
        const char* expected;
    };
    // The limit counts CP932 bytes: a kana takes two, so four bytes keep あい, and 0 means no limit.
    // Letters in text of class 1 are dropped only with the conversion on, whereas the cut to
    // length applies either way. An unknown class such as 9 gives empty text.
    const Case cases[] = {
        {1, "12.5ab", 1, 3, "12."},  {0, "12.5ab", 1, 3, "12."},    {0, "1ab", 1, 3, "1ab"}, {1, "1ab", 1, 3, "1"},
        {0, "あいう", 1, 4, "あい"}, {0, "あいう", 6, 0, "あいう"}, {1, "x", 9, 0, ""},
    };
    for (const Case& c : cases) {
        SetAutoConvert(c.autoConvert);
        EXPECT_EQ(basXMLString::CorrectString(QString::fromUtf8(c.text), c.stringClass, c.maxBytes),
                  QString::fromUtf8(c.expected))
            << c.autoConvert << " " << c.text;
    }
    // The setting outlives the test, so it is left switched on for those that follow.
    SetAutoConvert(1);
}

TEST(MiUtilities, TheLigatureIsSpeltWithPoints) {
    const QString ligature = Cp932::Decode(QByteArray("\x87\x83", 2));
    // The code is passed as a signed 16-bit number, so 0x8783 arrives as -30845; a comparison with
    // the plain hexadecimal value would miss it.
    EXPECT_EQ(basXMLString::GetReplaceString(qint16(0x8783)), QStringLiteral("K.K."));
    // For other characters the result has to match that of the data check's own table.
    EXPECT_EQ(basXMLString::GetReplaceString(qint16(0x8740)), DvDCD2::basXMLString::GetReplaceString(qint16(0x8740)));
    EXPECT_TRUE(basXMLString::CorrectString(QStringLiteral("A") + ligature, 6, 0).contains(QStringLiteral("K.K.")));
}

TEST(MiUtilities, FieldToText) {
    EXPECT_EQ(mdlIV5DB::FieldToText(QVariant()), QString());
    EXPECT_EQ(mdlIV5DB::FieldToText(QVariant(12)), QStringLiteral("12"));
    EXPECT_EQ(mdlIV5DB::NullToText(QVariant(QString())), QString());
}

TEST(MiUtilities, AMissingLibraryFileRegistersNothingAndSaysNothing) {
    EXPECT_FALSE(mdlCreateObject::RegisterComponent(QStringLiteral("Nobody.Class"), QStringLiteral("/no/Nobody.DLL")));
    EXPECT_EQ(mdlCreateObject::CreateObjectEx(QStringLiteral("Nobody.Class"), QStringLiteral("/no/Nobody.DLL")),
              nullptr);
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
    // The converter is made without any library file, and the caller owns it and has to delete it.
    QObject* converter = mdlCreateObject::CreateStringCtrl();
    EXPECT_NE(converter, nullptr);
    delete converter;
}

class MiConversion : public MiTest {};

TEST_F(MiConversion, TheTasksOwnSwitchTurnsTheConversionOffUnlessForced) {
    SetAutoConvert(1);
    mdlDv1DB::InitDatabaseEngine();
    ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    const QString halfKana = QStringLiteral("ｱ");
    // The task has not switched the conversion off yet, so the setting alone decides and the
    // half-width kana is widened.
    EXPECT_EQ(mdlStringConv::ConvertString(halfKana, 6, 10), QStringLiteral("ア"));
    mdlDv1DB::CloseTask();
    // The row is replaced while the task is closed, and the open that follows reads the new
    // switch.
    Exec(TaskDb(), QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType=1"));
    Exec(TaskDb(), QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (1, 1, ?)"),
         {QByteArray("\x01\0\0\0\0\0\0\0", 8)});
    ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    EXPECT_FALSE(mdlDv1DB::IsAutoConvertOn());
    EXPECT_EQ(mdlStringConv::ConvertString(halfKana, 6, 10), halfKana);
    // The last argument forces the conversion past the task's switch; the call before it, without
    // that argument, left the text alone.
    EXPECT_EQ(mdlStringConv::ConvertString(halfKana, 6, 10, 1, true), QStringLiteral("ア"));
    EXPECT_FALSE(mdlStringConv::GetLastDescription().isEmpty());
    mdlStringConv::ShowConvertNotice();
    ASSERT_EQ(DvTest::ShownMessages().size(), 1);
    EXPECT_TRUE(DvTest::ShownMessages()[0].startsWith(
        QStringLiteral("要領・基準(案)に沿わない文字が入力されたため自動変換されました。")));
}

// The editor's close writes back only the record it changed since its open: the applied standards
// another run wrote while the editor had the task open stay. While open it holds the task against
// imports.
TEST_F(MiConversion, TheCloseLeavesWhatAnotherRunWrote) {
    SetStandards(0, 4, 9);
    mdlDv1DB::InitDatabaseEngine();
    ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    EXPECT_FALSE(DvD20::ImportJournal::LiveRun(task).isEmpty());
    // Written while the library holds the task open with an IndexD of 4.
    Exec(TaskDb(), QStringLiteral("UPDATE tSYSOPTION SET DataSource = ? WHERE DataType = 2"),
         {QByteArray("\0\0\0\0\x02\0\0\0\x02\0\0\0\x03\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0\x01\0\0\0", 32)});
    mdlDv1DB::CloseTask();
    EXPECT_TRUE(DvD20::ImportJournal::LiveRun(task).isEmpty());
    ASSERT_TRUE(mdlDv1DB::OpenTaskFile(TaskDb()));
    // 2 is the other run's value. Had the close written back everything read at the open, this
    // would be 4 again.
    EXPECT_EQ(mdlDv1DB::GetAppliedStandards().IndexD, 2);
    mdlDv1DB::CloseTask();
    mdlDv1DB::ReleaseDatabases();
}
