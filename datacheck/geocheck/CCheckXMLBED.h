#pragma once
// One boring exchange data file (BORING/DATA/BEDnnnn.XML), made and run by CCheckXMLBoring for
// each boring whose file was found: its title and core sections, counted and reported when
// missing or repeated under the file's category with the boring's id. The file has no version
// test and no records of its own.
#include "datacheck/geocheck/CCheckXMLGeology.h"

namespace DvDCD2 {

// The title section's shape, and the sub numbers of its findings: an item's number is its sub
// number; a group's is kBedGroupSubBase + its number; the section's own is kBedSectionSub.
constexpr int kBedTitleItemCount = 60;
constexpr int kBedTitleGroupCount = 14;
constexpr qint32 kBedSectionSub = 1000;
constexpr qint32 kBedGroupSubBase = 1001;
// The core section's items (the finding's sub number) and kinds of group.
constexpr int kBedCoreItemCount = 188;
constexpr int kBedCoreGroupCount = 48;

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
    // The item names of a title group (0 to 13).
    static QStringList TitleItemNames(int group);
    // The item names of a core group (0 to 46; the rock-class table's own two names), and those
    // inside a rock-class judgement.
    static QStringList CoreItemNames(int group);
    static QStringList RockJudgementNames();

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
    bool CheckXMLDocCoreInfo2(const DvXml::LegacyElement& element);
    // The items of one core group element: unknown names under undefinedSub, each item's value
    // and character rules, then the missing and repeated items (under their item numbers, or all
    // under findingSub when it is set).
    void CheckCoreItems(const DvXml::LegacyElement& element, const QStringList& names, int firstItem,
                        qint32 undefinedSub, QString& memory, qint32 findingSub = -1);
    // One core item's value rule, then its characters; memory is the other-code memory of the walk.
    void CheckCoreValue(int item, const QString& value, QString& memory);
    void CoreCharacters(int item, const QString& value);

    QStringList m_sectionNames;
    qint32 m_bedID = 0;
    bool m_coreInfoRequired[kBedCoreItemCount] = {};
};

}  // namespace DvDCD2
