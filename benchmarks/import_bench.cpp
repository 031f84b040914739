// The report reader of the delivery import, linear in its rows: a REPORT.XML of 20,000 reports, each
// with an original file, read into a task database against one of 2,000 (goal: at most 10 times the
// time). Rounds interleave the two; the figure is the median of the rounds' ratios.
// Usage: import_bench [ROUNDS]   (3 by default)
#include "benchmarks/BenchRatio.h"
#include "platform/dao/Dao.h"
#include "xmltools/import/CImportXMLREPORT_03.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString WriteReportXml(const QString& path, int reports) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<reportdata DTD_version=\"03\">\n";
    for (int i = 1; i <= reports; ++i)
        xml += QStringLiteral("<報告書ファイル情報><報告書名>報告書%1</報告書名><報告書ファイル名>REP%1.PDF"
                              "</報告書ファイル名><報告書オリジナルファイル情報><報告書オリジナルファイル名>ORG%1.DOC"
                              "</報告書オリジナルファイル名></報告書オリジナルファイル情報></報告書ファイル情報>\n")
                   .arg(i)
                   .toUtf8();
    xml += "</reportdata>\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return QString();
    return path;
}

// Milliseconds of one read of the file into a fresh copy of the task template.
double ReadOnce(const QString& folder, const QString& xml, int round) {
    const QString db = folder + QStringLiteral("/design%1.dt").arg(round);
    QFile::remove(db);
    QFile::copy(QStringLiteral(DV_PROGRAM_DIR_STR "/design.tpl"), db);
    QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return BenchRatio::TimeMs([&] {
        DvXMLD2::CImportXMLREPORT_03 reader;
        reader.SetReportFile(xml);
        reader.SetDatabaseFile(db);
        if (!reader.ImportXML())
            std::fprintf(stderr, "the read failed\n");
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DV_PROGRAM_DIR"))
        qputenv("DV_PROGRAM_DIR", DV_PROGRAM_DIR_STR);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir folder;
    const QString small = WriteReportXml(folder.filePath(QStringLiteral("small.xml")), 2000);
    const QString large = WriteReportXml(folder.filePath(QStringLiteral("large.xml")), 20000);
    if (small.isEmpty() || large.isEmpty())
        return 1;
    int round = 0;
    const BenchRatio::Figure figure = BenchRatio::Interleaved(
        rounds, [&] { return ReadOnce(folder.path(), large, ++round); },
        [&] { return ReadOnce(folder.path(), small, ++round); });
    BenchRatio::Print("report_rows_20000_vs_2000", figure, 10.0);
    return 0;
}
