#pragma once
// The check of a task before an export, part by part: rows without a file name, registered files
// missing from the task folder or that cannot be read, registered names no delivered name can be
// made from, parts without a single row. Each finding is answered: stop (the check fails), ignore it,
// or ignore all (the check ends there and passes). The export wizard puts each to the user in the
// confirmation box, which names the file a finding is about; the test driver answers them itself. A
// table that cannot be read fails the check and says so.
//
// The check costs little beside the export it comes before: each table is read in one query, each
// task folder is resolved and held open once, each registered file costs one look at its status and
// one question of whether it can be read, and a folder's listing is read only for a name that is not
// there as written, then kept (read again when the folder changed, or after the user was asked, who
// may have mended it meanwhile).
#include "platform/dao/Dao.h"
#include "common/PathRule.h"
#include "xmltools/shared/frmConfirm.h"

#include <QHash>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QWidget;

namespace DvXMLD2 {

class TaskDataCheck {
public:
    enum class Answer {
        Stop,
        IgnoreAll,
        Ignore
    };
    // What a finding is about: a part without a single item or an item without a file name (what the
    // task does not hold), or a file the task registers (missing, unreadable, or a name no delivered
    // name can be made from).
    enum class About {
        EmptyPart,
        NoFileName,
        RegisteredFile
    };
    // file: the registered file the finding is about, as the task folder holds it ("REPORT/a.pdf");
    // empty when it is about no file.
    using Asker = std::function<Answer(const QString& message, About about, const QString& file)>;
    // The parts checked, as the wizard's part boxes tick them.
    struct Parts {
        bool report = true;
        bool drawing = true;
        bool photo = true;
        bool survey = true;
        bool boring = true;
    };

    // db: the task's database, open; folder: the task folder. The findings are put in the
    // confirmation box over owner.
    TaskDataCheck(QWidget* owner, dao::Database& db, const QString& folder);
    // The same with the findings answered by asker.
    TaskDataCheck(Asker asker, dao::Database& db, const QString& folder);
    ~TaskDataCheck();

    // The checks of the parts, in the order drawings, reports, survey, geology, photographs; true when
    // the export may go on. photo opens the task's photo database (nothing when it does not open); it
    // is called only when the photographs are checked and the task has a photo database: a task
    // without one holds no photographs.
    bool Run(const Parts& parts, const std::function<dao::Database()>& photo);
    // Why the check failed without a finding (a table or the photo database that could not be
    // read, with the engine's reason); empty otherwise.
    QString Failure() const { return failure_; }

private:
    bool Drawings();
    bool Reports();
    bool Survey();
    bool Geology();
    // Borings without the exchange data their file is written from.
    bool ExchangeData();
    bool Photographs(const std::function<dao::Database()>& photo);

    Answer Ask(const QString& message, About about, const QString& file = QString());
    // A finding answered: true when the check goes on after it.
    bool GoesOn(Answer answer);
    bool Finding(const QString& message, About about, const QString& file = QString()) {
        return GoesOn(Ask(message, about, file));
    }
    // How a delivered name comes from a registered one: not at all (the item names its delivered
    // file apart), from its extension (most parts), or the name as it stands (photographs).
    enum class NameRule {
        None,
        Extension,
        AsItStands
    };
    // The file a row registers by name in sub of the task folder (sub empty: the name alone is looked
    // at), for the part word names in its findings: a name is given (where required), the file is in
    // the task and can be read, and a delivered name can be made from it. False when the check ends
    // at a finding.
    // row names the row in the finding of a missing name ("(ボーリング柱状図 'BV-1')"), with rowFile, a
    // file the row is known by.
    bool RowFile(const QString& word, const QString& sub, const QString& name, NameRule rule, bool nameRequired = true,
                 const QString& row = QString(), const QString& rowFile = QString());
    // What keeps the file registered as registered (relative to the task folder) off the medium, as the
    // end of a finding: not there, or not readable; empty when nothing does.
    QString FileProblem(const QString& registered) const;
    // The file registered as registered (relative to the task folder), looked up without regard to
    // case (the name as written when it is there): no regular file, one that cannot be read, or one
    // that can.
    enum class FileState {
        Missing,
        Unreadable,
        Readable
    };
    FileState LookAt(const QString& registered) const;
    // A sub-folder of the task ("PHOTO/PIC") as found on disk, held open (fd -1 when it could not be)
    // until the folders are forgotten.
    struct TaskFolder {
        QString path;
        int fd = -1;
    };
    const TaskFolder& FolderOf(const QString& sub) const;
    void ForgetFolders();
    // A name of folders and a file, each a plain name (no "\\", "." or ".." part, no blank part).
    static bool PlainName(const QString& registered);
    // A finding about a registered name no delivered name can be made from.
    bool Unnamed(const QString& word, const QString& file);
    // A table of db read; one that cannot be read is the check's failure, one the task does not hold
    // reads as empty.
    dao::Recordset Open(dao::Database& db, const QString& sql, const QString& table, const dao::Params& params = {});
    // The check failed: what could not be read, with the engine's reason (taken).
    void Failed(const QString& what);

    // A file a row registers: the field with its name, the file's folder in the task, and the part's
    // word in the findings of its files.
    struct RowField {
        const char* field;
        const char* folder;
        const char* word;
    };
    // A table of rows, checked for no rows, then each row's files.
    struct FileCheck {
        const char* table;
        const char* noRows;  // nullptr: no test for an empty table
        std::initializer_list<RowField> files;
        // A table whose rows the user tells apart by name (borings): the field with the name and the
        // word for a row, and the file a row is known by on the medium.
        const char* rowName = nullptr;
        const char* rowWord = nullptr;
        QString (*rowFile)(dao::Recordset& rs) = nullptr;
    };
    // The exchange file of the boring of the row (of tBORING), in the task folder; empty when none
    // can be named.
    static QString ExchangeFile(dao::Recordset& rs);
    bool RunChecks(std::initializer_list<FileCheck> checks);
    bool DrawingRows(const QList<QPair<QString, QString>>& rows);

    dao::Database& db_;
    QString folder_;
    Asker asker_;
    std::unique_ptr<frmConfirm> confirm_;             // the box, when the user answers
    QString failure_;                                 // a table could not be read
    mutable QHash<QString, TaskFolder> folders_;      // the task's sub-folders looked in, by name
    std::optional<PathRule::ListingScope> listings_;  // the folders' listings, while the check runs
    bool passed_ = false;                             // the user ignored all
};

}  // namespace DvXMLD2
