#include "common/TemplateComponents.h"

#include "common/ComponentFactory.h"
#include "common/basShell.h"
#include "common/mdlAppCommon.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace TemplateStore {

QString CategoryOf(const QString& key) {
    QString category = key;
    while (!category.isEmpty() && category.back().isDigit())
        category.chop(1);
    return category;
}

const QList<Category>& Categories() {
    static const QList<Category> categories = {
        {"report", "報告書ファイル"},
        {"drawing", "図面ファイル"},
        {"survey_kiten", "測量成果ファイル (基準点測量)"},
        {"survey_suijun", "測量成果ファイル (水準測量)"},
        {"survey_chikei", "測量成果ファイル (地形測量)"},
        {"survey_rosen", "測量成果ファイル (路線測量)"},
        {"survey_kasen", "測量成果ファイル (河川測量)"},
        {"survey_youchi", "測量成果ファイル (用地測量)"},
        {"survey", "測量ドキュメントファイル"},
        {"boring_data", "ボーリング交換用データ・柱状図ファイル"},
        {"dirboring", "コア写真ファイル"},
        {"dirbrgtest", "土質試験データシート・写真ファイル"},
        {"boring", "土質試験結果一覧表・その他の地質調査資料"},
    };
    return categories;
}

QString FolderOf(const QString& category) {
    return mdlAppCommon::GetUserDataFolder() + QStringLiteral("/templates/") + CategoryOf(category);
}

QStringList Files(const QString& category) {
    const QString cat = CategoryOf(category);
    if (cat.isEmpty() || cat.contains(QLatin1Char('/')) || cat.contains(QLatin1Char('.')))
        return {};
    QDir folder(FolderOf(cat));
    QStringList paths;
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        paths << info.absoluteFilePath();
    return paths;
}

QStringList AddFiles(const QString& category, const QStringList& sources) {
    const QString folder = FolderOf(category);
    QStringList made;
    if (!QDir().mkpath(folder))
        return made;
    for (const QString& source : sources) {
        const QFileInfo info(source);
        QString target = folder + QLatin1Char('/') + info.fileName();
        for (int n = 2; QFileInfo::exists(target); ++n) {
            const QString suffix = info.suffix();
            target = folder + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-") + QString::number(n) +
                     (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
        }
        if (QFile::copy(source, target))
            made << target;
    }
    return made;
}

bool RemoveFile(const QString& path) {
    return basShell::DeleteFiles(path, basShell::FOF_ALLOWUNDO | basShell::FOF_NOCONFIRMATION | basShell::FOF_SILENT,
                                 nullptr, QString()) == 0;
}

}  // namespace TemplateStore

namespace {
QString CategoryName(const QString& category) {
    const QString key = TemplateStore::CategoryOf(category);
    for (const TemplateStore::Category& c : TemplateStore::Categories())
        if (c.Key == key)
            return c.Name;
    return key;
}

void FillFiles(QListWidget* list, const QString& category) {
    list->clear();
    for (const QString& path : TemplateStore::Files(category)) {
        auto* item = new QListWidgetItem(QFileInfo(path).fileName(), list);
        item->setData(Qt::UserRole, path);
    }
    if (list->count() > 0)
        list->setCurrentRow(0);
}
}  // namespace

frmTemplateSelectFile::frmTemplateSelectFile(const QString& category, QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmTemplateSelectFile"));
    setWindowTitle(QStringLiteral("テンプレートの選択"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    lblCategory = new QLabel(QStringLiteral("分類: ") + CategoryName(category), this);
    lstFiles = new QListWidget(this);
    lstFiles->setMinimumSize(360, 200);
    cmdSelect = new QPushButton(QStringLiteral("選択"), this);
    cmdOther = new QPushButton(QStringLiteral("ファイルを選択..."), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOther);
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    layout->addWidget(lblCategory);
    layout->addWidget(lstFiles);
    layout->addLayout(buttons);
    cmdSelect->setDefault(true);
    FillFiles(lstFiles, category);
    cmdSelect->setEnabled(lstFiles->count() > 0);
    connect(cmdSelect, &QPushButton::clicked, this, &frmTemplateSelectFile::cmdSelect_Click);
    connect(cmdOther, &QPushButton::clicked, this, &frmTemplateSelectFile::cmdOther_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstFiles, &QListWidget::itemDoubleClicked, this, &frmTemplateSelectFile::cmdSelect_Click);
}

void frmTemplateSelectFile::cmdSelect_Click() {
    QListWidgetItem* item = lstFiles->currentItem();
    if (!item)
        return;
    fileName_ = item->data(Qt::UserRole).toString();
    result_ = 1;
    accept();
}

void frmTemplateSelectFile::cmdOther_Click() {
    result_ = 2;
    accept();
}

frmTemplateMaster::frmTemplateMaster(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmTemplateMaster"));
    setWindowTitle(QStringLiteral("テンプレート管理"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QGridLayout(this);
    lstCategories = new QListWidget(this);
    lstFiles = new QListWidget(this);
    lstCategories->setMinimumSize(300, 260);
    lstFiles->setMinimumSize(300, 260);
    for (const TemplateStore::Category& c : TemplateStore::Categories()) {
        auto* item = new QListWidgetItem(c.Name, lstCategories);
        item->setData(Qt::UserRole, c.Key);
    }
    cmdAdd = new QPushButton(QStringLiteral("追加..."), this);
    cmdDelete = new QPushButton(QStringLiteral("削除"), this);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    layout->addWidget(new QLabel(QStringLiteral("分類"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("テンプレート"), this), 0, 1);
    layout->addWidget(lstCategories, 1, 0);
    layout->addWidget(lstFiles, 1, 1);
    layout->addLayout(buttons, 2, 0, 1, 2);
    connect(lstCategories, &QListWidget::currentRowChanged, this, &frmTemplateMaster::ShowCategory);
    connect(cmdAdd, &QPushButton::clicked, this, &frmTemplateMaster::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmTemplateMaster::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    lstCategories->setCurrentRow(0);
}

QString frmTemplateMaster::CurrentCategory() const {
    QListWidgetItem* item = lstCategories->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void frmTemplateMaster::ShowCategory(int) {
    FillFiles(lstFiles, CurrentCategory());
    cmdDelete->setEnabled(lstFiles->count() > 0);
}

void frmTemplateMaster::AddTemplates(const QStringList& sources) {
    if (CurrentCategory().isEmpty() || sources.isEmpty())
        return;
    TemplateStore::AddFiles(CurrentCategory(), sources);
    ShowCategory(lstCategories->currentRow());
}

void frmTemplateMaster::cmdAdd_Click() {
    FileDialogs::Request request;
    request.Filter = QStringLiteral("すべてのファイル (*.*)|*.*");
    request.Flags = FileDialogs::cdlOFNAllowMultiselect | FileDialogs::cdlOFNFileMustExist |
                    FileDialogs::cdlOFNHideReadOnly | FileDialogs::cdlOFNExplorer | FileDialogs::cdlOFNLongNames;
    request.MaxFileSize = 32767;
    if (!FileDialogs::ShowOpen(request, this))
        return;
    AddTemplates(FileDialogs::SplitMultiSelect(request.FileName));
}

void frmTemplateMaster::cmdDelete_Click() {
    QListWidgetItem* item = lstFiles->currentItem();
    if (!item)
        return;
    if (MsgBox::Show(QStringLiteral("テンプレート '") + item->text() + QStringLiteral("' を削除してもよろしいですか?"),
                     MsgBox::vbQuestion | MsgBox::vbYesNo, windowTitle(), this) != MsgBox::vbYes)
        return;
    TemplateStore::RemoveFile(item->data(Qt::UserRole).toString());
    ShowCategory(lstCategories->currentRow());
}

qint32 TemplateSelectFileComponent::Show(QWidget* owner, const QVariant&, const QString& category) {
    frmTemplateSelectFile dialog(category, owner);
    dialog.exec();
    fileName_ = dialog.Result() == 1 ? dialog.FileName() : QString();
    return dialog.Result();
}

void TemplateMasterComponent::Show(QWidget* owner) {
    frmTemplateMaster dialog(owner);
    dialog.exec();
}

void TemplateMasterComponent::RegisterClasses() {
    ComponentFactory::RegisterLibrary(
        QStringLiteral("DvTemplate2.dll"),
        {{QStringLiteral("DvTemplate2.SelectFile"),
          [] { return static_cast<QObject*>(new TemplateSelectFileComponent); }},
         {QStringLiteral("DvTemplate2.Master"), [] { return static_cast<QObject*>(new TemplateMasterComponent); }}});
}
