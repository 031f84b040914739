/*
 * Backs the dialogs' setting store with a map, so a test can seed values, work controls by name
 * and see what a dialog saved. Bind gives the dialog two closures over one MemoryStore. Seeding
 * goes round the write log, which therefore holds just what came through the bound store. The free
 * functions look controls up through the dialog and click them by its own click handling.
 */
#pragma once
// A settings store in memory for the dialogs under test: what is stored, and every write in order.
#include "datacheck/engine/CheckSettingStore.h"
#include "datacheck/settings/CheckSettingDialog.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QMap>
#include <QStringList>

#include <memory>

namespace CheckSetTest {

struct MemoryStore {
    QMap<QString, QString> values;  // "section|name" -> text
    QStringList writes;             // "section|name=value"

    // Both closures capture this, so the MemoryStore must stay alive and in place for as long as
    // the returned store can be called.
    DvDCD2::CheckSettingStore Bind(const QString& root = QStringLiteral("xmlchkd")) {
        DvDCD2::CheckSettingStore store;
        store.Root = root;
        store.Read = [this](const QString& section, const QString& name, const QVariant& def) -> QVariant {
            const auto it = values.find(section + QLatin1Char('|') + name);
            return it == values.end() ? def : QVariant(*it);
        };
        store.Write = [this](const QString& section, const QString& name, const QVariant& value) {
            values[section + QLatin1Char('|') + name] = value.toString();
            writes << section + QLatin1Char('|') + name + QLatin1Char('=') + value.toString();
        };
        return store;
    }
    void Set(const QString& section, const QString& name, const QString& value) {
        values[section + QLatin1Char('|') + name] = value;
    }
    QString Get(const QString& section, const QString& name) const {
        // The marker tells a missing key from one stored as empty text.
        return values.value(section + QLatin1Char('|') + name, QStringLiteral("<none>"));
    }
    // The writes into one section.
    QStringList WritesIn(const QString& section) const {
        QStringList out;
        // The bar ends the prefix, so "xmlchkd" does not also take in writes to
        // "xmlchkd\REPORT03".
        for (const QString& w : writes)
            if (w.startsWith(section + QLatin1Char('|')))
                out << w;
        return out;
    }
};

inline QAbstractButton* Button(DvDCD2::CheckSettingDialog* dialog, const QString& name) {
    return qobject_cast<QAbstractButton*>(dialog->Control(name));
}

inline DvDCD2::SettingCheckBox* Box(DvDCD2::CheckSettingDialog* dialog, const QString& name) {
    return qobject_cast<DvDCD2::SettingCheckBox*>(dialog->Control(name));
}

inline void Click(DvDCD2::CheckSettingDialog* dialog, const QString& name) {
    dialog->ClickControl(Button(dialog, name));
}

}  // namespace CheckSetTest
