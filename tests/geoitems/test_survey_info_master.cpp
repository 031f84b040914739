// The survey master (Survey.dat): the rules the add dialogs rely on, held by the delivered master and
// shown to catch a master that breaks them.
#include "tests/geoitems/GeoTestEnv.h"

#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QStringList kClassNames{"基準点測量", "水準測量", "地形測量", "路線測量", "河川測量", "用地測量"};
const QStringList kClassFolders{"KITEN", "SUIJUN", "CHIKEI", "ROSEN", "KASEN", "YOUCHI"};

QString text(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}

// The subclass folder of a master path "SURVEY/<class folder>/<WORK|DATA>/<folder>"; "" when the path is
// not of that form.
QString subclassFolder(const QString& path, const QString& classFolder, const QString& kindFolder) {
    const QString head = "SURVEY/" + classFolder + "/" + kindFolder + "/";
    if (!path.startsWith(head))
        return QString();
    return path.mid(head.size());
}

// Whether a master path is the class's WORK or DATA folder itself (a subclass without a folder of its own).
bool classFolderItself(const QString& path, const QString& classFolder, const QString& kindFolder) {
    return path == "SURVEY/" + classFolder + "/" + kindFolder;
}

struct Subclass {
    int surveyClass = 0;
    QString name;
    QString path[2];
    bool addMark[2] = {false, false};
};

// What the master breaks, one line a fault; empty for a sound master.
QStringList masterFindings(dao::Database master) {
    QStringList findings;
    static const QRegularExpression folderForm(QStringLiteral("^[A-Z0-9_]{1,7}$"));
    QList<Subclass> subclasses;
    QSet<int> filled, offered;
    dao::Recordset rs = master.OpenRecordset(QStringLiteral("SELECT * FROM tSurveyInfo ORDER BY id"));
    while (rs && !rs.Eof()) {
        const QString id = text(rs, "id");
        Subclass row;
        row.surveyClass = static_cast<int>(kClassNames.indexOf(text(rs, "Class"))) + 1;
        row.name = text(rs, "ClassS");
        if (row.surveyClass == 0)
            findings << "info " + id + ": no survey class";
        filled.insert(row.surveyClass);
        if (mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("Enabled"))) != 0 &&
            mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("flags1"))) == 0)
            offered.insert(row.surveyClass);
        if (row.name.isEmpty())
            findings << "info " + id + ": no subclass name";
        else if (QRegularExpression(QStringLiteral("[A-Z1-9]$")).match(row.name).hasMatch())
            findings << "info " + id + ": subclass name ends in a mark character";
        const char* pathFields[] = {"ClassSPath1", "ClassSPath2"};
        const char* markFields[] = {"AddPathMark1", "AddPathMark2"};
        const QString kinds[] = {"WORK", "DATA"};
        for (int k = 0; k < 2; ++k) {
            row.path[k] = text(rs, pathFields[k]);
            row.addMark[k] = rs.Value(QString::fromLatin1(markFields[k])).toBool();
            if (row.path[k].isEmpty() || row.surveyClass == 0)
                continue;
            const QString folder = subclassFolder(row.path[k], kClassFolders[row.surveyClass - 1], kinds[k]);
            // The class folder itself takes no mark: a marked one would name a folder of its own.
            if (classFolderItself(row.path[k], kClassFolders[row.surveyClass - 1], kinds[k]) && !row.addMark[k])
                continue;
            if (!folderForm.match(folder).hasMatch())
                findings << "info " + id + ": " + pathFields[k] + " is not of the form";
        }
        subclasses << row;
        rs.MoveNext();
    }
    for (int c = 1; c <= 6; ++c)
        if (filled.contains(c) && !offered.contains(c))
            findings << "class " + QString::number(c) + ": no enabled row of the first editions";
    for (int i = 0; i < subclasses.size(); ++i)
        for (int j = 0; j < subclasses.size(); ++j)
            if (i != j && subclasses[i].surveyClass == subclasses[j].surveyClass && !subclasses[j].name.isEmpty() &&
                subclasses[i].name.startsWith(subclasses[j].name))
                findings << "subclass " + subclasses[i].name + " begins with " + subclasses[j].name;

    rs = master.OpenRecordset(QStringLiteral("SELECT * FROM tSurveyResult ORDER BY id"));
    while (rs && !rs.Eof()) {
        const QString id = text(rs, "id");
        const int surveyClass = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("ClassType")));
        const int resultClass = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("ResultClassType")));
        const QString folder = text(rs, "ClassSFolder");
        if (surveyClass < 1 || surveyClass > 6 || resultClass < 1 || resultClass > 3)
            findings << "result " + id + ": no survey or result class";
        else if ((resultClass == 1 || resultClass == 2) && !folder.isEmpty()) {
            const QString kind = resultClass == 1 ? "WORK" : "DATA";
            bool named = false;
            for (const Subclass& s : subclasses)
                if (s.surveyClass == surveyClass && s.name == text(rs, "ClassS") && s.addMark[resultClass - 1] &&
                    subclassFolder(s.path[resultClass - 1], kClassFolders[surveyClass - 1], kind) == folder)
                    named = true;
            if (!named)
                findings << "result " + id + ": folder " + folder + " is no marked folder of its subclass";
        }
        rs.MoveNext();
    }
    return findings;
}

}  // namespace

TEST_F(GeoTest, DeliveredSurveyMasterKeepsItsRules) {
    dao::Database master =
        mdlDBAccess::GetWorkspace().OpenDatabase(DvTest::ProgramDir() + QStringLiteral("/Survey.dat"), false, true);
    ASSERT_TRUE(master);
    EXPECT_EQ(masterFindings(master), QStringList());
}

TEST_F(GeoTest, SurveyMasterRulesCatchABrokenMaster) {
    dao::Database master = mdlDBAccess::GetWorkspace().OpenDatabase(mdlDBAccess::GetSurveyMasterPath(), false, false);
    ASSERT_TRUE(master);
    ASSERT_TRUE(master.Execute("DELETE FROM tSurveyInfo"));
    ASSERT_TRUE(master.Execute("DELETE FROM tSurveyResult"));
    const QVariantList infos[] = {
        {1, "基準点測量", "甲", "SURVEY/KITEN/WORK/KO", "SURVEY/KITEN/DATA/KO", true, true, 1, 0},
        {2, "基準点測量", "甲乙", "SURVEY/KITEN/WORK/KOOT", "", false, false, 1, 0},  // begins with 甲
        {3, "水準測量", "丙B", "SURVEY/SUIJUN/WORK/HEIHEIHEI", "", true, false, 1,
         1},  // mark, 9 letters, edition 3 only
        {4, "地形測量", "丁", "SURVEY/CHIKEI/DATA/TE", "SURVEY/CHIKEI/DATA/te", true, true, 1,
         0},  // DATA as record, lower case
        {5, "路線測量", "戊", "SURVEY/ROSEN/WORK", "SURVEY/ROSEN/DATA", false, true, 1,
         0},  // the class folders themselves, the result one marked
    };
    for (const QVariantList& row : infos)
        ASSERT_TRUE(
            master.Execute("INSERT INTO tSurveyInfo (id, Class, ClassS, ClassSPath1, ClassSPath2, AddPathMark1, "
                           "AddPathMark2, Enabled, flags1) VALUES (?,?,?,?,?,?,?,?,?)",
                           row));
    const QVariantList results[] = {
        {1, 1, 1, "甲", "KO"},      // sound
        {2, 1, 2, "甲", "OT"},      // another folder
        {3, 1, 1, "甲乙", "KOOT"},  // its path carries no mark
        {4, 1, 3, "甲", ""},        // others need no folder
    };
    for (const QVariantList& row : results)
        ASSERT_TRUE(master.Execute("INSERT INTO tSurveyResult (id, ClassType, ResultClassType, ClassS, ClassSFolder, "
                                   "Enabled) VALUES (?,?,?,?,?,1)",
                                   row));
    EXPECT_EQ(masterFindings(master),
              (QStringList{"info 3: subclass name ends in a mark character", "info 3: ClassSPath1 is not of the form",
                           "info 4: ClassSPath1 is not of the form", "info 4: ClassSPath2 is not of the form",
                           "info 5: ClassSPath2 is not of the form", "class 2: no enabled row of the first editions",
                           "subclass 甲乙 begins with 甲", "result 2: folder OT is no marked folder of its subclass",
                           "result 3: folder KOOT is no marked folder of its subclass"}));
}
