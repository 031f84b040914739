#include "taskdb/FileKindSoftware.h"

namespace FileKindSoftware {

namespace {
struct Kind {
    const char* extension;  // upper case
    const char* text;
};

const Kind kKinds[] = {
    // Drawings: the SXF exchange files of the CAD standard and the CAD files they are made from.
    {"P21", "SXF 図面 (P21)"},
    {"P2Z", "SXF 図面 (P2Z 圧縮)"},
    {"SFC", "SXF 図面 (SFC)"},
    {"SFZ", "SXF 図面 (SFZ 圧縮)"},
    {"DWG", "AutoCAD 図面 (DWG)"},
    {"DXF", "DXF 図面"},
    {"JWW", "Jw_cad 図面 (JWW)"},
    {"JWC", "Jw_cad 図面 (JWC)"},
    // Pictures: photographs, reference images of drawings, scanned documents.
    {"JPG", "JPEG 画像"},
    {"JPEG", "JPEG 画像"},
    {"JPE", "JPEG 画像"},
    {"TIF", "TIFF 画像"},
    {"TIFF", "TIFF 画像"},
    // Documents: reports and their originals, survey and geology data.
    {"PDF", "PDF 文書"},
    {"DOC", "Word 文書"},
    {"DOCX", "Word 文書"},
    {"XLS", "Excel ワークシート"},
    {"XLSX", "Excel ワークシート"},
    {"JTD", "一太郎 文書"},
    {"XML", "XML 文書"},
    {"TXT", "テキスト文書"},
    {"CSV", "CSV ファイル"},
    {"SIM", "SIMA 測量データ"},
};
}  // namespace

QString TextOf(const QString& extension) {
    const QString upper = extension.toUpper();
    for (const Kind& kind : kKinds)
        if (upper == QLatin1String(kind.extension))
            return QString::fromUtf8(kind.text);
    return QString();
}

}  // namespace FileKindSoftware
