// The conversion module of typed values: the automatic-conversion switch, the notice and the number helpers.
#include "common/ComponentFactory.h"
#include "platform/base/ErrObject.h"
#include "common/StringCtrl.h"
#include "tests/support/TestSupport.h"
#include "common/basRegCtrl2.h"
#include "common/mdlStringConv.h"

#include <gtest/gtest.h>

namespace {

// The conversion module keeps its hook, its string control and its pending notice between calls,
// so each test starts by clearing all three. Without that, a hook or a report left by one test
// would decide the outcome of the next.
class StringConvTest : public ::testing::Test {
protected:
    void SetUp() override {
        mdlStringConv::SetAutoConvertHook({});
        mdlStringConv::ReleaseStringCtrl();
        mdlStringConv::SetConvertNoticePending(false);
    }
    // A hook may capture locals of the test body by reference, as in HookReplacesTheStoredSwitch,
    // so it must not outlive the test.
    void TearDown() override { mdlStringConv::SetAutoConvertHook({}); }

    // Takes a QVariant because the tests store the switch both as a number (0, 1) and as text
    // ("1"), and both forms have to be understood.
    static void SetAutoConvert(const QVariant& value) {
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"),
                                    value);
    }
};

}  // namespace

TEST_F(StringConvTest, AutoConvertOffDropsTheClassUnlessForced) {
    // In CP932 this text takes five bytes: one for ｱ and two for each full-width digit. The limit
    // of 3 below therefore keeps ｱ１.
    const QString typed = QStringLiteral("ｱ１２");
    // Default (no stored value) is on.
    EXPECT_EQ(mdlStringConv::ConvertString(typed, 6, 0, 0, false), QStringLiteral("ア12"));

    SetAutoConvert(0);
    EXPECT_EQ(mdlStringConv::ConvertString(typed, 6, 0, 0, false), typed);
    EXPECT_TRUE(mdlStringConv::GetLastDescription().isEmpty());
    // The byte limit still applies with the class taken away.
    EXPECT_EQ(mdlStringConv::ConvertString(typed, 6, 3, 0, false), QStringLiteral("ｱ１"));
    // Forced conversion ignores the switch.
    EXPECT_EQ(mdlStringConv::ConvertString(typed, 7, 0, 0, true), QStringLiteral("12"));
    EXPECT_FALSE(mdlStringConv::GetLastDescription().isEmpty());

    // The switch is stored as text here, and an unforced call must apply the class again: class 7
    // drops ｱ and narrows the digits.
    SetAutoConvert(QStringLiteral("1"));
    EXPECT_EQ(mdlStringConv::ConvertString(typed, 7, 0, 0, false), QStringLiteral("12"));
}

// An empty text converts to itself and clears what the conversion before it reported.
TEST_F(StringConvTest, EmptyTextClearsTheLastReport) {
    // The last case shows that an unknown class is reported in the result even for an empty text,
    // while the description stays empty.
    const struct {
        qint32 charClass;
        qint32 result;
    } cases[] = {{7, 0}, {0, 0}, {999, StringCtrl::kUnknownClass}};
    for (const auto& c : cases) {
        // This conversion leaves a report behind on purpose. If there were none, the check for an
        // empty description further down would pass without proving that anything was cleared.
        EXPECT_EQ(mdlStringConv::ConvertString(QStringLiteral("ｱ１２"), 7, 0, 0, true), QStringLiteral("12"));
        ASSERT_FALSE(mdlStringConv::GetLastDescription().isEmpty());
        EXPECT_EQ(mdlStringConv::ConvertString(QString(), c.charClass, 0, 0, true), QString()) << c.charClass;
        EXPECT_EQ(mdlStringConv::GetLastResult(), c.result) << c.charClass;
        EXPECT_TRUE(mdlStringConv::GetLastDescription().isEmpty()) << c.charClass;
    }
}

TEST_F(StringConvTest, HookReplacesTheStoredSwitch) {
    // The stored switch says on and the hook says off, so the answers below show which of the two
    // wins.
    SetAutoConvert(1);
    int asked = 0;
    mdlStringConv::SetAutoConvertHook([&asked] {
        ++asked;
        return false;
    });
    EXPECT_FALSE(mdlStringConv::IsAutoConvertOn());
    EXPECT_EQ(mdlStringConv::ConvertString(QStringLiteral("ｱ"), 6, 0, 0, false), QStringLiteral("ｱ"));
    // Class 0 and forced calls do not need to ask.
    const int before = asked;
    mdlStringConv::ConvertString(QStringLiteral("ｱ"), 0, 0, 0, false);
    mdlStringConv::ConvertString(QStringLiteral("ｱ"), 6, 0, 0, true);
    EXPECT_EQ(asked, before);

    // An empty hook hands the decision back to the stored switch, which is still 1.
    mdlStringConv::SetAutoConvertHook({});
    EXPECT_TRUE(mdlStringConv::IsAutoConvertOn());
}

TEST_F(StringConvTest, ComponentLifecycleAndDefaults) {
    // SetUp has released the control, so the getters must answer 0 and an empty text without one.
    // The first conversion creates it.
    EXPECT_EQ(mdlStringConv::CurrentStringCtrl(), nullptr);
    EXPECT_EQ(mdlStringConv::GetLastResult(), 0);
    EXPECT_EQ(mdlStringConv::GetLastDescription(), QString());

    // ConvertDefault: no class, no limit; the text comes back as it is.
    const QString text = QStringLiteral("ｱ①<&>");
    EXPECT_EQ(mdlStringConv::ConvertDefault(text), text);
    EXPECT_NE(mdlStringConv::CurrentStringCtrl(), nullptr);

    // Leaves a nonzero result, so that the zero after the release shows that the report goes away
    // with the control.
    mdlStringConv::ConvertString(QStringLiteral("ｱ"), 6, 0, 0, true);
    EXPECT_NE(mdlStringConv::GetLastResult(), 0);
    mdlStringConv::ReleaseStringCtrl();
    EXPECT_EQ(mdlStringConv::GetLastResult(), 0);
    EXPECT_EQ(mdlStringConv::GetLastDescription(), QString());
}

TEST_F(StringConvTest, LostRegistrationIsRepairedOnCreation) {
    // With the class unregistered, the conversion can only succeed if the module registers it
    // again by itself. It must do so without showing a message.
    ComponentFactory::Unregister(QString::fromLatin1(StringCtrl::kClassId));
    Err::Raise(5, QStringLiteral("earlier"), QStringLiteral("caller"));
    EXPECT_EQ(mdlStringConv::ConvertString(QStringLiteral("ｱ"), 6, 0, 0, true), QStringLiteral("ア"));
    EXPECT_NE(mdlStringConv::CurrentStringCtrl(), nullptr);
    EXPECT_TRUE(ComponentFactory::IsRegistered(QString::fromLatin1(StringCtrl::kClassId)));
    EXPECT_EQ(Err::Number(), 5);  // the caller's pending error is left alone
    Err::Clear();
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
}

TEST_F(StringConvTest, NoticeShowsOnlyAfterAChange) {
    // Class 6 leaves these characters as they are, so no notice becomes pending and the call below
    // shows nothing.
    mdlStringConv::ConvertString(QStringLiteral("漢字"), 6, 0, 0, false);
    mdlStringConv::ShowConvertNotice();
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());

    mdlStringConv::ConvertString(QStringLiteral("①"), 6, 0, 0, false);
    mdlStringConv::ShowConvertNotice();
    const QStringList shown = DvTest::ShownMessages();
    // Asserted rather than expected, because the checks below index the first message.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral("要領・基準(案)に沿わない文字が存在したため自動変換されました。\r\n\r\n詳細:\r\n")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("①")));

    mdlStringConv::SetConvertNoticePending(true);
    EXPECT_TRUE(mdlStringConv::IsConvertNoticePending());
    mdlStringConv::SetConvertNoticePending(false);
    EXPECT_FALSE(mdlStringConv::IsConvertNoticePending());
}

TEST_F(StringConvTest, TrimZeros) {
    // Both helpers work on the text, not on the number: "100" loses its zeros and becomes "1", and
    // "0" becomes empty at the trailing end. The leading trim keeps one zero where no other digit
    // would stand before the point or the end, so "00.5" gives "0.5" and "000" gives "0".
    struct Case {
        const char* in;
        const char* leading;
        const char* trailing;
    } cases[] = {
        {"007", "7", "007"}, {"00.5", "0.5", "00.5"}, {"0", "0", ""}, {"1.500", "1.500", "1.5"}, {"100", "100", "1"},
        {"", "", ""},        {"000", "0", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mdlStringConv::TrimLeadingZeros(QString::fromUtf8(c.in)), QString::fromUtf8(c.leading)) << c.in;
        EXPECT_EQ(mdlStringConv::TrimTrailingZeros(QString::fromUtf8(c.in)), QString::fromUtf8(c.trailing)) << c.in;
    }
}
