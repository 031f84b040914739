#include "label/stylefile/basDesignFileIO.h"

#include "label/state/LibraryState.h"
#include "label/state/basErrTrap.h"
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
    // One field of a record in its stored form (the record lists below serve writing and reading).
    void Field(quint8 v) { U8(v); }
    void Field(qint16 v) { I16(v); }
    void Field(qint32 v) { I32(v); }
    void Field(float v) { F32(v); }
    void Field(const QString& text) { Text(text); }
    void Pad(int n) {
        for (int i = 0; i < n; ++i)
            U8(0);
    }
    // A byte list: its mark, one dimension of the byte count from 0, then the bytes.
    void ByteList(const QByteArray& block) {
        I16(kByteListMark);
        I16(1);
        I32(static_cast<qint32>(block.size()));
        I32(0);
        bytes.append(block);
    }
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
    void Field(quint8& v) { v = U8(); }
    void Field(qint16& v) { v = I16(); }
    void Field(qint32& v) { v = I32(); }
    void Field(float& v) { v = F32(); }
    void Field(QString& text) { text = Text(); }
    void Pad(int n) { Bytes(n); }
    // A byte list of another mark or shape fails the read.
    void ByteList(QByteArray& block) {
        const qint16 mark = I16();
        const qint16 dims = I16();
        const qint32 size = I32();
        const qint32 lower = I32();
        if (mark != kByteListMark || dims != 1 || lower != 0 || size < 0)
            ok = false;
        block = Bytes(size);
    }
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

// The stored fields of each record, in file order; Stream is the Writer or the Reader.
template <typename Stream>
void RecordBytes(Stream& s, RectRecord& b) {
    s.Field(b.Left);
    s.Field(b.Top);
    s.Field(b.Right);
    s.Field(b.Bottom);
}

template <typename Stream>
void RecordBytes(Stream& s, FontRecord& f) {
    s.Field(f.Name);
    s.Field(f.SIZE);
    s.Field(f.Bold);
    s.Field(f.Italic);
    s.Field(f.Underline);
    s.Field(f.Color);
}

template <typename Stream>
void RecordBytes(Stream& s, SheetRecord& rec) {
    s.Field(rec.Name);
    for (qint32* v : {&rec.SizeNo, &rec.cx, &rec.cy, &rec.ShType, &rec.PrtMode, &rec.PrtPosiX, &rec.PrtPosiY,
                      &rec.MainShNo, &rec.MaxPage})
        s.Field(*v);
    s.Field(rec.MarginX);
    s.Field(rec.MarginY);
    s.Field(rec.PageRow);
    s.Field(rec.Orientation);
    s.Field(rec.Comment);
    s.Field(rec.PosName);
}

template <typename Stream>
void RecordBytes(Stream& s, PageRecord& p) {
    s.Field(p.LblNum);
    s.Field(p.DtNum);
    s.Field(p.LinNum);
    s.Field(p.SquNum);
    s.Pad(8);
    s.Field(p.PicFilePath);
    s.Field(p.PicFileZoom);
    s.Field(p.PicFileOffX);
    s.Field(p.PicFileOffY);
}

// What a label and a data box share, from Text on.
template <typename Stream, typename Rec>
void TextBoxBytes(Stream& s, Rec& rec) {
    s.Field(rec.Text);
    s.Field(rec.Equal);
    s.Field(rec.Align);
    s.Field(rec.WordWrap);
    s.Field(rec.RowHeight);
    s.Field(rec.BorderStyle);
    RecordBytes(s, rec.Box);
    RecordBytes(s, rec.Font);
    s.Field(rec.BorderColor);
}

template <typename Stream>
void RecordBytes(Stream& s, LabelRecord& rec) {
    s.Field(rec.prt);
    TextBoxBytes(s, rec);
}

template <typename Stream>
void RecordBytes(Stream& s, DataRecord& rec) {
    s.Field(rec.prt);
    s.Field(rec.shNo);
    s.Field(rec.dtNo);
    s.Field(rec.StartRow);
    TextBoxBytes(s, rec);
}

template <typename Stream>
void RecordBytes(Stream& s, LineRecord& rec) {
    s.Field(rec.prt);
    s.Field(rec.X1);
    s.Field(rec.Y1);
    s.Field(rec.X2);
    s.Field(rec.Y2);
    s.Field(rec.BorderStyle);
    s.Field(rec.BorderWidth);
    s.Field(rec.BorderColor);
}

template <typename Stream>
void RecordBytes(Stream& s, SquareRecord& rec) {
    s.Field(rec.prt);
    s.Field(rec.Shape);
    RecordBytes(s, rec.Box);
    s.Field(rec.BorderStyle);
    s.Field(rec.BorderWidth);
    s.Field(rec.BorderColor);
    s.Field(rec.Pattern);
}

template <typename Stream>
void RecordBytes(Stream& s, PicRecord& rec) {
    s.Field(rec.prt);
    s.ByteList(rec.Block);
    s.Field(rec.PicZoom);
    RecordBytes(s, rec.Box);
    s.Pad(1);
    s.Field(rec.BorderStyle);
    s.Field(rec.BorderColor);
}

template <typename Stream>
void RecordBytes(Stream& s, CirRecord& rec) {
    s.Field(rec.prt);
    s.Field(rec.rd);
    RecordBytes(s, rec.Box);
    s.Field(rec.StAn);
    s.Field(rec.EdAn);
    s.Field(rec.BorderStyle);
    s.Field(rec.BorderWidth);
    s.Field(rec.BorderColor);
    s.Field(rec.Pattern);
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

// The count of a collection, then each item's record; false when the count does not fit.
template <typename Rec, typename Items, typename Convert>
bool WriteItems(Writer& w, const Items& items, Convert convert) {
    if (!w.Count(items.Count()))
        return false;
    for (const auto& item : items.Members()) {
        Rec rec;
        convert(*item, rec);
        RecordBytes(w, rec);
    }
    return true;
}

void WritePage(Writer& w, const CDesignPage& page) {
    PageRecord p;
    CnvClsToRec_Page(page, p);
    RecordBytes(w, p);
    // A count that does not fit fails the write (error pending); nothing after it is written.
    if (!WriteItems<LabelRecord>(w, page.Labels, CnvClsToRec_Label))
        return;
    if (!WriteItems<DataRecord>(w, page.Datas, CnvClsToRec_Data))
        return;
    if (!WriteItems<LineRecord>(w, page.Lines, CnvClsToRec_Line))
        return;
    if (!WriteItems<SquareRecord>(w, page.Squares, CnvClsToRec_Square))
        return;
    if (!WriteItems<PicRecord>(w, page.Pics, CnvClsToRec_Pic))
        return;
    WriteItems<CirRecord>(w, page.Cirs, CnvClsToRec_Cir);
}

// A count of records of at least minBytes each, each added to items. With onlyWhole a record the file
// ends in is not added.
template <typename Rec, typename Items, typename Convert>
void ReadItems(Reader& r, qsizetype minBytes, Items& items, Convert convert, bool onlyWhole = false) {
    const int n = r.Count(minBytes);
    for (int i = 0; i < n && r.ok; ++i) {
        Rec rec;
        RecordBytes(r, rec);
        if (onlyWhole && !r.ok)
            break;
        if (auto item = items.Add())
            convert(*item, rec);
    }
}

void ReadPage(Reader& r, CDesignPage& page) {
    PageRecord p;
    RecordBytes(r, p);
    CnvRecToCls_Page(page, p);
    ReadItems<LabelRecord>(r, kLabelMin, page.Labels, CnvRecToCls_Label);
    ReadItems<DataRecord>(r, kDataMin, page.Datas, CnvRecToCls_Data);
    ReadItems<LineRecord>(r, kLineMin, page.Lines, CnvRecToCls_Line);
    ReadItems<SquareRecord>(r, kSquareMin, page.Squares, CnvRecToCls_Square);
    ReadItems<PicRecord>(r, kPicMin, page.Pics, CnvRecToCls_Pic, true);
    ReadItems<CirRecord>(r, kCirMin, page.Cirs, CnvRecToCls_Cir);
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
        RecordBytes(r, rec);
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
        RecordBytes(w, rec);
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

namespace {

// The two directions of a conversion, each moving one field between a model object and its record:
// Booleans are stored as shorts (0, -1) and read back as "not 0"; twips stored as reals come back as
// whole twips. One field list per record kind below serves both directions.
struct ClassToRecord {
    template <typename C, typename R>
    void operator()(const C& cls, R& rec) const {
        rec = cls;
    }
    void operator()(const bool& cls, qint16& rec) const { rec = cls ? -1 : 0; }
    void Twips(qint32 cls, float& rec) const { rec = static_cast<float>(cls); }
    void Picture(const std::shared_ptr<LabelPicture>& cls, QByteArray& rec) const {
        rec = cls ? cls->ToBlock() : QByteArray();
    }
};

struct RecordToClass {
    template <typename C, typename R>
    void operator()(C& cls, const R& rec) const {
        cls = rec;
    }
    void operator()(bool& cls, const qint16& rec) const { cls = rec != 0; }
    void Twips(qint32& cls, float rec) const { cls = WholeTwips(rec); }
    void Picture(std::shared_ptr<LabelPicture>& cls, const QByteArray& rec) const {
        cls = LabelPicture::FromBlock(rec);
    }
};

// Cls and Rec are const on the side a direction reads.
template <typename Move, typename Cls, typename Rec>
void SheetFields(const Move& move, Cls& cls, Rec& rec) {
    move(cls.Name, rec.Name);
    move(cls.SizeNo, rec.SizeNo);
    move(cls.SIZE.cx, rec.cx);
    move(cls.SIZE.cy, rec.cy);
    move(cls.ShType, rec.ShType);
    move(cls.PrtMode, rec.PrtMode);
    move(cls.PrtPosiX, rec.PrtPosiX);
    move(cls.PrtPosiY, rec.PrtPosiY);
    move(cls.MainShNo, rec.MainShNo);
    move(cls.MaxPage, rec.MaxPage);
    move.Twips(cls.Margin->X, rec.MarginX);
    move.Twips(cls.Margin->y, rec.MarginY);
    move(cls.PageRow, rec.PageRow);
    move(cls.Orientation, rec.Orientation);
    move(cls.Comment, rec.Comment);
    move(cls.PosName, rec.PosName);
}

template <typename Move, typename Cls, typename Rec>
void PageFields(const Move& move, Cls& cls, Rec& rec) {
    move(cls.LblNum, rec.LblNum);
    move(cls.DtNum, rec.DtNum);
    move(cls.LinNum, rec.LinNum);
    move(cls.SquNum, rec.SquNum);
    move(cls.PicFilePath, rec.PicFilePath);
    move(cls.PicFileZoom, rec.PicFileZoom);
    move(cls.PicFileOffX, rec.PicFileOffX);
    move(cls.PicFileOffY, rec.PicFileOffY);
}

template <typename Move, typename Cls, typename Rec>
void BoxFields(const Move& move, Cls& cls, Rec& rec) {
    move(cls.Left, rec.Left);
    move(cls.Top, rec.Top);
    move(cls.Right, rec.Right);
    move(cls.Bottom, rec.Bottom);
}

template <typename Move, typename Cls, typename Rec>
void FontFields(const Move& move, Cls& cls, Rec& rec) {
    move(cls.Name, rec.Name);
    move(cls.SIZE, rec.SIZE);
    move(cls.Bold, rec.Bold);
    move(cls.Italic, rec.Italic);
    move(cls.Underline, rec.Underline);
    move(cls.Color, rec.Color);
}

// The text fields a label and a data box share, from Text on.
template <typename Move, typename Cls, typename Rec>
void TextBoxFields(const Move& move, Cls& cls, Rec& rec) {
    move(cls.Text, rec.Text);
    move(cls.Equal, rec.Equal);
    move(cls.Align, rec.Align);
    move(cls.WordWrap, rec.WordWrap);
    move(cls.RowHeight, rec.RowHeight);
    move(cls.BorderStyle, rec.BorderStyle);
    BoxFields(move, cls, rec.Box);
    FontFields(move, *cls.Font, rec.Font);
    move(cls.BorderColor, rec.BorderColor);
}

template <typename Move, typename Cls, typename Rec>
void LabelFields(const Move& move, Cls& cls, Rec& rec) {
    move(cls.prt, rec.prt);
    TextBoxFields(move, cls, rec);
}

template <typename Move, typename Cls, typename Rec>
void DataFields(const Move& move, Cls& cls, Rec& rec) {
    move(cls.prt, rec.prt);
    move(cls.shNo, rec.shNo);
    move(cls.dtNo, rec.dtNo);
    move(cls.StartRow, rec.StartRow);
    TextBoxFields(move, cls, rec);
}

template <typename Move, typename Cls, typename Rec>
void LineFields(const Move& move, Cls& cls, Rec& rec) {
    move(cls.prt, rec.prt);
    move.Twips(cls.Pos1->X, rec.X1);
    move.Twips(cls.Pos1->y, rec.Y1);
    move.Twips(cls.Pos2->X, rec.X2);
    move.Twips(cls.Pos2->y, rec.Y2);
    move(cls.BorderStyle, rec.BorderStyle);
    move(cls.BorderWidth, rec.BorderWidth);
    move(cls.BorderColor, rec.BorderColor);
}

template <typename Move, typename Cls, typename Rec>
void SquareFields(const Move& move, Cls& cls, Rec& rec) {
    move(cls.prt, rec.prt);
    move(cls.Shape, rec.Shape);
    BoxFields(move, cls, rec.Box);
    move(cls.BorderStyle, rec.BorderStyle);
    move(cls.BorderWidth, rec.BorderWidth);
    move(cls.BorderColor, rec.BorderColor);
    move(cls.Pattern, rec.Pattern);
}

template <typename Move, typename Cls, typename Rec>
void CirFields(const Move& move, Cls& cls, Rec& rec) {
    move(cls.prt, rec.prt);
    move(cls.rd, rec.rd);
    BoxFields(move, cls, rec.Box);
    move(cls.StAn, rec.StAn);
    move(cls.EdAn, rec.EdAn);
    move(cls.BorderStyle, rec.BorderStyle);
    move(cls.BorderWidth, rec.BorderWidth);
    move(cls.BorderColor, rec.BorderColor);
    move(cls.Pattern, rec.Pattern);
}

template <typename Move, typename Cls, typename Rec>
void PicFields(const Move& move, Cls& cls, Rec& rec) {
    move(cls.prt, rec.prt);
    move.Picture(cls.Pic, rec.Block);
    move(cls.PicZoom, rec.PicZoom);
    BoxFields(move, cls, rec.Box);
    move(cls.BorderStyle, rec.BorderStyle);
    move(cls.BorderColor, rec.BorderColor);
}

}  // namespace

void CnvClsToRec_Sheet(const CDesignSheet& cls, SheetRecord& rec) { SheetFields(ClassToRecord(), cls, rec); }
void CnvRectoCls_Sheet(CDesignSheet& cls, const SheetRecord& rec) { SheetFields(RecordToClass(), cls, rec); }
void CnvClsToRec_Page(const CDesignPage& cls, PageRecord& rec) { PageFields(ClassToRecord(), cls, rec); }
void CnvRecToCls_Page(CDesignPage& cls, const PageRecord& rec) { PageFields(RecordToClass(), cls, rec); }
void CnvClsToRec_Rect(const BoxItem& cls, RectRecord& rec) { BoxFields(ClassToRecord(), cls, rec); }
void CnvRecToCls_Rect(BoxItem& cls, const RectRecord& rec) { BoxFields(RecordToClass(), cls, rec); }
void CnvClsToRec_Font(const CFont& cls, FontRecord& rec) { FontFields(ClassToRecord(), cls, rec); }
void CnvRecToCls_Font(CFont& cls, const FontRecord& rec) { FontFields(RecordToClass(), cls, rec); }
void CnvClsToRec_Label(const CLabelPrintStyle& cls, LabelRecord& rec) { LabelFields(ClassToRecord(), cls, rec); }
void CnvRecToCls_Label(CLabelPrintStyle& cls, const LabelRecord& rec) { LabelFields(RecordToClass(), cls, rec); }
void CnvClsToRec_Data(const CDataPrintStyle& cls, DataRecord& rec) { DataFields(ClassToRecord(), cls, rec); }
void CnvRecToCls_Data(CDataPrintStyle& cls, const DataRecord& rec) { DataFields(RecordToClass(), cls, rec); }
void CnvClsToRec_Line(const CLinePrintStyle& cls, LineRecord& rec) { LineFields(ClassToRecord(), cls, rec); }
void CnvRecToCls_Line(CLinePrintStyle& cls, const LineRecord& rec) { LineFields(RecordToClass(), cls, rec); }
void CnvClsToRec_Square(const CSquarePrintStyle& cls, SquareRecord& rec) { SquareFields(ClassToRecord(), cls, rec); }
void CnvRecToCls_Square(CSquarePrintStyle& cls, const SquareRecord& rec) { SquareFields(RecordToClass(), cls, rec); }
void CnvClsToRec_Cir(const CCirPrintStyle& cls, CirRecord& rec) { CirFields(ClassToRecord(), cls, rec); }
void CnvRecToCls_Cir(CCirPrintStyle& cls, const CirRecord& rec) { CirFields(RecordToClass(), cls, rec); }
void CnvClsToRec_Pic(const CPicPrintStyle& cls, PicRecord& rec) { PicFields(ClassToRecord(), cls, rec); }
void CnvRecToCls_Pic(CPicPrintStyle& cls, const PicRecord& rec) { PicFields(RecordToClass(), cls, rec); }

}  // namespace DvLBL2::basDesignFileIO
