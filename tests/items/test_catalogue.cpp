// The catalogue of drawing kinds (Drawing.dat): the four standards, the groups keyed for the 2004
// drawing checkers, the form of every kind row, and no group without kinds but those its note names.
#include "tests/items/ItemsTestEnv.h"

#include "common/mdlAppCommon.h"
#include "main/items/frmDrawFileName.h"
#include "main/items/frmSelectDrawing.h"
#include "taskdb/mdlDBAccess.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace {
QStringList column(dao::Database& db, const QString& sql) {
    QStringList out;
    dao::Recordset rs = db.OpenRecordset(sql);
    while (rs && !rs.Eof()) {
        QStringList fields;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            fields << mdlDBAccess::FieldToText(rs.Value(i));
        out << fields.join(QLatin1Char('|'));
        rs.MoveNext();
    }
    return out;
}
}  // namespace

TEST_F(ItemsTest, DrawingCatalogueKeepsItsContract) {
    dao::Database db = mdlDBAccess::GetWorkspace().OpenDatabase(
        mdlAppCommon::GetAppPath() + QStringLiteral("/Drawing.dat"), false, true);
    ASSERT_TRUE(static_cast<bool>(db));
    EXPECT_EQ(column(db, QStringLiteral("SELECT code1, [要領・基準名] FROM qFilter1")),
              (QStringList{QStringLiteral("2|CAD製図基準(案) 平成15年7月 国土交通省"),
                           QStringLiteral("5|CAD製図基準(案) 電気通信設備編 平成15年7月 国土交通省"),
                           QStringLiteral("6|CAD製図基準(案) 平成16年6月 国土交通省"),
                           QStringLiteral("7|CAD製図基準(案) 電気通信設備編 平成16年6月 国土交通省")}));
    QStringList keys6, keys7;
    for (int n = 1; n <= 14; ++n)
        keys6 << QString::number(n);
    for (int n = 1; n <= 24; ++n)
        keys7 << QString::number(n);
    EXPECT_EQ(column(db, QStringLiteral("SELECT code2 FROM qFilter2 WHERE code1=6")), keys6);
    EXPECT_EQ(column(db, QStringLiteral("SELECT code2 FROM qFilter2 WHERE code1=7")), keys7);
    EXPECT_EQ(column(db, QStringLiteral("SELECT GroupName FROM qFilter2 WHERE code1=6 AND code2=10")),
              QStringList{QStringLiteral("護岸、樋門・樋管、堰、水門、排水機場、床止め")});
    // Every kind row: two upper-case letters, one of the 68 drawing types, a name.
    const QStringList types = frmDrawFileName::DrawingTypes();
    for (const QString& row : column(db, QStringLiteral("SELECT FileName, ZumenName FROM qFilter3"))) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{2}\\|.+$")).match(row).hasMatch()) << row.toStdString();
        EXPECT_TRUE(types.contains(row.left(2))) << row.toStdString();
    }
    // A group without kinds says so in its note.
    for (const QString& row :
         column(db, QStringLiteral("SELECT code1, code2, Note2 FROM qFilter2 g WHERE NOT EXISTS "
                                   "(SELECT 1 FROM qFilter3 k WHERE k.code1 = g.code1 AND k.code2 = g.code2)")))
        EXPECT_TRUE(row.contains(QStringLiteral("図面種類は収録していない"))) << row.toStdString();
}

TEST_F(ItemsTest, SelectDrawingListsTheCatalogue) {
    frmSelectDrawing dialog;
    dialog.SetStdType(5);
    dialog.LoadLists();
    EXPECT_EQ(dialog.cboStandard->count(), 4);
    EXPECT_EQ(dialog.cboStandard->currentData().toInt(), 6);
    EXPECT_EQ(dialog.lstGroup->count(), 14);
    EXPECT_EQ(dialog.lstName->count(), 0);  // no kinds transcribed
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_TRUE(dialog.lblNote->text().isEmpty());
    // The group names run longer than the list is wide: each wraps inside it, none is cut.
    dialog.show();
    QApplication::processEvents();
    QListWidget* groups = dialog.lstGroup;
    QListWidgetItem* first = groups->item(0);
    const QRect rect = groups->visualItemRect(first);
    EXPECT_LE(rect.right(), groups->viewport()->rect().right());
    EXPECT_GT(groups->fontMetrics().horizontalAdvance(first->text()), groups->viewport()->width());
    EXPECT_GE(rect.height(), 2 * groups->fontMetrics().height()) << "the longest name takes several lines";
    dialog.hide();
    frmSelectDrawing other;
    other.SetStdType(4);  // no catalogue standard: the second entry
    other.LoadLists();
    EXPECT_EQ(other.cboStandard->currentData().toInt(), 5);
}
