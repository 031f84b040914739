#pragma once
// The management file of the other geology files, OTHRFLS.XML (BORING/OTHRS), and the files it
// names: one record per file, its elements by the element rule, then each file looked up,
// date-tested and examined for forbidden characters.
#include "datacheck/engine/COthrFlsInfo.h"
#include "datacheck/geocheck/CCheckXMLGeology.h"

namespace DvDCD2 {

class CCheckXMLOthrFls : public CCheckXMLGeology {
public:
    CCheckXMLOthrFls();

    std::shared_ptr<COthrFlsInfos> OthrFlsInfoDts() const override { return m_othrFlsInfoDts; }

    bool CheckXMLDocOthrFlsInfo(const DvXml::LegacyElement& element);
    bool CheckXMLDocComment(const DvXml::LegacyElement& element);

protected:
    void ResetInfo() override { m_othrFlsInfoDts = std::make_shared<COthrFlsInfos>(); }
    qint32 FileTag() const override { return GeologyTag::OthrFlsFile; }
    QString ExpectedVersion(bool& known) const override;
    QString StatusText() const override { return QStringLiteral("その他管理項目をチェックしています..."); }
    QList<Section> Sections() override;
    void SectionTests(const QHash<QString, int>& counts) override;
    bool CheckNamedFiles() override;

private:
    bool CheckXMLDocSoftInfo(const DvXml::LegacyElement& element);
    bool IsOthrFlsInfoRequired() const;

    QStringList m_othrFlsSectionNames;
    QStringList m_othrFlsItemNames;
    std::shared_ptr<COthrFlsInfos> m_othrFlsInfoDts = std::make_shared<COthrFlsInfos>();
    qint32 m_lastOthrFlsID = 0;
};

}  // namespace DvDCD2
