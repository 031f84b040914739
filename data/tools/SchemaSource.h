#pragma once
// The schema sources of data/schema: a plain text description of a database's tables, fields,
// indexes, starting rows and views, read into a list of definitions that dv_mkdb turns into a file
// through the database layer. The format is described at the head of data/schema/design.schema.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace SchemaSource {

struct FieldSpec {
    QString name;
    int type = 10;       // dao::DataType
    int size = 0;        // text: characters; 0 = the type's own size
    int attributes = 0;  // dao::FieldAttribute bits
    bool hasDefault = false;
    QString defaultValue;  // the value as written (text without quotes)
    bool required = false;
    bool allowZeroLength = false;
};

struct IndexSpec {
    QString name;
    QStringList fields;  // column names, ascending
    bool primary = false;
    bool unique = false;
    bool required = false;
};

struct TableSpec {
    QString name;
    QList<FieldSpec> fields;
    QList<IndexSpec> indexes;
};

struct RowSpec {
    QString table;
    QList<QPair<QString, QString>> values;
};

struct ViewSpec {
    QString name;
    QString sql;
};

struct Schema {
    QList<TableSpec> tables;
    QList<RowSpec> rows;
    QList<ViewSpec> views;
};

// Reads a schema source. On a malformed line returns false with "file:line: reason" in error.
bool Parse(const QString& text, const QString& sourceName, Schema& schema, QString& error);
bool ParseFile(const QString& path, Schema& schema, QString& error);

}  // namespace SchemaSource
