/*
 * Runs one SQL statement against a database file and prints the returned rows, one line each with
 * tabs between the fields. Extra arguments become the statement's parameters in the order given,
 * and FieldText turns each result value into text. A failed open or statement ends in Fail, which
 * prints the pending error and gives exit code 1.
 */
#include "tools/dvtool/DvCommand.h"

#include "platform/dao/Dao.h"
#include "platform/base/ErrObject.h"

#include <QDateTime>
#include <cmath>

namespace {

// Null gets its own marker so that it differs from an empty text. True prints as -1, and bytes
// print as hex.
QString FieldText(const QVariant& v) {
    if (dao::IsNull(v))
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Whole numbers below 1e15 in size print without exponent or decimals, so 3.0 becomes 3
        // and 200000000.0 becomes 200000000. Larger values, fractions, infinities and NaN take the
        // shortest form that reads back as the same number.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toHex());
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default: return DvTool::Escape(v.toString(), true);
    }
}

// Reads the shared Err state, so it must be called before anything clears it.
int Fail() {
    DvTool::Err(QStringLiteral("%1\t%2").arg(Err::Number()).arg(Err::Description()));
    return 1;
}

}  // namespace

static DvCommandRegistrar
    sqlCommand("sql", "DBFILE \"STATEMENT\" [VALUE ...]   (int:N integer, null Null, else text)",
               [](const QStringList& args) {
                   if (args.size() < 2) {
                       DvTool::Err(QStringLiteral("usage: dvtool sql DBFILE \"STATEMENT\" [VALUE ...]"));
                       return 2;
                   }
                   dao::Params params;
                   for (int i = 2; i < args.size(); ++i) {
                       const QString& a = args[i];
                       bool ok = false;
                       // "int:42" binds the integer 42. With "int:abc" ok stays false, and the
                       // whole argument is bound as text, prefix included.
                       const qlonglong n = a.startsWith(QLatin1String("int:")) ? a.mid(4).toLongLong(&ok) : 0;
                       if (ok)
                           params << QVariant(n);
                       else if (a == QLatin1String("null"))
                           params << QVariant();
                       else
                           params << QVariant(a);
                   }
                   dao::Workspace ws = dao::DBEngine::DefaultWorkspace();
                   // Starts from a clean error state, because the retry below is decided by the
                   // error number.
                   Err::Clear();
                   dao::Database db = ws.OpenDatabase(args[0]);
                   if (!db && Err::Number() == dao::errCannotOpen) {  // write-protected: what only reads still works
                       Err::Clear();
                       db = ws.OpenDatabase(args[0], false, true);
                   }
                   if (!db)
                       return Fail();
                   // Every statement that returns rows prints them (SELECT, PRAGMA, EXPLAIN, ... RETURNING).
                   QList<QVariantList> rows;
                   // The rows are collected first and printed afterwards, so a failing statement
                   // prints no rows.
                   if (!db.Execute(args[1], params, dao::dbFailOnError, &rows))
                       return Fail();
                   for (const QVariantList& row : rows) {
                       QStringList fields;
                       for (const QVariant& value : row)
                           fields << FieldText(value);
                       DvTool::Out(fields.join(QLatin1Char('\t')));
                   }
                   return 0;
               });
