#pragma once
// The template store of the outside template components ("DvTemplate2.SelectFile",
// "DvTemplate2.Master"): one folder per category under "templates" in the user's application data
// folder. A category is the key the main window passes, a numbered key by its prefix ("dirboring3"
// is "dirboring").
#include "common/ITemplateMaster.h"
#include "common/ITemplateSelectFile.h"

#include <QDialog>
#include <QStringList>

class ListView;
class QLabel;
class QListWidget;
class QPushButton;

namespace TemplateStore {
// The category of a key: the key without its trailing digits.
QString CategoryOf(const QString& key);
// The categories the master offers, with their names (the files they hold).
struct Category {
    QString Key;
    QString Name;
};
const QList<Category>& Categories();
// The category's folder (not made).
QString FolderOf(const QString& category);
// The category's template files, sorted by name (full paths).
QStringList Files(const QString& category);
// Copies files into the category (a taken name gets "-n"); the paths made. Folders are made.
QStringList AddFiles(const QString& category, const QStringList& sources);
// Moves a template to the trash; False when it could not go.
bool RemoveFile(const QString& path);
}  // namespace TemplateStore

// The chooser: the category's templates; "選択" or a double click gives 1, "ファイルを選択..." 2,
// "キャンセル" or the close box 0.
class frmTemplateSelectFile : public QDialog {
    Q_OBJECT
public:
    explicit frmTemplateSelectFile(const QString& category, QWidget* owner = nullptr);
    qint32 Result() const { return result_; }
    QString FileName() const { return fileName_; }
    void cmdSelect_Click();
    void cmdOther_Click();

    QLabel* lblCategory = nullptr;
    QListWidget* lstFiles = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdOther = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    qint32 result_ = 0;
    QString fileName_;
};

// The master: the categories, the chosen one's templates, adding and deleting.
class frmTemplateMaster : public QDialog {
    Q_OBJECT
public:
    explicit frmTemplateMaster(QWidget* owner = nullptr);
    void ShowCategory(int row);
    void AddTemplates(const QStringList& sources);
    void cmdAdd_Click();
    void cmdDelete_Click();

    QListWidget* lstCategories = nullptr;
    QListWidget* lstFiles = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    QString CurrentCategory() const;
};

class TemplateSelectFileComponent : public ITemplateSelectFile {
    Q_OBJECT
public:
    using ITemplateSelectFile::ITemplateSelectFile;
    qint16 StdType() const override { return stdType_; }
    void SetStdType(qint16 type) override { stdType_ = type; }
    qint32 Show(QWidget* owner, const QVariant& reserved, const QString& category) override;
    QString FileName() const override { return fileName_; }

private:
    qint16 stdType_ = 0;
    QString fileName_;
};

class TemplateMasterComponent : public ITemplateMaster {
    Q_OBJECT
public:
    using ITemplateMaster::ITemplateMaster;
    qint16 StdType() const override { return stdType_; }
    void SetStdType(qint16 type) override { stdType_ = type; }
    void Show(QWidget* owner) override;
    // Registers both classes with the factory (called at the program's start).
    static void RegisterClasses();

private:
    qint16 stdType_ = 0;
};
