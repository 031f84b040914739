#include "tests/datacheck/DataCheckTestUtil.h"
#include "datacheck/engine/StandardVersion.h"

#include <gtest/gtest.h>

using namespace DvDCD2;

using DcTest::WriteManagementFile;

namespace {

struct Codes {
    int IndexC, IndexD, Photo, Drawing, DrawingS, DrawingF, Survey, Boring;
};

Codes Detect(const QString& folder) {
    StandardVersion v;
    v.GetVersion(folder);
    const AppliedStandards s = v.Standards();
    return {s.IndexC, s.IndexD, s.Photo, s.Drawing, s.DrawingS, s.DrawingF, s.Survey, s.Boring};
}

void ExpectCodes(const Codes& got, const Codes& want, const char* what) {
    EXPECT_EQ(got.IndexC, want.IndexC) << what;
    EXPECT_EQ(got.IndexD, want.IndexD) << what;
    EXPECT_EQ(got.Photo, want.Photo) << what;
    EXPECT_EQ(got.Drawing, want.Drawing) << what;
    EXPECT_EQ(got.DrawingS, want.DrawingS) << what;
    EXPECT_EQ(got.DrawingF, want.DrawingF) << what;
    EXPECT_EQ(got.Survey, want.Survey) << what;
    EXPECT_EQ(got.Boring, want.Boring) << what;
}

}  // namespace

TEST(EditionDetection, DesignIndexAndItsKindFiles) {
    WriteManagementFile("m1/INDEX_D.XML", "gyomudata", "INDE_D03.DTD");
    WriteManagementFile("m1/PHOTO/PHOTO.XML", "photodata", "PHOTO04.DTD");
    WriteManagementFile("m1/DRAWING/DRAWING.XML", "drawingdata", "DRAW03.DTD");
    WriteManagementFile("m1/SURVEY/SURVEY.XML", "SURVEY", "SURVEY02.DTD");
    ExpectCodes(Detect(DvTest::TempDir() + "/m1"), {0, 4, 9, 5, 0, 0, 2, 0}, "full medium");

    QFile::remove(DvTest::TempDir() + "/m1/DRAWING/DRAWING.XML");
    ExpectCodes(Detect(DvTest::TempDir() + "/m1/"), {0, 4, 9, 0, 0, 0, 2, 0}, "no drawing file");

    DvTest::WriteFile("m1/DRAWING/DRAWING.XML", "<drawingdata><broken");
    ExpectCodes(Detect(DvTest::TempDir() + "/m1"), {0, 4, 9, 6, 0, 0, 2, 0}, "unreadable drawing file");
}

TEST(EditionDetection, TableOfMedia) {
    struct Medium {
        const char* what;
        QList<QStringList> files;  // path, root, dtd
        Codes want;
    };
    const Medium media[] = {
        {"telecom index with DRAW02",
         {{"INDEX_ED.XML", "gyomudata", "IND_ED03.DTD"}, {"DRAWING/DRAWING.XML", "drawingdata", "DRAW02.DTD"}},
         {0, 5, 0, 3, 0, 0, 0, 0}},
        {"2001 index with DRAW02",
         {{"INDEX_D.XML", "gyomudata", "INDE_D02.DTD"}, {"DRAWING/DRAWING.XML", "drawingdata", "DRAW02.DTD"}},
         {0, 1, 0, 2, 0, 0, 0, 0}},
        {"construction index without photo file",
         {{"INDEX_C.XML", "constdata", "INDE_C03.DTD"}},
         {6, 0, 0, 0, 5, 5, 0, 0}},
        {"construction index wins over design index",
         {{"INDEX_C.XML", "constdata", "INDE_C01.DTD"},
          {"INDEX_D.XML", "gyomudata", "INDE_D03.DTD"},
          {"PHOTO/PHOTO.XML", "photodata", "PHOTO02.DTD"}},
         {2, 0, 2, 0, 2, 2, 0, 0}},
        {"geology file alone", {{"BORING/BORING.XML", "BORING", "BRG0140.DTD"}}, {0, 0, 0, 0, 0, 0, 0, 2}},
        {"photo file at the root", {{"PHOTO.XML", "photodata", "PHOTO.DTD"}}, {0, 0, 1, 0, 0, 0, 0, 0}},
        {"lower-case DTD name", {{"INDEX_D.XML", "gyomudata", "inde_d03.dtd"}}, {0, 4, 0, 0, 0, 0, 0, 0}},
        {"path before the DTD name", {{"INDEX_D.XML", "gyomudata", "../DTD/INDE_D03.DTD"}}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"unknown root", {{"INDEX_D.XML", "gyomu", "INDE_D03.DTD"}}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    int n = 0;
    for (const Medium& m : media) {
        const QString folder = QStringLiteral("t%1").arg(++n);
        for (const QStringList& f : m.files)
            WriteManagementFile(folder + "/" + f[0], f[1], f[2]);
        ExpectCodes(Detect(DvTest::TempDir() + "/" + folder), m.want, m.what);
    }
}

TEST(EditionDetection, DeclarationsThatAreNotRecognised) {
    DvTest::WriteFile("p/INDEX_D.XML",
                      "<?xml version=\"1.0\"?>\n<!DOCTYPE gyomudata PUBLIC \"-//X\" \"INDE_D03.DTD\">\n<gyomudata/>\n");
    ExpectCodes(Detect(DvTest::TempDir() + "/p"), {0, 0, 0, 0, 0, 0, 0, 0}, "public and system identifier");

    DvTest::WriteFile("q/INDEX_D.XML", "<gyomudata><unclosed></gyomudata>");
    WriteManagementFile("q/PHOTO/PHOTO.XML", "photodata", "PHOTO04.DTD");
    ExpectCodes(Detect(DvTest::TempDir() + "/q"), {0, 0, 0, 0, 0, 0, 0, 0}, "index file fails to parse");

    ExpectCodes(Detect(DvTest::TempDir() + "/none"), {0, 0, 0, 0, 0, 0, 0, 0}, "missing folder");
}

// The photo file's edition is taken from its head and counts only if the whole file loads: odd heads
// and bodies give what a parse of the whole file gives.
TEST(EditionDetection, PhotoFileHeadsAgainstTheWholeFile) {
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n";
    const QByteArray body = "<photodata><a>x</a></photodata>\r\n";
    struct Case {
        const char* what;
        QByteArray xml;
        int photo;         // the photo code (2 is the index file's)
        int unknownCount;  // findings of an unknown edition
    };
    const Case cases[] = {
        {"known edition", decl + "<!DOCTYPE photodata SYSTEM \"PHOTO04.DTD\">\r\n" + body, 9, 0},
        {"known edition, broken body", decl + "<!DOCTYPE photodata SYSTEM \"PHOTO04.DTD\">\r\n<photodata><a>", 2, 0},
        {"comment, instruction, quotes, case",
         decl + "<!-- c -->\r\n<?pi x?>\r\n<!DOCTYPE photodata SYSTEM 'photo03.dtd'>\r\n" + body, 5, 0},
        {"internal subset", decl + "<!DOCTYPE photodata SYSTEM \"PHOTO02.DTD\" [<!ENTITY e \"v\">]>\r\n" + body, 2, 0},
        {"upper-case root", decl + "<!DOCTYPE PHOTODATA SYSTEM \"PHOTO04.DTD\">\r\n<PHOTODATA/>", 9, 0},
        {"public identifier", decl + "<!DOCTYPE photodata PUBLIC \"-//X\" \"PHOTO04.DTD\">\r\n" + body, 2, 0},
        {"other kind", decl + "<!DOCTYPE photo SYSTEM \"PHOTO04.DTD\">\r\n<photo/>", 2, 0},
        {"no declaration", decl + body, 2, 0},
        {"byte order mark", "\xEF\xBB\xBF" + decl + "<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n" + body, 5, 0},
        {"long head",
         decl + "<!--" + QByteArray(20000, 'c') + "-->\r\n<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">" + body, 5, 0},
        {"declaration out of place", "<!-- c -->" + decl + "<!DOCTYPE photodata SYSTEM \"PHOTO04.DTD\">\r\n" + body, 2,
         0},
        {"unknown edition", decl + "<!DOCTYPE photodata SYSTEM \"PHOTO09.DTD\">\r\n" + body, 2, 1},
        {"unknown edition, broken body", decl + "<!DOCTYPE photodata SYSTEM \"PHOTO09.DTD\">\r\n<photodata>", 2, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString folder = QStringLiteral("ph%1").arg(++n);
        WriteManagementFile(folder + "/INDEX_D.XML", "gyomudata", "INDE_D03.DTD");
        DvTest::WriteFile(folder + "/PHOTO/PHOTO.XML", c.xml);
        StandardVersion v;
        v.GetVersion(DvTest::TempDir() + "/" + folder);
        EXPECT_EQ(v.UnknownEditions().size(), c.unknownCount) << c.what;
        EXPECT_EQ(v.Photo(), c.photo) << c.what;
        EXPECT_EQ(v.Standards().Photo, c.photo) << c.what;
        EXPECT_EQ(v.IndexD(), 4) << c.what;

        // The code the files leave at 1 or below is replaced by the fallback, once settled.
        StandardVersion w;
        w.GetVersion(DvTest::TempDir() + "/" + folder);
        w.SetPhotoFallback(7);
        EXPECT_EQ(w.Photo(), c.photo <= 1 ? 7 : c.photo) << c.what;

        // The same parse started ahead on a helper thread; meanwhile the code for a file that loads
        // is had without waiting.
        StandardVersion ahead;
        ahead.GetVersion(DvTest::TempDir() + "/" + folder);
        ahead.SettlePhotoAhead();
        const qint32 ifItLoads = ahead.PhotoIfItLoads();
        EXPECT_EQ(ahead.Photo(), c.photo) << c.what;
        // (the head names 04 in the two files that do not load)
        const bool namesAnEditionButFails =
            QByteArray(c.what) == "known edition, broken body" || QByteArray(c.what) == "declaration out of place";
        EXPECT_EQ(ifItLoads, namesAnEditionButFails ? 9 : c.photo) << c.what;
        // Without a parse ahead, it is the code settled.
        StandardVersion inTurn;
        inTurn.GetVersion(DvTest::TempDir() + "/" + folder);
        EXPECT_EQ(inTurn.PhotoIfItLoads(), c.photo) << c.what;
    }
    // A photo file naming the oldest edition falls back; one that does not load keeps the index's code.
    WriteManagementFile("ph0/INDEX_D.XML", "gyomudata", "INDE_D03.DTD");
    WriteManagementFile("ph0/PHOTO/PHOTO.XML", "photodata", "PHOTO.DTD");
    StandardVersion oldest;
    oldest.GetVersion(DvTest::TempDir() + "/ph0");
    oldest.SetPhotoFallback(0);
    EXPECT_EQ(oldest.Photo(), 0);
}

// The drawing file's edition, taken from its head while its parse runs beside the run, counts only
// if the whole file loads; a head that leaves it open, or names no known edition, is parsed at once.
// Odd heads and bodies give what a parse of the whole file gives.
TEST(EditionDetection, DrawingFileHeadsAgainstTheWholeFile) {
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n";
    const QByteArray body = "<drawingdata><a>x</a></drawingdata>\r\n";
    struct Case {
        const char* what;
        QByteArray xml;
        int drawing;       // the drawing code (6 is the index file's)
        int unknownCount;  // findings of an unknown edition
    };
    const Case cases[] = {
        {"known edition", decl + "<!DOCTYPE drawingdata SYSTEM \"DRAW03.DTD\">\r\n" + body, 5, 0},
        {"known edition, broken body", decl + "<!DOCTYPE drawingdata SYSTEM \"DRAW03.DTD\">\r\n<drawingdata><a>", 6, 0},
        {"the index's own rule", decl + "<!DOCTYPE drawingdata SYSTEM 'draw02.dtd'>\r\n" + body, 2, 0},
        {"upper-case root", decl + "<!DOCTYPE DRAWINGDATA SYSTEM \"DRAW03.DTD\">\r\n<DRAWINGDATA/>", 5, 0},
        {"public identifier", decl + "<!DOCTYPE drawingdata PUBLIC \"-//X\" \"DRAW03.DTD\">\r\n" + body, 6, 0},
        {"other kind", decl + "<!DOCTYPE drawing SYSTEM \"DRAW03.DTD\">\r\n<drawing/>", 6, 0},
        {"no declaration", decl + body, 6, 0},
        {"long head",
         decl + "<!--" + QByteArray(20000, 'c') + "-->\r\n<!DOCTYPE drawingdata SYSTEM \"DRAW03.DTD\">" + body, 5, 0},
        {"unknown edition", decl + "<!DOCTYPE drawingdata SYSTEM \"DRAW09.DTD\">\r\n" + body, 6, 1},
        {"unknown edition, broken body", decl + "<!DOCTYPE drawingdata SYSTEM \"DRAW09.DTD\">\r\n<drawingdata>", 6, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString folder = QStringLiteral("dr%1").arg(++n);
        WriteManagementFile(folder + "/INDEX_D.XML", "gyomudata", "INDE_D03.DTD");
        DvTest::WriteFile(folder + "/DRAWING/DRAWING.XML", c.xml);
        StandardVersion v;
        v.GetVersion(DvTest::TempDir() + "/" + folder);
        EXPECT_EQ(v.UnknownEditions().size(), c.unknownCount) << c.what;
        EXPECT_EQ(v.Drawing(), c.drawing) << c.what;
        EXPECT_EQ(v.Standards().Drawing, c.drawing) << c.what;

        // The code the files leave at 1 or below is replaced by the fallback once settled; another is kept.
        StandardVersion w;
        w.GetVersion(DvTest::TempDir() + "/" + folder);
        w.SetDrawingFallback(1);
        w.SetDrawingFallback(7);
        EXPECT_EQ(w.Drawing(), c.drawing) << c.what;
        EXPECT_EQ(w.Standards().Drawing, c.drawing) << c.what;
    }
    // A code set at 1 or below takes the fallback, the parse settled first.
    WriteManagementFile("dr0/INDEX_D.XML", "gyomudata", "INDE_D03.DTD");
    DvTest::WriteFile("dr0/DRAWING/DRAWING.XML", "<!DOCTYPE drawingdata SYSTEM \"DRAW03.DTD\"><drawingdata/>");
    StandardVersion unsettled;
    unsettled.GetVersion(DvTest::TempDir() + "/dr0");
    unsettled.SetDrawing(1);
    unsettled.SetDrawingFallback(4);
    EXPECT_EQ(unsettled.Drawing(), 4);
}
