/*
 * Takes the names of files an import passed over out of the task's rows and words one finding per
 * file. TakeOut indexes the files in a Given by folded place, then runs its steps over that index:
 * a step skips its tables unless a file lies below its folder, else reads the stored names, looks
 * them up and blanks or drops the rows that match. What was done is noted on the Given, and the
 * findings are put together at the end. No transaction is opened here, so after a refused
 * statement the changes already made stay for the caller to settle.
 */
#include "xmltools/import/LeftOutFiles.h"

#include "platform/base/CaseFold.h"
#include "taskdb/PhotoRows.h"
#include "xmltools/import/ImportText.h"

#include <QHash>
#include <QVector>

namespace DvXMLD2::LeftOutFiles {

namespace {

// A field of the task's database that names a file of a folder of the task, and the field that holds
// the name the file is delivered under, which goes with it.
struct Slot {
    // Joined to the field's value with a slash, this must give the place as listed: "REPORT" and
    // "R.PDF" are looked up as "REPORT/R.PDF".
    const char* folder;
    const char* table;
    const char* field;
    // Null when the table has no such field to blank; ClearSlot then sets the name field alone.
    const char* delivered;
};

// A table may stand here more than once: tBORING has two slots, and blanking one field leaves the
// other as it was. Folders may also lie inside one another, which does no harm, as the lookup
// compares the whole place and not its beginning.
const Slot kSlots[] = {
    {"REPORT", "tREPORT", "ReportFileName", "OutputFileName"},
    {"REPORT/ORG", "tREPORT_ORGFILES", "FileName", "OutputFileName"},
    {"DRAWING", "tDRAWING", "ZumenFileName", "OutputFileName"},
    {"SURVEY/DOC", "tSURVEY_DOC", "FileName", "OutputFileName"},
    {"BORING/LOG", "tBORING", "PillarFile", "OutputPillarFile"},
    {"BORING/DRA", "tBORING", "PillarSFile", "outputPillarSFile"},
    {"BORING/PIC", "tBORING_PIC", "PicFileName", "OutputFileName"},
    {"BORING/TEST", "tBORING_GTST_ANY", "TSFileName", "OutputTSFileName"},
    // The soil-test result list's file (STLIST.PDF), by the name the medium gave it.
    {"BORING/TEST", "tBORING_ST", "FileName", "OutputFileName"},
    {"BORING/TEST/ORG", "tBORING_GTST_ANY", "ORGFileName", "OutputORGFileName"},
    {"BORING/TEST/TESTPIC", "tBORING_GTST_ANYPIC", "FileName", "OutputFileName"},
    {"BORING/OTHRS", "tBORING_OTHRS_ELECFILES", "FileName", "OutputFileName"},
};

// A photograph's figure: its name alone is taken out.
const Slot kFigure = {"PHOTO/FIG", "tPicInfo", "FigFileName", nullptr};

// A Null value becomes an empty string, which the callers treat as no name.
QString Text(const QVariant& value) { return dao::IsNull(value) ? QString() : value.toString(); }

// The files given, by their folded place, and what was done for each.
class Given {
public:
    // When two entries fold to the same place, the first one takes all the row notes; the later
    // one's finding is its why alone.
    explicit Given(const QList<File>& files) : m_files(files), m_rows(files.size()), m_said(files.size()) {
        for (int i = 0; i < files.size(); ++i) {
            const QString place = CaseFold::Folded(files[i].place);
            if (!m_byPlace.contains(place))
                m_byPlace.insert(place, i);
        }
    }
    // Whether a file lies below folder ("PHOTO/PIC").
    bool AnyBelow(const QString& folder) const {
        // The slash added at the end keeps a folder from matching a longer name: "PHOTO/PIC" finds
        // "PHOTO/PIC/P1.JPG" but not "PHOTO/PICTURES/P1.JPG".
        const QString start = CaseFold::Folded(folder + QLatin1Char('/'));
        for (auto it = m_byPlace.cbegin(); it != m_byPlace.cend(); ++it)
            if (it.key().startsWith(start))
                return true;
        return false;
    }
    // The file a row's name in folder names; -1 for none given.
    int Named(const QString& folder, const QString& name) const {
        // The index holds folded places, so the joined name has to be folded the same way or a
        // difference in case would miss.
        return m_byPlace.value(CaseFold::Folded(folder + QLatin1Char('/') + name), -1);
    }
    // Adds instead of setting, because several slots can clear the same file: BORING/TEST is
    // served by two tables.
    void Cleared(int file, long rows) { m_rows[file] += rows; }
    void Say(int file, const QString& sentence) { m_said[file] << sentence; }

    QStringList Findings() const {
        QStringList findings;
        // Every file gets a finding, in the order given. With no row cleared the text is why
        // alone, with one row the singular sentence follows, and with three the sentence that
        // gives the count 3. The photo steps that use Say leave the counter alone, and their
        // sentences come last.
        for (int i = 0; i < m_files.size(); ++i) {
            QString text = m_files[i].why;
            if (m_rows[i] == 1)
                text += QStringLiteral("このファイルの名前を業務データから除きました。");
            else if (m_rows[i] > 1)
                text += QStringLiteral("このファイルの名前を、これを指す業務データの ") + QString::number(m_rows[i]) +
                        QStringLiteral(" か所から除きました。");
            text += m_said[i].join(QString());
            findings << text;
        }
        return findings;
    }

private:
    // A reference, not a copy: the list passed to the constructor must outlive this object.
    const QList<File>& m_files;
    QHash<QString, int> m_byPlace;
    QVector<long> m_rows;
    QVector<QStringList> m_said;
};

// An empty result is a success with no rows. False means the statement was refused.
bool Select(dao::Database& db, const QString& sql, QList<QVariantList>& rows, const dao::Params& params = {}) {
    rows.clear();
    return db.Execute(sql, params, dao::dbFailOnError, &rows);
}

// Blanks the name in every row whose field names a given file, one UPDATE per distinct name, and
// counts the rows on the Given. A database that is Nothing, or no given file below the folder,
// counts as done.
bool ClearSlot(dao::Database& db, const Slot& slot, Given& given) {
    const QString folder = QLatin1String(slot.folder);
    if (!db || !given.AnyBelow(folder))
        return true;
    const QString table = QLatin1String(slot.table);
    const QString field = QLatin1String(slot.field);
    QList<QVariantList> names;
    // DISTINCT brings each stored name once, since the UPDATE below reaches all its rows.
    // Spellings the engine keeps apart get an UPDATE of their own and still lead to the same file
    // through the folded lookup.
    if (!Select(db,
                QStringLiteral("SELECT DISTINCT ") + field + QStringLiteral(" FROM ") + table +
                    QStringLiteral(" WHERE ") + field + QStringLiteral(" IS NOT NULL"),
                names))
        return false;
    // For the REPORT slot this becomes "ReportFileName = NULL, OutputFileName = NULL"; for the
    // figure slot it stays "FigFileName = NULL". Table and field names come from the constants
    // above, while the file name is bound as a parameter.
    QString set = field + QStringLiteral(" = NULL");
    if (slot.delivered)
        set += QStringLiteral(", ") + QLatin1String(slot.delivered) + QStringLiteral(" = NULL");
    for (const QVariantList& row : std::as_const(names)) {
        const QString name = Text(row.value(0));
        const int file = given.Named(folder, name);
        if (file < 0 || name.isEmpty())
            continue;
        // Every row of that name, each of them naming the file.
        if (!db.Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + set + QStringLiteral(" WHERE ") +
                            field + QStringLiteral(" = ?"),
                        {name}))
            return false;
        // The count belongs to the UPDATE just run, so it is read before another statement goes to
        // the database.
        given.Cleared(file, db.RecordsAffected());
    }
    return true;
}

// A survey result's files lie in the folder of its class and result class.
bool ClearSurveyResults(dao::Database& db, Given& given) {
    // A coarse test: a file in SURVEY/DOC passes it too, though that folder is served by a slot.
    // It may cost a needless query but changes no row.
    if (!db || !given.AnyBelow(QStringLiteral("SURVEY")))
        return true;
    QList<QVariantList> rows;
    // The LEFT JOIN keeps file rows whose InfoID has no info row; their class path reads as Null
    // and becomes an empty part of the place.
    if (!Select(db,
                QStringLiteral("SELECT tSURV_RESULT_FILES.ID, tSURV_RESULT_FILES.FileName, "
                               "tSURV_RESULT_FILES.SurvResultType, tSURV_RESULT_INFO.ResultClassPath "
                               "FROM tSURV_RESULT_FILES LEFT JOIN tSURV_RESULT_INFO "
                               "ON tSURV_RESULT_FILES.InfoID = tSURV_RESULT_INFO.InfoID "
                               "WHERE tSURV_RESULT_FILES.FileName IS NOT NULL"),
                rows))
        return false;
    for (const QVariantList& row : std::as_const(rows)) {
        const QString name = Text(row.value(1));
        // The folder differs from row to row, which is why this is no Slot. If the class folder is
        // KITEN and the class path DATA, the file A.TXT is looked up as "SURVEY/KITEN/DATA/A.TXT".
        const QString folder = QStringLiteral("SURVEY/") + ImportText::SurveyClassFolder(row.value(2).toInt()) +
                               QLatin1Char('/') + Text(row.value(3));
        const int file = given.Named(folder, name);
        if (file < 0 || name.isEmpty())
            continue;
        // Updated by ID and not by name, because the same file name may stand in another class
        // folder where its file did arrive.
        if (!db.Execute(QStringLiteral("UPDATE tSURV_RESULT_FILES SET FileName = NULL, OutputFileName = NULL "
                                       "WHERE ID = ?"),
                        {row.value(0)}))
            return false;
        given.Cleared(file, db.RecordsAffected());
    }
    return true;
}

// A photograph as the findings name it: by its title, or by its serial number without one.
QString PhotoLabel(const QString& title, const QString& serial) {
    return title.isEmpty() ? QStringLiteral("シリアル番号 ") + serial + QStringLiteral(" の写真")
                           : QStringLiteral("写真 '") + title + QStringLiteral("' ");
}

bool PhotoLabelOf(dao::Database& photo, const QVariant& id, QString& label) {
    QList<QVariantList> rows;
    if (!Select(photo, QStringLiteral("SELECT PicFileTitle, SerialNo FROM tPicInfo WHERE PicInfoID = ?"), rows, {id}))
        return false;
    // Without a photograph row for the id, the id itself stands in for the serial number, so the
    // finding still points at something.
    label = rows.isEmpty() ? PhotoLabel(QString(), id.toString())
                           : PhotoLabel(Text(rows[0].value(0)), Text(rows[0].value(1)));
    return true;
}

// Works row by row and not by name: two photographs that share a missing drawing add two sentences
// to that file's finding, each naming its own photograph.
bool DropDrawings(dao::Database& photo, Given& given) {
    const QString folder = QStringLiteral("PHOTO/DRA");
    if (!photo || !given.AnyBelow(folder))
        return true;
    QList<QVariantList> rows;
    if (!Select(photo,
                QStringLiteral("SELECT ID, PicInfoID, DraFileName FROM tPicInfoDra WHERE DraFileName IS NOT NULL"),
                rows))
        return false;
    for (const QVariantList& row : std::as_const(rows)) {
        const QString name = Text(row.value(2));
        const int file = given.Named(folder, name);
        if (file < 0 || name.isEmpty())
            continue;
        QString label;
        // The label is read first; a refusal of either statement ends the step with the error
        // pending.
        if (!PhotoLabelOf(photo, row.value(1), label) || !DvD20::PhotoRows::DropDrawing(photo, row.value(0).toInt()))
            return false;
        given.Say(file, label + QStringLiteral("の参考図から除きました。"));
    }
    return true;
}

// A photograph without its picture is not stored: its row goes with its drawings, notes and table.
bool DropPhotographs(dao::Database& photo, Given& given, QStringList& unnamed) {
    const QString folder = QStringLiteral("PHOTO/PIC");
    if (!photo || !given.AnyBelow(folder))
        return true;
    QList<QVariantList> rows;
    if (!Select(photo,
                QStringLiteral("SELECT PicInfoID, PicFileName, PicFileTitle, SerialNo FROM tPicInfo "
                               "WHERE PicFileName IS NOT NULL"),
                rows))
        return false;
    for (const QVariantList& row : std::as_const(rows)) {
        const QString name = Text(row.value(1));
        const int file = given.Named(folder, name);
        if (file < 0 || name.isEmpty())
            continue;
        const QVariant id = row.value(0);
        QList<QVariantList> drawings;
        // The drawing names are read before the photograph is dropped, since its drawing rows go
        // with it. Drawings that were themselves left out have already been taken out by
        // DropDrawings.
        if (!Select(photo, QStringLiteral("SELECT DraFileName FROM tPicInfoDra WHERE PicInfoID = ?"), drawings, {id}))
            return false;
        for (const QVariantList& drawing : std::as_const(drawings))
            if (!Text(drawing.value(0)).isEmpty())
                unnamed << QStringLiteral("PHOTO/DRA/") + Text(drawing.value(0));
        if (!DvD20::PhotoRows::DropPhotograph(photo, id.toInt()))
            return false;
        given.Say(file,
                  PhotoLabel(Text(row.value(2)), Text(row.value(3))) + QStringLiteral("は読み込みませんでした。"));
    }
    return true;
}

}  // namespace

// With no files it returns true and leaves outcome untouched. The figure names come last, so a
// photograph that was dropped no longer counts as a row cleared of its figure.
bool TakeOut(dao::Database& design, dao::Database& photo, const QList<File>& files, Outcome& outcome) {
    if (files.isEmpty())
        return true;
    Given given(files);
    for (const Slot& slot : kSlots)
        if (!ClearSlot(design, slot, given))
            return false;
    // A photograph's drawings first: a photograph not stored takes the rest of its drawings with it.
    if (!ClearSurveyResults(design, given) || !DropDrawings(photo, given) ||
        !DropPhotographs(photo, given, outcome.unnamed) || !ClearSlot(photo, kFigure, given))
        return false;
    // Put together after all steps, when the counts are final. The unnamed list, by contrast,
    // fills while the photographs are dropped and may be partly filled after a failure.
    outcome.findings = given.Findings();
    return true;
}

}  // namespace DvXMLD2::LeftOutFiles
