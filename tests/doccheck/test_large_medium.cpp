// A large medium with every kind of trouble a file list can hold (missing files, names in another
// case, links out of the medium, names that climb out of their folder, folders in place of files,
// images of the wrong format or too few pixels), checked by the test driver in its three ways. The
// findings are held against the ones recorded in tests/data/datacheck/large_medium, so that a faster
// check finds exactly what the check found before. After a deliberate change of the findings,
// DV_WRITE_LARGE_MEDIUM_FINDINGS=1 writes the records anew.
#include "platform/base/Cp932.h"
#include "tests/doccheck/DocCheckTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace DocTest;

namespace {

constexpr int kPhotos = 600;
constexpr int kDrawings = 120;
constexpr int kReports = 30;

QString Element(const char* name, const QString& value) {
    const QString tag = QString::fromUtf8(name);
    return QLatin1Char('<') + tag + QLatin1Char('>') + value + QStringLiteral("</") + tag + QStringLiteral(">\r\n");
}

QByteArray Managed(const char* root, const char* dtd, const QString& body) {
    return Cp932::Encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE ") +
                         QLatin1String(root) + QStringLiteral(" SYSTEM \"") + QLatin1String(dtd) +
                         QStringLiteral("\">\r\n<") + QLatin1String(root) + QStringLiteral(" DTD_version=\"03\">\r\n") +
                         body + QStringLiteral("</") + QLatin1String(root) + QStringLiteral(">\r\n"));
}

// Writes the medium below TempDir()/medium; its folder.
QString WriteLargeMedium() {
    const QString medium = DvTest::TempDir() + QStringLiteral("/medium");
    const QString outside = DvTest::WriteFile(QStringLiteral("outside/OUT.JPG"), ImageBytes(640, 480, "JPG"));
    DvTest::WriteFile(QStringLiteral("medium/INDEX_D.XML"),
                      Managed("gyomudata", "INDE_D03.DTD",
                              Element("基礎情報", Element("メディア番号", QStringLiteral("1")) +
                                                      Element("メディア総枚数", QStringLiteral("1")) +
                                                      Element("適用要領基準", QStringLiteral("土木200406-01"))) +
                                  Element("業務件名等", Element("業務名称", QStringLiteral("設計")) +
                                                            Element("履行期間-着手", QStringLiteral("2004-06-01")) +
                                                            Element("履行期間-完了", QStringLiteral("2005-03-31")))));
    QString reports;
    for (int i = 1; i <= kReports; ++i) {
        const QString file = QStringLiteral("REPORT%1.PDF").arg(i, 2, 10, QLatin1Char('0'));
        reports += Element("報告書ファイル情報", Element("報告書名", QStringLiteral("報告書%1").arg(i)) +
                                                     Element("報告書ファイル名", file) +
                                                     Element("報告書ファイル作成ソフトウェア名", QStringLiteral("a")));
        if (i % 7 == 0)
            continue;  // missing
        DvTest::WriteFile(QStringLiteral("medium/REPORT/") + (i % 5 == 0 ? file.toLower() : file), "%PDF-1.4\n");
    }
    DvTest::WriteFile(QStringLiteral("medium/REPORT/REPORT.XML"), Managed("reportdata", "REP03.DTD", reports));
    QString drawings = Element("共通情報", Element("適用要領基準", QStringLiteral("CAD製図基準(案)平成16年6月")) +
                                               Element("対象工種-数値", QStringLiteral("001")));
    for (int i = 1; i <= kDrawings; ++i) {
        QString file = QStringLiteral("D0PL%1Z.P21").arg(i, 3, 10, QLatin1Char('0'));
        if (i == 3)
            file = QStringLiteral("../INDEX_D.XML");
        drawings +=
            Element("図面情報", Element("図面名", QStringLiteral("平面図")) + Element("図面ファイル名", file) +
                                    Element("作成者名", QStringLiteral("者")) +
                                    Element("図面ファイル作成ソフトウェア名", QStringLiteral("CAD")) +
                                    Element("縮尺", QStringLiteral("1:500")) + Element("図面番号", QString::number(i)) +
                                    Element("対象工種-数値", QStringLiteral("001")));
        if (i % 9 == 0 || i == 3)
            continue;  // missing
        DvTest::WriteFile(QStringLiteral("medium/DRAWING/") + (i % 4 == 0 ? file.toLower() : file),
                          "ISO-10303-21;\nEND-ISO-10303-21;\n");
    }
    DvTest::WriteFile(QStringLiteral("medium/DRAWING/DRAWING.XML"), Managed("drawingdata", "DRAW03.DTD", drawings));

    const QByteArray good = ImageBytes(640, 480, "JPG");
    const QByteArray small = ImageBytes(40, 30, "JPG");
    const QByteArray png = ImageBytes(640, 480, "PNG");
    const QByteArray bmp = ImageBytes(64, 48, "BMP");
    QString records = Element("基礎情報", Element("写真フォルダ名", QStringLiteral("PHOTO/PIC")) +
                                              Element("参考図フォルダ名", QStringLiteral("PHOTO/DRA")) +
                                              Element("適用要領基準", QStringLiteral("土木200406-01")));
    QDir().mkpath(medium + QStringLiteral("/PHOTO/PIC"));
    QDir().mkpath(medium + QStringLiteral("/PHOTO/DRA"));
    for (int i = 1; i <= kPhotos; ++i) {
        QString file = QStringLiteral("P%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
        if (i == 50)
            file = QStringLiteral("../../INDEX_D.XML");
        if (i == 51)
            file = QStringLiteral("P0000050.JPG");  // a name listed twice
        QString extra;
        if (i % 10 == 0) {
            const QString drawing = QStringLiteral("D%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
            extra = Element("付加情報",
                            Element("参考図ファイル名", drawing) + Element("参考図タイトル", QStringLiteral("位置図")));
            const QString path = medium + QStringLiteral("/PHOTO/DRA/") + drawing;
            if (i % 30 == 0)
                DvTest::WriteFile(QStringLiteral("medium/PHOTO/DRA/") + drawing, bmp);
            else if (i % 40 == 0)
                QFile::link(outside, path);
            else if (i % 70 != 0)
                DvTest::WriteFile(QStringLiteral("medium/PHOTO/DRA/") + drawing.toLower(), small);
        }
        records += Element(
            "写真情報", Element("写真ファイル情報", Element("シリアル番号", QString::number(i % 97 == 0 ? i - 1 : i)) +
                                                        Element("写真ファイル名", file) +
                                                        Element("メディア番号", QStringLiteral("1"))) +
                            Element("撮影工種区分", Element("写真-大分類", QStringLiteral("工事")) +
                                                        Element("写真区分", QStringLiteral("施工状況写真")) +
                                                        Element("写真タイトル", QStringLiteral("施工状況%1").arg(i))) +
                            extra +
                            Element("撮影情報", Element("撮影年月日", i % 53 == 0 ? QStringLiteral("2004-02-30")
                                                                                  : QStringLiteral("2005-01-01"))));
        const QString path = medium + QStringLiteral("/PHOTO/PIC/") + file;
        if (i % 13 == 0)
            continue;  // missing
        if (i % 17 == 0)
            QFile::link(outside, path);  // a link out of the medium
        else if (i % 19 == 0)
            QDir().mkpath(path);  // a folder of the photo's name
        else if (i % 11 == 0)
            DvTest::WriteFile(QStringLiteral("medium/PHOTO/PIC/") + file, png);
        else if (i % 7 == 0)
            DvTest::WriteFile(QStringLiteral("medium/PHOTO/PIC/") + file, small);
        else if (i % 23 == 0)
            DvTest::WriteFile(QStringLiteral("medium/PHOTO/PIC/") + file, "not an image");
        else
            DvTest::WriteFile(QStringLiteral("medium/PHOTO/PIC/") + (i % 5 == 0 ? file.toLower() : file), good);
    }
    DvTest::WriteFile(QStringLiteral("medium/PHOTO/PHOTO.XML"), Managed("photodata", "PHOTO03.DTD", records));
    return medium;
}

TEST(LargeMedium, FindingsStayAsRecorded) {
    const QString tool = DvTest::ProgramDir() + QStringLiteral("/dvtool");
    ASSERT_TRUE(QFileInfo::exists(tool)) << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString medium = WriteLargeMedium();
    const bool write = qEnvironmentVariableIsSet("DV_WRITE_LARGE_MEDIUM_FINDINGS");
    const struct {
        const char* record;
        QStringList options;
    } runs[] = {{"wizard_photo.txt", {"--wizard", "--photo"}},
                {"wizard.txt", {"--wizard"}},
                {"check_copy_photo.txt", {"--photo"}}};
    for (const auto& run : runs) {
        QProcess process;
        process.start(tool, QStringList{QStringLiteral("check"), medium} + run.options);
        ASSERT_TRUE(process.waitForFinished(120000)) << run.record;
        QString out = QString::fromUtf8(process.readAllStandardOutput());
        out.replace(DvTest::TempDir(), QStringLiteral("TEMP"));
        out += QStringLiteral("exit\t%1\n").arg(process.exitCode());
        const QString record = DvTest::DataDir() + QStringLiteral("/datacheck/large_medium/") + run.record;
        if (write) {
            QDir().mkpath(QFileInfo(record).path());
            QFile file(record);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(out.toUtf8());
            continue;
        }
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << record.toStdString();
        EXPECT_EQ(out, QString::fromUtf8(file.readAll())) << run.record;
    }
}

// --counts adds, after the findings (which stay as recorded), the records the run read from each
// management file: every listed report, drawing and photo record, whatever its trouble.
TEST(LargeMedium, CountsTheRecordsItReadAfterTheFindings) {
    const QString tool = DvTest::ProgramDir() + QStringLiteral("/dvtool");
    ASSERT_TRUE(QFileInfo::exists(tool)) << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString medium = WriteLargeMedium();
    QProcess process;
    process.start(tool, {QStringLiteral("check"), medium, QStringLiteral("--wizard"), QStringLiteral("--photo"),
                         QStringLiteral("--counts")});
    ASSERT_TRUE(process.waitForFinished(120000));
    QString out = QString::fromUtf8(process.readAllStandardOutput());
    out.replace(DvTest::TempDir(), QStringLiteral("TEMP"));
    out += QStringLiteral("exit\t%1\n").arg(process.exitCode());
    QFile file(DvTest::DataDir() + QStringLiteral("/datacheck/large_medium/wizard_photo.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString recorded = QString::fromUtf8(file.readAll());
    const QString exitLine = QStringLiteral("exit\t0\n");
    ASSERT_TRUE(recorded.endsWith(exitLine));
    recorded.insert(recorded.size() - exitLine.size(),
                    QStringLiteral("records\treports\t%1\nrecords\tdrawings\t%2\nrecords\tphotos\t%3\n")
                        .arg(kReports)
                        .arg(kDrawings)
                        .arg(kPhotos));
    EXPECT_EQ(out, recorded);
}

}  // namespace
