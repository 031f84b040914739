/*
 * Turns a sub-key into a section below the store's root and reads or writes a named value there,
 * through the store's own functions or else basRegCtrl2. The whole-number and switch readings
 * build on Get, so a custom reader steers them too.
 */
#include "datacheck/engine/CheckSettingStore.h"

#include "common/basRegCtrl2.h"

namespace DvDCD2 {

CheckSettingStore CheckSettingStore::Library() { return CheckSettingStore(); }

CheckSettingStore CheckSettingStore::Checker() {
    CheckSettingStore store;
    store.Root = QStringLiteral("xmlckwd");
    return store;
}

QString CheckSettingStore::Section(const QString& subKey) const {
    return subKey.isEmpty() ? Root : Root + QLatin1Char('\\') + subKey;
}

QVariant CheckSettingStore::Get(const QString& subKey, const QString& name, const QVariant& def) const {
    // Read and Write are tested separately: a store given only a reader still saves through
    // basRegCtrl2.
    if (Read)
        return Read(Section(subKey), name, def);
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, Section(subKey), name, def);
}

void CheckSettingStore::Save(const QString& subKey, const QString& name, const QVariant& value) const {
    if (Write)
        Write(Section(subKey), name, value);
    else
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, Section(subKey), name, value);
}

bool WholeNumber(const QVariant& value, qint32& number) {
    bool ok = false;
    const qint64 n = value.toString().trimmed().toLongLong(&ok);
    // Parsing in 64 bits lets 2147483648 be read and then rejected by the range test instead of
    // wrapping; "1.5" already fails the parse.
    if (!ok || n < INT32_MIN || n > INT32_MAX)
        return false;
    number = qint32(n);
    return true;
}

bool CheckSettingStore::GetWhole(const QString& subKey, const QString& name, qint32 def, qint32& number) const {
    return WholeNumber(Get(subKey, name, def), number);
}

bool CheckSettingStore::AllFileCheckOn() const {
    qint32 n = 0;
    // So a stored "00" is off, while "2" and "1.5" are both on.
    if (!GetWhole(QString(), QStringLiteral("AllFileCheck"), 0, n))
        return true;  // text that is no number counts as on
    return n != 0;
}

}  // namespace DvDCD2
