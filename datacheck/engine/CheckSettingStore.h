#pragma once
// Where a settings dialog reads and writes: a root section ("xmlchkd" for the library's check
// settings, "xmlckwd" for the standalone checker's profile) below the program's settings key, and
// the reader and writer that reach it. Edition sub-keys hang below the root ("xmlchkd\INDEX_D02").
#include <QString>
#include <QVariant>

#include <functional>

namespace DvDCD2 {

struct CheckSettingStore {
    using Reader = std::function<QVariant(const QString& section, const QString& name, const QVariant& def)>;
    using Writer = std::function<void(const QString& section, const QString& name, const QVariant& value)>;

    QString Root = QStringLiteral("xmlchkd");
    Reader Read;   // empty: basRegCtrl2.GetRegSetting under the program's key
    Writer Write;  // empty: basRegCtrl2.SaveRegSetting under the program's key

    // The library's check settings and the standalone checker's profile, both through basRegCtrl2.
    static CheckSettingStore Library();
    static CheckSettingStore Checker();

    // The section of a sub-key below the root ("" = the root itself).
    QString Section(const QString& subKey = QString()) const;
    QVariant Get(const QString& subKey, const QString& name, const QVariant& def) const;
    void Save(const QString& subKey, const QString& name, const QVariant& value) const;

    // The stored value as a whole number; false (and number untouched) when the text is no whole
    // number in 32 bits.
    bool GetWhole(const QString& subKey, const QString& name, qint32 def, qint32& number) const;
    // AllFileCheck under the root as the dialogs take it: on unless it reads as the number 0
    // (missing counts as 0).
    bool AllFileCheckOn() const;
};

// The text of a stored value as a whole number of 32 bits (surrounding blanks allowed).
bool WholeNumber(const QVariant& value, qint32& number);

}  // namespace DvDCD2
