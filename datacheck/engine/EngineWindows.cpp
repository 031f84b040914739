// The engine's window half, set into the engine by a static initializer when a program links it
// (this file is always linked whole, see CMakeLists.txt): the disc-replacement dialog and the image
// services over QtGui. The engine itself needs QtCore alone.
#include "datacheck/engine/ImageReader.h"
#include "datacheck/engine/frmReplaceDiskEx.h"
#include "datacheck/engine/mdlAppCommon.h"

namespace DvDCD2 {
namespace {

mdlAppCommon::ReplaceDiskAnswer AskWithDialog(const mdlAppCommon::ReplaceDiskRequest& request) {
    frmReplaceDiskEx dialog(request.Owner);
    dialog.SetMessage(request.Message);
    dialog.SetPath(request.Path);
    if (request.ImportLayout)
        dialog.SetImportLayout(request.WidthTwips, request.HeightTwips);
    else
        dialog.SetUseIgnoreAll(request.UseIgnoreAll);
    dialog.exec();
    mdlAppCommon::ReplaceDiskAnswer answer;
    answer.Path = dialog.Path();
    if (dialog.Cancel())
        answer.Answer = mdlAppCommon::ReplaceDiskAnswer::Cancel;
    else if (dialog.Ignore())
        answer.Answer = mdlAppCommon::ReplaceDiskAnswer::Ignore;
    else if (dialog.IgnoreAll())
        answer.Answer = mdlAppCommon::ReplaceDiskAnswer::IgnoreAll;
    else
        answer.Answer = mdlAppCommon::ReplaceDiskAnswer::Resume;
    return answer;
}

const bool engineWindowsSet = [] {
    mdlAppCommon::SetReplaceDiskDialog(&AskWithDialog);
    ImageControl::SetServices(ImageReader::Services());
    return true;
}();

}  // namespace
}  // namespace DvDCD2
