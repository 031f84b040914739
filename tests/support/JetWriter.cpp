// The layout follows libmdb's HACKING.md: 4 KB pages; a data page is a 14-byte header, the row
// offsets after it and the rows from the page's end backwards; a row is the column count, the fixed
// columns, the variable ones, their offsets in reverse order and the null mask (a Boolean's value is
// its bit). A table definition names its usage maps by page and row. A row's entry in the offset
// table carries flags: 0xC000 deleted, 0x4000 a pointer to the row's data, 0x8000 that data.
#include "tests/support/JetWriter.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <functional>

namespace JetTest {

namespace {

constexpr int kPageSize = 4096;
constexpr int kDataHeader = 14;
// A page less its header, one offset entry and the 4-byte pointer to the next chunk: 4096 - 14 - 2
// - 4 = 4076 bytes, so a full chunk fills its page exactly.
constexpr int kLongValueChunk = kPageSize - kDataHeader - 2 - 4;
constexpr int kInlineLimit = 1500;  // longer memos go to long-value pages
constexpr quint32 kDeletedRow = 0xc000;
constexpr quint32 kMovedRow = 0x4000;
constexpr quint32 kMovedRowData = 0x8000;
// Strips the flag bits from an offset entry. The 13 bits left are enough for any offset within a
// page.
constexpr int kOffsetMask = 0x1fff;

// Writes the low byte first, over bytes that must already be there. Bits above the sixteenth are
// lost, which lets callers combine an offset with its flags.
void Put16(QByteArray& b, int at, quint32 v) {
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}

void Put32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

void Append16(QByteArray& b, quint32 v) {
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

void Append32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

void Append64(QByteArray& b, quint64 v) {
    for (int i = 0; i < 8; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// Writes UTF-16 units with the low byte first, so a character outside the basic plane takes two
// units, four bytes.
QByteArray Ucs2(const QString& text) {
    QByteArray out;
    for (QChar c : text)
        Append16(out, c.unicode());
    return out;
}

// Jet's compressed text: FF FE, then runs of one-byte and of two-byte characters, each switch marked
// by a 00 byte (the text begins in one-byte characters). A two-byte character with a zero byte
// cannot be written so; such a text is stored plain.
bool Compressed(const QString& text, QByteArray* out) {
    QByteArray b("\xff\xfe", 2);
    bool oneByte = true;
    for (QChar c : text) {
        const ushort u = c.unicode();
        const bool narrow = u < 0x100;
        // U+3000, the full-width space, is one such character: it would be written 00 30, and its
        // first byte would read as a switch.
        if (u == 0 || (!narrow && (u & 0xff) == 0))
            return false;
        // The mark goes in before the first character of the new width. "aあ" becomes FF FE 61 00
        // 42 30.
        if (narrow != oneByte) {
            b.append('\0');
            oneByte = narrow;
        }
        if (narrow)
            b.append(char(u));
        else
            Append16(b, u);
    }
    *out = b;
    // The output is assigned only on success, so the caller can fall back to plain text without
    // clearing anything.
    return true;
}

QByteArray TextBytes(const Column& col, const QString& text) {
    QByteArray compressed;
    if (col.compressed && Compressed(text, &compressed))
        return compressed;
    return Ucs2(text);
}

// RC4, which "encrypts" 128 bytes of the header page with a fixed key.
void Rc4(const QByteArray& key, char* data, int length) {
    // The key must not be empty, since it is repeated by taking the index modulo its size. The
    // data is combined by exclusive or, so the same call with the same key restores it.
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        data[n] = char(static_cast<unsigned char>(data[n]) ^ s[(s[i] + s[j]) & 0xff]);
    }
}

// A Boolean has size 0 and not -1: it counts as a fixed column but takes no bytes in the row,
// because its value sits in the null mask. A decimal is a sign byte and 16 bytes of magnitude.
int FixedSize(int kind) {
    switch (kind) {
    case kBool: return 0;
    case kByte: return 1;
    case kInteger: return 2;
    case kLong:
    case kSingle: return 4;
    case kCurrency:
    case kDouble:
    case kDate: return 8;
    case kGuid: return 16;
    case kDecimal: return 17;
    default: return -1;  // variable
    }
}

bool IsFixed(int kind) { return FixedSize(kind) >= 0; }

// A page's number is its index, so pages are only ever appended. Add() may move the vector's
// contents, so a reference to a page must be taken after the last Add() and not kept across
// another.
struct Pages {
    std::vector<QByteArray> pages;
    int Add() {
        pages.push_back(QByteArray(kPageSize, '\0'));
        return int(pages.size()) - 1;
    }
};

QByteArray NewDataPage(quint32 owner) {
    QByteArray page(kPageSize, '\0');
    page[0] = 0x01;
    page[1] = 0x01;
    Put32(page, 4, owner);
    return page;
}

// Appends rows to data pages owned by a table; returns the pages used.
class PageFiller {
public:
    PageFiller(Pages& pages, quint32 owner) : pages_(pages), owner_(owner) {}
    // The row's page and row number as a pointer ("page << 8 | row"); flags go to its offset entry.
    bool Add(const QByteArray& row, quint32 flags, quint32* pointer) {
        // A row that would not fit even an empty page (more than 4080 bytes) is refused before a
        // page is added for it.
        if (row.size() > kPageSize - kDataHeader - 2)
            return false;
        // A row needs room for itself and for its 2-byte offset entry. The limit of 255 rows keeps
        // the row number within the low byte of the pointer.
        if (current_ < 0 || Free() < row.size() + 2 || count_ >= 255) {
            current_ = pages_.Add();
            pages_.pages[current_] = NewDataPage(owner_);
            used_.push_back(current_);
            count_ = 0;
            top_ = kPageSize;
        }
        QByteArray& page = pages_.pages[current_];
        // Rows grow down from the page's end while the offset table grows up: a first row of 100
        // bytes starts at 3996.
        top_ -= row.size();
        page.replace(top_, row.size(), row);
        Put16(page, kDataHeader + 2 * count_, quint32(top_) | flags);
        ++count_;
        Put16(page, 12, quint32(count_));
        // Has to follow the increase of count_, so that the free space leaves out the offset entry
        // just written.
        Put16(page, 2, quint32(Free()));
        if (pointer)
            *pointer = (quint32(current_) << 8) | quint32(count_ - 1);
        return true;
    }
    const std::vector<int>& Used() const { return used_; }

private:
    int Free() const { return top_ - (kDataHeader + 2 * count_); }
    Pages& pages_;
    quint32 owner_;
    int current_ = -1;
    int count_ = 0;
    int top_ = kPageSize;
    // The pages in the order they were added. The table's usage map is built from this list.
    std::vector<int> used_;
};

// A memo or long binary: the 12-byte header, with the value inline or on chained long-value pages.
QByteArray LongValue(Pages& pages, const QByteArray& data) {
    QByteArray field;
    // The top bit of the length marks a value that follows the header directly. An empty value
    // takes this path too, so the chain below has at least one chunk.
    if (data.size() <= kInlineLimit) {
        Append32(field, quint32(data.size()) | 0x80000000u);
        Append32(field, 0);
        Append32(field, 0);
        field.append(data);
        return field;
    }
    // Chunks are written from the last one back so that each knows the next one's pointer.
    quint32 next = 0;
    // Rounds up: 5000 bytes need 2 chunks. The second, of 924 bytes, is written first with a next
    // pointer of 0, which ends the chain.
    const int chunks = (int(data.size()) + kLongValueChunk - 1) / kLongValueChunk;
    for (int c = chunks - 1; c >= 0; --c) {
        const int page = pages.Add();
        QByteArray& p = pages.pages[page];
        p = NewDataPage(0);
        // Takes the place of the owner's page number that an ordinary data page has here.
        p.replace(4, 4, QByteArrayLiteral("LVAL"));
        QByteArray row;
        Append32(row, next);
        row.append(data.mid(c * kLongValueChunk, kLongValueChunk));
        const int top = kPageSize - int(row.size());
        p.replace(top, row.size(), row);
        Put16(p, 12, 1);
        Put16(p, kDataHeader, quint32(top));
        Put16(p, 2, quint32(top - kDataHeader - 2));
        // Each of these pages holds a single row, number 0, so the pointer is just the page number
        // shifted.
        next = quint32(page) << 8;
    }
    Append32(field, quint32(data.size()));
    Append32(field, next);
    Append32(field, 0);
    return field;
}

// Must return exactly FixedSize() bytes for the kind, because Row() replaces that many in the
// fixed area; another length would overwrite the next column or shift the row.
QByteArray FixedValue(const Column& col, const QVariant& v) {
    QByteArray out;
    switch (col.kind) {
    case kByte: out.append(char(v.toInt() & 0xff)); break;
    case kInteger: Append16(out, quint32(v.toInt()) & 0xffff); break;
    case kLong: Append32(out, quint32(v.toInt())); break;
    case kSingle: {
        const float f = v.toFloat();
        quint32 bits;
        memcpy(&bits, &f, 4);
        Append32(out, bits);
        break;
    }
    case kDouble: {
        const double d = v.toDouble();
        quint64 bits;
        memcpy(&bits, &d, 8);
        Append64(out, bits);
        break;
    }
    case kDate: {
        // Dates are stored as days since this base, with the time of day as the fraction: noon on
        // 1 January 1900 is 2.5. The difference is taken in whole seconds, so milliseconds are
        // dropped.
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
        const QDateTime t = v.toDateTime();
        const double days = double(base.secsTo(t)) / 86400.0;
        quint64 bits;
        memcpy(&bits, &days, 8);
        Append64(out, bits);
        break;
    }
    // Stored as a whole number of ten-thousandths: 1.25 becomes 12500. Rounding keeps a product
    // just below the whole number from losing a unit.
    case kCurrency: Append64(out, quint64(qint64(std::llround(v.toDouble() * 10000.0)))); break;
    case kGuid: {
        // toRfc4122() gives the bytes in big-endian order. The first three groups (4, 2 and 2
        // bytes) are stored reversed, the last eight bytes as they are.
        const QByteArray be = QUuid::fromString(v.toString()).toRfc4122();
        for (int i : {3, 2, 1, 0, 5, 4, 7, 6})
            out.append(be[i]);
        out.append(be.mid(8));
        break;
    }
    case kDecimal: {
        // With scale 2, -1.25 becomes the sign byte 0x80 and the magnitude 125. The four 32-bit
        // words run from the highest to the lowest, although the bytes within each word run low to
        // high; the upper two are always zero here.
        const double scaled = v.toDouble() * std::pow(10.0, col.scale);
        const quint64 magnitude = quint64(std::llround(std::fabs(scaled)));
        out.append(char(scaled < 0 ? 0x80 : 0x00));
        Append32(out, 0);
        Append32(out, 0);
        Append32(out, quint32(magnitude >> 32));
        Append32(out, quint32(magnitude & 0xffffffffu));
        break;
    }
    default: break;
    }
    return out;
}

struct Layout {
    std::vector<int> fixedOffset;  // per column
    std::vector<int> varNumber;    // per column, -1 for fixed
    int fixedSize = 0;
    int varCount = 0;
};

// Row() and WriteDefinition() both depend on this result, so they must get it from the same column
// list. Dropped columns keep their place in it. Long, Text, Integer, Memo give the fixed offsets
// 0, 0, 4, 0, the variable numbers -1, 0, -1, 1, a fixed size of 6 and 2 variable columns.
Layout LayOut(const std::vector<Column>& columns) {
    Layout l;
    for (const Column& c : columns) {
        if (IsFixed(c.kind)) {
            l.fixedOffset.push_back(l.fixedSize);
            l.varNumber.push_back(-1);
            l.fixedSize += FixedSize(c.kind);
        } else {
            l.fixedOffset.push_back(0);
            l.varNumber.push_back(l.varCount++);
        }
    }
    return l;
}

// Builds the bytes of one row. Memo and OLE values may add long-value pages on the way, so the
// caller must hold no reference to a page across this call.
QByteArray Row(Pages& pages, const std::vector<Column>& columns, const Layout& l, const QVariantList& values) {
    const int n = int(columns.size());
    QByteArray fixed(l.fixedSize, '\0');
    QByteArray nulls((n + 7) / 8, '\0');
    std::vector<QByteArray> vars(size_t(l.varCount));
    for (int i = 0; i < n; ++i) {
        const Column& c = columns[size_t(i)];
        // Values missing at the end of the list are written as null.
        const QVariant v = i < values.size() ? values[i] : QVariant();
        const bool isNull = !v.isValid() || v.isNull();
        // The mask bit is the value itself, so a null Boolean and a false one are written alike.
        if (c.kind == kBool) {
            if (!isNull && v.toBool())
                nulls[i / 8] = char(nulls[i / 8] | (1 << (i % 8)));
            continue;
        }
        // The mask bit stays clear, the fixed bytes stay zero, and a variable column still gets an
        // offset, with no data behind it.
        if (isNull)
            continue;
        nulls[i / 8] = char(nulls[i / 8] | (1 << (i % 8)));
        if (IsFixed(c.kind)) {
            const QByteArray bytes = FixedValue(c, v);
            fixed.replace(l.fixedOffset[size_t(i)], bytes.size(), bytes);
        } else if (c.kind == kText) {
            vars[size_t(l.varNumber[size_t(i)])] = TextBytes(c, v.toString());
        } else if (c.kind == kBinary) {
            vars[size_t(l.varNumber[size_t(i)])] = v.toByteArray();
        } else if (c.kind == kMemo) {
            vars[size_t(l.varNumber[size_t(i)])] = LongValue(pages, TextBytes(c, v.toString()));
        } else if (c.kind == kOle) {
            vars[size_t(l.varNumber[size_t(i)])] = LongValue(pages, v.toByteArray());
        }
    }
    QByteArray row;
    Append16(row, quint32(n));
    row.append(fixed);
    // Offsets count from the start of the row, column count included. For a Long and the plain
    // text "ab", the text starts at 6 and ends at 10, so 10, 6 and the count 1 follow as 16-bit
    // numbers.
    std::vector<int> offsets;
    for (const QByteArray& v : vars) {
        offsets.push_back(int(row.size()));
        row.append(v);
    }
    if (l.varCount > 0) {
        Append16(row, quint32(row.size()));  // the end of the variable data
        for (int i = l.varCount - 1; i >= 0; --i)
            Append16(row, quint32(offsets[size_t(i)]));
        Append16(row, quint32(l.varCount));
    }
    row.append(nulls);
    return row;
}

// A usage map of type 0 for the given pages: the first page 0, one bit per page.
QByteArray UsageMap(const std::vector<int>& used, int pageCount) {
    QByteArray map(5 + (pageCount + 7) / 8, '\0');
    // The bits start after the 5 leading bytes: page 10 is bit 2 of byte 6.
    for (int p : used)
        map[5 + p / 8] = char(map[5 + p / 8] | (1 << (p % 8)));
    return map;
}

// Gathers what the definition needs. The definition page is chosen before any row is written,
// because data pages name it as their owner; the fields below it are filled in while the rows are
// written. The table is only pointed to and must outlive this.
struct TableInfo {
    const Table* table = nullptr;
    int definitionPage = 0;
    std::vector<int> dataPages;
    long rows = 0;
    quint32 nextAutoNumber = 0;
};

// Builds the page in a local buffer and assigns it only on success. The row count and the next
// automatic number come from info, so the table's rows must have been written before.
bool WriteDefinition(QByteArray& page, const Table& t, const TableInfo& info, bool system, quint32 usedMap,
                     quint32 freeMap, QString* error) {
    const Layout l = LayOut(t.columns);
    const int present =
        int(std::count_if(t.columns.begin(), t.columns.end(), [](const Column& c) { return !c.dropped; }));
    QByteArray d(kPageSize, '\0');
    d[0] = 0x02;
    d[1] = 0x01;
    Put32(d, 16, quint32(info.rows));
    Put32(d, 20, info.nextAutoNumber);
    d[24] = 0x01;
    d[40] = char(system ? 0x53 : 0x4e);
    // Column numbers and variable-column numbers count dropped columns; the column count does not.
    Put16(d, 41, quint32(t.columns.size()));
    Put16(d, 43, quint32(l.varCount));
    Put16(d, 45, quint32(present));
    Put32(d, 47, 0);
    Put32(d, 51, 0);
    Put32(d, 55, usedMap);
    Put32(d, 59, freeMap);
    // Holds one 25-byte entry for each remaining column, then the names in the same order, then an
    // end mark.
    QByteArray body;
    int index = 0;
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const Column& c = t.columns[i];
        if (c.dropped)
            continue;
        QByteArray e(25, '\0');
        e[0] = char(c.kind);
        // The column's number counts dropped columns, while the index written below does not. If
        // the second of three columns is dropped, the third has number 2 and index 1.
        Put16(e, 5, quint32(i));
        Put16(e, 7, quint32(l.varNumber[i] < 0 ? 0 : l.varNumber[i]));
        Put16(e, 9, quint32(index++));
        if (c.kind == kDecimal) {
            e[11] = char(c.precision);
            e[12] = char(c.scale);
        } else if (c.kind == kText || c.kind == kMemo) {
            Put16(e, 11, 0x409);
        }
        int flags = 0x02;
        if (IsFixed(c.kind))
            flags |= 0x01;
        if (c.autoNumber)
            flags |= 0x04;
        e[15] = char(flags);
        Put16(e, 21, quint32(l.fixedOffset[i]));
        // FixedSize() gives -1 for the variable kinds, so each of them is replaced below. Text
        // counts two bytes a character; memo and OLE columns state no size.
        int size = FixedSize(c.kind);
        if (c.kind == kText)
            size = 2 * c.size;
        else if (c.kind == kBinary)
            size = c.size;
        else if (c.kind == kMemo || c.kind == kOle)
            size = 0;
        Put16(e, 23, quint32(size));
        body.append(e);
    }
    for (const Column& c : t.columns) {
        if (c.dropped)
            continue;
        const QByteArray name = Ucs2(c.name);
        Append16(body, quint32(name.size()));
        body.append(name);
    }
    Append16(body, 0xffff);
    // The column entries start at byte 63, after the fixed part, and have to end within this one
    // page.
    if (63 + body.size() > kPageSize) {
        if (error)
            *error = QStringLiteral("definition of %1 needs more than one page").arg(t.name);
        return false;
    }
    d.replace(63, body.size(), body);
    const int used = 63 + int(body.size());
    Put32(d, 8, quint32(used));
    Put16(d, 2, quint32(kPageSize - used - 8));
    page = d;
    return true;
}

}  // namespace

// The order of the steps matters. The definition pages are reserved first, since the catalog's
// rows and the data pages quote their numbers. Then the rows are written, which adds the data and
// long-value pages. The usage maps and definitions come last, because they need the final page
// count, row counts and map pointers. On a false return before the file is opened, nothing has
// been written to disk.
bool WriteJetFile(const QString& path, const std::vector<Table>& tables, QString* error) {
    Pages pages;
    pages.Add();  // 0: the header
    pages.Add();  // 1: the page of the usage maps, filled last
    pages.Add();  // 2: the catalog's definition

    Table catalog;
    catalog.name = QStringLiteral("MSysObjects");
    catalog.columns = {{QStringLiteral("Id"), kLong},        {QStringLiteral("ParentId"), kLong},
                       {QStringLiteral("Name"), kText, 128}, {QStringLiteral("Type"), kInteger},
                       {QStringLiteral("Flags"), kLong},     {QStringLiteral("LvProp"), kOle}};
    std::vector<TableInfo> infos(tables.size());
    for (size_t i = 0; i < tables.size(); ++i) {
        infos[i].table = &tables[i];
        infos[i].definitionPage = pages.Add();
    }
    // The values follow the order of the catalog's columns, and the Id is the number of the
    // table's definition page. The catalog lists itself too. Its flags pass through int so that
    // they fit a signed Long; the bytes written are 02 00 00 80.
    catalog.rows.push_back({2, 0, catalog.name, 1, qint64(int(0x80000002u)), QVariant()});
    for (const TableInfo& info : infos)
        catalog.rows.push_back({info.definitionPage, 0, info.table->name, 1, 0, QVariant()});

    TableInfo catalogInfo;
    catalogInfo.table = &catalog;
    catalogInfo.definitionPage = 2;
    // Writes the rows of one table, the catalog included, and records the row count, next
    // automatic number and data pages in info.
    auto fill = [&](TableInfo& info) {
        const Table& t = *info.table;
        const Layout l = LayOut(t.columns);
        PageFiller filler(pages, quint32(info.definitionPage));
        // A filler of its own keeps the data of moved rows off the pages that hold their pointers.
        PageFiller movedFiller(pages, quint32(info.definitionPage));  // the moved rows' data, on later pages
        auto listed = [](const std::vector<int>& list, int i) {
            return std::find(list.begin(), list.end(), i) != list.end();
        };
        qint64 maxAuto = 0;
        std::vector<std::pair<quint32, QByteArray>> moved;  // pointer row, data
        for (int r = 0; r < int(t.rows.size()); ++r) {
            const QVariantList& values = t.rows[size_t(r)];
            const QByteArray row = Row(pages, t.columns, l, values);
            const bool isMoved = listed(t.movedRows, r);
            // The deleted flag wins if a row is listed as both deleted and moved.
            const quint32 flags = listed(t.deletedRows, r) ? kDeletedRow : isMoved ? kMovedRow : 0;
            quint32 pointer = 0;
            // A moved row leaves four zero bytes in its place, to be overwritten with the pointer
            // once its data has been placed.
            if (!filler.Add(isMoved ? QByteArray(4, '\0') : row, flags, &pointer)) {
                if (error)
                    *error = QStringLiteral("a row of %1 does not fit a page").arg(t.name);
                return false;
            }
            if (isMoved)
                moved.emplace_back(pointer, row);
            // Deleted rows take up space on the page but count neither as rows nor towards the
            // highest automatic number.
            if (flags == kDeletedRow)
                continue;
            ++info.rows;
            for (size_t c = 0; c < t.columns.size(); ++c)
                if (t.columns[c].autoNumber && int(c) < values.size())
                    maxAuto = std::max(maxAuto, values[int(c)].toLongLong());
        }
        for (const auto& [pointerRow, data] : moved) {
            quint32 target = 0;
            if (!movedFiller.Add(data, kMovedRowData, &target)) {
                if (error)
                    *error = QStringLiteral("a row of %1 does not fit a page").arg(t.name);
                return false;
            }
            // Taken only after Add(), which may have moved the pages.
            QByteArray& page = pages.pages[pointerRow >> 8];
            // Reads back the offset entry written for the placeholder. It still carries the moved
            // flag, which the mask below removes before it is used as a position.
            const int at = int(quint8(page[kDataHeader + 2 * int(pointerRow & 0xff)])) |
                           (int(quint8(page[kDataHeader + 2 * int(pointerRow & 0xff) + 1])) << 8);
            Put32(page, at & kOffsetMask, target);
        }
        // One more than the highest number in a remaining row; a table without an automatic column
        // gets 1.
        info.nextAutoNumber = quint32(maxAuto + 1);
        // Long-value pages are not in this list, so the table's usage map leaves them out.
        info.dataPages = filler.Used();
        info.dataPages.insert(info.dataPages.end(), movedFiller.Used().begin(), movedFiller.Used().end());
        return true;
    };
    if (!fill(catalogInfo))
        return false;
    for (TableInfo& info : infos)
        if (!fill(info))
            return false;

    // Two maps a table (its pages, and its pages with free space: none), all on page 1.
    const int pageCount = int(pages.pages.size());
    // This reference stays valid because no page is added from here on.
    QByteArray& mapPage = pages.pages[1];
    mapPage = NewDataPage(0);
    int count = 0;
    int top = kPageSize;
    // Stores a map as a row on page 1, laid out as PageFiller does it, and returns its pointer.
    // The test counts the offset entry still to be written, so that maps and table cannot overlap.
    auto addMap = [&](const QByteArray& map, quint32* pointer) {
        top -= int(map.size());
        if (top < kDataHeader + 2 * (count + 1))
            return false;
        mapPage.replace(top, map.size(), map);
        Put16(mapPage, kDataHeader + 2 * count, quint32(top));
        *pointer = (1u << 8) | quint32(count);
        ++count;
        Put16(mapPage, 12, quint32(count));
        Put16(mapPage, 2, quint32(top - kDataHeader - 2 * count));
        return true;
    };
    // Both maps are stored first, because the definition contains their pointers.
    auto define = [&](const TableInfo& info, bool system) {
        quint32 usedMap = 0, freeMap = 0;
        if (!addMap(UsageMap(info.dataPages, pageCount), &usedMap) || !addMap(UsageMap({}, pageCount), &freeMap)) {
            if (error)
                *error = QStringLiteral("the usage maps do not fit one page");
            return false;
        }
        return WriteDefinition(pages.pages[size_t(info.definitionPage)], *info.table, info, system, usedMap, freeMap,
                               error);
    };
    if (!define(catalogInfo, true))
        return false;
    for (const TableInfo& info : infos)
        if (!define(info, false))
            return false;

    QByteArray& head = pages.pages[0];
    head[1] = 0x01;
    // Fifteen characters and the terminating zero.
    head.replace(4, 16, QByteArray("Standard Jet DB", 16));
    Put32(head, 0x14, 1);  // Jet 4
    Put16(head, 0x3c, 1252);
    Put32(head, 0x6e, 0x409);
    // Covers the bytes from 0x18 up to 0x97, so the values at 0x3c and 0x6e have to be in place
    // before this. The name and the version number lie ahead of that range and stay readable.
    Rc4(QByteArray("\xc7\xda\x39\x6b", 4), head.data() + 0x18, 128);

    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // leaves an existing file as it was. A failed write is remembered and makes commit() return
    // false.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    for (const QByteArray& p : pages.pages)
        file.write(p);
    return file.commit();
}

}  // namespace JetTest
