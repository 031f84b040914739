#include "tools/dvtool/ReportSource.h"

#include "datacheck/face/DataCheck.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlMain.h"
#include "datacheck/geocheck/GeologyCheckers.h"
#include "datacheck/report/frmDataCheckReportTree.h"
#include "tools/dvtool/DvCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

using namespace DvDCD2;

namespace {

// The tool as the owner of a run, reporting as `dvtool check` does.
class ToolOwner : public ICheckOwner {
public:
    void UpdateProgress(float percentage) override {
        DvTool::Err(QStringLiteral("progress\t") + QString::number(percentage));
    }
    void UpdateStatus(const QString& s1, const QString& s2) override {
        DvTool::Err(QStringLiteral("status\t") + DvTool::Escape(s1) + QLatin1Char('\t') + DvTool::Escape(s2));
    }
    bool QuestionCancel() override { return false; }
};

}  // namespace

ReportSource::~ReportSource() {
    // The window goes with its run; the owner last.
    Check.reset();
    Owner.reset();
}

int BuildReportSource(const QString& source, const QStringList& options, ReportSource& out, QString& error) {
    const bool wizard = options.contains(QStringLiteral("--wizard"));
    AppliedStandards standards;
    standards.IndexC = 0;
    standards.IndexD = 4;
    standards.Photo = 9;
    standards.Drawing = 5;
    standards.DrawingS = 0;
    standards.DrawingF = 0;
    standards.Survey = 3;
    standards.Boring = 2;
    const qsizetype at = options.indexOf(QStringLiteral("--editions"));
    if (at >= 0) {
        const QStringList codes = options.value(at + 1).split(QLatin1Char(','));
        bool ok = codes.size() == 8;
        qint32 v[8] = {};
        for (int i = 0; ok && i < 8; ++i)
            v[i] = codes[i].trimmed().toInt(&ok);
        if (!ok) {
            error = QStringLiteral("--editions needs eight codes IC,ID,P,DR,DS,DF,S,B");
            return 2;
        }
        standards = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    }
    out.Owner = std::make_unique<QWidget>();
    const QFileInfo info(source);
    if (info.isDir()) {
        RegisterGeologyCheckers();
        out.Check = std::make_unique<DataCheck>();
        DataCheck& check = *out.Check;
        auto owner = std::make_shared<ToolOwner>();
        QObject::connect(&check, &DataCheck::UpdateProgress, [owner](float p) { owner->UpdateProgress(p); });
        QObject::connect(&check, &DataCheck::UpdateStatus,
                         [owner](const QString& a, const QString& b) { owner->UpdateStatus(a, b); });
        QObject::connect(&check, &DataCheck::QuestionCancel, [](bool& cancel) { cancel = false; });
        QObject::connect(&check, &DataCheck::OutputLog, [](const QString& line) { DvTool::Err(line); });
        frmDataCheckReportTree* made = nullptr;
        DataCheck::SetReportWindowMaker([&made] { return made = new frmDataCheckReportTree; });
        const QString media = QDir(source).absolutePath();
        if (wizard) {
            mdlAppCommon::SetReplaceDiskProvider(&mdlAppCommon::AnswerIgnore);
            check.StartonChkWizard(owner.get(), media);
            mdlAppCommon::SetReplaceDiskProvider(nullptr);
        } else {
            check.Start(media);
        }
        out.Completed = check.LastRunCompleted();
        check.ShowCheckList(out.Owner.get());
        DataCheck::SetReportWindowMaker(nullptr);
        out.Window = made;
        if (!out.Window) {
            error = QStringLiteral("the report window was not built");
            return 1;
        }
        return 0;
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read: ") + source;
        return 1;
    }
    auto logs = std::make_shared<CErrorLogs>();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        bool ok = f.size() >= 5 && f.size() <= 9;
        qint32 n[4] = {};
        for (int k = 0; ok && k < 4; ++k)
            n[k] = f[k].toInt(&ok);
        if (!ok) {
            error = QStringLiteral("malformed line ") + QString::number(i + 1);
            return 1;
        }
        auto log = logs->Add(n[0], n[1], n[2], n[3]);
        const QString message = DvTool::Unescape(f[4]);
        if (n[3] == kTextFinding)
            log->SetErrCustomMessage(message);
        else
            log->SetErrMessage(message);
        log->SetErrKubun1(DvTool::Unescape(f.value(5)));
        log->SetErrKubun2(DvTool::Unescape(f.value(6)));
        log->SetErrKubun3(DvTool::Unescape(f.value(7)));
        log->SetErrKubun4(DvTool::Unescape(f.value(8)));
    }
    // As ShowCheckList builds the window, with no info records and an empty work name.
    mdlMain::SetReportWorkName(QString());
    auto* window = new frmDataCheckReportTree;
    window->SetCheckWizard(wizard);
    window->SetAppliedStandards(standards);
    window->LoadWindow();
    window->SetInfoCollections(CheckInfoCollections());
    window->SetIsCheckDataSheet(true);
    window->SetErrorLogs(logs);
    if (window->HasFindings())
        window->CreateLog();
    window->setParent(out.Owner.get(), window->windowFlags() | Qt::Window);
    window->show();
    out.Window = window;
    return 0;
}
