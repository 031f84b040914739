/*
 * Finds installed copies of the product by turning settings entries into candidate paths and
 * keeping those that name existing files. FindProductExes tries the registered path first, then
 * each version in the order of Versions(), with GetVersionExe choosing between a version's two
 * entries. A missing entry travels through as an empty string, which IsPlace rejects, so no step
 * needs an error path of its own.
 */
#include "photolaunch/mdlIVStart.h"

#include "common/CString.h"
#include "common/basRegCtrl2.h"

#include <QFileInfo>

namespace DvIVED2::mdlIVStart {

namespace {

// Both keys and the row text derive from the two arguments: "9.0" gives a FolderKey ending in
// \9.0\Common, and "iv90.exe" ends the App Paths key.
ProductVersion Version(const char* number, const char* exe) {
    const QString v = QString::fromLatin1(number);
    const QString e = QString::fromLatin1(exe);
    return {v, QStringLiteral("SOFTWARE\\Kirrow Corporation\\Imvara\\") + v + QStringLiteral("\\Common"),
            QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + e, e,
            QStringLiteral("Imvara ") + v};
}

// An absolute path of an existing file; nothing resolves against the working folder.
bool IsPlace(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.isAbsolute() && info.isFile();
}

QString Read(quint32 root, const QString& key, const QString& name) {
    const QVariant value = basRegCtrl2::QueryRegValue(root, key, name);
    return value.isValid() ? value.toString() : QString();
}

}  // namespace

const QList<ProductVersion>& Versions() {
    static const QList<ProductVersion> versions{Version("9.0", "iv90.exe"), Version("8.0", "iv80.exe"),
                                                Version("7.0", "iv70.exe"), Version("6.0", "iv60.exe"),
                                                Version("5.0", "iv50.exe"), Version("4.0", "iv40.exe")};
    return versions;
}

QString GetRegisteredAppPath() {
    const QString path =
        Read(basRegCtrl2::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Kirrow Corporation\\Tallora Imvara"),
             QStringLiteral("AppPath"));
    return IsPlace(path) ? path : QString();
}

QString GetVersionExe(const ProductVersion& version) {
    QString candidate;
    const QString folder = Read(basRegCtrl2::HKEY_CURRENT_USER, version.FolderKey, QStringLiteral("Path"));
    if (!folder.isEmpty())
        candidate = folder + QLatin1Char('/') + version.ExeName;
    // App Paths is consulted only when the folder value gave no existing file. If it yields no
    // folder either, the failed candidate stays and the last check turns it into "".
    if (!IsPlace(candidate)) {
        const QString appPath = Read(basRegCtrl2::HKEY_LOCAL_MACHINE, version.AppPathsKey, QString());
        // Only the folder of the entry is used: "/opt/iv/start.exe" gives "/opt/iv", then
        // "/opt/iv/iv90.exe" for version 9.0. An entry without "/" gives no folder.
        const qsizetype slash = appPath.lastIndexOf(QLatin1Char('/'));
        const QString appFolder = slash < 0 ? QString() : appPath.left(slash);
        if (!appFolder.isEmpty())
            candidate = appFolder + QLatin1Char('/') + version.ExeName;
    }
    return IsPlace(candidate) ? candidate : QString();
}

CString* FindProductExes() {
    auto* found = new CString(Qt::CaseSensitive);
    CString keys(Qt::CaseSensitive);
    QStringList candidates{GetRegisteredAppPath()};
    for (const ProductVersion& version : Versions())
        candidates.append(GetVersionExe(version));
    for (const QString& candidate : candidates) {
        if (!IsPlace(candidate))
            continue;
        // Two entries can reach one file through a symbolic link; the canonical path exposes that,
        // while the list keeps the path as first found.
        const QString key = QFileInfo(candidate).canonicalFilePath();
        if (keys.Add(key))
            found->Add(candidate);
    }
    return found;
}

QString RowTextOf(const QString& path) {
    // Both names are upper-cased, so "IV90.EXE" and "iv90.exe" get the same row text; an unknown
    // "other.exe" shows as "OTHER.EXE".
    const QString name = QFileInfo(path).fileName().toUpper();
    for (const ProductVersion& version : Versions())
        if (version.ExeName.toUpper() == name)
            return version.RowText;
    return name;
}

}  // namespace DvIVED2::mdlIVStart
