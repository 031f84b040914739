#pragma once
// The report window of the data check built from a SOURCE for the report commands and grab: a
// medium folder checked as `dvtool check` checks it, or a findings file (lines in the output form of
// `dvtool check`, optionally followed by the four context texts).
#include "datacheck/face/DataCheck.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace DvDCD2 {
class frmDataCheckReportTree;
}  // namespace DvDCD2

struct ReportSource {
    std::unique_ptr<QWidget> Owner;            // the hidden owner form
    std::unique_ptr<DvDCD2::DataCheck> Check;  // a medium's run (none for a findings file)
    DvDCD2::frmDataCheckReportTree* Window = nullptr;
    bool Completed = true;  // false when the check of a medium did not complete
    ~ReportSource();
};

// Options understood: --wizard, --editions IC,ID,P,DR,DS,DF,S,B (findings files only). Returns 0, else
// the exit code with the reason in error: 2 for a mistyped --editions, 1 when SOURCE is refused (a
// malformed line names its number).
int BuildReportSource(const QString& source, const QStringList& options, ReportSource& out, QString& error);
