#pragma once
// Settings read and written as the registry of the current user held them: text values under one
// key per program version, every reader supplying a default. The store behind it is the settings
// layer (one INI file per key tree, see platform/settings).
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace basRegCtrl2 {

// Registry roots, with the numbers the original platform gave them.
enum RegRoot : quint32 {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
    HKEY_PERFORMANCE_DATA = 0x80000004u,
};

// Stored value types (the registry's numbers).
enum RegType : int {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

// The pieces of this program's settings key.
inline const QString kBaseKey = QStringLiteral("SOFTWARE\\Kirrow Corporation\\");
inline const QString kAppKey = QStringLiteral("ruvorove\\2.0");

QVariant GetRegSetting(const QString& appKey, const QString& section, const QString& valueName,
                       const QVariant& defaultValue, quint32 root = HKEY_CURRENT_USER,
                       const QString& baseKey = kBaseKey);
void SaveRegSetting(const QString& appKey, const QString& section, const QString& valueName, const QVariant& value,
                    quint32 root = HKEY_CURRENT_USER, const QString& baseKey = kBaseKey);
// An invalid QVariant means "no value".
QVariant QueryRegValue(quint32 root, const QString& key, const QString& valueName);
// The same with a status: 0 when a value was read, 2 (not found) otherwise.
QVariant QueryRegValue(quint32 root, const QString& key, const QString& valueName, long* status);
// The same with the status written into a variable of the caller.
QVariant QueryRegValue(quint32 root, const QString& key, const QString& valueName, long& status);
int SetRegValue(quint32 root, const QString& key, const QString& valueName, const QVariant& value, int type);
bool CheckRegKeyAccess(quint32 root, const QString& key, const QVariant& ignored, long rights);
int GetPlatformId();
QString BytesToText(const QByteArray& bytes);

// The names some deliverables use for the two settings routines.
QVariant fncGetRegSetting(const QString& appKey, const QString& section, const QString& valueName,
                          const QVariant& defaultValue, quint32 root = HKEY_CURRENT_USER,
                          const QString& baseKey = kBaseKey);
void fncSaveRegSetting(const QString& appKey, const QString& section, const QString& valueName, const QVariant& value,
                       quint32 root = HKEY_CURRENT_USER, const QString& baseKey = kBaseKey);

}  // namespace basRegCtrl2
