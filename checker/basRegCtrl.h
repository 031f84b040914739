#pragma once
// The checker's own access to the settings of the current user: its wizard profile ("xmlckwd"), the
// check library's settings ("xmlchkd") and what its dialogs store. Everything goes through here; a
// failed read gives the caller's default, a failed write is silent.
#include <QString>

namespace quelck3::basRegCtrl {

// The registry root the checker reads and writes (the only one it uses).
constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
// The pieces of every key path: root, product path and a section.
inline const QString kRoot = QStringLiteral("SOFTWARE\\Kirrow Corporation\\");
inline const QString kProductPath = QStringLiteral("ruvorove\\2.0");

// The stored text, or defaultText when the value is missing, empty or unreadable.
QString ReadRegString(const QString& productPath, const QString& section, const QString& valueName,
                      const QString& defaultText, quint32 hive = HKEY_CURRENT_USER, const QString& root = kRoot);
// Writes a text value, creating the key when it is missing.
void WriteRegString(const QString& productPath, const QString& section, const QString& valueName, const QString& text,
                    quint32 hive = HKEY_CURRENT_USER, const QString& root = kRoot);
// The stored text of one value of a full key path; "" when there is none or it cannot be read (a
// text of more than 1023 bytes in the system code page, or a type other than text and number).
QString QueryRegValue(quint32 hive, const QString& keyPath, const QString& valueName);
// True when the value was written.
bool SetRegString(quint32 hive, const QString& keyPath, const QString& valueName, const QString& text);
bool RegKeyExists(quint32 hive, const QString& keyPath);
// 2: the platform family the settings store stands in for.
qint32 GetPlatformId();

// Shorthands for the checker's callers: the product path and hive above.
inline QString Read(const QString& section, const QString& valueName, const QString& defaultText) {
    return ReadRegString(kProductPath, section, valueName, defaultText);
}
inline void Write(const QString& section, const QString& valueName, const QString& text) {
    WriteRegString(kProductPath, section, valueName, text);
}

}  // namespace quelck3::basRegCtrl
