#pragma once
// The rows of a task's photo database that belong to one photograph or one reference drawing. A
// photograph is stored only with its picture file, and a drawing only with its file: the imports
// take out those whose file did not reach the task.
#include "platform/dao/Dao.h"

namespace DvD20::PhotoRows {

// The tables of a photograph's note lines (each line with its PicInfoID and ViewNo), in the order the
// imports write them.
inline constexpr const char* kNoteTables[4] = {"tPicInfoFolderNote", "tPicInfoShootNote", "tPicInfoManageNote",
                                               "tPicInfoNote"};

// Removes the photograph's row with all that belongs to it (its drawings and their notes, its notes, its
// measurement table unless another photograph shares it); false with the error pending.
bool DropPhotograph(dao::Database db, qint32 picInfoId);
// Removes a drawing's row (tPicInfoDra) and its notes; false with the error pending.
bool DropDrawing(dao::Database db, qint32 drawingId);

}  // namespace DvD20::PhotoRows
