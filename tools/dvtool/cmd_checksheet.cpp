#include "tools/dvtool/DvCommand.h"

#include "datacheck/datasheets/DataSheetCheckers.h"
#include "datacheck/engine/ICheckOwner.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace DvDCD2;

namespace {

// The tool as the owner of one sheet's check: the status goes to standard error; the cancel
// question is answered True from its cancelAfter-th call on (0: never).
class SheetOwner : public ICheckOwner {
public:
    explicit SheetOwner(int cancelAfter) : m_cancelAfter(cancelAfter) {}
    void UpdateStatus(const QString& status1, const QString& status2) override {
        DvTool::Err(QStringLiteral("status\t") + DvTool::Escape(status1) + QLatin1Char('\t') + DvTool::Escape(status2));
    }
    bool QuestionCancel() override { return m_cancelAfter > 0 && ++m_asked >= m_cancelAfter; }

private:
    int m_cancelAfter;
    int m_asked = 0;
};

struct SheetOptions {
    QString file;
    QString code;
    qint32 kind = -1;
    bool haveKind = false;
    qint32 testId = 1;
    qint32 begin = 0;
    qint32 end = 0;
    bool ind = true;
    bool grp = true;
    bool guideline = false;
    int cancelAfter = 0;
};

bool ToNumber(const QString& text, qint32& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

bool ParseOptions(const QStringList& args, SheetOptions& o) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--code") && hasValue) {
            o.code = args[++i];
        } else if (a == QLatin1String("--kind") && hasValue) {
            if (!ToNumber(args[++i], o.kind) || o.kind < 0 || o.kind > 32)
                return false;
            o.haveKind = true;
        } else if (a == QLatin1String("--test-id") && hasValue) {
            if (!ToNumber(args[++i], o.testId))
                return false;
        } else if (a == QLatin1String("--period") && hasValue) {
            static const QRegularExpression period(QStringLiteral("^([0-9]{8})-([0-9]{8})$"));
            const auto m = period.match(args[++i]);
            if (!m.hasMatch())
                return false;
            o.begin = m.captured(1).toInt();
            o.end = m.captured(2).toInt();
        } else if (a == QLatin1String("--cancel-after") && hasValue) {
            if (!ToNumber(args[++i], o.cancelAfter) || o.cancelAfter < 1)
                return false;
        } else if (a == QLatin1String("--no-ind")) {
            o.ind = false;
        } else if (a == QLatin1String("--no-grp")) {
            o.grp = false;
        } else if (a == QLatin1String("--guideline")) {
            o.guideline = true;
        } else if (a.startsWith(QLatin1String("--")) || !o.file.isEmpty()) {
            return false;
        } else {
            o.file = a;
        }
    }
    // Exactly one of the code and the kind names the checker.
    return !o.file.isEmpty() && (o.code.isEmpty() != !o.haveKind);
}

QString Line(const CErrorLog& log) {
    QStringList fields{QString::number(log.ErrTagID()),
                       QString::number(log.ErrSubTagID()),
                       QString::number(log.ErrInfoID()),
                       QString::number(log.ErrType()),
                       log.ShownMessage(),
                       log.ErrKubun1(),
                       log.ErrKubun2(),
                       log.ErrKubun3(),
                       log.ErrKubun4()};
    for (QString& f : fields)
        f = DvTool::Escape(f);
    return fields.join(QLatin1Char('\t'));
}

int RunCheckSheet(const QStringList& args) {
    SheetOptions o;
    if (!ParseOptions(args, o)) {
        DvTool::Err(QStringLiteral("usage: dvtool check-sheet FILE (--code CODE | --kind K) [--test-id N] "
                                   "[--period BEGIN-END] [--no-ind] [--no-grp] [--guideline] [--cancel-after N]"));
        return 2;
    }
    const QFileInfo info(o.file);
    if (!info.isFile()) {
        DvTool::Err(QStringLiteral("not a file: ") + o.file);
        return 1;
    }
    const qint32 kind = o.haveKind ? o.kind : mdlAppCommon::GetDataSheetKind(o.code);
    if (kind < 0) {
        DvTool::Err(QStringLiteral("no data-sheet checker for the code: ") + o.code);
        return 2;
    }
    RegisterDataSheetCheckers();
    std::unique_ptr<ICheckXMLDataSheet> checker = mdlAppCommon::CreateDataSheetChecker(kind);
    if (!checker) {
        DvTool::Err(QStringLiteral("the library has no checker of kind ") + QString::number(kind));
        return 2;
    }
    if (o.guideline) {
        // Laid over the stored settings for this run only; nothing is written.
        mdlXMLCheckSetting::WriteDefaultDataSheetSetting(kind);
        mdlXMLCheckSetting::WriteDefaultIndSetting();
        mdlXMLCheckSetting::WriteDefaultGrpSetting();
    }
    SheetOwner owner(o.cancelAfter);
    auto logs = std::make_shared<CErrorLogs>();
    // The members in the order the ground-test checker sets them.
    checker->SetOwner(&owner);
    checker->SetXMLFileOnly(false);
    checker->SetXMLFile(info.absoluteFilePath());
    checker->SetKojiBeginDate(o.begin);
    checker->SetKojiEndDate(o.end);
    checker->SetDataSheetKind(kind);
    checker->SetTestID(o.testId);
    checker->SetIsCheckIND(o.ind);
    checker->SetIsCheckGRP(o.grp);
    checker->SetErrorLogs(logs);
    const bool ran = checker->CheckXML();
    const QString sketch = checker->SketchFile();
    if (o.guideline) {
        mdlXMLCheckSetting::RestoreDataSheetSetting(kind);
        mdlXMLCheckSetting::RestoreIndSetting();
        mdlXMLCheckSetting::RestoreGrpSetting();
    }
    for (const auto& log : *logs)
        DvTool::Out(Line(*log));
    DvTool::Err(QStringLiteral("sketch\t") + DvTool::Escape(sketch));
    return ran ? 0 : 1;
}

}  // namespace

static DvCommandRegistrar checkSheetCommand(
    "check-sheet",
    "FILE (--code CODE | --kind K) [--test-id N] [--period BEGIN-END] [--no-ind] [--no-grp] [--guideline] "
    "[--cancel-after N]   (one data sheet checked as the ground-test check does; findings)",
    RunCheckSheet);
