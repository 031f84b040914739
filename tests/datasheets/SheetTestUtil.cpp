/*
 * Builds complete data sheets from a checker's own element tree and runs small snippets through a
 * checker against the finding lines they should give. Complete walks the tree recursively and asks
 * GoodValue for a passing value at each item; CompleteSheet joins title, test information and
 * comment into one document. RunCase and AllFlagsOn write the stored settings the checkers work
 * from, so they have to do so before a check starts.
 */
#include "tests/datasheets/SheetTestUtil.h"

#include "datacheck/datasheets/CCheckXMLGRP.h"
#include "datacheck/datasheets/CCheckXMLIND.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QFileInfo>
#include <QProcess>

namespace SheetTest {

using SheetTree::Kind;
using SheetTree::Node;
using SheetTree::ValueCheck;

namespace {

// The first check whose type has a case here decides the value; other types are passed over, and
// an item left without a match gets "1". A code list is cut at '#', so "1#2" yields "1".
QString GoodValue(const Node& item, const QString& testCode) {
    for (const ValueCheck& check : item.checks) {
        switch (check.type) {
        case ValueCheck::CodeList: return check.first.section(QLatin1Char('#'), 0, 0);
        case ValueCheck::GraphFileName: return QStringLiteral("GR0001.png");
        case ValueCheck::TwoDecimals: return QStringLiteral("1.00");
        case ValueCheck::TestCode: return testCode;
        case ValueCheck::JgsNumber: return QStringLiteral("JGS 0111-2000");
        case ValueCheck::JisNumber: return QStringLiteral("JIS A 1202-1999");
        case ValueCheck::WorkPeriodDate: return QStringLiteral("2006-03-31");
        case ValueCheck::SketchName:
            return check.limit == ValueCheck::ApparatusSketch ? QStringLiteral("SS01.JPG")
                   : check.limit == ValueCheck::RibSketch     ? QStringLiteral("SR01.JPG")
                                                              : QStringLiteral("SK01.JPG");
        default: break;
        }
    }
    return QStringLiteral("1");
}

QString Element(const QString& name, const QString& content) {
    return QLatin1Char('<') + name + QLatin1Char('>') + content + QStringLiteral("</") + name + QLatin1Char('>');
}

}  // namespace

QString Complete(const Node& node, const QString& testCode) {
    QString content;
    if (node.kind == Kind::Item) {
        content = GoodValue(node, testCode);
    } else {
        // A graph node stands for the separate graph tree, so its members come from CCheckXMLGRP
        // and its element name is fixed below.
        const Node& body = node.kind == Kind::Graph ? CCheckXMLGRP::Tree() : node;
        for (const Node& member : body.members) {
            const QString one = Complete(member, testCode);
            content += member.repeats ? one + one : one;
        }
    }
    const QString name = node.kind == Kind::Graph ? QStringLiteral("グラフ") : SheetTree::Name(node);
    return Element(name, content);
}

QString CompleteSheet(qint32 kind, const QString& doctype, const QString& extraInInfo) {
    const auto sheet = MakeDataSheet(mdlAppCommon::DataSheetCheckerClass(kind));
    const QString code = mdlXMLCheckSetting::DataSheetCode(kind);
    QString info = Complete(sheet->TestInfoTree(), code);
    // The first '>' ends the opening tag of the test information, so the extra text becomes its
    // first content.
    info.insert(info.indexOf(QLatin1Char('>')) + 1, extraInInfo);
    return Sheet(Complete(CCheckXMLIND::Tree(), code) + info + QStringLiteral("<コメント>特になし</コメント>"),
                 doctype);
}

QStringList RunCase(const Case& c) {
    const QString prefix = QStringLiteral("DataSheet_") + mdlXMLCheckSetting::DataSheetCode(c.kind) + QLatin1Char('_');
    for (const QString& f : c.flagsOn) {
        // "-" clears flags 0 to 119 and has to come first, or it would wipe the flags set before
        // it. Nothing is restored afterwards, so a case with an empty list must run before those
        // that change the same kind's flags.
        if (f == QLatin1String("-"))
            SetFlags(prefix, 0, 119, 0);
        else
            Set(prefix + f, QStringLiteral("1"));
    }
    return Check(c.kind, Sheet(Info(QString::fromUtf8(c.info)))).lines;
}

void RunCases(const QVector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(RunCase(c), c.lines) << "kind " << c.kind << ": " << c.info;
}

QString NestedItem(const Node& node, int depth) {
    for (const auto& member : node.members) {
        // Items directly under the start node (depth 0) are passed over: with item a and a group
        // holding item b, the answer is b.
        if (member.kind == Kind::Item && depth >= 1)
            return SheetTree::Name(member);
        const QString found = NestedItem(member, depth + 1);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

int XmlLintValid(const QString& path, QString* output) {
    QProcess lint;
    lint.setWorkingDirectory(QFileInfo(path).absolutePath());
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--noout"), path});
    // Also false when xmllint could not be started; output then stays untouched.
    if (!lint.waitForFinished(60000))
        return -1;
    *output = QString::fromUtf8(lint.readAllStandardError());
    return lint.exitCode();
}

void AllFlagsOn(qint32 kind) {
    const auto sheet = MakeDataSheet(mdlAppCommon::DataSheetCheckerClass(kind));
    SetFlags(QStringLiteral("DataSheet_") + mdlXMLCheckSetting::DataSheetCode(kind) + QLatin1Char('_'), 0,
             sheet->ItemCount(), 1);
    SetFlags(QStringLiteral("TInd"), 0, 28, 1);
    SetFlags(QStringLiteral("TGrp"), 0, 96, 1);
    Set(QStringLiteral("INDCheckDate"), QStringLiteral("1"));
}

}  // namespace SheetTest
