#include "datacheck/geocheck/CCheckXMLGeology.h"

#include "common/PathRule.h"
#include "common/StringTable.h"
#include "common/basErrTrap.h"
#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/CCheckFile.h"
#include "datacheck/engine/ImageControl.h"
#include "datacheck/engine/basPxlCheck.h"
#include "datacheck/engine/ICheckOwner.h"
#include "datacheck/engine/basXMLString.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlMain.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>

namespace DvDCD2 {

namespace {

int IndexOfName(const QStringList& names, const QString& name) {
    if (name.isEmpty())
        return -1;
    return names.indexOf(name);
}

}  // namespace

// A text node among elements is data: its empty tag matches no name, so it is an undefined tag
// wherever names are judged.
bool CCheckXMLGeology::IsPassedOver(const DvXml::LegacyElement& node) {
    const long type = node.Type();
    return type == DvXml::XMLELEMTYPE_COMMENT || type == DvXml::XMLELEMTYPE_PI;
}

bool CCheckXMLGeology::ItemRule::Required() const {
    if (requiredNow)
        return requiredNow();
    if (flag)
        return true;
    for (const ItemRule& member : members) {
        if (member.Required())
            return true;
    }
    return false;
}

CCheckXMLGeology::ItemRule CCheckXMLGeology::DegreeGroup(const QString& name, qint32 sub, const QStringList& partNames,
                                                         qint32 firstPartSub, bool flag, const Take& degree,
                                                         const Take& minute, const Take& second) {
    ItemRule group;
    group.name = name;
    group.sub = sub;
    const Take takes[3] = {degree, minute, second};
    for (int k = 0; k < 3; ++k) {
        ItemRule part;
        part.name = partNames.value(k);
        part.sub = firstPartSub + k;
        part.flag = flag;
        part.stringClass = 1;
        part.bytes = 10;
        part.take = takes[k];
        group.members.append(part);
    }
    return group;
}

void CCheckXMLGeology::SetXMLFile(const QString& path) {
    m_xmlFile = path;
    m_xmlFolder = PathRule::FolderOf(path);
}

QString CCheckXMLGeology::LeafText(const DvXml::LegacyElement& element) {
    const DvXml::LegacyChildren children = element.Children();
    if (children.isNull() || children.Length() == 0)
        return QString();
    return children.Item(0).Text();
}

QString CCheckXMLGeology::SecondChildText(const DvXml::LegacyElement& element) {
    const DvXml::LegacyChildren children = element.Children();
    if (children.isNull() || children.Length() < 2)
        return QString();
    return children.Item(1).Text();
}

QString CCheckXMLGeology::MissingText(const QString& name) {
    return QStringLiteral("'") + name + QStringLiteral("' が見つかりません。");
}

QString CCheckXMLGeology::DuplicateText(const QString& name) {
    return QStringLiteral("'") + name + QStringLiteral("' タグが重複しています。");
}

QStringList CCheckXMLGeology::Names(long firstId, int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(StringTable::Text(QStringLiteral("DvDCD2"), firstId + i));
    return names;
}

bool CCheckXMLGeology::ReadNumber(const QString& text, double& value) {
    static const QRegularExpression pattern(QStringLiteral("^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)(E[+-]?[0-9]+)?$"));
    if (!pattern.match(text).hasMatch())
        return false;
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

bool CCheckXMLGeology::ToWholeNumber(double value, qint32& whole) {
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < -2147483648.0 || rounded > 2147483647.0)
        return false;
    whole = static_cast<qint32>(rounded);
    return true;
}

bool CCheckXMLGeology::MatchesCode(const QString& text, const QString& pattern) {
    int at = 0;
    for (int i = 0; i < pattern.size(); ++i, ++at) {
        if (at >= text.size())
            return false;
        if (pattern.at(i) == QLatin1Char('[')) {
            const int close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return false;
            if (!pattern.mid(i + 1, close - i - 1).contains(text.at(at)))
                return false;
            i = close;
        } else if (pattern.at(i) != text.at(at)) {
            return false;
        }
    }
    return at == text.size();
}

bool CCheckXMLGeology::Flag(const char* name, qint32 defaultValue) { return Long(name, defaultValue) != 0; }

qint32 CCheckXMLGeology::Long(const char* name, qint32 defaultValue) {
    return mdlXMLCheckSetting::GetCheckLong(mdlXMLCheckSetting::kSection, QLatin1String(name), defaultValue);
}

void CCheckXMLGeology::Add(qint32 tag, qint32 sub, qint32 info, const QString& text) {
    if (m_errorLogs)
        m_errorLogs->Add(tag, sub, info, kTextFinding, text);
}

void CCheckXMLGeology::AddByMask(qint32 tag, qint32 sub, qint32 info, qint32 mask) {
    if (m_errorLogs && mask != 0)
        m_errorLogs->AddByMask(tag, sub, info, mask);
}

void CCheckXMLGeology::Status(const QString& first, const QString& second) {
    if (m_owner)
        m_owner->UpdateStatus(first, second);
}

bool CCheckXMLGeology::Cancelled() {
    QCoreApplication::processEvents();
    return m_owner && m_owner->QuestionCancel();
}

bool CCheckXMLGeology::CheckXML() {
    ResetInfo();
    m_copiedFrom.clear();
    {
        DvXml::LegacyDocument document;
        if (!document.SetURL(m_xmlFile)) {
            // An unreadable file ends the run as the platform's run-time error did: its reason
            // is shown, no finding is filed.
            basErrTrap::ShowErrorMessage();
            return false;
        }
        const DvXml::LegacyElement root = document.Root();
        QString version;
        const DvXml::LegacyAttributes attributes = root.Attributes();
        for (long i = 0; !attributes.isNull() && i < attributes.Length(); ++i) {
            const DvXml::LegacyAttribute attribute = attributes.Item(i);
            if (attribute.Name().toUpper() == QStringLiteral("DTD_VERSION")) {
                version = attribute.Value();
                break;
            }
        }
        bool known = true;
        const QString expected = ExpectedVersion(known);
        if (!known) {
            Add(FileTag(), 0, 0, QStringLiteral("DTDファイルのバージョンが不明です"));
        } else if (version != expected) {
            Add(FileTag(), 0, 0, QStringLiteral("DTDファイルのバージョンが異なっています"));
            return false;
        }
        Status(StatusText(), QStringLiteral(" "));

        QHash<QString, int> counts;
        if (!WalkRoot(root, counts))
            return false;
        SectionTests(counts);
    }
    return CheckNamedFiles();
}

bool CCheckXMLGeology::WalkRoot(const DvXml::LegacyElement& root, QHash<QString, int>& counts) {
    const QList<Section> sections = Sections();
    const DvXml::LegacyChildren children = root.Children();
    for (long i = 0; !children.isNull() && i < children.Length(); ++i) {
        const DvXml::LegacyElement child = children.Item(i);
        const QString name = child.tagName();
        for (const Section& section : sections) {
            if (name.isEmpty() || name != section.name)
                continue;
            if (!section.check(child))
                return false;
            counts[name] += 1;
            break;
        }
        if (Cancelled())
            return false;
    }
    return true;
}

void CCheckXMLGeology::StandardSectionTests(const QHash<QString, int>& counts, const QStringList& sectionNames,
                                            qint32 softTag, qint32 mainTag, bool mainRequired, qint32 commentTag,
                                            bool commentRequired) {
    // sectionNames: 属性情報, ソフトウェア情報, the main section, コメント.
    if (counts.value(sectionNames.value(1)) > 1)
        Add(softTag, 0, 0, DuplicateText(sectionNames.value(1)));
    if (counts.value(sectionNames.value(2)) == 0 && mainRequired)
        Add(mainTag, 0, 0, MissingText(sectionNames.value(2)));
    if (counts.value(sectionNames.value(3)) == 0 && commentRequired)
        Add(commentTag, 0, 0, MissingText(sectionNames.value(3)));
}

void CCheckXMLGeology::WalkItems(const DvXml::LegacyElement& element, const QVector<ItemRule>& rules, qint32 tag,
                                 qint32 info, bool contents) {
    QVector<int> counts(rules.size(), 0);
    const DvXml::LegacyChildren children = element.Children();
    for (long i = 0; !children.isNull() && i < children.Length(); ++i) {
        const DvXml::LegacyElement child = children.Item(i);
        if (IsPassedOver(child))
            continue;
        const QString name = child.tagName();
        int position = -1;
        for (int r = 0; !name.isEmpty() && r < rules.size(); ++r) {
            if (rules[r].name == name) {
                position = r;
                break;
            }
        }
        if (position < 0) {
            Add(tag, 0, info, UndefinedTagText());
            continue;
        }
        const ItemRule& rule = rules[position];
        ++counts[position];
        if (!rule.members.isEmpty()) {
            if (rule.take)
                rule.take(child, QString());
            WalkItems(child, rule.members, tag, info, contents);
            continue;
        }
        const QString text = LeafText(child);
        if (rule.take)
            rule.take(child, text);
        if (rule.stringClass == 0)
            continue;
        const bool required = rule.Required();
        if (contents || required) {
            qint32 mask = basXMLString::CheckString(text, rule.stringClass, rule.bytes, rule.exact);
            if (!required)
                mdlMain::ClearBit(mask, basXMLString::kNotEntered);
            AddByMask(tag, rule.sub, info, mask);
        }
    }
    // A slot without a name (an element of another edition) is never missing.
    for (int r = 0; r < rules.size(); ++r) {
        if (counts[r] == 0 && !rules[r].name.isEmpty() && rules[r].Required())
            Add(tag, rules[r].sub, info, MissingText(rules[r].name));
    }
    for (int r = 0; r < rules.size(); ++r) {
        if (counts[r] > 1 && rules[r].duplicates)
            Add(tag, rules[r].sub, info, DuplicateText(rules[r].name));
    }
}

bool CCheckXMLGeology::CheckComment(const DvXml::LegacyElement& element, bool contents, bool required, qint32 tag) {
    if (!element.isNull() && !element.Children().isNull()) {
        if (contents || required) {
            qint32 mask = basXMLString::CheckString(element.Text(), 6, 254, false);
            if (!required)
                mdlMain::ClearBit(mask, basXMLString::kNotEntered);
            AddByMask(tag, 1, 0, mask);
        }
    } else if (required) {
        Add(tag, 0, 0, QStringLiteral("コメントはありません。"));
    }
    return true;
}

bool CCheckXMLGeology::CheckSoftInfo(const DvXml::LegacyElement& element, bool contents, qint32 tag) {
    if (element.isNull() || element.Children().isNull())
        return true;
    static const int kClasses[] = {6, 3, 6, 6, 6};
    static const qint32 kBytes[] = {128, 127, 128, 254, 128};
    const QStringList names = SoftInfoNames();
    int counts[5] = {0, 0, 0, 0, 0};
    const DvXml::LegacyChildren children = element.Children();
    for (long i = 0; i < children.Length(); ++i) {
        const DvXml::LegacyElement child = children.Item(i);
        if (IsPassedOver(child))
            continue;
        const int position = IndexOfName(names, child.tagName());
        if (position < 0) {
            Add(tag, 0, 0, UndefinedTagText());
            continue;
        }
        ++counts[position];
        if (contents) {
            qint32 mask = basXMLString::CheckString(LeafText(child), kClasses[position], kBytes[position], false);
            mdlMain::ClearBit(mask, basXMLString::kNotEntered);
            AddByMask(tag, position + 1, 0, mask);
        }
    }
    for (int position = 0; position < 5; ++position) {
        if (counts[position] > 1)
            Add(tag, position + 1, 0, DuplicateText(names[position]));
    }
    return true;
}

void CCheckXMLGeology::KeepFileName(QString& field, const DvXml::LegacyElement& element, const QString& text) {
    field = text;
    if (m_checkWizard || text.isEmpty())
        return;
    const QString source = SecondChildText(element);
    if (!source.isEmpty())
        m_copiedFrom.insert(text, source);
}

bool CCheckXMLGeology::Listed(const QString& name) const {
    return !name.isEmpty() && (m_checkWizard || m_copiedFrom.contains(name));
}

QString CCheckXMLGeology::NamedPath(const QString& folder, const QString& name) const {
    if (!m_checkWizard)
        return m_copiedFrom.value(name);
    // The folder as it is on disk, so that the inside test compares like with like.
    const QString onDisk = PathRule::FindPath(folder);
    return PathRule::JoinInside(onDisk.isEmpty() ? folder : onDisk, name);
}

CCheckXMLGeology::Lookup CCheckXMLGeology::LocateFile(QString& path) {
    if (path.isEmpty())
        return Lookup::NotFound;
    if (m_ignoreAll) {
        const QString found = PathRule::FindPath(path);
        if (found.isEmpty())
            return Lookup::NotFound;
        path = found;
        return Lookup::Found;
    }
    if (m_checkWizard) {
        switch (mdlAppCommon::PromptReplaceDisk(path, m_owner, true)) {
        case mdlAppCommon::PromptFound: return Lookup::Found;
        case mdlAppCommon::PromptIgnore: return Lookup::NotFound;
        case mdlAppCommon::PromptIgnoreAll: m_ignoreAll = true; return Lookup::NotFound;
        default: return Lookup::Cancelled;
        }
    }
    if (!PathRule::FileExists(path))
        return Lookup::NotFound;
    path = PathRule::FindPath(path);
    return Lookup::Found;
}

bool CCheckXMLGeology::OutsidePeriod(bool dateFlag, const QString& path) const {
    if (!dateFlag || m_kojiBeginDate <= 0 || m_kojiEndDate <= 0)
        return false;
    const qint32 modified = CCheckXMLDom::LastModifiedYmd(path);
    return modified > 0 && (modified < m_kojiBeginDate || modified > m_kojiEndDate);
}

void CCheckXMLGeology::CheckImage(const QString& path, const QString& named, bool fileType, bool pixels, qint32 border,
                                  qint32 tag, qint32 info) {
    if (!fileType && !pixels)
        return;
    ImageControl image;
    image.Load(path);
    if (image.Bitmap() == 0)
        return;
    if (fileType) {
        const QString format = basPxlCheck::ShownFormatName(image.InfoFormat());
        if (format != QStringLiteral("JPEG 形式"))
            Add(tag, 0, info,
                named + QStringLiteral("は ") + format + QStringLiteral(" ファイルのため、基準案に準拠していません。"));
    }
    if (pixels && border > basPxlCheck::GetPixelCount(&image))
        Add(tag, 0, info, named + QStringLiteral("の画素数が足りていません。"));
    image.SetBitmap(0);
}

void CCheckXMLGeology::CheckContents(const QString& path, const QString& kindText, const QString& name, qint32 tag,
                                     qint32 info, bool withLayers) {
    CCheckFile check;
    check.SetFilePath(path);
    const QString named = kindText + name + QStringLiteral("]");
    switch (check.CheckFile()) {
    case CCheckFile::Examined:
        if (withLayers && !check.ErrLayer().isEmpty())
            Add(tag, 0, info,
                named + QStringLiteral("内に、基準（案）で定義されていないレイヤ名") + check.ErrLayer() +
                    QStringLiteral("が使用されています。"));
        if (withLayers && !check.DisscussLayer().isEmpty())
            Add(tag, 0, info,
                named + QStringLiteral("内で、その他の構造物を表すレイヤまたは作業レイヤ") + check.DisscussLayer() +
                    QStringLiteral("が使用されていますが、受発注者間で協議の上使用していれば問題ありません。"));
        if (!check.ReturnMsg().isEmpty())
            Add(tag, 0, info,
                named + QStringLiteral("内で利用禁止文字") + check.ReturnMsg() +
                    QStringLiteral("が使用されています。"));
        break;
    case CCheckFile::Failed: Add(tag, 0, info, named + QStringLiteral("のチェックに失敗しました。")); break;
    case CCheckFile::ProgramMissing:
        Add(tag, 0, info, check.TypeMsg() + named + QStringLiteral("のチェックができません。"));
        break;
    case CCheckFile::NotExamined: Add(tag, 0, info, named + check.TypeMsg()); break;
    default: break;
    }
}

}  // namespace DvDCD2
