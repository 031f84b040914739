// Table and index definitions and the TableDefs collection.
#include "platform/dao/TableDef.h"

#include "platform/dao/DaoSchema.h"
#include "platform/base/ErrObject.h"

namespace dao {

// Copies the definition by value, so later edits to the table do not reach the result. SetName
// relies on this to hold the old and the new schema side by side.
TableSchema TableDefImpl::ToSchema() const {
    TableSchema s;
    s.name = name;
    for (const auto& f : fields)
        s.fields << f->def;
    for (const auto& ix : indexes) {
        IndexDef def = ix->def;
        // The lists copied along with def are dropped and rebuilt from the index's field objects,
        // which are what counts here. Bit 1 of a field's attributes means descending: fields "a"
        // and "-b" give names a, b and flags false, true.
        def.fields.clear();
        def.descending.clear();
        for (const auto& f : ix->fields) {
            def.fields << f->def.name;
            def.descending << ((f->def.attributes & 1) != 0);
        }
        s.indexes << def;
    }
    return s;
}

// Replaces all fields and indexes with fresh objects. The object must already be owned by a
// shared_ptr, since shared_from_this throws otherwise.
void TableDefImpl::LoadFrom(const TableSchema& schema) {
    name = schema.name;
    fields.clear();
    indexes.clear();
    auto self = shared_from_this();
    for (int i = 0; i < schema.fields.size(); ++i) {
        auto f = std::make_shared<FieldImpl>();
        f->def = schema.fields[i];
        f->table = self;
        f->ordinal = i;
        fields << f;
    }
    for (const IndexDef& def : schema.indexes) {
        auto ix = std::make_shared<IndexImpl>();
        ix->def = def;
        // Being tied to a table is what makes Settable refuse changes, so a loaded index is fixed
        // from the start.
        ix->table = self;
        for (int i = 0; i < def.fields.size(); ++i) {
            auto f = std::make_shared<FieldImpl>();
            f->def.name = def.fields[i];
            // The reverse of ToSchema: the sort direction goes back into bit 1 of the attributes,
            // so a load followed by ToSchema keeps it.
            f->def.attributes = def.Descending(i) ? 1 : 0;
            f->indexField = true;
            f->index = ix;
            ix->fields << f;
        }
        indexes << ix;
    }
}

// The names are a copy taken now; a closed database gives an empty list, with no error raised
// here.
void TableDefsImpl::Refresh() {
    names = (db && db->open && db->conn) ? Schema::TableNames(db->conn->db) : QStringList();
}

namespace Schema {

dao::TableDefs TableDefsOf(const std::shared_ptr<DatabaseImpl>& db) {
    auto impl = std::make_shared<TableDefsImpl>();
    impl->db = db;
    impl->Refresh();
    return dao::TableDefs(impl);
}

// Works in memory only: the table reaches the database when TableDefs::Append is called with it.
TableDef NewTableDef(const std::shared_ptr<DatabaseImpl>& db, const QString& name) {
    auto impl = std::make_shared<TableDefImpl>();
    impl->db = db;
    impl->name = name;
    return TableDef(impl);
}

TableDef ExistingTableDef(const std::shared_ptr<DatabaseImpl>& db, const QString& name) {
    TableSchema schema;
    if (!KeptTable(*db->conn, name, &schema)) {
        Raise(errItemNotFound);
        return TableDef();
    }
    // Marking it appended makes later renames and index changes go to the database as well as to
    // this object.
    auto impl = std::make_shared<TableDefImpl>();
    impl->db = db;
    impl->appended = true;
    impl->LoadFrom(schema);
    return TableDef(impl);
}

}  // namespace Schema

// ---- Index -------------------------------------------------------------------------------------

Index::Index() = default;
Index::Index(std::shared_ptr<IndexImpl> impl) : d(std::move(impl)) {}
bool Index::IsNothing() const { return !d; }
QString Index::Name() const { return d ? d->def.name : QString(); }
bool Index::Primary() const { return d && d->def.primary; }
// A primary index counts as unique whatever its own flag says; Required follows the same rule. The
// stored flags stay as they were set, so clearing Primary brings them back into view.
bool Index::Unique() const { return d && (d->def.unique || d->def.primary); }
bool Index::IgnoreNulls() const { return d && d->def.ignoreNulls; }
bool Index::Required() const { return d && (d->def.required || d->def.primary); }

namespace {
// The guard shared by all the setters. An index is free to change until Indexes::Append ties it to
// a table, even one not yet stored; the tie is a weak pointer, so it does not keep the table
// alive.
bool Settable(const std::shared_ptr<IndexImpl>& d) {
    if (!d) {
        Raise(errObjectInvalid);
        return false;
    }
    if (d->table.lock()) {  // appended indexes are fixed, as in Jet
        Raise(errInvalidOperation);
        return false;
    }
    return true;
}
}  // namespace

bool Index::SetName(const QString& name) {
    if (!Settable(d))
        return false;
    d->def.name = name;
    return true;
}
bool Index::SetPrimary(bool primary) {
    if (!Settable(d))
        return false;
    d->def.primary = primary;
    return true;
}
bool Index::SetUnique(bool unique) {
    if (!Settable(d))
        return false;
    d->def.unique = unique;
    return true;
}
bool Index::SetIgnoreNulls(bool ignore) {
    if (!Settable(d))
        return false;
    d->def.ignoreNulls = ignore;
    return true;
}
bool Index::SetRequired(bool required) {
    if (!Settable(d))
        return false;
    d->def.required = required;
    return true;
}

// The name is trimmed before and after the sign is taken off, so " - Date " gives "Date" with
// attributes 1. The field belongs to no index until it is appended to one.
Field Index::CreateField(const QString& nameIn) {
    // "+Name" orders ascending, "-Name" descending (the field's Attributes then hold 1).
    QString name = nameIn.trimmed();
    auto f = std::make_shared<FieldImpl>();
    f->def.attributes = 0;
    if (name.startsWith(QLatin1Char('+')) || name.startsWith(QLatin1Char('-'))) {
        if (name.startsWith(QLatin1Char('-')))
            f->def.attributes = 1;
        name = name.mid(1).trimmed();
    }
    f->def.name = name;
    f->indexField = true;
    return Field(f);
}

// The collection refers to this same index, not to a copy, so what it shows follows the index.
dao::Fields Index::IndexFields() const {
    auto impl = std::make_shared<FieldsImpl>();
    impl->index = d;
    return dao::Fields(impl);
}

// ---- Indexes -----------------------------------------------------------------------------------

Indexes::Indexes() = default;
Indexes::Indexes(std::shared_ptr<IndexesImpl> impl) : d(std::move(impl)) {}
// Gives 0 without a table, which lets Item(int) use the count as its only check before reaching
// into the list.
int Indexes::Count() const { return d && d->table ? int(d->table->indexes.size()) : 0; }

Index Indexes::Item(int index) const {
    if (index >= 0 && index < Count())
        return Index(d->table->indexes[index]);
    Raise(errItemNotFound);
    return Index();
}

// Names are compared without regard to case. A miss raises an error here, whereas Contains answers
// the same question silently.
Index Indexes::Item(const QString& name) const {
    if (d && d->table)
        for (const auto& ix : d->table->indexes)
            if (ix->def.name.compare(name, Qt::CaseInsensitive) == 0)
                return Index(ix);
    Raise(errItemNotFound);
    return Index();
}

bool Indexes::Contains(const QString& name) const {
    if (d && d->table)
        for (const auto& ix : d->table->indexes)
            if (ix->def.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// All checks and the database work come before the list is touched, so a refused index leaves the
// collection as it was and can still be corrected and appended again.
bool Indexes::Append(const Index& index) {
    if (!d || !d->table || index.IsNothing()) {
        Raise(errObjectInvalid);
        return false;
    }
    auto ix = index.impl();
    if (Contains(ix->def.name)) {
        Raise(errObjectExists, ix->def.name);
        return false;
    }
    if (ix->fields.isEmpty()) {
        Raise(errInvalidOperation);
        return false;
    }
    auto table = d->table;
    // For a stored table the index is created in the database at once. For a new one it only joins
    // the list, and TableDefs::Append creates it together with the table through ToSchema.
    if (table->appended) {
        IndexDef def = ix->def;
        def.fields.clear();
        def.descending.clear();
        for (const auto& f : ix->fields) {
            def.fields << f->def.name;
            def.descending << ((f->def.attributes & 1) != 0);
        }
        if (!table->db || !table->db->CheckOpen())
            return false;
        if (!Schema::CreateIndex(*table->db, table->name, def))
            return false;
    }
    // From here on the index's setters are refused, through this handle and every other handle to
    // it.
    ix->table = table;
    table->indexes.push_back(ix);
    return true;
}

bool Indexes::Delete(const QString& name) {
    if (!d || !d->table) {
        Raise(errObjectInvalid);
        return false;
    }
    auto& list = d->table->indexes;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i]->def.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The database comes first: if the drop fails, the index stays in the list. The stored
        // spelling of the name is passed on, not the caller's, which may differ in case.
        if (d->table->appended && !Schema::DropIndex(*d->table->db, d->table->name, list[i]->def.name))
            return false;
        list.remove(i);
        return true;
    }
    Raise(errItemNotFound);
    return false;
}

// ---- TableDef ----------------------------------------------------------------------------------

TableDef::TableDef() = default;
TableDef::TableDef(std::shared_ptr<TableDefImpl> impl) : d(std::move(impl)) {}
bool TableDef::IsNothing() const { return !d; }
QString TableDef::Name() const { return d ? d->name : QString(); }
bool TableDef::IsAppended() const { return d && d->appended; }

// Before the table is stored only the name in memory changes. Afterwards the table is rebuilt
// under the new name, and the name here follows only once that has succeeded.
bool TableDef::SetName(const QString& name) {
    if (!d) {
        Raise(errObjectInvalid);
        return false;
    }
    if (name.trimmed().isEmpty()) {
        Raise(errInvalidArgument);
        return false;
    }
    if (d->appended) {
        const TableSchema oldSchema = d->ToSchema();
        TableSchema newSchema = oldSchema;
        newSchema.name = name;
        // One entry per field in the new schema's order, naming the old field it corresponds to. A
        // rename leaves the fields alone, so each maps to itself: id, name gives id, name.
        QStringList map;
        for (const FieldDef& f : oldSchema.fields)
            map << f.name;
        if (!d->db || !d->db->CheckOpen() || !Schema::RebuildTable(*d->db, oldSchema, newSchema, map))
            return false;
    }
    d->name = name;
    return true;
}

Field TableDef::CreateField(const QString& name, int type, int size) {
    auto f = std::make_shared<FieldImpl>();
    f->def.name = name;
    // A type outside dbBoolean to dbMemo falls back to text without an error.
    f->def.type = (type >= dbBoolean && type <= dbMemo) ? type : dbText;
    // A size counts only for text and binary: dbText with 50 keeps 50, while dbMemo with 50, or
    // dbText with 0, takes the default for the type.
    f->def.size = (size > 0 && (type == dbText || type == dbBinary)) ? size : DefaultSize(f->def.type);
    f->def.attributes = DefaultAttributes(f->def.type, false);
    return Field(f);
}

// The index starts without fields, and Indexes::Append refuses it until at least one has been
// added.
Index TableDef::CreateIndex(const QString& name) {
    auto ix = std::make_shared<IndexImpl>();
    ix->def.name = name;
    return Index(ix);
}

dao::Fields TableDef::TableFields() const {
    auto impl = std::make_shared<FieldsImpl>();
    impl->table = d;
    return dao::Fields(impl);
}

dao::Indexes TableDef::TableIndexes() const {
    auto impl = std::make_shared<IndexesImpl>();
    impl->table = d;
    return dao::Indexes(impl);
}

// Runs a full count on each call. 0 also stands for a table not yet stored, a closed database or a
// failed query, so a caller who must tell these from an empty table has to look at the pending
// error.
long TableDef::RecordCount() const {
    if (!d || !d->appended || !d->db || !d->db->CheckOpen())
        return 0;
    Statement st;
    if (!st.Prepare(d->db->conn->db, QStringLiteral("SELECT count(*) FROM ") + Quote(d->name)) ||
        st.Step() != SQLITE_ROW)
        return 0;
    return long(st.Column(0).toLongLong());
}

// ---- TableDefs ---------------------------------------------------------------------------------

TableDefs::TableDefs() = default;
TableDefs::TableDefs(std::shared_ptr<TableDefsImpl> impl) : d(std::move(impl)) {}
int TableDefs::Count() const { return d ? int(d->names.size()) : 0; }
void TableDefs::Refresh() {
    if (d)
        d->Refresh();
}

// The position refers to the names as last refreshed, but the definition itself is looked up at
// the time of the call.
TableDef TableDefs::Item(int index) const {
    if (d && index >= 0 && index < d->names.size())
        return Schema::ExistingTableDef(d->db, d->names[index]);
    Raise(errItemNotFound);
    return TableDef();
}

// Asks the database, not the kept names, so a table made since the last Refresh is found too.
// Names starting with "dv_" are reported as not found, and the definition is loaded under its
// exact stored spelling.
TableDef TableDefs::Item(const QString& name) const {
    if (d && d->db && d->db->CheckOpen()) {
        QString exact;
        if (Schema::TableExists(d->db->conn->db, name, &exact) && !exact.startsWith(QLatin1String("dv_")))
            return Schema::ExistingTableDef(d->db, exact);
    }
    Raise(errItemNotFound);
    return TableDef();
}

// Searches only the names kept by the last Refresh and raises nothing, so its answer can lag
// behind Item(name).
bool TableDefs::Contains(const QString& name) const {
    if (!d)
        return false;
    for (const QString& n : d->names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Stores a new table with its fields and indexes in one call. The caller's handle shares the same
// object, so it becomes the stored table's definition; appending it again raises errObjectExists.
bool TableDefs::Append(const TableDef& table) {
    if (!d || !d->db || table.IsNothing()) {
        Raise(errObjectInvalid);
        return false;
    }
    auto t = table.impl();
    if (t->appended) {
        Raise(errObjectExists, t->name);
        return false;
    }
    // On failure nothing below has run: the definition is still unappended and may be corrected
    // and tried again.
    if (!Schema::CreateTable(*d->db, t->ToSchema()))
        return false;
    t->db = d->db;
    t->appended = true;
    for (const auto& f : t->fields)
        f->table = t;
    // Ties each index to the table, as Indexes::Append and LoadFrom do, so that Settable treats
    // them all alike.
    for (const auto& ix : t->indexes)
        ix->table = t;
    // Without this, Count, Contains and Item(int) would not know the new table.
    d->Refresh();
    return true;
}

// The names are read again only after a successful drop; a failed one leaves the list unchanged.
bool TableDefs::Delete(const QString& name) {
    if (!d || !d->db) {
        Raise(errObjectInvalid);
        return false;
    }
    if (!Schema::DropTable(*d->db, name))
        return false;
    d->Refresh();
    return true;
}

}  // namespace dao
