#include "common/mdlStringConv.h"

#include "common/ComponentFactory.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "common/StringCtrl.h"
#include "platform/base/VbVal.h"
#include "common/basRegCtrl2.h"
#include "common/basRegSvr.h"
#include "common/mdlAppCommon.h"

#include <memory>

namespace mdlStringConv {
namespace {

std::unique_ptr<StringCtrl> g_stringCtrl;
bool g_noticePending = false;
AutoConvertHook g_autoConvertHook;

bool DefaultAutoConvert() {
    const QVariant value =
        basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"), 1);
    return VbVal::ValOf(value) != 0;
}

}  // namespace

void InitStringCtrl() {
    g_stringCtrl.reset();
    // A failed creation is no error of the caller's: the pending record is left as it was.
    const Err::Record before = Err::Current();
    const QString classId = QString::fromLatin1(StringCtrl::kClassId);
    StringCtrl* created = ComponentFactory::CreateAs<StringCtrl>(classId);
    if (!created) {
        const QString library = mdlAppCommon::GetAppPath() + u'/' + QString::fromLatin1(StringCtrl::kLibraryFile);
        if (basRegSvr::EnsureComponent(library, classId))
            created = ComponentFactory::CreateAs<StringCtrl>(classId);
        if (before.Number != 0)
            Err::Raise(before.Number, before.Description, before.Source, before.HelpFile, before.HelpContext);
        else
            Err::Clear();
    }
    g_stringCtrl.reset(created);
}

void ReleaseStringCtrl() { g_stringCtrl.reset(); }

StringCtrl* CurrentStringCtrl() { return g_stringCtrl.get(); }

QString ConvertString(const QString& text, qint32 charClass, qint32 maxLength, qint32 mode, bool force) {
    if (!g_stringCtrl)
        InitStringCtrl();
    if (charClass != 0 && !force && !IsAutoConvertOn())
        charClass = 0;
    if (!g_stringCtrl)
        return text;
    QString result;
    QString source = text;
    g_stringCtrl->ConvertString(result, source, charClass, maxLength, mode);
    return result;
}

QString ConvertDefault(const QString& text) { return ConvertString(text, 0, 0, 1, false); }

qint32 GetLastResult() { return g_stringCtrl ? g_stringCtrl->LastResult() : 0; }

QString GetLastDescription() { return g_stringCtrl ? g_stringCtrl->LastDescription() : QString(); }

void SetConvertNoticePending(bool pending) { g_noticePending = pending; }

bool IsConvertNoticePending() { return g_noticePending; }

void ShowConvertNotice() {
    const QString description = GetLastDescription();
    if (description.isEmpty())
        return;
    const QString prompt = QStringLiteral("要領・基準(案)に沿わない文字が存在したため自動変換されました。") +
                           QStringLiteral("\r\n\r\n詳細:\r\n") + description;
    MsgBox::Show(prompt, MsgBox::vbOKOnly | MsgBox::vbInformation, QStringLiteral("文字の自動変換"));
}

QString TrimLeadingZeros(const QString& text) {
    QString s = text;
    while (s.size() > 1 && s[0] == u'0' && s[1] != u'.')
        s.remove(0, 1);
    return s;
}

QString TrimTrailingZeros(const QString& text) {
    QString s = text;
    while (!s.isEmpty() && s.back() == u'0')
        s.chop(1);
    return s;
}

void SetAutoConvertHook(AutoConvertHook hook) { g_autoConvertHook = std::move(hook); }

bool IsAutoConvertOn() { return g_autoConvertHook ? g_autoConvertHook() : DefaultAutoConvert(); }

}  // namespace mdlStringConv
