/*
 * Reads and writes typed values in the settings store under registry-style roots and keys. Reads
 * run from GetRegSetting through QueryRegValue, which picks the store's tree with HiveOf and turns
 * the stored type into a QVariant; an invalid QVariant stands for failure, and GetRegSetting puts
 * the default in its place. Writes run from SaveRegSetting through SetRegValue, with ValueText
 * making the text. No state is kept here between calls.
 */
#include "common/basRegCtrl2.h"

#include "platform/base/Cp932.h"
#include "platform/settings/SettingsStore.h"

#include <QDateTime>
#include <QFileInfo>
#include <QtEndian>

namespace basRegCtrl2 {

namespace {

// The tree of the settings store that stands for a registry root; false for roots that hold
// nothing here (performance data).
bool HiveOf(quint32 root, DvSettings::Hive* hive) {
    // On false *hive stays unset, so callers must test the result before using it.
    switch (root) {
    case HKEY_CURRENT_USER: *hive = DvSettings::Hive::CurrentUser; return true;
    case HKEY_LOCAL_MACHINE: *hive = DvSettings::Hive::LocalMachine; return true;
    case HKEY_CLASSES_ROOT: *hive = DvSettings::Hive::ClassesRoot; return true;
    case HKEY_USERS: *hive = DvSettings::Hive::Users; return true;
    default: return false;
    }
}

// Registry texts may carry a terminating NUL with leftovers behind it: "ab", NUL, "cd" gives "ab".
QString CutAtNul(const QString& text) {
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// The text a value is stored as, the way the run-time turned a value into a string.
QString ValueText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 15);
    // A single-precision value has 7 significant digits; widening it first would write its binary tail.
    case QMetaType::Float: return QString::number(value.toFloat(), 'g', 7);
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("H:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // A time of exactly midnight is dropped and only the date stored; five past nine adds
        // 9:05:00, without a leading zero.
        if (moment.time() == QTime(0, 0))
            return moment.date().toString(QStringLiteral("yyyy/MM/dd"));
        return moment.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
    }
    default: return value.toString();
    }
}

// Opens a key with one right: the key must exist; reading rights need a readable file, writing
// rights a writable one (or a writable folder when the tree has no file yet).
bool OpenWithRight(DvSettings::Hive hive, const QString& key, long right) {
    if (!DvSettings::KeyExists(hive, key))
        return false;
    const QString filePath = DvSettings::FilePathOf(hive, key);
    const QFileInfo file(filePath);
    // Rights 2, 4 and 32 need writing; the other values passed in (1, 8, 16 and 0x20000) only
    // reading.
    const bool writing = right == 2 || right == 4 || right == 32;
    // A key can exist in a tree without a file: reading it passes, writing depends on the folder
    // that would receive the file.
    if (!file.exists())
        return !writing || QFileInfo(file.absolutePath()).isWritable();
    return writing ? file.isWritable() : file.isReadable();
}

}  // namespace

QVariant GetRegSetting(const QString& appKey, const QString& section, const QString& valueName,
                       const QVariant& defaultValue, quint32 root, const QString& baseKey) {
    // baseKey must end in its own backslash, as only the one before section is added. A stored
    // empty text is still a valid QVariant and wins over the default.
    const QVariant stored = QueryRegValue(root, baseKey + appKey + QLatin1Char('\\') + section, valueName);
    return stored.isValid() ? stored : defaultValue;
}

void SaveRegSetting(const QString& appKey, const QString& section, const QString& valueName, const QVariant& value,
                    quint32 root, const QString& baseKey) {
    // Written as REG_SZ whatever the variant holds, so the number 5 reads back as the text "5".
    SetRegValue(root, baseKey + appKey + QLatin1Char('\\') + section, valueName, value, REG_SZ);
}

QVariant QueryRegValue(quint32 root, const QString& key, const QString& valueName) {
    DvSettings::Hive hive;
    if (!HiveOf(root, &hive))
        return QVariant();
    DvSettings::Value value;
    if (!DvSettings::ReadValue(hive, key, valueName, &value))
        return QVariant();
    switch (value.Type) {
    case REG_SZ:
    case REG_EXPAND_SZ: return QVariant(QString(CutAtNul(value.Text)));
    // The NULs stay in, since they separate the strings of the list.
    case REG_MULTI_SZ: return QVariant(QString(value.Text));
    case REG_BINARY: return QVariant(value.Data);
    case REG_DWORD:
        // qFromLittleEndian reads four bytes without knowing the array's length, so a shorter
        // array would be read past its end.
        if (value.Data.size() != 4)
            return QVariant();
        // The result is signed: bytes FF FF FF FF give -1, and 01 00 00 00 give 1.
        return QVariant(qFromLittleEndian<qint32>(value.Data.constData()));
    case REG_DWORD_BIG_ENDIAN:
        if (value.Data.size() != 4)
            return QVariant();
        return QVariant(qFromBigEndian<qint32>(value.Data.constData()));
    case REG_QWORD:
        if (value.Data.size() != 8)
            return QVariant();
        return QVariant(qFromLittleEndian<qint64>(value.Data.constData()));
    default: return QVariant();
    }
}

QVariant QueryRegValue(quint32 root, const QString& key, const QString& valueName, long* status) {
    const QVariant result = QueryRegValue(root, key, valueName);
    if (status)
        *status = result.isValid() ? 0 : 2;  // 2: the registry's "not found"
    return result;
}

QVariant QueryRegValue(quint32 root, const QString& key, const QString& valueName, long& status) {
    return QueryRegValue(root, key, valueName, &status);
}

// Takes REG_SZ with any variant, but REG_BINARY only with a QByteArray; other pairs return 0
// before the store is written. Otherwise the result is 1 when the store reports something created,
// 2 when not, and 0 when the write fails.
int SetRegValue(quint32 root, const QString& key, const QString& valueName, const QVariant& value, int type) {
    DvSettings::Hive hive;
    if (!HiveOf(root, &hive))
        return 0;
    DvSettings::Value stored;
    if (type == REG_SZ) {
        stored.Type = REG_SZ;
        stored.Text = ValueText(value);
    } else if (type == REG_BINARY && value.typeId() == QMetaType::QByteArray) {
        stored.Type = REG_BINARY;
        stored.Data = value.toByteArray();
    } else {
        return 0;
    }
    bool created = false;
    if (!DvSettings::WriteValue(hive, key, valueName, stored, &created))
        return 0;
    return created ? 1 : 2;
}

// Tries the requested rights one by one and stops at the first that opens, so rights 3 passes on a
// readable file even if it cannot be written. Rights without a tested bit, such as 0, give true,
// even for an unknown root.
bool CheckRegKeyAccess(quint32 root, const QString& key, const QVariant& ignored, long rights) {
    Q_UNUSED(ignored);
    DvSettings::Hive hive;
    const bool haveHive = HiveOf(root, &hive);
    bool tried = false;
    bool lastOpen = false;
    if (rights & 1) {
        tried = true;
        lastOpen = haveHive && OpenWithRight(hive, key, 1);
        if (lastOpen)
            return true;
    }
    static const long otherRights[] = {2, 4, 8, 16, 32, 0x20000};
    for (long right : otherRights) {
        if (!(rights & right))
            continue;
        tried = true;
        lastOpen = haveHive && OpenWithRight(hive, key, right);
        if (lastOpen)
            break;
    }
    return tried ? lastOpen : true;
}

int GetPlatformId() {
    // The layers of this system stand in for the NT family of the platform.
    return 2;
}

QString BytesToText(const QByteArray& bytes) {
    // Cutting before decoding cannot split a character, because a zero byte is never part of a
    // double-byte character in code page 932.
    const int nul = bytes.indexOf('\0');
    return Cp932::Decode(nul < 0 ? bytes : bytes.left(nul));
}

QVariant fncGetRegSetting(const QString& appKey, const QString& section, const QString& valueName,
                          const QVariant& defaultValue, quint32 root, const QString& baseKey) {
    return GetRegSetting(appKey, section, valueName, defaultValue, root, baseKey);
}

void fncSaveRegSetting(const QString& appKey, const QString& section, const QString& valueName, const QVariant& value,
                       quint32 root, const QString& baseKey) {
    SaveRegSetting(appKey, section, valueName, value, root, baseKey);
}

}  // namespace basRegCtrl2
