// The looks at a photo check's listed files made ahead on worker threads: each, taken in order, is
// what the same look made on the caller's thread finds, whatever the name holds.
#include "common/PathRule.h"
#include "datacheck/doccheck/ListedFileLooks.h"
#include "tests/doccheck/DocCheckTestUtil.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The photo folder with PIC/P1.JPG, PIC/P2.JPG (a text), DRA/D1.JPG and PIC/SUB (a folder).
QString WritePhotoFolder() {
    DvTest::WriteFile(QStringLiteral("looks/PHOTO/PIC/P1.JPG"), DocTest::ImageBytes(32, 24, "JPG"));
    DvTest::WriteFile(QStringLiteral("looks/PHOTO/PIC/P2.JPG"), "not a picture");
    DvTest::WriteFile(QStringLiteral("looks/PHOTO/DRA/D1.JPG"), DocTest::ImageBytes(32, 24, "JPG"));
    QDir().mkpath(DvTest::TempDir() + QStringLiteral("/looks/PHOTO/PIC/SUB"));
    return DvTest::TempDir() + QStringLiteral("/looks/PHOTO");
}

bool SameHead(const ImageHead& a, const ImageHead& b) {
    return a.file == b.file && a.jpeg == b.jpeg && a.size == b.size && a.format == b.format && a.tiff == b.tiff;
}

}  // namespace

TEST(ListedFileLooks, LooksMadeAheadAreTheCallersOwnInOrder) {
    const QString folder = WritePhotoFolder();
    const QStringList kinds = {QStringLiteral("PIC/P1.JPG"),      QStringLiteral("PIC/p1.jpg"),
                               QStringLiteral("PIC/P2.JPG"),      QStringLiteral("DRA/D1.JPG"),
                               QStringLiteral("PIC/MISSING.JPG"), QStringLiteral("PIC/../../X"),
                               QStringLiteral("PIC/SUB"),         QString()};
    // Enough names for several groups, so that the workers take them.
    QStringList names;
    for (int i = 0; i < 600; ++i)
        names.append(kinds[i % kinds.size()]);
    for (const bool heads : {true, false}) {
        SCOPED_TRACE(heads ? "heads read" : "no heads");
        PathRule::ListingScope listings(PathRule::ListingScope::Looks::Once);
        ListedFileLooks looks(folder, heads);
        for (const QString& name : names)
            looks.Add(name);
        looks.Finish();
        ASSERT_EQ(looks.Count(), names.size());
        for (qsizetype k = 0; k < names.size(); ++k) {
            const ListedFileLooks::Look expected = ListedFileLooks::LookAt(folder, names[k], heads);
            const ListedFileLooks::Look& look = looks.At(k);
            ASSERT_EQ(look.path, expected.path) << k;
            ASSERT_EQ(look.found, expected.found) << k;
            ASSERT_EQ(look.headRead, expected.headRead) << k;
            ASSERT_TRUE(SameHead(look.head, expected.head)) << k;
        }
    }
    // What the names hold, once: found in either case, missing, out of the folder, a head or none.
    const ListedFileLooks::Look lower = ListedFileLooks::LookAt(folder, QStringLiteral("PIC/p1.jpg"), true);
    EXPECT_EQ(lower.found, folder + QStringLiteral("/PIC/P1.JPG"));
    EXPECT_TRUE(lower.headRead && lower.head.jpeg && lower.head.size == QSize(32, 24));
    EXPECT_TRUE(ListedFileLooks::LookAt(folder, QStringLiteral("PIC/MISSING.JPG"), true).found.isEmpty());
    EXPECT_TRUE(ListedFileLooks::LookAt(folder, QStringLiteral("PIC/../../X"), true).path.isEmpty());
    EXPECT_FALSE(ListedFileLooks::LookAt(folder, QStringLiteral("PIC/P2.JPG"), true).head.jpeg);
}

TEST(ListedFileLooks, ARunThatStopsEarlyLeavesNoWorkerBehind) {
    const QString folder = WritePhotoFolder();
    for (const bool finish : {true, false}) {
        ListedFileLooks looks(folder, true);
        for (int i = 0; i < 1000; ++i)
            looks.Add(QStringLiteral("PIC/P1.JPG"));
        if (finish) {
            looks.Finish();
            EXPECT_TRUE(looks.At(0).headRead);
        }
        // Destroyed with most groups not taken: the workers stop and are waited for.
    }
}
