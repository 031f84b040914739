// The main program: everything happens in mdlMain::Main and the main window's event loop.
#include "mdlMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (!mdlMain::Main()) return 0;
    return app.exec();
}
