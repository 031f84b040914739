#pragma once
// The geology management file BORING.XML (BORING) in both geology editions: one record per boring,
// its elements by the element rule (edition 2 writes longitude and latitude as degree, minute and
// second parts and adds the geodetic system), then for each boring its exchange data file (DATA,
// checked in turn by CCheckXMLBED), its electronic log (LOG, PDF) and its simplified log (DRA, SXF)
// looked up, date-tested and examined.
#include "datacheck/engine/CBoringInfo.h"
#include "datacheck/geocheck/CCheckXMLGeology.h"

namespace DvDCD2 {

class CCheckXMLBoring : public CCheckXMLGeology {
public:
    CCheckXMLBoring();

    // Stores the edition, then loads the name tables of that edition.
    void SetStandardType(qint32 code) override;
    std::shared_ptr<CBoringInfos> BoringInfoDts() const override { return m_boringInfoDts; }

    bool CheckXMLDocBoringInfo(const DvXml::LegacyElement& element);
    bool CheckXMLDocComment(const DvXml::LegacyElement& element);

protected:
    void ResetInfo() override { m_boringInfoDts = std::make_shared<CBoringInfos>(); }
    qint32 FileTag() const override { return GeologyTag::BoringFile; }
    QString ExpectedVersion(bool& known) const override;
    QString StatusText() const override { return QStringLiteral("地質情報管理項目をチェックしています..."); }
    QList<Section> Sections() override;
    void SectionTests(const QHash<QString, int>& counts) override;
    bool CheckNamedFiles() override;

private:
    void LoadNames();
    bool CheckXMLDocSoftInfo(const DvXml::LegacyElement& element);
    bool IsBoringInfoRequired() const;
    // One of a boring's three files; false when the disc prompt was cancelled.
    bool CheckBoringFile(const CBoringInfo& record, int kind);

    QStringList m_boringSectionNames;
    QStringList m_boringItemNames;
    QStringList m_bedFileItemNames;
    QStringList m_logFileItemNames;
    QStringList m_simpleLogFileItemNames;
    QStringList m_lonLatPartNames;
    std::shared_ptr<CBoringInfos> m_boringInfoDts = std::make_shared<CBoringInfos>();
    qint32 m_lastBoringID = 0;
};

}  // namespace DvDCD2
