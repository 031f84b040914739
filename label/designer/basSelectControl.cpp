#include "label/designer/basSelectControl.h"

#include "label/state/LibraryState.h"

namespace DvLBL2::basSelectControl {

void ClearContolSelectAll(const QString& layoutName, qint16) {
    auto sheet = DesignSheets->Item(layoutName);
    if (!sheet)
        return;
    auto page = sheet->DPages->Item(1);
    if (!page)
        return;
    auto clear = [](const auto& collection) {
        for (const auto& item : collection.Members())
            item->Selected = false;
    };
    clear(page->Labels);
    clear(page->Datas);
    clear(page->Lines);
    clear(page->Squares);
    clear(page->Pics);
    clear(page->Cirs);
}

}  // namespace DvLBL2::basSelectControl
