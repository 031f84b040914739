#pragma once
// The soil-test and ground-survey management file BORING/TEST/GRNDTST.XML (editions 1.00 and 1.10,
// told by StandardType 1 or 2) into the task database: test positions, their tests with comments and
// specimen photographs, the general comments. Each test's data sheet, its exchange data, the files
// the sheet refers to (1.10) and the photographs are listed for copying into BORING/TEST.
#include "xmltools/import/GeologyReaderBase.h"

namespace DvXMLD2 {

class CImportXMLBORING_GTST : public GeologyFileReaderBase {
    Q_OBJECT
public:
    bool ImportXML() override;
    qint32 StandardType() const override { return m_standardType; }
    // Sets the edition and starts the reader afresh (cut flag and findings cleared).
    void SetStandardType(qint32 type) override;

    // 3 for a folder that does not begin with "BRG", 2 for one that also ends with "A", else 1.
    static qint16 TestType(const QString& folder);

private:
    bool ImportXMLDocGtst(const DvXml::Node& element, dao::Recordset& rs, qint32& position, qint32& test);
    void ImportXMLDocPos(const DvXml::Node& element, dao::Recordset& rs, qint32 position);
    bool ImportXMLDocAny(const DvXml::Node& element, qint32 position, qint32& test, const QString& path);
    // The element names of the edition (from the string table).
    QString Name(long number) const;
    bool Later() const { return m_standardType != 1; }

    qint32 m_standardType = 2;
};

}  // namespace DvXMLD2
