#pragma once
// The soil-test result list BORING/TEST/STLIST.XML into the task database: the header
// (tBORING_ST), one tBORING_ST_INFO row per test record and the comments; edition 2.00 also the value
// lists of the unconfined compression, CBR, cone-index and other tests. The management file reader
// chooses the class by the geology edition (1.00: CImportXMLBORING_ST, 2.00: CImportXMLBORING_ST2);
// neither looks at the file's own edition.
#include "xmltools/import/GeologyReaderBase.h"

namespace DvXMLD2 {

class CImportXMLBORING_ST : public GeologyReaderBase {
    Q_OBJECT
public:
    bool ImportXML() override;

protected:
    // The string numbers of the root children and of the header, and the header's columns.
    virtual long RootNames() const { return 57801; }
    virtual long HeaderNames() const { return 57821; }
    virtual QStringList HeaderColumns() const;
    // Reads one child of a test record into the pending row; False after a failure.
    virtual bool ImportXMLDocInfoPart(const DvXml::Node& element, dao::Recordset& rs, qint32 infoId);
    // Completes the header row before it is saved.
    virtual void CompleteHeader(dao::Recordset&) {}
    // Writes the children of element named by names[k] into columns[k].
    void ReadGroup(const DvXml::Node& element, dao::Recordset& rs, long firstName, const QStringList& columns);

private:
    bool ImportXMLDocInfo(const DvXml::Node& element, dao::Recordset& rs, qint32& id);
};

class CImportXMLBORING_ST2 : public CImportXMLBORING_ST {
    Q_OBJECT
protected:
    long RootNames() const override { return 57001; }
    long HeaderNames() const override { return 57021; }
    QStringList HeaderColumns() const override;
    bool ImportXMLDocInfoPart(const DvXml::Node& element, dao::Recordset& rs, qint32 infoId) override;
    // The document of the list: the first STLIST.* beside the XML whose name does not end in "XML".
    void CompleteHeader(dao::Recordset& rs) override;

private:
    void ImportXMLDocICHI(const DvXml::Node& element, dao::Recordset& rs);
    void ImportXMLDocICHIJIKU(const DvXml::Node& element, qint32 infoId);
    void ImportXMLDocCBR(const DvXml::Node& element, dao::Recordset& rs, qint32 infoId);
    // One row of a value list from the children of element.
    void AddValueRow(const QString& table, const DvXml::Node& element, long firstName, const QStringList& columns,
                     qint32 infoId, qint32 vno, bool lowerNames = false);

    // The rows of the value lists over the whole file.
    qint32 m_cbr = 0;
    qint32 m_cbrFix = 0;
    qint32 m_corn = 0;
    qint32 m_others = 0;
};

}  // namespace DvXMLD2
