// The code page's own table against the C library's CP932 converter it was written from, over every
// code point and every byte pair; and Shift_JIS files read through that table end where the
// converter ended them, with its message and line.
#include "platform/xml/DvXml.h"
#include "platform/base/Cp932.h"
#include "tests/support/TestSupport.h"

#include <iconv.h>

#include <gtest/gtest.h>

namespace {

// The converter's UTF-16 unit for a byte sequence; 0xFFFD when it reads none.
char16_t ConverterDecode(iconv_t dec, const char* bytes, size_t length) {
    char out[8];
    char* in = const_cast<char*>(bytes);
    char* op = out;
    size_t left = sizeof out;
    iconv(dec, nullptr, nullptr, nullptr, nullptr);
    if (iconv(dec, &in, &length, &op, &left) == size_t(-1) || sizeof out - left != 2)
        return 0xFFFD;
    return char16_t(quint8(out[0]) | quint8(out[1]) << 8);
}

// The converter's code for a code point (lead byte high); 0 when it writes none.
quint16 ConverterEncode(iconv_t enc, char16_t codePoint) {
    char in[2] = {char(codePoint & 0xFF), char(codePoint >> 8)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t inLeft = 2, left = sizeof out;
    iconv(enc, nullptr, nullptr, nullptr, nullptr);
    if (iconv(enc, &ip, &inLeft, &op, &left) == size_t(-1))
        return 0;
    return sizeof out - left == 1 ? quint8(out[0]) : quint16(quint8(out[0]) << 8 | quint8(out[1]));
}

}  // namespace

TEST(XmlCp932, TableAgreesWithTheConverterEverywhere) {
    iconv_t dec = iconv_open("UTF-16LE", "CP932");
    iconv_t enc = iconv_open("CP932", "UTF-16LE");
    if (dec == iconv_t(-1) || enc == iconv_t(-1))
        GTEST_SKIP() << "the C library has no CP932 converter";
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        ASSERT_EQ(Cp932::Code(cp), ConverterEncode(enc, char16_t(cp))) << std::hex << quint32(cp);
    }
    for (int b = 1; b < 0x100; ++b) {
        const char one[1] = {char(b)};
        bool lossless = true;
        ASSERT_EQ(Cp932::Decode(QByteArray(one, 1), &lossless), QString(QChar(ConverterDecode(dec, one, 1))))
            << std::hex << b;
        for (int trail = 0; trail < 0x100 && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)); ++trail) {
            const char two[2] = {char(b), char(trail)};
            const QString text = Cp932::Decode(QByteArray(two, 2), &lossless);
            ASSERT_EQ(text, QString(QChar(ConverterDecode(dec, two, 2)))) << std::hex << b << " " << trail;
            ASSERT_EQ(lossless, text != QString(QChar(0xFFFD)));
        }
    }
    iconv_close(dec);
    iconv_close(enc);
}

TEST(XmlCp932, EveryCharacterReadsAcrossBlocks) {
    // Every defined pair, five times over.
    QByteArray pairs;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC && (lead <= 0x9F || lead >= 0xE0); ++trail) {
            const char two[2] = {char(lead), char(trail)};
            bool lossless = false;
            const QString c = Cp932::Decode(QByteArray(two, 2), &lossless);
            if (lossless && c != QStringLiteral("<") && c != QStringLiteral("&"))
                pairs += QByteArray(two, 2);
        }
    }
    // Pairs straddle libxml2's blocks at either offset.
    for (const QByteArray& before : {QByteArray(), QByteArray("a")}) {
        const QByteArray body = before + pairs.repeated(5);
        const QString path = DvTest::WriteFile(QStringLiteral("cp932/all.xml"),
                                               "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<r>" + body + "</r>\n");
        DvXml::Document doc;
        ASSERT_TRUE(doc.load(path)) << doc.parseError().reason.toStdString();
        EXPECT_EQ(doc.documentElement().text(), Cp932::Decode(body));
    }
}

TEST(XmlCp932, BadBytesEndTheFileWhereTheConverterDid) {
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<a>\n<b>";
    const QByteArray tail = "</b>\n</a>\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;  // empty: the file loads
        long line;
    };
    const Case cases[] = {
        {"undefined byte", head + "x\x80y" + tail, "bytes 0x80 0x79 0x3C 0x2F", 3},
        {"undefined byte above the kana", head + "x\xFDy" + tail, "bytes 0xFD 0x79 0x3C 0x2F", 3},
        {"undefined pair", head + "x\x85\x40y" + tail, "bytes 0x85 0x40 0x79 0x3C", 3},
        {"lead byte before a control", head + "x\x81 y" + tail, "bytes 0x81 0x20 0x79 0x3C", 3},
        {"lead byte before a tag", head + "xy\x81</b>\n</a>\n", "bytes 0x81 0x3C 0x2F 0x62", 3},
        {"in an attribute on the first line", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a x=\"\x80\"/>\n",
         "bytes 0x80 0x22 0x2F 0x3E", 1},
        {"after many blocks", head + QByteArray("\x82\xA0").repeated(40000) + "\x80" + tail,
         "bytes 0x80 0x3C 0x2F 0x62", 3},
        // The converter leaves a lead byte at the very end unread.
        {"lead byte at the end", head + "xy" + tail + "\x81", "", 0},
    };
    for (const Case& c : cases) {
        const QString path = DvTest::WriteFile(QStringLiteral("cp932/bad.xml"), c.bytes);
        DvXml::Document doc;
        const bool loaded = doc.load(path);
        if (!*c.reason) {
            EXPECT_TRUE(loaded) << c.name << ": " << doc.parseError().reason.toStdString();
            EXPECT_EQ(doc.documentElement().text(), QStringLiteral("xy")) << c.name;
            continue;
        }
        ASSERT_FALSE(loaded) << c.name;
        EXPECT_EQ(doc.parseError().reason,
                  QStringLiteral("input conversion failed due to input error, ") + QLatin1String(c.reason))
            << c.name;
        EXPECT_EQ(doc.parseError().line, c.line) << c.name;
    }
}

// The decoder libxml2 reads through stops where the input or the room ends, or before what is no
// character, with the counts of what it did.
TEST(XmlCp932, DecodeStopsWhereInputOrRoomEnds) {
    struct Case {
        const char* name;
        QByteArray in;
        int room;
        int read;
        QByteArray written;
        Cp932::RunEnd end;
    };
    const QByteArray a = "\x82\xA0";  // "あ", three bytes of UTF-8
    const QByteArray aUtf8 = "\xE3\x81\x82";
    const Case cases[] = {
        {"ASCII whole", "abc", 8, 3, "abc", Cp932::RunEnd::Done},
        {"ASCII without room for all", "abcdef", 4, 4, "abcd", Cp932::RunEnd::OutputFull},
        {"ASCII then a pair", "ab" + a + "c", 8, 5, "ab" + aUtf8 + "c", Cp932::RunEnd::Done},
        {"no room for a pair", "ab" + a, 4, 2, "ab", Cp932::RunEnd::OutputFull},
        {"a lead byte at the end", "ab\x82", 8, 2, "ab", Cp932::RunEnd::Incomplete},
        {"an undefined byte",
         "ab\x80"
         "c",
         8, 2, "ab", Cp932::RunEnd::Undefined},
        {"half-width kana", "\xB1z", 8, 2, "\xEF\xBD\xB1z", Cp932::RunEnd::Done},
        {"nothing", "", 0, 0, "", Cp932::RunEnd::Done},
        // Runs of ASCII longer than a word, around the bytes that end them.
        {"long ASCII around a pair", "abcdefghijk" + a + "lmnopqrstuvwxyz", 40, 28,
         "abcdefghijk" + aUtf8 + "lmnopqrstuvwxyz", Cp932::RunEnd::Done},
        {"a pair inside the first word", "abc" + a + "defghijklmnop", 40, 18, "abc" + aUtf8 + "defghijklmnop",
         Cp932::RunEnd::Done},
        {"long ASCII without room for all", "abcdefghijklmnopqrst", 11, 11, "abcdefghijk", Cp932::RunEnd::OutputFull},
        {"an undefined byte after a long run", "abcdefghijklmnopq\x80rs", 40, 17, "abcdefghijklmnopq",
         Cp932::RunEnd::Undefined},
        {"a lead byte ending a long run", "abcdefghijklmnop\x82", 40, 16, "abcdefghijklmnop",
         Cp932::RunEnd::Incomplete},
        {"no room at all", "a", 0, 0, "", Cp932::RunEnd::OutputFull},
    };
    for (const Case& c : cases) {
        QByteArray out(c.room + 1, '#');
        const Cp932::Utf8Run run =
            Cp932::DecodeToUtf8(reinterpret_cast<const unsigned char*>(c.in.constData()), int(c.in.size()),
                                reinterpret_cast<unsigned char*>(out.data()), c.room);
        EXPECT_EQ(run.read, c.read) << c.name;
        EXPECT_EQ(out.left(run.written), c.written) << c.name;
        EXPECT_EQ(run.end, c.end) << c.name;
        EXPECT_EQ(out.at(c.room), '#') << c.name << ": nothing is written past the room";
    }
}

// A character at a time, through Decode: where DecodeToUtf8 must stop, and what it must write.
Cp932::Utf8Run DecodeOneByOne(const QByteArray& in, int room, QByteArray* out) {
    Cp932::Utf8Run run;
    while (run.read < in.size()) {
        const quint8 b = quint8(in[run.read]);
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && run.read + 1 == in.size()) {
            run.end = Cp932::RunEnd::Incomplete;
            break;
        }
        bool defined = false;
        const QByteArray utf8 = Cp932::Decode(in.mid(run.read, lead ? 2 : 1), &defined).toUtf8();
        if (!defined) {
            run.end = Cp932::RunEnd::Undefined;
            break;
        }
        if (out->size() + utf8.size() > room) {
            run.end = Cp932::RunEnd::OutputFull;
            break;
        }
        out->append(utf8);
        run.read += lead ? 2 : 1;
    }
    run.written = int(out->size());
    return run;
}

TEST(XmlCp932, DecodeAsACharacterAtATime) {
    // Inputs made of ASCII runs of every length up to three words, pairs, half-width kana, and now and
    // then an undefined byte, a pair that is none or a lead byte at the end; each decoded with every
    // room up to its UTF-8 length and a little more.
    const QByteArray pieces[] = {"\x82\xA0", "\x8E\xCA", "\x81\x40", "\xB1", "\x5C", "\x7E"};
    const QByteArray ends[] = {"\x80", "\xA0", "\x82\x20", "\x82"};
    quint32 seed = 7;
    const auto next = [&seed](quint32 below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (int input = 0; input < 400; ++input) {
        QByteArray in;
        for (int piece = int(next(6)); piece >= 0; --piece) {
            for (quint32 ascii = next(25); ascii > 0; --ascii)
                in.append(char('a' + next(26)));
            in.append(pieces[next(6)]);
        }
        if (next(3) == 0)
            in.append(ends[next(4)] + "tail");
        const int longest = int(in.size()) * 3 + 2;
        for (int room = 0; room <= longest; ++room) {
            QByteArray expected;
            const Cp932::Utf8Run want = DecodeOneByOne(in, room, &expected);
            QByteArray out(room + 1, '#');
            const Cp932::Utf8Run got =
                Cp932::DecodeToUtf8(reinterpret_cast<const unsigned char*>(in.constData()), int(in.size()),
                                    reinterpret_cast<unsigned char*>(out.data()), room);
            const std::string where = in.toHex().toStdString() + " room " + std::to_string(room);
            ASSERT_EQ(got.read, want.read) << where;
            ASSERT_EQ(got.end, want.end) << where;
            ASSERT_EQ(out.left(got.written), expected) << where;
            ASSERT_EQ(out.at(room), '#') << where << ": nothing is written past the room";
        }
    }
}
