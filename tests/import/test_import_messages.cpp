// What the delivery and geology imports tell when a file fails them: each failure names its file and
// says what is wrong in Japanese (the parser's or the system's words after it), by the file's place on
// the medium or in the task, never by the work folder a replace builds in; a run's boxes carry the
// title of its wizard; a log copy passed over is said once and its name taken out of the boring.
#include "tests/import/GeologyTestEnv.h"

#include "common/ComponentFactory.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"
#include "tests/support/TestSupport.h"
#include "xmltools/import/CImportBORINGXML.h"
#include "xmltools/import/CImportXML.h"
#include "xmltools/import/CImportXMLBORING.h"
#include "xmltools/import/frmImportBORING.h"
#include "xmltools/shared/frmConfirm.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace DvXMLD2;

namespace {

// The title of the last box whose prompt holds text.
QString TitleOf(const QString& text) {
    QString title = QStringLiteral("(no box)");
    for (const MsgBox::Request& r : MsgBox::Log())
        if (r.Prompt.contains(text))
            title = r.Title;
    return title;
}

class ImportMessages : public GeologyTest {
protected:
    void SetUp() override {
        GeologyTest::SetUp();
        CloseTaskDatabase();
    }
    // A geology part at m/BORING: one boring with its exchange file and log.
    void Medium(const QByteArray& exchange) {
        BoringXml(QStringLiteral("m/BORING/BORING.XML"), QStringLiteral("1.40"),
                  QStringLiteral("<ボーリング情報><ボーリング名>B</ボーリング名><ボーリング交換用データ><ボーリング"
                                 "交換用データファイル名>BED0001.XML</ボーリング交換用データファイル名></ボーリング交"
                                 "換用データ><電子柱状図><電子柱状図ファイル名>L1.PDF</電子柱状図ファイル名></電子柱"
                                 "状図></ボーリング情報>"));
        File(QStringLiteral("m/BORING/DATA/BED0001.XML"), exchange);
        File(QStringLiteral("m/BORING/LOG/L1.PDF"), "log");
    }
};

const QByteArray kGoodExchange =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ボーリング情報><標題情報><調査基本情報><ボーリング名>B"
    "</ボーリング名></調査基本情報></標題情報></ボーリング情報>";

}  // namespace

// An exchange file whose bytes are not of the encoding it declares: the wizard's last page and the
// box name the file by its place on the medium and say what is wrong, libxml2's words and the line
// after it; the box carries the wizard's title. (Before, a box titled "DvXMLD2" showed libxml2's
// English alone and the last page named no file.)
TEST_F(ImportMessages, AnExchangeFileInTheWrongEncodingIsNamedOnTheLastPage) {
    Medium("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<BED>\x83\xBC</BED>");
    const QString path = temp + QStringLiteral("/m/BORING/BORING.XML");
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});  // create the target folder
    frmImportBORING form;
    form.SetCurrentKojiFile(QString());
    form.show();
    ChooseSource(form, path);
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    form.txtSaveTo->setText(temp + QStringLiteral("/target"));
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    ASSERT_EQ(form.Page(), 6);
    const QString said = QStringLiteral("ファイル BORING/DATA/BED0001.XML を読み込めません。文字コードが");
    const QString page = form.txtFinish->toPlainText();
    EXPECT_TRUE(page.startsWith(QStringLiteral("データの読み込み中にエラーが発生しました。"))) << qPrintable(page);
    EXPECT_TRUE(page.contains(said)) << qPrintable(page);
    EXPECT_TRUE(page.contains(QStringLiteral("2行目)"))) << qPrintable(page);
    EXPECT_EQ(TitleOf(said), QStringLiteral("地質データ読み込みウィザード"));
}

// A file that is gone when its reader opens it (an exchange file removed meanwhile) is named with the
// system's reason; so is one that cannot be read as XML at all.
TEST_F(ImportMessages, AFileGoneOrNotXmlIsNamedWithWhatIsWrong) {
    const struct {
        const char* name;
        QByteArray bytes;  // none: the file is not there
        QString said;
    } cases[] = {
        {"BED0001.XML", QByteArray(),
         QStringLiteral("ファイル BORING/DATA/BED0001.XML を読み込めません。ファイルが見つかりません。(") +
             QString::fromLocal8Bit(std::strerror(ENOENT)) + QLatin1Char(')')},
        {"BED0002.XML", "<?xml version=\"1.0\"?>\n<a><b></a>",
         QStringLiteral("ファイル BORING/DATA/BED0002.XML を読み込めません。XML の書式が正しくありません。(")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = temp + QStringLiteral("/m/BORING/DATA/") + QLatin1String(c.name);
        if (!c.bytes.isEmpty())
            File(QStringLiteral("m/BORING/DATA/") + QLatin1String(c.name), c.bytes);
        db = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"), true, false);
        std::unique_ptr<GeologyReader> reader(
            ComponentFactory::CreateAs<GeologyReader>(QStringLiteral("DvXMLD2.CImportXMLBORING_DATA")));
        ASSERT_TRUE(reader);
        EXPECT_FALSE(Read(*reader, file));
        db.Close();
        const QStringList texts = Texts(reader->ErrorLogs());
        ASSERT_EQ(texts.size(), 1) << qPrintable(texts.join(QLatin1Char('\n')));
        EXPECT_TRUE(texts.first().startsWith(c.said)) << qPrintable(texts.first());
    }
}

// A task database that does not open: the run names it and says why, in a box with its wizard's
// title. (Before: "作業データベースが開けません(1)。" alone, in a box without a title.)
TEST_F(ImportMessages, AWorkDatabaseThatDoesNotOpenIsNamedWithTheReason) {
    Medium(kGoodExchange);
    QFile garbage(task + QStringLiteral("/design.dt"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    CImportBORINGXML geology;
    geology.SetMediaDir(temp + QStringLiteral("/m/BORING"));
    geology.SetSaveFolder(task);
    geology.SetReadType(CImportBORINGXML::Replace);
    EXPECT_FALSE(geology.ImportXML());
    const QString opened = QStringLiteral("作業データベースが開けません(1)。読み込みを中止します。(") + task +
                           QStringLiteral("/design.dt: ");
    const QStringList texts = Texts(geology.ErrorLogs());
    ASSERT_EQ(texts.filter(opened).size(), 1) << qPrintable(texts.join(QLatin1Char('\n')));
    EXPECT_GT(texts.filter(opened).first().size(), opened.size() + 1);
    EXPECT_EQ(TitleOf(opened), QStringLiteral("地質データ読み込みウィザード"));

    // The delivery's, from a template that is no database.
    Index03(QStringLiteral("d"));
    QFile tpl(program + QStringLiteral("/design.tpl"));
    ASSERT_TRUE(tpl.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tpl.write(QByteArray(4096, 'x'));
    tpl.close();
    CImportXML delivery;
    delivery.SetINDEXDFileName(QStringLiteral("INDEX_D.XML"));
    delivery.SetMediaDir(temp + QStringLiteral("/d"));
    delivery.SetSaveFolder(temp + QStringLiteral("/new"));
    EXPECT_FALSE(delivery.ImportXML());
    const QString made = QStringLiteral("作業データベースが開けません(1)。読み込みを中止します。(") + temp +
                         QStringLiteral("/new/design.dt: ");
    EXPECT_EQ(Texts(delivery.ErrorLogs()).filter(made).size(), 1)
        << qPrintable(Texts(delivery.ErrorLogs()).join(QLatin1Char('\n')));
    EXPECT_EQ(TitleOf(made), QStringLiteral("提出データ読み込みウィザード"));
}

// A log whose copy fails in a replace (a file where the log folder is to be) and that the user passes
// over is said once, by its place in the task, never by the replace's work folder, and the boring no
// longer names it. (Before, the finding named the hidden work folder, came twice, and the boring named
// a log the task lacked.)
TEST_F(ImportMessages, ALogPassedOverIsSaidOnceByItsPlaceAndNamedByNoBoring) {
    Medium(kGoodExchange);
    ProbingOwner owner;
    owner.when = QStringLiteral("L1.PDF");
    owner.act = [&] {
        const QStringList work =
            QDir(task).entryList({QStringLiteral(".dvswap-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        ASSERT_EQ(work.size(), 1);
        const QString log = task + QLatin1Char('/') + work.first() + QStringLiteral("/new/BORING/LOG");
        ASSERT_TRUE(QDir(log).removeRecursively());
        QFile in(log);
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    };
    int boxes = 0;
    frmConfirm::SetHeadlessAnswerer([&](const QString&, qint32) {
        ++boxes;
        return 1;  // 無視(&I)
    });
    CImportBORINGXML run;
    run.SetOwner(&owner);
    run.SetMediaDir(temp + QStringLiteral("/m/BORING"));
    run.SetSaveFolder(task);
    run.SetReadType(CImportBORINGXML::Replace);
    EXPECT_TRUE(run.ImportXML()) << qPrintable(Texts(run.ErrorLogs()).join(QLatin1Char('\n')));
    frmConfirm::SetHeadlessAnswerer({});
    EXPECT_EQ(boxes, 1);
    const QStringList texts = Texts(run.ErrorLogs());
    EXPECT_EQ(texts.filter(QStringLiteral("L1.PDF")),
              QStringList{QStringLiteral("ファイル 'BORING/LOG/L1.PDF' のコピーに失敗しました。(BORING/LOG: ") +
                          QString::fromLocal8Bit(std::strerror(ENOTDIR)) +
                          QStringLiteral(")このファイルの名前を業務データから除きました。")});
    EXPECT_TRUE(texts.filter(QStringLiteral(".dvswap")).isEmpty()) << qPrintable(texts.join(QLatin1Char('\n')));
    EXPECT_EQ(Rows(task, QStringLiteral("SELECT boringName, PillarFile FROM tBORING")),
              QStringList{QStringLiteral("B|(null)")});
}
