/*
 * Holds the library's shared database handles and its small text helpers. Each handle is a
 * function-local static, built at first use and returned by reference, so whatever one caller
 * opens or assigns is seen by the others. Main must run before the workspace is used.
 */
#include "mastereditor/mdlMain.h"

#include "common/StringTable.h"
#include "common/basRegCtrl2.h"
#include "common/mdlStringConv.h"
#include "platform/base/VbVal.h"

namespace DvMSTED2::mdlMain {

void Main() {
    // Later calls return at once, so the shared workspace is assigned a single time.
    static bool started = false;
    if (started)
        return;
    started = true;
    Workspace() = dao::DBEngine::DefaultWorkspace();
}

dao::Workspace& Workspace() {
    static dao::Workspace workspace;
    return workspace;
}

dao::Database& KojiDb() {
    static dao::Database db;
    return db;
}

dao::Database& PicDb() {
    static dao::Database db;
    return db;
}

dao::Database& FolderDb() {
    static dao::Database db;
    return db;
}

bool IsAutoConvert() {
    const QVariant value =
        basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"), QStringLiteral("AutoConvert"), 1);
    return VbVal::Val(value.toString()) != 0;
}

QString ConvertString(const QString& text, qint32 charClass, qint32 maxLength) {
    return mdlStringConv::ConvertString(text, IsAutoConvert() ? charClass : 0, maxLength, 0, true);
}

QString TrimSpaces(const QString& text) {
    // The kept range is [first, last): "  a b " gives first 2 and last 5, hence "a b". For text of
    // spaces alone first reaches last, the second loop does not run and the result is empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString LoadResString(long id) { return StringTable::Text(QStringLiteral("DvMSTED2"), id); }

}  // namespace DvMSTED2::mdlMain
