#pragma once
// The boxes an import shows while it looks for files on one or several media: the disc prompt in
// the import's form, its message for a missing file, and the file-confirmation box of a failed copy.
// They answer through the landed services, so tests and the test driver answer them alike.
#include "datacheck/engine/mdlAppCommon.h"

#include <QString>

namespace DvXMLD2 {

class ImportOwner;

namespace MediaPrompts {

// The buttons of the file-confirmation box, by index.
enum ConfirmButton : qint32 {
    IgnoreAll = 0,
    IgnoreOne = 1,
    Retry = 2,
    AbortAll = 3
};

// "ファイル 'name' が見つかりません。" and the two lines on 続行 and 無視.
QString MissingFileMessage(const QString& name);
// The file-confirmation box with its four buttons and the exclamation picture; the button pressed.
qint32 Confirm(const QString& message, ImportOwner* owner);
// The disc prompt with its folder box set to path, owned by the owner's window.
DvDCD2::mdlAppCommon::ReplaceDiskAnswer AskPrompt(ImportOwner* owner, const QString& message, const QString& path);

}  // namespace MediaPrompts

}  // namespace DvXMLD2
