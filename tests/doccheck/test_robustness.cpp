// Bad files give findings, never crashes: every checker class on broken and odd management files.
#include "datacheck/doccheck/CCheckXMLPhoto2.h"
#include "datacheck/doccheck/CCheckXMLPhoto3.h"
#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/CheckerFactory.h"
#include "platform/xml/DvXml.h"
#include "tests/doccheck/DocCheckTestUtil.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace DocTest;

namespace {

TEST(Robustness, EveryCheckerOnBrokenAndOddFiles) {
    struct Cls {
        const char* name;
        const char* root;
        qint32 code;
    };
    const Cls classes[] = {{"CCheckXMLINDEXD_02", "gyomudata", 1},    {"CCheckXMLINDEXD_03", "gyomudata", 4},
                           {"CCheckXMLREPORT_02", "reportdata", 1},   {"CCheckXMLREPORT_03", "reportdata", 4},
                           {"CCheckXMLDRAWING_02", "drawingdata", 2}, {"CCheckXMLDRAWING_03", "drawingdata", 5},
                           {"CCheckXMLSURVEY_01", "SURVEY", 1},       {"CCheckXMLSURVEY_02", "SURVEY", 2},
                           {"CCheckXMLSURV_01", "SURV_DATA", 1},      {"CCheckXMLSURV_02", "SURV_DATA", 2}};
    QByteArray noise(4000, '\0');
    QRandomGenerator generator(11);
    for (char& c : noise)
        c = static_cast<char>(generator.bounded(256));
    for (const Cls& cls : classes) {
        const QString root = QString::fromLatin1(cls.root);
        // Every section name of every edition, empty, repeated and nested in the wrong place.
        const QString sections = QStringLiteral(
            "<基礎情報/><業務件名等/><場所情報><区域情報/><水系-路線情報><測点情報/></水系-路線情報></場所情報>"
            "<報告書ファイル情報><報告書ファイル名/><報告書オリジナルファイル情報/><その他/></報告書ファイル情報>"
            "<共通情報><追加工種/><サブフォルダ/></共通情報><図面情報><図面ファイル名/><基準点情報><緯度経度/></"
            "基準点情報>"
            "<追加図面種類/><その他><新規レイヤ/></その他><場所情報/></図面情報><測量情報><等級精度/></測量情報>"
            "<測量成果情報><成果ファイル情報><測量成果ファイル名>../x</測量成果ファイル名></成果ファイル情報>"
            "<測量成果作成ソフトウェア情報/></測量成果情報><ソフトウェア情報/><その他/>");
        const QByteArray files[] = {
            QByteArray(), noise, ("<" + root + ">text only</" + root + ">").toUtf8(),
            Xml(root, sections + sections).toUtf8(),
            Xml(root, QStringLiteral("<図面情報>") + sections + QStringLiteral("</図面情報>")).toUtf8()};
        for (const QByteArray& bytes : files) {
            auto checker = CheckerFactory::CreateDom(QString::fromLatin1(cls.name));
            ASSERT_TRUE(checker) << cls.name;
            checker->SetSurvCategory(9);
            const DomRun run = RunDom(std::move(checker), DvTest::WriteFile("odd/FILE.XML", bytes), cls.code);
            (void)run;
        }
    }
    const QString photoBody =
        QStringLiteral("<写真情報><写真ファイル情報/><付加情報/><付加情報><参考図ファイル名/></付加情報>"
                       "<撮影情報><撮影年月日>2004-02-30</撮影年月日></撮影情報></写真情報>"
                       "<写真情報/><基礎情報/><基礎情報><写真フォルダ名/></基礎情報><x/>");
    for (bool edition03 : {false, true}) {
        std::unique_ptr<CCheckXMLPhoto> checker;
        if (edition03)
            checker = std::make_unique<CCheckXMLPhoto3>();
        else
            checker = std::make_unique<CCheckXMLPhoto2>();
        checker->SetPhotoFile(Write("odd/PHOTO/PHOTO.XML", Xml("photodata", photoBody, edition03 ? "03" : "02")));
        checker->SetErrorLogs(std::make_shared<CErrorLogs>());
        checker->SetStandardType(edition03 ? 5 : 1);
        checker->CheckXML();
    }
    SUCCEED();
}

}  // namespace

// A file of endless unknown elements ends with one finding saying so, in bounded memory: its findings
// stop at the limit, and a file with more markup than a tree may hold is not built at all (both limits
// are lowered here).
TEST(Robustness, HostileFilesEndAtTheLimits) {
    const QString body = QStringLiteral("<x/>").repeated(50);
    const QString path = Write("limits/REPORT.XML", Xml(QStringLiteral("reportdata"), body, QStringLiteral("03")));
    CCheckXMLDom::SetFindingLimit(10);
    const DomRun capped = RunDom(CheckerFactory::CreateDom(QStringLiteral("CCheckXMLREPORT_03")), path, 4);
    CCheckXMLDom::SetFindingLimit(0);
    ASSERT_EQ(capped.lines.size(), 10) << capped.lines.join("\n").toStdString();
    EXPECT_TRUE(capped.lines.last().contains(QStringLiteral("指摘が 10 件に達したため")))
        << capped.lines.last().toStdString();
    EXPECT_EQ(Grep(capped.lines, QStringLiteral("打ち切りました")).size(), 1);

    DvXml::SetMaxMarkup(20);
    const DomRun refused = RunDom(CheckerFactory::CreateDom(QStringLiteral("CCheckXMLREPORT_03")), path, 4);
    DvXml::SetMaxMarkup(0);
    // The load failure's finding names the reason (then the note that the check of the file ended).
    ASSERT_FALSE(refused.lines.isEmpty());
    EXPECT_TRUE(refused.lines.first().contains(QStringLiteral("要素が多すぎます")))
        << refused.lines.first().toStdString();
    EXPECT_TRUE(Grep(refused.lines, QStringLiteral("不明なタグ名")).isEmpty());

    const DomRun whole = RunDom(CheckerFactory::CreateDom(QStringLiteral("CCheckXMLREPORT_03")), path, 4);
    EXPECT_EQ(Grep(whole.lines, QStringLiteral("は不明なタグ名です。")).size(), 50);
}

// A date of the management files: four digits, one mark, the month and the day in one or two digits
// each, white space around; anything else, or no such day, is no date.
TEST(Robustness, DatesReadOnlyInTheirOneForm) {
    const struct {
        const char* text;
        qint32 expected;  // 0: no date
    } cases[] = {
        {"2005-01-31", 20050131},
        {"2005/1/2", 20050102},
        {" 2005-12-01\r\n", 20051201},
        {"2004-02-29", 20040229},
        {"2005-02-29", 0},
        {"2005-13-01", 0},
        {"2005-01/01", 0},
        {"2005-001-01", 0},
        {"20051-01-01", 0},
        {"205-01-01", 0},
        {"2005-01-01x", 0},
        {"20050101", 0},
        {"2005.01.01", 0},
        {"", 0},
        {"2005--01", 0},
        {"2005-01-", 0},
    };
    for (const auto& c : cases) {
        qint32 ymd = -1;
        const bool read = CCheckXMLDom::ReadDate(QString::fromUtf8(c.text), ymd);
        EXPECT_EQ(read, c.expected != 0) << c.text;
        if (read) {
            EXPECT_EQ(ymd, c.expected) << c.text;
        }
    }
    // Digits other than 0 to 9 make no date.
    qint32 ymd = 0;
    EXPECT_FALSE(CCheckXMLDom::ReadDate(QStringLiteral("２００５-01-01"), ymd));
}

// A number read from the front of a text (a medium number): digits alone, or the leading number of
// anything else, rounded.
TEST(Robustness, LeadingNumbersOfTexts) {
    const struct {
        const char* text;
        qint64 expected;
    } cases[] = {{"1", 1},
                 {"0012", 12},
                 {"123456789", 123456789},
                 {"1234567890", 1234567890},
                 {" 7", 7},
                 {"7 ", 7},
                 {"3.6", 4},
                 {"-2", -2},
                 {"12abc", 12},
                 {"x1", 0},
                 {"", 0},
                 {"１", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CCheckXMLDom::LeadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}
