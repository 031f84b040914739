/*
 * Pins down the record collections behind the data check: the log of findings, the info records
 * keyed by id or by text, and the photographs kept in packed form. A collection hands out shared
 * pointers, so a record can be changed through the pointer and can outlive the collection it came
 * from. Positions count from 1, and a failed lookup or a refused add gives a null pointer. The
 * text-keyed collections also set a number on Err, which lies outside them and is therefore
 * cleared around those steps.
 */
#include "datacheck/engine/CDrawingInfo2.h"
#include "datacheck/engine/CErrorLogs.h"
#include "datacheck/engine/CFile.h"
#include "datacheck/engine/COrgFileInfo2.h"
#include "datacheck/engine/CPicInfo2.h"
#include "datacheck/engine/CReportInfo.h"
#include "platform/base/ErrObject.h"
#include "datacheck/engine/basXMLString.h"

#include <gtest/gtest.h>

using namespace DvDCD2;

TEST(Findings, AddByMaskGivesOneRecordPerBitInRisingOrder) {
    struct Case {
        qint32 mask;
        QList<qint32> types;
    };
    // Bits 0 to 24 each stand for one finding type, and a record's type is the bit's own value: 1
    // + 8 + 512 = 521 gives three records, 1, 8 and 512. Higher bits are dropped, the sign bit
    // included, so 0x3000000 leaves just 0x1000000.
    const Case cases[] = {
        {0, {}},
        {1 + 8 + 512, {1, 8, 512}},
        {static_cast<qint32>(0x82000000u), {}},  // only bits above 2^24
        {0x1000000 | 0x2000000, {0x1000000}},
    };
    for (const Case& c : cases) {
        CErrorLogs logs;
        logs.AddByMask(5, 6, 7, c.mask, "k1", "k2", "k3", "k4");
        // A wrong count ends the test here; going on would dereference the null pointer that Item
        // gives past the end.
        ASSERT_EQ(logs.Count(), c.types.size()) << c.mask;
        for (int i = 0; i < c.types.size(); ++i) {
            const auto r = logs.Item(i + 1);
            EXPECT_EQ(r->ErrType(), c.types[i]);
            EXPECT_EQ(r->ErrMessage(), basXMLString::GetErrorMessage(c.types[i]));
            EXPECT_FALSE(r->ErrMessage().isEmpty());
            EXPECT_TRUE(r->ErrCustomMessage().isEmpty());
            EXPECT_EQ(r->ErrTagID(), 5);
            EXPECT_EQ(r->ErrSubTagID(), 6);
            EXPECT_EQ(r->ErrInfoID(), 7);
            EXPECT_EQ(r->ErrKubun4(), QStringLiteral("k4"));
        }
    }
    CErrorLogs all;
    // 0x1FFFFFF has bits 0 to 24 set, so 25 records follow and the last one has type 2^24 =
    // 0x1000000.
    all.AddByMask(1, 0, 0, 0x1FFFFFF);
    ASSERT_EQ(all.Count(), 25);
    EXPECT_EQ(all.Item(25)->ErrType(), 0x1000000);
    EXPECT_EQ(all.Item(1)->ErrMessage(), QStringLiteral("入力されていません。"));
}

TEST(Findings, AddReturnsTheSharedRecordAndKeepsOrder) {
    CErrorLogs logs;
    auto empty = logs.Add();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->ErrTagID(), 0);
    EXPECT_EQ(empty->ErrType(), 0);
    EXPECT_TRUE(empty->ErrCustomMessage().isEmpty());
    // The log keeps this very record, so what is set through the returned pointer shows up in
    // Item(1).
    empty->SetErrType(99);
    empty->SetErrCustomMessage("text");
    EXPECT_EQ(logs.Item(1)->ShownMessage(), QStringLiteral("text"));
    logs.Add(2, 0, 0, 99, "second");
    QStringList order;
    for (const auto& r : logs)
        order << r->ErrCustomMessage();
    EXPECT_EQ(order, QStringList({"text", "second"}));
    EXPECT_FALSE(logs.Item(0));
    EXPECT_FALSE(logs.Item(3));
    logs.Remove(1);
    EXPECT_EQ(logs.Item(1)->ErrCustomMessage(), QStringLiteral("second"));
    logs.Clear();
    EXPECT_EQ(logs.Count(), 0);
}

TEST(InfoRecords, IdKeyedCollectionsKeepTheFirstRecordOfAnId) {
    CReportInfos reports;
    auto first = reports.Add(7);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Key, QStringLiteral("K7"));
    EXPECT_EQ(first->ReportID, 7);
    // A second add under the same id is refused with a null pointer and leaves the first record in
    // place, as the count of 1 below confirms.
    EXPECT_FALSE(reports.Add(7));
    EXPECT_EQ(reports.Item(QStringLiteral("K7")), reports.Item(1));
    EXPECT_FALSE(reports.Item(QStringLiteral("K8")));
    EXPECT_FALSE(reports.Item(2));
    reports.Remove(QStringLiteral("K8"));  // nothing happens
    EXPECT_EQ(reports.Count(), 1);
    EXPECT_TRUE(first->OrgFileInfo);
}

TEST(InfoRecords, TextKeyedCollectionsReportBadKeysToTheCaller) {
    Err::Clear();
    COrgFileInfo2s files;
    EXPECT_FALSE(files.Item(QStringLiteral("missing")));
    EXPECT_EQ(Err::Number(), 5);
    Err::Clear();

    CFiles list;
    // An empty name acts as no key, so it can be added twice without a clash; with A.PDF that
    // makes the 3 counted below.
    EXPECT_TRUE(list.Add(QString(), 1, 0));
    EXPECT_TRUE(list.Add(QString(), 1, 0));
    EXPECT_TRUE(list.Add(QStringLiteral("A.PDF"), 2, 10));
    // Keys are compared without regard to case, so a.pdf clashes with A.PDF; the refused add
    // reports 457 and adds nothing.
    EXPECT_FALSE(list.Add(QStringLiteral("a.pdf"), 2, 10));
    EXPECT_EQ(Err::Number(), 457);
    Err::Clear();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(QStringLiteral("A.PDF"))->MediaNo, 2);
}

TEST(InfoRecords, DrawingLayersAndPhotoCollectionsExistOnFirstUse) {
    CDrawingInfo2 drawing;
    auto layers = drawing.Layers();
    ASSERT_TRUE(layers);
    EXPECT_EQ(layers->Count(), 0);
    EXPECT_EQ(drawing.Layers(), layers);
    layers->Add(1)->AddLayerName = QStringLiteral("S-BGD");
    layers->Add(2);
    layers->Clear();
    EXPECT_EQ(layers->Count(), 0);

    CPicInfo2 photo;
    EXPECT_EQ(photo.DraFiles->Count(), 0);
    EXPECT_EQ(photo.FolderNote->Count(), 0);
    EXPECT_EQ(photo.ShootNote->Count(), 0);
    EXPECT_EQ(photo.ManagedNote->Count(), 0);
    EXPECT_EQ(photo.PicInfoNote->Count(), 0);
    EXPECT_EQ(photo.FlagsInputChk, 0);
    EXPECT_EQ(photo.FlagsXMLExport, 1);
}

// Files kept in their collection's blocks: places of dropped records are taken again, and a record
// held after its collection is gone stays whole.
TEST(InfoRecords, RecordsOutliveTheirCollectionAndDroppedPlacesAreReused) {
    std::shared_ptr<CFile> file;
    {
        CFiles files;
        for (qint32 id = 1; id <= 3000; ++id)
            files.Add(QStringLiteral("P%1.JPG").arg(id));
        for (qint32 id = 1; id <= 3000; id += 2)
            files.Remove(QStringLiteral("P%1.JPG").arg(id));
        // A bare address, kept for comparison and not dereferenced; a shared pointer here would
        // keep the place occupied.
        const CFile* dropped = nullptr;
        {
            auto scratch = files.Add(QStringLiteral("S1.JPG"));
            dropped = scratch.get();
            // The place is free only when the inner block ends and scratch lets go of the record,
            // so S2 has to be added after it. With the 1500 even ids, S2 makes 1501.
            files.Remove(QStringLiteral("S1.JPG"));
        }
        EXPECT_EQ(files.Add(QStringLiteral("S2.JPG")).get(), dropped);
        EXPECT_EQ(files.Count(), 1501);
        file = files.Item(QStringLiteral("p2998.jpg"));
    }
    ASSERT_TRUE(file);
    EXPECT_EQ(file->FileName, QStringLiteral("P2998.JPG"));
}

// Photographs are packed as the next is added: every field, note and drawing reads back the same,
// keys and positions follow removals, and a copy read back outlives its collection.
TEST(InfoRecords, PhotographsReadBackWholeFromTheirPackedForm) {
    // Chooses values that a packed form could spoil: a negative number, one too wide for 32 bits
    // (2^40), a zero flag, an empty note and text of each UTF-8 length. The id is worked into
    // several fields, so a mix-up between records shows.
    const auto fill = [](CPicInfo2& r, qint32 id) {
        r.SerialNo = QString::number(id);
        r.PicFileName = QStringLiteral("P%1.JPG").arg(id, 7, 10, QLatin1Char('0'));
        r.PicFileTitle = QStringLiteral("施工状況%1").arg(id);
        r.PicFileSize = QVariant(qlonglong(id) * 100000);
        r.PicFileRotate = -90;
        r.FolderID = qint64(1) << 40;
        r.Folder5RTF = QStringLiteral("{\\rtf1 写真}");
        r.FlagsPrint2 = 0;
        r.OldOrderNote = QStringLiteral("old é");  // one character past ASCII
        // U+07FF is the last character of two UTF-8 bytes, U+0800 the first of three and U+FFFF
        // the last of three; the first kanji lies outside the 16-bit range and takes two QChars.
        r.PicFileNote =
            QStringLiteral("𠮷野家 ß") + QChar(0x7FF) + QChar(0x800) + QChar(0xFFFF);  // four bytes and edges
        r.ShootNote->Add()->Note = QStringLiteral("north") + QChar(0x7F);
        r.ShootNote->Add()->Note = QString();
        auto d = r.DraFiles->Add();
        d->DraFileName = QStringLiteral("D%1.JPG").arg(id);
        d->DraFileMIME = QStringLiteral("image/jpeg");
    };
    // An ASSERT in this lambda leaves the lambda and not the test; it keeps the loops from
    // indexing a shorter list.
    const auto same = [](const CPicInfo2& a, const CPicInfo2& b) {
        EXPECT_EQ(a.Key, b.Key);
        EXPECT_EQ(a.picid, b.picid);
        EXPECT_EQ(a.SerialNo, b.SerialNo);
        EXPECT_EQ(a.PicFileName, b.PicFileName);
        EXPECT_EQ(a.PicFileTitle, b.PicFileTitle);
        EXPECT_EQ(a.PicFileSize, b.PicFileSize);
        EXPECT_EQ(a.PicFileRotate, b.PicFileRotate);
        EXPECT_EQ(a.FolderID, b.FolderID);
        EXPECT_EQ(a.Folder5RTF, b.Folder5RTF);
        EXPECT_EQ(a.FlagsPrint1, b.FlagsPrint1);
        EXPECT_EQ(a.FlagsPrint2, b.FlagsPrint2);
        EXPECT_EQ(a.OldOrderNote, b.OldOrderNote);
        EXPECT_EQ(a.PicFileNote, b.PicFileNote);
        ASSERT_EQ(a.ShootNote->Count(), b.ShootNote->Count());
        for (qint32 i = 1; i <= a.ShootNote->Count(); ++i)
            EXPECT_EQ(a.ShootNote->Item(i)->Note, b.ShootNote->Item(i)->Note);
        EXPECT_EQ(a.FolderNote->Count(), b.FolderNote->Count());
        ASSERT_EQ(a.DraFiles->Count(), b.DraFiles->Count());
        for (qint32 i = 1; i <= a.DraFiles->Count(); ++i) {
            EXPECT_EQ(a.DraFiles->Item(i)->DraFileName, b.DraFiles->Item(i)->DraFileName);
            EXPECT_EQ(a.DraFiles->Item(i)->DraFileMIME, b.DraFiles->Item(i)->DraFileMIME);
        }
    };
    std::shared_ptr<CPicInfo2> kept;
    {
        CPicInfo2s photos;
        // A record has to be filled before the next add, since that add packs it.
        for (qint32 id = 1; id <= 3000; ++id)
            fill(*photos.Add(id), id);
        EXPECT_FALSE(photos.Add(7));
        for (qint32 id = 1; id <= 3000; id += 2)
            photos.Remove(QStringLiteral("K") + QString::number(id));
        photos.Remove(QStringLiteral("K01"));  // no key: "K" and the id as written
        EXPECT_EQ(photos.Count(), 1500);
        EXPECT_TRUE(photos.HasKey(QStringLiteral("k2998")));
        EXPECT_FALSE(photos.HasKey(QStringLiteral("K2999")));
        EXPECT_FALSE(photos.Item(0));
        EXPECT_FALSE(photos.Item(QStringLiteral("K3001")));
        CPicInfo2 expected;
        expected.Key = QStringLiteral("K2998");
        expected.picid = 2998;
        fill(expected, 2998);
        kept = photos.Item(QStringLiteral("K2998"));
        ASSERT_TRUE(kept);
        same(*kept, expected);
        // With the odd ids gone, position n holds id 2n, so 1499 gives 2998.
        EXPECT_EQ(photos.Item(1499)->picid, 2998);
        // The record added last is the one handed out; a change to it is kept when it is packed.
        auto last = photos.Add(5002);
        // Until another record is added, a lookup of the last one gives the same object and not an
        // unpacked copy.
        EXPECT_EQ(photos.Item(QStringLiteral("K5002")), last);
        last->Place = QStringLiteral("橋");
        photos.Add(5001);  // ids out of order are found all the same
        EXPECT_EQ(photos.Item(QStringLiteral("K5002"))->Place, QStringLiteral("橋"));
        EXPECT_EQ(photos.Item(QStringLiteral("K5001"))->picid, 5001);
        EXPECT_EQ(photos.Item(QStringLiteral("K2998"))->picid, 2998);
        EXPECT_EQ(photos.Count(), 1502);
        // A lone surrogate reads back as QString::toUtf8 writes it.
        const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
        photos.Add(5003)->Place = lone;
        // This add forces 5003 into its packed form; without it the lookup below would read the
        // record as it was handed out.
        photos.Add(5004);
        EXPECT_EQ(photos.Item(QStringLiteral("K5003"))->Place, QString::fromUtf8(lone.toUtf8()));
        photos.Remove(QStringLiteral("K5003"));
        photos.Remove(QStringLiteral("K5004"));
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->PicFileName, QStringLiteral("P0002998.JPG"));
    // fill put in two notes, so a third shows that the copy can still be changed after its
    // collection is gone.
    kept->ShootNote->Add()->Note = QStringLiteral("south");
    EXPECT_EQ(kept->ShootNote->Count(), 3);
}
