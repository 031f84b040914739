#pragma once
// The geology management file BORING.XML: every boring with its position and its three delivered
// files (exchange file, electronic log, simplified log), and the list's comments.
#include "xmltools/export/GeologyWriterBase.h"

#include <QSet>

namespace DvXMLD2 {

class CExportXMLBORING : public GeologyWriterBase {
    Q_OBJECT
public:
    QString TemplateName() const override { return QStringLiteral("BORING.XML"); }
    QString DocTypeLine() const override;
    QString RootStartLine() const override;
    QString RootEndLine() const override { return QStringLiteral("</BORING>"); }

    bool CreateXMLDoc() override;
    // Whether the export writes BORING.XML for the task: the root of the document CreateXMLDoc builds
    // holds kWrittenListSections sections (the software section and a boring, or two comments). The
    // index names the geology folder only then.
    static bool WritesManagementFile(dao::Database& db);
    // Decimal degrees of a stored position (degrees of DegreeDigits characters, two minute digits,
    // two second digits, a separator, four decimals of the seconds): exactly nine decimals, cut.
    // Degrees, minutes or whole seconds that are not numbers count as 0; fractional seconds that are
    // not a number give the text unchanged.
    static QString ConvText(const QString& text, qint32 degreeDigits);
    // The three items of a position in edition 1.40: degrees, minutes and seconds (four decimals).
    static QStringList SplitDegrees(const QString& stored);
    // "BRG" + the boring number as four digits + "." + the upper-cased extension; empty for an empty name.
    static QString LogFileName(const QString& registered, const QString& boringNo);

private:
    // writtenExchangeFiles: by boringid, the exchange file this run wrote from the boring's title;
    // delivered: their names, upper case.
    bool FillBoringInfo(DvXml::LegacyElement& entry, dao::Recordset& row,
                        const QHash<qint64, QString>& writtenExchangeFiles, const QSet<QString>& delivered);
    // An exchange file this run wrote: in the task's BORING/DATA, or in the folder it was handed.
    TaskFile ExchangeFile(const QString& name);
    void FillPosition(DvXml::LegacyElement& entry, const QString& name, const QString& stored);
    void FillLog(DvXml::LegacyElement& entry, dao::Recordset& row, bool simplified);
};

}  // namespace DvXMLD2
