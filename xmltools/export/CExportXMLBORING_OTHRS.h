#pragma once
// The other-files list OTHRFLS.XML: one entry per other electronic geology file with its delivered
// name, and the list's comments.
#include "xmltools/export/GeologyWriterBase.h"

#include <QSet>

namespace DvXMLD2 {

class CExportXMLBORING_OTHRS : public GeologyWriterBase {
    Q_OBJECT
public:
    QString TemplateName() const override { return QStringLiteral("OTHRFLS.XML"); }
    QString DocTypeLine() const override;
    QString RootStartLine() const override;
    QString RootEndLine() const override { return QStringLiteral("</OTHERFILES>"); }

    bool CreateXMLDoc() override;
    // The first eight characters of the upper-cased base name, "." and the upper-cased extension; a
    // name already given (case ignored) ends its base in 1, 2, ... instead. False for an empty name.
    bool MakeOtherFileName(const QString& name, QString& result);

private:
    void FillOtherFileInfo(DvXml::LegacyElement& entry, const dao::Recordset& row, const QString& outputName,
                           const TaskFile& source);
    QSet<QString> m_given;
};

}  // namespace DvXMLD2
