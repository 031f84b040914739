#pragma once
// An output text file in code page 932 with CR LF line ends, as every delivery XML file is
// written. The text goes to a temporary file beside the target, which replaces the target only
// when Close succeeds; a failed or abandoned write leaves the old file as it was.
// Characters that CP932 cannot hold are written as "?".
#include <QByteArray>
#include <QString>

#include <memory>

class QSaveFile;

namespace DvXml {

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
    std::unique_ptr<QSaveFile> file_;
    bool failed_ = false;
    bool lossy_ = false;
};

}  // namespace DvXml
