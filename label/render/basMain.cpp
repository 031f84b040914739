#include "label/render/basMain.h"

#include "common/mdlAppCommon.h"
#include "label/render/PictureRenderer.h"

namespace DvLBL2::basMain {

QString Get_AppPath() {
    const QString folder = mdlAppCommon::RunningProgramFolder();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

PictureRenderer& LEAD() {
    static PictureRenderer renderer;
    return renderer;
}

}  // namespace DvLBL2::basMain
