#pragma once
// An output text file in code page 932 with CR LF line ends, as every delivery XML file is
// written. The text goes to a temporary file beside the target, which replaces the target only
// when Close succeeds; a failed or abandoned write leaves the old file as it was.
// Characters that CP932 cannot hold are written as "?".
// Below a scratch folder (ScratchFolder, on the same thread) a file is intermediate: it is written
// in place and closed without waiting for the disk, since nothing there outlives its writer's run;
// an abandoned or failed write removes it.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QFileDevice;

namespace DvXml {

// Marks a folder as scratch for the text files written on this thread while it lives.
class ScratchFolder {
public:
    explicit ScratchFolder(const QString& folder);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // True when path lies below a scratch folder of this thread.
    static bool Holds(const QString& path);

private:
    QString folder_;
};

class TextFile {
public:
    TextFile();
    ~TextFile();  // abandons an unfinished write
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Starts writing path (its folder must exist). False when the file cannot be created.
    bool Open(const QString& path);
    bool IsOpen() const;
    // Text without a line end / text followed by CR LF.
    void Write(const QString& text);
    void WriteLine(const QString& text = QString());
    // Finishes the file and puts it in place of the target. False when anything failed.
    bool Close();
    // Drops what was written; the target stays as it was.
    void Abandon();
    // True once a character had to be written as "?".
    bool Lossy() const { return lossy_; }

private:
    std::unique_ptr<QFileDevice> file_;
    bool scratch_ = false;
    bool failed_ = false;
    bool lossy_ = false;
};

}  // namespace DvXml
