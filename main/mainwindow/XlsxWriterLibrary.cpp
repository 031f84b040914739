#include "main/mainwindow/XlsxWriterLibrary.h"

#include <QLibrary>

namespace {

struct Loaded {
    XlsxWriterLibrary functions;
    bool complete = false;
    QString reason;
};

Loaded Load() {
    Loaded loaded;
    // The version the program was built against, as its headers name it.
    QLibrary library(QStringLiteral("xlsxwriter"), QStringLiteral(LXW_SOVERSION));
    if (!library.load()) {
        loaded.reason = library.errorString();
        return loaded;
    }
    loaded.complete = true;
#define DV_XLSXWRITER_RESOLVE(name)                                                                                    \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                               \
    if (!loaded.functions.name && loaded.complete) {                                                                   \
        loaded.complete = false;                                                                                       \
        loaded.reason = library.errorString();                                                                         \
    }
    DV_XLSXWRITER_FUNCTIONS(DV_XLSXWRITER_RESOLVE)
#undef DV_XLSXWRITER_RESOLVE
    // The library stays loaded for the rest of the run (QLibrary does not unload on destruction).
    return loaded;
}

}  // namespace

const XlsxWriterLibrary* XlsxWriterLibrary::Get(QString* reason) {
    static const Loaded loaded = Load();
    if (!loaded.complete) {
        if (reason)
            *reason = loaded.reason;
        return nullptr;
    }
    return &loaded.functions;
}
