/*
 * Runs the check of one data file: CheckXML loads the document, WalkRoot takes the handlers from
 * Sections and fills the counts, and SectionTests judges those counts last.
 */
#include "datacheck/geocheck/CCheckXMLBED.h"

#include "common/basErrTrap.h"

#include <QByteArray>

namespace DvDCD2 {

CCheckXMLBED::CCheckXMLBED() : m_sectionNames(Names(54001, 2)) {}

QString CCheckXMLBED::ExpectedVersion(bool& known) const {
    known = false;
    return QString();
}

QList<CCheckXMLGeology::Section> CCheckXMLBED::Sections() {
    return {{m_sectionNames[0], [this](const DvXml::LegacyElement& e) { return CheckXMLDocHyoudaiInfo(e); }},
            {m_sectionNames[1], [this](const DvXml::LegacyElement& e) { return CheckXMLDocCoreInfo(e); }}};
}

bool CCheckXMLBED::CheckXML() {
    DvXml::LegacyDocument document;
    if (!document.SetURL(m_xmlFile)) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    Status(StatusText(), QStringLiteral(" "));
    QHash<QString, int> counts;
    // A walk that ended early leaves incomplete counts, so the section tests are skipped rather
    // than report sections that were not reached.
    if (!WalkRoot(document.Root(), counts))
        return false;
    SectionTests(counts);
    return true;
}

void CCheckXMLBED::SectionTests(const QHash<QString, int>& counts) {
    for (const QString& name : m_sectionNames) {
        // A section that was not met has no entry, and value then gives 0, which is the missing
        // case.
        const int count = counts.value(name);
        if (count == 0)
            Add(GeologyTag::BedFile, 0, m_bedID, MissingText(name));
        else if (count > 1)
            Add(GeologyTag::BedFile, 0, m_bedID, DuplicateText(name));
    }
}

}  // namespace DvDCD2
