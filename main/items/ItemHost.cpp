#include "main/items/ItemHost.h"

#include "main/services/mdlHelpDv2.h"

#include <QDialog>

namespace DvD20 {

namespace {
class NeutralHost : public IItemHost {
public:
    QWidget* OwnerWindow() override { return nullptr; }
    void SetDBWatchEnabled(bool) override {}
    long ShowContextHelp(QWidget* owner, long contextId) override {
        return mdlHelpDv2::ShowContextHelp(owner, contextId);
    }
    long OpenWithLinkedApp(const QString&, QWidget*, const QString&, const QString&, bool) override { return 0; }
    void RunDialog(QDialog* dialog) override {
        if (dialog)
            dialog->exec();
    }
};

NeutralHost& neutralHost() {
    static NeutralHost host;
    return host;
}
IItemHost* installedHost = nullptr;
}  // namespace

namespace ItemHost {
IItemHost& Host() { return installedHost ? *installedHost : neutralHost(); }
void SetHost(IItemHost* host) { installedHost = host; }
QWidget* OwnerWindow() { return Host().OwnerWindow(); }
void SetDBWatchEnabled(bool on) { Host().SetDBWatchEnabled(on); }
long ShowContextHelp(long contextId) { return Host().ShowContextHelp(nullptr, contextId); }
void RunDialog(QDialog* dialog) { Host().RunDialog(dialog); }
long OpenWithLinkedApp(const QString& path, QWidget* owner, const QString& parameters, const QString& folder,
                       bool showErrors) {
    return Host().OpenWithLinkedApp(path, owner, parameters, folder, showErrors);
}
}  // namespace ItemHost

}  // namespace DvD20
