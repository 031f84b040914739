// Registering and removing a soil test's data sheet and exchange data with its references.
#include "main/items/mdlRuleBoringTestAny.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "tests/soilitems/SoilTaskEnv.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace DvD20;

namespace {

// Two tests, anyid 1 and 2, let one registration meet the files and reference rows of the other.
// In the calls to RegisterItemFile and DeleteItemFile, row 2 is the exchange data, kept in org and
// named by ORGFileName; row 0 is the data sheet.
class DataSheetFilesTest : public SoilTaskTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SoilTaskTest::SetUp());
        for (int id : {1, 2})
            ASSERT_TRUE(mdlDBAccess::GetTaskDatabase().Execute(
                QStringLiteral("INSERT INTO tBORING_GTST_ANY (anyid, testid, TestName, vno) VALUES (?, 1, ?, ?)"),
                {id, QStringLiteral("試験%1").arg(id), id}));
        // The path needs an open task, so it is read after the base SetUp. Asking for it does not
        // create the folder; the refusal test relies on that when it checks that org does not
        // exist.
        org = mdlDBAccess::GetBoringTestOrgFolder();
        MsgBox::ClearLog();
        Err::Clear();
    }
    // A sheet in folder src/<sub> declared with A1204_01.DTD and naming the pictures, with every
    // file it refers to beside it (except those in missing).
    QString WriteSheet(const QString& sub, const QString& name, const QStringList& pictures,
                       const QStringList& missing = {}) {
        QByteArray body;
        for (const QString& p : pictures)
            body += "<イメージファイル名>" + p.toUtf8() + "</イメージファイル名>";
        // Each sub is a separate source folder, so several sheets with the same name A.XML can
        // exist side by side.
        const QString dir = QStringLiteral("src/") + sub + QLatin1Char('/');
        const QString sheet = DvTest::WriteFile(dir + name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                            "<!DOCTYPE 試験 SYSTEM \"A1204_01.DTD\">\n<試験>" +
                                                                body + "</試験>\n");
        // The picture folder is the sheet's name without its last suffix, matching where the
        // reader looks: for A.XML in src/one, P1.JPG goes to src/one/A/P1.JPG and the DTDs go to
        // src/one.
        const QString base = QFileInfo(name).completeBaseName();
        QStringList files = {QStringLiteral("A1204_01.DTD"), QStringLiteral("T_IND_01.DTD"),
                             QStringLiteral("T_GRP_01.DTD")};
        for (const QString& p : pictures)
            files << base + QLatin1Char('/') + QString(p).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Entries in missing must be spelled as in files, so a picture needs its folder and
        // forward slashes, as in S/P1.JPG. They are only left unwritten; a copy from an earlier
        // call stays until the caller removes it.
        for (const QString& f : files)
            if (!missing.contains(f))
                DvTest::WriteFile(dir + f, (sub + f).toUtf8());
        return sheet;
    }
    // This overload hides the base class's Rows, so string literals convert to QString here. A
    // recordset that does not open gives an empty list, just as a query without rows does.
    QStringList Rows(const QString& sql) {
        QStringList out;
        dao::Recordset rs = mdlDBAccess::GetTaskDatabase().OpenRecordset(sql);
        while (rs && !rs.Eof()) {
            QStringList cells;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                cells << mdlDBAccess::FieldToText(rs.Fields().Item(i).Value());
            out << cells.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return out;
    }
    // Hidden entries are included, so a leftover with a dot name would show up in a comparison.
    // Only one level is listed, sorted by name: A-1.XML comes before A.XML because '-' sorts
    // before '.'. A folder that does not exist gives an empty list.
    QStringList Stored(const QString& folder) {
        QStringList out;
        for (const QString& e :
             QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            out << e;
        return out;
    }
    QString org;
};

}  // namespace

TEST_F(DataSheetFilesTest, ExchangeDataStoresItsReferencesUnderAFreeName) {
    const QString a1 = WriteSheet(QStringLiteral("one"), QStringLiteral("A.XML"),
                                  {QStringLiteral("P1.JPG"), QStringLiteral("sub\\P2.JPG")});
    ASSERT_TRUE(mdlRuleBoringTestAny::RegisterItemFile(1, 2, a1, nullptr, nullptr));
    EXPECT_EQ(Stored(org), (QStringList{"A", "A.XML"}));
    // References are stored flat: sub\P2.JPG loses its subfolder and lands directly in A. Each one
    // gets a row whose Path is that folder, in the order in which the reader lists them.
    EXPECT_EQ(Stored(org + "/A"), (QStringList{"A1204_01.DTD", "P1.JPG", "P2.JPG", "T_GRP_01.DTD", "T_IND_01.DTD"}));
    EXPECT_EQ(Rows("SELECT anyid, FileName, Path FROM tBORING_GTST_ANYORGREF ORDER BY id"),
              (QStringList{"1|A1204_01.DTD|A", "1|T_IND_01.DTD|A", "1|T_GRP_01.DTD|A", "1|P1.JPG|A", "1|P2.JPG|A"}));

    // Another test's A.XML goes to A-1.XML with its references in A-1.
    const QString a2 = WriteSheet(QStringLiteral("two"), QStringLiteral("A.XML"), {QStringLiteral("P1.JPG")});
    ASSERT_TRUE(mdlRuleBoringTestAny::RegisterItemFile(2, 2, a2, nullptr, nullptr));
    EXPECT_EQ(Stored(org), (QStringList{"A", "A-1", "A-1.XML", "A.XML"}));
    // A size of -1 marks a copy that cannot be opened. WriteSheet fills a file with sub and its
    // name, so the expected size is that of "twoA/P1.JPG", 11 bytes.
    EXPECT_EQ(QFile(org + "/A-1/P1.JPG").open(QIODevice::ReadOnly) ? QFile(org + "/A-1/P1.JPG").size() : -1,
              QByteArray("twoA/P1.JPG").size());
    EXPECT_EQ(Rows("SELECT ORGFileName FROM tBORING_GTST_ANY ORDER BY anyid"), (QStringList{"A.XML", "A-1.XML"}));
    EXPECT_TRUE(MsgBox::Log().isEmpty());

    // A.XML replacing A.XML stays A.XML, its references in A; the old ones go only after the commit.
    const QString a3 = WriteSheet(QStringLiteral("three"), QStringLiteral("A.XML"), {QStringLiteral("Q.JPG")});
    // The answer has to be queued before the call, because the replacement question is asked
    // inside it. The two registrations above filled empty fields and asked nothing.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    ASSERT_TRUE(mdlRuleBoringTestAny::RegisterItemFile(1, 2, a3, nullptr, nullptr));
    EXPECT_EQ(Stored(org), (QStringList{"A", "A-1", "A-1.XML", "A.XML"}));
    // P1.JPG and P2.JPG of the replaced sheet are gone, while the three DTDs, which both sheets
    // use, are there for the new one.
    EXPECT_EQ(Stored(org + "/A"), (QStringList{"A1204_01.DTD", "Q.JPG", "T_GRP_01.DTD", "T_IND_01.DTD"}));
    EXPECT_EQ(Rows("SELECT FileName FROM tBORING_GTST_ANYORGREF WHERE anyid=1 ORDER BY id"),
              (QStringList{"A1204_01.DTD", "T_IND_01.DTD", "T_GRP_01.DTD", "Q.JPG"}));

    // A PDF as exchange data removes the old references and stores none.
    const QString pdf = DvTest::WriteFile(QStringLiteral("src/B.PDF"), "pdf");
    DvTest::QueueMsgBoxAnswers({MsgBox::vbOK});
    ASSERT_TRUE(mdlRuleBoringTestAny::RegisterItemFile(1, 2, pdf, nullptr, nullptr));
    // With its last reference removed, folder A goes too. A-1 belongs to test 2 and is left alone.
    EXPECT_EQ(Stored(org), (QStringList{"A-1", "A-1.XML", "B.PDF"}));
    EXPECT_EQ(Rows("SELECT anyid FROM tBORING_GTST_ANYORGREF WHERE anyid=1"), QStringList());
}

TEST_F(DataSheetFilesTest, ReferencesMissingOrOutsideTheSheetsFolderRefuseTheRegistration) {
    struct Case {
        QStringList pictures;
        QStringList missing;
        QString named;  // the file the message names
    } cases[] = {
        {{"P1.JPG"}, {"T_IND_01.DTD"}, "T_IND_01.DTD"},
        {{"P1.JPG"}, {"S/P1.JPG"}, "P1.JPG"},
        {{"..\\..\\secret.JPG"}, {}, "secret.JPG"},
        {{"LINK.JPG"}, {}, "LINK.JPG"},
    };
    const QString secret = DvTest::WriteFile(QStringLiteral("secret.JPG"), "secret");
    for (const Case& c : cases) {
        MsgBox::ClearLog();
        // For ..\..\secret.JPG this call writes the file at src/secret.JPG, two levels above
        // src/x/S. The file exists, so the refusal comes from where it lies and not from its
        // absence.
        const QString sheet = WriteSheet(QStringLiteral("x"), QStringLiteral("S.XML"), c.pictures, c.missing);
        // WriteSheet has just written an ordinary LINK.JPG; it must go first because QFile::link
        // does not overwrite an existing file.
        QFile::remove(DvTest::TempDir() + "/src/x/S/LINK.JPG");
        if (c.pictures.contains("LINK.JPG")) {
            ASSERT_TRUE(QFile::link(secret, DvTest::TempDir() + "/src/x/S/LINK.JPG"));
        }
        // The cases share src/x, so files written by an earlier case are still there. Without
        // this, P1.JPG from the first case would satisfy the second, which needs it to be absent.
        for (const QString& m : c.missing)
            QFile::remove(DvTest::TempDir() + "/src/x/" + m);
        // The data sheet row stores no references, yet it refuses a sheet with a missing one just
        // as the exchange data row does. The two calls therefore leave two messages.
        for (int row : {0, 2})
            EXPECT_FALSE(mdlRuleBoringTestAny::RegisterItemFile(1, row, sheet, nullptr, nullptr))
                << c.named.toStdString();
        ASSERT_EQ(MsgBox::Log().size(), 2);
        // The message gives the file name without its folder: S/P1.JPG is reported as P1.JPG and
        // ..\..\secret.JPG as secret.JPG.
        EXPECT_EQ(MsgBox::Log().at(0).Prompt,
                  QStringLiteral("取り込もうとしたファイルの関連ファイル '") + c.named +
                      QStringLiteral("' が見つかりません。\r\nファイルの取り込みは中断します。"));
        EXPECT_EQ(MsgBox::Log().at(0).Title, QStringLiteral("ファイル取り込み"));
    }
    // The check comes before anything is stored: after eight refusals the exchange folder has not
    // even been created. The single bar in the next line is two empty name fields joined.
    EXPECT_FALSE(QFileInfo::exists(org));
    EXPECT_EQ(Rows("SELECT TSFileName, ORGFileName FROM tBORING_GTST_ANY WHERE anyid=1"), QStringList{"|"});
    // Wrong rows and ids refuse without a word.
    EXPECT_FALSE(mdlRuleBoringTestAny::RegisterItemFile(1, 1, secret, nullptr, nullptr));
    // SetUp inserts only anyid 1 and 2, so neither 0 nor 9 has a row.
    EXPECT_FALSE(mdlRuleBoringTestAny::RegisterItemFile(0, 0, secret, nullptr, nullptr));
    EXPECT_FALSE(mdlRuleBoringTestAny::RegisterItemFile(9, 0, secret, nullptr, nullptr));
}

TEST_F(DataSheetFilesTest, TheDataSheetRowStoresNoReferencesAndCancelKeepsTheFile) {
    const QString sheet = WriteSheet(QStringLiteral("ts"), QStringLiteral("T.XML"), {QStringLiteral("P.JPG")});
    ASSERT_TRUE(mdlRuleBoringTestAny::RegisterItemFile(1, 0, sheet, nullptr, nullptr));
    const QString folder = mdlDBAccess::GetBoringTestFolder();
    // The sheet is stored alone, although its DTDs and its picture lie beside the source.
    EXPECT_EQ(Stored(folder), QStringList{"T.XML"});
    EXPECT_EQ(Rows("SELECT anyid FROM tBORING_GTST_ANYORGREF"), QStringList());
    const QString other = DvTest::WriteFile(QStringLiteral("src/U.PDF"), "u");
    DvTest::QueueMsgBoxAnswers({MsgBox::vbCancel});
    EXPECT_FALSE(mdlRuleBoringTestAny::RegisterItemFile(1, 0, other, nullptr, nullptr));
    EXPECT_EQ(MsgBox::Log().last().Title, QStringLiteral("置き換え確認"));
    EXPECT_EQ(Stored(folder), QStringList{"T.XML"});

    // Choosing the current file again, by another path form, is refused.
    ASSERT_TRUE(mdlRuleBoringTestAny::RegisterItemFile(2, 0, other, nullptr, nullptr));
    // The path differs as text from the stored one but leads to the same file. Test 2 has to hold
    // U.PDF first, which is why it is registered just before.
    EXPECT_FALSE(mdlRuleBoringTestAny::RegisterItemFile(2, 0, folder + "/./U.PDF", nullptr, nullptr));
    EXPECT_EQ(MsgBox::Log().last().Title, QStringLiteral("登録中止"));
    EXPECT_EQ(Stored(folder), (QStringList{"T.XML", "U.PDF"}));
}

TEST_F(DataSheetFilesTest, DeletingTheExchangeDataTrashesWhatNoOtherRowNames) {
    const QString a = WriteSheet(QStringLiteral("one"), QStringLiteral("A.XML"), {QStringLiteral("P1.JPG")});
    ASSERT_TRUE(mdlRuleBoringTestAny::RegisterItemFile(1, 2, a, nullptr, nullptr));
    // No: nothing changes.
    EXPECT_FALSE(mdlRuleBoringTestAny::DeleteItemFile(1, 2, nullptr));
    EXPECT_EQ(MsgBox::Log().last().Title, QStringLiteral("削除確認"));
    EXPECT_EQ(Stored(org), (QStringList{"A", "A.XML"}));

    // Test 2 names the same folder and one file of it: those stay.
    ASSERT_TRUE(mdlDBAccess::GetTaskDatabase().Execute(
        QStringLiteral("INSERT INTO tBORING_GTST_ANYORGREF (anyid, FileName, Path) VALUES (2, 'P1.JPG', 'A')")));
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    ASSERT_TRUE(mdlRuleBoringTestAny::DeleteItemFile(1, 2, nullptr));
    // A.XML and the three DTDs are gone. P1.JPG stays because test 2's row names it, and folder A
    // stays because it is not empty.
    EXPECT_EQ(Stored(org), QStringList{"A"});
    EXPECT_EQ(Stored(org + "/A"), QStringList{"P1.JPG"});
    EXPECT_EQ(Rows("SELECT anyid FROM tBORING_GTST_ANYORGREF"), QStringList{"2"});
    EXPECT_EQ(Rows("SELECT ORGFileName FROM tBORING_GTST_ANY WHERE anyid=1"), QStringList{""});

    // A missing file asks nothing, still removes the references and empties the field.
    ASSERT_TRUE(mdlDBAccess::GetTaskDatabase().Execute(
        QStringLiteral("UPDATE tBORING_GTST_ANY SET ORGFileName='gone.XML' WHERE anyid=2")));
    MsgBox::ClearLog();
    // Test 2 held the last row naming P1.JPG, so now the picture and then the empty folder A go as
    // well, although gone.XML itself was never on disk.
    ASSERT_TRUE(mdlRuleBoringTestAny::DeleteItemFile(2, 2, nullptr));
    EXPECT_TRUE(MsgBox::Log().isEmpty());
    EXPECT_EQ(Stored(org), QStringList());
    EXPECT_EQ(Rows("SELECT anyid FROM tBORING_GTST_ANYORGREF"), QStringList());
    // A stored name that leaves its folder is never touched.
    const QString outside = DvTest::WriteFile(QStringLiteral("task/BORING/TEST/keep.pdf"), "k");
    ASSERT_TRUE(mdlDBAccess::GetTaskDatabase().Execute(
        QStringLiteral("UPDATE tBORING_GTST_ANY SET ORGFileName='../keep.pdf' WHERE anyid=2")));
    // Seen from BORING/TEST/ORG, ../keep.pdf is exactly the file written above. The call still
    // succeeds, but the file has to remain.
    ASSERT_TRUE(mdlRuleBoringTestAny::DeleteItemFile(2, 2, nullptr));
    EXPECT_TRUE(QFileInfo::exists(outside));
}
