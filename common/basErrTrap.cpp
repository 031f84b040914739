#include "common/basErrTrap.h"

#include "platform/ui/CursorGuard.h"
#include "platform/base/ErrObject.h"
#include "common/FileHandles.h"
#include "platform/base/MsgBox.h"

#include <QCoreApplication>

// The screen pointer is the window controls' (platform/ui): a program without them never set one, so
// the reset after a box is asked only where they are linked.
namespace ScreenPointer {
void Set(int pointer) __attribute__((weak));
}  // namespace ScreenPointer

namespace basErrTrap {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString MessageFor(const Err::Record& error) {
    switch (error.Number) {
    case 7:
        return QStringLiteral("メモリが不足しています。") + kCrLf +
               QStringLiteral("他のウインドウを閉じてもう一度実行してください。");
    case 52:
    case 64: return QStringLiteral("ファイル名が正しくありません。");
    case 53: return QStringLiteral("ファイルが見つかりません。");
    case 54: return QStringLiteral("このアクセスモードではファイルを開けません。");
    case 55: return QStringLiteral("ファイルは既に開いています。");
    case 57: return QStringLiteral("ディスクがいっぱいです。");
    case 68: return QStringLiteral("デバイスが準備されていません。");
    case 71: return QStringLiteral("ディスクが準備されていません。");
    case 75:
        return QStringLiteral("指定されたファイルを上書きできません。") + kCrLf +
               QStringLiteral("他のアプリケーションで使われているか、読み取り専用です。");
    case 76: return QStringLiteral("指定されたパスが存在しません。");
    case 20477: return error.Description + kCrLf + QStringLiteral("ファイル名、ディレクトリが正しいか確認して下さい。");
    default: return error.Description;
    }
}

}  // namespace

void ShowErrorMessage() {
    if (Err::Number() == 0)
        return;
    if (Err::Number() == 32755) {
        Err::Clear();
        return;
    }
    // Take the error before the box: anything the box itself does must not see it pending.
    const Err::Record error = Err::Take();
    if (error.Number == 7)
        FileHandles::CloseAll();
    // Titled with the window whose work failed, where one runs it; else with the error's source.
    const QString caption = MsgBox::ScopeCaption();
    MsgBox::Show(MessageFor(error), MsgBox::vbOKOnly | MsgBox::vbExclamation,
                 caption.isEmpty() ? error.Source : caption, nullptr, error.HelpFile, error.HelpContext);
    Err::Clear();
    if (QCoreApplication::instance() && &ScreenPointer::Set)
        ScreenPointer::Set(ScreenPointer::vbDefault);
}

}  // namespace basErrTrap
