#pragma once
// The content check of one delivered file: characters the guidelines forbid inside documents
// (office documents, PDF, HTML, text and XML files) and, for SXF drawings, layer names the
// drafting standard does not define.
//
// Documents are turned into text by the system's extractors (pdftotext, antiword or catdoc,
// xls2csv), each started with an argument list and a time limit and told to write UTF-8, in a
// private temporary folder that is removed afterwards; HTML is read by its declared charset.
#include "datacheck/engine/CLayer.h"
#include "common/CString.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class CCheckFile {
public:
    enum Result : qint32 {
        NotExamined = 0,
        Examined = 1,
        Failed = 2,
        ProgramMissing = 3
    };

    QString FilePath() const { return m_filePath; }
    void SetFilePath(const QString& path) { m_filePath = path; }
    QString SepChar() const { return m_sepChar; }
    void SetSepChar(const QString& sep) { m_sepChar = sep; }
    qint32 StandardType() const { return m_standardType; }
    void SetStandardType(qint32 v) { m_standardType = v; }
    void SetStandardTypeDrawing(qint32 v) { m_standardTypeDrawing = v; }
    void SetAddLayers(const std::shared_ptr<CLayers>& layers) { m_addLayers = layers; }
    QString ReturnMsg() const { return m_returnMsg; }
    QString TypeMsg() const { return m_typeMsg; }
    QString ErrLayer() const { return m_errLayer; }
    QString DisscussLayer() const { return m_disscussLayer; }

    qint32 CheckFile();
    // The forbidden characters of text that this object has not reported yet.
    QString CheckCharacter(const QString& text);

    // True when the character (one code point) is forbidden inside a document: half-width
    // katakana, full-width digits and letters, the full-width symbols that must be half-width,
    // and the machine-dependent characters, judged by its CP932 code.
    static bool IsForbiddenInDocument(char32_t codePoint);
    // How long one extractor may run.
    static void SetExtractorTimeLimit(int milliseconds);
    // How much of a file the check holds at once (1 MB unless set; a value below 2 restores it).
    static void SetPieceBytes(qint64 bytes);

private:
    qint32 ExtractText(const QString& path);
    qint32 CheckTextFile(const QString& path);
    void CheckLines(const QString& text);
    // Checks the characters of a file read piece by piece: CP932 text, or UTF-8 when utf8 is set.
    bool CheckPieces(const QString& path, bool utf8);
    // An HTML page read in pieces, its markup dropped, in the charset it declares.
    bool CheckHtmlPieces(const QString& path);
    static bool OutputExists(const QString& path);

    QString m_filePath;
    QString m_sepChar;
    QString m_returnMsg;
    qint32 m_standardType = 0;
    qint32 m_standardTypeDrawing = 0;
    std::shared_ptr<CLayers> m_addLayers;
    QString m_errLayer;
    QString m_disscussLayer;
    QString m_typeMsg;
    // Every character reported so far (compared as the keyed set compares: case folded).
    std::unique_ptr<CString> m_found = std::make_unique<CString>();
    bool m_reading = false;
};

}  // namespace DvDCD2
