#pragma once
// A field: either a column of a recordset's current row (Value/SetValue) or a column definition of a
// table or index (type, size, attributes, default, flags). Handles are cheap to copy and share the
// object; a default-constructed Field is "Nothing" (IsNothing() true, every call fails with 3420).
#include "platform/dao/DaoTypes.h"

#include <QString>
#include <memory>

namespace dao {

struct FieldImpl;
struct FieldsImpl;

class Field {
public:
    Field();
    bool IsNothing() const;
    explicit operator bool() const { return !IsNothing(); }

    QString Name() const;
    // Renames a definition field (an appended field renames its column).
    bool SetName(const QString& name);
    int Type() const;        // DataType
    bool SetType(int type);  // definitions only
    int Size() const;        // characters for text, bytes otherwise; 0 for memo and binary
    bool SetSize(int size);  // definitions only
    int Attributes() const;  // FieldAttribute bits
    bool SetAttributes(int attributes);
    // Default value as Jet kept it: the expression text ("0", "\"abc\"", "" for none).
    QString DefaultValue() const;
    bool SetDefaultValue(const QVariant& value);
    bool Required() const;
    bool SetRequired(bool required);
    bool AllowZeroLength() const;
    bool SetAllowZeroLength(bool allow);
    int OrdinalPosition() const;
    // The table a recordset column comes from ("" for expressions).
    QString SourceTable() const;
    QString SourceField() const;

    // Recordset fields: the value in the current row (QVariant() for Null). Reading without a
    // current row gives QVariant() and raises 3021. SetValue converts the value to the field's
    // type and refuses (3421 conversion, 3163 too long, 3027 read-only, 3020 no AddNew/Edit)
    // leaving the row's other values as they are.
    QVariant Value() const;
    bool SetValue(const QVariant& value);

    std::shared_ptr<FieldImpl> impl() const { return d; }
    explicit Field(std::shared_ptr<FieldImpl> impl);

private:
    std::shared_ptr<FieldImpl> d;
};

// The fields of a recordset, a table definition or an index definition.
class Fields {
public:
    Fields();
    explicit Fields(std::shared_ptr<FieldsImpl> impl);
    int Count() const;
    // By position (0-based) or by name without regard to case; a missing item raises 3265 and
    // gives a Nothing field.
    Field Item(int index) const;
    Field Item(const QString& name) const;
    Field operator[](int index) const { return Item(index); }
    Field operator[](const QString& name) const { return Item(name); }
    bool Contains(const QString& name) const;
    // Definitions: appends a field made by TableDef::CreateField / Index::CreateField. On a table
    // that exists in the database the column is added at once (inside the current transaction).
    bool Append(const Field& field);
    // Definitions: drops a field of a table (or from a not yet appended definition).
    bool Delete(const QString& name);

private:
    std::shared_ptr<FieldsImpl> d;
};

}  // namespace dao
