// The management-file checkers: the data check of a finished medium (the standalone checker's
// run), one of its management files replaced by the input (its first byte chooses which).
#include "datacheck/engine/CErrorLogs.h"
#include "datacheck/engine/ICheckOwner.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/face/CheckerLibrary.h"
#include "datacheck/face/DataCheck.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Paths are relative to the root of the medium, because the fixture is copied straight into the
// scratch folder.
const char* const kManagementFiles[] = {
    "INDEX_D.XML",       "REPORT/REPORT.XML", "DRAWING/DRAWING.XML",     "PHOTO/PHOTO.XML",
    "BORING/BORING.XML", "SURVEY/SURVEY.XML", "BORING/DATA/BED0001.XML", "DRAWING/D0001.P21",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression runs the registration when the static is first initialised, so it
    // happens once per process and not for each input.
    static const bool registered = (DvDCD2::RegisterCheckers(), true);
    (void)registered;
    const QString medium = DvFuzz::FreshScratch();
    DvFuzz::CopyFixture(QStringLiteral("medium"));
    const DvFuzz::Split input = DvFuzz::SplitFirst(data, size);
    const auto count = sizeof(kManagementFiles) / sizeof(kManagementFiles[0]);
    // Comes after CopyFixture so that the input replaces the fixture's file. With eight entries, a
    // first byte of 10 gives index 2, DRAWING/DRAWING.XML.
    DvFuzz::Write(QLatin1String(kManagementFiles[input.choice % count]), input.rest);

    DvDCD2::ICheckOwner owner;
    DvDCD2::DataCheck check;
    check.SetIsCheckPhoto(true);
    QObject::connect(&check, &DvDCD2::DataCheck::QuestionCancel, [](bool& cancel) { cancel = false; });
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(&DvDCD2::mdlAppCommon::AnswerIgnore);
    check.StartonChkWizard(&owner, medium);
    // The provider is set through a static call and outlives this run's objects, so it is reset
    // here.
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(nullptr);
    // There may be no result. Where there is one, building each message runs the text formatting
    // over values taken from the input.
    if (const DvDCD2::CCheckXML* result = check.Result())
        for (const auto& log : *result->ErrorLogs())
            (void)log->ShownMessage();
    return 0;
}
