#include "manageinfo/state/mdlIV5DB.h"

#include "taskdb/mdlDBAccess.h"

namespace DvMNINF2::mdlIV5DB {

QString FieldToText(const QVariant& value) { return DvD20::mdlDBAccess::FieldToText(value); }

}  // namespace DvMNINF2::mdlIV5DB
