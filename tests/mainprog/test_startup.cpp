// Start-up pieces: the splash in its two modes, a second start, and the help pages.
#include "tests/mainprog/MainProgTestEnv.h"

#include "tests/support/TestSupport.h"
#include "common/basPreventMultInstances.h"
#include "main/startup/frmSplash.h"
#include "main/services/mdlHelpDv2.h"
#include "main/program/mdlMain.h"
#include "main/mainwindow/frmMain.h"
#include "platform/ui/CommandBars.h"
#include "taskdb/mdlDBAccess.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

using namespace DvD20;

TEST(Splash, VersionTextAndModes) {
    EXPECT_EQ(mdlMain::VersionText(2, 0, 100), QStringLiteral("Version 2.0.100 Included Service Pack 7"));
    EXPECT_EQ(mdlMain::VersionText(2, 1, 7), QStringLiteral("Version 2.1.7 Included Service Pack 7"));

    frmSplash splash;
    EXPECT_FALSE(splash.VersionInfoMode());
    EXPECT_EQ(splash.lblSystemType->text(), QStringLiteral("[ ヨルム編 ]"));
    EXPECT_FALSE(splash.scmdOK->isVisibleTo(&splash));
    EXPECT_TRUE(splash.lblURLDammy->isVisibleTo(&splash));

    // A click on a label hides the start-up splash.
    splash.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(splash.lblVersion, &press);
    EXPECT_FALSE(splash.isVisible());

    // In the version box the labels do not close it; OK does.
    frmSplash box;
    box.SetVersionInfoMode(true);
    EXPECT_TRUE(box.scmdOK->isVisibleTo(&box));
    EXPECT_FALSE(box.lblURLDammy->isVisibleTo(&box));
    EXPECT_NEAR(box.lblDisclaimer->width(), box.width() * 0.73, 1);
    box.show();
    QApplication::sendEvent(box.lblVersion, &press);
    EXPECT_TRUE(box.isVisible());
    box.scmdOK->click();
    EXPECT_FALSE(box.isVisible());
}

TEST(Startup, SecondStartEndsWithoutAWindow) {
    QCoreApplication::setApplicationName(QStringLiteral("DvD20"));
    ASSERT_TRUE(basPreventMultInstances::StartInstanceGuard());  // this process plays the running instance
    EXPECT_FALSE(mdlMain::Main());
    EXPECT_EQ(mdlMain::GetMainForm(), nullptr);
    EXPECT_EQ(mdlMain::GetSplashForm(), nullptr);
    basPreventMultInstances::StopInstanceGuard();
}

TEST_F(MainProgTest, HelpOpensThePageOfTheContext) {
    QList<QUrl> opened;
    mdlHelpDv2::SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    EXPECT_EQ(mdlHelpDv2::ShowContextHelp(nullptr, 304), 1);
    EXPECT_EQ(mdlHelpDv2::ShowContextHelp(nullptr, 0), 1);
    EXPECT_EQ(mdlHelpDv2::ShowContextHelp(nullptr, 9999), 0);
    mdlHelpDv2::SetUrlOpener({});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("/help/304.html")));
    EXPECT_TRUE(opened[1].toLocalFile().endsWith(QStringLiteral("/help/index.html")));
}

// The start shows the window and its start dialog before the masters are opened and before most
// pictures are read; both are there, the same, when first used.
TEST_F(MainProgTest, TheStartLeavesMastersAndPicturesToTheirFirstUse) {
    QCoreApplication::setApplicationName(QStringLiteral("DvD20"));
    mdlDBAccess::ReleaseDatabases();
    bool opened = false;
    bool pendingAtDialog = false;
    QString dialogClass;
    MainProgTools::WhenModalOpens([&](QWidget* modal) {
        opened = true;
        pendingAtDialog = mdlDBAccess::AreMastersPending();
        dialogClass = QString::fromLatin1(modal->metaObject()->className());
        modal->close();
    });
    ASSERT_TRUE(mdlMain::Main());
    QPointer<frmMain> form = mdlMain::GetMainForm();
    ASSERT_TRUE(form);
    DvTest::WaitUntil([&] { return opened; }, "the start dialog to open");
    ASSERT_TRUE(opened);
    EXPECT_EQ(dialogClass, QStringLiteral("DvD20::frmSelectTask"));
    EXPECT_TRUE(pendingAtDialog);

    EXPECT_TRUE(mdlDBAccess::GetDesignMasterDatabase());
    EXPECT_TRUE(mdlDBAccess::IsDesignMasterReadOnly());
    EXPECT_TRUE(mdlDBAccess::GetBoringMasterDatabase());
    EXPECT_FALSE(mdlDBAccess::AreMastersPending());

    // The tools show the style's own pictures.
    QStyle* style = form->style();
    const std::pair<const char*, QStyle::StandardPixmap> tools[] = {{"FILE_OPEN", QStyle::SP_DirOpenIcon},
                                                                    {"EDIT_DELETE", QStyle::SP_TrashIcon},
                                                                    {"HELP_DEMO", QStyle::SP_MediaPlay}};
    for (const auto& [key, pixmap] : tools) {
        CommandTool* tool = form->atbMain->Tool(QString::fromLatin1(key));
        ASSERT_NE(tool, nullptr) << key;
        EXPECT_EQ(tool->Action()->icon().pixmap(16).toImage(), style->standardIcon(pixmap).pixmap(16).toImage()) << key;
    }
    EXPECT_EQ(form->windowIcon().pixmap(32).toImage(), style->standardIcon(QStyle::SP_DirIcon).pixmap(32).toImage());

    basPreventMultInstances::StopInstanceGuard();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    delete form;
    mdlMain::ResetForms();
}
