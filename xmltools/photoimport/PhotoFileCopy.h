#pragma once
// The copy of one file of a photo import into the task, through the run's one writer, and what the
// user is asked when the file cannot be brought: a source that is missing ("ファイル 'X' が見つかりません。")
// or a copy that fails (a full disc, an I/O error, an unreadable source: the system's reason) shows
// the file-confirm dialog (すべて無視, 無視, 再試行, 中止); 中止 asks whether to stop the import. A file
// passed over (無視, すべて無視, and each later one after すべて無視) is logged: "ファイル X は見つかりませんでした。"
// for a source that is missing, "ファイル X のコピーに失敗しました。(…)" with the system's reason for any
// other failure, the file in the task named with it when the failure was the copy's own. A file whose
// name leads out of the medium is asked about the same way (AskOutside). A file in the way of the copy
// (the user's, or one a killed run left) is never written over: the run ends, naming it. Files are
// named by their place on the medium and in the task, never by the folder the run builds them in.
#include <QString>

#include <functional>
#include <optional>

namespace DvXMLD2 {

class ImportOwner;
class TargetFolder;

class PhotoFileCopy {
public:
    enum Outcome {
        Copied,
        PassedOver,  // logged; the run goes on without the file
        Stopped,     // the user stopped the run, or a file stood in the way: the run ends
        Found        // (Look) the file is there and can be read
    };
    struct Hooks {
        std::function<void(const QString& text)> log;   // a finding
        std::function<void(const QString& text)> fail;  // a failure that ends the run, shown and logged
        std::function<void()> aborted;                  // the user confirmed the abort question
    };
    // root: the folder the run builds the task's files in, which messages never show.
    PhotoFileCopy(TargetFolder& target, const QString& root, ImportOwner* owner, Hooks hooks);
    // The folder the run builds in, once it is made (a run that looks at its medium first).
    void SetRoot(const QString& root) { m_root = root; }

    // Copies source into a new file at target (below root). shown names the source as the user knows
    // it (its place on the medium), stored the target by its place in the task
    // ("PHOTO/PIC/P0000001.JPG").
    Outcome Copy(const QString& source, const QString& target, const QString& shown, const QString& stored);
    // Looks for a file the run will copy before the run touches the task: Found, with *found the path
    // as it is on the disk, when path names a file (without regard to case) that can be read. One
    // that is missing is asked about as the copy asks; one that cannot be read with its own text
    // ("ファイル X を読み込めません。(…)" and the system's reason). 再試行 looks again; a file passed
    // over is logged as the copy logs it (PassedOver), and 中止 with Yes stops the run (Stopped).
    Outcome Look(const QString& path, const QString& shown, QString* found);
    // Asks about a file the run will not read because its name leads out of the medium, by its text
    // or through a link ("ファイル 'X' は提出データの外を指すため、読み込めません。"), as a missing one is
    // asked about, before the run touches the task. 再試行 looks again (Found once leadsOut, asked
    // afresh, says no); a file passed over is logged as logged (PassedOver); 中止 with Yes stops the
    // run (Stopped).
    Outcome AskOutside(const QString& shown, const QString& logged, const std::function<bool()>& leadsOut);
    // A file was copied: the run makes the copies durable before it commits the rows naming them.
    bool AnyCopied() const { return m_copied; }

private:
    qint32 Ask(const QString& message) const;
    // Asks question about a file that cannot be brought: passed over or stopped (logged as logged),
    // or none for another copy attempt.
    std::optional<Outcome> Answer(const QString& question, const QString& logged);
    bool AskAbort() const;
    QString Within(const QString& reason) const;

    TargetFolder& m_target;
    QString m_root;
    ImportOwner* m_owner;
    Hooks m_hooks;
    bool m_ignoreAll = false;
    bool m_copied = false;
};

}  // namespace DvXMLD2
