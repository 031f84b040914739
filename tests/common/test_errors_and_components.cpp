// The shared error routine, open file handles, the component factory and its registration, the
// single-instance guard, the version record and the OK-only notice.
#include "common/ComponentFactory.h"
#include "platform/ui/CursorGuard.h"
#include "platform/base/ErrObject.h"
#include "common/FileHandles.h"
#include "platform/base/MsgBox.h"
#include "common/OSVersion.h"
#include "tests/support/TestSupport.h"
#include "common/basErrTrap.h"
#include "common/basMSSysInfo.h"
#include "common/basPreventMultInstances.h"
#include "common/basRegCtrl2.h"
#include "common/basRegSvr.h"
#include "common/frmConfirmOKOnly.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>
#include <unistd.h>

// Drives the common services through their public calls and reads the outcome from state the
// process shares: the pending error in Err, the message-box log, the list of open files and the
// component registry. An error is raised by hand and passed to basErrTrap, and the box it leads to
// is read back from MsgBox::Log. Identifiers for components and program names come from UniqueId,
// so what one test registers does not meet another's. Where a modal dialog is run, a zero timer is
// set before exec, since exec does not return until something inside its event loop ends the
// dialog.
TEST(ErrTrap, FixedTextsCaptionFromSourceAndTheErrorCleared) {
    // Three kinds of result are covered. A number with a fixed text shows that text in place of
    // the raised description, and 52 and 64 share one; 20477 keeps the description and adds a
    // second line; 60001 shows the description alone.
    const std::pair<long, const char*> cases[] = {
        {7, "メモリが不足しています。\r\n他のウインドウを閉じてもう一度実行してください。"},
        {52, "ファイル名が正しくありません。"},
        {64, "ファイル名が正しくありません。"},
        {53, "ファイルが見つかりません。"},
        {57, "ディスクがいっぱいです。"},
        {75, "指定されたファイルを上書きできません。\r\n他のアプリケーションで使われているか、読み取り専用です。"},
        {76, "指定されたパスが存在しません。"},
        {20477, "説明\r\nファイル名、ディレクトリが正しいか確認して下さい。"},
        {60001, "説明"},
    };
    for (const auto& [number, text] : cases) {
        // The log keeps growing across boxes, so it is emptied for each case; otherwise the size
        // check would fail from the second round on and first() would give an old box.
        MsgBox::ClearLog();
        // Description, source and help data are the same in every round, so a difference between
        // prompts can come from the number alone.
        Err::Raise(number, QStringLiteral("説明"), QStringLiteral("発生元"), QStringLiteral("help.htm"), 12);
        basErrTrap::ShowErrorMessage();
        ASSERT_EQ(MsgBox::Log().size(), 1) << number;
        const MsgBox::Request& box = MsgBox::Log().first();
        EXPECT_EQ(box.Prompt, QString::fromUtf8(text)) << number;
        EXPECT_EQ(box.Title, QStringLiteral("発生元"));
        EXPECT_EQ(box.Buttons, MsgBox::vbOKOnly | MsgBox::vbExclamation);
        EXPECT_EQ(box.HelpFile, QStringLiteral("help.htm"));
        EXPECT_EQ(box.HelpContext, 12);
        // Showing the box also uses the error up, which leaves nothing pending for the next round.
        EXPECT_EQ(Err::Number(), 0);
    }
}

// Within a window's work (its caption scope) the error box and every box without a title of its own
// bear the window's caption, the innermost scope's; a box with a title keeps it; outside any scope the
// error box bears its source again. (Before, a wizard's database failure was titled "DvXMLD2".)
TEST(ErrTrap, BoxesOfAWindowsWorkBearItsCaption) {
    MsgBox::ClearLog();
    {
        MsgBox::CaptionScope outer([] { return QStringLiteral("外側のウィザード"); });
        QString caption = QStringLiteral("地質データ読み込みウィザード");
        // The scope takes a function, not a text, and this one reads caption by reference. The
        // title is therefore fetched when a box is shown: the error box gets the first text, and
        // the untitled box, shown after the assignment, gets the changed one. caption is declared
        // before the scope so that it outlives it.
        MsgBox::CaptionScope inner([&caption] { return caption; });
        Err::Raise(3021, QStringLiteral("説明"), QStringLiteral("DvXMLD2"));
        basErrTrap::ShowErrorMessage();
        caption = QStringLiteral("変わった題");
        MsgBox::Show(QStringLiteral("無題"));
        MsgBox::Show(QStringLiteral("題あり"), MsgBox::vbOKOnly, QStringLiteral("自分の題"));
    }
    // Both scopes ended with the block above, so this same error now takes its title from its
    // source and gives the fourth entry of the list.
    Err::Raise(3021, QStringLiteral("説明"), QStringLiteral("DvXMLD2"));
    basErrTrap::ShowErrorMessage();
    QStringList titles;
    for (const MsgBox::Request& box : MsgBox::Log())
        titles << box.Title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("地質データ読み込みウィザード"), QStringLiteral("変わった題"),
                                   QStringLiteral("自分の題"), QStringLiteral("DvXMLD2")}));
}

TEST(ErrTrap, NothingPendingOrACancelShowsNothingAndKeepsThePointer) {
    // The hourglass is set first so that a reset of the pointer on either quiet path would be
    // noticed.
    ScreenPointer::Set(ScreenPointer::vbHourglass);
    basErrTrap::ShowErrorMessage();
    // 32755 is the cancel case: no box appears, yet the error is cleared just as a shown one is.
    Err::Raise(32755, QStringLiteral("キャンセル"));
    basErrTrap::Error_Trap();
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
    EXPECT_EQ(Err::Number(), 0);
    EXPECT_EQ(ScreenPointer::Current(), ScreenPointer::vbHourglass);
    // An error that does show a box puts the pointer back to the default, in contrast to the two
    // calls above.
    Err::Raise(53, QString());
    basErrTrap::ShowErrorMessage();
    EXPECT_EQ(ScreenPointer::Current(), ScreenPointer::vbDefault);
}

TEST(ErrTrap, OutOfMemoryClosesTheProgramsOwnFiles) {
    QFile kept(DvTest::WriteFile(QStringLiteral("a.txt"), "a"));
    QFile other(DvTest::WriteFile(QStringLiteral("b.txt"), "b"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    {
        FileHandles::Registration registered(&kept);
        // The same file is registered a second time on purpose: the list holds it once, so the
        // count stays 1.
        FileHandles::Register(&kept);
        EXPECT_EQ(FileHandles::Count(), 1);
        // An ordinary error must leave registered files open; this round shows that the closing
        // below belongs to number 7 and not to error display in general.
        Err::Raise(53, QString());
        basErrTrap::ShowErrorMessage();
        EXPECT_TRUE(kept.isOpen());
        Err::Raise(7, QString());
        basErrTrap::ShowErrorMessage();
        EXPECT_FALSE(kept.isOpen());
        // This file was never registered, so it stays open although the same process opened it.
        EXPECT_TRUE(other.isOpen());
        EXPECT_EQ(FileHandles::Count(), 0);
    }
    // The registration object has now ended after its file was already taken off the list; that
    // late removal must do no harm to the count.
    EXPECT_EQ(FileHandles::Count(), 0);
}

namespace {

// A QObject with nothing added is enough for a maker to return, and since it is no QTimer it also
// serves the wrong-type check.
class Widget : public QObject {};

// The Id128 form is 32 hexadecimal digits without braces or hyphens, so the result can be used in
// a class identifier, a library name or a socket name alike.
QString UniqueId(const char* stem) { return QString::fromLatin1(stem) + QUuid::createUuid().toString(QUuid::Id128); }

}  // namespace

TEST(Components, CreateByClassIdentifierOrFailWith429) {
    const QString id = UniqueId("Dv.Part");
    EXPECT_EQ(ComponentFactory::Create(id), nullptr);
    // Failure is told twice, by the null result and by a pending error. The error is cleared by
    // hand afterwards, so the 0 expected further down says that the successful Create raised
    // nothing.
    EXPECT_EQ(Err::Number(), 429);
    EXPECT_EQ(Err::Description(), QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。"));
    Err::Clear();

    ComponentFactory::Register(id, [] { return new Widget; });
    // The upper-case spelling must find the same maker, as identifiers are matched without regard
    // to case. Create returns a bare pointer, so the caller takes ownership here.
    std::unique_ptr<QObject> made(ComponentFactory::Create(id.toUpper()));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(Err::Number(), 0);
    // The identifier is known but its object has another type, so the error is 13 (type mismatch)
    // and not 429.
    EXPECT_EQ(ComponentFactory::CreateAs<QTimer>(id), nullptr);
    EXPECT_EQ(Err::Number(), 13);
    Err::Clear();
    ComponentFactory::Unregister(id);
    EXPECT_FALSE(ComponentFactory::IsRegistered(id));
}

TEST(Components, EnsureComponentReRegistersTheLibrary) {
    const QString id = UniqueId("DvLib.Class");
    const QString library = UniqueId("lib") + QStringLiteral(".DLL");
    int made = 0;
    // The maker counts its calls through a reference to made, so it must not be called once this
    // test has returned.
    ComponentFactory::RegisterLibrary(library, {{id, [&made] {
                                                     ++made;
                                                     return new Widget;
                                                 }}});
    // Registered: created once to test, nothing else happens.
    EXPECT_TRUE(basRegSvr::EnsureComponent(QStringLiteral("/any/folder/") + library, id));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());

    ComponentFactory::Unregister(id);
    // With the class gone, the library has to be found again to restore it. The folder does not
    // exist and the name is in lower case, so the match goes by file name alone, ignoring case.
    EXPECT_TRUE(basRegSvr::EnsureComponent(QStringLiteral("/any/folder/") + library.toLower(), id));
    EXPECT_TRUE(ComponentFactory::IsRegistered(id));
    EXPECT_EQ(Err::Number(), 0);

    // With false as its second argument the call takes the library's classes out of the registry;
    // with true it registers them, which fails below for a library nobody announced.
    EXPECT_TRUE(basRegSvr::RunRegSvr32(library, false));
    EXPECT_FALSE(ComponentFactory::IsRegistered(id));
    EXPECT_FALSE(basRegSvr::RunRegSvr32(QStringLiteral("/no/such/other.dll"), true));
}

TEST(Components, MissingLibraryIsQuietAndAUselessRegistrationWarns) {
    const QString id = UniqueId("DvCommonLib2.Missing");
    EXPECT_FALSE(basRegSvr::EnsureComponent(DvTest::TempDir() + QStringLiteral("/DvNOSUCH.DLL"), id));
    EXPECT_TRUE(DvTest::ShownMessages().isEmpty());
    EXPECT_EQ(Err::Number(), 0);

    // Here the file exists but belongs to no registered library, so registering cannot help and
    // the user is warned. The prompt names the file without its folder.
    const QString file = DvTest::WriteFile(QStringLiteral("DvNOTHING.DLL"), "");
    EXPECT_FALSE(basRegSvr::EnsureComponent(file, id));
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(MsgBox::Log().first().Prompt, QStringLiteral("このアプリケーションを正常に動作させるために必要なファイル "
                                                           "'DvNOTHING.DLL' が見つからないか登録されていません。\r\n"
                                                           "アプリケーションを再インストールして下さい。"));
    EXPECT_EQ(MsgBox::Log().first().Buttons, MsgBox::vbOKOnly | MsgBox::vbExclamation);
    EXPECT_EQ(Err::Number(), 0);
}

TEST(SingleInstance, ASecondStartFindsTheFirstAndRestoresItsWindow) {
    const QString program = UniqueId("dvtest");
    EXPECT_EQ(basPreventMultInstances::FindPrevInstanceWindow(program), 0);
    EXPECT_FALSE(basPreventMultInstances::ActivatePrevInstance(program));

    QMainWindow window;
    window.show();
    window.showMinimized();
    ASSERT_TRUE(window.windowState() & Qt::WindowMinimized);
    // The guard runs in this same process, so the test plays both the first and the second start.
    // The window is handed over first, so that it is known when the request to come forward
    // arrives.
    basPreventMultInstances::SetMainWindow(&window);
    ASSERT_TRUE(basPreventMultInstances::StartInstanceGuard(program));
    EXPECT_TRUE(basPreventMultInstances::IsPrevInstance(program));
    // What comes back is the process number of the running instance, with 0 for none.
    const qint64 instance = basPreventMultInstances::FindPrevInstanceWindow(program);
    EXPECT_EQ(instance, QCoreApplication::applicationPid());
    EXPECT_TRUE(basPreventMultInstances::ActivateWindow(instance, program));
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    basPreventMultInstances::StopInstanceGuard();
    // The window is a local object, so the stored pointer is dropped before it is destroyed.
    basPreventMultInstances::SetMainWindow(nullptr);
    EXPECT_EQ(basPreventMultInstances::FindPrevInstanceWindow(program), 0);
    EXPECT_FALSE(basPreventMultInstances::ActivateWindow(static_cast<QWidget*>(nullptr)));
}

// The socket of an instance that ended without removing it is no instance: the next start takes its place.
TEST(SingleInstance, ASocketLeftBehindIsTakenOver) {
    const QString program = UniqueId("dvtest");
    // This text must match the name the guard builds from the runtime folder, program and user
    // number; otherwise the file made here would not be in its way.
    const QString left = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                         QStringLiteral("/DvInstance-%1-%2").arg(program).arg(::getuid());
    {
        // A plain file with no one listening behind it is enough to act as a leftover.
        QFile file(left);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(left);
    }
    EXPECT_FALSE(basPreventMultInstances::IsPrevInstance(program));
    ASSERT_TRUE(basPreventMultInstances::StartInstanceGuard(program));
    EXPECT_EQ(basPreventMultInstances::FindPrevInstanceWindow(program), QCoreApplication::applicationPid());
    EXPECT_EQ(QFileInfo(left).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0)
        << "only the user reaches the socket";
    basPreventMultInstances::StopInstanceGuard();
    EXPECT_FALSE(QFileInfo::exists(left)) << "the guard removes its socket when it stops";
}

TEST(SingleInstance, AnOpenModalDialogIsWhatComesToTheFront) {
    QMainWindow window;
    window.show();
    QDialog dialog(&window);
    bool activated = false;
    // The work has to run inside exec, as that is when the dialog is the active modal widget. The
    // checks in it are EXPECT, because an ASSERT would leave the lambda before accept and exec
    // would go on waiting.
    QTimer::singleShot(0, &dialog, [&] {
        window.showMinimized();
        activated = basPreventMultInstances::ActivateWindow(&window);
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
        dialog.accept();
    });
    dialog.exec();
    EXPECT_TRUE(activated);
}

TEST(SmallUtilities, VersionRecordAndSystemInformation) {
    const OSVersion version;
    EXPECT_EQ(version.PlatformID(), 2);
    EXPECT_GT(version.Major(), 0);
    EXPECT_EQ(version.CSDVersion(), QString());

    EXPECT_EQ(basMSSysInfo::GetSysInfoPath(), QString());
    basMSSysInfo::StartSysInfo();
    ASSERT_EQ(MsgBox::Log().size(), 1);
    EXPECT_EQ(MsgBox::Log().first().Prompt, QStringLiteral("システム情報を使用できません。"));
    EXPECT_EQ(MsgBox::Log().first().Title, QStringLiteral("システム情報"));

    const QString folder = DvTest::TempDir() + QStringLiteral("/msinfo");
    basRegCtrl2::SetRegValue(basRegCtrl2::HKEY_LOCAL_MACHINE,
                             QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"),
                             folder, basRegCtrl2::REG_SZ);
    // The registered folder alone is not enough: the path stays empty until the program file is
    // really in it.
    EXPECT_EQ(basMSSysInfo::GetSysInfoPath(), QString());
    DvTest::WriteFile(QStringLiteral("msinfo/MSINFO32.EXE"), "");
    EXPECT_EQ(basMSSysInfo::GetSysInfoPath(), folder + QStringLiteral("/MSINFO32.EXE"));
    // This value holds the program's full path and wins over the folder value, which is still set
    // and still valid.
    basRegCtrl2::SetRegValue(basRegCtrl2::HKEY_LOCAL_MACHINE,
                             QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                             QStringLiteral("/usr/bin/true"), basRegCtrl2::REG_SZ);
    EXPECT_EQ(basMSSysInfo::GetSysInfoPath(), QStringLiteral("/usr/bin/true"));
}

TEST(ConfirmOKOnly, DefaultsIconsAndOKOnEveryWayOut) {
    frmConfirmOKOnly form;
    EXPECT_EQ(form.MessageCaption(), QStringLiteral("メッセージ"));
    EXPECT_EQ(form.MessageTitle(), QStringLiteral("メッセージタイトル"));
    EXPECT_EQ(form.MessageIcon(), 3);
    EXPECT_EQ(form.NeverVisibleFlag(), 0);
    EXPECT_EQ(form.chkNeverVisibleFlag->text(), QStringLiteral("今後このダイアログを表示しない(&P)"));
    // 0, 1 and 2 are stored as given; values outside, such as 7 and -1, fall back to 3, and a
    // picture is set in each case.
    for (const auto& [given, stored] : {std::pair{0, 0}, {1, 1}, {2, 2}, {7, 3}, {-1, 3}}) {
        form.SetMessageIcon(given);
        EXPECT_EQ(form.MessageIcon(), stored);
        EXPECT_FALSE(form.imgIcon->pixmap().isNull());
    }
    form.SetMessageCaption(QStringLiteral("Delvane 2.0"));
    form.SetMessageTitle(QStringLiteral("該当データへジャンプします。"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Delvane 2.0"));
    EXPECT_EQ(form.lblTitle->text(), QStringLiteral("該当データへジャンプします。"));

    // Escape, the close box and OK all end the showing as OK; the ticked box stays readable.
    QTimer::singleShot(0, &form, [&] {
        // The tick is made before reject, so the flag read after exec shows that it survives the
        // dialog's hiding.
        form.chkNeverVisibleFlag->setChecked(true);
        form.reject();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.NeverVisibleFlag(), 1);
    QTimer::singleShot(0, &form, [&] { form.close(); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    QTimer::singleShot(0, &form, [&] { form.cmdOK->click(); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.cmdOK->isDefault());
}
