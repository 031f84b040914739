// Shell operations: the trash, error texts and the guarded openers.
#include "platform/base/MsgBox.h"
#include "tests/support/TestSupport.h"
#include "common/basShell.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// Runs the shell operations on real files in the test folder and checks their return codes
// together with what is left on disc, in the trash and in the message log. TrashedNames reads the
// trash below the test's home, which lets the delete tests tell a move to the trash from a final
// delete. The later tests cover copying, error messages, opening files and building mail
// addresses.
QStringList TrashedNames() {
    QStringList names;
    // Folders are listed as well, but not entered: a trashed folder counts as one name.
    QDirIterator it(DvTest::TempDir() + QStringLiteral("/home/.local/share/Trash/files"),
                    QDir::AllEntries | QDir::NoDotAndDotDot);
    while (it.hasNext())
        names << QFileInfo(it.next()).fileName();
    // The iterator gives no fixed order. The sort is by character code, so plan.TIF comes before
    // plan.dwg.
    names.sort();
    return names;
}
}  // namespace

TEST(Shell, DeleteFilesMovesEveryListedItemToTheTrash) {
    const QString home = DvTest::TempDir() + QStringLiteral("/home/task");
    const QString a = home + QStringLiteral("/plan.dwg");
    const QString b = home + QStringLiteral("/sub");
    DvTest::WriteFile(QStringLiteral("home/task/plan.dwg"), "a");
    DvTest::WriteFile(QStringLiteral("home/task/sub/x.txt"), "b");
    DvTest::WriteFile(QStringLiteral("home/task/plan.TIF"), "c");
    DvTest::WriteFile(QStringLiteral("home/task/plan.jpg"), "d");

    // An empty list is refused with 1 instead of counting as a successful delete of nothing.
    EXPECT_EQ(basShell::DeleteFiles(QString(), 0x54, nullptr, QString()), 1);
    // One list mixes a file, a folder and a pattern. plan.T* takes plan.TIF and must leave
    // plan.jpg, which the second delete below still needs.
    const QString list = a + QChar(0) + b + QChar(0) + home + QStringLiteral("/plan.T*") + QChar(0);
    EXPECT_EQ(basShell::DeleteFiles(list, 0x54, nullptr, QString()), 0);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/plan.TIF")));
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/plan.jpg")));
    EXPECT_EQ(TrashedNames(),
              (QStringList{QStringLiteral("plan.TIF"), QStringLiteral("plan.dwg"), QStringLiteral("sub")}));

    // A missing item is reported; the others still go.
    EXPECT_EQ(basShell::DeleteFiles(home + QStringLiteral("/none") + QChar(0) + home + QStringLiteral("/plan.jpg"),
                                    0x54, nullptr, QString()),
              2);
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/plan.jpg")));
}

TEST(Shell, DeleteWithoutUndoDeletesForGood) {
    const QString file = DvTest::WriteFile(QStringLiteral("home/gone.txt"), "x");
    // 0x14 is the 0x54 of the other deletes without bit 0x40. The file goes, and the trash stays
    // empty.
    EXPECT_EQ(basShell::DeleteFiles(file, 0x14, nullptr, QString()), 0);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(TrashedNames().isEmpty());
}

TEST(Shell, CopyFilesToAFolderAndToOneTargetEach) {
    const QString a = DvTest::WriteFile(QStringLiteral("src/a.txt"), "A");
    const QString b = DvTest::WriteFile(QStringLiteral("src/b.txt"), "B");
    const QString out = DvTest::TempDir() + QStringLiteral("/out");
    // Without FOF_MULTIDESTFILES the target is a folder, and each source keeps its own name in it.
    EXPECT_EQ(basShell::CopyFiles(a + QChar(0) + b, out, 0x14, nullptr, QString()), 0);
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/b.txt")));
    const QString renamed = DvTest::TempDir() + QStringLiteral("/out/b-copy.txt");
    // With the flag the target names the copy itself. Opening it as a file and reading "B" proves
    // that no folder called b-copy.txt was made.
    EXPECT_EQ(basShell::CopyFiles(b, renamed, basShell::FOF_MULTIDESTFILES, nullptr, QString()), 0);
    QFile copy(renamed);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("B"));
    EXPECT_EQ(basShell::CopyFiles(a + QStringLiteral(".none"), out, 0x14, nullptr, QString()), 2);
}

TEST(Shell, ErrorTextsOnlyForKnownCodes) {
    // Results above 32, such as 33 and 42, mean success, as line with the check on OpenFile below;
    // 0, 1 and 4 are failures that show nothing either.
    for (int quiet : {0, 1, 42, 33, 4})
        basShell::ShowShellError(quiet);
    // Has to come before the next two calls, which do show messages.
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
    basShell::ShowShellError(31);
    basShell::ShowShellError(2);
    ASSERT_EQ(MsgBox::Log().size(), 2);
    EXPECT_EQ(MsgBox::Log()[0].Prompt,
              QStringLiteral("指定されたファイル拡張子に関連付けられたアプリケーションがありません。"));
    EXPECT_EQ(MsgBox::Log()[0].Title, QStringLiteral("システム"));
    EXPECT_EQ(MsgBox::Log()[0].Buttons, MsgBox::vbOKOnly | MsgBox::vbExclamation);
    EXPECT_EQ(MsgBox::Log()[1].Prompt, QStringLiteral("指定されたファイルが見つかりませんでした。"));
}

TEST(Shell, MissingFilesAreNeitherOpenedNorReported) {
    EXPECT_EQ(basShell::OpenFile(DvTest::TempDir() + QStringLiteral("/none.pdf"), nullptr, QString(), QString(), true),
              0);
    EXPECT_EQ(basShell::ShowFileProperties(DvTest::TempDir() + QStringLiteral("/none.pdf"), nullptr), 0);
    // A folder that exists gets 0 too, just like a missing file.
    EXPECT_EQ(basShell::ShowFileProperties(DvTest::TempDir(), nullptr), 0);
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
    EXPECT_EQ(basShell::ValidOwnerWindow(nullptr), nullptr);
}

TEST(Shell, AProgramFileIsStartedWithItsArgumentsAndNoShell) {
    // The blank and the semicolon belong to the file name. They show whether the path reaches the
    // program as one argument.
    const QString marker = DvTest::TempDir() + QStringLiteral("/ran; touch injected");
    const QString script = DvTest::WriteFile(QStringLiteral("prog.sh"), "#!/bin/sh\necho \"$1\" > \"$2\"\n");
    // The script can be run as a program only with its execute bit set.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Gives two arguments: hello becomes $1, and the quoted path becomes $2 without its quotes.
    const QString parameters = QStringLiteral("hello \"") + marker + QStringLiteral("\"");
    EXPECT_GT(basShell::OpenFile(script, nullptr, parameters, DvTest::TempDir(), true), 32);
    // The program runs on beside the test. Waiting for a size above 0 matters because the
    // redirection creates the file empty before echo fills it.
    DvTest::WaitUntil([&] { return QFileInfo(marker).size() > 0; }, "the program to write its file");
    QFile result(marker);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), QByteArray("hello\n"));
    // The program's working folder is the test folder, so a touch run by a shell would have left
    // its file here.
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/injected")));
}

TEST(Shell, AMailAddressCannotAddHeaders) {
    // In a mailto address "?" starts the header fields and "&" divides them, so attach and cc
    // would become headers if the text were parsed as a URL.
    const QUrl url = basShell::MailUrl(QStringLiteral("a.b@example.jp?attach=/etc/passwd&cc=x@y"));
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_FALSE(url.hasQuery());
    EXPECT_EQ(url.path(), QStringLiteral("a.b@example.jp?attach=/etc/passwd&cc=x@y"));
    // The encoded form keeps "@" but turns "?" into %3F and "&" into %26, so a mail program that
    // parses it finds one address and no fields.
    EXPECT_EQ(url.toEncoded(), QByteArray("mailto:a.b@example.jp%3Fattach%3D%2Fetc%2Fpasswd%26cc%3Dx@y"));
    EXPECT_EQ(basShell::MailUrl(QStringLiteral("plain@example.jp")).toString(),
              QStringLiteral("mailto:plain@example.jp"));
}
