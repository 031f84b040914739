#include "data/tools/SchemaSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace SchemaSource {
namespace {

// DAO numbers, repeated here so that the parser stands alone.
enum {
    kBoolean = 1,
    kByte = 2,
    kInteger = 3,
    kLong = 4,
    kCurrency = 5,
    kSingle = 6,
    kDouble = 7,
    kDate = 8,
    kBinary = 9,
    kText = 10,
    kLongBinary = 11,
    kMemo = 12
};
enum {
    kFixed = 1,
    kVariable = 2,
    kAutoIncr = 16
};

struct Kind {
    const char* name;
    int type;
    int attributes;
    int size;
    bool textual;
    bool numericDefault;
};

const Kind kKinds[] = {
    {"Text", kText, kVariable, 255, true, false},
    {"Memo", kMemo, kVariable, 0, true, false},
    {"Long", kLong, kFixed, 0, false, true},
    {"Integer", kInteger, kFixed, 0, false, true},
    {"Byte", kByte, kFixed, 0, false, true},
    {"Boolean", kBoolean, kFixed, 0, false, true},
    {"Double", kDouble, kFixed, 0, false, true},
    {"Single", kSingle, kFixed, 0, false, true},
    {"Currency", kCurrency, kFixed, 0, false, true},
    {"Date", kDate, kFixed, 0, false, false},
    {"Binary", kBinary, kVariable, 255, false, false},
    {"LongBinary", kLongBinary, kVariable, 0, false, false},
    {"Counter", kLong, kFixed | kAutoIncr, 0, false, false},
};

const Kind* FindKind(const QString& name) {
    for (const Kind& kind : kKinds)
        if (name == QLatin1String(kind.name))
            return &kind;
    return nullptr;
}

FieldSpec MakeField(const QString& name, const Kind& kind, int size) {
    FieldSpec field;
    field.name = name;
    field.type = kind.type;
    field.attributes = kind.attributes;
    field.size = size > 0 ? size : kind.size;
    field.allowZeroLength = kind.textual;
    if (kind.textual || kind.numericDefault) {
        field.hasDefault = true;
        field.defaultValue = kind.textual ? QString() : QStringLiteral("0");
    }
    return field;
}

bool HasField(const TableSpec& table, const QString& name) {
    for (const FieldSpec& field : table.fields)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

IndexSpec MakeIndex(const QString& name, const QString& column, bool primary, bool unique) {
    IndexSpec index;
    index.name = name;
    index.fields = QStringList{column};
    index.primary = primary;
    index.required = primary;
    index.unique = unique;
    return index;
}

// The index conventions named by a table's "indexes=" option.
void AddConventionIndexes(TableSpec& table, const QString& convention, const QString& key) {
    if (convention == QLatin1String("route")) {
        table.indexes.append(MakeIndex(key, key, false, false));
        table.indexes.append(MakeIndex(QStringLiteral("PrimaryKey"), key, true, true));
        if (HasField(table, QStringLiteral("RosenID")))
            table.indexes.append(MakeIndex(QStringLiteral("RosenID"), QStringLiteral("RosenID"), false, false));
        if (HasField(table, QStringLiteral("vno")))
            table.indexes.append(MakeIndex(QStringLiteral("vno"), QStringLiteral("vno"), false, false));
    } else if (convention == QLatin1String("geology")) {
        table.indexes.append(MakeIndex(QStringLiteral("picinfoid"), key, false, false));
        table.indexes.append(MakeIndex(QStringLiteral("PrimaryKey"), key, true, false));
        if (HasField(table, QStringLiteral("vno")))
            table.indexes.append(MakeIndex(QStringLiteral("viewno"), QStringLiteral("vno"), false, false));
    } else if (convention == QLatin1String("key")) {
        table.indexes.append(MakeIndex(QStringLiteral("PrimaryKey"), key, true, true));
    }
}

// Word lists, pair lists and code lists share one shape: a Counter id, the texts, the order.
TableSpec MakeListTable(const QString& name, const QStringList& texts, const QString& order) {
    TableSpec table;
    table.name = name;
    FieldSpec id = MakeField(QStringLiteral("id"), *FindKind(QStringLiteral("Counter")), 0);
    table.fields.append(id);
    for (const QString& text : texts) {
        FieldSpec field = MakeField(text, *FindKind(QStringLiteral("Text")), 255);
        field.hasDefault = false;
        table.fields.append(field);
    }
    table.fields.append(MakeField(order, *FindKind(QStringLiteral("Long")), 0));
    if (order == QLatin1String("viewno") && texts.first() != QLatin1String("code")) {
        FieldSpec other = MakeField(QStringLiteral("other"), *FindKind(QStringLiteral("Text")), 255);
        other.hasDefault = false;
        table.fields.append(other);
    }
    table.indexes.append(MakeIndex(QStringLiteral("id"), QStringLiteral("id"), false, true));
    table.indexes.append(MakeIndex(QStringLiteral("PrimaryKey"), QStringLiteral("id"), true, true));
    table.indexes.append(MakeIndex(order, order, false, false));
    return table;
}

// A table file of data/tables: a first line "# source: ...", naming where the rows come from and their
// edition, then any further '#' lines, then the column names and one row a line, tab-separated. An empty
// cell leaves the column at its default.
bool ReadTableFile(const QString& path, const QString& table, QList<RowSpec>& rows, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + QStringLiteral(": cannot be read");
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    auto fail = [&](int lineNo, const QString& reason) {
        error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(reason);
        return false;
    };
    if (lines.isEmpty() || !lines.first().startsWith(QLatin1String("# source:")))
        return fail(1, QStringLiteral("the first line must name the source (# source: ...)"));
    QStringList columns;
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        line.remove(QLatin1Char('\r'));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (columns.isEmpty()) {
            columns = cells;
            continue;
        }
        if (cells.size() != columns.size())
            return fail(i + 1,
                        QStringLiteral("%1 cells where the header has %2").arg(cells.size()).arg(columns.size()));
        RowSpec row;
        row.table = table;
        for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty())
                row.values.append({columns[c], cells[c]});
        rows.append(row);
    }
    if (columns.isEmpty())
        return fail(lines.size(), QStringLiteral("no column names"));
    return true;
}

}  // namespace

bool Parse(const QString& text, const QString& sourceName, Schema& schema, QString& error) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    TableSpec* current = nullptr;
    QString convention, key;
    auto finishTable = [&]() {
        if (current && !convention.isEmpty())
            AddConventionIndexes(*current, convention, key);
        current = nullptr;
        convention.clear();
        key.clear();
    };
    auto fail = [&](int lineNo, const QString& reason) {
        error = QStringLiteral("%1:%2: %3").arg(sourceName).arg(lineNo).arg(reason);
        return false;
    };
    static const QRegularExpression kindPattern(QStringLiteral("^([A-Za-z]+)(?:\\((\\d+)\\))?$"));

    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        line = line.trimmed();
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString head = words.first();

        if (head == QLatin1String("table")) {
            finishTable();
            if (words.size() < 2)
                return fail(lineNo, QStringLiteral("table without a name"));
            schema.tables.append(TableSpec{words[1], {}, {}});
            current = &schema.tables.last();
            for (int w = 2; w < words.size(); ++w) {
                if (words[w].startsWith(QLatin1String("key=")))
                    key = words[w].mid(4);
                else if (words[w].startsWith(QLatin1String("indexes=")))
                    convention = words[w].mid(8);
                else
                    return fail(lineNo, QStringLiteral("unknown table option ") + words[w]);
            }
            if (!convention.isEmpty() && key.isEmpty())
                return fail(lineNo, QStringLiteral("indexes= needs key="));
            continue;
        }
        if (head == QLatin1String("wordlist") || head == QLatin1String("wordpair") ||
            head == QLatin1String("codelist")) {
            finishTable();
            QStringList texts{QStringLiteral("name")};
            if (head == QLatin1String("wordpair"))
                texts = {QStringLiteral("name1"), QStringLiteral("name2")};
            if (head == QLatin1String("codelist"))
                texts = {QStringLiteral("code"), QStringLiteral("Name")};
            for (int w = 1; w < words.size(); ++w)
                schema.tables.append(MakeListTable(words[w], texts, QStringLiteral("viewno")));
            continue;
        }
        if (head == QLatin1String("row")) {
            if (words.size() < 2)
                return fail(lineNo, QStringLiteral("row without a table"));
            RowSpec row;
            row.table = words[1];
            const QString rest = line.mid(line.indexOf(words[1]) + words[1].size()).trimmed();
            for (const QString& pair : rest.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const int eq = pair.indexOf(QLatin1Char('='));
                if (eq <= 0)
                    return fail(lineNo, QStringLiteral("row value without '='"));
                row.values.append({pair.left(eq).trimmed(), pair.mid(eq + 1)});
            }
            schema.rows.append(row);
            continue;
        }
        if (head == QLatin1String("rows")) {
            // rows TABLE FILE: the rows of a table file, the path relative to this source's folder.
            if (words.size() != 3)
                return fail(lineNo, QStringLiteral("rows needs a table and a file"));
            const QString path = QFileInfo(sourceName).absoluteDir().filePath(words[2]);
            if (!ReadTableFile(path, words[1], schema.rows, error))
                return false;
            continue;
        }
        if (head == QLatin1String("view")) {
            finishTable();
            if (words.size() < 3)
                return fail(lineNo, QStringLiteral("view without a statement"));
            const QString sql = line.mid(line.indexOf(words[1]) + words[1].size()).trimmed();
            schema.views.append(ViewSpec{words[1], sql});
            continue;
        }
        if (!current)
            return fail(lineNo, QStringLiteral("definition outside a table"));
        if (head == QLatin1String("index")) {
            if (words.size() < 3)
                return fail(lineNo, QStringLiteral("index needs a name and fields"));
            IndexSpec index;
            index.name = words[1];
            for (const QString& part : words[2].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                if (!part.startsWith(QLatin1Char('+')))
                    return fail(lineNo, QStringLiteral("index field without '+'"));
                index.fields.append(part.mid(1));
            }
            for (int w = 3; w < words.size(); ++w) {
                if (words[w] == QLatin1String("primary"))
                    index.primary = index.required = true;
                else if (words[w] == QLatin1String("unique"))
                    index.unique = true;
                else if (words[w] == QLatin1String("required"))
                    index.required = true;
                else
                    return fail(lineNo, QStringLiteral("unknown index option ") + words[w]);
            }
            current->indexes.append(index);
            continue;
        }
        // KIND[(SIZE)] [options] : names
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return fail(lineNo, QStringLiteral("expected 'KIND : names'"));
        const QStringList fieldWords = line.left(colon).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList names = line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fieldWords.isEmpty() || names.isEmpty())
            return fail(lineNo, QStringLiteral("empty field line"));
        const QRegularExpressionMatch match = kindPattern.match(fieldWords.first());
        const Kind* kind = match.hasMatch() ? FindKind(match.captured(1)) : nullptr;
        if (!kind)
            return fail(lineNo, QStringLiteral("unknown field kind ") + fieldWords.first());
        const int size = match.captured(2).toInt();
        for (const QString& name : names) {
            if (HasField(*current, name))
                return fail(lineNo, QStringLiteral("field listed twice: ") + name);
            FieldSpec field = MakeField(name, *kind, size);
            for (int w = 1; w < fieldWords.size(); ++w) {
                const QString& option = fieldWords[w];
                if (option.startsWith(QLatin1String("default="))) {
                    field.defaultValue = option.mid(8);
                    field.hasDefault = field.defaultValue != QLatin1String("none");
                    if (!field.hasDefault)
                        field.defaultValue.clear();
                } else if (option == QLatin1String("required")) {
                    field.required = true;
                } else if (option == QLatin1String("nozerolength")) {
                    field.allowZeroLength = false;
                } else {
                    return fail(lineNo, QStringLiteral("unknown field option ") + option);
                }
            }
            current->fields.append(field);
        }
    }
    finishTable();
    for (const TableSpec& table : schema.tables)
        for (const IndexSpec& index : table.indexes)
            for (const QString& field : index.fields)
                if (!HasField(table, field))
                    return fail(
                        0,
                        QStringLiteral("index %1 of %2 names a missing field %3").arg(index.name, table.name, field));
    return true;
}

bool ParseFile(const QString& path, Schema& schema, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + QStringLiteral(": cannot be read");
        return false;
    }
    return Parse(QString::fromUtf8(file.readAll()), path, schema, error);
}

}  // namespace SchemaSource
