#pragma once
// The core photo management file COREPIC.XML (BORING/PIC) and the digital core photos it names:
// one record per photo, its elements by the element rule, then each photo looked up, date-tested
// and, by its kind (a core photo when its written name begins with "C", else an arranged result),
// tested for the JPEG format and its pixel count.
#include "datacheck/engine/CCorePicInfo.h"
#include "datacheck/geocheck/CCheckXMLGeology.h"

#include <QHash>

namespace DvDCD2 {

class CCheckXMLCorePic : public CCheckXMLGeology {
public:
    CCheckXMLCorePic();

    std::shared_ptr<CCorePicInfos> CorePicInfoDts() const override { return m_corePicInfoDts; }

    bool CheckXMLDocCorePicInfo(const DvXml::LegacyElement& element);
    bool CheckXMLDocComment(const DvXml::LegacyElement& element);

protected:
    void ResetInfo() override { m_corePicInfoDts = std::make_shared<CCorePicInfos>(); }
    qint32 FileTag() const override { return GeologyTag::CorePicFile; }
    QString ExpectedVersion(bool& known) const override;
    QString StatusText() const override { return QStringLiteral("コア写真管理項目をチェックしています..."); }
    QList<Section> Sections() override;
    void SectionTests(const QHash<QString, int>& counts) override;
    bool CheckNamedFiles() override;

private:
    bool CheckXMLDocSoftInfo(const DvXml::LegacyElement& element);
    bool IsCorePicInfoRequired() const;
    // False when the disc prompt was cancelled.
    bool CheckPhotoFile(const CCorePicInfo& record);

    QStringList m_corePicSectionNames;
    QStringList m_corePicItemNames;
    std::shared_ptr<CCorePicInfos> m_corePicInfoDts = std::make_shared<CCorePicInfos>();
    qint32 m_lastCorePicID = 0;
    // The kind of each record by its id, decided from the written name: true for a core photo.
    QHash<qint32, bool> m_isCorePhoto;
};

}  // namespace DvDCD2
