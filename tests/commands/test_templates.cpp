// The template store and its two windows.
#include "common/TemplateComponents.h"
#include "common/ComponentFactory.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(TemplateStore, CategoriesFilesAndTakenNames) {
    EXPECT_EQ(TemplateStore::CategoryOf(QStringLiteral("dirboring3")), QStringLiteral("dirboring"));
    EXPECT_EQ(TemplateStore::CategoryOf(QStringLiteral("report")), QStringLiteral("report"));
    const QString source = DvTest::WriteFile(QStringLiteral("src/表紙.pdf"), "x");
    QStringList made = TemplateStore::AddFiles(QStringLiteral("report"), {source, source});
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(QFileInfo(made[1]).fileName(), QStringLiteral("表紙-2.pdf"));
    EXPECT_EQ(TemplateStore::Files(QStringLiteral("report")).size(), 2);
    EXPECT_EQ(TemplateStore::Files(QStringLiteral("../report")), QStringList());
    EXPECT_EQ(TemplateStore::Files(QStringLiteral("drawing")), QStringList());

    frmTemplateSelectFile chooser(QStringLiteral("report"));
    EXPECT_EQ(chooser.lstFiles->count(), 2);
    chooser.cmdSelect_Click();
    EXPECT_EQ(chooser.Result(), 1);
    EXPECT_EQ(chooser.FileName(), TemplateStore::Files(QStringLiteral("report")).first());
    frmTemplateSelectFile other(QStringLiteral("drawing"));
    EXPECT_FALSE(other.cmdSelect->isEnabled());
    other.cmdOther_Click();
    EXPECT_EQ(other.Result(), 2);

    frmTemplateMaster master;
    EXPECT_EQ(master.lstFiles->count(), 2);  // the first category is the reports'
    master.lstCategories->setCurrentRow(1);
    EXPECT_EQ(master.lstFiles->count(), 0);
    master.AddTemplates({source});
    EXPECT_EQ(TemplateStore::Files(QStringLiteral("drawing")).size(), 1);
    EXPECT_TRUE(TemplateStore::RemoveFile(TemplateStore::Files(QStringLiteral("drawing")).first()));
    EXPECT_EQ(TemplateStore::Files(QStringLiteral("drawing")), QStringList());

    TemplateMasterComponent::RegisterClasses();
    EXPECT_TRUE(ComponentFactory::IsRegistered(QStringLiteral("DvTemplate2.SelectFile")));
    EXPECT_TRUE(ComponentFactory::IsRegistered(QStringLiteral("DvTemplate2.Master")));
}
