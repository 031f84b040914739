// Shared main of every test program: a widget application on the offscreen platform, and for each
// test a private temporary folder used as HOME, settings folder and working folder. Qt's warnings of a
// painter opened on a widget outside its paint event fail the test that causes them: such a widget shows
// as a black rectangle on some window systems.
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace DvTest {
extern QString currentTempDir;
void InstallAnswerer();
}  // namespace DvTest

namespace {

QtMessageHandler previousHandler = nullptr;

bool IsWidgetPaintWarning(const QString& message) {
    return message.contains(QLatin1String("paintEngine: Should no longer be called")) ||
           message.contains(QLatin1String("QPainter::begin: Paint device returned engine == 0")) ||
           message.contains(QLatin1String("QPainter::begin: Widget painting can only begin"));
}

void FailOnPaintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && IsWidgetPaintWarning(message)) {
        static QMutex lock;
        QMutexLocker hold(&lock);
        ADD_FAILURE() << "painter outside a paint event: " << message.toStdString();
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

class PrivateFolders : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        if (originalTmp_.isEmpty())
            originalTmp_ = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
        qputenv("TMPDIR", originalTmp_.toUtf8());
        dir_ = std::make_unique<QTemporaryDir>();
        const QString path = dir_->path();
        DvTest::currentTempDir = path;
        QDir().mkpath(path + "/home");
        QDir().mkpath(path + "/config");
        qputenv("HOME", (path + "/home").toUtf8());
        qputenv("XDG_CONFIG_HOME", (path + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (path + "/home/.local/share").toUtf8());
        qputenv("DV_SETTINGS_DIR", (path + "/config").toUtf8());
        qputenv("TMPDIR", path.toUtf8());
        QDir::setCurrent(path);
        DvTest::InstallAnswerer();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        QDir::setCurrent(QDir::rootPath());
        dir_.reset();
        qputenv("TMPDIR", originalTmp_.toUtf8());
        DvTest::currentTempDir.clear();
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString originalTmp_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The test programs live beside the program folder, not in it: point the programs' own lookup there.
    if (qEnvironmentVariableIsEmpty("DV_PROGRAM_DIR"))
        qputenv("DV_PROGRAM_DIR", DvTest::ProgramDir().toUtf8());
    QApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(FailOnPaintWarnings);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new PrivateFolders);
    return RUN_ALL_TESTS();
}
