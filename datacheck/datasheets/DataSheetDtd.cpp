#include "datacheck/datasheets/DataSheetDtd.h"

#include "datacheck/datasheets/CCheckXMLDataSheet.h"
#include "datacheck/datasheets/CCheckXMLGRP.h"
#include "datacheck/datasheets/CCheckXMLIND.h"
#include "datacheck/datasheets/DataSheetCheckers.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"
#include "platform/base/Cp932.h"

#include <QSet>

namespace DvDCD2::DataSheetDtd {

namespace {

using SheetTree::Kind;
using SheetTree::Node;

const QString kIndFile = QStringLiteral("T_IND_01.DTD");
const QString kGrpFile = QStringLiteral("T_GRP_01.DTD");
const QString kGraph = QStringLiteral("グラフ");

bool HoldsGraph(const Node& node) {
    if (node.kind == Kind::Graph)
        return true;
    for (const Node& member : node.members) {
        if (HoldsGraph(member))
            return true;
    }
    return false;
}

// Element declarations of a tree, each name once, a group before its members.
class Declarations {
public:
    void Skip(const QString& name) { m_declared.insert(name); }
    void SkipTree(const Node& node) {
        Skip(SheetTree::Name(node));
        for (const Node& member : node.members)
            SkipTree(member);
    }
    void Group(const QString& name, const QVector<Node>& members) {
        if (m_declared.contains(name))
            return;
        m_declared.insert(name);
        QStringList names;
        for (const Node& member : members) {
            const QStringList memberNames = member.kind == Kind::Graph ? QStringList{kGraph} : SheetTree::Names(member);
            for (const QString& memberName : memberNames) {
                if (!names.contains(memberName))
                    names.append(memberName);
            }
        }
        m_lines.append(QStringLiteral("<!ELEMENT ") + name + QStringLiteral(" (") + names.join(QStringLiteral(" | ")) +
                       QStringLiteral(")*>"));
        for (const Node& member : members)
            Declare(member);
    }
    // A node under its name and under each further spelling it accepts.
    void Declare(const Node& node) {
        for (const QString& name : SheetTree::Names(node)) {
            if (node.kind == Kind::Group) {
                Group(name, node.members);
            } else if (node.kind == Kind::Item && !m_declared.contains(name)) {
                m_declared.insert(name);
                m_lines.append(QStringLiteral("<!ELEMENT ") + name + QStringLiteral(" (#PCDATA)>"));
            }
        }
    }
    void Line(const QString& line) { m_lines.append(line); }
    QByteArray Bytes() const {
        return Cp932::Encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n") +
                             m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

private:
    QSet<QString> m_declared;
    QStringList m_lines;
};

QString SheetFileName(const CCheckXMLDataSheet& sheet) {
    return mdlXMLCheckSetting::DataSheetCode(sheet.ClassKind()) + QStringLiteral("_01.DTD");
}

QByteArray SheetBytes(const CCheckXMLDataSheet& sheet) {
    const Node& tree = sheet.TestInfoTree();
    Declarations d;
    d.Line(QStringLiteral("<!ENTITY % T_IND SYSTEM \"") + kIndFile + QStringLiteral("\">"));
    d.Line(QStringLiteral("%T_IND;"));
    d.SkipTree(CCheckXMLIND::Tree());
    if (HoldsGraph(tree)) {
        d.Line(QStringLiteral("<!ENTITY % T_GRP SYSTEM \"") + kGrpFile + QStringLiteral("\">"));
        d.Line(QStringLiteral("%T_GRP;"));
        d.Skip(kGraph);
        d.SkipTree(CCheckXMLGRP::Tree());
    }
    const QString root = QStringLiteral("データシート交換用データ");
    d.Line(QStringLiteral("<!ELEMENT ") + root + QStringLiteral(" (標題情報 | 試験情報 | コメント)*>"));
    d.Line(QStringLiteral("<!ATTLIST ") + root + QStringLiteral(" DTD_version CDATA #IMPLIED>"));
    d.Skip(root);
    d.Declare(tree);
    d.Declare(SheetTree::Item(60503, -1));
    return d.Bytes();
}

}  // namespace

QStringList FileNames() {
    QStringList names{kIndFile, kGrpFile};
    for (const QString& className : DataSheetClasses())
        names.append(SheetFileName(*MakeDataSheet(className)));
    return names;
}

QByteArray FileBytes(const QString& fileName) {
    if (fileName == kIndFile) {
        Declarations d;
        d.Declare(CCheckXMLIND::Tree());
        return d.Bytes();
    }
    if (fileName == kGrpFile) {
        Declarations d;
        d.Group(kGraph, CCheckXMLGRP::Tree().members);
        return d.Bytes();
    }
    for (const QString& className : DataSheetClasses()) {
        const auto sheet = MakeDataSheet(className);
        if (SheetFileName(*sheet) == fileName)
            return SheetBytes(*sheet);
    }
    return QByteArray();
}

}  // namespace DvDCD2::DataSheetDtd
