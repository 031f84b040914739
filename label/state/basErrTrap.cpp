#include "label/state/basErrTrap.h"

#include "common/FileHandles.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/CursorGuard.h"

#include <QGuiApplication>

namespace DvLBL2::basErrTrap {

namespace {

const QString kCr = QStringLiteral("\r");

QString MessageFor(const Err::Record& error) {
    switch (error.Number) {
    case 6: return QStringLiteral("入力データが不正です。計算は正しく行われませんでした。");
    case 7:
        return QStringLiteral("メモリが不足しています。") + kCr +
               QStringLiteral("他のウインドウを閉じてもう一度実行してください。");
    case 52:
    case 64: return QStringLiteral("ファイル名が正しくありません。");
    case 53: return QStringLiteral("ファイルが見つかりません。");
    case 54: return QStringLiteral("このアクセスモードではファイルを開けません。");
    case 55: return QStringLiteral("ファイルは既に開いています。");
    case 57: return QStringLiteral("ディスクがいっぱいです。");
    case 68: return QStringLiteral("デバイスが準備されていません。");
    case 71: return QStringLiteral("ディスクが準備されていません。");
    case 76: return QStringLiteral("指定されたパスが存在しません。");
    case 20477: return error.Description + kCr + QStringLiteral("ファイル名、ディレクトリが正しいか確認して下さい。");
    default: return error.Description;
    }
}

void PointerBack() {
    if (QGuiApplication::instance())
        ScreenPointer::Set(ScreenPointer::vbDefault);
}

}  // namespace

void Error_Trap() {
    const long number = Err::Number();
    if (number == 0 || number == 32755) {
        Err::Clear();
        PointerBack();
        return;
    }
    const Err::Record error = Err::Take();
    if (error.Number == 7)
        FileHandles::CloseAll();
    MsgBox::Show(MessageFor(error), MsgBox::vbOKOnly | MsgBox::vbExclamation, error.Source, nullptr, error.HelpFile,
                 error.HelpContext);
    Err::Clear();
    PointerBack();
}

}  // namespace DvLBL2::basErrTrap
