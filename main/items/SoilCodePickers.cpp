#include "main/items/SoilCodePickers.h"

#include "main/items/ItemHost.h"
#include "main/items/frmSelectBrgListCode.h"
#include "main/items/frmSelectTestCode.h"

#include <QPointer>

namespace DvD20::SoilCodePickers {

bool IsSoilPicker(const QString& picker) {
    return picker == QLatin1String("frmSelectTestCode") || picker == QLatin1String("frmSelectBrgListCode");
}

// Made once and kept: the test-code list is read when its picker is made.
frmSelectTestCode* TestPicker(QWidget* owner) {
    static QPointer<frmSelectTestCode> picker;
    if (!picker)
        picker = new frmSelectTestCode(owner);
    return picker;
}

frmSelectBrgListCode* ListPicker(QWidget* owner) {
    static QPointer<frmSelectBrgListCode> picker;
    if (!picker)
        picker = new frmSelectBrgListCode(owner);
    return picker;
}

bool Pick(const QString& picker, QWidget* owner, qint32 listKind, QString* code, QString* name, QStringList* extra) {
    if (extra)
        extra->clear();
    CodePickerDialog* dialog = nullptr;
    frmSelectTestCode* testPicker = nullptr;
    if (picker == QLatin1String("frmSelectTestCode")) {
        testPicker = TestPicker(owner);
        dialog = testPicker;
    } else if (picker == QLatin1String("frmSelectBrgListCode")) {
        frmSelectBrgListCode* listPicker = ListPicker(owner);
        listPicker->InitList(listKind);
        dialog = listPicker;
    } else {
        return false;
    }
    ItemHost::RunDialog(dialog);
    if (!dialog || !dialog->Selected())
        return false;
    if (code)
        *code = dialog->SelectCode();
    if (name)
        *name = dialog->SelectName();
    if (extra && testPicker)
        *extra = {testPicker->SelectJIS(), testPicker->SelectJGS()};
    return true;
}

}  // namespace DvD20::SoilCodePickers
