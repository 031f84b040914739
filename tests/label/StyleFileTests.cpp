// The style file: its bytes, round trips, the refusal of damaged and hostile files without touching
// what was open, and writes that never lose the old file.
#include "label/state/LibraryState.h"
#include "label/stylefile/basDesignFileIO.h"
#include "platform/base/ErrObject.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QBuffer>

#include <gtest/gtest.h>

using namespace DvLBL2;

namespace {

// Writes a text the way the style file stores it: the number of bytes in two bytes, then the
// bytes, with no terminator. "Cals" becomes 04 00 43 61 6c 73. The cast keeps 16 bits of the size,
// so the text must stay below 65536 bytes.
void PutText(QByteArray& b, const QByteArray& text) {
    const quint16 n = static_cast<quint16>(text.size());
    b.append(reinterpret_cast<const char*>(&n), 2);
    b.append(text);
}

// Appends the value's bytes as they lie in memory, so T decides how many are written. Callers name
// T, as in Put<qint16>(b, 1), because a bare 1 is an int and would take four bytes instead of two.
template <typename T>
void Put(QByteArray& b, T v) {
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

class StyleFile : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLibraryState();
        EditionCode = 2;
    }

    // A layout with one item of every kind.
    std::shared_ptr<CDesignSheet> Filled(const QString& name) {
        // The layout joins the global collection and is also returned, so a caller can still
        // change it before saving.
        auto sheet = DesignSheets->Add(0, name, name);
        sheet->Comment = QStringLiteral("コメント");
        sheet->PosName = QStringLiteral("標準印刷位置");
        sheet->PrtMode = 1;
        sheet->PrtPosiX = 5953;
        sheet->Margin->X = -113;
        sheet->Margin->y = 567;
        auto page = sheet->DPages->Item(1);
        page->PicFilePath = QStringLiteral("/tmp/back.png");
        page->PicFileZoom = 10.5f;
        page->LblNum = 3;
        auto label = page->Labels.Add();
        label->Text = QStringLiteral("ラベル");
        label->Move(100, 200, 3000, 400);
        label->Equal = true;
        label->Align = 4;
        label->BorderStyle = 3;
        label->Font->SIZE = 10.5f;
        label->Font->Bold = true;
        auto data = page->Datas.Add();
        data->shNo = 2;
        data->dtNo = 3;
        data->StartRow = 2;
        data->WordWrap = true;
        auto line = page->Lines.Add();
        line->Move(500, 300, 200, 900);
        line->BorderStyle = 4;
        line->BorderWidth = 20;
        auto square = page->Squares.Add();
        square->Shape = 1;
        square->Pattern = 7;
        square->Move(10, 20, 30, 40);
        auto cir = page->Cirs.Add();
        cir->rd = 1000;
        cir->StAn = 1.57f;
        cir->EdAn = 4.712389f;
        auto pic = page->Pics.Add();
        // Width and height differ, so swapping them would show. The image goes through a PNG file
        // because the picture is loaded from a path.
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString png = DvTest::TempDir() + QStringLiteral("/p.png");
        image.save(png);
        pic->Pic = LabelPicture::FromFile(png);
        pic->PicZoom = 2;
        return sheet;
    }
};

// The header takes ten bytes: the counted text "Cals", then the version as two 16-bit numbers, 1
// and 0. A text's count is in bytes and not in characters, so three Japanese characters count as
// 6.
TEST_F(StyleFile, EmptyFileHasTheHeaderAndTextsAreCountedCp932) {
    const QByteArray bytes = basDesignFileIO::StyleFileBytes(*DesignSheets, LabelDataAll, 2);
    EXPECT_EQ(bytes.left(10).toHex(), QByteArray("040043616c7301000000"));
    Filled(QStringLiteral("A"));
    const QByteArray withLabel = basDesignFileIO::StyleFileBytes(*DesignSheets, LabelDataAll, 2);
    // "ラベル" as the count 6 and its six Shift_JIS bytes.
    EXPECT_TRUE(withLabel.contains(QByteArray::fromHex("060083898378838b")));
}

// The file is read into a reset library, so the values checked must come from it. The second save
// covers what is not checked one by one: a stored property that the load lost or altered would
// change the bytes.
TEST_F(StyleFile, RoundTripKeepsEveryStoredProperty) {
    Filled(QStringLiteral("レイアウトA"));
    LabelDataAll.AddressCount = 2;
    LabelDataAll.Koji.KojiAddress.Codes = {QStringLiteral("13101"), QStringLiteral("13102")};
    LabelDataAll.Koji.KojiAddress.Names = {QStringLiteral("千代田区"), QStringLiteral("中央区")};
    LabelDataAll.Koji.KojiName = {QStringLiteral("業務"), true};
    LabelDataAll.Disc.Reserve[9] = QStringLiteral("予備十");
    const QString path = DvTest::TempDir() + QStringLiteral("/a.tld");
    ASSERT_TRUE(basDesignFileIO::Save_Style_File(path));
    const QByteArray first = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ResetLibraryState();
    EditionCode = 2;
    ASSERT_TRUE(basDesignFileIO::CheckStyleFile(path));
    ASSERT_TRUE(basDesignFileIO::Load_Style_File(path));
    EXPECT_EQ(CurrentStyleFile, path);
    auto sheet = DesignSheets->Item(QStringLiteral("レイアウトA"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Margin->X, -113);
    EXPECT_EQ(sheet->PrtPosiX, 5953);
    auto page = sheet->DPages->Item(1);
    EXPECT_FLOAT_EQ(page->PicFileZoom, 10.5f);
    EXPECT_EQ(page->Labels.Item(1)->Text, QStringLiteral("ラベル"));
    EXPECT_TRUE(page->Labels.Item(1)->Equal);
    EXPECT_FALSE(page->Labels.Item(1)->Selected);
    // The line runs from (500, 300) to (200, 900). Its left is one less than the smaller x, 200 -
    // 1 = 199, and its height is one more than the difference in y, 600 + 1 = 601.
    EXPECT_EQ(page->Lines.Item(1)->Left(), 199);
    EXPECT_EQ(page->Lines.Item(1)->Height(), 601);
    ASSERT_TRUE(page->Pics.Item(1)->Pic);
    EXPECT_EQ(page->Pics.Item(1)->Pic->Image().size(), QSize(3, 2));
    EXPECT_EQ(LabelDataAll.Koji.KojiAddress.Names.value(1), QStringLiteral("中央区"));
    EXPECT_EQ(LabelDataAll.Disc.Reserve[9], QStringLiteral("予備十"));
    // Written again, the file is the same byte for byte.
    const QString again = DvTest::TempDir() + QStringLiteral("/b.tld");
    ASSERT_TRUE(basDesignFileIO::Save_Style_File(again));
    QFile f(again);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), first);
}

TEST_F(StyleFile, FileWithoutLayoutsIsWrittenAndRead) {
    const QString path = DvTest::TempDir() + QStringLiteral("/none.tld");
    ASSERT_TRUE(basDesignFileIO::Save_Style_File(path));
    // Added after the save, so the load has to remove it; a load that merely added layouts would
    // leave a count of 1.
    Filled(QStringLiteral("X"));
    ASSERT_TRUE(basDesignFileIO::Load_Style_File(path));
    EXPECT_EQ(DesignSheets->Count(), 0);
}

TEST_F(StyleFile, ForeignPictureBlockIsKeptUnchanged) {
    auto sheet = Filled(QStringLiteral("P"));
    auto pic = sheet->DPages->Item(1)->Pics.Item(1);
    pic->Pic = LabelPicture::FromBlock(QByteArray("FOREIGN-PROPERTY-BAG"));
    // A block that cannot be read as a picture is held as opaque bytes. This is checked before
    // saving, as otherwise the round trip could pass without testing such a block.
    ASSERT_TRUE(pic->Pic && pic->Pic->IsOpaque());
    const QString path = DvTest::TempDir() + QStringLiteral("/o.tld");
    ASSERT_TRUE(basDesignFileIO::Save_Style_File(path));
    ASSERT_TRUE(basDesignFileIO::Load_Style_File(path));
    auto read = DesignSheets->Item(1)->DPages->Item(1)->Pics.Item(1)->Pic;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ToBlock(), QByteArray("FOREIGN-PROPERTY-BAG"));
}

TEST_F(StyleFile, DuplicateLayoutNameIsDropped) {
    Filled(QStringLiteral("A"));
    // The layout is added under "B" and renamed afterwards, which changes its own name but not its
    // entry in the name list. That entry is therefore patched in the bytes, by one of the same
    // length, so that both places say "a". The load takes this as equal to "A".
    auto second = DesignSheets->Add(0, QStringLiteral("B"), QStringLiteral("B"));
    second->Name = QStringLiteral("a");
    QByteArray bytes = basDesignFileIO::StyleFileBytes(*DesignSheets, LabelDataAll, 2);
    // The name list says "A" and "a": equal keys.
    bytes.replace(QByteArray::fromHex("010042"), QByteArray::fromHex("010061"));
    const QString path = DvTest::WriteFile(QStringLiteral("dup.tld"), bytes);
    ASSERT_TRUE(basDesignFileIO::Load_Style_File(path));
    EXPECT_EQ(DesignSheets->Count(), 1);
}

// A layout is open beforehand, so a refused load can be seen to leave it, and the empty current
// file name, as they were.
TEST_F(StyleFile, DamagedFilesAreRefusedAndChangeNothing) {
    Filled(QStringLiteral("A"));
    const QByteArray good = basDesignFileIO::StyleFileBytes(*DesignSheets, LabelDataAll, 2);
    // A valid start of a file, up to where a counted text follows. The case that adds ffff
    // announces 65535 bytes of text and supplies none.
    QByteArray head;
    PutText(head, "Cals");
    Put<qint16>(head, 1);
    Put<qint16>(head, 0);
    Put<qint32>(head, 2);
    const QByteArray emptyData = [] {
        CDesignSheets none;
        LabelData data;
        return basDesignFileIO::StyleFileBytes(none, data, 2);
    }();
    // The label data of an empty file ends 4 + 14 bytes (count 0 and an empty name list) from its end.
    const QByteArray dataPart = emptyData.left(emptyData.size() - 14);
    // Appends a layout count and the head of the name list: its dimensions, its length and its
    // lower bound. These are 4 + 2 + 4 + 4 = 14 bytes, as many as dataPart leaves out, so (0, 1,
    // 0, 0) has the length of the empty file and the cases depart from it.
    auto withLayouts = [&](qint32 count, qint16 dims, qint32 m, qint32 lower) {
        QByteArray b = dataPart;
        Put<qint32>(b, count);
        Put<qint16>(b, dims);
        Put<qint32>(b, m);
        Put<qint32>(b, lower);
        return b;
    };
    // In the case above 32767 the list length is 40000 too, so the refusal cannot be put down to a
    // count that disagrees with its list. That disagreement has a case of its own, with 1 against
    // 0.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"truncated", good.left(good.size() - 5)},
        {"negative layout count", withLayouts(-1, 1, 0, 0)},
        {"layout count above 32767", withLayouts(40000, 1, 40000, 0)},
        {"count unequal to its list", withLayouts(1, 1, 0, 0)},
        {"two-dimensional list", withLayouts(0, 2, 0, 0)},
        {"lower bound 1", withLayouts(0, 1, 0, 1)},
        {"huge list", withLayouts(0, 1, 0x7fffffff, 0)},
        {"text beyond the end", head + QByteArray::fromHex("ffff")},
    };
    for (const auto& c : cases) {
        const QString path = DvTest::WriteFile(QStringLiteral("bad.tld"), c.bytes);
        // Taken before the load so that the messages read after it belong to this case.
        DvTest::ShownMessages();
        EXPECT_FALSE(basDesignFileIO::Load_Style_File(path)) << c.what;
        EXPECT_EQ(DesignSheets->Count(), 1) << c.what;
        EXPECT_TRUE(CurrentStyleFile.isEmpty()) << c.what;
        const QStringList shown = DvTest::ShownMessages();
        ASSERT_FALSE(shown.isEmpty()) << c.what;
        EXPECT_EQ(shown.last(), QStringLiteral("スタイルファイルが壊れています。")) << c.what;
    }
}

// Ten bytes of header are enough for this check. Signature and file ending are compared without
// regard to case. A different ending or a missing file is refused silently, whereas a wrong
// version or signature is explained to the user.
TEST_F(StyleFile, CheckRefusesOtherKindsAndVersions) {
    auto file = [](const QByteArray& sig, qint16 major, qint16 minor, const QString& name) {
        QByteArray b;
        PutText(b, sig);
        Put<qint16>(b, major);
        Put<qint16>(b, minor);
        return DvTest::WriteFile(name, b);
    };
    DvTest::ShownMessages();
    EXPECT_TRUE(basDesignFileIO::CheckStyleFile(file("cals", 1, 0, QStringLiteral("a.TLD"))));
    EXPECT_FALSE(basDesignFileIO::CheckStyleFile(file("Cals", 1, 0, QStringLiteral("a.tld.bak"))));
    EXPECT_FALSE(basDesignFileIO::CheckStyleFile(DvTest::TempDir() + QStringLiteral("/missing.tld")));
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
    const QString newer = QStringLiteral(
        "このファイルは、現在使用しているシステムより新しいシステムで作成されているので読み込めません。");
    const QString older =
        QStringLiteral("このファイルは、現在使用しているシステムより古いシステムで作成されているので読み込めません。");
    // The major number decides first, and the minor one counts when the majors agree: 0.9 is older
    // than 1.0 although its minor number is larger, and 1.1 is newer.
    const struct {
        QByteArray sig;
        qint16 major, minor;
        QString message;
    } cases[] = {{"Cals", 1, 1, newer}, {"Cals", 2, 0, newer}, {"Cals", 0, 9, older}, {"Cals", 1, -1, older}};
    for (const auto& c : cases) {
        EXPECT_FALSE(basDesignFileIO::CheckStyleFile(file(c.sig, c.major, c.minor, QStringLiteral("v.tld"))));
        EXPECT_EQ(DvTest::ShownMessages().last(), c.message);
    }
    // The first four letters are right, but the whole counted text has to match. The message
    // begins with the path of the refused file.
    const QString five = file("Calsx", 1, 0, QStringLiteral("s.tld"));
    EXPECT_FALSE(basDesignFileIO::CheckStyleFile(five));
    EXPECT_EQ(DvTest::ShownMessages().last(), five + QStringLiteral("はスタイルファイルではありません。"));
}

TEST_F(StyleFile, FailedWriteLeavesTheOldFile) {
    const QString folder = DvTest::TempDir() + QStringLiteral("/ro");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Glblstl.tld");
    Filled(QStringLiteral("A"));
    ASSERT_TRUE(basDesignFileIO::Save_Style_File(path));
    // A text longer than its 16-bit count fails the save before the file is touched.
    DesignSheets->Clear();
    // Each of the 40000 characters takes two bytes in code page 932, so the text needs 80000
    // bytes, and a 16-bit count ends at 65535.
    Filled(QStringLiteral("B"))->Comment = QString(40000, QChar(0x3042));
    EXPECT_FALSE(basDesignFileIO::Save_Style_File(path));
    // Drops layout "B" from memory, so the "A" found below can come only from the file.
    ResetLibraryState();
    ASSERT_TRUE(basDesignFileIO::Load_Style_File(path));
    ASSERT_EQ(DesignSheets->Count(), 1);
    EXPECT_TRUE(DesignSheets->Item(QStringLiteral("A")));
}

// Halves go to the even neighbour: 2.5 gives 2 and -3.5 gives -4. Infinity, a value that is no
// number, and 3e9, which is beyond the 32-bit limit of 2147483647, all give 0.
TEST_F(StyleFile, RealsOutsideTheRangeReadAsZero) {
    EXPECT_EQ(basDesignFileIO::WholeTwips(2.5f), 2);
    EXPECT_EQ(basDesignFileIO::WholeTwips(-3.5f), -4);
    EXPECT_EQ(basDesignFileIO::WholeTwips(std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(basDesignFileIO::WholeTwips(std::nanf("")), 0);
    EXPECT_EQ(basDesignFileIO::WholeTwips(3e9f), 0);
}

}  // namespace
