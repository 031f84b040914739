// The data check of a finished medium against a bare parse of its management files: a generated
// medium of N photo records (every tenth with a reference drawing), 500 drawings and 50 reports is
// checked with `dvtool check MEDIUM --wizard --photo` and with `dvtool check MEDIUM --wizard`, and
// its four XML files are parsed with `xmllint --noout` three ways: as it comes (the first figures),
// with the heap settings the check gives itself (GLIBC_TUNABLES: without them xmllint spends most of
// a large parse in the page faults of a heap grown page by page), and with those settings and
// `--stream` (a whole parse without a tree). Rounds interleave the five runs; the figures are the
// medians of the rounds' ratios of wall time and of peak memory.
// Usage: check_bench [N ...]   (1000 10000 100000 by default)
//        check_bench --medium N FOLDER   (only writes the medium, to profile a run on it)
#include "platform/base/Cp932.h"
#include "platform/base/LargeRunHeap.h"
#include "benchmarks/BenchRatio.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr int kDrawings = 500;
constexpr int kReports = 50;

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray Managed(const char* root, const char* dtd, const QString& body) {
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE ") +
                         QLatin1String(root) + QStringLiteral(" SYSTEM \"") + QLatin1String(dtd) +
                         QStringLiteral("\">\r\n<") + QLatin1String(root) + QStringLiteral(" DTD_version=\"03\">\r\n") +
                         body + QStringLiteral("</") + QLatin1String(root) + QStringLiteral(">\r\n");
    return Cp932::Encode(text);
}

QString Element(const char* name, const QString& value) {
    const QString tag = QString::fromUtf8(name);
    return QLatin1Char('<') + tag + QLatin1Char('>') + value + QStringLiteral("</") + tag + QStringLiteral(">\r\n");
}

QByteArray Jpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The medium's folder; its four management files in *xmlFiles.
bool MakeMedium(const QString& folder, int photos, QStringList* xmlFiles) {
    const QString index = Element("基礎情報", Element("メディア番号", QStringLiteral("1")) +
                                                  Element("メディア総枚数", QStringLiteral("1")) +
                                                  Element("適用要領基準", QStringLiteral("土木200406-01")) +
                                                  Element("報告書フォルダ名", QStringLiteral("REPORT")) +
                                                  Element("図面フォルダ名", QStringLiteral("DRAWING")) +
                                                  Element("写真フォルダ名", QStringLiteral("PHOTO"))) +
                          Element("業務件名等", Element("業務名称", QStringLiteral("設計業務")) +
                                                    Element("履行期間-着手", QStringLiteral("2004-06-01")) +
                                                    Element("履行期間-完了", QStringLiteral("2030-03-31")));
    QString reports;
    for (int i = 1; i <= kReports; ++i) {
        const QString file = QStringLiteral("REPORT%1.PDF").arg(i, 2, 10, QLatin1Char('0'));
        reports += Element("報告書ファイル情報",
                           Element("報告書名", QStringLiteral("報告書%1").arg(i)) + Element("報告書ファイル名", file) +
                               Element("報告書ファイル作成ソフトウェア名", QStringLiteral("PDF")));
        if (!WriteBytes(folder + QStringLiteral("/REPORT/") + file, "%PDF-1.4\n%%EOF\n"))
            return false;
    }
    QString drawings = Element("共通情報", Element("適用要領基準", QStringLiteral("CAD製図基準(案)平成16年6月")) +
                                               Element("対象工種-数値", QStringLiteral("001")));
    for (int i = 1; i <= kDrawings; ++i) {
        const QString file = QStringLiteral("D0PL%1Z.P21").arg(i, 3, 10, QLatin1Char('0'));
        drawings +=
            Element("図面情報", Element("図面名", QStringLiteral("平面図%1").arg(i)) + Element("図面ファイル名", file) +
                                    Element("作成者名", QStringLiteral("者")) +
                                    Element("図面ファイル作成ソフトウェア名", QStringLiteral("CAD")) +
                                    Element("縮尺", QStringLiteral("1:500")) + Element("図面番号", QString::number(i)) +
                                    Element("対象工種-数値", QStringLiteral("001")));
        if (!WriteBytes(folder + QStringLiteral("/DRAWING/") + file, "ISO-10303-21;\nEND-ISO-10303-21;\n"))
            return false;
    }
    const QByteArray photo = Jpeg(64, 48);
    QString records = Element("基礎情報", Element("写真フォルダ名", QStringLiteral("PHOTO/PIC")) +
                                              Element("参考図フォルダ名", QStringLiteral("PHOTO/DRA")) +
                                              Element("適用要領基準", QStringLiteral("土木200406-01")));
    for (int i = 1; i <= photos; ++i) {
        const QString file = QStringLiteral("P%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
        QString extra;
        if (i % 10 == 0) {
            const QString drawing = QStringLiteral("D%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
            extra = Element("付加情報",
                            Element("参考図ファイル名", drawing) + Element("参考図タイトル", QStringLiteral("位置図")));
            if (!WriteBytes(folder + QStringLiteral("/PHOTO/DRA/") + drawing, photo))
                return false;
        }
        records += Element(
            "写真情報",
            Element("写真ファイル情報", Element("シリアル番号", QString::number(i)) + Element("写真ファイル名", file) +
                                            Element("メディア番号", QStringLiteral("1"))) +
                Element("撮影工種区分", Element("写真-大分類", QStringLiteral("工事")) +
                                            Element("写真区分", QStringLiteral("施工状況写真")) +
                                            Element("写真タイトル", QStringLiteral("施工状況%1").arg(i))) +
                extra + Element("撮影情報", Element("撮影年月日", QStringLiteral("2005-01-01"))));
        if (!WriteBytes(folder + QStringLiteral("/PHOTO/PIC/") + file, photo))
            return false;
    }
    *xmlFiles = {folder + QStringLiteral("/INDEX_D.XML"), folder + QStringLiteral("/REPORT/REPORT.XML"),
                 folder + QStringLiteral("/DRAWING/DRAWING.XML"), folder + QStringLiteral("/PHOTO/PHOTO.XML")};
    return WriteBytes(xmlFiles->at(0), Managed("gyomudata", "INDE_D03.DTD", index)) &&
           WriteBytes(xmlFiles->at(1), Managed("reportdata", "REP03.DTD", reports)) &&
           WriteBytes(xmlFiles->at(2), Managed("drawingdata", "DRAW03.DTD", drawings)) &&
           WriteBytes(xmlFiles->at(3), Managed("photodata", "PHOTO03.DTD", records));
}

struct Run {
    double ms = 0;
    double peakKb = 0;
};

// Runs a program with its output thrown away (with extra settings in its environment); its wall time
// and peak resident memory.
Run Measure(const QString& program, const QStringList& arguments, const QList<QByteArray>& extraEnvironment = {}) {
    QList<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        bytes.append(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    QList<QByteArray> extra = extraEnvironment;
    std::vector<char*> envp;
    for (QByteArray& setting : extra)
        envp.push_back(setting.data());
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.ms = clock.nsecsElapsed() / 1e6;
    run.peakKb = usage.ru_maxrss;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

void Figures(int photos, int rounds, const QString& dvtool, const QString& xmllint) {
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/check_bench-XXXXXX"));
    const QString medium = root.path() + QStringLiteral("/medium");
    QStringList xmlFiles;
    if (!MakeMedium(medium, photos, &xmlFiles)) {
        std::fprintf(stderr, "cannot write the medium\n");
        return;
    }
    const QList<QByteArray> heap{"GLIBC_TUNABLES=" + LargeRunHeap::Tunables()};
    std::vector<double> photoRatios, plainRatios, memoryRatios, anchorMs;
    std::vector<double> heapRatios, streamRatios, heapMs, streamMs, photoMs, photoPeakKb;
    for (int round = 0; round < rounds; ++round) {
        const Run anchor = Measure(xmllint, QStringList{QStringLiteral("--noout")} + xmlFiles);
        const Run heapAnchor = Measure(xmllint, QStringList{QStringLiteral("--noout")} + xmlFiles, heap);
        const Run streamAnchor =
            Measure(xmllint, QStringList{QStringLiteral("--stream"), QStringLiteral("--noout")} + xmlFiles, heap);
        const Run withPhoto =
            Measure(dvtool, {QStringLiteral("check"), medium, QStringLiteral("--wizard"), QStringLiteral("--photo")});
        const Run plain = Measure(dvtool, {QStringLiteral("check"), medium, QStringLiteral("--wizard")});
        anchorMs.push_back(anchor.ms);
        heapMs.push_back(heapAnchor.ms);
        streamMs.push_back(streamAnchor.ms);
        photoMs.push_back(withPhoto.ms);
        photoPeakKb.push_back(withPhoto.peakKb);
        photoRatios.push_back(withPhoto.ms / anchor.ms);
        plainRatios.push_back(plain.ms / anchor.ms);
        memoryRatios.push_back(withPhoto.peakKb / anchor.peakKb);
        heapRatios.push_back(withPhoto.ms / heapAnchor.ms);
        streamRatios.push_back(withPhoto.ms / streamAnchor.ms);
    }
    const QByteArray size = photos % 1000 == 0 ? QByteArray::number(photos / 1000) + 'k' : QByteArray::number(photos);
    std::printf("# %d photo records: xmllint %.1f ms, with the check's heap settings %.1f ms, --stream %.1f ms; "
                "check --photo %.1f ms, peak %.1f MiB, %.0f bytes per photo record (medians)\n",
                photos, BenchRatio::Median(anchorMs), BenchRatio::Median(heapMs), BenchRatio::Median(streamMs),
                BenchRatio::Median(photoMs), BenchRatio::Median(photoPeakKb) / 1024,
                BenchRatio::Median(photoPeakKb) * 1024 / photos);
    std::printf("ratio\tcheck_photo_%s\t%.2f\t2.00\n", size.constData(), BenchRatio::Median(photoRatios));
    std::printf("ratio\tcheck_%s\t%.2f\t1.50\n", size.constData(), BenchRatio::Median(plainRatios));
    std::printf("ratio\tcheck_photo_memory_%s\t%.2f\t2.00\n", size.constData(), BenchRatio::Median(memoryRatios));
    std::printf("ratio\tcheck_photo_heap_%s\t%.2f\t2.00\n", size.constData(), BenchRatio::Median(heapRatios));
    std::printf("ratio\tcheck_photo_stream_%s\t%.2f\t4.00\n", size.constData(), BenchRatio::Median(streamRatios));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--medium") {
        QStringList xmlFiles;
        return MakeMedium(QString::fromLocal8Bit(argv[3]), std::max(1, atoi(argv[2])), &xmlFiles) ? 0 : 1;
    }
    const QString dvtool = QCoreApplication::applicationDirPath() + QStringLiteral("/dvtool");
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!QFileInfo::exists(dvtool) || xmllint.isEmpty()) {
        std::fprintf(stderr, "needs %s and xmllint (libxml2-utils)\n", qPrintable(dvtool));
        return 1;
    }
    // The check reads its settings from a folder of its own, so that the user's choices stay out.
    QTemporaryDir settings;
    qputenv("DV_SETTINGS_DIR", QFile::encodeName(settings.path()));
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(std::max(1, atoi(argv[i])));
    if (sizes.isEmpty())
        sizes = {1000, 10000, 100000};
    for (int photos : sizes)
        Figures(photos, photos >= 100000 ? 3 : 5, dvtool, xmllint);
    return 0;
}
