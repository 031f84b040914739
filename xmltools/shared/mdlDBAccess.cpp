/*
 * Turns database fields into display text, reports tables that could not be read, and keeps a
 * library state and an import workspace, each made on first use. TableRead and FieldText both
 * touch the shared Err record, so their place among other database calls matters.
 */
#include "xmltools/shared/mdlDBAccess.h"

#include "platform/base/ErrObject.h"

#include <QDateTime>
#include <QLocale>

namespace DvXMLD2::mdlDBAccess {

DvD20::mdlDBAccess::State& LibraryState() {
    static DvD20::mdlDBAccess::State state(false);
    return state;
}

dao::Workspace ImportWorkspace() {
    DvD20::mdlDBAccess::State& state = DvD20::mdlDBAccess::CurrentState();
    if (!state.workspace)
        state.workspace = dao::DBEngine::CreateWorkspace();
    return state.workspace;
}

// Call it straight after the open that gave rs, while Err still holds that failure. True can come
// with a null rs (a table not found), so test rs before reading rows.
bool TableRead(const dao::Recordset& rs, const QString& table, CErrorLogs& messages) {
    if (rs)
        return true;
    const Err::Record error = Err::Take();
    // A table the task does not hold (a layout that never had it) has no rows: nothing to tell.
    if (error.Number == dao::errTableNotFound)
        return true;
    const QString text =
        QStringLiteral("業務データの表 ") + table +
        QStringLiteral(" を読み込めなかったため、その内容は提出データに含まれていません。") +
        (error.Description.isEmpty() ? QString() : QLatin1Char('(') + error.Description + QLatin1Char(')'));
    // A repeat of the same table and description is logged once, yet still returns false.
    for (const auto& message : messages)
        if (message->ErrCustomMessage() == text)
            return false;
    messages.Add(0, 0, 0, kTextFinding, text);
    return false;
}

QString FieldToText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate: return QLocale::system().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        // Exactly midnight counts as no time: 00:00 gives the date alone, 00:01 gives both.
        if (when.time() == QTime(0, 0))
            return QLocale::system().toString(when.date(), QLocale::ShortFormat);
        return QLocale::system().toString(when, QLocale::ShortFormat);
    }
    default: return DvD20::mdlDBAccess::FieldToText(value);
    }
}

QString FieldText(const dao::Recordset& rs, const QString& field) {
    const QString text = FieldToText(rs.Value(field));
    // This also wipes an error raised before the call, so take that one first.
    Err::Clear();  // a field the table lacks reads as empty, as a Null does
    return text;
}

}  // namespace DvXMLD2::mdlDBAccess
