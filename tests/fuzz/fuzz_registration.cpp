// The registration files of the management information: a CORINS file (even first byte) or a
// TECRIS file (odd), read with a task open, as the construction and work editors read them.
#include "manageinfo/face/DvMNINF2Library.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/import/CorinsFile.h"
#include "manageinfo/import/TecrisFile.h"
#include "platform/base/ErrObject.h"
#include "taskdb/mdlDBAccess.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A task made once, whose database the readers look their codes up beside.
bool OpenTask() {
    DvMNINF2::RegisterLibrary();
    const QString task = DvFuzz::ProcessDir() + QStringLiteral("/task");
    {
        DvD20::mdlDBAccess::State state(false);
        DvD20::mdlDBAccess::StateScope scope(state);
        DvD20::mdlDBAccess::InitDatabaseEngine(false);
        DvD20::mdlDBAccess::CreateTaskFolder(task);
        DvD20::mdlDBAccess::ReleaseDatabases();
    }
    DvMNINF2::mdlDv1DB::InitDatabaseEngine();
    DvMNINF2::mdlDv1DB::OpenTaskFile(task + QStringLiteral("/design.dt"));
    Err::Clear();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool opened = OpenTask();
    (void)opened;
    DvFuzz::FreshScratch();
    const DvFuzz::Split input = DvFuzz::SplitFirst(data, size);
    if ((input.choice & 1) == 0) {
        DvMNINF2::CorinsFile file;
        if (file.ReadFile(DvFuzz::Write(QStringLiteral("C.CFD"), input.rest)))
            (void)file.Kartes();
    } else {
        DvMNINF2::TecrisFile file;
        if (file.ReadFile(DvFuzz::Write(QStringLiteral("T.FD"), input.rest)))
            (void)file.Kartes();
    }
    Err::Clear();
    return 0;
}
