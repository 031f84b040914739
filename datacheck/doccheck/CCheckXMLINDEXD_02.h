#pragma once
// Checker of the index file of the 2001 design-services edition and its 2003
// telecommunications-equipment edition (INDEX_D.XML), also used for index codes it does not know.
#include "datacheck/doccheck/IndexChecker.h"

namespace DvDCD2 {

class CCheckXMLINDEXD_02 : public IndexChecker {
protected:
    QString VersionText() const override { return QStringLiteral("02"); }
    bool IsVersionCode(qint32 code) const override { return code == 1 || code == 2; }
    bool LookupItem(qint32 item, ItemTag& tag) const override;
    void ReadCheckSettings() override;
    void CheckRoot(const DvXml::Node& root) override { CheckXMLDocGyomuData(root); }

private:
    void CheckXMLDocGyomuData(const DvXml::Node& node);
    void CheckXMLDocBaseInfo(const DvXml::Node& node);
    void CheckXMLDocGyomuKenmei(const DvXml::Node& node);
    void CheckXMLDocBasyoInfo(const DvXml::Node& node);
};

}  // namespace DvDCD2
