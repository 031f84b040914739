#pragma once
// The core-photograph list COREPIC.XML: one entry per digital or arranged core photograph with its
// delivered name, and the list's comments.
#include "xmltools/export/GeologyWriterBase.h"

namespace DvXMLD2 {

class CExportXMLBORING_PIC : public GeologyWriterBase {
    Q_OBJECT
public:
    QString TemplateName() const override { return QStringLiteral("COREPIC.XML"); }
    QString DocTypeLine() const override { return QStringLiteral("<!DOCTYPE COREPICTURE SYSTEM \"CPIC0100.DTD\">"); }
    QString RootStartLine() const override { return QStringLiteral("<COREPICTURE DTD_version=\"1.00\">"); }
    QString RootEndLine() const override { return QStringLiteral("</COREPICTURE>"); }

    bool CreateXMLDoc() override;
    // "R" (kind 2) or "C", the boring number as four digits, the serial as three, "." and the
    // upper-cased extension; empty for an empty name or a serial above 999.
    static QString MakeCorePicFileName(const QString& name, qint32 kind, const QString& boringNo, qint32 serial);

private:
    void FillCorePicInfo(DvXml::LegacyElement& entry, const dao::Recordset& row, const QString& outputName,
                         const TaskFile& source);
};

}  // namespace DvXMLD2
