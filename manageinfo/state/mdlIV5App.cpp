#include "manageinfo/state/mdlIV5App.h"

#include "common/mdlAppCommon.h"

namespace DvMNINF2::mdlIV5App {

QString GetAppPath() { return mdlAppCommon::GetAppPath(); }

QString GetDataPath() { return mdlAppCommon::GetDataPath(); }

QString GetTitle() { return mdlAppCommon::GetTitle(); }

}  // namespace DvMNINF2::mdlIV5App
