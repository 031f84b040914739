// Path texts, drives, file existence and times, temporary names and special folders.
#include "tests/support/TestSupport.h"
#include "common/basFileExist.h"
#include "common/PathRule.h"
#include "common/basFileIO.h"
#include "common/basFileTime.h"
#include "common/ShellFolders.h"
#include "common/basTempPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace basFileIO;

// Checks the path, drive, folder, size and time helpers, with tables of input and expected text
// where a function works on text alone and with real files under DvTest::TempDir where it asks the
// file system. Failures are read from return values, such as an empty text, 0, false or an empty
// optional, and several checks make sure that a failed call changed nothing. Steps within a test
// often build on each other: a file is written, queried, altered and queried again. Some tests
// change permissions or the current folder of the process, which matters when adding steps after
// them.
TEST(PathTexts, SplitAtTheLastSeparatorOrPoint) {
    struct Case {
        QString path, folder, name, base, extension, withoutExtension;
    };
    // The helpers cut the plain text and do not agree on where. Without a separator GetFolderPath
    // gives the whole text back, and without a point GetExtension does. In /data.old/readme the
    // last point lies in the folder, so GetExtension gives old/readme while RemoveExtension
    // changes nothing. For /x/a.b.pdf GetBaseName cuts at the last point (a.b), but
    // RemoveExtension cuts at the first point of the name (/x/a).
    const Case cases[] = {
        {"plan.pdf", "plan.pdf", "plan.pdf", "plan", "pdf", "plan"},
        {"/", "", "", "", "/", "/"},
        {"/data/task/", "/data/task", "", "", "/data/task/", "/data/task/"},
        {"/data.old/readme", "/data.old", "readme", "readme", "old/readme", "/data.old/readme"},
        {"/x/a.b.pdf", "/x", "a.b.pdf", "a.b", "pdf", "/x/a"},
        {"/x.y/a.b.pdf", "/x.y", "a.b.pdf", "a.b", "pdf", "/x.y/a"},
        {"/x/.profile", "/x", ".profile", "", "profile", "/x/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFolderPath(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(GetFileName(c.path), c.name) << c.path.toStdString();
        EXPECT_EQ(GetBaseName(c.path), c.base) << c.path.toStdString();
        EXPECT_EQ(GetExtension(c.path), c.extension) << c.path.toStdString();
        EXPECT_EQ(RemoveExtension(c.path), c.withoutExtension) << c.path.toStdString();
    }
    // With a separator at the end, the first call takes off just that separator and gives
    // /data/task; the second call is needed to go up a level.
    EXPECT_EQ(GetFolderPath(GetFolderPath(QStringLiteral("/data/task/"))), QStringLiteral("/data"));
}

TEST(PathTexts, SeparatorsQuotesAndRelativePaths) {
    // An empty path must stay empty, since adding a separator would turn it into the root.
    EXPECT_EQ(AddBackslash(QString()), QString());
    EXPECT_EQ(AddBackslash(QStringLiteral("/a")), QStringLiteral("/a/"));
    EXPECT_EQ(AddBackslash(QStringLiteral("/a/")), QStringLiteral("/a/"));
    // One strip for every caller: both separators go, a lone root stays the root.
    EXPECT_EQ(PathRule::RemoveTrailingSeparators(QStringLiteral("/a//")), QStringLiteral("/a"));
    EXPECT_EQ(PathRule::RemoveTrailingSeparators(QStringLiteral("/a\\/")), QStringLiteral("/a"));
    EXPECT_EQ(PathRule::RemoveTrailingSeparators(QStringLiteral("//")), QStringLiteral("/"));
    EXPECT_EQ(PathRule::RemoveTrailingSeparators(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(PathRule::RemoveTrailingSeparators(QString()), QString());
    // Blanks and matching quotes come off in turn from the outside: first the outer blanks, then
    // the double quotes, the blanks inside them, and last the single quotes.
    EXPECT_EQ(StripQuotes(QStringLiteral("  \" 'abc' \"  ")), QStringLiteral("abc"));
    // One mark alone is no pair, and neither are two different marks, so both texts stay whole.
    EXPECT_EQ(StripQuotes(QStringLiteral("'")), QStringLiteral("'"));
    EXPECT_EQ(StripQuotes(QStringLiteral("\"a'")), QStringLiteral("\"a'"));
    // A file below the base gets a leading "./"; one beside it climbs with "../". A base that is
    // not absolute gives an empty text.
    EXPECT_EQ(GetRelativePath(QStringLiteral("/t/task"), QStringLiteral("/t/task/doc/a.pdf")),
              QStringLiteral("./doc/a.pdf"));
    EXPECT_EQ(GetRelativePath(QStringLiteral("/t/task/"), QStringLiteral("/t/other/a.pdf")),
              QStringLiteral("../other/a.pdf"));
    EXPECT_EQ(GetRelativePath(QStringLiteral("task"), QStringLiteral("/t/a.pdf")), QString());
    EXPECT_EQ(GetShortPath(QStringLiteral("/no/such file.txt")), QStringLiteral("/no/such file.txt"));
}

// The joined text of a name from outside: separators made "/", blanks at the ends and empty parts
// dropped; a name already written so is taken as it stands, with the same result.
TEST(PathTexts, JoinedNamesOfNamesFromOutside) {
    // A leading separator does not make the name absolute: /PIC/A.JPG/ still ends up under the
    // photo folder. Blanks inside a name are kept, and a name with no parts left gives the folder
    // with its separator.
    const struct {
        const char* name;
        const char* joined;
    } cases[] = {
        {"PIC/P0000001.JPG", "/m/PHOTO/PIC/P0000001.JPG"},
        {"P0000001.JPG", "/m/PHOTO/P0000001.JPG"},
        {"PIC\\P0000001.JPG", "/m/PHOTO/PIC/P0000001.JPG"},
        {" PIC/A.JPG ", "/m/PHOTO/PIC/A.JPG"},
        {"\u3000A.JPG", "/m/PHOTO/A.JPG"},  // an ideographic space is a blank too
        {"PIC//A.JPG", "/m/PHOTO/PIC/A.JPG"},
        {"/PIC/A.JPG/", "/m/PHOTO/PIC/A.JPG"},
        {"A B.JPG", "/m/PHOTO/A B.JPG"},
        {"", "/m/PHOTO/"},
        {"/", "/m/PHOTO/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathRule::JoinedName(QStringLiteral("/m/PHOTO/"), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.joined))
            << c.name;
        // The same table runs for a folder written without its last separator, and the joined text
        // must not differ.
        EXPECT_EQ(PathRule::JoinedName(QStringLiteral("/m/PHOTO"), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.joined))
            << c.name;
    }
}

TEST(PathTexts, ResolveIgnoresCaseComponentByComponent) {
    const QString file = DvTest::WriteFile(QStringLiteral("Medium/DRAWING/Plan01.P21"), "x");
    const QString asked = DvTest::TempDir() + QStringLiteral("/medium/drawing/PLAN01.p21");
    EXPECT_EQ(ResolvePathIgnoreCase(asked), file);
    EXPECT_EQ(ResolvePathIgnoreCase(file), file);
    // When one level cannot be found the text comes back exactly as asked, even though its first
    // level, medium, does have a match on disk.
    const QString missing = DvTest::TempDir() + QStringLiteral("/medium/nothing/plan01.p21");
    EXPECT_EQ(ResolvePathIgnoreCase(missing), missing);
    // A relative path is looked up from the current folder and its result stays relative. The
    // setting holds for the whole process and is not put back here.
    QDir::setCurrent(DvTest::TempDir());
    EXPECT_EQ(ResolvePathIgnoreCase(QStringLiteral("MEDIUM/drawing")), QStringLiteral("Medium/DRAWING"));
}

TEST(Drives, RootsAreMountPoints) {
    EXPECT_TRUE(IsRootPath(QStringLiteral("/")));
    EXPECT_TRUE(IsRootPath(QStringLiteral(" / ")));
    EXPECT_FALSE(IsRootPath(QString()));
    EXPECT_FALSE(IsRootPath(QStringLiteral("data")));
    EXPECT_FALSE(IsRootPath(DvTest::TempDir()));
    EXPECT_EQ(GetDriveRoot(QStringLiteral("relative/path")), QString());
    EXPECT_EQ(GetDriveRoot(QStringLiteral("   ")), QString());
    // The folder does not exist yet, so the root has to be found from the part of the path that
    // does.
    const QString root = GetDriveRoot(DvTest::TempDir() + QStringLiteral("/not/yet/made"));
    EXPECT_TRUE(root.endsWith(QLatin1Char('/')));
    EXPECT_TRUE((DvTest::TempDir() + QLatin1Char('/')).startsWith(root));
    EXPECT_TRUE(IsRootPath(root));
    EXPECT_TRUE(IsDriveReady(DvTest::TempDir()));
    // Real drives have a type of 1 or more; 0, with an empty type text, means that no drive could
    // be told from the path.
    EXPECT_GE(GetDriveType(DvTest::TempDir()), 1);
    EXPECT_FALSE(GetDriveTypeText(DvTest::TempDir()).isEmpty());
    EXPECT_EQ(GetDriveType(QStringLiteral("x")), 0);
    EXPECT_EQ(GetDriveTypeText(QStringLiteral("x")), QString());
    EXPECT_FALSE(IsDriveReady(QString()));
}

TEST(Drives, SpaceFiguresAndTheirFailures) {
    EXPECT_GT(GetDiskFreeBytes(DvTest::TempDir()), 0u);
    EXPECT_TRUE(GetDiskAvailableBytes(DvTest::TempDir()).has_value());
    EXPECT_GE(*GetDiskTotalBytes(DvTest::TempDir()), *GetDiskAvailableBytes(DvTest::TempDir()));
    // This function reports failure as 0, the same figure a full disk would give. The available
    // and total figures come as optionals, which keep the two cases apart.
    EXPECT_EQ(GetDiskFreeBytes(QStringLiteral("/no/such/folder")), 0u);
    EXPECT_FALSE(GetDiskTotalBytes(QStringLiteral("/no/such/folder")).has_value());
    // An unknown folder yields 512 rather than an error, so callers have a usable unit to round
    // by.
    EXPECT_EQ(GetSectorSize(QStringLiteral("/no/such/folder")), 512);
    EXPECT_GE(GetSectorSize(GetDriveRoot(DvTest::TempDir())), 512);
}

TEST(Folders, CreateFolderTreeMakesTheMissingLevels) {
    const QString deep = DvTest::TempDir() + QStringLiteral("/a/b/c");
    EXPECT_TRUE(CreateFolderTree(deep));
    EXPECT_TRUE(basFileExist::FolderExists(deep));
    // A tree that is already there counts as success, also when written with a separator at the
    // end.
    EXPECT_TRUE(CreateFolderTree(deep + QLatin1Char('/')));
    EXPECT_FALSE(CreateFolderTree(QString()));
    // Relative paths are refused, and the next check sees that no such folder turned up in the
    // temporary folder.
    EXPECT_FALSE(CreateFolderTree(QStringLiteral("data/sub")));
    EXPECT_FALSE(QFileInfo::exists(DvTest::TempDir() + QStringLiteral("/data")));
    // A file in the way ends the work; the levels made before it stay.
    DvTest::WriteFile(QStringLiteral("x/file"), "1");
    EXPECT_FALSE(CreateFolderTree(DvTest::TempDir() + QStringLiteral("/x/file/sub")));
}

TEST(Folders, CanWriteFolderProbesAndCleansUp) {
    DvTest::WriteFile(QStringLiteral("w/f1"), "taken");
    const QString folder = DvTest::TempDir() + QStringLiteral("/w");
    // Blanks around the folder are ignored here, unlike in FileExists.
    EXPECT_TRUE(CanWriteFolder(QStringLiteral(" ") + folder + QStringLiteral(" ")));
    // The listing shows both that the probe leaves nothing behind and that the file already there
    // is still in place.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("f1")});
    EXPECT_FALSE(CanWriteFolder(folder + QStringLiteral("/f1")));
    EXPECT_FALSE(CanWriteFolder(DvTest::TempDir() + QStringLiteral("/none")));
}

TEST(Sizes, RoundUpAndByteSizeTexts) {
    EXPECT_EQ(RoundUpToUnit(1, 512), 512);
    EXPECT_EQ(RoundUpToUnit(512, 512), 512);
    EXPECT_EQ(RoundUpToUnit(513, 512), 1024);
    // A size of 0 still takes one full unit, while a unit of 0 leaves the size as it is, which
    // also avoids a division by zero.
    EXPECT_EQ(RoundUpToUnit(0, 512), 512);
    EXPECT_EQ(RoundUpToUnit(700, 0), 700);

    // Values below 100 get two decimals, from 100 up none, and 0 is written bare. The unit can
    // change before 1024 is reached: 1023999 bytes are 999.999 KB, so the figure moves on to MB,
    // where 1023999 / 1048576 = 0.977 is written 0.98. Bytes differ, as 1023 stays in bytes.
    const std::pair<qint64, const char*> bytes[] = {{0, "0 バイト"},      {5, "5.00 バイト"},
                                                    {512, "512 バイト"},  {1023, "1023 バイト"},
                                                    {1024, "1.00 KB"},    {10240, "10.00 KB"},
                                                    {102400, "100 KB"},   {1023999, "0.98 MB"},
                                                    {1048576, "1.00 MB"}, {Q_INT64_C(5) << 40, "5.00 TB"}};
    for (const auto& [value, text] : bytes)
        EXPECT_EQ(FormatByteSize(value), QString::fromUtf8(text)) << value;
    // A value that is not a whole number, be it a text or 1.5, is passed through as its own text.
    EXPECT_EQ(FormatByteSize(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(FormatByteSize(1.5), QStringLiteral("1.5"));

    // The figure is rounded to whole KB, and the halves listed here go to the odd neighbour: 512
    // (0.5) gives 1, 1536 (1.5) gives 1 and 2560 (2.5) gives 3. 1537 is just past a half and gives
    // 2. Thousands are grouped with a comma.
    const std::pair<qint64, const char*> kilobytes[] = {{0, "0 KB"},    {1, "0 KB"},    {100, "0 KB"},
                                                        {511, "0 KB"},  {512, "1 KB"},  {1536, "1 KB"},
                                                        {1537, "2 KB"}, {2560, "3 KB"}, {1048576, "1,024 KB"}};
    for (const auto& [value, text] : kilobytes)
        EXPECT_EQ(FormatKBSize(value), QString::fromUtf8(text)) << value;
    EXPECT_EQ(FormatKBSize(QString()), QString());
}

TEST(Names, FileNameCharactersAndTypeNames) {
    // The function returns the character itself when it may be used and 0 when it may not.
    for (char c : QByteArray("\\/:*?\"<>|"))
        EXPECT_EQ(CheckFileNameChar(c, false), 0) << c;
    for (char c : QByteArray("+,;=[]")) {
        EXPECT_EQ(CheckFileNameChar(c, false), c) << c;
        // The second argument turns on a stricter rule that also refuses these six characters; the
        // Japanese character below passes even then.
        EXPECT_EQ(CheckFileNameChar(c, true), 0) << c;
    }
    EXPECT_EQ(CheckFileNameChar(0x3042, true), 0x3042);
    // The file does not exist, so the extension alone has to be enough for a name.
    EXPECT_EQ(GetFileTypeName(DvTest::TempDir() + QStringLiteral("/plan.dwg")), QStringLiteral("dwg ファイル"));
    const QString pdf = DvTest::WriteFile(QStringLiteral("a.pdf"), "%PDF-1.4\n");
    EXPECT_FALSE(GetFileTypeName(pdf).isEmpty());
    // This makes sure that the name came from the desktop and not from the fallback built out of
    // the extension.
    EXPECT_NE(GetFileTypeName(pdf), QStringLiteral("pdf ファイル"));
    // A type goes by the extension, the same for every file of it, whatever the content; an extension
    // the desktop does not know has no name of its own. A file without one is looked into.
    const QString pdfNamedText = DvTest::WriteFile(QStringLiteral("b.PDF"), "plain words\n");
    EXPECT_EQ(GetFileTypeName(pdfNamedText), GetFileTypeName(pdf));
    const QString unknown = DvTest::WriteFile(QStringLiteral("survey.zq7"), "%PDF-1.4\n");
    EXPECT_EQ(GetFileTypeName(unknown), QStringLiteral("zq7 ファイル"));
    const QString bare = DvTest::WriteFile(QStringLiteral("scan0001"), "%PDF-1.4\n");
    EXPECT_EQ(GetFileTypeName(bare), GetFileTypeName(pdf));
}

TEST(Names, SharedFileSystemObjectLivesUntilReleased) {
    auto first = GetFileSystem();
    EXPECT_EQ(GetFileSystem(), first);
    const QString file = DvTest::WriteFile(QStringLiteral("f.txt"), "12345");
    const FsoFile info = first->GetFile(file);
    EXPECT_TRUE(info.Exists);
    EXPECT_EQ(info.Size, 5);
    EXPECT_TRUE(info.DateLastModified.isValid());
    // A folder is not a file, so its record says that it does not exist.
    EXPECT_FALSE(first->GetFile(DvTest::TempDir()).Exists);
    EXPECT_TRUE(first->GetDrive(file).IsReady);
    ReleaseFileSystem();
    // After the release a new object is handed out; whoever kept the earlier one no longer shares
    // state with later callers.
    EXPECT_NE(GetFileSystem(), first);
}

TEST(FileExist, KindsOfPathsAndAttributes) {
    const QString file = DvTest::WriteFile(QStringLiteral("e/file.txt"), "x");
    const QString folder = DvTest::TempDir() + QStringLiteral("/e");
    const QString missing = folder + QStringLiteral("/none");
    using namespace basFileExist;
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_TRUE(PathExists(file));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_TRUE(FileOrFolderExists(folder));
    // An empty text and one of blanks must behave like a missing path, not like the current
    // folder.
    for (const QString& none : {missing, QString(), QStringLiteral("   ")}) {
        EXPECT_FALSE(FileExists(none));
        EXPECT_FALSE(FolderExists(none));
        EXPECT_FALSE(PathExists(none));
    }
    // Names are not trimmed here: a file name may end in a blank, so this is a different file.
    EXPECT_FALSE(FileExists(file + QLatin1Char(' ')));
    // A C string ends at its first NUL, so this text, passed on in that form, would name the
    // existing file; it has to be refused.
    EXPECT_FALSE(FileExists(file + QChar(0) + QStringLiteral("x")));
    EXPECT_FALSE(IsReadOnly(missing));
    EXPECT_FALSE(IsHidden(missing));
    EXPECT_FALSE(IsSystem(missing));
    EXPECT_FALSE(IsReadOnly(file));
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_TRUE(IsReadOnly(file));
    // A leading point in the name is what makes a file hidden.
    EXPECT_TRUE(IsHidden(DvTest::WriteFile(QStringLiteral("e/.hidden"), "")));
    EXPECT_FALSE(IsHidden(file));
    // A device counts as a system file, an ordinary file does not.
    EXPECT_TRUE(IsSystem(QStringLiteral("/dev/null")));
    EXPECT_FALSE(IsSystem(file));
}

TEST(FileTime, SetWrittenAloneAndReadItBack) {
    const QString file = DvTest::WriteFile(QStringLiteral("t.txt"), "x");
    QDateTime created, accessed, written;
    ASSERT_EQ(basFileTime::GetFileTimes(file, created, accessed, written), 1);
    const QDateTime accessedBefore = accessed;
    const QDateTime wanted(QDate(2001, 8, 1), QTime(9, 30, 15, 678));
    // An invalid QDateTime means "leave this time alone", so the access time must read the same
    // afterwards.
    EXPECT_EQ(basFileTime::SetFileTimes(file, QDateTime(), QDateTime(), wanted), 1);
    ASSERT_EQ(basFileTime::GetFileTimes(file, created, accessed, written), 1);
    // Times are kept to whole seconds: the .678 in the wanted time is dropped, not rounded up to
    // 16 seconds.
    EXPECT_EQ(written, QDateTime(QDate(2001, 8, 1), QTime(9, 30, 15)));
    EXPECT_EQ(accessed, accessedBefore);
    EXPECT_TRUE(created.isValid());

    QDateTime untouched(QDate(1999, 1, 1), QTime(0, 0));
    // On failure the output arguments keep what the caller had in them, so the result must be
    // checked before they are used.
    EXPECT_EQ(basFileTime::GetFileTimes(file + QStringLiteral(".none"), untouched, accessed, written), 0);
    EXPECT_EQ(untouched, QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
    EXPECT_EQ(basFileTime::SetFileTimes(file + QStringLiteral(".none"), QDateTime(), QDateTime(), wanted), 0);
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    // The superuser can write to a read-only file, so the refusal is expected only where the
    // system really denies writing.
    if (::access(QFile::encodeName(file).constData(), W_OK) != 0) {
        EXPECT_EQ(basFileTime::SetFileTimes(file, QDateTime(), QDateTime(), wanted), 0);
    }
}

TEST(TempPath, FolderAndNames) {
    EXPECT_EQ(basTempPath::GetTempFolder(1024), DvTest::TempDir() + QLatin1Char('/'));
    // The number is the room the caller has for the text; if the path does not fit, the result is
    // empty and not cut short.
    EXPECT_EQ(basTempPath::GetTempFolder(3), QString());
    const QString task = DvTest::TempDir() + QStringLiteral("/task");
    QDir().mkpath(task);
    // The name is made of the first three characters of the prefix, the number and .TMP, so ~tmp
    // with 1 gives ~tm1.TMP. With a number given, the name is only put together and no file is
    // created.
    EXPECT_EQ(basTempPath::MakeTempFileNameIn(task, 1024, QStringLiteral("~tmp"), 1),
              task + QStringLiteral("/~tm1.TMP"));
    EXPECT_FALSE(QFileInfo::exists(task + QStringLiteral("/~tm1.TMP")));
    // A folder that does not exist is replaced by the temporary folder, and the number is written
    // in upper-case hexadecimal.
    EXPECT_EQ(basTempPath::MakeTempFileNameIn(task + QStringLiteral("/none"), 1024, QStringLiteral("~tm"), 0x2A),
              DvTest::TempDir() + QStringLiteral("/~tm2A.TMP"));
    // With 0 the function picks the number itself and creates the file, so a second call with the
    // same arguments gives another name.
    const QString first = basTempPath::MakeTempFileName(1024, QStringLiteral("dv"), 0);
    const QString second = basTempPath::MakeTempFileName(1024, QStringLiteral("dv"), 0);
    EXPECT_TRUE(QFileInfo(first).isFile());
    EXPECT_TRUE(QFileInfo(second).isFile());
    EXPECT_NE(first, second);
    EXPECT_TRUE(GetFileName(first).startsWith(QStringLiteral("dv")));
    EXPECT_TRUE(first.endsWith(QStringLiteral(".TMP")));
}

TEST(SpecialFolders, KnownNumbersAndNoValue) {
    using namespace basGetSpecialFolder;
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(GetSpecialFolder(CSIDL_SYSTEM), QStringLiteral("/usr/bin"));
    EXPECT_FALSE(GetSpecialFolder(CSIDL_PROGRAM_FILES).isEmpty());
    // The folder comes without a separator at its end, so callers have to add one before a file
    // name.
    EXPECT_FALSE(GetSpecialFolder(CSIDL_PROGRAM_FILES).endsWith(QLatin1Char('/')));
    // A number that is not known gives an empty text, which callers must check before building a
    // path on it.
    EXPECT_EQ(GetSpecialFolder(0x7777), QString());
}
