#pragma once
// Brings a task database written by an earlier version to the current layout: creates the missing
// tables, adds the missing columns, rebuilds tBORING_GTST_ANYPIC whose key changed kind, moves the
// drawing datum positions into their own tables, and turns the keys the item controllers never write
// (the survey reserve lines, the geology data blocks) from Longs into Counters. The caller holds the
// transaction: every phase reports a failed step as False, so that the caller rolls the whole upgrade back.
#include "platform/dao/Dao.h"

#include <QList>
#include <QString>

namespace DvD20::mdlDBConvDesign {

// ConvertBoringTables, then (when it succeeded) ConvertOtherTables.
bool ConvertDesignDatabase(dao::Database db);
// The geology phase.
bool ConvertBoringTables(dao::Database db);
// The work record, report and drawing phase.
bool ConvertOtherTables(dao::Database db);
// Copies every row of source into destination in orderColumn order; a Counter source column is
// numbered afresh 1, 2, 3 ... False at the first row or value that cannot be stored.
bool CopyTableRows(dao::Database db, const dao::TableDef& source, const dao::TableDef& destination,
                   const QString& orderColumn);
bool AnyFlagFalse(const QList<bool>& flags);
void SetAllFlags(QList<bool>& flags, bool value);

// Table builders: a new, not yet appended definition in the current layout; Nothing when the
// definition cannot be made.
dao::TableDef CreateKasenCodeTableDef(dao::Database db, const QString& name);
dao::TableDef CreateLRCodeTableDef(dao::Database db, const QString& name);
dao::TableDef CreateKyorihyoTableDef(dao::Database db, const QString& name);
dao::TableDef CreateSokutenTableDef(dao::Database db, const QString& name);
dao::TableDef CreateDrawingKosyuTableDef(dao::Database db, const QString& name);
dao::TableDef CreateDrawingFolderTableDef(dao::Database db, const QString& name);
dao::TableDef CreateCoordinateBLTableDef(dao::Database db, const QString& name);
dao::TableDef CreateCoordinateXYTableDef(dao::Database db, const QString& name);
dao::TableDef CreateLayerTableDef(dao::Database db, const QString& name);
dao::TableDef CreateRosenTableDef(dao::Database db, const QString& name);

}  // namespace DvD20::mdlDBConvDesign
