#pragma once
// An output text file in code page 932 with CR LF line ends, as every delivery XML file is
// written. The text goes to a temporary file beside the target, which replaces the target only
// when Close succeeds; a failed or abandoned write leaves the old file as it was.
// Characters that CP932 cannot hold are written as "?".
// Below a scratch folder (ScratchFolder, on the same thread) a file is intermediate: it is written
// in place and closed without waiting for the disk, since nothing there outlives its writer's run;
// an abandoned or failed write removes it. A scratch folder with a write step of its own hands it
// each file whole at Close, and keeps the system's reason of each write that failed.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;

namespace DvXml {

// Marks a folder as scratch for the text files written on this thread while it lives.
class ScratchFolder {
public:
    // Writes a file's bytes whole at path; reason takes the system's when it cannot.
    using WriteStep = bool (*)(const QString& path, const QByteArray& bytes, QString* reason);
    explicit ScratchFolder(const QString& folder, WriteStep write = nullptr);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // True when path lies below a scratch folder of this thread.
    static bool Holds(const QString& path);
    // The system's reason why the last write of the file at path below this folder failed; empty
    // when it did not fail.
    QString Failure(const QString& path) const;

private:
    friend class TextFile;
    static ScratchFolder* Holding(const QString& path);
    void Written(const QString& path, const QString& failure);
    QString folder_;
    WriteStep write_ = nullptr;
    QHash<QString, QString> failures_;  // by cleaned path
};

// Text files saved together: a file opened with a batch (outside a scratch folder) is finished
// without waiting for the disk. Close leaves it, written whole, under a temporary name beside its
// target, and its wait for the disk runs on a helper thread of the batch while the writer goes on;
// Commit waits for the rest and puts each file in place of its target, as Close does one file at a
// time without a batch. What is not committed when the batch ends is dropped and its targets stay
// as they were. A batch outlives its files.
class SyncBatch {
public:
    SyncBatch();
    ~SyncBatch();
    SyncBatch(const SyncBatch&) = delete;
    SyncBatch& operator=(const SyncBatch&) = delete;

    // Waits for the files closed so far and moves each into place. The targets that could not be
    // written (their old files stay as they were), in the order their files were closed.
    QStringList Commit();
    // The system's reason why Commit could not put the file named so in place; empty when unknown.
    QString Failure(const QString& name) const { return failures_.value(name); }

private:
    friend class TextFile;
    struct Pending {
        QByteArray temp;
        QByteArray target;
        QString name;  // the target as the writer named it
    };
    struct Syncs;
    void Add(Pending pending);
    std::unique_ptr<Syncs> syncs_;
    QHash<QString, QString> failures_;
};

class TextFile {
public:
    TextFile();
    ~TextFile();  // abandons an unfinished write
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Starts writing path (its folder must exist), to be put in place by Close or, when given, by
    // the batch's Commit. False when the file cannot be created.
    bool Open(const QString& path, SyncBatch* batch = nullptr);
    bool IsOpen() const;
    // Text without a line end / text followed by CR LF.
    void Write(const QString& text);
    void WriteLine(const QString& text = QString());
    // Text already encoded as Write encodes it (made on another thread, say); lossless: whether
    // that encoding kept every character.
    void WriteEncoded(const QByteArray& bytes, bool lossless);
    // Finishes the file and puts it in place of the target. False when anything failed.
    bool Close();
    // Drops what was written; the target stays as it was.
    void Abandon();
    // True once a character had to be written as "?".
    bool Lossy() const { return lossy_; }
    // The system's reason why the last Open or Close failed; empty when it is not known.
    QString Failure() const { return failure_; }

private:
    bool OpenBatched(const QString& path, SyncBatch* batch);
    // Keeps the reason of a failure (empty: none), and tells the file's scratch folder.
    void SetFailure(const QString& reason);
    std::unique_ptr<QIODevice> file_;
    bool scratch_ = false;
    bool stepped_ = false;  // kept in memory, and written whole by its scratch folder's step at Close
    QString path_;
    SyncBatch* batch_ = nullptr;  // the batch this file joins at Close
    QByteArray temp_, target_;    // the batched file's temporary name and the file it replaces
    QString name_;
    bool failed_ = false;
    bool lossy_ = false;
    QString failure_;
};

}  // namespace DvXml
