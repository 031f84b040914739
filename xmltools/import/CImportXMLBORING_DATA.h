#pragma once
// One boring exchange file (BORING/DATA/BEDnnnn.XML) into the task database: its title
// information becomes one tBORING_DATA_A row, its core information rows of the core tables
// tBORING_DATA_B ... tBORING_DATA_Z and of the item-name tables. Every edition of the file is read
// alike. The data id ties a boring's title row to its core rows: one more than the largest dataid
// present when the file's reading begins, raised by one for each title element read; core rows take
// the data id current when their core element is read. Given a key (SetKey: its boring's), the file
// is that boring's alone: its first title and all its core rows take the key, a further title is a
// finding.
#include "xmltools/import/GeologyReaderBase.h"

namespace DvXMLD2 {

class CImportXMLBORING_DATA : public GeologyReaderBase {
    Q_OBJECT
public:
    CImportXMLBORING_DATA();
    bool ImportXML() override;
    void SetKey(qint32 key) override { m_key = key; }

    // The 48 core section elements in their order (tests).
    static QStringList CoreSectionNames();

private:
    bool ImportXMLDocData(const DvXml::Node& element, dao::Recordset& titleRow, qint32& dataId);
    void ImportXMLDocDataSub(const DvXml::Node& element, dao::Recordset& titleRow, int groupIndex);
    bool ImportXMLDocCore(const DvXml::Node& element, qint32 dataId);
    // The family of section readers: one row of the section's table per element.
    void ImportXMLDocCoreSub(int section, const DvXml::Node& element, qint32 dataId, qint32& rowNumber);
    void ImportXMLDocCoreSub_Z(const DvXml::Node& element, qint32 dataId, qint32& rowNumber);
    void ImportXMLDocCoreSub_T1S(const DvXml::Node& element, qint32 dataId);
    void ImportXMLDocCoreSub_T1S_EXP(const DvXml::Node& element, qint32 dataId, qint32& rowNumber);
    void ImportXMLDocCoreSub_V2(const DvXml::Node& element, qint32 dataId, qint32& rowNumber);
    // The measurement-item names a groundwater logging test's times give its boring.
    void AddMeasureNames(const QString& times, qint32 dataId);

    QString m_title;
    QString m_core;
    QStringList m_groups;
    QList<QStringList> m_groupFields;
    QStringList m_sections;
    QList<QStringList> m_sectionFields;
    qint32 m_key = 0;  // the title's dataid, when the run gives it
};

}  // namespace DvXMLD2
