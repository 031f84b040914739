/*
 * Carries text between the checker and DvSettings under a hive number and a key path.
 * ReadRegString and WriteRegString join the path from its pieces and hand on to QueryRegValue and
 * SetRegString, which also take a full path directly; these turn the hive number into a DvSettings
 * hive first and give up on an unknown one. Reads yield text, so an empty result covers a missing,
 * an unreadable and an empty value alike.
 */
#include "checker/basRegCtrl.h"

#include "platform/base/Cp932.h"
#include "platform/settings/SettingsStore.h"

#include <QtEndian>

namespace quelck3::basRegCtrl {

namespace {

// The largest text the read buffer holds, its terminating zero included.
constexpr int kBufferBytes = 1024;

// On an unknown number *out is left untouched, so callers must test the result before they use
// their hive variable.
bool HiveOf(quint32 hive, DvSettings::Hive* out) {
    switch (hive) {
    case 0x80000001u: *out = DvSettings::Hive::CurrentUser; return true;
    case 0x80000002u: *out = DvSettings::Hive::LocalMachine; return true;
    case 0x80000000u: *out = DvSettings::Hive::ClassesRoot; return true;
    case 0x80000003u: *out = DvSettings::Hive::Users; return true;
    default: return false;
    }
}

// Adds only the backslash before section; root must end in its own, as kRoot does, or it runs into
// productPath.
QString KeyPath(const QString& root, const QString& productPath, const QString& section) {
    return root + productPath + QLatin1Char('\\') + section;
}

}  // namespace

QString ReadRegString(const QString& productPath, const QString& section, const QString& valueName,
                      const QString& defaultText, quint32 hive, const QString& root) {
    const QString text = QueryRegValue(hive, KeyPath(root, productPath, section), valueName);
    return text.isEmpty() ? defaultText : text;
}

void WriteRegString(const QString& productPath, const QString& section, const QString& valueName, const QString& text,
                    quint32 hive, const QString& root) {
    SetRegString(hive, KeyPath(root, productPath, section), valueName, text);
}

QString QueryRegValue(quint32 hive, const QString& keyPath, const QString& valueName) {
    DvSettings::Hive tree;
    if (!HiveOf(hive, &tree))
        return QString();
    DvSettings::Value value;
    if (!DvSettings::ReadValue(tree, keyPath, valueName, &value))
        return QString();
    switch (value.Type) {
    case DvSettings::TypeSz:
    case DvSettings::TypeExpandSz: {
        // The text as stored, never expanded, cut at its first zero character; one that would not
        // fit the buffer in the system code page is not read at all.
        QString text = value.Text;
        // The + 1 is the terminating zero: 1023 bytes pass, 1024 do not. The whole text is
        // measured, before the cut below.
        if (Cp932::ByteLength(text) + 1 > kBufferBytes)
            return QString();
        const int nul = text.indexOf(QChar(0));
        return nul < 0 ? text : text.left(nul);
    }
    case DvSettings::TypeDword:
        if (value.Data.size() != 4)
            return QString();
        // The four bytes are read low byte first and given in hexadecimal: a stored 80 comes back
        // as "&h50", 255 as "&hFF".
        return QStringLiteral("&h") + QString::number(qFromLittleEndian<quint32>(value.Data.constData()), 16).toUpper();
    default: return QString();
    }
}

bool SetRegString(quint32 hive, const QString& keyPath, const QString& valueName, const QString& text) {
    DvSettings::Hive tree;
    if (!HiveOf(hive, &tree))
        return false;
    DvSettings::Value value;
    value.Type = DvSettings::TypeSz;
    value.Text = text;
    return DvSettings::WriteValue(tree, keyPath, valueName, value);
}

bool RegKeyExists(quint32 hive, const QString& keyPath) {
    DvSettings::Hive tree;
    if (!HiveOf(hive, &tree))
        return false;
    return DvSettings::KeyExists(tree, keyPath);
}

qint32 GetPlatformId() { return 2; }

}  // namespace quelck3::basRegCtrl
