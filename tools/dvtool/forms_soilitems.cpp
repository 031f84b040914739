// The soil-test windows for `dvtool forms` / `dvtool grab`.
#include "tools/dvtool/FormRegistry.h"

#include "main/items/frmBoringTestAnyPicInfo.h"
#include "main/items/frmSelectBrgListCode.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/dao/Dao.h"
#include "main/items/frmSelectTestCode.h"

using namespace DvD20;

static DvFormRegistrar selectTestCode("frmSelectTestCode",
                                      [](const DvFormContext&) -> QWidget* { return new frmSelectTestCode(); });

static DvFormRegistrar selectBrgListCode("frmSelectBrgListCode", [](const DvFormContext&) -> QWidget* {
    auto* dialog = new frmSelectBrgListCode();
    dialog->InitList(44);
    return dialog;
});

// With --task: the photograph of the lowest id with its text.
static DvFormRegistrar photoWindow("frmBoringTestAnyPicInfo", [](const DvFormContext& context) -> QWidget* {
    auto* window = new frmBoringTestAnyPicInfo();
    if (!context.TaskFolder.isEmpty()) {
        dao::Recordset rs =
            mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANYPIC, QString(), QString(), QStringLiteral("id"), false);
        if (rs && !rs.Eof()) {
            window->SetFileName(mdlDBAccess::GetBoringTestPicFolder() + QLatin1Char('/') +
                                mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileName"))));
            window->SetContents(mdlDBAccess::FieldToText(rs.Value(QStringLiteral("Contents"))));
        }
    }
    return window;
});
