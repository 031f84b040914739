/*
 * Reads a geology file into the database as one unit: ReadFile opens a transaction, passes the
 * children of the root to the reader's callback, then commits or rolls back. Rows go in through
 * Insert, SaveRow and AddRow, which count refused rows in m_rows instead of stopping. ReadFile
 * looks at that count after the last child, so one refused row undoes the whole file. Workspace
 * and database must be set before each ReadFile, which releases them at its end.
 */
#include "xmltools/import/GeologyReaderBase.h"

#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/xml/DvXml.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/shared/ImportOwner.h"

#include <QCoreApplication>
#include <QWidget>

namespace DvXMLD2 {

bool GeologyReaderBase::Cancelled() {
    // Events are processed first so that a cancel request still in the queue is seen. Without an
    // owner there is nobody to cancel.
    QCoreApplication::processEvents();
    return m_owner && m_owner->QuestionCancel();
}

void GeologyReaderBase::ShowPendingError() {
    if (m_quiet)
        Err::Clear();  // a quiet reader's failure is its result alone
    else
        basErrTrap::ShowErrorMessage();
}

// The pointers must not be null. If one table is not open, database and workspace are dropped, so
// the caller must stop at False.
bool GeologyReaderBase::TablesOpen(std::initializer_list<const dao::Recordset*> tables) {
    bool open = true;
    for (const dao::Recordset* rs : tables)
        open = open && *rs;
    if (open)
        return true;
    ShowPendingError();
    m_db = dao::Database();
    m_ws = dao::Workspace();
    return false;
}

bool GeologyReaderBase::ReadFile(const std::function<bool(const DvXml::Node&)>& child,
                                 const std::function<bool()>& after) {
    // Short-circuiting keeps BeginTrans off a missing workspace, and begun limits the rollback to
    // a transaction that was opened.
    bool ok = m_ws && m_db && m_ws.BeginTrans();
    const bool begun = ok;
    if (ok && child) {
        DvXml::Document doc;
        if (!doc.load(m_xmlFile)) {
            // Said with the file's name in the findings the wizard's last page shows, and in a box of
            // the wizard's.
            const QString text = ImportText::UnreadableFile(ImportText::ShownOnMedium(m_xmlFile), doc.parseError());
            m_errorLogs.Add(0, 0, 0, kTextFinding, text);
            QWidget* form = m_owner ? m_owner->OwnerForm() : nullptr;
            if (!m_quiet)
                MsgBox::Show(text, MsgBox::vbExclamation, form ? form->windowTitle() : QString(), form);
            ok = false;
        }
        const DvXml::Node root = doc.documentElement();
        const int count = ok ? root.childCount() : 0;
        // The cancel question also comes after the last child, so a run can still be stopped
        // before the commit.
        for (int i = 0; ok && i < count; ++i) {
            if (!child(root.childAt(i)) || Cancelled())
                ok = false;
        }
        // A record the database refused would be missing from a task that looked whole.
        if (ok && m_rows.Short()) {
            m_errorLogs.Add(0, 0, 0, kTextFinding,
                            RecordCountFinding(QStringLiteral("地質情報ファイル"), PathRule::FileNameOf(m_xmlFile),
                                               QStringLiteral("レコード"), m_rows));
            ok = false;
        }
    }
    if (ok && after)
        ok = after();
    if (ok && !m_ws.CommitTrans())
        ok = false;
    // A failed commit ends here too. The rollback precedes the message, so this box does not wait
    // with the transaction open.
    if (!ok) {
        if (begun)
            m_ws.Rollback();
        ShowPendingError();
    }
    m_db = dao::Database();
    m_ws = dao::Workspace();
    return ok;
}

qint32 GeologyReaderBase::CountKey(const QString& table) {
    const qint32 n = DvD20::mdlDBAccess::CountRecords(m_db, table, QString(), QString());
    Err::Clear();  // a table that cannot be counted cannot take the insert either: it is refused and counted
    // Four rows give key 5, which is free only while the keys run from 1 without gaps.
    return n + 1;
}

qint32 GeologyReaderBase::MaxKey(const QString& table, const QString& field) {
    return ImportText::NextId(m_db, table, field);
}

void GeologyReaderBase::Insert(const QString& table, const QStringList& columns, const QVariantList& values) {
    QStringList marks;
    // One mark per column: columns A and B give VALUES (?, ?), so values must match columns in
    // number and order.
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // Lenient: a refused row is skipped without an error, and so counted by the rows it changed.
    const bool ran = m_db.Execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                                      columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                      marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                  values, 0);
    m_rows.Count(ran && m_db.RecordsAffected() > 0);
    Err::Clear();  // counted: the file fails with the count finding
}

bool GeologyReaderBase::SaveRow(dao::Recordset& rs) {
    const bool saved = ImportText::SaveRow(rs);
    m_rows.Count(saved);
    return saved;
}

bool GeologyReaderBase::ReadSoftware(const DvXml::Node& element, dao::Recordset& rs) {
    static const char* const fields[] = {"SoftwareName", "SoftwareVersion", "SoftMakerName", "SoftMakerAddr",
                                         "SoftMakerTag"};
    // The names pair with fields by position, so both lists must keep the same order.
    const QStringList names = ImportText::Names(21041, 21045);
    if (!rs || !rs.AddNew())
        return false;
    for (const DvXml::Node& item : element.childNodes()) {
        const int k = names.indexOf(item.nodeName());
        if (k >= 0 && item.hasChildNodes())
            ImportText::SetField(rs, QLatin1String(fields[k]), CutValue(item));
    }
    // A refused save still returns True and shows up only in the row count; False means no record
    // could be begun.
    SaveRow(rs);
    return true;
}

void GeologyReaderBase::AddRow(dao::Recordset& rs, const QList<QPair<QString, QVariant>>& values) {
    if (!rs || !rs.AddNew()) {
        Err::Clear();  // counted: the file fails with the count finding
        m_rows.Count(false);
        return;
    }
    for (const auto& [field, value] : values)
        ImportText::SetField(rs, field, value);
    SaveRow(rs);
}

// With save folder /data/job, target X, source Y and name a.xml, the file is listed for
// /data/job/BORING/X with the source /BORING/Y/a.xml, which carries no medium folder in front.
QString GeologyFileReaderBase::ListFile(const QString& targetFolder, const QString& sourceFolder, const QString& name) {
    return Files().AddStored(m_saveFolder + QStringLiteral("/BORING/") + targetFolder, name,
                             QStringLiteral("/BORING/") + sourceFolder + QLatin1Char('/') + name);
}

}  // namespace DvXMLD2
