// The standalone checker: everything happens in the wizard window.
#include "checker/mdlMain.h"
#include "platform/ui/QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QtTranslations::Load();
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    quelck3::mdlMain::Main(arguments);
    return app.exec();
}
