// The photo-product launcher over places registered in a private settings folder, with small shell
// scripts standing in for the product: where it is found, the chooser and its stored choice, the start
// and the watch that lets Busy fall when the product ends.
#include "common/CString.h"
#include "common/basRegCtrl2.h"
#include "photolaunch/IVStart.h"
#include "photolaunch/frmSelectEditor.h"
#include "photolaunch/mdlIVStart.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace DvIVED2;

namespace {

const QString kFolderKey = QStringLiteral("SOFTWARE\\Kirrow Corporation\\Imvara\\%1\\Common");
const QString kAppPathsKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\%1");
const QString kRegisteredKey = QStringLiteral("SOFTWARE\\Kirrow Corporation\\Tallora Imvara");

// A stand-in product: writes its working folder and arguments, one a line, to "ran.txt" beside it,
// then lives for the given seconds.
QString StandIn(const QString& folder, const QString& exeName, double seconds = 0) {
    const QString path = DvTest::WriteFile(
        folder + QLatin1Char('/') + exeName,
        QStringLiteral("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"$(dirname \"$0\")/ran.txt\"\n"
                       "sleep %1\n")
            .arg(seconds)
            .toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void RegisterFolder(const QString& version, const QString& folder) {
    ASSERT_NE(basRegCtrl2::SetRegValue(basRegCtrl2::HKEY_CURRENT_USER, kFolderKey.arg(version), QStringLiteral("Path"),
                                       folder, basRegCtrl2::REG_SZ),
              0);
}

void RegisterAppPath(const QString& exeName, const QString& path) {
    ASSERT_NE(basRegCtrl2::SetRegValue(basRegCtrl2::HKEY_LOCAL_MACHINE, kAppPathsKey.arg(exeName), QString(), path,
                                       basRegCtrl2::REG_SZ),
              0);
}

QStringList Found() {
    std::unique_ptr<CString> found(mdlIVStart::FindProductExes());
    QStringList paths;
    for (const QString& path : *found)
        paths << path;
    return paths;
}

QString Common(const QString& name) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), name, QStringLiteral("<none>"))
        .toString();
}

QStringList RanWith(const QString& folder) {
    QFile file(DvTest::TempDir() + QLatin1Char('/') + folder + QStringLiteral("/ran.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Runs act on the chooser a start opens, inside its modal loop.
bool StartWithChooser(IVStart& launcher, const std::function<void(frmSelectEditor*)>& act) {
    // Polled while this start runs: a start that opens no chooser leaves nothing pending for a later one.
    DvTest::PollingAction actor([&] {
        auto* chooser = qobject_cast<frmSelectEditor*>(QApplication::activeModalWidget());
        if (chooser)
            act(chooser);
        return chooser != nullptr;
    });
    const bool started = launcher.Start();
    EXPECT_TRUE(actor.Done()) << "the chooser was not shown";
    return started;
}

TEST(LauncherPlaces, EachExistingFileOnceInTheOrderTried) {
    const QString nine = StandIn(QStringLiteral("v9"), QStringLiteral("iv90.exe"));
    const QString seven = StandIn(QStringLiteral("v7"), QStringLiteral("iv70.exe"));
    QDir().mkpath(DvTest::TempDir() + QStringLiteral("/link"));
    ASSERT_TRUE(QFile::link(nine, DvTest::TempDir() + QStringLiteral("/link/iv80.exe")));
    // The registered path first; 9.0 again through its folder (the same file): once.
    ASSERT_NE(basRegCtrl2::SetRegValue(basRegCtrl2::HKEY_LOCAL_MACHINE, kRegisteredKey, QStringLiteral("AppPath"), nine,
                                       basRegCtrl2::REG_SZ),
              0);
    RegisterFolder(QStringLiteral("9.0"), DvTest::TempDir() + QStringLiteral("/v9"));
    // 8.0's App Paths folder holds a link to the same file: its canonical path is 9.0's.
    RegisterAppPath(QStringLiteral("iv80.exe"), DvTest::TempDir() + QStringLiteral("/link/whatever.exe"));
    // 7.0's folder value names no file, its App Paths entry does.
    RegisterFolder(QStringLiteral("7.0"), DvTest::TempDir() + QStringLiteral("/nowhere"));
    RegisterAppPath(QStringLiteral("iv70.exe"), seven);
    // Relative places and Windows paths count for nothing.
    RegisterFolder(QStringLiteral("6.0"), QStringLiteral("v7"));
    RegisterAppPath(QStringLiteral("iv50.exe"), QStringLiteral("C:\\Program Files\\Imvara\\iv50.exe"));
    QDir::setCurrent(DvTest::TempDir());
    EXPECT_EQ(Found(), (QStringList{nine, seven}));
    EXPECT_EQ(mdlIVStart::RowTextOf(seven), QStringLiteral("Imvara 7.0"));
    EXPECT_EQ(mdlIVStart::RowTextOf(QStringLiteral("/x/other.exe")), QStringLiteral("OTHER.EXE"));
}

TEST(LauncherStart, NoProductShowsTheNotFoundBoxAndWritesNothing) {
    MsgBox::ClearLog();
    IVStart launcher;
    EXPECT_FALSE(launcher.Start());
    EXPECT_FALSE(launcher.Busy());
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(MsgBox::Log().at(0).Title, QStringLiteral("Imvara インストールの確認"));
    EXPECT_EQ(MsgBox::Log().at(0).Prompt,
              QStringLiteral("Imvara が見つかりませんでした。最新の Imvara をインストールして下さい。"));
    EXPECT_EQ(MsgBox::Log().at(0).Buttons, MsgBox::vbInformation | MsgBox::vbOKOnly);
    EXPECT_EQ(Common(QStringLiteral("IVAppExe")), QStringLiteral("<none>"));
}

TEST(LauncherStart, OneProductStartsInItsFolderWithThePathAsOneArgumentAndBusyFalls) {
    StandIn(QStringLiteral("only one"), QStringLiteral("iv90.exe"), 0.3);
    RegisterFolder(QStringLiteral("9.0"), DvTest::TempDir() + QStringLiteral("/only one"));
    IVStart launcher;
    launcher.SetStartType(1);
    launcher.SetFilePhotoPath(QStringLiteral("/data/photo folder/photo.dt"));
    ASSERT_TRUE(launcher.Start());
    EXPECT_TRUE(launcher.Busy());
    DvTest::WaitUntil([&] { return !launcher.Busy(); }, "Busy to turn False after the product ended");
    EXPECT_EQ(RanWith(QStringLiteral("only one")),
              (QStringList{DvTest::TempDir() + QStringLiteral("/only one"), QStringLiteral("/CLD"),
                           QStringLiteral("/data/photo folder/photo.dt")}));
    EXPECT_EQ(Common(QStringLiteral("IVAppExe")), QString());

    // StartType 0 and an empty path: the switch alone.
    launcher.SetStartType(0);
    launcher.SetFilePhotoPath(QString());
    ASSERT_TRUE(launcher.Start());
    DvTest::WaitUntil([&] { return !launcher.Busy(); }, "Busy to turn False after the switch alone ended");
    EXPECT_EQ(RanWith(QStringLiteral("only one")).mid(1), QStringList{QStringLiteral("/CLC")});
}

class TwoProducts : public ::testing::Test {
protected:
    void SetUp() override {
        nine = StandIn(QStringLiteral("v9"), QStringLiteral("iv90.exe"));
        eight = StandIn(QStringLiteral("v8"), QStringLiteral("iv80.exe"));
        RegisterFolder(QStringLiteral("9.0"), DvTest::TempDir() + QStringLiteral("/v9"));
        RegisterFolder(QStringLiteral("8.0"), DvTest::TempDir() + QStringLiteral("/v8"));
    }
    QString nine;
    QString eight;
};

TEST_F(TwoProducts, TheChooserListsBothWithTheFirstSelected) {
    frmSelectEditor chooser;
    ASSERT_EQ(chooser.lvwAppList->ItemCount(), 2);
    EXPECT_EQ(chooser.lvwAppList->Item(1)->Text(), QStringLiteral("Imvara 9.0"));
    EXPECT_EQ(chooser.lvwAppList->Item(2)->Text(), QStringLiteral("Imvara 8.0"));
    EXPECT_EQ(chooser.AppExe(), nine);
    EXPECT_TRUE(chooser.cmdOK->isEnabled());
}

TEST_F(TwoProducts, AChoiceKeptByTheBoxIsStoredAndStartsWithoutTheChooser) {
    IVStart launcher;
    const bool started = StartWithChooser(launcher, [](frmSelectEditor* chooser) {
        ListItem* second = chooser->lvwAppList->Item(2);
        QTest::mouseClick(chooser->lvwAppList->viewport(), Qt::LeftButton, {},
                          chooser->lvwAppList->visualItemRect(second).center());
        QTest::mouseClick(chooser->chkDefaultValue, Qt::LeftButton, {}, QPoint(8, 8));
        QTest::mouseClick(chooser->cmdOK, Qt::LeftButton);
    });
    ASSERT_TRUE(started);
    DvTest::WaitUntil([&] { return !RanWith(QStringLiteral("v8")).isEmpty(); }, "the chosen product 8.0 to run");
    EXPECT_EQ(Common(QStringLiteral("IVAppExe")), eight);
    EXPECT_EQ(Common(QStringLiteral("IVSelectAppExe")), QStringLiteral("0"));

    // The stored choice starts at once.
    QFile::remove(DvTest::TempDir() + QStringLiteral("/v8/ran.txt"));
    bool startedAgain = false;
    {
        // Lives only through this start, so it can't reach the next one.
        DvTest::PollingAction guard([] {
            auto* chooser = qobject_cast<frmSelectEditor*>(QApplication::activeModalWidget());
            if (chooser) {
                ADD_FAILURE() << "the chooser was shown for a stored choice";
                chooser->cmdCancel->click();
            }
            return chooser != nullptr;
        });
        startedAgain = launcher.Start();
    }
    ASSERT_TRUE(startedAgain);
    DvTest::WaitUntil([&] { return !RanWith(QStringLiteral("v8")).isEmpty(); }, "the stored choice 8.0 to run");

    // A stored choice that no longer exists brings the chooser back.
    QFile::remove(eight);
    StandIn(QStringLiteral("v8b"), QStringLiteral("iv80.exe"));
    RegisterFolder(QStringLiteral("8.0"), DvTest::TempDir() + QStringLiteral("/v8b"));
    bool cancelled = !StartWithChooser(launcher, [](frmSelectEditor* chooser) { chooser->cmdCancel->click(); });
    EXPECT_TRUE(cancelled);
}

TEST_F(TwoProducts, EscapeOrAChoiceWithoutTheBoxStoresNothingToKeep) {
    IVStart launcher;
    EXPECT_FALSE(StartWithChooser(
        launcher, [](frmSelectEditor* chooser) { QTest::keyClick(chooser->lvwAppList, Qt::Key_Escape); }));
    EXPECT_FALSE(launcher.Busy());
    EXPECT_TRUE(RanWith(QStringLiteral("v9")).isEmpty());

    // Double-clicking a row chooses it; the box left clear forgets any earlier choice.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), QStringLiteral("IVAppExe"), eight);
    ASSERT_TRUE(StartWithChooser(launcher, [](frmSelectEditor* chooser) {
        const QPoint at = chooser->lvwAppList->visualItemRect(chooser->lvwAppList->Item(1)).center();
        QTest::mouseClick(chooser->lvwAppList->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(chooser->lvwAppList->viewport(), Qt::LeftButton, {}, at);
    }));
    DvTest::WaitUntil([&] { return !RanWith(QStringLiteral("v9")).isEmpty(); }, "the chosen product 9.0 to run");
    EXPECT_EQ(Common(QStringLiteral("IVAppExe")), QString());
    EXPECT_EQ(Common(QStringLiteral("IVSelectAppExe")), QStringLiteral("<none>"));
}

}  // namespace
