#pragma once
// One boring exchange data file (BORING/DATA/BEDnnnn.XML), made and run by CCheckXMLBoring for
// each boring whose file was found: its title and core sections, counted and reported when
// missing or repeated under the file's category with the boring's id. The file has no version
// test and no records of its own.
#include "datacheck/geocheck/CCheckXMLGeology.h"

namespace DvDCD2 {

class CCheckXMLBED : public CCheckXMLGeology {
public:
    CCheckXMLBED();

    void SetBedID(qint32 id) { m_bedID = id; }
    qint32 BedID() const { return m_bedID; }

    // The walk of the file: True when it went to its end, False when it could not be read, a
    // section failed or the owner stopped it.
    bool CheckXML() override;

    // True when any of the core section's required-item settings (BEDCoreInfo0 to 187) is on.
    static bool IsAnyCoreInfoRequired();

protected:
    void ResetInfo() override {}
    qint32 FileTag() const override { return GeologyTag::BedFile; }
    QString ExpectedVersion(bool& known) const override;
    QString StatusText() const override { return QStringLiteral("ボーリング交換用データをチェックしています..."); }
    QList<Section> Sections() override;
    void SectionTests(const QHash<QString, int>& counts) override;

private:
    bool CheckXMLDocHyoudaiInfo(const DvXml::LegacyElement& element);
    bool CheckXMLDocCoreInfo(const DvXml::LegacyElement& element);

    QStringList m_sectionNames;
    qint32 m_bedID = 0;
};

}  // namespace DvDCD2
