/*
 * Keeps one table from form name to maker function, which Create looks up to build a window.
 */
#include "manageinfo/state/ManagementEditor.h"

#include <QHash>

namespace DvMNINF2::EditorForms {

namespace {

// Built on first use, so Register may also be called while other static objects are being
// initialised.
QHash<QString, Maker>& Makers() {
    static QHash<QString, Maker> makers;
    return makers;
}

}  // namespace

// Registering a name again replaces its maker.
void Register(const QString& formName, Maker maker) { Makers().insert(formName, std::move(maker)); }

bool IsRegistered(const QString& formName) { return Makers().contains(formName); }

ManagementEditor* Create(const QString& formName, QWidget* owner) {
    const auto found = Makers().constFind(formName);
    // An empty maker is treated like an unknown name, because calling it would throw.
    if (found == Makers().constEnd() || !*found)
        return nullptr;
    return (*found)(owner);
}

}  // namespace DvMNINF2::EditorForms
