#pragma once
// Table and index definitions. A TableDef made by Database::CreateTableDef is filled with fields and
// indexes and then appended with Database::TableDefs().Append; one read from TableDefs() describes
// an existing table, and changes to it (fields appended, flags set, renamed) go to the database at
// once, inside the workspace's open transaction level when there is one.
#include "platform/dao/DaoTypes.h"
#include "platform/dao/Field.h"

#include <QString>
#include <memory>

namespace dao {

struct TableDefImpl;
struct TableDefsImpl;
struct IndexImpl;
struct IndexesImpl;

class Index {
public:
    Index();
    bool IsNothing() const;
    explicit operator bool() const { return !IsNothing(); }
    QString Name() const;
    bool SetName(const QString& name);  // before Append only
    bool Primary() const;
    bool SetPrimary(bool primary);  // a primary index is unique and its fields required
    bool Unique() const;
    bool SetUnique(bool unique);
    bool IgnoreNulls() const;
    bool SetIgnoreNulls(bool ignore);
    bool Required() const;
    bool SetRequired(bool required);
    // A field for this index's Fields(): "Name" or "+Name" ascending, "-Name" descending (its
    // Attributes() then give 1).
    Field CreateField(const QString& name);
    dao::Fields IndexFields() const;
    dao::Fields Fields() const { return IndexFields(); }

    std::shared_ptr<IndexImpl> impl() const { return d; }
    explicit Index(std::shared_ptr<IndexImpl> impl);

private:
    std::shared_ptr<IndexImpl> d;
};

class Indexes {
public:
    Indexes();
    explicit Indexes(std::shared_ptr<IndexesImpl> impl);
    int Count() const;
    Index Item(int index) const;
    Index Item(const QString& name) const;  // 3265 when missing
    Index operator[](int index) const { return Item(index); }
    Index operator[](const QString& name) const { return Item(name); }
    bool Contains(const QString& name) const;
    // On an existing table the index is created at once; a duplicate existing value gives 3022.
    bool Append(const Index& index);
    bool Delete(const QString& name);

private:
    std::shared_ptr<IndexesImpl> d;
};

class TableDef {
public:
    TableDef();
    bool IsNothing() const;
    explicit operator bool() const { return !IsNothing(); }
    QString Name() const;
    // Renames the table (an appended table is renamed in the database).
    bool SetName(const QString& name);
    // A new field definition; size 0 takes the type's default (text 50).
    Field CreateField(const QString& name, int type = dbText, int size = 0);
    Index CreateIndex(const QString& name);
    dao::Fields TableFields() const;
    dao::Fields Fields() const { return TableFields(); }
    dao::Indexes TableIndexes() const;
    dao::Indexes Indexes() const { return TableIndexes(); }
    long RecordCount() const;
    bool IsAppended() const;

    std::shared_ptr<TableDefImpl> impl() const { return d; }
    explicit TableDef(std::shared_ptr<TableDefImpl> impl);

private:
    std::shared_ptr<TableDefImpl> d;
};

// The tables of a database (system and layer tables are not listed).
class TableDefs {
public:
    TableDefs();
    explicit TableDefs(std::shared_ptr<TableDefsImpl> impl);
    int Count() const;
    TableDef Item(int index) const;
    TableDef Item(const QString& name) const;  // 3265 when missing
    TableDef operator[](int index) const { return Item(index); }
    TableDef operator[](const QString& name) const { return Item(name); }
    bool Contains(const QString& name) const;
    // Creates the table with its fields and indexes (3010 when it exists).
    bool Append(const TableDef& table);
    // Drops the table (3265 when missing).
    bool Delete(const QString& name);
    void Refresh();

private:
    std::shared_ptr<TableDefsImpl> d;
};

}  // namespace dao
