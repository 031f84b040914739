#include "datacheck/datasheets/SheetWalker.h"

#include "common/StringTable.h"
#include "datacheck/datasheets/DataSheetCheckers.h"
#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/basXMLString.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlMain.h"
#include "datacheck/engine/mdlXMLFileName.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace DvDCD2 {

namespace SheetTree {

namespace {

ValueCheck Make(ValueCheck::Type type, const QString& first = QString(), const QString& second = QString(),
                qint32 limit = 0) {
    ValueCheck check;
    check.type = type;
    check.first = first;
    check.second = second;
    check.limit = limit;
    return check;
}

}  // namespace

Node Item(qint32 nameId, qint32 flag, QVector<ValueCheck> checks) {
    Node node;
    node.nameId = nameId;
    node.kind = Kind::Item;
    node.flag = flag;
    node.checks = std::move(checks);
    return node;
}

Node Item(const QString& name, qint32 flag, QVector<ValueCheck> checks) {
    Node node = Item(0, flag, std::move(checks));
    node.text = name;
    return node;
}

Node Single(qint32 nameId, qint32 flag, QVector<ValueCheck> checks) {
    Node node = Item(nameId, flag, std::move(checks));
    node.onlyWhenEntered = true;
    return node;
}

QVector<Node> Items(qint32 firstId, qint32 firstFlag, qint32 count, const QVector<ValueCheck>& checks) {
    QVector<Node> items;
    for (qint32 i = 0; i < count; ++i)
        items.append(Item(firstId + i, firstFlag + i, checks));
    return items;
}

QVector<Node> Items(const QStringList& names, qint32 firstFlag, const QVector<ValueCheck>& checks) {
    QVector<Node> items;
    for (qint32 i = 0; i < names.size(); ++i)
        items.append(Item(names[i], firstFlag + i, checks));
    return items;
}

Node Group(const QString& name, QVector<Node> members) {
    Node node = Group(0, std::move(members));
    node.text = name;
    return node;
}

Node Group(qint32 nameId, QVector<Node> members) {
    Node node;
    node.nameId = nameId;
    node.kind = Kind::Group;
    node.members = std::move(members);
    return node;
}

Node Graph(qint32 nameId, qint32 flag) {
    Node node;
    node.nameId = nameId;
    node.kind = Kind::Graph;
    node.flag = flag;
    return node;
}

Node Graph(qint32 flag) {
    Node node = Graph(0, flag);
    node.text = QStringLiteral("グラフ");
    return node;
}

ValueCheck Num() { return Make(ValueCheck::Numeric, QStringLiteral("."), QStringLiteral(".")); }
ValueCheck NumMinus() { return Make(ValueCheck::Numeric, QStringLiteral("-"), QStringLiteral(".")); }
ValueCheck NumPlus() { return Make(ValueCheck::Numeric, QStringLiteral("+"), QStringLiteral(".")); }
ValueCheck NumComma() { return Make(ValueCheck::Numeric, QStringLiteral(","), QStringLiteral(",")); }
ValueCheck Code(const QString& codes, const QString& message) { return Make(ValueCheck::CodeList, codes, message); }
ValueCheck OneOrTwo(const QString& message) { return Code(QStringLiteral("1#2"), message); }
ValueCheck Angle() { return Make(ValueCheck::Angle); }
ValueCheck GraphFile(const QString& label) { return Make(ValueCheck::GraphFileName, label); }
ValueCheck Range(qint32 limit) { return Make(ValueCheck::Range, QString(), QString(), limit); }
ValueCheck TwoDecimals() { return Make(ValueCheck::TwoDecimals); }
ValueCheck TestCode() { return Make(ValueCheck::TestCode); }
ValueCheck JgsNumber() { return Make(ValueCheck::JgsNumber); }
ValueCheck JisNumber() { return Make(ValueCheck::JisNumber); }
ValueCheck WorkPeriodDate() { return Make(ValueCheck::WorkPeriodDate); }

ValueCheck Sketch(ValueCheck::SketchRule rule, const QString& label, bool withoutTag) {
    ValueCheck check = Make(ValueCheck::SketchName, label, QString(), rule);
    check.withoutTag = withoutTag;
    return check;
}

ValueCheck SpecimenSketch(bool withoutTag) {
    return Sketch(ValueCheck::SpecimenSketch, QStringLiteral("供試体スケッチイメージファイル名["), withoutTag);
}

ValueCheck ApparatusSketch(bool withoutTag) {
    return Sketch(ValueCheck::ApparatusSketch, QStringLiteral("試験装置スケッチイメージファイル名["), withoutTag);
}

ValueCheck RibSketch(bool withoutTag) {
    return Sketch(ValueCheck::RibSketch, QStringLiteral("金属製リブスケッチイメージファイル名["), withoutTag);
}

QString Name(const Node& node) {
    if (!node.text.isEmpty())
        return node.text;
    return node.placeName.isEmpty() || node.nameId != 0 ? StringTable::Text(QStringLiteral("DvDCD2"), node.nameId)
                                                        : node.placeName;
}

QStringList Names(const Node& node) { return QStringList{Name(node)} + node.aliases; }

QVector<qint32> NameIds(const Node& root) {
    QVector<qint32> ids;
    if (root.nameId != 0)
        ids.append(root.nameId);
    for (const Node& member : root.members)
        ids += NameIds(member);
    return ids;
}

qint32 MaxFlag(const Node& node) {
    qint32 highest = node.kind == Kind::Group ? -1 : node.flag;
    for (const Node& member : node.members)
        highest = std::max(highest, MaxFlag(member));
    return highest;
}

}  // namespace SheetTree

using namespace SheetTree;

QString FoldName(const QString& text) {
    QString folded = text;
    for (QChar& c : folded) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= 0x0391 && u <= 0x03A9 && u != 0x03A2))
            c = QChar(char16_t(u + 0x20));
    }
    return folded;
}

bool ReadWholeNumber(const QString& text, qint32& value) {
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const double read = text.toDouble(&ok);
    if (!ok || !std::isfinite(read))
        return false;
    // The default rounding mode sends a half to the even neighbour.
    const double rounded = std::nearbyint(read);
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return false;
    value = static_cast<qint32>(rounded);
    return true;
}

QString ValueText(const DvXml::LegacyElement& element) {
    const DvXml::LegacyChildren children = element.Children();
    if (children.isNull() || children.Length() <= 0)
        return QString();
    return children.Item(0).Text();
}

QVector<bool> ReadSheetFlags(const QString& prefix, qint32 count, const QVector<qint32>& fallbacks) {
    QVector<bool> flags(count, false);
    for (qint32 i = 0; i < count; ++i) {
        flags[i] = mdlXMLCheckSetting::GetCheckLong(mdlXMLCheckSetting::kSection, prefix + QString::number(i),
                                                    fallbacks.value(i, 0)) != 0;
    }
    return flags;
}

SheetWalker::SheetWalker(std::shared_ptr<CErrorLogs> logs, qint32 errTagID, qint32 errSubTagID, qint32 testID,
                         QVector<bool> flags)
    : m_logs(std::move(logs)), m_errTagID(errTagID), m_errSubTagID(errSubTagID), m_testID(testID),
      m_flags(std::move(flags)) {}

void SheetWalker::SetWorkPeriod(bool checkDates, qint32 begin, qint32 end) {
    m_checkDates = checkDates;
    m_periodBegin = begin;
    m_periodEnd = end;
}

bool SheetWalker::AnyFlag(const Node& node) const {
    if (node.kind != Kind::Group)
        return Flag(node.flag);
    for (const Node& member : node.members) {
        if (AnyFlag(member))
            return true;
    }
    return false;
}

bool SheetWalker::Walk(const Node& level, const DvXml::LegacyElement& element) {
    m_topAndInnermost = level.topAndInnermost;
    Instance(level, element, QStringList());
    return !m_stopped;
}

bool SheetWalker::WalkHandedOff(const Node& level, const DvXml::LegacyElement& element) {
    if (!m_stopped)
        Instance(level, element, m_handOffOuter);
    return !m_stopped;
}

QStringList SheetWalker::PlaceOf(Place place, const Node& level, const QStringList& outer,
                                 const QStringList& inside) const {
    switch (place) {
    case Place::Inside: return inside;
    case Place::Outside: return outer;
    case Place::Nowhere: return QStringList();
    case Place::Named: return QStringList{level.placeName};
    case Place::Beside: return outer.mid(0, outer.size() - 1) + QStringList{Name(level)};
    }
    return inside;
}

QStringList SheetWalker::Inside(const Node& level, const QStringList& outer) const {
    if (level.inPlaceOfParent)
        return outer.mid(0, outer.size() - 1) + QStringList{Name(level)};
    if (!level.inLocation)
        return outer;
    if (m_topAndInnermost && !outer.isEmpty())
        return QStringList{outer.first(), Name(level)};
    return outer + QStringList{Name(level)};
}

void SheetWalker::Instance(const Node& level, const DvXml::LegacyElement& element, const QStringList& outer) {
    const DvXml::LegacyChildren children = element.isNull() ? DvXml::LegacyChildren() : element.Children();
    if (!level.emptyMessage.isEmpty() && children.isNull()) {
        if (!level.emptyNeedsFlag || AnyFlag(level))
            Text(level.emptyMessage, QStringList());
        return;
    }
    const QStringList inside = Inside(level, outer);
    const QStringList membersAt = PlaceOf(level.membersAt, level, outer, inside);
    QVector<qint32> counts(level.members.size(), 0);
    const long length = children.isNull() ? 0 : children.Length();
    for (long i = 0; i < length; ++i) {
        const DvXml::LegacyElement child = children.Item(i);
        if (child.isNull() || child.Type() != DvXml::XMLELEMTYPE_ELEMENT)
            continue;
        const QString tag = level.foldsNames ? FoldName(child.tagName()) : child.tagName();
        qint32 found = -1;
        for (qint32 m = 0; m < level.members.size() && found < 0; ++m) {
            for (const QString& name : Names(level.members[m])) {
                if ((level.foldsNames ? FoldName(name) : name) == tag) {
                    found = m;
                    break;
                }
            }
        }
        if (found < 0) {
            Text(QStringLiteral("未定義なタグがあります。"), PlaceOf(level.undefinedAt, level, outer, inside));
            continue;
        }
        ++counts[found];
        const Node& member = level.members[found];
        switch (member.kind) {
        case Kind::Item: CheckItem(member, child, inside, tag); break;
        case Kind::Group:
            if (member.handOff >= 0 && m_handOff) {
                const QStringList saved = m_handOffOuter;
                m_handOffOuter = inside;
                m_handOff(member.handOff, child);
                m_handOffOuter = saved;
            } else {
                Instance(member, child, inside);
            }
            break;
        case Kind::Graph:
            if (m_graphCheck && !m_graphCheck(child)) {
                m_logs->Add(m_errTagID, DataSheetSection::kTestInfo, m_testID, kTextFinding,
                            QStringLiteral("グラフ情報のチェックに失敗しました。"),
                            inside.isEmpty() ? Name(member) : inside.last());
            }
            break;
        }
        if (m_stopped)
            return;
    }
    for (qint32 m = 0; m < level.members.size(); ++m) {
        if (counts[m] == 0 && AnyFlag(level.members[m])) {
            Text(QStringLiteral("'") + Name(level.members[m]) + QStringLiteral("' が見つかりません。"), membersAt);
            if (level.marksRequired)
                m_requiredMissing = true;
        }
    }
    for (qint32 m = 0; m < level.members.size(); ++m) {
        if (counts[m] >= 2 && !level.members[m].repeats)
            Text(QStringLiteral("'") + Name(level.members[m]) + QStringLiteral("' タグが重複しています。"), membersAt);
    }
}

void SheetWalker::CheckItem(const Node& item, const DvXml::LegacyElement& element, const QStringList& inside,
                            const QString& tag) {
    const QString value = ValueText(element);
    if (item.onlyWhenEntered && value.isEmpty())
        return;
    QStringList at = inside;
    switch (item.label) {
    case Label::Default:
        // An item directly in a section is located by its name, any other by its tag as read.
        at += inside.isEmpty() ? Name(item) : tag;
        break;
    case Label::Tag: at += tag; break;
    case Label::Name: at += Name(item); break;
    case Label::NameAndTag: at += QStringList{Name(item), tag}; break;
    case Label::Nothing: break;
    }
    if (!value.isEmpty()) {
        for (const ValueCheck& check : item.checks) {
            if (!CheckValue(check, item, value, at)) {
                m_stopped = true;
                return;
            }
        }
    }
    qint32 mask = basXMLString::CheckMachineDependentChar(value);
    if (!Flag(item.flag))
        mdlMain::ClearBit(mask, basXMLString::kNotEntered);
    m_logs->AddByMask(m_errTagID, m_errSubTagID, m_testID, mask, at.value(0), at.value(1), at.value(2), at.value(3));
}

bool SheetWalker::CheckValue(const ValueCheck& check, const Node& item, const QString& value, const QStringList& at) {
    switch (check.type) {
    case ValueCheck::Numeric:
        if (!basXMLString::IsNumericText(value, check.first, check.second))
            Text(QStringLiteral("半角数字以外の文字が使われています。"), at);
        return true;
    case ValueCheck::CodeList:
        if (!mdlAppCommon::IsInCodeList(value, check.first))
            Text(check.second, at);
        return true;
    case ValueCheck::Angle: {
        qint32 degrees = 0;
        if (!ReadWholeNumber(value, degrees))
            return false;
        if (degrees < 0 || degrees > 360)
            Text(QStringLiteral("回転角の数値が正しくありません。"), at);
        return true;
    }
    case ValueCheck::GraphFileName:
        if (!mdlXMLFileName::IsGraphFileName(value))
            Text(check.first + value + QStringLiteral("]はファイル名命名規則に準拠していません。"), at);
        return true;
    case ValueCheck::SketchName: {
        bool named = false;
        switch (check.limit) {
        case ValueCheck::SpecimenSketch: named = mdlXMLFileName::IsSpecimenSketchFileName(value); break;
        case ValueCheck::ApparatusSketch: named = mdlXMLFileName::IsApparatusSketchFileName(value); break;
        case ValueCheck::RibSketch: named = mdlXMLFileName::IsRibSketchFileName(value); break;
        default: break;
        }
        // The ground-test checker splits the list at "#" and joins each name to the sketch
        // folder: a name that the rule's pattern admits but that holds a separator is no name.
        if (named && !value.contains(QLatin1Char('/')) && !value.contains(QLatin1Char('\\')) &&
            !value.contains(QLatin1Char('#'))) {
            if (m_addSketch)
                m_addSketch(value);
        } else {
            Text(check.first + value + QStringLiteral("]はファイル名命名規則に準拠していません。"),
                 check.withoutTag ? at.mid(0, at.size() - 1) : at);
        }
        return true;
    }
    case ValueCheck::Range: {
        qint32 whole = 0;
        if (ReadWholeNumber(value, whole) && (whole < 0 || whole > check.limit))
            Text(Name(item) + QStringLiteral("の数値が異常です。"), at);
        return true;
    }
    case ValueCheck::TwoDecimals:
        if (mdlAppCommon::CountDecimalPlaces(value) != 2)
            Text(QStringLiteral("小数点以下が2桁で記入されていません。"), at);
        return true;
    case ValueCheck::TestCode:
        if (mdlAppCommon::GetDataSheetKind(value) < 0)
            Text(QStringLiteral("試験コードが正しくありません。"), at);
        return true;
    case ValueCheck::JgsNumber:
        if (!mdlXMLFileName::IsJgsStandardNo(value))
            Text(Name(item) + QStringLiteral("[") + value + QStringLiteral("]は正しくありません。"), at);
        return true;
    case ValueCheck::JisNumber:
        if (!mdlXMLFileName::IsJisStandardNo(value))
            Text(Name(item) + QStringLiteral("[") + value + QStringLiteral("]は正しくありません。"), at);
        return true;
    case ValueCheck::WorkPeriodDate: {
        if (!m_checkDates || m_periodBegin <= 0 || m_periodEnd <= 0)
            return true;
        qint32 day = 0;
        if (!CCheckXMLDom::ReadDate(value, day))
            return false;
        if (day < m_periodBegin || day > m_periodEnd)
            Text(Name(item) + QStringLiteral("が履行期間内に収まっていません。"), at);
        return true;
    }
    }
    return true;
}

void SheetWalker::Text(const QString& message, const QStringList& at) {
    m_logs->Add(m_errTagID, m_errSubTagID, m_testID, kTextFinding, message, at.value(0), at.value(1), at.value(2),
                at.value(3));
}

}  // namespace DvDCD2
