// Field objects (recordset columns and column definitions) and their collections.
#include "platform/dao/Field.h"

#include "platform/dao/DaoSchema.h"
#include "platform/base/ErrObject.h"

#include <functional>

namespace dao {

namespace {

// Applies a change to an appended field by writing its table anew; an unappended field just changes.
bool ChangeDefinition(const std::shared_ptr<FieldImpl>& f, const std::function<void(FieldDef&)>& change) {
    // Definition setters share this path. Every check comes before the first change, so a refusal
    // leaves the field, its table and the database as they were.
    if (!f) {
        Raise(errObjectInvalid);
        return false;
    }
    if (f->column >= 0) {  // recordset fields describe, they don't define
        Raise(errInvalidOperation);
        return false;
    }
    // No table here means a field not yet added to one, or an index's own field entry. Those, and
    // fields of a table not yet appended, have no column to rebuild, so the change goes straight
    // into the definition.
    auto table = f->table.lock();
    if (!table || !table->appended) {
        change(f->def);
        return true;
    }
    if (!table->db || !table->db->CheckOpen())
        return false;
    const TableSchema oldSchema = table->ToSchema();
    TableSchema newSchema = oldSchema;
    // Looked up by the current name, because f->def still holds the old one. A handle kept after
    // Fields::Delete still points to its table but its name is gone from the schema, so it ends in
    // errItemNotFound.
    const int at = oldSchema.FieldIndex(f->def.name);
    if (at < 0) {
        Raise(errItemNotFound);
        return false;
    }
    // The change is tried on a copy of the schema first; the live definition is touched only after
    // the rebuild succeeds.
    change(newSchema.fields[at]);
    if (newSchema.fields[at].name.compare(f->def.name, Qt::CaseInsensitive) != 0 &&
        newSchema.FieldIndex(newSchema.fields[at].name) != at) {
        Raise(errFieldExists, newSchema.fields[at].name);
        return false;
    }
    // Index definitions refer to columns by name, so a rename must be carried into them or the new
    // schema would have an index on a column it no longer has.
    for (IndexDef& ix : newSchema.indexes)
        for (QString& name : ix.fields)
            if (name.compare(f->def.name, Qt::CaseInsensitive) == 0)
                name = newSchema.fields[at].name;
    // One entry for each new column, in order, naming the old column it corresponds to. Renaming B
    // to X in A, B, C still gives A, B, C here, which ties X to the old B.
    QStringList map;
    for (const FieldDef& old : oldSchema.fields)
        map << old.name;
    if (!Schema::RebuildTable(*table->db, oldSchema, newSchema, map))
        return false;
    // The same change runs a second time, now on the shared object, so a callback must give the
    // same result on each run and have no other side effects.
    change(f->def);
    return true;
}

}  // namespace

Field::Field() = default;
Field::Field(std::shared_ptr<FieldImpl> impl) : d(std::move(impl)) {}
bool Field::IsNothing() const { return !d; }

// On a Nothing field these getters give an empty, zero or false result and raise no error, unlike
// Value and SetValue.
QString Field::Name() const { return d ? d->def.name : QString(); }
int Field::Type() const { return d ? d->def.type : 0; }
int Field::Size() const { return d ? d->def.size : 0; }
int Field::Attributes() const { return d ? d->def.attributes : 0; }
QString Field::DefaultValue() const { return d ? d->def.defaultValue : QString(); }
bool Field::Required() const { return d && d->def.required; }
bool Field::AllowZeroLength() const { return d && d->def.allowZeroLength; }
int Field::OrdinalPosition() const { return d ? d->ordinal : 0; }
QString Field::SourceTable() const { return d ? d->sourceTable : QString(); }
QString Field::SourceField() const { return d ? d->sourceField : QString(); }

bool Field::SetName(const QString& name) {
    if (name.trimmed().isEmpty()) {
        Raise(errInvalidArgument);
        return false;
    }
    return ChangeDefinition(d, [&](FieldDef& f) { f.name = name; });
}

bool Field::SetType(int type) {
    if (type < dbBoolean || type > dbMemo) {
        Raise(errInvalidArgument);
        return false;
    }
    return ChangeDefinition(d, [&](FieldDef& f) {
        // Worked out before type and attributes are overwritten. A counter stays a counter only if
        // the new type is dbLong; setting dbText drops the flag, and going back to dbLong later
        // does not restore it.
        const bool counter = f.Counter() && type == dbLong;
        f.type = type;
        f.size = DefaultSize(type);
        f.attributes = DefaultAttributes(type, counter);
    });
}

bool Field::SetSize(int size) {
    if (size < 0 || (d && d->def.type == dbText && size > 255)) {
        Raise(errInvalidArgument);
        return false;
    }
    return ChangeDefinition(d, [&](FieldDef& f) {
        // Zero asks for the type's default size. Other types accept the call but keep the size
        // they have.
        if (f.type == dbText || f.type == dbBinary)
            f.size = size > 0 ? size : DefaultSize(f.type);
    });
}

bool Field::SetAttributes(int attributes) {
    return ChangeDefinition(d, [&](FieldDef& f) {
        // The bits are rebuilt from the type's defaults, not stored as passed: the counter bit
        // counts only on a dbLong field, dbUpdatableField can be added, and other bits from the
        // caller are dropped.
        const bool counter = (attributes & dbAutoIncrField) && (f.type == dbLong);
        f.attributes = DefaultAttributes(f.type, counter) | (attributes & dbUpdatableField);
    });
}

bool Field::SetDefaultValue(const QVariant& value) {
    QString text;
    // Null leaves the text empty. A string is kept unchanged as expression text, so a caller
    // wanting a text literal supplies its quotes.
    if (!IsNull(value)) {
        switch (value.typeId()) {
        case QMetaType::Bool: text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False"); break;
        case QMetaType::QString: text = value.toString(); break;
        default: text = ValueForStorage(value).toString(); break;
        }
    }
    return ChangeDefinition(d, [&](FieldDef& f) { f.defaultValue = text; });
}

bool Field::SetRequired(bool required) {
    return ChangeDefinition(d, [&](FieldDef& f) { f.required = required; });
}

bool Field::SetAllowZeroLength(bool allow) {
    // Only turning the flag on is limited to text and memo fields; turning it off is accepted for
    // other types too.
    if (d && d->def.type != dbText && d->def.type != dbMemo && allow) {
        Raise(errInvalidOperation);
        return false;
    }
    return ChangeDefinition(d, [&](FieldDef& f) { f.allowZeroLength = allow; });
}

QVariant Field::Value() const {
    if (!d) {
        Raise(errObjectInvalid);
        return QVariant();
    }
    // The field holds its recordset weakly, so a handle can outlive it. A definition field, which
    // has no recordset, ends in the same error.
    auto rs = d->recordset.lock();
    if (!rs) {
        Raise(errInvalidOperation);
        return QVariant();
    }
    return RecordsetFieldValue(*rs, d->column);
}

bool Field::SetValue(const QVariant& value) {
    if (!d) {
        Raise(errObjectInvalid);
        return false;
    }
    auto rs = d->recordset.lock();
    if (!rs) {
        Raise(errInvalidOperation);
        return false;
    }
    return RecordsetSetFieldValue(*rs, d->column, value);
}

// ---- Fields ------------------------------------------------------------------------------------

Fields::Fields() = default;
Fields::Fields(std::shared_ptr<FieldsImpl> impl) : d(std::move(impl)) {}

int Fields::Count() const {
    if (!d)
        return 0;
    // The owner is tested in the order recordset, index, table. Item and Contains keep the same
    // order, so positions and counts agree.
    if (d->recordset)
        return RecordsetFieldCount(*d->recordset);
    if (d->index)
        return int(d->index->fields.size());
    if (d->table)
        return int(d->table->fields.size());
    return 0;
}

Field Fields::Item(int index) const {
    // With three fields, 0 to 2 are valid, while -1 and 3 fall through to errItemNotFound.
    if (d && index >= 0 && index < Count()) {
        if (d->recordset)
            return Field(RecordsetField(d->recordset, index));
        // The handle shares the object in the list, so a setter called on it changes the
        // collection's own definition.
        if (d->index)
            return Field(d->index->fields[index]);
        if (d->table)
            return Field(d->table->fields[index]);
    }
    Raise(errItemNotFound);
    return Field();
}

Field Fields::Item(const QString& name) const {
    if (d) {
        if (d->recordset) {
            const int i = RecordsetFieldIndex(*d->recordset, name);
            if (i >= 0)
                return Field(RecordsetField(d->recordset, i));
        } else {
            // The last branch is a temporary, so the whole expression yields a copy of the list,
            // which the const reference keeps alive. The copied pointers still lead to the shared
            // fields.
            const auto& list = d->index   ? d->index->fields
                               : d->table ? d->table->fields
                                          : QVector<std::shared_ptr<FieldImpl>>();
            for (const auto& f : list)
                if (f->def.name.compare(name, Qt::CaseInsensitive) == 0)
                    return Field(f);
        }
    }
    Raise(errItemNotFound);
    return Field();
}

bool Fields::Contains(const QString& name) const {
    if (!d)
        return false;
    if (d->recordset)
        return RecordsetFieldIndex(*d->recordset, name) >= 0;
    const auto& list = d->index   ? d->index->fields
                       : d->table ? d->table->fields
                                  : QVector<std::shared_ptr<FieldImpl>>();
    for (const auto& f : list)
        if (f->def.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Fields::Append(const Field& field) {
    if (!d || field.IsNothing()) {
        Raise(errObjectInvalid);
        return false;
    }
    if (d->recordset) {
        Raise(errInvalidOperation);
        return false;
    }
    auto f = field.impl();
    if (Contains(f->def.name)) {
        Raise(errFieldExists, f->def.name);
        return false;
    }
    if (d->index) {
        if (d->index->table.lock()) {  // an appended index can't change
            Raise(errInvalidOperation);
            return false;
        }
        // Pushing the table's own object would tie it to the index and share its later changes, so
        // the index gets a separate entry carrying the name.
        if (!f->indexField) {  // a table's field object: only its name counts here
            auto named = std::make_shared<FieldImpl>();
            named->def.name = f->def.name;
            named->def.attributes = 0;
            named->indexField = true;
            f = named;
        }
        f->index = d->index;
        d->index->fields.push_back(f);
        return true;
    }
    auto table = d->table;
    if (!table)
        return false;
    if (table->appended) {
        if (!table->db || !table->db->CheckOpen())
            return false;
        const TableSchema oldSchema = table->ToSchema();
        TableSchema newSchema = oldSchema;
        newSchema.fields.push_back(f->def);
        QStringList map;
        for (const FieldDef& old : oldSchema.fields)
            map << old.name;
        // The new column has no old one to name, but the map still needs an entry in its place:
        // adding C to A, B gives three entries, the last blank.
        map << QString();
        if (!Schema::RebuildTable(*table->db, oldSchema, newSchema, map))
            return false;
    }
    // Reached only once the rebuild has succeeded, or was not needed. From here on, setters on
    // this handle find the table and rebuild it when it is appended.
    f->table = table;
    f->ordinal = int(table->fields.size());
    table->fields.push_back(f);
    return true;
}

bool Fields::Delete(const QString& name) {
    if (!d || d->recordset || (!d->index && !d->table)) {
        Raise(errInvalidOperation);
        return false;
    }
    auto& list = d->index ? d->index->fields : d->table->fields;
    int at = -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i]->def.name.compare(name, Qt::CaseInsensitive) == 0)
            at = i;
    if (at < 0) {
        Raise(errItemNotFound);
        return false;
    }
    if (d->table && d->table->appended) {
        const TableSchema oldSchema = d->table->ToSchema();
        for (const IndexDef& ix : oldSchema.indexes)
            for (const QString& f : ix.fields)
                if (f.compare(name, Qt::CaseInsensitive) == 0) {
                    Raise(errInvalidOperation);  // part of an index: drop the index first
                    return false;
                }
        TableSchema newSchema = oldSchema;
        // The position comes from the live list, so ToSchema must give the fields in that same
        // order.
        newSchema.fields.remove(at);
        QStringList map;
        for (const FieldDef& f : newSchema.fields)
            map << f.name;
        if (!Schema::RebuildTable(*d->table->db, oldSchema, newSchema, map))
            return false;
    }
    list.remove(at);
    // Closes the gap in the ordinals: after deleting the second of three fields, the third goes
    // from 2 to 1.
    for (int i = 0; i < list.size(); ++i)
        list[i]->ordinal = i;
    return true;
}

}  // namespace dao
