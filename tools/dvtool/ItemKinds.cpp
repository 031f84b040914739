#include "tools/dvtool/ItemKinds.h"

#include <vector>

namespace {

std::vector<DvItemKindFn>& Handlers() {
    static std::vector<DvItemKindFn> handlers;
    return handlers;
}

}  // namespace

DvItemKindRegistrar::DvItemKindRegistrar(DvItemKindFn fn) { Handlers().push_back(std::move(fn)); }

int DvTool::RunItemKind(const QString& sub, const QStringList& args) {
    for (const DvItemKindFn& handler : Handlers()) {
        const int rc = handler(sub, args);
        if (rc != -1)
            return rc;
    }
    return -1;
}
