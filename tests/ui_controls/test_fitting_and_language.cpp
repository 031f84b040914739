// Controls that outgrow their designed width, Qt's own texts in the user's language, and the folder a
// file dialog starts in.
#include "platform/ui/FileDialogs.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/TextFit.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTranslator>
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
    ASSERT_TRUE(DvTest::WaitUntil(
        [&] {
            sub = model->index(DvTest::TempDir() + QStringLiteral("/list/sub"), 2);
            return sub.isValid() && !sub.data().toString().isEmpty();
        },
        "the file dialog to list the folder with its type"));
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

namespace {

// Asked after every other catalogue: notes each text that none of them has.
class UntranslatedTexts : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        const QString where = QString::fromLatin1(context);
        // Key names (the shortcut texts Qt builds) and the layout direction are no texts a user reads.
        if (where != QLatin1String("QShortcut") && where != QLatin1String("QGuiApplication"))
            missing.insert(where + QStringLiteral(": ") + QString::fromUtf8(sourceText));
        return QString();
    }
    bool isEmpty() const override { return false; }
    mutable QSet<QString> missing;
};

}  // namespace

// The Qt windows a user meets (the date field's calendar, the print dialog with its options and its
// printer's properties, the file dialog) ask for no text the catalogue and our table both lack: the
// print dialog's page and duplex choices were English.
TEST(QtTranslations, QtsOwnWindowsSpeakJapanese) {
    UntranslatedTexts untranslated;
    QCoreApplication::installTranslator(&untranslated);
    ASSERT_TRUE(QtTranslations::Load(QLocale(QLocale::Japanese, QLocale::Japan)));
    {
        QDateEdit date;
        date.setCalendarPopup(true);
        date.show();
        QTest::mouseClick(&date, Qt::LeftButton, {}, QPoint(date.width() - 6, date.height() / 2));  // the arrow
        QCoreApplication::processEvents();
        QCalendarWidget* calendar = date.calendarWidget();
        ASSERT_TRUE(calendar && calendar->isVisible());
    }
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer);
        dialog.show();
        QPushButton* options = nullptr;
        QPushButton* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text().startsWith(QStringLiteral("オプション")))
                options = button;
        ASSERT_TRUE(options && properties);
        QTest::mouseClick(options, Qt::LeftButton);
        // The properties dialog is modal: looked at and closed from the event loop it runs.
        bool propertiesShown = false;
        QTimer::singleShot(0, &dialog, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && window->inherits("QPrintPropertiesDialog")) {
                    propertiesShown = true;
                    static_cast<QDialog*>(window)->reject();
                }
        });
        QTest::mouseClick(properties, Qt::LeftButton);
        EXPECT_TRUE(propertiesShown);
    }
    {
        QFileDialog files(nullptr, QStringLiteral("開く"), DvTest::TempDir());
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setViewMode(QFileDialog::Detail);
        files.show();
        QCoreApplication::processEvents();
    }
    QCoreApplication::removeTranslator(&untranslated);
    QStringList missing(untranslated.missing.begin(), untranslated.missing.end());
    missing.sort();
    EXPECT_EQ(missing, QStringList());
    QtTranslations::Load(QLocale(QLocale::C));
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
