#pragma once
// A report window built as the entry class builds it, over findings and records made by hand.
#include "datacheck/engine/mdlMain.h"
#include "datacheck/report/frmDataCheckReportTree.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failures: texts print as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace ReportTest {

using namespace DvDCD2;

inline AppliedStandards Editions(qint32 indexD = 4, qint32 photo = 9, qint32 drawing = 5, qint32 survey = 3,
                                 qint32 boring = 2) {
    AppliedStandards s;
    s.IndexD = indexD;
    s.Photo = photo;
    s.Drawing = drawing;
    s.Survey = survey;
    s.Boring = boring;
    return s;
}

class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        logs = std::make_shared<CErrorLogs>();
        mdlMain::SetReportWorkName(QString());
    }
    void TearDown() override { window.reset(); }

    // A finding; ErrType 99 carries its text as the free text.
    CErrorLogs::Record Add(qint32 tag, qint32 sub = 0, qint32 info = 0, const QString& message = QStringLiteral("msg"),
                           qint32 type = 99) {
        auto log = logs->Add(tag, sub, info, type, type == 99 ? message : QString());
        if (type != 99)
            log->SetErrMessage(message);
        return log;
    }

    frmDataCheckReportTree& Build(bool wizard = false, const AppliedStandards& editions = Editions()) {
        window = std::make_unique<frmDataCheckReportTree>();
        window->SetCheckWizard(wizard);
        window->SetAppliedStandards(editions);
        window->LoadWindow();
        window->SetInfoCollections(infos);
        window->SetIsCheckDataSheet(true);
        window->SetErrorLogs(logs);
        if (window->HasFindings())
            window->CreateLog();
        window->show();
        return *window;
    }

    // The texts of a grid's rows from row 1, columns 1 to the last, joined by "|".
    static QStringList Rows(FlexGrid* grid) {
        QStringList rows;
        for (int r = 1; r < grid->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < grid->Cols(); ++c)
                cells.append(grid->TextMatrix(r, c));
            rows.append(cells.join(QLatin1Char('|')));
        }
        return rows;
    }
    static QStringList Headers(FlexGrid* grid) {
        QStringList cells;
        for (int c = 1; c < grid->Cols(); ++c)
            cells.append(grid->TextMatrix(0, c));
        return cells;
    }

    std::shared_ptr<CErrorLogs> logs;
    CheckInfoCollections infos;
    std::unique_ptr<frmDataCheckReportTree> window;
};

}  // namespace ReportTest
