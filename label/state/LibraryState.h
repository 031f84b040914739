#pragma once
// The label library's state, one value per process, shared by every part of the library and kept
// as long as the library is loaded. Each value is owned by the part that names it: the edition code
// and work folder by the designer entry, the layouts and style file by the style-file steps, the
// label data by its reader, the print positions by their file, the preview's flag by the preview.
#include "label/state/LabelDataRecords.h"
#include "label/state/CDesignSheet.h"

#include <QString>

#include <memory>

namespace DvLBL2 {

class CPrintPositions;

// 2 the design-services edition, 1 (and every other value) the construction edition. Set only by
// the ShowType of the designer's public class; 0 until set.
extern qint32 EditionCode;
// The task folder with a trailing "/"; empty until the designer is shown.
extern QString WorkFolder;
extern std::shared_ptr<CDesignSheets> DesignSheets;
extern std::shared_ptr<CDesignSheets> ReferSheets;
extern QString CurrentStyleFile;
extern QString CurrentLayoutName;
extern bool LayoutChanged;
extern LabelData LabelDataAll;
extern std::shared_ptr<CPrintPositions> PrintPositions;
extern bool PreviewOpen;

// Puts every value back to its state at load (tests and the test driver).
void ResetLibraryState();

}  // namespace DvLBL2
