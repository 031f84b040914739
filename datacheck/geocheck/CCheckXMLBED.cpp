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
    if (!WalkRoot(document.Root(), counts))
        return false;
    SectionTests(counts);
    return true;
}

void CCheckXMLBED::SectionTests(const QHash<QString, int>& counts) {
    for (const QString& name : m_sectionNames) {
        const int count = counts.value(name);
        if (count == 0)
            Add(GeologyTag::BedFile, 0, m_bedID, MissingText(name));
        else if (count > 1)
            Add(GeologyTag::BedFile, 0, m_bedID, DuplicateText(name));
    }
}

bool CCheckXMLBED::IsAnyCoreInfoRequired() {
    static const int kOffByDefault[] = {14,  15,  16,  17,  18,  19,  22,  27,  28,  29,  77,  82,  83,  105,
                                        106, 112, 118, 128, 129, 144, 148, 149, 156, 159, 164, 168, 179, 187};
    bool any = false;
    for (int i = 0; i <= 187; ++i) {
        const bool offByDefault =
            std::find(std::begin(kOffByDefault), std::end(kOffByDefault), i) != std::end(kOffByDefault);
        const QByteArray name = "BEDCoreInfo" + QByteArray::number(i);
        if (Flag(name.constData(), offByDefault ? 0 : 1))
            any = true;
    }
    return any;
}

// The title and core sections' own element rules are not part of this library yet: a section is
// counted and passed.
bool CCheckXMLBED::CheckXMLDocHyoudaiInfo(const DvXml::LegacyElement& element) {
    (void)element;
    return true;
}

bool CCheckXMLBED::CheckXMLDocCoreInfo(const DvXml::LegacyElement& element) {
    (void)element;
    return true;
}

}  // namespace DvDCD2
