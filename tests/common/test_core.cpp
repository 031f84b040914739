// The pending-error record, the CP932 codec, the message-box service and the helper threads.
#include "platform/base/Cp932.h"
#include "platform/base/ErrObject.h"
#include "platform/base/HelperPlacement.h"
#include "platform/base/HelperThreads.h"
#include "platform/base/JpChars.h"
#include "platform/base/MsgBox.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include <sched.h>

TEST(PendingError, RaiseTakeAndClear) {
    EXPECT_EQ(Err::Number(), 0);
    Err::Raise(3022, QStringLiteral("重複"), QStringLiteral("DAO"));
    EXPECT_EQ(Err::Number(), 3022);
    Err::Record r = Err::Take();
    EXPECT_EQ(r.Number, 3022);
    EXPECT_EQ(r.Description, QStringLiteral("重複"));
    EXPECT_EQ(Err::Number(), 0);
}

TEST(Cp932Codec, ByteLengths) {
    struct Case {
        const char* text;
        int bytes;
    } cases[] = {
        {"", 0},  {"abc", 3}, {"ｱｲｳ", 3}, {"アイウ", 6},
        {"①", 2}, {"髙", 2},  {"～", 2},  {"\xF0\x9F\x98\x80", 1},  // outside CP932: one "?"
        {"é", 1},                                                   // not in CP932 either
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp932::ByteLength(QString::fromUtf8(c.text)), c.bytes) << c.text;
    // A lone surrogate is no character CP932 holds: one "?", as is the pair cut in two.
    EXPECT_EQ(Cp932::ByteLength(QString(QChar(0xD83D)) + QStringLiteral("a")), 2);
    EXPECT_EQ(Cp932::ByteLength(QStringLiteral("a") + QChar(0xDE00)), 2);
    // One character's code is the bytes Encode writes for it.
    for (const char32_t cp : {U'a', U'ｱ', U'あ', U'①', U'髙', U'\\'})
        EXPECT_EQ(Cp932::Code(cp), quint16(Cp932::Encode(QString::fromUcs4(&cp, 1)).toHex().toUInt(nullptr, 16)))
            << uint(cp);
    EXPECT_EQ(Cp932::Code(U'é'), 0);
    EXPECT_EQ(Cp932::Code(0x1F600), 0);
}

TEST(Cp932Codec, RoundTripKeepsBackslashAndMachineDependentCharacters) {
    const QString text = QString::fromUtf8("a\\b ①Ⅱ㈱ ｶﾞ 髙 ～");
    bool lossless = false;
    const QByteArray bytes = Cp932::Encode(text, &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(bytes.at(1), '\\');  // 0x5C stays a backslash, not a yen sign
    EXPECT_EQ(Cp932::Decode(bytes), text);
    EXPECT_EQ(Cp932::Encode(QString::fromUtf8("①")), QByteArray("\x87\x40"));
}

TEST(Cp932Codec, UnmappableBecomesQuestionMark) {
    bool lossless = true;
    EXPECT_EQ(Cp932::Encode(QString::fromUtf8("aéb"), &lossless), QByteArray("a?b"));
    EXPECT_FALSE(lossless);
    // One "?" a character: a pair outside the table, a lone surrogate, a pair cut in two; a NUL stays.
    struct Case {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QString::fromUtf8("\xF0\x9F\x98\x80あ"), QByteArray("?\x82\xA0")},
        {QString(QChar(0xD83D)) + QStringLiteral("a"), QByteArray("?a")},
        {QStringLiteral("a") + QChar(0xDE00), QByteArray("a?")},
        {QString(QChar(0xDE00)) + QChar(0xD83D), QByteArray("??")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QByteArray("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932::Encode(c.text), c.bytes);
        EXPECT_EQ(Cp932::ByteLength(c.text), c.bytes.size());
    }
}

TEST(Cp932Codec, LeftBytesNeverSplitsACharacter) {
    EXPECT_EQ(Cp932::LeftBytes(QString::fromUtf8("あいう"), 5), QString::fromUtf8("あい"));
    EXPECT_EQ(Cp932::LeftBytes(QString::fromUtf8("aあ"), 2), QStringLiteral("a"));
    EXPECT_EQ(Cp932::LeftBytes(QString::fromUtf8("ｱｲ"), 2), QString::fromUtf8("ｱｲ"));
}

TEST(MsgBoxService, ScriptedAndDefaultAnswers) {
    DvTest::QueueMsgBoxAnswers({MsgBox::vbNo});
    EXPECT_EQ(MsgBox::Show("q1", MsgBox::vbYesNo | MsgBox::vbQuestion, "t"), MsgBox::vbNo);
    EXPECT_EQ(MsgBox::Show("q2", MsgBox::vbYesNo | MsgBox::vbDefaultButton2, "t"), MsgBox::vbNo);
    EXPECT_EQ(MsgBox::Show("q3", MsgBox::vbOKCancel, "t"), MsgBox::vbOK);
    EXPECT_EQ(DvTest::ShownMessages(), (QStringList{"q1", "q2", "q3"}));
}

#include "platform/base/VbVal.h"

TEST(LeadingNumber, Table) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"", 0},        {"abc", 0},  {"12abc", 12}, {" 1 2", 12}, {"-3.5e2x", -350}, {"&H10", 16},
                 {"&HFFFF", -1}, {".5", 0.5}, {"1e", 1},     {"+7", 7},    {"-", 0},          {"８", 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(VbVal::Val(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(VbVal::LongOf(QVariant(QStringLiteral("2.5"))), 2);
    EXPECT_EQ(VbVal::LongOf(QVariant(true)), -1);
}

// Every queued job runs once, side by side; Wait sees them all done, a bounded queue holds the
// caller back, and the threads start again after Finish.
// The full-width symbols that must be written half-width, at the ends of their list, between its
// codes and just outside them.
TEST(JpCharsTest, HalfWidthSymbols) {
    struct Case {
        quint16 code;
        bool symbol;
        const char* half;
    } cases[] = {
        {0x8143, true, ","}, {0x8197, true, "@"}, {0x8167, true, ""},  {0x8181, true, "="}, {0x8142, false, ""},
        {0x8198, false, ""}, {0x8145, false, ""}, {0x0041, false, ""}, {0x889F, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JpChars::IsHalfWidthSymbol(c.code), c.symbol) << std::hex << c.code;
        EXPECT_EQ(JpChars::SymbolHalfForm(c.code), QString::fromLatin1(c.half)) << std::hex << c.code;
    }
}

TEST(HelperThreadsTest, DropLeavesTheRunningJobAndForgetsTheWaitingOnes) {
    HelperThreads threads(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    std::atomic<int> ran{0};
    ASSERT_TRUE(threads.Add([&] {
        started.set_value();
        released.wait();
        ++ran;
    }));
    started.get_future().wait();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(threads.Add([&] { ++ran; }));
    EXPECT_EQ(threads.Drop(), 5);
    release.set_value();
    threads.Wait();
    EXPECT_EQ(ran, 1);
    ASSERT_TRUE(threads.Add([&] { ++ran; }));
    threads.Wait();
    EXPECT_EQ(ran, 2) << "jobs added after a drop run";
}

TEST(HelperThreadsTest, RunsEveryJobAndStartsAgainAfterFinish) {
    HelperThreads threads(3, 2);
    std::atomic<int> ran{0}, running{0}, most{0};
    const auto job = [&] {
        const int now = ++running;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // A job stays until a second runs beside it, however late the machine starts the threads.
        DvTest::PollUntil([&] { return most > 1; }, "a second job to run beside the first");
        --running;
        ++ran;
    };
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(threads.Add(job));
    threads.Wait();
    EXPECT_EQ(ran, 30);
    EXPECT_GT(most, 1);
    EXPECT_LE(most, 3);
    threads.Finish();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(threads.Add(job));
    threads.Finish();
    EXPECT_EQ(ran, 35);
}

// A helper started off its maker's CPU runs its body (a move-only one too) on the CPUs its maker may
// use but the one the maker stood on; a maker bound to one CPU leaves its helper there.
TEST(HelperPlacementTest, HelperKeepsOffTheMakersCpu) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    const auto helperCpus = [] {
        std::packaged_task<cpu_set_t()> look([] {
            cpu_set_t mine;
            CPU_ZERO(&mine);
            sched_getaffinity(0, sizeof mine, &mine);
            return mine;
        });
        std::future<cpu_set_t> seen = look.get_future();
        std::thread helper = HelperPlacement::StartOffCaller(std::move(look));
        helper.join();
        return seen.get();
    };
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &before))
            cpus.push_back(cpu);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpus[0], &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const cpu_set_t alone = helperCpus();
    EXPECT_TRUE(CPU_EQUAL(&one, &alone));
    if (cpus.size() == 2) {
        cpu_set_t two = one;
        CPU_SET(cpus[1], &two);
        ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
        const cpu_set_t got = helperCpus();
        EXPECT_EQ(CPU_COUNT(&got), 1);
        EXPECT_TRUE(CPU_ISSET(cpus[0], &got) || CPU_ISSET(cpus[1], &got));
    }
    sched_setaffinity(0, sizeof before, &before);
}

// A long helper starts off its maker's CPU and then runs, and makes its own helpers, wherever its
// maker may.
TEST(HelperPlacementTest, LongHelperThenRunsWhereverItsMakerMay) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &before))
            cpus.push_back(cpu);
    if (cpus.size() < 2)
        GTEST_SKIP() << "one CPU";
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(cpus[0], &two);
    CPU_SET(cpus[1], &two);
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    cpu_set_t seen;
    CPU_ZERO(&seen);
    std::thread helper =
        HelperPlacement::StartOffCallerThenAnywhere([&seen] { sched_getaffinity(0, sizeof seen, &seen); });
    helper.join();
    EXPECT_TRUE(CPU_EQUAL(&seen, &two));
    sched_setaffinity(0, sizeof before, &before);
}
