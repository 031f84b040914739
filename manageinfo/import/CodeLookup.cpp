/*
 * Reads single texts from code lists through short-lived snapshots and trims blanks from values.
 * The orderer look-up is three calls of FirstText, one per level.
 */
#include "manageinfo/import/CodeLookup.h"

#include "manageinfo/state/mdlIV5DB.h"
#include "platform/base/ErrObject.h"

namespace DvMNINF2::CodeLookup {

QString FirstText(dao::Database db, const QString& sql, const dao::Params& params, const QString& field) {
    if (!db)
        return QString();
    dao::Recordset rs = db.OpenRecordset(sql, params, dao::dbOpenSnapshot);
    QString text;
    if (rs && !rs.Eof())
        text = mdlIV5DB::FieldToText(rs.Value(field));
    if (rs)
        rs.Close();
    Err::Clear();
    return text;
}

// Each level is searched with the codes above it bound too, as a code2 counts only within its
// code1. The three queries are independent, so an unlisted level leaves just its own name empty.
OrdererClasses ReadOrdererClasses(dao::Database db, const QString& code1, const QString& code2, const QString& code3) {
    OrdererClasses names;
    names.order1 =
        FirstText(db, QStringLiteral("SELECT * FROM tOrder1 WHERE code1 = ?"), {code1}, QStringLiteral("Order1"));
    names.order2 = FirstText(db, QStringLiteral("SELECT * FROM tOrder2 WHERE code1 = ? AND code2 = ?"), {code1, code2},
                             QStringLiteral("Order2"));
    names.order3 = FirstText(db, QStringLiteral("SELECT * FROM tOrder3 WHERE code1 = ? AND code2 = ? AND code3 = ?"),
                             {code1, code2, code3}, QStringLiteral("order3"));
    return names;
}

// " A B " gives "A B". For blanks only, begin reaches end and the result is empty.
QString TrimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace DvMNINF2::CodeLookup
