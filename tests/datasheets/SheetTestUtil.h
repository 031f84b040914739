#pragma once
// Helpers of the data-sheet tests: sheets written on the fly, a checker run as the ground-test
// checker drives it, findings as short lines, settings written for one test, complete sheets built
// from a checker's own tree.
#include "common/basRegCtrl2.h"
#include "datacheck/datasheets/CCheckXMLDataSheet.h"
#include "datacheck/datasheets/DataSheetCheckers.h"
#include "datacheck/engine/CErrorLogs.h"
#include "datacheck/engine/ICheckOwner.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "tests/support/TestSupport.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace DvDCD2;

inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace SheetTest {

inline const QString kRoot = QStringLiteral("データシート交換用データ");

inline QString Sheet(const QString& body, const QString& doctype = QString()) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + doctype + QLatin1Char('<') + kRoot +
           QLatin1Char('>') + body + QStringLiteral("</") + kRoot + QStringLiteral(">\n");
}

inline QString Info(const QString& body) { return QStringLiteral("<試験情報>") + body + QStringLiteral("</試験情報>"); }

inline void Set(const QString& name, const QString& value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("xmlchkd"), name, value);
}

inline void SetFlags(const QString& prefix, int first, int last, int value) {
    for (int i = first; i <= last; ++i)
        Set(prefix + QString::number(i), QString::number(value));
}

// "sub:message|kubun1|kubun2..." (trailing empty kubun left out); a character finding shows its bit
// as "#bit".
inline QString Line(const CErrorLog& log) {
    QStringList parts{
        QString::number(log.ErrSubTagID()) + QLatin1Char(':') +
        (log.ErrType() == 99 ? log.ErrCustomMessage() : QLatin1Char('#') + QString::number(log.ErrType()))};
    QStringList kubun{log.ErrKubun1(), log.ErrKubun2(), log.ErrKubun3(), log.ErrKubun4()};
    while (!kubun.isEmpty() && kubun.last().isEmpty())
        kubun.removeLast();
    return (parts + kubun).join(QLatin1Char('|'));
}

inline QStringList Lines(const CErrorLogs& logs) {
    QStringList lines;
    for (const auto& log : logs)
        lines.append(Line(*log));
    return lines;
}

struct Options {
    bool ind = false;
    bool grp = true;
    qint32 begin = 0;
    qint32 end = 0;
    qint32 testId = 7;
    ICheckOwner* owner = nullptr;
};

struct Result {
    bool ran = false;
    QStringList lines;
    std::shared_ptr<CErrorLogs> logs;
    QString sketch;  // SketchFile after the check
};

inline Result CheckFile(qint32 kind, const QString& path, const Options& o = Options()) {
    RegisterDataSheetCheckers();
    Result r;
    r.logs = std::make_shared<CErrorLogs>();
    auto checker = mdlAppCommon::CreateDataSheetChecker(kind);
    EXPECT_TRUE(checker) << "no checker of kind " << kind;
    if (!checker)
        return r;
    ICheckOwner quiet;
    checker->SetOwner(o.owner ? o.owner : &quiet);
    checker->SetXMLFileOnly(false);
    checker->SetXMLFile(path);
    checker->SetKojiBeginDate(o.begin);
    checker->SetKojiEndDate(o.end);
    checker->SetDataSheetKind(kind);
    checker->SetTestID(o.testId);
    checker->SetIsCheckIND(o.ind);
    checker->SetIsCheckGRP(o.grp);
    checker->SetErrorLogs(r.logs);
    r.ran = checker->CheckXML();
    r.lines = Lines(*r.logs);
    r.sketch = checker->SketchFile();
    return r;
}

inline Result Check(qint32 kind, const QString& xml, const Options& o = Options()) {
    return CheckFile(kind, DvTest::WriteFile(QStringLiteral("TS000001.XML"), xml.toUtf8()), o);
}

// One snippet of a test-information section and the whole finding sequence it gives.
struct Case {
    qint32 kind;
    QStringList flagsOn;  // "13" sets DataSheet_<code>_13 to 1; "-" first: every flag of the kind off
    const char* info;
    QStringList lines;
};
QStringList RunCase(const Case& c);
void RunCases(const QVector<Case>& cases);

// The name of the first item at least one group below node (one to misplace).
QString NestedItem(const SheetTree::Node& node, int depth = 0);
// xmllint --valid of a file, run in its folder: its exit code (-1 when it did not finish) and its
// messages.
int XmlLintValid(const QString& path, QString* output);

// A sheet holding every element of a tree: groups and items in table order, repeating ones twice,
// each value one that passes its checks.
QString Complete(const SheetTree::Node& node, const QString& testCode);
// The complete sheet of a kind: title, test information and comment.
QString CompleteSheet(qint32 kind, const QString& doctype = QString(), const QString& extraInInfo = QString());
// Every flag of the kind, the title and the graph on, the title's dates checked.
void AllFlagsOn(qint32 kind);

}  // namespace SheetTest
