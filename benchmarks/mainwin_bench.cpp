// The main window on a large task: 10,000 reports and 10,000 drawings, each with a small file. Measures,
// in an offscreen main window, building the tree and the node handling of "report" and "drawing" from
// the click to the laid-out panes, and sorting the filled document list by a column.
// Then the figures of the goals, for tasks of 1,000, 10,000 and 50,000 items (or COUNT alone): the
// report list filled against a plain QTreeWidget filled from SQLite with one stat a row, and the
// column sort against std::sort of the same keys: a shuffled column each round, then a column
// already in order.
// Usage: mainwin_bench [COUNT]   (COUNT reports and drawings, 10000 by default)
#include "main/items/Document.h"
#include "main/items/mdlRuleDrawing.h"
#include "main/items/mdlRuleReport.h"
#include "main/mainwindow/frmMain.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/dao/Database.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchSettings.h"
#include "taskdb/TaskFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <unistd.h>

using namespace DvD20;

namespace {
void WriteSmallFile(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("%PDF-1.4\n");
}

bool MakeTask(const QString& folder, int count) {
    if (!mdlDBAccess::CreateTaskFolder(folder))
        return false;
    if (!mdlDBAccess::OpenTask(folder))
        return false;
    dao::Database db = mdlDBAccess::GetTaskDatabase();
    const QString reports = mdlDBAccess::GetReportFolder();
    const QString drawings = mdlDBAccess::GetDrawingFolder();
    QDir().mkpath(reports);
    QDir().mkpath(drawings);
    db.Execute(QStringLiteral("BEGIN"));
    for (int id = 1; id <= count; ++id) {
        const QString report = QStringLiteral("R%1.PDF").arg(id, 5, 10, QLatin1Char('0'));
        const QString drawing = QStringLiteral("D%1.P21").arg(id, 5, 10, QLatin1Char('0'));
        db.Execute(QStringLiteral("INSERT INTO tREPORT (reportid, ReportName, ReportFileName) VALUES (?, ?, ?)"),
                   {id, QStringLiteral("報告書%1").arg(id), report});
        db.Execute(QStringLiteral("INSERT INTO tDRAWING (zumenid, ZumenName, ZumenFileName) VALUES (?, ?, ?)"),
                   {id, QStringLiteral("図面%1").arg(id), drawing});
        WriteSmallFile(reports + QLatin1Char('/') + report);
        WriteSmallFile(drawings + QLatin1Char('/') + drawing);
    }
    db.Execute(QStringLiteral("COMMIT"));
    mdlDBAccess::CloseTask();
    return true;
}

// Keeps the first activation (and its start dialog) away from the window.
class NoActivation : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ActivationChange; }
};

double ClickNode(frmMain& form, const QString& key) {
    TreeNode* node = form.tvwFolderView->Node(key);
    QElapsedTimer clock;
    clock.start();
    form.tvwFolderView->SetSelectedItem(node);
    node->SetSelected(true);
    form.tvwFolderView_NodeClick(node);
    form.tmrTreeClick_Timer();
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

// The anchor of a list's fill: the same rows read with the SQLite C API, one stat a row, each row
// added to a plain QTreeWidget the simple way.
double FillPlainList(QTreeWidget& tree, const QString& database, const QString& folder) {
    QElapsedTimer clock;
    clock.start();
    tree.clear();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT ReportName, ReportFileName, vno FROM tREPORT ORDER BY reportid", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto column = [stmt](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                     sqlite3_column_bytes(stmt, i));
        };
        const QString file = column(1);
        const QFileInfo info(folder + QLatin1Char('/') + file);
        auto* item = new QTreeWidgetItem(&tree);
        item->setText(0, column(0));
        item->setText(1, file);
        item->setText(2, QString::number(info.size()));
        item->setText(3, info.suffix());
        item->setText(4, info.lastModified().toString(QStringLiteral("yyyy/MM/dd hh:mm")));
        item->setText(5, column(2));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return clock.nsecsElapsed() / 1e6;
}

// The anchor of a column sort: std::sort of the column's texts, in the list's present order.
double SortPlainKeys(ListView* list, int column) {
    QStringList keys;
    for (int i = 1; i <= list->ItemCount(); ++i)
        keys.append(column == 1 ? list->Item(i)->Text() : list->Item(i)->SubItem(column - 1));
    QElapsedTimer clock;
    clock.start();
    std::sort(keys.begin(), keys.end());
    return clock.nsecsElapsed() / 1e6;
}

// The list's rows put in an order of their own for the round (the same for every run).
void ShuffleRows(ListView* list, unsigned round) {
    QList<QTreeWidgetItem*> rows;
    while (list->topLevelItemCount() > 0)
        rows.append(list->takeTopLevelItem(list->topLevelItemCount() - 1));
    std::shuffle(rows.begin(), rows.end(), std::mt19937(round));
    list->addTopLevelItems(rows);
}

// The column sorted ascending, as a click on a column last sorted descending sorts it.
double SortAscending(frmMain& form, ColumnHeader* column) {
    column->SetTag(QStringLiteral("1"));
    return BenchRatio::TimeMs([&] { form.SortListByColumn(form.lvwDocView, column); });
}

// The figures of the goals on one task of count items.
void PrintRatios(int count) {
    const QByteArray size = count % 1000 == 0 ? QByteArray::number(count / 1000) + 'k' : QByteArray::number(count);
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/task");
    if (!MakeTask(folder, count)) {
        BenchRatio::Report("mainwin_fill_" + size, 0, 0.75, {}, {}, "cannot make the task");
        return;
    }
    // The task's files are written out first: their writeback would run beside the rounds, which it
    // slows by how many threads each side runs.
    ::sync();
    frmMain form;
    form.resize(1200, 800);
    form.installEventFilter(new NoActivation(&form));
    form.OpenTaskFolder(folder);
    form.show();
    QCoreApplication::processEvents();
    ClickNode(form, QStringLiteral("report"));
    QTreeWidget plain;
    plain.setColumnCount(6);
    plain.resize(1200, 600);
    plain.show();
    const QString database = TaskFiles::DatabaseIn(mdlDBAccess::GetTaskFolder());
    const QString reports = mdlDBAccess::GetReportFolder();
    // Each round's rows are counted in the lists they filled and sorted.
    BenchRatio::Records listRows{count}, plainRows{count};
    BenchRatio::Figure fill = BenchRatio::Interleaved(
        5,
        [&] {
            const double ms = BenchRatio::TimeMs([&] {
                mdlRuleReport::FillDocumentList(form.lvwDocView);
                QCoreApplication::processEvents();
            });
            listRows.Take(form.lvwDocView->ItemCount());
            return ms;
        },
        [&] {
            const double ms = FillPlainList(plain, database, reports);
            const double shown = ms + BenchRatio::TimeMs([] { QCoreApplication::processEvents(); });
            plainRows.Take(plain.topLevelItemCount());
            return shown;
        });
    fill.records = listRows;
    fill.anchorRecords = plainRows;
    // A shuffled column each round (the anchor shuffles first, then both sort the same order), and a
    // column already in the order asked for.
    ColumnHeader* nameColumn = form.lvwDocView->Column(1);
    unsigned round = 0;
    BenchRatio::Records sortedRows{count};
    const auto sortOnce = [&] {
        const double ms = SortAscending(form, nameColumn);
        sortedRows.Take(form.lvwDocView->ItemCount());
        return ms;
    };
    BenchRatio::Figure sort = BenchRatio::Interleaved(5, sortOnce, [&] {
        ShuffleRows(form.lvwDocView, ++round);
        return SortPlainKeys(form.lvwDocView, 1);
    });
    sort.records = sortedRows;
    SortAscending(form, nameColumn);
    sortedRows = {count};
    BenchRatio::Figure sortOrdered =
        BenchRatio::Interleaved(5, sortOnce, [&] { return SortPlainKeys(form.lvwDocView, 1); });
    sortOrdered.records = sortedRows;
    BenchRatio::Print("mainwin_fill_" + size, fill, 0.75);
    BenchRatio::Print("mainwin_sort_" + size, sort, 3);
    BenchRatio::Print("mainwin_sort_ordered_" + size, sortOrdered, 3);
    form.CloseCurrentTask();
}
}  // namespace

int main(int argc, char** argv) {
    BenchSettings::UseOwnFolders("mainwin_bench");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/task");
    mdlDBAccess::InitDatabaseEngine(false);
    QElapsedTimer clock;
    clock.start();
    if (!MakeTask(folder, count)) {
        BenchRatio::FailedRun("mainwin_bench", "cannot make the task");
        return BenchRatio::ExitCode();
    }
    std::printf("task of %d reports and %d drawings made in %.0f ms\n", count, count, clock.nsecsElapsed() / 1e6);

    frmMain form;
    form.resize(1200, 800);
    form.installEventFilter(new NoActivation(&form));
    form.OpenTaskFolder(folder);
    form.show();
    QCoreApplication::processEvents();

    for (int round = 1; round <= 3; ++round) {
        clock.restart();
        form.BuildFolderTree(0);
        const double tree = clock.nsecsElapsed() / 1e6;
        const double report = ClickNode(form, QStringLiteral("report"));
        const double drawing = ClickNode(form, QStringLiteral("drawing"));
        clock.restart();
        form.lvwDocView->setFocus();
        form.SortListByColumn(form.lvwDocView, form.lvwDocView->Column(1));
        const double sort = clock.nsecsElapsed() / 1e6;
        // The controllers' own steps inside these figures.
        clock.restart();
        const int documents = mdlRuleReport::GetTreeDocuments().Count();
        const double treeDocuments = clock.nsecsElapsed() / 1e6;
        clock.restart();
        mdlRuleReport::FillDocumentList(form.lvwDocView);
        const double reportFill = clock.nsecsElapsed() / 1e6;
        clock.restart();
        mdlRuleDrawing::FillDocumentList(form.lvwDocView);
        const double drawingFill = clock.nsecsElapsed() / 1e6;
        std::printf("  of which mdlRuleReport.GetTreeDocuments %.1f ms (%d), mdlRuleReport.FillDocumentList %.1f ms, "
                    "mdlRuleDrawing.FillDocumentList %.1f ms\n",
                    treeDocuments, documents, reportFill, drawingFill);
        std::printf("round %d: BuildFolderTree %.1f ms, report node %.1f ms, drawing node %.1f ms (%d rows), "
                    "column sort %.1f ms\n",
                    round, tree, report, drawing, form.lvwDocView->ItemCount(), sort);
    }
    form.CloseCurrentTask();
    for (int size : argc > 1 ? QList<int>{count} : QList<int>{1000, 10000, 50000})
        PrintRatios(size);
    mdlDBAccess::ReleaseDatabases();
    return BenchRatio::ExitCode();
}
