#include "main/items/frmAddSurveyInfo.h"

#include "main/items/mdlRuleSurveyCommon.h"
#include "common/basMoveForm.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "platform/ui/DialogHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvD20 {

namespace {

QLineEdit* unfocusedReadOnlyText(QWidget* parent) {
    auto* text = new QLineEdit(parent);
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    text->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    return text;
}
}  // namespace

frmAddSurveyInfo::frmAddSurveyInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAddSurveyInfo"));
    setWindowTitle(QStringLiteral("測量情報の追加"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    txtClass = unfocusedReadOnlyText(this);
    cboClassS = new QComboBox(this);
    cboClassS->setObjectName(QStringLiteral("cboClassS"));
    txtRecordPath = unfocusedReadOnlyText(this);
    txtResultPath = unfocusedReadOnlyText(this);
    auto* classSLabel = new QLabel(QStringLiteral("測量細区分(&S):"), this);
    classSLabel->setBuddy(cboClassS);
    grid->addWidget(new QLabel(QStringLiteral("測量区分 :"), this), 0, 0);
    grid->addWidget(txtClass, 0, 1);
    grid->addWidget(classSLabel, 1, 0);
    grid->addWidget(cboClassS, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("測量記録フォルダパス名 :"), this), 2, 0);
    grid->addWidget(txtRecordPath, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("測量成果フォルダパス名 :"), this), 3, 0);
    grid->addWidget(txtResultPath, 3, 1);
    chkResultPath = new QCheckBox(QStringLiteral("測量成果フォルダパス名を記入する"), this);
    grid->addWidget(chkResultPath, 4, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch();
    auto* buttons = new QHBoxLayout();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    connect(cboClassS, &QComboBox::currentIndexChanged, this, [this](int) { TakeChoice(); });
    connect(chkResultPath, &QCheckBox::clicked, this, [this](bool) { TakeChoice(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmAddSurveyInfo::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddSurveyInfo::OnCancel);
    DialogHelpers::SetInnerSizeTwips(this, 6450, 2430);
    SetSurveyInfoType(1);
    basMoveForm::CenterForm(this, 2, 3);
}

void frmAddSurveyInfo::SetSurveyInfoType(int surveyClass) {
    if (surveyClass < 1 || surveyClass > 6)
        surveyClass = 1;
    if (surveyClass == m_type)
        return;
    m_type = surveyClass;
    LoadSubclasses();
}

void frmAddSurveyInfo::LoadSubclasses() {
    m_class = mdlRuleSurveyCommon::GetSurveyClassName(m_type);
    chkResultPath->setChecked(m_type != 3);
    m_subclasses.clear();
    // The master is read-only data of the program folder; a master that cannot be read offers nothing.
    const QString path = mdlDBAccess::GetSurveyMasterPath();
    dao::Workspace workspace = mdlDBAccess::GetWorkspace();
    if (workspace && !path.isEmpty() && QFileInfo(path).isFile()) {
        dao::Database master = workspace.OpenDatabase(path, false, true);
        if (master) {
            const qint32 edition = mdlDBAccess::GetStandardSurvey();
            const QString editionFilter = (edition == 1 || edition == 2)
                                              ? QStringLiteral(" ([flags1]=0) ")
                                              : QStringLiteral(" ([flags1]=0 or [flags1]=1) ");
            dao::Recordset rs = master.OpenRecordset(QStringLiteral(" SELECT * FROM tSurveyInfo WHERE [Enabled]<>0 AND "
                                                                    " [Class]=? AND") +
                                                         editionFilter + QStringLiteral(" ORDER BY [vno], [id];"),
                                                     {m_class}, dao::dbOpenSnapshot);
            while (rs && !rs.Eof()) {
                Subclass row;
                row.name = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("ClassS")));
                row.recordPath = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("ClassSPath1")));
                row.resultPath = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("ClassSPath2")));
                row.recordAddMark = rs.Value(QStringLiteral("AddPathMark1")).toBool();
                row.resultAddMark = rs.Value(QStringLiteral("AddPathMark2")).toBool();
                m_subclasses << row;
                rs.MoveNext();
            }
        }
    }
    Err::Clear();
    {
        const QSignalBlocker block(cboClassS);
        cboClassS->clear();
        for (const Subclass& row : m_subclasses)
            cboClassS->addItem(row.name);
        cboClassS->setCurrentIndex(m_subclasses.isEmpty() ? -1 : 0);
    }
    txtClass->setText(m_class);
    TakeChoice();
}

void frmAddSurveyInfo::TakeChoice() {
    const int index = cboClassS->currentIndex();
    if (index < 0 || index >= m_subclasses.size()) {
        m_classS.clear();
        m_classSType = 0;
        m_recordPath.clear();
        m_recordAddMark = false;
        m_resultPath.clear();
        m_resultAddMark = false;
    } else {
        const Subclass& row = m_subclasses.at(index);
        m_classS = row.name;
        m_classSType = index + 1;
        m_recordPath = row.recordPath;
        m_recordAddMark = row.recordAddMark;
        const bool withResult = chkResultPath->isChecked();
        m_resultPath = withResult ? row.resultPath : QString();
        m_resultAddMark = withResult && row.resultAddMark;
    }
    txtClass->setText(m_class);
    txtRecordPath->setText(m_recordPath);
    txtResultPath->setText(m_resultPath);
    // Without a subclass name every information of the class would count as the subclass's.
    cmdOK->setEnabled(!m_classS.isEmpty());
}

void frmAddSurveyInfo::OnOK() {
    if (!cmdOK->isEnabled())
        return;
    m_edit = true;
    hide();
}

void frmAddSurveyInfo::OnCancel() {
    m_edit = false;
    m_class.clear();
    m_classS.clear();
    m_classSType = 0;
    m_recordPath.clear();
    m_resultPath.clear();
    hide();
}

void frmAddSurveyInfo::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        event->ignore();
        OnCancel();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace DvD20
