/*
 * Builds the missing-file text and passes a message on to one of two modal boxes, handing the
 * user's answer straight back to the caller.
 */
#include "xmltools/import/MediaPrompts.h"

#include "xmltools/shared/frmConfirm.h"
#include "xmltools/shared/ImportOwner.h"

namespace DvXMLD2::MediaPrompts {

QString MissingFileMessage(const QString& name) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("ファイル '") + name + QStringLiteral("' が見つかりません。") + crlf +
           QStringLiteral("メディアを交換するかまたは場所を指定し [続行] を選択して下さい。") + crlf +
           QStringLiteral("このファイルを読み込まない場合は [無視] を選択してください。");
}

// A null owner is accepted, and the box then has no parent window. The returned index is read as a
// ConfirmButton, so the button set chosen here and that enum must stay in step.
qint32 Confirm(const QString& message, ImportOwner* owner) {
    frmConfirm box(owner ? owner->OwnerForm() : nullptr);
    box.SetBtnType(0);
    box.SetImageIcon(2);
    box.SetMessage(message);
    return box.ShowModal();
}

DvDCD2::mdlAppCommon::ReplaceDiskAnswer AskPrompt(ImportOwner* owner, const QString& message, const QString& path) {
    DvDCD2::mdlAppCommon::ReplaceDiskRequest request;
    request.Owner = owner ? owner->OwnerForm() : nullptr;
    request.Message = message;
    request.Path = path;
    request.ImportLayout = true;
    return DvDCD2::mdlAppCommon::AskReplaceDisk(request);
}

}  // namespace DvXMLD2::MediaPrompts
