// The check of a task before its export, run with the findings answered by the test: which registered
// files it finds in the task folder, and in what order it says what.
#include "tests/export/ExportTestEnv.h"

#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"
#include "xmltools/export/TaskDataCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace DvXMLD2;

namespace {

// A finding as the test driver prints it: the message, and the file it is about.
QString Said(const QString& message, const QString& file) {
    return file.isEmpty() ? message : message + QLatin1Char('\t') + file;
}

struct CheckRun {
    bool passed = false;
    QStringList said;  // the findings about files, in order
    QString failure;
};

// The check of the task's parts, each finding about a file answered by answer (the others ignored).
CheckRun RunCheck(const QString& task, const TaskDataCheck::Parts& parts,
                  const std::function<TaskDataCheck::Answer(int)>& answer = {}) {
    CheckRun run;
    dao::Database db = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"), false, true);
    EXPECT_TRUE(db);
    TaskDataCheck check(
        [&](const QString& message, TaskDataCheck::About about, const QString& file) {
            if (about != TaskDataCheck::About::RegisteredFile)
                return TaskDataCheck::Answer::Ignore;
            run.said << Said(message, file);
            return answer ? answer(int(run.said.size())) : TaskDataCheck::Answer::Ignore;
        },
        db, task);
    dao::Database photo;
    run.passed = check.Run(parts, [&] {
        photo = dao::DBEngine::OpenDatabase(task + QStringLiteral("/photo.dt"), false, true);
        return photo;
    });
    run.failure = check.Failure();
    if (photo)
        photo.Close();
    db.Close();
    return run;
}

TaskDataCheck::Parts Only(bool TaskDataCheck::Parts::*part) {
    TaskDataCheck::Parts parts{false, false, false, false, false};
    parts.*part = true;
    return parts;
}

const QString kMissing = QStringLiteral("に登録されているファイルが見つかりません。");

}  // namespace

// A registered file is looked up in the task folder without regard to case, its folder too, the name
// as written winning where it is there; a folder, or a link that leads nowhere or to a folder, is no
// file. (These are the answers the check has always given; it now reads a folder once instead of
// looking at each file's folder for each file.)
TEST_F(ExportTest, TheCheckFindsRegisteredFilesWithoutRegardToCase) {
    const QString db = task + QStringLiteral("/design.dt");
    const QString report = task + QStringLiteral("/REPORT/");
    TaskFile(QStringLiteral("REPORT/exact.pdf"), 1);
    TaskFile(QStringLiteral("REPORT/case.PDF"), 1);
    ASSERT_TRUE(QDir().mkpath(report + QStringLiteral("folder.pdf")));
    // The name as written leads nowhere: the entry equal to it without regard to case that comes first
    // in code order is taken.
    ASSERT_TRUE(QFile::link(report + QStringLiteral("nowhere"), report + QStringLiteral("dangling.pdf")));
    TaskFile(QStringLiteral("REPORT/DANGLING.PDF"), 1);
    ASSERT_TRUE(QFile::link(report + QStringLiteral("exact.pdf"), report + QStringLiteral("link.pdf")));
    ASSERT_TRUE(QFile::link(report + QStringLiteral("folder.pdf"), report + QStringLiteral("tofolder.pdf")));
    ASSERT_TRUE(QFile::link(report + QStringLiteral("nowhere"), report + QStringLiteral("lost.pdf")));
    TaskFile(QStringLiteral("REPORT/Sub/Deep.pdf"), 1);
    ASSERT_TRUE(QDir(report + QStringLiteral("ORG")).removeRecursively());
    TaskFile(QStringLiteral("REPORT/Org/o.doc"), 1);  // the folder of original files as REPORT/ORG
    const QStringList names{QStringLiteral("exact.pdf"),    QStringLiteral("Case.pdf"), QStringLiteral("folder.pdf"),
                            QStringLiteral("dangling.pdf"), QStringLiteral("link.pdf"), QStringLiteral("tofolder.pdf"),
                            QStringLiteral("lost.pdf"),     QStringLiteral("gone.pdf"), QStringLiteral("sub/deep.PDF"),
                            QStringLiteral("sub//deep.pdf")};
    for (int i = 0; i < names.size(); ++i)
        Exec(db, QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, reportfilename) VALUES (?, 'r', ?)"),
             {i + 1, names[i]});
    Exec(db, QStringLiteral("INSERT INTO tREPORT_ORGFILES (ID, reportid, FileName) VALUES (1, 1, 'O.DOC'), "
                            "(2, 1, 'p.doc')"));

    const CheckRun run = RunCheck(task, Only(&TaskDataCheck::Parts::report));
    // A name with folders of its own is found, but gives no delivered name.
    const QString word = QStringLiteral("報告書");
    const QString unnamed = word + QStringLiteral("に提出データ用ファイル名を作成できないファイルが登録されています。");
    EXPECT_EQ(run.said, (QStringList{Said(word + kMissing, QStringLiteral("REPORT/folder.pdf")),
                                     Said(word + kMissing, QStringLiteral("REPORT/tofolder.pdf")),
                                     Said(word + kMissing, QStringLiteral("REPORT/lost.pdf")),
                                     Said(word + kMissing, QStringLiteral("REPORT/gone.pdf")),
                                     Said(unnamed, QStringLiteral("REPORT/sub/deep.PDF")),
                                     Said(unnamed, QStringLiteral("REPORT/sub//deep.pdf")),
                                     Said(QStringLiteral("報告書オリジナルファイル") + kMissing,
                                          QStringLiteral("REPORT/ORG/p.doc"))}));
    EXPECT_TRUE(run.failure.isEmpty()) << qPrintable(run.failure);
}

// Each photograph delivered is checked with its reference drawings, in stored order, before the next
// photograph, whatever order the rows of the drawings were stored in; an answer of stop fails the check
// there, one of ignore all passes it there. (The drawings are read in one query, no longer one a
// photograph.)
TEST_F(ExportTest, TheCheckSaysEachPhotographWithItsDrawingsAndStopsWhereTold) {
    const QString photoDb = task + QStringLiteral("/photo.dt");
    Exec(photoDb, QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES "
                                 "(1, 0, 1, 'F', 1)"));
    Exec(photoDb, QStringLiteral("INSERT INTO tPicInfo (PicInfoID, FolderID, PicFileName, FlagsXMLExport) VALUES "
                                 "(1, 1, 'P1.JPG', 1), (2, 1, 'P2.JPG', 1), (3, 1, 'P3.JPG', 0), (4, 1, 'P4.JPG', 1)"));
    Exec(photoDb, QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName) VALUES (1, 2, 'D2A.JPG'), "
                                 "(2, 1, 'D1A.JPG'), (3, 3, 'D3A.JPG'), (4, 2, 'D2B.JPG'), (5, 1, 'D1B.JPG'), "
                                 "(6, 4, 'D4A.JPG')"));
    TaskFile(QStringLiteral("PHOTO/PIC/P1.JPG"), 1);
    TaskFile(QStringLiteral("PHOTO/DRA/D1B.JPG"), 1);
    TaskFile(QStringLiteral("PHOTO/PIC/P4.JPG"), 1);
    TaskFile(QStringLiteral("PHOTO/DRA/D4A.JPG"), 1);
    const QString photo = QStringLiteral("写真") + kMissing, drawing = QStringLiteral("写真の参考図") + kMissing;
    const QStringList all{
        Said(drawing, QStringLiteral("PHOTO/DRA/D1A.JPG")), Said(photo, QStringLiteral("PHOTO/PIC/P2.JPG")),
        Said(drawing, QStringLiteral("PHOTO/DRA/D2A.JPG")), Said(drawing, QStringLiteral("PHOTO/DRA/D2B.JPG"))};
    const auto Photos = [this](const std::function<TaskDataCheck::Answer(int)>& answer) {
        return RunCheck(task, Only(&TaskDataCheck::Parts::photo), answer);
    };
    CheckRun run = Photos({});
    EXPECT_EQ(run.said, all);
    EXPECT_TRUE(run.passed);
    EXPECT_TRUE(run.failure.isEmpty()) << qPrintable(run.failure);

    const struct {
        TaskDataCheck::Answer second;
        bool passed;
    } answers[] = {{TaskDataCheck::Answer::Stop, false}, {TaskDataCheck::Answer::IgnoreAll, true}};
    for (const auto& a : answers) {
        run = Photos([&a](int n) { return n == 2 ? a.second : TaskDataCheck::Answer::Ignore; });
        EXPECT_EQ(run.said, all.mid(0, 2));
        EXPECT_EQ(run.passed, a.passed);
    }
}
