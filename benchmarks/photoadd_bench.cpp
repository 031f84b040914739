// The add of the photo product's data file to a task (`dvtool photoimport ivg Photo.ivg TASK --add`)
// against the add of the same photographs from a delivery's PHOTO.XML (`dvtool photoimport xml
// PHOTO.XML TASK --add`): N photographs in folders of a hundred (工事 / 施工状況写真 / 工種K), each with
// its measurement table, every tenth with a reference drawing and a note, each picture a small JPEG.
// The data file, a copy of the photo database's template (the import reads a data file whatever its
// format), lies beside the PHOTO folder that holds PHOTO.XML, PIC and DRA, so both read the same
// pictures. Each round adds both, in turn, into fresh copies of a new task. Figures: the data-file
// add's time against the PHOTO.XML add's, the median of the rounds' ratios, at each size (goal: at
// most 2), and the data-file add's time a photograph at the largest size against that at the smallest
// (goal: at most 1.3: an add that grows with its photographs); after them, the same adds' processor
// time (user and system, the median of the rounds' ratios) at each size (photoadd_ivg_cpu_N, goal: at
// most 2). Each run's photographs are read back from the task it added to: a run that fails, or leaves
// fewer than N, fails its figures and the benchmark.
// Usage: photoadd_bench [N ...]   (1000 20000 by default)
//        photoadd_bench --medium N FOLDER   (only writes the medium of N photographs, to profile an add of it)
#include "platform/dao/Dao.h"
#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchRows.h"
#include "benchmarks/BenchRun.h"
#include "benchmarks/BenchSettings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString Element(const char* name, const QString& value) {
    const QString tag = QString::fromUtf8(name);
    return QLatin1Char('<') + tag + QLatin1Char('>') + value + QStringLiteral("</") + tag + QStringLiteral(">\n");
}

QString PictureName(int i) { return QStringLiteral("P%1.JPG").arg(i, 7, 10, QLatin1Char('0')); }
QString DrawingName(int i) { return QStringLiteral("D%1.JPG").arg(i, 7, 10, QLatin1Char('0')); }
QString KindName(int i) { return QStringLiteral("工種%1").arg((i - 1) / 100 + 1); }

// The pictures and PHOTO.XML in medium/PHOTO.
bool WritePhotoFolder(const QString& medium, int photos) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    QString records = Element("基礎情報", Element("写真フォルダ名", QStringLiteral("PHOTO/PIC")) +
                                              Element("参考図フォルダ名", QStringLiteral("PHOTO/DRA")) +
                                              Element("適用要領基準", QStringLiteral("土木200406-01")));
    for (int i = 1; i <= photos; ++i) {
        QString drawing;
        if (i % 10 == 0) {
            drawing = Element("付加情報", Element("参考図ファイル名", DrawingName(i)) +
                                              Element("参考図タイトル", QStringLiteral("位置図")));
            if (!WriteBytes(medium + QStringLiteral("/PHOTO/DRA/") + DrawingName(i), jpeg))
                return false;
        }
        records += Element(
            "写真情報", Element("写真ファイル情報", Element("シリアル番号", QString::number(i)) +
                                                        Element("写真ファイル名", PictureName(i)) +
                                                        Element("メディア番号", QStringLiteral("1"))) +
                            Element("撮影工種区分", Element("写真-大分類", QStringLiteral("工事")) +
                                                        Element("写真区分", QStringLiteral("施工状況写真")) +
                                                        Element("工種", KindName(i)) +
                                                        Element("写真タイトル", QStringLiteral("施工状況%1").arg(i))) +
                            drawing + Element("撮影情報", Element("撮影年月日", QStringLiteral("2005-01-01"))));
        if (!WriteBytes(medium + QStringLiteral("/PHOTO/PIC/") + PictureName(i), jpeg))
            return false;
    }
    return WriteBytes(medium + QStringLiteral("/PHOTO/PHOTO.XML"),
                      (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<photodata DTD_version=\"03\">\n") +
                       records + QStringLiteral("</photodata>\n"))
                          .toUtf8());
}

// The data file medium/Photo.ivg: the build's template with the same photographs, folders and drawings.
bool WriteDataFile(const QString& medium, int photos, const QString& program) {
    const QString path = medium + QStringLiteral("/Photo.ivg");
    if (!QFile::copy(program + QStringLiteral("/photo.tpl"), path) ||
        !QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    bool ok = db && ws.BeginTrans();
    const auto exec = [&](const QString& sql, const dao::Params& params = {}) { ok = ok && db.Execute(sql, params); };
    exec(QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES "
                        "(1, 0, 1, '工事', 1), (2, 1, 2, '施工状況写真', 1)"));
    const int kinds = (photos - 1) / 100 + 1;
    for (int k = 1; k <= kinds; ++k)
        exec(QStringLiteral("INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES "
                            "(?, 2, 3, ?, ?)"),
             {k + 2, KindName((k - 1) * 100 + 1), k});
    for (int i = 1; i <= photos; ++i) {
        exec(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, PicFileTitle, "
                            "ShootDate, ManagedTableID, FlagsXMLExport) VALUES (?, ?, ?, ?, ?, ?, '20050101', ?, 1)"),
             {i, QString::number(i), (i - 1) / 100 + 3, (i - 1) % 100 + 1, PictureName(i),
              QStringLiteral("施工状況%1").arg(i), i});
        exec(QStringLiteral("INSERT INTO tPicInfoTable (ID, kmFontName, kmFontSize) VALUES (?, 'MS Gothic', 9)"), {i});
        if (i % 10 == 0) {
            exec(QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName, DraFileTitle) VALUES "
                                "(?, ?, 1, ?, '位置図')"),
                 {i, i, DrawingName(i)});
            exec(QStringLiteral("INSERT INTO tPicInfoNote (ID, PicInfoID, ViewNo, Note) VALUES (?, ?, 1, 'note')"),
                 {i, i});
        }
    }
    ok = ok && ws.CommitTrans();
    db.Close();
    ws.Close();
    return ok;
}

void CopyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QDir().mkpath(to);
    for (QDirIterator dirs(from, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); dirs.hasNext();)
        QDir().mkpath(to + dirs.next().mid(from.size()));
    while (it.hasNext()) {
        const QString file = it.next();
        QFile::copy(file, to + file.mid(from.size()));
    }
}

struct Sized {
    int photos = 0;
    BenchRatio::Figure figure;
    BenchRatio::Figure cpu;  // the same rounds' processor times
};

// Rounds of the two adds of a medium of that many photographs into copies of the task base.
Sized Measure(int photos, int rounds, const QString& dvtool, const QString& base, const QString& root) {
    Sized sized;
    sized.photos = photos;
    BenchRatio::Figure& figure = sized.figure;
    BenchRatio::Records added, anchorAdded;  // the photographs each kind of add left in its tasks
    added.named = anchorAdded.named = photos;
    figure.records = added;
    figure.anchorRecords = anchorAdded;
    const QString medium = root + QStringLiteral("/medium%1").arg(photos);
    if (!WritePhotoFolder(medium, photos) || !WriteDataFile(medium, photos, QStringLiteral(DV_PROGRAM_DIR_STR))) {
        figure.failure = "cannot write the medium";
        return sized;
    }
    int runs = 0;
    std::vector<double> cpu, anchorCpu;  // each round's processor milliseconds
    const auto add = [&](const QString& kind, const QString& file, BenchRatio::Records& records,
                         std::vector<double>& cpuMs) {
        const QString task = root + QStringLiteral("/task%1").arg(++runs);
        CopyFolder(base, task);
        const BenchRun::Run run =
            BenchRun::Measure(dvtool, {QStringLiteral("photoimport"), kind, file, task, QStringLiteral("--add")});
        records.Take(BenchRows::Count(task + QStringLiteral("/photo.dt"), "tPicInfo"));
        QDir(task).removeRecursively();
        if (!run.Ok())
            std::fprintf(stderr, "%s\n", run.failure.constData());
        cpuMs.push_back(run.Ok() ? run.cpuMs : 0.0);
        return run.Ok() ? run.ms : 0.0;
    };
    figure = BenchRatio::Interleaved(
        rounds, [&] { return add(QStringLiteral("ivg"), medium + QStringLiteral("/Photo.ivg"), added, cpu); },
        [&] {
            return add(QStringLiteral("xml"), medium + QStringLiteral("/PHOTO/PHOTO.XML"), anchorAdded, anchorCpu);
        });
    figure.records = added;
    figure.anchorRecords = anchorAdded;
    // The processor times of the rounds the wall times were taken from (a failed round fails both).
    BenchRatio::Figure& cpuFigure = sized.cpu;
    cpuFigure.failure = figure.failure;
    cpuFigure.records = added;
    cpuFigure.anchorRecords = anchorAdded;
    std::vector<double> ratios, subjects, anchors;
    for (size_t round = 0; round < std::min(cpu.size(), anchorCpu.size()); ++round) {
        if (cpu[round] <= 0 || anchorCpu[round] <= 0)
            break;  // a failed run, or one that gave no processor time: no ratio from its round on
        subjects.push_back(cpu[round]);
        anchors.push_back(anchorCpu[round]);
        ratios.push_back(cpu[round] / anchorCpu[round]);
    }
    if (cpuFigure.failure.isEmpty() && ratios.size() < std::min(cpu.size(), anchorCpu.size()))
        cpuFigure.failure = "no processor time in round " + QByteArray::number(qsizetype(ratios.size()) + 1);
    cpuFigure.ratio = BenchRatio::Median(ratios);
    cpuFigure.subject = BenchRatio::Median(subjects);
    cpuFigure.anchor = BenchRatio::Median(anchors);
    QDir(medium).removeRecursively();
    return sized;
}

}  // namespace

int main(int argc, char** argv) {
    BenchSettings::UseOwnFolders("photoadd_bench");
    QCoreApplication app(argc, argv);
    const QString dvtool = QCoreApplication::applicationDirPath() + QStringLiteral("/dvtool");
    if (!QFileInfo::exists(dvtool)) {
        BenchRatio::FailedRun("photoadd_bench", "needs " + QFile::encodeName(dvtool));
        return BenchRatio::ExitCode();
    }
    if (argc == 4 && QByteArrayLiteral("--medium") == argv[1]) {
        const QString folder = QFile::decodeName(argv[3]);
        return WritePhotoFolder(folder, atoi(argv[2])) &&
                       WriteDataFile(folder, atoi(argv[2]), QStringLiteral(DV_PROGRAM_DIR_STR))
                   ? 0
                   : 1;
    }
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(std::max(1, atoi(argv[i])));
    if (sizes.isEmpty())
        sizes = {1000, 20000};
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/photoadd_bench-XXXXXX"));
    const QString base = root.path() + QStringLiteral("/base");
    QProcess create;
    create.start(dvtool, {QStringLiteral("task"), QStringLiteral("create"), base});
    if (!root.isValid() || !create.waitForFinished(120000) || create.exitCode() != 0) {
        BenchRatio::FailedRun("photoadd_bench", "cannot make the task the photographs are added to");
        return BenchRatio::ExitCode();
    }
    QList<Sized> measured;
    for (int photos : sizes) {
        const Sized s = Measure(photos, photos > 5000 ? 3 : 5, dvtool, base, root.path());
        const BenchRatio::Figure& f = s.figure;
        if (f.failure.isEmpty())
            std::printf("# %d photographs: the data-file add %.1f ms (%.3f ms a photograph) against the PHOTO.XML add "
                        "%.1f ms (%.3f ms a photograph) (medians)\n",
                        photos, f.subject, f.subject / photos, f.anchor, f.anchor / photos);
        BenchRatio::Print("photoadd_ivg_" + BenchRun::SizeName(photos), f, 2);
        measured.append(s);
    }
    if (measured.size() >= 2) {
        const Sized& small = measured.first();
        const Sized& large = measured.last();
        QByteArray failure = large.figure.failure;
        if (failure.isEmpty() && !small.figure.failure.isEmpty())
            failure = "the add of " + QByteArray::number(small.photos) + ": " + small.figure.failure;
        const double perPhoto = large.figure.subject / large.photos;
        const double smallPerPhoto = small.figure.subject / small.photos;
        BenchRatio::Report("photoadd_ivg_growth_" + BenchRun::SizeName(large.photos) + "_" +
                               BenchRun::SizeName(small.photos),
                           smallPerPhoto > 0 ? perPhoto / smallPerPhoto : 0, 1.3, large.figure.records, {}, failure);
    }
    for (const Sized& s : std::as_const(measured)) {
        const BenchRatio::Figure& f = s.cpu;
        if (f.failure.isEmpty())
            std::printf("# %d photographs: the data-file add's processor time %.1f ms against the PHOTO.XML add's "
                        "%.1f ms (medians)\n",
                        s.photos, f.subject, f.anchor);
        BenchRatio::Print("photoadd_ivg_cpu_" + BenchRun::SizeName(s.photos), f, 2);
    }
    return BenchRatio::ExitCode();
}
