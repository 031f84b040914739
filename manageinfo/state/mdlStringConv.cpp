#include "manageinfo/state/mdlStringConv.h"

#include "common/mdlStringConv.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "platform/base/MsgBox.h"

namespace DvMNINF2::mdlStringConv {

void InitStringCtrl() { ::mdlStringConv::InitStringCtrl(); }

void ReleaseStringCtrl() { ::mdlStringConv::ReleaseStringCtrl(); }

QString ConvertString(const QString& text, qint32 charClass, qint32 maxLength, qint32 mode, bool force) {
    if (charClass != 0 && !force && !mdlDv1DB::IsAutoConvertOn())
        charClass = 0;
    // Forced below: the decision is ours, the shared hook belongs to the main program.
    return ::mdlStringConv::ConvertString(text, charClass, maxLength, mode, true);
}

QString GetLastDescription() { return ::mdlStringConv::GetLastDescription(); }

void ShowConvertNotice() { ShowConvertNotice(GetLastDescription()); }

void ShowConvertNotice(const QString& description) {
    if (description.isEmpty())
        return;
    MsgBox::Show(QStringLiteral("要領・基準(案)に沿わない文字が入力されたため自動変換されました。") +
                     QStringLiteral("\r\n\r\n詳細:\r\n") + description,
                 MsgBox::vbOKOnly | MsgBox::vbInformation, QStringLiteral("文字の自動変換"));
}

}  // namespace DvMNINF2::mdlStringConv
