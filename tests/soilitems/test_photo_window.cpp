// The specimen photograph window: placement, zoom steps, pixel texts and the text's save.
#include "main/items/frmBoringTestAnyPicInfo.h"
#include "common/basDeviceBits.h"
#include "platform/ui/ImageList.h"
#include "platform/base/MsgBox.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QToolBar>

using namespace DvD20;

// Checks the photograph window from two sides. Its static functions for pixel counts, zoom text
// and placement are called with tables of values and need no window. The other tests build a real
// window, drive it by tool names through RunTool and read the result from its texts, tool states
// and the message log. An answer to a question is queued before the command that asks it.
TEST(PhotoWindow, PixelZoomAndPlacementTexts) {
    // 万 is ten thousand. 10000 itself is still written out in plain pixels, while 20000 becomes
    // 2.0 万. 100000 keeps one decimal, 120000 has none, and 0 gives no text.
    struct {
        qint64 pixels;
        const char* text;
    } pixels[] = {{400 * 300, " ( 12 万画素)"}, {200 * 100, " ( 2.0 万画素)"}, {30 * 30, " ( 900 画素)"}, {0, ""},
                  {10000, " ( 10000 画素)"},    {100000, " ( 10.0 万画素)"}};
    for (const auto& c : pixels)
        EXPECT_EQ(frmBoringTestAnyPicInfo::FormatPixelCount(c.pixels), QString::fromUtf8(c.text)) << c.pixels;
    // 0.25 x 1.25 is 0.3125, shown as whole percent, while 5 percent gets one decimal.
    EXPECT_EQ(frmBoringTestAnyPicInfo::FormatZoom(0.25 * 1.25), QStringLiteral("ズーム: 31 %"));
    EXPECT_EQ(frmBoringTestAnyPicInfo::FormatZoom(0.05), QStringLiteral("ズーム: 5.0 %"));
    EXPECT_EQ(frmBoringTestAnyPicInfo::FormatZoom(0), QStringLiteral("ズーム: 0.0 %"));
    // A negative ratio gives an empty text, unlike 0, which is shown as 0.0 %.
    EXPECT_EQ(frmBoringTestAnyPicInfo::FormatZoom(-1), QString());

    const QSize design(9315, 6720);
    // On first use the design size sets the position, not the size: x = (20000 - 9315) / 2 = 5342,
    // y = (15000 - 6720) / 3 = 2760, with 9000 x 7800 as extent. A smaller screen is filled from
    // its corner. A stored place keeps its size and is moved inside: 19000 + 4000 exceeds 20000,
    // so x becomes 16000, and y rises from -5 to 0.
    struct {
        QRect stored;
        QSize screen;
        QRect expected;
    } places[] = {
        {QRect(), QSize(20000, 15000), QRect((20000 - 9315) / 2, (15000 - 6720) / 3, 9000, 7800)},  // first use
        {QRect(), QSize(8000, 6000), QRect(0, 0, 8000, 6000)},                                      // small screen
        {QRect(19000, -5, 4000, 3000), QSize(20000, 15000), QRect(16000, 0, 4000, 3000)},           // pulled back
    };
    for (const auto& c : places)
        EXPECT_EQ(frmBoringTestAnyPicInfo::Placement(c.stored, c.screen, design), c.expected);
}

TEST(PhotoWindow, ZoomStepsAndTheTextsSave) {
    // 400 x 300 is 120000 pixels, which gives the 12 万画素 in the information text below.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString path = DvTest::TempDir() + QStringLiteral("/P.png");
    ASSERT_TRUE(image.save(path));
    frmBoringTestAnyPicInfo window;
    window.resize(640, 480);
    window.show();
    window.SetFileName(path);
    window.SetContents(QStringLiteral("供試体"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("P.png - デジタル試料供試体写真"));
    // Compared only up to the label of the picture type; what follows is left open.
    EXPECT_TRUE(window.InfoText().startsWith(QStringLiteral("大きさ: 400 x 300 ( 12 万画素),  種類: ")));
    const double fitted = window.GetZoomRatio();
    // The starting ratio is taken as found. It must be above 0, or the products below would
    // compare zero with zero.
    ASSERT_GT(fitted, 0);
    window.RunTool(QStringLiteral("ZOOMUP"));
    // A zoom step leaves the whole view, so that tool loses its check mark.
    EXPECT_FALSE(window.Tool(QStringLiteral("WHOLEVIEW"))->isChecked());
    EXPECT_NEAR(window.GetZoomRatio(), fitted * 1.25, 1e-9);
    // One step up multiplies by 1.25 and one step down by 0.8. Up once and down twice gives 1.25 x
    // 0.8 x 0.8 = 0.8 of the start.
    window.RunTool(QStringLiteral("ZOOMDOWN"));
    window.RunTool(QStringLiteral("ZOOMDOWN"));
    EXPECT_NEAR(window.GetZoomRatio(), fitted * 0.8, 1e-9);
    EXPECT_EQ(window.ZoomText(), frmBoringTestAnyPicInfo::FormatZoom(fitted * 0.8));

    // SAVE follows the text; typing back the stored text disables it again.
    EXPECT_FALSE(window.Tool(QStringLiteral("SAVE"))->isEnabled());
    window.txtContents->setText(QStringLiteral("供試体の全景"));
    EXPECT_TRUE(window.Tool(QStringLiteral("SAVE"))->isEnabled());
    window.txtContents->setText(QStringLiteral("供試体"));
    EXPECT_FALSE(window.Tool(QStringLiteral("SAVE"))->isEnabled());
    window.txtContents->setText(QStringLiteral("供試体の全景"));
    // CLOSE with a change asks; Cancel keeps the window.
    MsgBox::ClearLog();
    // Queued before CLOSE, which takes this answer for its question.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbCancel});
    window.RunTool(QStringLiteral("CLOSE"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(MsgBox::Log().last().Prompt, QStringLiteral("写真内容が変更されています。保存しますか?"));
    // SAVE makes the typed text the stored one, so the next CLOSE has nothing to ask and the log
    // stays at one message.
    window.RunTool(QStringLiteral("SAVE"));
    window.RunTool(QStringLiteral("CLOSE"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(MsgBox::Log().size(), 1);
    // Edit tells the caller that a text was saved, and Contents returns that text even though the
    // window is already closed.
    EXPECT_TRUE(window.Edit());
    EXPECT_EQ(window.Contents(), QStringLiteral("供試体の全景"));
}

TEST(PhotoWindow, AMissingPictureLeavesTheDisplayEmpty) {
    frmBoringTestAnyPicInfo window;
    window.SetFileName(DvTest::TempDir() + QStringLiteral("/none.jpg"));
    EXPECT_EQ(window.InfoText(), QString());
    EXPECT_EQ(window.ZoomText(), QStringLiteral("ズーム: 0.0 %"));
    // With no picture there is nothing to enlarge; the step must simply return. Edit stays false
    // because nothing was saved.
    window.RunTool(QStringLiteral("ZOOMUP"));
    EXPECT_FALSE(window.Edit());
}

TEST(PhotoWindow, ToolsAndWindowTakeThePicturesOfTheScreensDepth) {
    frmBoringTestAnyPicInfo window;
    // ASSERT, because the list is dereferenced in all the checks that follow.
    ASSERT_NE(window.ilstMain, nullptr);
    // FORM is the window's own icon, the others are tools. Each name is stored twice, with the
    // suffix 16 and 256 for the colour depth.
    const QStringList ids = {"CLOSE", "SAVE", "WHOLEVIEW", "DRAGSCROLL", "ZOOMUP", "ZOOMDOWN", "FORM"};
    for (const QString& id : ids) {
        EXPECT_TRUE(window.ilstMain->Exists(id + "16")) << id.toStdString();
        EXPECT_TRUE(window.ilstMain->Exists(id + "256")) << id.toStdString();
    }
    // The offscreen screen has more than 8 bits per pixel: the shaded versions are shown.
    const QString depth = basDeviceBits::GetColorDepth() >= 9 ? "256" : "16";
    // Equal cache keys mean that both icons share the same data, so no pixels need comparing.
    EXPECT_EQ(window.windowIcon().cacheKey(), window.ilstMain->Icon("FORM" + depth).cacheKey());
    // An action's object name is its tool name, which together with the depth suffix forms the key
    // of its picture.
    for (QAction* action : window.atbMain->actions())
        EXPECT_EQ(action->icon().cacheKey(), window.ilstMain->Icon(action->objectName() + depth).cacheKey())
            << action->objectName().toStdString();
}
