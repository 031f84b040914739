#include "data/tools/SchemaBuild.h"

#include "platform/dao/Dao.h"
#include "platform/base/ErrObject.h"

namespace SchemaSource {
namespace {

// Defaults are kept as Jet's expressions: "" for an empty text, the number itself otherwise.
QVariant DefaultExpression(const FieldSpec& def) {
    if (def.type == dao::dbText || def.type == dao::dbMemo)
        return QStringLiteral("\"%1\"").arg(def.defaultValue);
    return def.defaultValue;
}

bool BuildTable(dao::Database& db, const TableSpec& def, QString& error) {
    dao::TableDef table = db.CreateTableDef(def.name);
    for (const FieldSpec& fieldSpec : def.fields) {
        dao::Field field = table.CreateField(fieldSpec.name, fieldSpec.type, fieldSpec.size);
        bool ok = field.SetAttributes(fieldSpec.attributes);
        if (fieldSpec.type == dao::dbText || fieldSpec.type == dao::dbMemo)
            ok = ok && field.SetAllowZeroLength(fieldSpec.allowZeroLength);
        if (fieldSpec.required)
            ok = ok && field.SetRequired(true);
        if (fieldSpec.hasDefault)
            ok = ok && field.SetDefaultValue(DefaultExpression(fieldSpec));
        if (!ok || !table.Fields().Append(field)) {
            error = def.name + QLatin1Char('.') + fieldSpec.name;
            return false;
        }
    }
    for (const IndexSpec& indexSpec : def.indexes) {
        dao::Index index = table.CreateIndex(indexSpec.name);
        bool ok = index.SetPrimary(indexSpec.primary) && index.SetUnique(indexSpec.unique) &&
                  index.SetRequired(indexSpec.required) && index.SetIgnoreNulls(false);
        for (const QString& column : indexSpec.fields)
            ok = ok && index.Fields().Append(index.CreateField(column));
        if (!ok || !table.Indexes().Append(index)) {
            error = def.name + QStringLiteral(" index ") + indexSpec.name;
            return false;
        }
    }
    if (!db.TableDefs().Append(table)) {
        error = def.name;
        return false;
    }
    return true;
}

bool AddRow(dao::Database& db, const RowSpec& def) {
    dao::Recordset rs = db.OpenRecordset(def.table);
    if (!rs || !rs.AddNew())
        return false;
    for (const auto& value : def.values)
        if (!rs.SetValue(value.first, value.second))
            return false;
    return rs.Update();
}

QString Pending() {
    return Err::Number() ? QStringLiteral(" (%1 %2)").arg(Err::Number()).arg(Err::Description()) : QString();
}

}  // namespace

bool BuildDatabase(const Schema& schema, const QString& path, QString& error) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.CreateDatabase(path);
    bool ok = bool(db);
    if (!ok)
        error = QStringLiteral("cannot create ") + path;
    for (int i = 0; ok && i < schema.tables.size(); ++i) {
        ok = BuildTable(db, schema.tables[i], error);
        if (!ok)
            error = QStringLiteral("cannot create ") + error;
    }
    for (int i = 0; ok && i < schema.rows.size(); ++i) {
        ok = AddRow(db, schema.rows[i]);
        if (!ok)
            error = QStringLiteral("cannot add a row to ") + schema.rows[i].table;
    }
    for (int i = 0; ok && i < schema.views.size(); ++i) {
        const ViewSpec& view = schema.views[i];
        ok = db.Execute(QStringLiteral("CREATE VIEW [%1] AS %2").arg(view.name, view.sql));
        if (!ok)
            error = QStringLiteral("cannot create the view ") + view.name;
    }
    if (!ok)
        error += Pending();
    Err::Clear();
    if (db)
        db.Close();
    ws.Close();
    return ok;
}

}  // namespace SchemaSource
