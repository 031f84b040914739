// The main program: everything happens in mdlMain::Main and the main window's event loop.
#include "main/program/mdlMain.h"
#include "platform/ui/QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QtTranslations::Load();
    if (!DvD20::mdlMain::Main())
        return 0;
    return app.exec();
}
