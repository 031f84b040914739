#include "main/items/BoringDataSheet.h"

#include "common/basFileIO.h"
#include "common/PathRule.h"
#include "platform/xml/DvXml.h"

#include <QFileInfo>

#include <iterator>

namespace DvD20 {

namespace {

// The elements whose text names a picture in the sheet's own sub-folder.
bool IsPictureElement(const QString& name) {
    static const QStringList names = {QStringLiteral("イメージファイル名"), QStringLiteral("供試体スケッチ"),
                                      QStringLiteral("試験装置スケッチ"), QStringLiteral("金属製リブスケッチ")};
    return names.contains(name, Qt::CaseSensitive);
}

QStringList WithDtdSuffix(const char* const* codes, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::fromLatin1(codes[i]) + QStringLiteral("_01.DTD");
    return list;
}

QString Slashed(const QString& name) { return QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')); }

QString CachedValue(const QString& fileName, QString& from, QString& value, bool& valid,
                    QString (*compute)(const QString&)) {
    if (!valid || from != fileName) {
        from = fileName;
        value = compute(fileName);
        valid = true;
    }
    return value;
}

}  // namespace

BoringDataSheet::BoringDataSheet() {
    static const char* const individual[] = {
        "A1202", "A1203", "A1204", "A1205", "A1209", "A1210", "A1211", "A1216", "A1217", "A1218", "A1223",
        "A1224", "A1225", "A1226", "A1227", "A1228", "B0051", "B0132", "B0142", "B0151", "B0211", "B0231",
        "B0241", "B0520", "B0521", "B0525", "B0527", "B0530", "B0541", "B0542", "B0550", "B0551", "B0560"};
    static const char* const group[] = {"A1204", "A1205", "A1210", "A1211", "A1216", "A1217",
                                        "A1227", "A1228", "B0132", "B0142", "B0151", "B0521",
                                        "B0525", "B0527", "B0541", "B0542", "B0551", "B0560"};
    individualDtds_ = WithDtdSuffix(individual, int(std::size(individual)));
    groupDtds_ = WithDtdSuffix(group, int(std::size(group)));
}

QString BoringDataSheet::GetSheetFolder() const {
    return CachedValue(Slashed(fileName_), folder_.from, folder_.value, folder_.valid, &basFileIO::GetFolderPath);
}

QString BoringDataSheet::GetSheetBaseName() const {
    return CachedValue(Slashed(fileName_), baseName_.from, baseName_.value, baseName_.valid,
                       [](const QString& path) { return basFileIO::GetBaseName(basFileIO::GetFileName(path)); });
}

QString BoringDataSheet::GetSheetFileName() const {
    return CachedValue(Slashed(fileName_), sheetName_.from, sheetName_.value, sheetName_.valid,
                       &basFileIO::GetFileName);
}

bool BoringDataSheet::Parse(const QString& path) {
    if (!path.isEmpty())
        fileName_ = path;
    if (fileName_.isEmpty() || !QFileInfo(fileName_).isFile())
        return false;
    DvXml::Init();
    DvXml::Document document;
    // A sheet the layer cannot read refers to no file; the document check judges the sheet itself.
    if (document.load(fileName_))
        WalkNode(document);
    return true;
}

QString BoringDataSheet::RefFiles(int index) const {
    if (index < 1 || index > refFiles_.size())
        return QString();
    return refFiles_.at(index - 1);
}

QString BoringDataSheet::RefFileInside(int index) const {
    if (index < 1 || index > refRelative_.size())
        return QString();
    const QString folder = GetSheetFolder();
    const QString joined = PathRule::JoinInside(folder, refRelative_.at(index - 1));
    if (joined.isEmpty())
        return QString();
    const QString found = PathRule::FindPath(joined);
    if (found.isEmpty() || !QFileInfo(found).isFile())
        return QString();
    return found;
}

void BoringDataSheet::AddRef(const QString& relativeName) {
    if (relativeName.isEmpty())
        return;
    const QString path = GetSheetFolder() + QLatin1Char('/') + relativeName;
    if (refFiles_.contains(path, Qt::CaseInsensitive))
        return;
    refFiles_ << path;
    refRelative_ << relativeName;
}

void BoringDataSheet::WalkNode(const DvXml::Node& node) {
    if (node.isNull())
        return;
    switch (node.nodeType()) {
    case DvXml::NODE_ELEMENT: {
        if (IsPictureElement(node.nodeName())) {
            const DvXml::Node first = node.firstChild();
            const QString folder = GetSheetFolder();
            const QString base = GetSheetBaseName();
            if (!first.isNull() && first.nodeType() == DvXml::NODE_TEXT && !first.nodeValue().isEmpty() &&
                !folder.isEmpty() && !base.isEmpty())
                AddRef(base + QLatin1Char('/') + Slashed(first.nodeValue()));
        }
        // Attributes name no file; the children follow in document order.
        for (const DvXml::Node& child : node.childNodes())
            WalkNode(child);
        break;
    }
    case DvXml::NODE_DOCUMENT:
        for (const DvXml::Node& child : node.childNodes())
            WalkNode(child);
        break;
    case DvXml::NODE_DOCUMENT_TYPE:
        for (const DvXml::Node& attribute : node.attributes()) {
            if (attribute.nodeName() != QLatin1String("SYSTEM") || attribute.nodeValue().isEmpty())
                continue;
            if (GetSheetFolder().isEmpty())
                continue;
            AddRef(Slashed(attribute.nodeValue()));
            AddDtdCompanion(attribute.nodeValue().toUpper());
        }
        break;
    default: break;
    }
}

void BoringDataSheet::AddDtdCompanion(const QString& dtdName) {
    if (individualDtds_.contains(dtdName, Qt::CaseSensitive))
        AddRef(QStringLiteral("T_IND_01.DTD"));
    if (groupDtds_.contains(dtdName, Qt::CaseSensitive))
        AddRef(QStringLiteral("T_GRP_01.DTD"));
}

}  // namespace DvD20
