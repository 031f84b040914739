// Controls that outgrow their designed width, Qt's own texts in the user's language, and the folder a
// file dialog starts in.
#include "platform/ui/FileDialogs.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/TextFit.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

// A box too narrow for its digits grows; the controls to its right on its row move along, the window
// grows by as much and keeps its margin; a control on another row stays.
TEST(TextFit, NarrowControlsGrowAndPushTheirRow) {
    QWidget window;
    window.setFixedSize(200, 60);
    auto* box = new QLineEdit(&window);
    box->setMaxLength(4);
    box->setGeometry(10, 5, 12, 20);
    auto* unit = new QLabel(QStringLiteral("cm2/d"), &window);
    unit->setGeometry(24, 5, 10, 20);
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setGeometry(120, 5, 70, 20);
    auto* below = new QLabel(QStringLiteral("下の行"), &window);
    below->setGeometry(10, 35, 100, 20);
    const int okLeft = ok->x();

    EXPECT_TRUE(TextFit::FitRows(&window));
    EXPECT_GE(box->width(), TextFit::NeededWidth(box));
    EXPECT_GE(unit->width(), unit->sizeHint().width());
    EXPECT_GE(unit->x(), box->geometry().right());
    const int pushed = ok->x() - okLeft;
    EXPECT_GT(pushed, 0);
    EXPECT_EQ(window.width(), 200 + pushed);
    EXPECT_EQ(below->geometry(), QRect(10, 35, 100, 20));
    // Fitted once, nothing more to do.
    EXPECT_FALSE(TextFit::FitRows(&window));
}

// Qt's catalogue for Japanese is installed with the program's packages: message-box buttons read
// Japanese once it is loaded, English again for a locale without a catalogue.
TEST(QtTranslations, JapaneseButtonsOnceLoaded) {
    ASSERT_TRUE(QtTranslations::Load(QLocale(QLocale::Japanese, QLocale::Japan)))
        << "Qt's Japanese catalogue is missing: install qt6-translations-l10n (scripts/install-deps.sh)";
    EXPECT_TRUE(QCoreApplication::translate("QPlatformTheme", "&Yes").contains(QStringLiteral("はい")));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_FALSE(QtTranslations::Load(QLocale(QLocale::C)));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

// Qt's own file dialog on a folder with a subfolder: the list's headers and the subfolder's type are
// Japanese (the type column said "Folder": the system's catalogue lacks it).
TEST(QtTranslations, TheFileListSpeaksJapanese) {
    ASSERT_TRUE(QtTranslations::Load(QLocale(QLocale::Japanese, QLocale::Japan)));
    ASSERT_TRUE(QDir(DvTest::TempDir()).mkpath(QStringLiteral("list/sub")));
    QFileDialog dialog(nullptr, QStringLiteral("開く"), DvTest::TempDir() + QStringLiteral("/list"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    QModelIndex sub;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        sub = model->index(DvTest::TempDir() + QStringLiteral("/list/sub"), 2);
        return sub.isValid() && !sub.data().toString().isEmpty();
    }));
    EXPECT_EQ(sub.data().toString(), QStringLiteral("フォルダ"));
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString header = model->headerData(column, Qt::Horizontal).toString();
        EXPECT_TRUE(std::none_of(header.begin(), header.end(), [](QChar c) {
            return c.isLetter() && c.unicode() < 0x80;
        })) << header.toStdString();
    }
    QtTranslations::Load(QLocale(QLocale::C));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Folder"));
}

TEST(FileDialogs, StartInTheNamedFolderElseTheDocumentsFolder) {
    const QString named = DvTest::TempDir();
    EXPECT_EQ(FileDialogs::StartFolder(named), named);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(FileDialogs::StartFolder(), documents);
    EXPECT_EQ(FileDialogs::StartFolder(named + QStringLiteral("/gone")), documents);
    ASSERT_TRUE(QDir(documents).removeRecursively());
    EXPECT_EQ(FileDialogs::StartFolder(), QDir::homePath());
}
