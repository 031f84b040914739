#pragma once
// Checker of the index file of the 2004 editions (INDEX_D.XML, INDEX_ED.XML for the
// telecommunications edition): its sections, the work period, the number of media and the work
// name of the report.
#include "datacheck/doccheck/IndexChecker.h"

namespace DvDCD2 {

class CCheckXMLINDEXD_03 : public IndexChecker {
protected:
    QString VersionText() const override { return QStringLiteral("03"); }
    bool IsVersionCode(qint32 code) const override { return code == 4 || code == 5; }
    bool LookupItem(qint32 item, ItemTag& tag) const override;
    void ReadCheckSettings() override;
    void CheckRoot(const DvXml::Node& root) override { CheckXMLDocGyomuData(root); }

private:
    void CheckXMLDocGyomuData(const DvXml::Node& node);
    void CheckXMLDocKisoInfo(const DvXml::Node& node);
    void CheckXMLDocGyomuKenmei(const DvXml::Node& node);
    void CheckXMLDocAddrInfo(const DvXml::Node& node);
    void CheckXMLDocBasyoInfo(const DvXml::Node& node);
    void CheckXMLDocRosenInfo(const DvXml::Node& node);
    void CheckXMLDocSokutenInfo(const DvXml::Node& node);
    void CheckXMLDocKyorihyoInfo(const DvXml::Node& node);
    void CheckXMLDocBoundaryInfo(const DvXml::Node& node);
    void FourItemsRule(const Walk& w, const QStringList& names, const QString& lead, qint32 item);
};

}  // namespace DvDCD2
