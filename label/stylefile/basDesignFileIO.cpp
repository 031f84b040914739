#include "label/stylefile/basDesignFileIO.h"

#include "label/entry/LibraryState.h"
#include "label/entry/basErrTrap.h"
#include "label/labeldata/basDataFileIO.h"
#include "platform/base/Cp932.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstring>

namespace DvLBL2::basDesignFileIO {

namespace {

const QString kSource = QStringLiteral("DvLBL2");
constexpr qint16 kByteListMark = 8209;
constexpr int kMaxCount = 32767;

// Least bytes of each record, so that a count can be checked against what remains before anything
// is made for it.
constexpr qsizetype kTextMin = 2;
constexpr qsizetype kBoxBytes = 16;
constexpr qsizetype kFontMin = kTextMin + 4 + 2 + 2 + 2 + 4;
constexpr qsizetype kLabelMin = 4 + kTextMin + 2 + 1 + 2 + 4 + 1 + kBoxBytes + kFontMin + 4;
constexpr qsizetype kDataMin = 4 + 1 + 4 + 4 + kTextMin + 2 + 1 + 2 + 4 + 1 + kBoxBytes + kFontMin + 4;
constexpr qsizetype kLineMin = 4 + 16 + 1 + 1 + 4;
constexpr qsizetype kSquareMin = 4 + 4 + kBoxBytes + 1 + 1 + 4 + 4;
constexpr qsizetype kPicMin = 4 + 12 + 4 + kBoxBytes + 1 + 1 + 4;
constexpr qsizetype kCirMin = 4 + 4 + kBoxBytes + 4 + 4 + 1 + 1 + 4 + 4;
constexpr qsizetype kPageMin = 16 + 8 + kTextMin + 4 + 4 + 4 + 6 * 2;
constexpr qsizetype kSheetMin = kTextMin + 4 * 9 + 8 + 8 + kTextMin * 2 + 2;

class Writer {
public:
    bool ok = true;
    QByteArray bytes;

    void U8(quint8 v) { bytes.append(static_cast<char>(v)); }
    void I16(qint16 v) { Raw(&v, 2); }
    void I32(qint32 v) { Raw(&v, 4); }
    void F32(float v) { Raw(&v, 4); }
    void Bool(bool v) { I16(v ? -1 : 0); }
    void Text(const QString& text) {
        const QByteArray encoded = Cp932::Encode(text);
        if (encoded.size() > 0xFFFF) {
            Fail(QStringLiteral("文字列が長すぎます。"));
            return;
        }
        const quint16 n = static_cast<quint16>(encoded.size());
        Raw(&n, 2);
        bytes.append(encoded);
    }
    void TextList(const QStringList& list) {
        I16(1);
        I32(static_cast<qint32>(list.size()));
        I32(0);
        for (const QString& text : list)
            Text(text);
    }
    bool Count(qsizetype n) {
        if (n > kMaxCount) {
            Fail(QStringLiteral("項目が多すぎます。"));
            return false;
        }
        I16(static_cast<qint16>(n));
        return true;
    }
    void Fail(const QString& why) {
        if (ok)
            Err::Raise(5, why, kSource);
        ok = false;
    }

private:
    void Raw(const void* p, int n) {
        // Little-endian hosts only (the platform of this program).
        bytes.append(static_cast<const char*>(p), n);
    }
};

class Reader {
public:
    explicit Reader(const QByteArray& data) : d(data) {}
    bool ok = true;

    qsizetype Remaining() const { return d.size() - pos; }
    bool Need(qsizetype n) {
        if (!ok || n < 0 || n > Remaining())
            ok = false;
        return ok;
    }
    quint8 U8() {
        if (!Need(1))
            return 0;
        return static_cast<quint8>(d[pos++]);
    }
    qint16 I16() {
        qint16 v = 0;
        Raw(&v, 2);
        return v;
    }
    qint32 I32() {
        qint32 v = 0;
        Raw(&v, 4);
        return v;
    }
    float F32() {
        float v = 0;
        Raw(&v, 4);
        return std::isfinite(v) ? v : 0.0f;
    }
    bool Bool() { return I16() != 0; }
    QString Text() {
        quint16 n = 0;
        Raw(&n, 2);
        if (!Need(n))
            return QString();
        const QString text = Cp932::Decode(d.mid(pos, n));
        pos += n;
        return text;
    }
    // A resizable list: one dimension, lower bound 0, then the texts.
    QStringList TextList() {
        const qint16 dims = I16();
        const qint32 m = I32();
        const qint32 lower = I32();
        if (!ok || dims != 1 || lower != 0 || m < 0 || !Need(static_cast<qsizetype>(m) * kTextMin)) {
            ok = false;
            return QStringList();
        }
        QStringList list;
        list.reserve(m);
        for (qint32 i = 0; i < m && ok; ++i)
            list.append(Text());
        return list;
    }
    // A short count of records of at least minBytes each.
    int Count(qsizetype minBytes) {
        const qint16 n = I16();
        if (!ok || n < 0 || !Need(n * minBytes)) {
            ok = false;
            return 0;
        }
        return n;
    }
    QByteArray Bytes(qsizetype n) {
        if (!Need(n))
            return QByteArray();
        const QByteArray out = d.mid(pos, n);
        pos += n;
        return out;
    }

private:
    void Raw(void* p, int n) {
        if (!Need(n))
            return;
        std::memcpy(p, d.constData() + pos, n);
        pos += n;
    }
    const QByteArray& d;
    qsizetype pos = 0;
};

void WriteItem(Writer& w, const LabelDataItem& item) {
    w.Text(item.Text);
    w.Bool(item.FromDb);
}

LabelDataItem ReadItem(Reader& r) {
    LabelDataItem item;
    item.Text = r.Text();
    item.FromDb = r.Bool();
    return item;
}

void WriteBox(Writer& w, const RectRecord& b) {
    w.I32(b.Left);
    w.I32(b.Top);
    w.I32(b.Right);
    w.I32(b.Bottom);
}

RectRecord ReadBox(Reader& r) {
    RectRecord b;
    b.Left = r.I32();
    b.Top = r.I32();
    b.Right = r.I32();
    b.Bottom = r.I32();
    return b;
}

void WriteFont(Writer& w, const FontRecord& f) {
    w.Text(f.Name);
    w.F32(f.SIZE);
    w.I16(f.Bold);
    w.I16(f.Italic);
    w.I16(f.Underline);
    w.I32(f.Color);
}

FontRecord ReadFont(Reader& r) {
    FontRecord f;
    f.Name = r.Text();
    f.SIZE = r.F32();
    f.Bold = r.I16();
    f.Italic = r.I16();
    f.Underline = r.I16();
    f.Color = r.I32();
    return f;
}

void WriteLabelData(Writer& w, const LabelData& data) {
    w.I32(data.AddressCount);
    const LabelKojiRecord& k = data.Koji;
    for (const LabelDataItem* item : {&k.KojiNendo, &k.KojiNo, &k.KojiRosen, &k.KojiName, &k.KojiPlace})
        WriteItem(w, *item);
    w.TextList(k.KojiAddress.Codes);
    w.TextList(k.KojiAddress.Names);
    w.Bool(k.KojiAddress.FromDb);
    WriteItem(w, k.KojiBegin);
    WriteItem(w, k.KojiEnd);
    for (const LabelDataItem* item : data.Order.Items())
        WriteItem(w, *item);
    const LabelDiscRecord& d = data.Disc;
    for (const QString* text : {&d.CreateDate, &d.PageCount, &d.VirusSoft, &d.VirusDef, &d.CheckDate, &d.Format})
        w.Text(*text);
    for (const QString& text : d.Reserve)
        w.Text(text);
}

void ReadLabelData(Reader& r, LabelData& data) {
    data.AddressCount = r.I32();
    LabelKojiRecord& k = data.Koji;
    for (LabelDataItem* item : {&k.KojiNendo, &k.KojiNo, &k.KojiRosen, &k.KojiName, &k.KojiPlace})
        *item = ReadItem(r);
    k.KojiAddress.Codes = r.TextList();
    k.KojiAddress.Names = r.TextList();
    k.KojiAddress.FromDb = r.Bool();
    k.KojiBegin = ReadItem(r);
    k.KojiEnd = ReadItem(r);
    for (LabelDataItem* item : data.Order.Items())
        *item = ReadItem(r);
    LabelDiscRecord& d = data.Disc;
    for (QString* text : {&d.CreateDate, &d.PageCount, &d.VirusSoft, &d.VirusDef, &d.CheckDate, &d.Format})
        *text = r.Text();
    for (QString& text : d.Reserve)
        text = r.Text();
}

void WritePage(Writer& w, const CDesignPage& page) {
    PageRecord p;
    CnvClsToRec_Page(page, p);
    w.I32(p.LblNum);
    w.I32(p.DtNum);
    w.I32(p.LinNum);
    w.I32(p.SquNum);
    for (int i = 0; i < 8; ++i)
        w.U8(0);
    w.Text(p.PicFilePath);
    w.F32(p.PicFileZoom);
    w.I32(p.PicFileOffX);
    w.I32(p.PicFileOffY);

    if (!w.Count(page.Labels.Count()))
        return;
    for (const auto& item : page.Labels.Members()) {
        LabelRecord rec;
        CnvClsToRec_Label(*item, rec);
        w.I32(rec.prt);
        w.Text(rec.Text);
        w.I16(rec.Equal);
        w.U8(rec.Align);
        w.I16(rec.WordWrap);
        w.I32(rec.RowHeight);
        w.U8(rec.BorderStyle);
        WriteBox(w, rec.Box);
        WriteFont(w, rec.Font);
        w.I32(rec.BorderColor);
    }
    if (!w.Count(page.Datas.Count()))
        return;
    for (const auto& item : page.Datas.Members()) {
        DataRecord rec;
        CnvClsToRec_Data(*item, rec);
        w.I32(rec.prt);
        w.U8(rec.shNo);
        w.I32(rec.dtNo);
        w.I32(rec.StartRow);
        w.Text(rec.Text);
        w.I16(rec.Equal);
        w.U8(rec.Align);
        w.I16(rec.WordWrap);
        w.I32(rec.RowHeight);
        w.U8(rec.BorderStyle);
        WriteBox(w, rec.Box);
        WriteFont(w, rec.Font);
        w.I32(rec.BorderColor);
    }
    if (!w.Count(page.Lines.Count()))
        return;
    for (const auto& item : page.Lines.Members()) {
        LineRecord rec;
        CnvClsToRec_Line(*item, rec);
        w.I32(rec.prt);
        w.F32(rec.X1);
        w.F32(rec.Y1);
        w.F32(rec.X2);
        w.F32(rec.Y2);
        w.U8(rec.BorderStyle);
        w.U8(rec.BorderWidth);
        w.I32(rec.BorderColor);
    }
    if (!w.Count(page.Squares.Count()))
        return;
    for (const auto& item : page.Squares.Members()) {
        SquareRecord rec;
        CnvClsToRec_Square(*item, rec);
        w.I32(rec.prt);
        w.I32(rec.Shape);
        WriteBox(w, rec.Box);
        w.U8(rec.BorderStyle);
        w.U8(rec.BorderWidth);
        w.I32(rec.BorderColor);
        w.I32(rec.Pattern);
    }
    if (!w.Count(page.Pics.Count()))
        return;
    for (const auto& item : page.Pics.Members()) {
        PicRecord rec;
        CnvClsToRec_Pic(*item, rec);
        w.I32(rec.prt);
        w.I16(kByteListMark);
        w.I16(1);
        w.I32(static_cast<qint32>(rec.Block.size()));
        w.I32(0);
        w.bytes.append(rec.Block);
        w.I32(rec.PicZoom);
        WriteBox(w, rec.Box);
        w.U8(0);
        w.U8(rec.BorderStyle);
        w.I32(rec.BorderColor);
    }
    if (!w.Count(page.Cirs.Count()))
        return;
    for (const auto& item : page.Cirs.Members()) {
        CirRecord rec;
        CnvClsToRec_Cir(*item, rec);
        w.I32(rec.prt);
        w.I32(rec.rd);
        WriteBox(w, rec.Box);
        w.F32(rec.StAn);
        w.F32(rec.EdAn);
        w.U8(rec.BorderStyle);
        w.U8(rec.BorderWidth);
        w.I32(rec.BorderColor);
        w.I32(rec.Pattern);
    }
}

void ReadPage(Reader& r, CDesignPage& page) {
    PageRecord p;
    p.LblNum = r.I32();
    p.DtNum = r.I32();
    p.LinNum = r.I32();
    p.SquNum = r.I32();
    r.Bytes(8);
    p.PicFilePath = r.Text();
    p.PicFileZoom = r.F32();
    p.PicFileOffX = r.I32();
    p.PicFileOffY = r.I32();
    CnvRecToCls_Page(page, p);

    int n = r.Count(kLabelMin);
    for (int i = 0; i < n && r.ok; ++i) {
        LabelRecord rec;
        rec.prt = r.I32();
        rec.Text = r.Text();
        rec.Equal = r.I16();
        rec.Align = r.U8();
        rec.WordWrap = r.I16();
        rec.RowHeight = r.I32();
        rec.BorderStyle = r.U8();
        rec.Box = ReadBox(r);
        rec.Font = ReadFont(r);
        rec.BorderColor = r.I32();
        CnvRecToCls_Label(*page.Labels.Add(), rec);
    }
    n = r.Count(kDataMin);
    for (int i = 0; i < n && r.ok; ++i) {
        DataRecord rec;
        rec.prt = r.I32();
        rec.shNo = r.U8();
        rec.dtNo = r.I32();
        rec.StartRow = r.I32();
        rec.Text = r.Text();
        rec.Equal = r.I16();
        rec.Align = r.U8();
        rec.WordWrap = r.I16();
        rec.RowHeight = r.I32();
        rec.BorderStyle = r.U8();
        rec.Box = ReadBox(r);
        rec.Font = ReadFont(r);
        rec.BorderColor = r.I32();
        CnvRecToCls_Data(*page.Datas.Add(), rec);
    }
    n = r.Count(kLineMin);
    for (int i = 0; i < n && r.ok; ++i) {
        LineRecord rec;
        rec.prt = r.I32();
        rec.X1 = r.F32();
        rec.Y1 = r.F32();
        rec.X2 = r.F32();
        rec.Y2 = r.F32();
        rec.BorderStyle = r.U8();
        rec.BorderWidth = r.U8();
        rec.BorderColor = r.I32();
        CnvRecToCls_Line(*page.Lines.Add(), rec);
    }
    n = r.Count(kSquareMin);
    for (int i = 0; i < n && r.ok; ++i) {
        SquareRecord rec;
        rec.prt = r.I32();
        rec.Shape = r.I32();
        rec.Box = ReadBox(r);
        rec.BorderStyle = r.U8();
        rec.BorderWidth = r.U8();
        rec.BorderColor = r.I32();
        rec.Pattern = r.I32();
        CnvRecToCls_Square(*page.Squares.Add(), rec);
    }
    n = r.Count(kPicMin);
    for (int i = 0; i < n && r.ok; ++i) {
        PicRecord rec;
        rec.prt = r.I32();
        const qint16 mark = r.I16();
        const qint16 dims = r.I16();
        const qint32 size = r.I32();
        const qint32 lower = r.I32();
        if (mark != kByteListMark || dims != 1 || lower != 0 || size < 0)
            r.ok = false;
        rec.Block = r.Bytes(size);
        rec.PicZoom = r.I32();
        rec.Box = ReadBox(r);
        r.U8();
        rec.BorderStyle = r.U8();
        rec.BorderColor = r.I32();
        if (r.ok) {
            auto item = page.Pics.Add();
            if (item)
                CnvRecToCls_Pic(*item, rec);
        }
    }
    n = r.Count(kCirMin);
    for (int i = 0; i < n && r.ok; ++i) {
        CirRecord rec;
        rec.prt = r.I32();
        rec.rd = r.I32();
        rec.Box = ReadBox(r);
        rec.StAn = r.F32();
        rec.EdAn = r.F32();
        rec.BorderStyle = r.U8();
        rec.BorderWidth = r.U8();
        rec.BorderColor = r.I32();
        rec.Pattern = r.I32();
        auto item = page.Cirs.Add();
        if (item)
            CnvRecToCls_Cir(*item, rec);
    }
}

bool ReadBytes(const QByteArray& bytes, StyleFileContents& contents) {
    Reader r(bytes);
    contents.Signature = r.Text();
    contents.Major = r.I16();
    contents.Minor = r.I16();
    contents.SavedShowType = r.I32();
    ReadLabelData(r, contents.Data);
    const qint32 count = r.I32();
    const QStringList names = r.TextList();
    if (!r.ok || count < 0 || count > kMaxCount || names.size() != count)
        return false;
    for (qint32 i = 0; i < count && r.ok; ++i) {
        if (!r.Need(kSheetMin))
            break;
        auto sheet = std::make_shared<CDesignSheet>();
        sheet->Name = names[i];
        SheetRecord rec;
        rec.Name = r.Text();
        rec.SizeNo = r.I32();
        rec.cx = r.I32();
        rec.cy = r.I32();
        rec.ShType = r.I32();
        rec.PrtMode = r.I32();
        rec.PrtPosiX = r.I32();
        rec.PrtPosiY = r.I32();
        rec.MainShNo = r.I32();
        rec.MaxPage = r.I32();
        rec.MarginX = r.F32();
        rec.MarginY = r.F32();
        rec.PageRow = r.I32();
        rec.Orientation = r.I32();
        rec.Comment = r.Text();
        rec.PosName = r.Text();
        CnvRectoCls_Sheet(*sheet, rec);
        sheet->DPages->Clear();
        const int pages = r.Count(kPageMin);
        for (int p = 0; p < pages && r.ok; ++p)
            ReadPage(r, *sheet->DPages->Add());
        // A second layout of an equal name is refused by the collection and dropped.
        contents.Sheets->Add(sheet, 0, names[i], QString());
    }
    return r.ok;
}

bool RaiseBroken() {
    Err::Raise(kBrokenFile, BrokenFileText(), kSource);
    return false;
}

// Reads a file into contents; the read error reported and false on failure.
bool ReadReported(const QString& path, StyleFileContents& contents) {
    if (!ReadStyleFile(path, contents)) {
        basErrTrap::Error_Trap();
        return false;
    }
    return true;
}

}  // namespace

QString BrokenFileText() { return QStringLiteral("スタイルファイルが壊れています。"); }

qint32 WholeTwips(float value) {
    if (!std::isfinite(value))
        return 0;
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        return 0;
    return static_cast<qint32>(rounded);
}

bool ReadStyleFile(const QString& path, StyleFileContents& contents) {
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        Err::Raise(53, QStringLiteral("ファイルが見つかりません。"), kSource);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        Err::Raise(75, QStringLiteral("パス名が無効です。"), kSource);
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    StyleFileContents read;
    if (!ReadBytes(bytes, read))
        return RaiseBroken();
    contents = read;
    return true;
}

bool CheckStyleFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    if (path.right(4).compare(QStringLiteral(".tld"), Qt::CaseInsensitive) != 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Err::Raise(75, QStringLiteral("パス名が無効です。"), kSource);
        basErrTrap::Error_Trap();
        return false;
    }
    const QByteArray head = file.read(2 + 0xFFFF + 4);
    Reader r(head);
    const QString signature = r.Text();
    const qint16 major = r.I16();
    const qint16 minor = r.I16();
    if (!r.ok) {
        RaiseBroken();
        basErrTrap::Error_Trap();
        return false;
    }
    if (signature.left(6).compare(QStringLiteral("Cals"), Qt::CaseInsensitive) != 0) {
        MsgBox::Show(path + QStringLiteral("はスタイルファイルではありません。"), MsgBox::vbExclamation);
        return false;
    }
    if (major == 1 && minor == 0)
        return true;
    if ((major == 1 && minor < 0) || major <= 0) {
        MsgBox::Show(
            QStringLiteral(
                "このファイルは、現在使用しているシステムより古いシステムで作成されているので読み込めません。"),
            MsgBox::vbExclamation);
    } else {
        MsgBox::Show(
            QStringLiteral(
                "このファイルは、現在使用しているシステムより新しいシステムで作成されているので読み込めません。"),
            MsgBox::vbExclamation);
    }
    return false;
}

QByteArray StyleFileBytes(const CDesignSheets& sheets, const LabelData& data, qint32 showType) {
    Writer w;
    w.Text(QStringLiteral("Cals"));
    w.I16(1);
    w.I16(0);
    w.I32(showType);
    WriteLabelData(w, data);
    const QList<std::shared_ptr<CDesignSheet>> members = sheets.Members();
    QStringList names;
    for (const auto& sheet : members)
        names.append(sheet->Name);
    w.I32(static_cast<qint32>(names.size()));
    w.TextList(names);
    for (const auto& sheet : members) {
        if (!w.ok)
            break;
        SheetRecord rec;
        CnvClsToRec_Sheet(*sheet, rec);
        w.Text(rec.Name);
        for (qint32 v : {rec.SizeNo, rec.cx, rec.cy, rec.ShType, rec.PrtMode, rec.PrtPosiX, rec.PrtPosiY, rec.MainShNo,
                         rec.MaxPage})
            w.I32(v);
        w.F32(rec.MarginX);
        w.F32(rec.MarginY);
        w.I32(rec.PageRow);
        w.I32(rec.Orientation);
        w.Text(rec.Comment);
        w.Text(rec.PosName);
        if (!w.Count(sheet->DPages->Count()))
            break;
        for (const auto& page : sheet->DPages->Members())
            WritePage(w, *page);
    }
    return w.ok ? w.bytes : QByteArray();
}

bool Save_Style_File(const QString& path) {
    Err::Clear();
    const QByteArray bytes = StyleFileBytes(*DesignSheets, LabelDataAll, EditionCode);
    bool ok = !bytes.isEmpty();
    if (ok) {
        QSaveFile file(path);
        ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        if (!ok)
            Err::Raise(75, QStringLiteral("パス名が無効です。"), kSource);
    }
    if (!ok) {
        basErrTrap::Error_Trap();
        return false;
    }
    if (!LabelDataAll.Disc.VirusSoft.trimmed().isEmpty())
        basDataFileIO::StoreVirusSoft(LabelDataAll.Disc.VirusSoft);
    return true;
}

bool Load_Style_File(const QString& path) {
    StyleFileContents contents;
    if (!ReadReported(path, contents))
        return false;
    DesignSheets = contents.Sheets;
    LabelDataAll = contents.Data;
    CurrentStyleFile = path;
    return true;
}

bool Load_ReferStyle_File(const QString& path) {
    StyleFileContents contents;
    if (!ReadReported(path, contents))
        return false;
    ReferSheets = contents.Sheets;
    return true;
}

void CnvClsToRec_Sheet(const CDesignSheet& cls, SheetRecord& rec) {
    rec.Name = cls.Name;
    rec.SizeNo = cls.SizeNo;
    rec.cx = cls.SIZE.cx;
    rec.cy = cls.SIZE.cy;
    rec.ShType = cls.ShType;
    rec.PrtMode = cls.PrtMode;
    rec.PrtPosiX = cls.PrtPosiX;
    rec.PrtPosiY = cls.PrtPosiY;
    rec.MainShNo = cls.MainShNo;
    rec.MaxPage = cls.MaxPage;
    rec.MarginX = static_cast<float>(cls.Margin->X);
    rec.MarginY = static_cast<float>(cls.Margin->y);
    rec.PageRow = cls.PageRow;
    rec.Orientation = cls.Orientation;
    rec.Comment = cls.Comment;
    rec.PosName = cls.PosName;
}

void CnvRectoCls_Sheet(CDesignSheet& cls, const SheetRecord& rec) {
    cls.Name = rec.Name;
    cls.SizeNo = rec.SizeNo;
    cls.SIZE.cx = rec.cx;
    cls.SIZE.cy = rec.cy;
    cls.ShType = rec.ShType;
    cls.PrtMode = rec.PrtMode;
    cls.PrtPosiX = rec.PrtPosiX;
    cls.PrtPosiY = rec.PrtPosiY;
    cls.MainShNo = rec.MainShNo;
    cls.MaxPage = rec.MaxPage;
    cls.Margin->X = WholeTwips(rec.MarginX);
    cls.Margin->y = WholeTwips(rec.MarginY);
    cls.PageRow = rec.PageRow;
    cls.Orientation = rec.Orientation;
    cls.Comment = rec.Comment;
    cls.PosName = rec.PosName;
}

void CnvClsToRec_Page(const CDesignPage& cls, PageRecord& rec) {
    rec.LblNum = cls.LblNum;
    rec.DtNum = cls.DtNum;
    rec.LinNum = cls.LinNum;
    rec.SquNum = cls.SquNum;
    rec.PicFilePath = cls.PicFilePath;
    rec.PicFileZoom = cls.PicFileZoom;
    rec.PicFileOffX = cls.PicFileOffX;
    rec.PicFileOffY = cls.PicFileOffY;
}

void CnvRecToCls_Page(CDesignPage& cls, const PageRecord& rec) {
    cls.LblNum = rec.LblNum;
    cls.DtNum = rec.DtNum;
    cls.LinNum = rec.LinNum;
    cls.SquNum = rec.SquNum;
    cls.PicFilePath = rec.PicFilePath;
    cls.PicFileZoom = rec.PicFileZoom;
    cls.PicFileOffX = rec.PicFileOffX;
    cls.PicFileOffY = rec.PicFileOffY;
}

void CnvClsToRec_Rect(const BoxItem& cls, RectRecord& rec) {
    rec.Left = cls.Left;
    rec.Top = cls.Top;
    rec.Right = cls.Right;
    rec.Bottom = cls.Bottom;
}

void CnvRecToCls_Rect(BoxItem& cls, const RectRecord& rec) {
    cls.Left = rec.Left;
    cls.Top = rec.Top;
    cls.Right = rec.Right;
    cls.Bottom = rec.Bottom;
}

void CnvClsToRec_Font(const CFont& cls, FontRecord& rec) {
    rec.Name = cls.Name;
    rec.SIZE = cls.SIZE;
    rec.Bold = cls.Bold ? -1 : 0;
    rec.Italic = cls.Italic ? -1 : 0;
    rec.Underline = cls.Underline ? -1 : 0;
    rec.Color = cls.Color;
}

void CnvRecToCls_Font(CFont& cls, const FontRecord& rec) {
    cls.Name = rec.Name;
    cls.SIZE = rec.SIZE;
    cls.Bold = rec.Bold != 0;
    cls.Italic = rec.Italic != 0;
    cls.Underline = rec.Underline != 0;
    cls.Color = rec.Color;
}

void CnvClsToRec_Label(const CLabelPrintStyle& cls, LabelRecord& rec) {
    rec.prt = cls.prt;
    rec.Text = cls.Text;
    rec.Equal = cls.Equal ? -1 : 0;
    rec.Align = cls.Align;
    rec.WordWrap = cls.WordWrap ? -1 : 0;
    rec.RowHeight = cls.RowHeight;
    rec.BorderStyle = cls.BorderStyle;
    CnvClsToRec_Rect(cls, rec.Box);
    CnvClsToRec_Font(*cls.Font, rec.Font);
    rec.BorderColor = cls.BorderColor;
}

void CnvRecToCls_Label(CLabelPrintStyle& cls, const LabelRecord& rec) {
    cls.prt = rec.prt;
    cls.Text = rec.Text;
    cls.Equal = rec.Equal != 0;
    cls.Align = rec.Align;
    cls.WordWrap = rec.WordWrap != 0;
    cls.RowHeight = rec.RowHeight;
    cls.BorderStyle = rec.BorderStyle;
    CnvRecToCls_Rect(cls, rec.Box);
    CnvRecToCls_Font(*cls.Font, rec.Font);
    cls.BorderColor = rec.BorderColor;
}

void CnvClsToRec_Data(const CDataPrintStyle& cls, DataRecord& rec) {
    rec.prt = cls.prt;
    rec.shNo = cls.shNo;
    rec.dtNo = cls.dtNo;
    rec.StartRow = cls.StartRow;
    rec.Text = cls.Text;
    rec.Equal = cls.Equal ? -1 : 0;
    rec.Align = cls.Align;
    rec.WordWrap = cls.WordWrap ? -1 : 0;
    rec.RowHeight = cls.RowHeight;
    rec.BorderStyle = cls.BorderStyle;
    CnvClsToRec_Rect(cls, rec.Box);
    CnvClsToRec_Font(*cls.Font, rec.Font);
    rec.BorderColor = cls.BorderColor;
}

void CnvRecToCls_Data(CDataPrintStyle& cls, const DataRecord& rec) {
    cls.prt = rec.prt;
    cls.shNo = rec.shNo;
    cls.dtNo = rec.dtNo;
    cls.StartRow = rec.StartRow;
    cls.Text = rec.Text;
    cls.Equal = rec.Equal != 0;
    cls.Align = rec.Align;
    cls.WordWrap = rec.WordWrap != 0;
    cls.RowHeight = rec.RowHeight;
    cls.BorderStyle = rec.BorderStyle;
    CnvRecToCls_Rect(cls, rec.Box);
    CnvRecToCls_Font(*cls.Font, rec.Font);
    cls.BorderColor = rec.BorderColor;
}

void CnvClsToRec_Line(const CLinePrintStyle& cls, LineRecord& rec) {
    rec.prt = cls.prt;
    rec.X1 = static_cast<float>(cls.x1());
    rec.Y1 = static_cast<float>(cls.y1());
    rec.X2 = static_cast<float>(cls.x2());
    rec.Y2 = static_cast<float>(cls.y2());
    rec.BorderStyle = cls.BorderStyle;
    rec.BorderWidth = cls.BorderWidth;
    rec.BorderColor = cls.BorderColor;
}

void CnvRecToCls_Line(CLinePrintStyle& cls, const LineRecord& rec) {
    cls.prt = rec.prt;
    cls.Setx1(WholeTwips(rec.X1));
    cls.Sety1(WholeTwips(rec.Y1));
    cls.Setx2(WholeTwips(rec.X2));
    cls.Sety2(WholeTwips(rec.Y2));
    cls.BorderStyle = rec.BorderStyle;
    cls.BorderWidth = rec.BorderWidth;
    cls.BorderColor = rec.BorderColor;
}

void CnvClsToRec_Square(const CSquarePrintStyle& cls, SquareRecord& rec) {
    rec.prt = cls.prt;
    rec.Shape = cls.Shape;
    CnvClsToRec_Rect(cls, rec.Box);
    rec.BorderStyle = cls.BorderStyle;
    rec.BorderWidth = cls.BorderWidth;
    rec.BorderColor = cls.BorderColor;
    rec.Pattern = cls.Pattern;
}

void CnvRecToCls_Square(CSquarePrintStyle& cls, const SquareRecord& rec) {
    cls.prt = rec.prt;
    cls.Shape = rec.Shape;
    CnvRecToCls_Rect(cls, rec.Box);
    cls.BorderStyle = rec.BorderStyle;
    cls.BorderWidth = rec.BorderWidth;
    cls.BorderColor = rec.BorderColor;
    cls.Pattern = rec.Pattern;
}

void CnvClsToRec_Cir(const CCirPrintStyle& cls, CirRecord& rec) {
    rec.prt = cls.prt;
    rec.rd = cls.rd;
    CnvClsToRec_Rect(cls, rec.Box);
    rec.StAn = cls.StAn;
    rec.EdAn = cls.EdAn;
    rec.BorderStyle = cls.BorderStyle;
    rec.BorderWidth = cls.BorderWidth;
    rec.BorderColor = cls.BorderColor;
    rec.Pattern = cls.Pattern;
}

void CnvRecToCls_Cir(CCirPrintStyle& cls, const CirRecord& rec) {
    cls.prt = rec.prt;
    cls.rd = rec.rd;
    CnvRecToCls_Rect(cls, rec.Box);
    cls.StAn = rec.StAn;
    cls.EdAn = rec.EdAn;
    cls.BorderStyle = rec.BorderStyle;
    cls.BorderWidth = rec.BorderWidth;
    cls.BorderColor = rec.BorderColor;
    cls.Pattern = rec.Pattern;
}

void CnvClsToRec_Pic(const CPicPrintStyle& cls, PicRecord& rec) {
    rec.prt = cls.prt;
    rec.Block = cls.Pic ? cls.Pic->ToBlock() : QByteArray();
    rec.PicZoom = cls.PicZoom;
    CnvClsToRec_Rect(cls, rec.Box);
    rec.BorderStyle = cls.BorderStyle;
    rec.BorderColor = cls.BorderColor;
}

void CnvRecToCls_Pic(CPicPrintStyle& cls, const PicRecord& rec) {
    cls.prt = rec.prt;
    cls.Pic = LabelPicture::FromBlock(rec.Block);
    cls.PicZoom = rec.PicZoom;
    CnvRecToCls_Rect(cls, rec.Box);
    cls.BorderStyle = rec.BorderStyle;
    cls.BorderColor = rec.BorderColor;
}

}  // namespace DvLBL2::basDesignFileIO
