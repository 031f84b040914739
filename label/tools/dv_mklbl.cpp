// Builds a style file of the program folder (a seed or the template file) from its readable source:
// a JSON document with the edition and the layouts, their items in twips.
//
//   dv_mklbl SOURCE.json OUT.tld
#include "label/state/LibraryState.h"
#include "label/stylefile/basDesignFileIO.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>

using namespace DvLBL2;

namespace {

void ReadBox(const QJsonObject& o, BoxItem& item) {
    const QJsonArray box = o.value(QStringLiteral("box")).toArray();
    item.Left = box.at(0).toInt();
    item.Top = box.at(1).toInt();
    item.Right = box.at(2).toInt();
    item.Bottom = box.at(3).toInt();
    item.prt = o.value(QStringLiteral("prt")).toInt();
}

void ReadFont(const QJsonObject& o, CFont& font) {
    const QJsonObject f = o.value(QStringLiteral("font")).toObject();
    if (f.contains(QStringLiteral("Name")))
        font.Name = f.value(QStringLiteral("Name")).toString();
    if (f.contains(QStringLiteral("SIZE")))
        font.SIZE = static_cast<float>(f.value(QStringLiteral("SIZE")).toDouble());
    font.Bold = f.value(QStringLiteral("Bold")).toBool();
    font.Italic = f.value(QStringLiteral("Italic")).toBool();
    font.Underline = f.value(QStringLiteral("Underline")).toBool();
    font.Color = f.value(QStringLiteral("Color")).toInt();
}

template <typename T>
void ReadText(const QJsonObject& o, T& item) {
    ReadBox(o, item);
    ReadFont(o, *item.Font);
    item.Align = static_cast<quint8>(o.value(QStringLiteral("Align")).toInt());
    item.BorderStyle = static_cast<quint8>(o.value(QStringLiteral("BorderStyle")).toInt());
    item.BorderColor = o.value(QStringLiteral("BorderColor")).toInt();
    item.WordWrap = o.value(QStringLiteral("WordWrap")).toBool();
    item.Equal = o.value(QStringLiteral("Equal")).toBool();
    item.RowHeight = o.value(QStringLiteral("RowHeight")).toInt();
}

LabelData SeedData() {
    LabelData data;
    data.AddressCount = 1;
    data.Koji.KojiAddress.Codes = QStringList{QString()};
    data.Koji.KojiAddress.Names = QStringList{QString()};
    data.Koji.KojiAddress.FromDb = true;
    for (LabelDataItem* item : {&data.Koji.KojiNendo, &data.Koji.KojiNo, &data.Koji.KojiRosen, &data.Koji.KojiName,
                                &data.Koji.KojiPlace, &data.Koji.KojiBegin, &data.Koji.KojiEnd})
        item->FromDb = true;
    for (LabelDataItem* item : data.Order.Items())
        item->FromDb = true;
    data.Disc.PageCount = QStringLiteral("1");
    data.Disc.Format = QStringLiteral("ISO9660(レベル1)");
    return data;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: dv_mklbl SOURCE.json OUT.tld\n");
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(source.readAll(), &error);
    if (doc.isNull()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(error.errorString()));
        return 1;
    }
    const QJsonObject root = doc.object();
    CDesignSheets sheets;
    for (const QJsonValue& value : root.value(QStringLiteral("layouts")).toArray()) {
        const QJsonObject o = value.toObject();
        const QString name = o.value(QStringLiteral("Name")).toString();
        auto sheet = sheets.Add(0, name, name);
        sheet->ShType = o.value(QStringLiteral("ShType")).toInt();
        sheet->SizeNo = o.value(QStringLiteral("SizeNo")).toInt(9);
        sheet->Orientation = o.value(QStringLiteral("Orientation")).toInt();
        sheet->PrtMode = o.value(QStringLiteral("PrtMode")).toInt();
        sheet->PrtPosiX = o.value(QStringLiteral("PrtPosiX")).toInt();
        sheet->PrtPosiY = o.value(QStringLiteral("PrtPosiY")).toInt();
        sheet->Comment = o.value(QStringLiteral("Comment")).toString();
        sheet->PosName = o.value(QStringLiteral("PosName")).toString(QStringLiteral("標準印刷位置"));
        const QJsonArray size = o.value(QStringLiteral("SIZE")).toArray();
        if (size.size() == 2) {
            sheet->SIZE.cx = size.at(0).toInt();
            sheet->SIZE.cy = size.at(1).toInt();
        }
        auto page = sheet->DPages->Item(1);
        for (const QJsonValue& v : o.value(QStringLiteral("labels")).toArray()) {
            auto item = page->Labels.Add();
            ReadText(v.toObject(), *item);
            item->Text = v.toObject().value(QStringLiteral("Text")).toString();
        }
        for (const QJsonValue& v : o.value(QStringLiteral("datas")).toArray()) {
            auto item = page->Datas.Add();
            ReadText(v.toObject(), *item);
            item->shNo = static_cast<quint8>(v.toObject().value(QStringLiteral("shNo")).toInt());
            item->dtNo = v.toObject().value(QStringLiteral("dtNo")).toInt();
            item->StartRow = v.toObject().value(QStringLiteral("StartRow")).toInt(1);
        }
        for (const QJsonValue& v : o.value(QStringLiteral("lines")).toArray()) {
            const QJsonObject l = v.toObject();
            auto item = page->Lines.Add();
            const QJsonArray p = l.value(QStringLiteral("points")).toArray();
            item->Move(p.at(0).toInt(), p.at(1).toInt(), p.at(2).toInt(), p.at(3).toInt());
            item->BorderStyle = static_cast<quint8>(l.value(QStringLiteral("BorderStyle")).toInt());
            item->BorderWidth = static_cast<quint8>(l.value(QStringLiteral("BorderWidth")).toInt(1));
        }
        for (const QJsonValue& v : o.value(QStringLiteral("squares")).toArray()) {
            const QJsonObject s = v.toObject();
            auto item = page->Squares.Add();
            ReadBox(s, *item);
            item->Shape = s.value(QStringLiteral("Shape")).toInt();
            item->Pattern = s.value(QStringLiteral("Pattern")).toInt(1);
            item->BorderStyle = static_cast<quint8>(s.value(QStringLiteral("BorderStyle")).toInt());
            item->BorderWidth = static_cast<quint8>(s.value(QStringLiteral("BorderWidth")).toInt(1));
        }
        for (const QJsonValue& v : o.value(QStringLiteral("cirs")).toArray()) {
            const QJsonObject c = v.toObject();
            auto item = page->Cirs.Add();
            ReadBox(c, *item);
            item->rd = c.value(QStringLiteral("rd")).toInt();
            item->StAn = static_cast<float>(c.value(QStringLiteral("StAn")).toDouble());
            item->EdAn = static_cast<float>(c.value(QStringLiteral("EdAn")).toDouble());
            item->Pattern = c.value(QStringLiteral("Pattern")).toInt(1);
            item->BorderWidth = static_cast<quint8>(c.value(QStringLiteral("BorderWidth")).toInt(1));
        }
    }
    const QByteArray bytes =
        basDesignFileIO::StyleFileBytes(sheets, SeedData(), root.value(QStringLiteral("edition")).toInt(2));
    QSaveFile out(args[2]);
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
