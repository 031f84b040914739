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
    const Case cases[] = {
        {0, {}},
        {1 + 8 + 512, {1, 8, 512}},
        {static_cast<qint32>(0x82000000u), {}},  // only bits above 2^24
        {0x1000000 | 0x2000000, {0x1000000}},
    };
    for (const Case& c : cases) {
        CErrorLogs logs;
        logs.AddByMask(5, 6, 7, c.mask, "k1", "k2", "k3", "k4");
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
    EXPECT_TRUE(list.Add(QString(), 1, 0));
    EXPECT_TRUE(list.Add(QString(), 1, 0));
    EXPECT_TRUE(list.Add(QStringLiteral("A.PDF"), 2, 10));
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

// Records kept in their collection's blocks: places of dropped records are taken again, and a record
// held after its collection is gone stays whole.
TEST(InfoRecords, RecordsOutliveTheirCollectionAndDroppedPlacesAreReused) {
    std::shared_ptr<CPicInfo2> kept;
    std::shared_ptr<CFile> file;
    {
        CPicInfo2s photos;
        CFiles files;
        for (qint32 id = 1; id <= 3000; ++id) {
            auto record = photos.Add(id);
            ASSERT_TRUE(record);
            record->PicFileName = QStringLiteral("P%1.JPG").arg(id);
            files.Add(record->PicFileName);
        }
        for (qint32 id = 1; id <= 3000; id += 2)
            photos.Remove(QStringLiteral("K") + QString::number(id));
        const CPicInfo2* dropped = nullptr;
        {
            auto scratch = photos.Add(5001);
            dropped = scratch.get();
            photos.Remove(QStringLiteral("K5001"));
        }
        EXPECT_EQ(photos.Add(5002).get(), dropped);
        EXPECT_EQ(photos.Count(), 1501);
        kept = photos.Item(QStringLiteral("K2998"));
        file = files.Item(QStringLiteral("P2999.JPG"));
    }
    ASSERT_TRUE(kept && file);
    EXPECT_EQ(kept->PicFileName, QStringLiteral("P2998.JPG"));
    EXPECT_EQ(kept->DraFiles->Count(), 0);
    // Its notes and drawings, kept in the same blocks, stay usable too.
    kept->ShootNote->Add()->Note = QStringLiteral("north");
    kept->DraFiles->Add(QStringLiteral("D1"))->DraFileName = QStringLiteral("D0000001.JPG");
    EXPECT_EQ(kept->ShootNote->Item(1)->Note, QStringLiteral("north"));
    EXPECT_EQ(kept->DraFiles->Item(QStringLiteral("d1"))->DraFileName, QStringLiteral("D0000001.JPG"));
    EXPECT_EQ(file->FileName, QStringLiteral("P2999.JPG"));
}
