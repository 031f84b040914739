// The PHOTO.XML readers: each edition's mapping into the photo database and the file list, the
// groups judged element by element, the cuts, dates, ids in the add mode, drawing names that never
// replace a file the task has, and the failures that reach ErrorLogs.
#include "common/ComponentFactory.h"
#include "tests/photoimport/PhotoTestEnv.h"
#include "tests/support/TestSupport.h"
#include "xmltools/photoimport/PhotoXmlReader.h"

#include <QFile>
#include <memory>

using namespace PhotoTest;
using DvXMLD2::PhotoXmlReader;

namespace {

class Readers : public PhotoImportTest {
protected:
    // Runs the reader of the class on the PHOTO.XML in folder against the task's photo.dt.
    std::unique_ptr<PhotoXmlReader> Read(const char* cls, const QString& folder, const QString& task,
                                         int readType = 0) {
        std::unique_ptr<PhotoXmlReader> reader(
            qobject_cast<PhotoXmlReader*>(ComponentFactory::Create(QStringLiteral("DvXMLD2.") + QLatin1String(cls))));
        EXPECT_TRUE(reader) << cls;
        if (!reader)
            return reader;
        reader->SetOwner(&owner);
        reader->SetPhotoFile(folder + QStringLiteral("/PHOTO.XML"));
        reader->SetDatabaseFile(task + QStringLiteral("/photo.dt"));
        reader->SetReadType(readType);
        result = reader->ImportXML();
        return reader;
    }
    QStringList FileList(PhotoXmlReader& r) {
        QStringList out;
        for (const auto& f : r.Files())
            out << QStringLiteral("%1|%2|%3")
                       .arg(f->MediaNo)
                       .arg(f->SrcFileName, f->FileName.section(QLatin1Char('/'), -3));
        return out;
    }
    QStringList Errors(PhotoXmlReader& r) {
        QStringList out;
        for (qint32 i = 1; i <= r.ErrorLogs().Count(); ++i)
            out << r.ErrorLogs().Item(i)->ErrCustomMessage();
        return out;
    }
    FakeOwner owner;
    bool result = false;
};

const char* const kEdition03 = R"(
<基礎情報><適用要領基準>土木202303-01</適用要領基準><写真フォルダ名>PIC</写真フォルダ名></基礎情報>
<写真情報>
 <写真ファイル情報><シリアル番号>7</シリアル番号><写真ファイル名>P0000007.JPG</写真ファイル名>
  <写真ファイル日本語名>橋脚.JPG</写真ファイル日本語名><メディア番号>2</メディア番号></写真ファイル情報>
 <撮影工種区分><写真-大分類>工事</写真-大分類><写真区分>施工状況写真</写真区分><工種>道路土工</工種>
  <写真タイトル>掘削状況</写真タイトル><工種区分予備>予備1</工種区分予備><工種区分予備>予備2</工種区分予備></撮影工種区分>
 <付加情報><参考図ファイル名>D0000001.PDF</参考図ファイル名><参考図タイトル>平面図</参考図タイトル>
  <付加情報予備>一行目</付加情報予備><付加情報予備>二行目</付加情報予備></付加情報>
 <撮影情報><撮影箇所>No.1</撮影箇所><撮影年月日>2023-4-5</撮影年月日></撮影情報>
 <代表写真>1</代表写真><施工管理値>10cm</施工管理値><請負者説明文>説明</請負者説明文>
</写真情報>
<写真情報>
 <写真ファイル情報><シリアル番号>8</シリアル番号><写真ファイル名>noext</写真ファイル名><メディア番号>1</メディア番号></写真ファイル情報>
 <撮影工種区分><写真-大分類>工事</写真-大分類><写真区分>施工状況写真</写真区分><写真タイトル>%1</写真タイトル></撮影工種区分>
 <撮影情報><撮影年月日>2023-13-01</撮影年月日></撮影情報>
</写真情報>
<ソフトメーカ用TAG>tag-a</ソフトメーカ用TAG><ソフトメーカ用TAG></ソフトメーカ用TAG><ソフトメーカ用TAG>tag-b</ソフトメーカ用TAG>
)";

}  // namespace

TEST_F(Readers, Edition03MapsEveryElementAndCutsByCharacters) {
    const QString task = NewTask();
    // A file the task already has takes D0000001: the new drawing gets the next free number.
    DvTest::WriteFile(QStringLiteral("task/PHOTO/DRA/D0000001.TIF"), "old");
    const QString folder = WriteXml(
        QStringLiteral("medium"), QString::fromUtf8(kEdition03).arg(QString(300, QChar(u'題'))), QStringLiteral("04"));
    auto reader = Read("CImportXMLPHOTO_03", folder, task);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(result);
    EXPECT_TRUE(reader->CutString()) << "a title of 300 characters";
    EXPECT_EQ(reader->StandardTypeName(), QString::fromUtf8("土木202303-01"));
    EXPECT_EQ(reader->StartMediaNo(), 1);
    EXPECT_EQ(reader->EndMediaNo(), 2);
    const QString db = task + QStringLiteral("/photo.dt");
    EXPECT_EQ(
        Rows(db,
             QStringLiteral("SELECT PicInfoID, SerialNo, PicFileName, PicFileNameJP, MediaNo, Folder1, Folder2, "
                            "Folder3, PicFileTitle, Place, ShootDate, KeyFlags, ManagedVal, ContractorNote, "
                            "ViewNo, FlagsPrint1, FlagsXMLExport, ManagedTableID FROM tPicInfo WHERE PicInfoID = 7")),
        QStringList{QString::fromUtf8(
            "7|7|P0000007.JPG|橋脚.JPG|2|工事|施工状況写真|道路土工|掘削状況|No.1|20230405|1|10cm|説明|0|1|1|0")});
    EXPECT_EQ(Scalar(db, QStringLiteral(
                             "SELECT LENGTH(PicFileTitle) || '|' || ShootDate || '|' || PicFileName || '|' || ViewNo "
                             "FROM tPicInfo WHERE PicInfoID = 8")),
              QStringLiteral("255||P0000008.noext|0"))
        << "month 13 is no date; a name without a dot keeps it whole as its extension; the first picture of its folder";
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT Namae, ParentID, Level, ViewNo FROM tPicInfoFolder ORDER BY FolderID")),
              (QStringList{QString::fromUtf8("工事|0|1|1"), QString::fromUtf8("施工状況写真|1|2|1"),
                           QString::fromUtf8("道路土工|2|3|1")}));
    EXPECT_EQ(
        Rows(db, QStringLiteral("SELECT PicInfoID, ViewNo, DraFileName, DraFileTitle, DraFilePrint1 FROM tPicInfoDra")),
        QStringList{QString::fromUtf8("7|1|D0000002.PDF|平面図|1")});
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT draviewno, ViewNo, Note FROM tPicInfoDraNote ORDER BY ViewNo")),
              (QStringList{QString::fromUtf8("1|1|一行目"), QString::fromUtf8("1|2|二行目")}));
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT ViewNo, Note FROM tPicInfoFolderNote ORDER BY ViewNo")),
              (QStringList{QStringLiteral("1|予備1"), QStringLiteral("2|予備2")}));
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT ID, SoftMakerTag, vno FROM tPicInfoSoft ORDER BY vno")),
              (QStringList{QStringLiteral("1|tag-a|1"), QStringLiteral("2|tag-b|2")}));
    EXPECT_EQ(FileList(*reader), (QStringList{QStringLiteral("2|/PIC/P0000007.JPG|PHOTO/PIC/P0000007.JPG"),
                                              QStringLiteral("2|/DRA/D0000001.PDF|PHOTO/DRA/D0000002.PDF"),
                                              QStringLiteral("1|/PIC/noext|PHOTO/PIC/P0000008.noext")}));
    EXPECT_TRUE(Errors(*reader).isEmpty());
}

TEST_F(Readers, Edition02WalksGroupsElementByElement) {
    const QString task = NewTask();
    const QString body = QString::fromUtf8(R"(
<基礎情報><適用基準>土木200603</適用基準></基礎情報>
<ソフトウェア情報><ソフトウェア名>x</ソフトウェア名></ソフトウェア情報>
<工事情報><工事件名等><発注年度></発注年度><工事番号>K-1</工事番号><工事名称>橋梁工事</工事名称><工期開始日>2006/4/1</工期開始日><工期終了日>2006/02/30</工期終了日></工事件名等>
 <発注者情報><発注者コード>12345678</発注者コード></発注者情報><請負者備考>備考</請負者備考></工事情報>
<写真情報>
 <写真ファイル情報><シリアル番号>0</シリアル番号><写真ファイル名>a.jpg</写真ファイル名><メディア番号>1</メディア番号><写真MIME>image/jpeg</写真MIME></写真ファイル情報>
 <撮影工種区分><写真-大分類></写真-大分類><写真区分>着手前</写真区分></撮影工種区分>
 <付加情報><参考図ファイル名>z.pdf</参考図ファイル名><付加情報予備>甲</付加情報予備><付加情報予備>乙</付加情報予備></付加情報>
 <撮影情報><撮影箇所></撮影箇所><撮影年月日>2006/5/6</撮影年月日><撮影情報予備>s1</撮影情報予備></撮影情報>
 <施工管理値情報><施工管理値>5</施工管理値><施工管理値予備>m1</施工管理値予備></施工管理値情報>
 <状況説明予備>状況</状況説明予備><その他><請負者説明文>c</請負者説明文><写真情報予備>p1</写真情報予備></その他>
</写真情報>)");
    const QString folder = WriteXml(QStringLiteral("medium"), body, QStringLiteral("02"));
    auto reader = Read("CImportXMLPHOTO_02", folder, task);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(result);
    EXPECT_FALSE(reader->CutString());
    const QString db = task + QStringLiteral("/photo.dt");
    EXPECT_EQ(Scalar(db, QStringLiteral(
                             "SELECT PicInfoID || '|' || PicFileName || '|' || PicFileMIME || '|' || Folder1 || '|' "
                             "|| Folder2 || '|' || ShootDate || '|' || StateNote || '|' || FolderID FROM tPicInfo")),
              QString::fromUtf8("0|P0000000.jpg|image/jpeg||着手前|20060506|状況|1"))
        << "an empty first child drops only itself; Folder2 alone makes a level-2 folder under parent 0";
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT Level, ParentID FROM tPicInfoFolder")),
              QStringList{QStringLiteral("2|0")});
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT DraFileName, DraFileNote, DraFilePrint2 FROM tPicInfoDra")),
              QStringList{QString::fromUtf8("D0000001.pdf|甲\r\n乙|1")});
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT ViewNo, Note FROM tPicInfoDraNote")),
              QStringList{QString::fromUtf8("1|甲\r\n乙")});
    for (const char* table : {"tPicInfoShootNote", "tPicInfoManageNote", "tPicInfoNote"})
        EXPECT_EQ(Rows(db, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)),
                  QStringList{QStringLiteral("1")});
    EXPECT_EQ(Scalar(db, QStringLiteral(
                             "SELECT ID || '|' || IFNULL(KojiNendo, 'null') || '|' || KojiNo || '|' || KojiName || '|' "
                             "|| KojiBegin || '|' || IFNULL(KojiEnd, 'null') || '|' || OrderCode || '|' || CompNote "
                             "FROM tManageInfo")),
              QString::fromUtf8("1||K-1|橋梁工事|20060401||12345678|備考"))
        << "an empty element and a day that does not exist are not written";
    EXPECT_EQ(FileList(*reader), (QStringList{QStringLiteral("1|/PIC/a.jpg|PHOTO/PIC/P0000000.jpg"),
                                              QStringLiteral("1|/DRA/z.pdf|PHOTO/DRA/D0000001.pdf")}));
}

TEST_F(Readers, Edition01FollowsItsOrderRules) {
    const QString task = NewTask();
    const QString body = QString::fromUtf8(R"(
<基礎情報><ソフトウェア名>s</ソフトウェア名></基礎情報>
<工事情報><工事名称>旧工事</工事名称><工期開始日>1999-1-2</工期開始日><発注者備考>o</発注者備考></工事情報>
<写真情報><シリアル番号>3</シリアル番号><写真ファイル名>p.jpg</写真ファイル名>
 <付加情報予備>lost</付加情報予備><参考図2>b.pdf</参考図2><参考図2-MIME>x/y</参考図2-MIME><参考図1-MIME>a/b</参考図1-MIME>
 <参考図3>c.pdf</参考図3><付加情報予備>first</付加情報予備><工種区分予備2>f2</工種区分予備2></写真情報>)");
    const QString folder = WriteXml(QStringLiteral("medium"), body, QString());
    auto reader = Read("CImportXMLPHOTO_01", folder, task);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(result);
    EXPECT_EQ(reader->StartMediaNo(), 0);
    EXPECT_EQ(reader->EndMediaNo(), 0);
    const QString db = task + QStringLiteral("/photo.dt");
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT ViewNo, DraFileName, IFNULL(DraFileMIME, ''), DraFileNote, DraFilePrint1 "
                                      "FROM tPicInfoDra ORDER BY ViewNo")),
              (QStringList{QStringLiteral("1|D0000001.pdf|a/b|first|0"), QStringLiteral("2|D0000002.pdf|||0")}))
        << "a note before the first drawing is lost, a later one replaces the first drawing's; 参考図2-MIME needs two";
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT KojiName || '|' || KojiBegin || '|' || ordernote FROM tManageInfo")),
              QString::fromUtf8("旧工事|19990102|o"));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT IFNULL(PicFileNameJP, '') FROM tPicInfo")), QString());
}

TEST_F(Readers, AddModeContinuesIdsAndViewNumbers) {
    const QString task = NewTask();
    const QString db = task + QStringLiteral("/photo.dt");
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace();
        dao::Database d = ws.OpenDatabase(db);
        ASSERT_TRUE(d.Execute(QStringLiteral(
            "INSERT INTO tPicInfoFolder (FolderID, ParentID, Level, Namae, ViewNo) VALUES (5, 0, 1, 'A', 1)")));
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(d.Execute(
                QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, FolderID, ViewNo) VALUES (?, ?, 5, ?)"),
                {40 + i, QString::number(40 + i), i}));
        ws.Close();
    }
    const QString body = QStringLiteral(
        "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</写真ファイル名>"
        "</写真ファイル情報><撮影工種区分><写真-大分類>A</写真-大分類></撮影工種区分></写真情報>");
    const QString folder = WriteXml(QStringLiteral("medium"), body, QStringLiteral("03"));
    Read("CImportXMLPHOTO_03", folder, task, 1);
    EXPECT_TRUE(result);
    EXPECT_EQ(
        Rows(db, QStringLiteral("SELECT PicInfoID, SerialNo, FolderID, ViewNo FROM tPicInfo WHERE PicInfoID > 43")),
        QStringList{QStringLiteral("44|44|5|3")});
}

// The folders and the view numbers a run keeps as it goes hold what the table holds: a photograph
// rolled back takes the folder it added with it, and the next one in that folder adds it again.
TEST_F(Readers, FoldersAndViewNumbersHoldAcrossARefusedPhotograph) {
    const QString task = NewTask();
    const QString db = task + QStringLiteral("/photo.dt");
    auto photo = [](int serial, const char* folder) {
        return QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>a.jpg"
                              "</写真ファイル名></写真ファイル情報><撮影工種区分><写真-大分類>%2</写真-大分類>"
                              "</撮影工種区分></写真情報>")
            .arg(serial)
            .arg(QString::fromUtf8(folder));
    };
    // The second photograph repeats the first one's id: refused after its folder Y was added.
    const QString body = photo(1, "X") + photo(1, "Y") + photo(2, "Y") + photo(3, "X") + photo(4, "Y");
    auto reader = Read("CImportXMLPHOTO_03", WriteXml(QStringLiteral("folders"), body, QStringLiteral("03")), task);
    EXPECT_TRUE(result);
    EXPECT_EQ(Errors(*reader).size(), 1);
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT PicInfoID, FolderID, ViewNo FROM tPicInfo ORDER BY PicInfoID")),
              (QStringList{QStringLiteral("1|1|0"), QStringLiteral("2|2|0"), QStringLiteral("3|1|1"),
                           QStringLiteral("4|2|1")}));
    EXPECT_EQ(
        Rows(db, QStringLiteral("SELECT FolderID, Namae, ParentID, ViewNo FROM tPicInfoFolder ORDER BY FolderID")),
        (QStringList{QStringLiteral("1|X|0|1"), QStringLiteral("2|Y|0|2")}));
}

TEST_F(Readers, FailuresReachErrorLogs) {
    const QString task = NewTask();
    const QString db = task + QStringLiteral("/photo.dt");
    // Two photographs of one serial number: the second is a duplicate id and is rolled back, its file
    // never listed.
    const QString body = QStringLiteral(
        "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</写真ファイル名>"
        "</写真ファイル情報></写真情報>"
        "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>b.jpg</写真ファイル名>"
        "</写真ファイル情報><撮影工種区分><工種区分予備>n</工種区分予備></撮影工種区分></写真情報>");
    auto reader = Read("CImportXMLPHOTO_03", WriteXml(QStringLiteral("dup"), body, QStringLiteral("03")), task);
    EXPECT_TRUE(result);
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM tPicInfo")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM tPicInfoFolderNote")), QStringLiteral("0"));
    EXPECT_EQ(FileList(*reader), QStringList{QStringLiteral("0|/PIC/a.jpg|PHOTO/PIC/P0000001.jpg")});
    ASSERT_EQ(Errors(*reader).size(), 1);
    EXPECT_TRUE(Errors(*reader)[0].startsWith(QStringLiteral("シリアル番号 1 の写真を読み込めませんでした。 (")))
        << Errors(*reader)[0].toStdString();

    // A file that does not parse: False, with the parser's reason and line.
    DvTest::WriteFile(QStringLiteral("bad/PHOTO.XML"),
                      "<?xml version=\"1.0\"?>\n<photodata>\n<写真情報>\n</photodata>\n");
    reader = Read("CImportXMLPHOTO_03", DvTest::TempDir() + QStringLiteral("/bad"), task);
    EXPECT_FALSE(result);
    ASSERT_EQ(Errors(*reader).size(), 1);
    EXPECT_TRUE(
        Errors(*reader)[0].startsWith(QStringLiteral("写真属性情報ファイル 'PHOTO.XML' を読み込めませんでした。")));
    EXPECT_TRUE(Errors(*reader)[0].contains(QStringLiteral("4 行目"))) << Errors(*reader)[0].toStdString();

    // Another root: False. An edition the reader does not read: False with a finding naming it,
    // nothing written.
    DvTest::WriteFile(QStringLiteral("root/PHOTO.XML"), "<?xml version=\"1.0\"?>\n<other/>\n");
    Read("CImportXMLPHOTO_01", DvTest::TempDir() + QStringLiteral("/root"), task);
    EXPECT_FALSE(result);
    const QPair<const char*, const char*> others[] = {
        {"CImportXMLPHOTO_02", "03"}, {"CImportXMLPHOTO_03", "02"}, {"CImportXMLPHOTO_01", "04"}};
    for (const auto& [cls, version] : others) {
        reader = Read(cls, WriteXml(QStringLiteral("other"), body, QLatin1String(version)), task);
        EXPECT_FALSE(result) << cls;
        EXPECT_EQ(Errors(*reader),
                  QStringList{PhotoXmlReader::FileFault(
                      QStringLiteral("DTD_version '%1' の版は読み込めません").arg(QLatin1String(version)))});
    }
    EXPECT_EQ(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM tPicInfo")), QStringLiteral("1"));
}

TEST(ReaderTexts, CutsAndDates) {
    struct Cut {
        QString in;
        QString out;
        bool cut;
    };
    const Cut cuts[] = {
        {QString(300, QChar('a')), QString(255, QChar('a')), true},
        {QString(200, QChar(u'あ')), QString(127, QChar(u'あ')), true},
        {QString(255, QChar('a')), QString(255, QChar('a')), false},
        {QString(254, QChar('a')) + QStringLiteral("  x"), QString(254, QChar('a')), true},
    };
    for (const Cut& c : cuts) {
        QString text = c.in;
        EXPECT_EQ(PhotoXmlReader::CutToBytes(text), c.cut);
        EXPECT_EQ(text, c.out);
    }
    const QPair<const char*, const char*> dates[] = {
        {"2023-04-05", "20230405"}, {"2023/4/5", "20230405"}, {"2024-02-29", "20240229"}, {"2023-02-29", ""},
        {"2023-13-01", ""},         {"2023-4/5", ""},         {"20230405", ""},           {"H15.4.5", ""},
    };
    for (const auto& d : dates)
        EXPECT_EQ(PhotoXmlReader::ConvertDate(QLatin1String(d.first)), QLatin1String(d.second)) << d.first;
}
