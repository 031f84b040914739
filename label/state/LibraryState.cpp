#include "label/state/LibraryState.h"

#include "label/state/CPrintPositions.h"

namespace DvLBL2 {

qint32 EditionCode = 0;
QString WorkFolder;
std::shared_ptr<CDesignSheets> DesignSheets = std::make_shared<CDesignSheets>();
std::shared_ptr<CDesignSheets> ReferSheets = std::make_shared<CDesignSheets>();
QString CurrentStyleFile;
QString CurrentLayoutName;
bool LayoutChanged = false;
LabelData LabelDataAll;
std::shared_ptr<CPrintPositions> PrintPositions = std::make_shared<CPrintPositions>();
bool PreviewOpen = false;

void ResetLibraryState() {
    EditionCode = 0;
    WorkFolder.clear();
    DesignSheets = std::make_shared<CDesignSheets>();
    ReferSheets = std::make_shared<CDesignSheets>();
    CurrentStyleFile.clear();
    CurrentLayoutName.clear();
    LayoutChanged = false;
    LabelDataAll = LabelData();
    PrintPositions = std::make_shared<CPrintPositions>();
    PreviewOpen = false;
}

}  // namespace DvLBL2
