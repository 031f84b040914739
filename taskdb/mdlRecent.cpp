/*
 * Stores two most-recent lists, one under the prefix File and one under Folder, in numbered
 * settings values and reads them back filtered. The public functions only choose the prefix and
 * the key form; ReadList, AddEntry and ClearList do the work. An add reads the filtered list,
 * moves the path to the front in memory and rewrites the slots from 1 upwards.
 */
#include "taskdb/mdlRecent.h"

#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basRegCtrl2.h"

namespace DvD20::mdlRecent {
namespace {

const int kMaxEntries = 9;
const QString kSection = QStringLiteral("Recentd");

QString Key(const QString& path, bool upper) {
    const QString shortPath = basFileIO::GetShortPath(path);
    return upper ? shortPath.toUpper() : shortPath;
}

// Entries whose key is already listed are skipped; keys compare without regard to case.
QStringList ReadList(const QString& prefix, bool upperKeys) {
    QStringList values, keys;
    for (int n = 1; n <= kMaxEntries; ++n) {
        const QString value =
            basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, kSection, prefix + QString::number(n), QString())
                .toString();
        const QString key = Key(value, upperKeys);
        // Keys fold case; the file system here does not, so existence is tested on the path itself.
        if (!basFileExist::PathExists(basFileIO::GetShortPath(value)))
            continue;
        if (keys.contains(key, Qt::CaseInsensitive))
            continue;
        keys.append(key);
        values.append(value);
    }
    return values;
}

void AddEntry(const QString& prefix, bool upperKeys, const QString& path) {
    const QString wanted = Key(path, false).toUpper();
    QStringList list = ReadList(prefix, upperKeys);
    // Walks from the back so that a removal does not shift entries still to be looked at.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (Key(list[i], false).toUpper() == wanted)
            list.removeAt(i);
    list.prepend(path);
    // With nine entries kept and a new one in front the list holds ten, and the oldest is not
    // written. Slots past count keep their old value: with A, X, B stored and X gone from disk,
    // adding A writes A, B and leaves B in slot 3, which ReadList drops as a repeat.
    const qsizetype count = qMin<qsizetype>(list.size(), kMaxEntries);
    for (qsizetype i = 0; i < count; ++i)
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kSection, prefix + QString::number(i + 1), list[i]);
}

void ClearList(const QString& prefix) {
    for (int n = 1; n <= kMaxEntries; ++n)
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kSection, prefix + QString::number(n), QString());
}

}  // namespace

QStringList GetRecentTasks() { return ReadList(QStringLiteral("File"), true); }
void AddRecentTask(const QString& path) { AddEntry(QStringLiteral("File"), true, path); }
void ClearRecentTasks() { ClearList(QStringLiteral("File")); }
QStringList GetRecentFolders() { return ReadList(QStringLiteral("Folder"), false); }
void AddRecentFolder(const QString& path) { AddEntry(QStringLiteral("Folder"), false, path); }
void ClearRecentFolders() { ClearList(QStringLiteral("Folder")); }

}  // namespace DvD20::mdlRecent
