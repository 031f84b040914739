#pragma once
// The soil test and ground survey management file GRNDTST.XML (BORING/TEST) in both geology
// editions: one record per test point with its position, tests and specimen photos by the element
// rule, then the files it names: each test's electronic data sheet and data-sheet exchange file
// (in edition 2 handed to the data-sheet checker of its test standard, whose sketches are looked
// up afterwards), the specimen photos and the result-list print STLIST.PDF.
#include "datacheck/engine/CFile.h"
#include "datacheck/engine/CGrndTstInfo.h"
#include "datacheck/geocheck/CCheckXMLGeology.h"

namespace DvDCD2 {

class CCheckXMLGrndTst : public CCheckXMLGeology {
public:
    CCheckXMLGrndTst();

    // Stores the edition, then loads the name tables of that edition (none for another value).
    void SetStandardType(qint32 code) override;
    void SetIsCheckDataSheet(bool value) override { m_isCheckDataSheet = value; }
    void SetIsCheckIND(bool value) override { m_isCheckIND = value; }
    void SetIsCheckGRP(bool value) override { m_isCheckGRP = value; }
    std::shared_ptr<CGrndTstInfos> GrndTstInfoDts() const override { return m_grndTstInfoDts; }
    // One entry per test, in document order.
    const CFiles& DataSheetFiles() const { return m_dataSheetFiles; }

    bool CheckXMLDocGrndTstInfo(const DvXml::LegacyElement& element);
    bool CheckXMLDocComment(const DvXml::LegacyElement& element);

protected:
    void ResetInfo() override;
    qint32 FileTag() const override { return GeologyTag::GrndTstFile; }
    QString ExpectedVersion(bool& known) const override;
    QString StatusText() const override {
        return QStringLiteral("土質試験及び地盤調査管理項目をチェックしています...");
    }
    QList<Section> Sections() override;
    void SectionTests(const QHash<QString, int>& counts) override;
    bool CheckNamedFiles() override;

private:
    void LoadNames();
    bool CheckXMLDocSoftInfo(const DvXml::LegacyElement& element);
    bool IsGrndTstInfoRequired() const;
    bool IsTestInfoRequired() const;

    // One file of a pass: lookup, date and content step. False when the disc prompt was cancelled.
    struct Pass;
    bool CheckPassFile(const Pass& pass, const QString& name, QString path, qint32 info,
                       const std::function<void(const QString&)>& content);
    void DispatchDataSheet(const CFile& entry, const QString& path);
    void CheckSketches(const QString& exchangePath, const QString& sketchFile);

    QStringList m_grndTstSectionNames;
    QStringList m_testPointItemNames;
    QStringList m_positionItemNames;
    QStringList m_longitudePartNames;
    QStringList m_latitudePartNames;
    QStringList m_testItemNames;
    QStringList m_pictureItemNames;
    std::shared_ptr<CGrndTstInfos> m_grndTstInfoDts = std::make_shared<CGrndTstInfos>();
    CFiles m_dataSheetFiles;
    qint32 m_lastGrndTstID = 0;
    bool m_isCheckDataSheet = false;
    bool m_isCheckIND = false;
    bool m_isCheckGRP = false;
};

}  // namespace DvDCD2
