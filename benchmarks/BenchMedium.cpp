#include "benchmarks/BenchMedium.h"

#include "platform/base/Cp932.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace BenchMedium {

namespace {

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

}  // namespace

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

}  // namespace BenchMedium
