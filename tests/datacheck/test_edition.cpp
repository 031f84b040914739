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
