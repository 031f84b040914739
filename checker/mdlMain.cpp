#include "checker/mdlMain.h"

#include "checker/frmCheckXMLKir.h"
#include "datacheck/face/DataCheck.h"

namespace quelck3::mdlMain {

QString CommandLineText(const QStringList& arguments) { return arguments.join(QLatin1Char(' ')); }

frmCheckXMLKir* Main(const QStringList& arguments) {
    DvDCD2::DataCheck::RegisterClass();
    auto* wizard = new frmCheckXMLKir(CommandLineText(arguments));
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->show();
    return wizard;
}

}  // namespace quelck3::mdlMain
