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

ValueCheck Num() { return Make(ValueCheck::Numeric, QStringLiteral("."), QStringLiteral(".")); }
ValueCheck NumMinus() { return Make(ValueCheck::Numeric, QStringLiteral("-"), QStringLiteral(".")); }
ValueCheck NumPlus() { return Make(ValueCheck::Numeric, QStringLiteral("+"), QStringLiteral(".")); }
ValueCheck NumComma() { return Make(ValueCheck::Numeric, QStringLiteral(","), QStringLiteral(",")); }
ValueCheck Code(const QString& codes, const QString& message) { return Make(ValueCheck::CodeList, codes, message); }
ValueCheck Angle() { return Make(ValueCheck::Angle); }
ValueCheck GraphFile() { return Make(ValueCheck::GraphFileName); }
ValueCheck Range(qint32 limit) { return Make(ValueCheck::Range, QString(), QString(), limit); }
ValueCheck TwoDecimals() { return Make(ValueCheck::TwoDecimals); }
ValueCheck TestCode() { return Make(ValueCheck::TestCode); }
ValueCheck JgsNumber() { return Make(ValueCheck::JgsNumber); }
ValueCheck JisNumber() { return Make(ValueCheck::JisNumber); }
ValueCheck WorkPeriodDate() { return Make(ValueCheck::WorkPeriodDate); }
ValueCheck SketchName() { return Make(ValueCheck::SketchFileName); }

QString Name(const Node& node) {
    return node.placeName.isEmpty() || node.nameId != 0 ? StringTable::Text(QStringLiteral("DvDCD2"), node.nameId)
                                                        : node.placeName;
}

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

void SheetWalker::Instance(const Node& level, const DvXml::LegacyElement& element, const QStringList& outer) {
    const DvXml::LegacyChildren children = element.isNull() ? DvXml::LegacyChildren() : element.Children();
    if (!level.emptyMessage.isEmpty() && children.isNull()) {
        if (!level.emptyNeedsFlag || AnyFlag(level))
            Text(level.emptyMessage, QStringList());
        return;
    }
    QStringList inside = outer;
    if (level.inPlaceOfParent)
        inside = outer.mid(0, outer.size() - 1) + QStringList{Name(level)};
    else if (level.inLocation)
        inside.append(Name(level));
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
            const QString name = Name(level.members[m]);
            if ((level.foldsNames ? FoldName(name) : name) == tag)
                found = m;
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
    // An item directly in a section is located by its name, any other by its tag as read.
    QStringList at = inside + QStringList{tag};
    if (item.namedTwice)
        at = inside + QStringList{Name(item), tag};
    else if (inside.isEmpty())
        at = QStringList{Name(item)};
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
            Text(QStringLiteral("イメージファイル[") + value +
                     QStringLiteral("]はファイル名命名規則に準拠していません。"),
                 at);
        return true;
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
    case ValueCheck::SketchFileName:
        // The name is looked up in the sheet's own sketch folder: a folder part or a "#" (the
        // list's separator) would reach another file or split into two names.
        if (mdlXMLFileName::IsSpecimenSketchFileName(value) && !value.contains(QLatin1Char('/')) &&
            !value.contains(QLatin1Char('\\')) && !value.contains(QLatin1Char('#'))) {
            if (m_collectSketch)
                m_collectSketch(value);
        } else {
            Text(QStringLiteral("供試体スケッチイメージファイル名[") + value +
                     QStringLiteral("]はファイル名命名規則に準拠していません。"),
                 at);
        }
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
