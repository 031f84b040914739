#pragma once
// The ground-test list GRNDTST.XML: one section per soil-test or ground-survey position with its
// location and its tests with data sheets, the list's comments, and the companion files of every
// test (data sheet, exchange file, in edition GTST0110 also its DTD, referenced files and specimen
// photographs) with their delivered names.
#include "xmltools/export/GeologyWriterBase.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <optional>

namespace DvXMLD2 {

class CExportXMLBORING_GTST : public GeologyWriterBase {
    Q_OBJECT
public:
    CExportXMLBORING_GTST();
    ~CExportXMLBORING_GTST() override;
    QString TemplateName() const override { return QStringLiteral("GRNDTST.XML"); }
    QString DocTypeLine() const override;
    QString RootStartLine() const override;
    QString RootEndLine() const override { return QStringLiteral("</GRNDTEST>"); }

    bool CreateXMLDoc() override;
    // Decimal degrees with exactly nine decimals; empty when degrees, minutes or seconds are not numbers.
    static QString ConvText(const QString& text, qint32 digits);
    // "TS" + t3 + k3 + "." + extension (never fails).
    static QString MakeSheetFileName(const QString& name, qint32 testId, qint32 k);
    // The same rule; False for an empty name.
    static bool MakeExchangeFileName(const QString& name, qint32 testId, qint32 k, QString& result);
    // "S" + t3 + k3 + c(n) + "." + extension, c = 1..9 then A..Z; False for n above 35. An empty
    // name stays empty.
    static bool MakeSpecimenPhotoFileName(const QString& name, qint32 testId, qint32 k, qint32 n, QString& result);
    // The DTD an exchange file names: the system identifier's last component, upper-cased; empty
    // when the file does not load, has no document type, or the name is empty, "." or "..".
    static QString GetDocTypeDtdName(const QString& path);

private:
    bool FillTestInfo(DvXml::LegacyElement& section, dao::Recordset& position);
    void FillPositionInfo(DvXml::LegacyElement& group, const dao::Recordset& position, qint32 testId);
    void FillLongitude(DvXml::LegacyElement& group, const QString& stored);
    void FillLatitude(DvXml::LegacyElement& group, const QString& stored);
    void FillTestSheetInfo(DvXml::LegacyElement& entry, dao::Recordset& test, qint32 testId, qint32 k);
    bool FillSpecimenPhotoInfo(DvXml::LegacyElement& entry, dao::Recordset& photo, qint32 testId, qint32 k);
    // The position folder on the medium, "/BORING/TEST" or "/BORING/TEST/" + Path.
    QString MediumFolder() const;
    void ListOnce(const QString& fileName, const QString& source);
    QString KKDFile(const QString& name) const;

    qint32 m_photoCounter = 0;
    bool m_listFiles = true;     // the position's Path is usable
    QString m_path;              // the position's Path
    QSet<QString> m_listedDtds;  // per position folder
    // The define folder's DTDs, listed once per build.
    mutable std::optional<QStringList> m_kkdEntries;
    // The DTD names of the build's exchange files, read side by side while the walk goes on.
    struct DtdNames;
    void StartReadingDtdNames();
    std::unique_ptr<DtdNames> m_dtdNames;
};

}  // namespace DvXMLD2
