#pragma once
// The soil-test result list STLIST.XML: header sections, one test-information section per tested
// sample (edition 1.00 flat, edition 2.00 with the child tables), comments, and in edition 2.00 the
// electronic result-list file.
#include "xmltools/export/GeologyWriterBase.h"

namespace DvXMLD2 {

class CExportXMLBORING_ST : public GeologyWriterBase {
    Q_OBJECT
public:
    QString TemplateName() const override { return QStringLiteral("STLIST.XML"); }
    QString DocTypeLine() const override;
    QString RootStartLine() const override;
    QString RootEndLine() const override { return QStringLiteral("</SOILTESTLIST>"); }

    bool CreateXMLDoc() override;

private:
    void FillTitleInfo(DvXml::LegacyElement& section, dao::Recordset& row);
    bool FillTestInfo100(DvXml::LegacyElement& section, const dao::Recordset& info);
    void FillPointInfo100(DvXml::LegacyElement& group, const dao::Recordset& info);
    void FillSoilTestResult100(DvXml::LegacyElement& group, const dao::Recordset& info);
    // infoId: the information row's own id, which its child rows hold in infoid.
    bool FillTestInfo200(DvXml::LegacyElement& section, const dao::Recordset& info, qint32 infoId);
    bool FillPositionInfo(DvXml::LegacyElement& group, const dao::Recordset& info);
    void FillLongitude(DvXml::LegacyElement& group, const dao::Recordset& info);
    void FillLatitude(DvXml::LegacyElement& group, const dao::Recordset& info);
    void FillLocalCoordinates(DvXml::LegacyElement& group, const dao::Recordset& info);
    void FillGeneral(DvXml::LegacyElement& group, const dao::Recordset& info);
    void FillGrainSize(DvXml::LegacyElement& group, const dao::Recordset& info);
    void FillConsistency(DvXml::LegacyElement& group, const dao::Recordset& info);
    void FillClassification(DvXml::LegacyElement& group, const dao::Recordset& info);
    void FillConsolidation(DvXml::LegacyElement& group, const dao::Recordset& info);
    void FillUnconfinedCompression(DvXml::LegacyElement& group, qint32 infoId);
    void FillShear(DvXml::LegacyElement& group, const dao::Recordset& info);
    void FillCompaction(DvXml::LegacyElement& group, const dao::Recordset& info);
    bool FillCBR(DvXml::LegacyElement& group, const dao::Recordset& info, qint32 infoId);
    void FillCBRTest(DvXml::LegacyElement& group, const dao::Recordset& row);
    void FillModifiedCBRTest(DvXml::LegacyElement& group, const dao::Recordset& row);
    void FillConeIndex(DvXml::LegacyElement& group, const dao::Recordset& row);
    void FillOtherTest(DvXml::LegacyElement& group, const dao::Recordset& row);
    void FillComment(DvXml::LegacyElement& section, const dao::Recordset& row);

    struct Column {
        long id;
        const char* field;
        bool always;
    };
    void FillItems(DvXml::LegacyElement& group, const dao::Recordset& row, std::initializer_list<Column> columns);
    dao::Recordset Children(const QString& table, qint32 infoId);
};

}  // namespace DvXMLD2
