#include "datacheck/engine/CPicInfo2.h"

#include <algorithm>
#include <utility>

namespace DvDCD2 {

namespace {

// A drawing's fields, in the order they are packed; D is CPicInfo2Dra or const CPicInfo2Dra.
template <class Io, class D>
void DrawingFields(Io& io, D& d) {
    io.Text(d.DraFileName);
    io.Text(d.DraFileNameJP);
    io.Text(d.DraFileTitle);
    io.Text(d.DraFileNote);
    io.Text(d.DraFileMIME);
}

// Writes a record's fields as bytes.
// The bytes go into a std::string, whose appends are made inline: most fields of a record are empty
// or small numbers, a byte each.
class Packer {
public:
    explicit Packer(std::string& out) : m_out(out) {}

    template <class N>
    void Number(const N& value) {
        // Zigzag, so that a small negative number stays short, then seven bits a byte.
        const qint64 v = static_cast<qint64>(value);
        quint64 z = (quint64(v) << 1) ^ quint64(v >> 63);
        while (z >= 0x80) {
            m_out.push_back(char(z | 0x80));
            z >>= 7;
        }
        m_out.push_back(char(z));
    }
    void Text(const QString& text) {
        if (text.isEmpty()) {
            Number(0);
            return;
        }
        // The UTF-8 is written straight in: a record's texts are names, numbers and dates, and short
        // Japanese words and titles. A text with a surrogate (a character past the BMP, or a lone
        // one, which QString::toUtf8 writes its own way) goes through a UTF-8 copy of its own.
        const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype size = text.size();
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = chars[i];
            if (c >= 0xD800 && c <= 0xDFFF) {
                const QByteArray utf8 = text.toUtf8();
                Number(utf8.size());
                m_out.append(utf8.constData(), size_t(utf8.size()));
                return;
            }
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
        Number(bytes);
        const size_t at = m_out.size();
        m_out.resize(at + size_t(bytes));
        char* to = m_out.data() + at;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = chars[i];
            if (c < 0x80) {
                *to++ = char(c);
            } else if (c < 0x800) {
                *to++ = char(0xC0 | c >> 6);
                *to++ = char(0x80 | (c & 0x3F));
            } else {
                *to++ = char(0xE0 | c >> 12);
                *to++ = char(0x80 | (c >> 6 & 0x3F));
                *to++ = char(0x80 | (c & 0x3F));
            }
        }
    }
    void Variant(const QVariant& value) {
        switch (value.typeId()) {
        case QMetaType::UnknownType: Number(0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
            Number(1);
            Number(value.toLongLong());
            break;
        case QMetaType::Double:
            Number(2);
            Text(QString::number(value.toDouble(), 'g', 17));
            break;
        default:
            Number(3);
            Text(value.toString());
            break;
        }
    }
    void Lines(const CPicInfo2Lines& lines) {
        Number(lines.Count());
        for (const auto& line : lines)
            Text(line->Note);
    }
    void Drawings(const CPicInfo2Dras& drawings) {
        Number(drawings.Count());
        for (const auto& d : drawings)
            DrawingFields(*this, std::as_const(*d));
    }

private:
    std::string& m_out;
};

// Reads them back, in the same order.
class Unpacker {
public:
    explicit Unpacker(const char* at) : m_at(at) {}

    template <class N>
    void Number(N& value) {
        value = static_cast<N>(Next());
    }
    void Text(QString& text) {
        const qint64 length = Next();
        text = QString::fromUtf8(m_at, qsizetype(length));
        m_at += length;
    }
    void Variant(QVariant& value) {
        QString text;
        switch (Next()) {
        case 1: value = QVariant(qlonglong(Next())); break;
        case 2:
            Text(text);
            value = QVariant(text.toDouble());
            break;
        case 3:
            Text(text);
            value = QVariant(text);
            break;
        default: value = QVariant(); break;
        }
    }
    void Lines(CPicInfo2Lines& lines) {
        for (qint64 n = Next(); n > 0; --n)
            Text(lines.Add()->Note);
    }
    void Drawings(CPicInfo2Dras& drawings) {
        for (qint64 n = Next(); n > 0; --n)
            DrawingFields(*this, *drawings.Add());
    }

private:
    qint64 Next() {
        quint64 z = 0;
        for (int shift = 0;; shift += 7) {
            const quint8 byte = quint8(*m_at++);
            z |= quint64(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                break;
        }
        return qint64(z >> 1) ^ -qint64(z & 1);
    }

    const char* m_at;
};

// Every field of a record, in the order they are packed; R is CPicInfo2 or const CPicInfo2.
template <class Io, class R>
void Fields(Io& io, R& r) {
    io.Text(r.Key);
    io.Number(r.picid);
    io.Text(r.SerialNo);
    io.Text(r.PicFileName);
    io.Text(r.PicFileNameJP);
    io.Text(r.PicFileOrg);
    io.Variant(r.PicFileSize);
    io.Number(r.PicFileWidth);
    io.Number(r.PicFileHeight);
    io.Number(r.PicFileRotate);
    io.Text(r.MediaNo);
    io.Text(r.PicFileMIME);
    io.Text(r.PicFileNote);
    for (auto* folder : {&r.Folder1, &r.Folder2, &r.Folder3, &r.Folder4, &r.Folder5, &r.Folder1RTF, &r.Folder2RTF,
                         &r.Folder3RTF, &r.Folder4RTF, &r.Folder5RTF})
        io.Text(*folder);
    io.Number(r.FolderID);
    io.Number(r.ViewNo);
    io.Text(r.PicFileTitle);
    io.Text(r.PicFileTitleRTF);
    io.Text(r.FigFileName);
    io.Number(r.FigFileFlags);
    io.Lines(*r.FolderNote);
    io.Drawings(*r.DraFiles);
    io.Text(r.Place);
    io.Text(r.PlaceRTF);
    io.Text(r.ShootDate);
    io.Lines(*r.ShootNote);
    io.Text(r.ManagedVal);
    io.Text(r.ManagedValRTF);
    io.Number(r.ManagedTableID);
    io.Lines(*r.ManagedNote);
    io.Text(r.StateNote);
    io.Text(r.ContractorNote);
    io.Lines(*r.PicInfoNote);
    for (auto* old : {&r.OldFlag, &r.OldFilmNo, &r.OldKomaNo, &r.OldOrderNote})
        io.Text(*old);
    for (auto* flags : {&r.FlagsInputChk, &r.FlagsPrint1, &r.FlagsPrint2, &r.FlagsPrint3, &r.FlagsXMLExport})
        io.Number(*flags);
    io.Text(r.PicKeyFlags);
}

// The id a key names: "K" (either case) and the decimal id as QString::number writes it.
bool IdOfKey(const QString& key, qint32* id) {
    if (key.size() < 2 || (key[0] != QLatin1Char('K') && key[0] != QLatin1Char('k')))
        return false;
    bool ok = false;
    const QStringView digits = QStringView(key).mid(1);
    *id = digits.toInt(&ok);
    return ok && digits == QString::number(*id);
}

}  // namespace

CPicInfo2s::Record CPicInfo2s::Add(qint32 id) {
    if (Find(id) >= 0)
        return nullptr;
    PackOpen();
    if (!m_entries.empty() && id < m_entries.back().id)
        m_rising = false;
    m_open = std::make_shared<CPicInfo2>();
    m_open->Key = QStringLiteral("K") + QString::number(id);
    CPicInfo2::SetId(*m_open, id);
    m_entries.push_back(Entry{id, -1});
    return m_open;
}

void CPicInfo2s::PackOpen() {
    if (!m_open)
        return;
    m_packing.resize(0);
    Packer packer(m_packing);
    Fields(packer, std::as_const(*m_open));
    m_open.reset();
    // A record goes whole into the last block, or starts a new one (a record larger than a block
    // has one of its own).
    const qsizetype packed = qsizetype(m_packing.size());
    if (m_blocks.empty() || m_blocks.back().size() + packed > kBlockBytes) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(kBlockBytes, packed));
    }
    QByteArray& block = m_blocks.back();
    m_entries.back().at = (qint64(m_blocks.size() - 1) << 32) | block.size();
    block.append(m_packing.data(), packed);
}

CPicInfo2s::Record CPicInfo2s::Unpack(const Entry& entry) const {
    if (entry.at < 0)
        return m_open;
    auto record = std::make_shared<CPicInfo2>();
    Unpacker unpacker(m_blocks[size_t(entry.at >> 32)].constData() + (entry.at & 0xFFFFFFFF));
    Fields(unpacker, *record);
    return record;
}

qsizetype CPicInfo2s::Find(qint32 id) const {
    if (m_rising) {
        const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                         [](const Entry& e, qint32 wanted) { return e.id < wanted; });
        return it != m_entries.end() && it->id == id ? it - m_entries.begin() : -1;
    }
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    return it != m_entries.end() ? it - m_entries.begin() : -1;
}

CPicInfo2s::Record CPicInfo2s::Item(qint32 index) const {
    if (index < 1 || index > Count())
        return nullptr;
    return Unpack(m_entries[size_t(index - 1)]);
}

CPicInfo2s::Record CPicInfo2s::Item(const QString& key) const {
    qint32 id = 0;
    const qsizetype position = IdOfKey(key, &id) ? Find(id) : -1;
    return position < 0 ? nullptr : Unpack(m_entries[size_t(position)]);
}

bool CPicInfo2s::HasKey(const QString& key) const {
    qint32 id = 0;
    return IdOfKey(key, &id) && Find(id) >= 0;
}

void CPicInfo2s::RemoveAt(qsizetype position) {
    if (position < 0)
        return;
    if (m_entries[size_t(position)].at < 0)
        m_open.reset();
    m_entries.erase(m_entries.begin() + position);
}

void CPicInfo2s::Remove(qint32 index) {
    if (index >= 1 && index <= Count())
        RemoveAt(index - 1);
}

void CPicInfo2s::Remove(const QString& key) {
    qint32 id = 0;
    if (IdOfKey(key, &id))
        RemoveAt(Find(id));
}

void CPicInfo2s::Clear() {
    m_entries.clear();
    m_blocks.clear();
    m_open.reset();
    m_rising = true;
}

}  // namespace DvDCD2
