#include "main/items/frmAddSurveyResult.h"

#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleSurveyCommon.h"
#include "main/items/mdlRuleSurveyResult.h"
#include "common/TypedCode.h"
#include "common/basMoveForm.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/dao/Dao.h"
#include "platform/ui/DialogHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace DvD20 {

namespace {
const char* const kClassFolders[] = {"KITEN", "SUIJUN", "CHIKEI", "ROSEN", "KASEN", "YOUCHI"};
const char* const kResultNames[] = {"測量記録", "測量成果", "その他"};
const char* const kResultFolders[] = {"WORK", "DATA", "OTHRS"};
const char* const kTypedLabel = "一覧にない測量成果名称(&T):";
const char* const kTypedOverEmptyList = "一覧が空です。測量成果名称を入力してください(&T):";

QLineEdit* readOnlyText(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    return box;
}

QComboBox* dropDown(QWidget* parent, int rows, bool editable = false) {
    auto* box = new QComboBox(parent);
    box->setMaxVisibleItems(rows);
    box->setEditable(editable);
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QTimer* tickTimer(QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(1);
    return timer;
}

QString field(const dao::Recordset& rs, const char* name) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(name)));
}
}  // namespace

frmAddSurveyResult::frmAddSurveyResult(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAddSurveyResult"));
    setWindowTitle(QStringLiteral("測量成果情報の追加"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    txtClass = readOnlyText(this);
    txtResultClass = readOnlyText(this);
    cboClassS = dropDown(this, 10);
    cboClassB = dropDown(this, 20);
    cboResultName = dropDown(this, 20);
    cboResultFileExt = dropDown(this, 10, true);
    txtContents = new QPlainTextEdit(this);
    txtContents->setReadOnly(true);
    txtContents->setStyleSheet(QStringLiteral("QPlainTextEdit { background: palette(button); }"));
    // The typed line (null widget) stands under the name list, across both columns.
    const QList<QPair<QString, QWidget*>> rows{{QStringLiteral("測量区分 :"), txtClass},
                                               {QStringLiteral("測量成果区分 :"), txtResultClass},
                                               {QStringLiteral("測量細区分(&S):"), cboClassS},
                                               {QStringLiteral("測量細分類(&B):"), cboClassB},
                                               {QStringLiteral("測量成果名称(&R):"), cboResultName},
                                               {QString(), nullptr},
                                               {QStringLiteral("ファイル形式(&F):"), cboResultFileExt},
                                               {QStringLiteral("説明 :"), txtContents}};
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].second) {
            grid->addLayout(TypedCode::MakeLine(this, QString::fromUtf8(kTypedLabel), lblTyped, txtResultName), i, 0, 1,
                            2);
            continue;
        }
        auto* label = new QLabel(rows[i].first, this);
        label->setBuddy(rows[i].second);
        grid->addWidget(label, i, 0, i + 1 == rows.size() ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(rows[i].second, i, 1);
    }
    txtResultName->setObjectName(QStringLiteral("txtResultName"));
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(rows.size() - 1, 1);
    layout->addLayout(grid, 1);
    auto* buttons = new QHBoxLayout();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);

    tmrInitClassB = tickTimer(this);
    tmrInitResultName = tickTimer(this);
    tmrSelectResultName = tickTimer(this);
    connect(tmrInitClassB, &QTimer::timeout, this, &frmAddSurveyResult::InitClassB);
    connect(tmrInitResultName, &QTimer::timeout, this, &frmAddSurveyResult::InitResultName);
    connect(tmrSelectResultName, &QTimer::timeout, this, &frmAddSurveyResult::SelectResultName);
    connect(cboClassS, &QComboBox::activated, this, &frmAddSurveyResult::ChooseClassS);
    connect(cboClassB, &QComboBox::activated, this, [this] { tmrInitResultName->start(); });
    connect(cboResultName, &QComboBox::activated, this, [this] { tmrSelectResultName->start(); });
    connect(cboResultFileExt, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_resultFileExt = text; });
    connect(txtResultName, &QLineEdit::textChanged, this, &frmAddSurveyResult::UpdateTyped);
    txtResultName->installEventFilter(this);
    cboResultFileExt->installEventFilter(this);
    m_convertNotice = ItemSteps::NewConvertNoticeTimer(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmAddSurveyResult::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddSurveyResult::OnCancel);
    for (QWidget* control : {static_cast<QWidget*>(cboClassS), static_cast<QWidget*>(cboClassB),
                             static_cast<QWidget*>(cboResultName), static_cast<QWidget*>(txtResultName),
                             static_cast<QWidget*>(cboResultFileExt), static_cast<QWidget*>(txtContents)})
        SetLook(control, false);
    cmdOK->setEnabled(false);
    DialogHelpers::SetInnerSizeTwips(this, 6450, 4830);
    basMoveForm::CenterForm(this, 2, 3);
}

void frmAddSurveyResult::SetSurveyInfoType(int value) {
    if (value < 1 || value > 6)
        value = 1;
    if (value == m_class)
        return;
    m_class = value;
    Reload();
}

void frmAddSurveyResult::SetSurveyResultType(int value) {
    if (value != 1 && value != 2)
        value = 3;
    if (value == m_resultClass)
        return;
    m_resultClass = value;
    Reload();
}

bool frmAddSurveyResult::TicksPending() const {
    return tmrInitClassB->isActive() || tmrInitResultName->isActive() || tmrSelectResultName->isActive();
}

void frmAddSurveyResult::SetLook(QWidget* control, bool enabled) {
    control->setEnabled(enabled);
    if (qobject_cast<QComboBox*>(control))
        control->setStyleSheet(enabled ? QString() : QStringLiteral("QComboBox { background: palette(button); }"));
    else if (qobject_cast<QLineEdit*>(control))
        control->setStyleSheet(enabled ? QString() : QStringLiteral("QLineEdit { background: palette(button); }"));
}

QString frmAddSurveyResult::TypedName() const { return txtResultName->text().trimmed(); }

void frmAddSurveyResult::UpdateTyped() {
    lblTyped->setText(QString::fromUtf8(m_offered.isEmpty() ? kTypedOverEmptyList : kTypedLabel));
    cmdOK->setEnabled(m_addable && (m_listed || !TypedName().isEmpty()));
}

void frmAddSurveyResult::ConvertTyped() {
    bool nameChanged = false, formatChanged = false;
    const QString name =
        mdlRuleSurveyResult::ConvertRowValue(mdlRuleSurveyResult::RowResultName, txtResultName->text(), &nameChanged);
    if (name != txtResultName->text())
        txtResultName->setText(name);
    const QString format = mdlRuleSurveyResult::ConvertRowValue(mdlRuleSurveyResult::RowFileType,
                                                                cboResultFileExt->currentText(), &formatChanged);
    if (format != cboResultFileExt->currentText())
        cboResultFileExt->setEditText(format);
    if (nameChanged || formatChanged)
        m_convertNotice->start();
}

bool frmAddSurveyResult::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtResultName || watched == cboResultFileExt) && event->type() == QEvent::FocusOut &&
        DialogHelpers::IsRealLeave(static_cast<QFocusEvent*>(event)))
        ConvertTyped();
    return QDialog::eventFilter(watched, event);
}

void frmAddSurveyResult::Reload() {
    if (m_class < 1 || m_class > 6 || m_resultClass < 1 || m_resultClass > 3)
        return;
    m_classText = mdlRuleSurveyCommon::GetSurveyClassName(m_class) + QStringLiteral(" <") +
                  QLatin1String(kClassFolders[m_class - 1]) + QLatin1Char('>');
    m_classFolder = QLatin1String(kClassFolders[m_class - 1]);
    m_resultClassText = QString::fromUtf8(kResultNames[m_resultClass - 1]) + QStringLiteral(" <") +
                        QLatin1String(kResultFolders[m_resultClass - 1]) + QLatin1Char('>');
    m_resultFolder = QLatin1String(kResultFolders[m_resultClass - 1]);
    txtClass->setText(m_classText);
    txtResultClass->setText(m_resultClassText);
    m_infos.clear();
    m_addable = false;
    m_surveyInfoId.clear();
    m_classS.clear();
    m_pathMark.clear();
    dao::Database task = mdlDBAccess::GetTaskDatabase();
    if (task) {
        if (m_resultClass == 3) {
            m_addable = true;
        } else {
            // Records need a record path, results a result path.
            const QString pathField = m_resultClass == 1 ? QStringLiteral("RecordPath") : QStringLiteral("ResultPath");
            dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnSURVEY_INFO, QString(), QStringLiteral("[class]=?"),
                                                                QStringLiteral("id"), false,
                                                                {mdlRuleSurveyCommon::GetSurveyClassName(m_class)});
            while (rs && !rs.Eof()) {
                Info info;
                info.id = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("id")));
                info.classS = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("class_s")));
                info.path = mdlDBAccess::FieldToText(rs.Value(pathField));
                info.pathMark = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("PathMark")));
                if (!info.path.isEmpty())
                    m_infos << info;
                rs.MoveNext();
            }
            m_addable = !m_infos.isEmpty();
        }
    }
    m_listed = false;
    m_offered.clear();
    txtResultName->clear();
    if (!m_addable) {
        // Nothing can be chosen: no list keeps the choices of another class.
        for (QComboBox* box : {cboClassS, cboClassB, cboResultName, cboResultFileExt}) {
            box->clear();
            SetLook(box, false);
        }
        SetLook(txtResultName, false);
        UpdateTyped();
        return;
    }
    // A name and its format can be typed whenever a result can be added.
    SetLook(txtResultName, true);
    SetLook(cboResultFileExt, true);
    cboClassS->clear();
    for (const Info& info : m_infos)
        cboClassS->addItem(info.classS + QStringLiteral(" <") + info.path + QLatin1Char('>'), info.id);
    SetLook(cboClassS, !m_infos.isEmpty());
    if (!m_infos.isEmpty()) {
        cboClassS->setCurrentIndex(0);
        ChooseClassS(0);
    }
    tmrInitClassB->start();
}

void frmAddSurveyResult::ChooseClassS(int index) {
    if (index < 0 || index >= m_infos.size())
        return;
    m_surveyInfoId = QString::number(m_infos[index].id);
    m_classS = m_infos[index].classS;
    m_pathMark = m_infos[index].pathMark;
    tmrInitClassB->start();
}

QList<frmAddSurveyResult::MasterRow> frmAddSurveyResult::ReadMaster() const {
    QList<MasterRow> rows;
    dao::Database master = mdlDBAccess::GetWorkspace().OpenDatabase(mdlDBAccess::GetSurveyMasterPath(), false, true);
    if (!master)
        return rows;
    const qint32 edition = mdlDBAccess::GetStandardSurvey();
    const QString editionFilter = (edition == 1 || edition == 2) ? QStringLiteral(" ([flags1]=0) ")
                                                                 : QStringLiteral(" ([flags1]=0 or [flags1]=1) ");
    dao::Recordset rs = master.OpenRecordset(
        QStringLiteral(
            " SELECT * FROM tSurveyResult WHERE [Enabled]<>0 AND  [ClassType]=? AND  [ResultClassType]=? AND") +
            editionFilter + QStringLiteral(" ORDER BY id;"),
        {m_class, m_resultClass});
    while (rs && !rs.Eof()) {
        MasterRow row;
        row.classS = field(rs, "ClassS");
        row.classSNote = field(rs, "ClassSNote");
        row.resultName = field(rs, "ResultName");
        row.classSFolder = field(rs, "ClassSFolder");
        row.classSFile = field(rs, "ClassSFile");
        row.resultFile = field(rs, "ResultFile");
        row.note = field(rs, "Note");
        for (const char* name :
             {"ResultFileExt1", "ResultFileExt2", "ResultFileExt3", "ResultFileExt4", "ResultFileExt5"})
            row.formats << field(rs, name);
        rows << row;
        rs.MoveNext();
    }
    return rows;
}

void frmAddSurveyResult::InitClassB() {
    tmrInitClassB->stop();
    QString classS;
    if (!m_infos.isEmpty())
        classS = m_infos[qMax(0, cboClassS->currentIndex())].classS;
    m_master = ReadMaster();
    // A subclass name with a mark still matches the master's name without it.
    QStringList notes;
    for (const MasterRow& row : m_master)
        if (classS.startsWith(row.classS) && !row.classSNote.isEmpty() && !notes.contains(row.classSNote))
            notes << row.classSNote;
    cboClassB->clear();
    cboClassB->addItems(notes);
    SetLook(cboClassB, !notes.isEmpty());
    if (!notes.isEmpty())
        cboClassB->setCurrentIndex(0);
    tmrInitResultName->start();
}

void frmAddSurveyResult::InitResultName() {
    tmrInitResultName->stop();
    m_classBunrui = cboClassB->currentText();
    m_offered.clear();
    const bool kept = !m_infos.isEmpty();
    if (!kept || !m_classBunrui.isEmpty()) {
        const QString classS = kept ? m_infos[qMax(0, cboClassS->currentIndex())].classS : QString();
        for (const MasterRow& row : m_master) {
            if (!m_classBunrui.isEmpty() && row.classSNote != m_classBunrui)
                continue;
            // Only the chosen subclass's own names: a result never takes another subclass's folder.
            if (kept && !classS.startsWith(row.classS))
                continue;
            m_offered << row;
        }
    }
    cboResultName->clear();
    for (const MasterRow& row : m_offered)
        cboResultName->addItem(row.resultName + QStringLiteral(" <") + row.resultFile + QLatin1Char('>'));
    const bool any = !m_offered.isEmpty();
    SetLook(cboResultName, any);
    SetLook(txtContents, any);
    if (any) {
        cboResultName->setCurrentIndex(0);
        tmrSelectResultName->start();
    } else {
        txtContents->clear();
        cboResultFileExt->clear();
        m_classSFolder.clear();
        m_resultName.clear();
        m_fileHeader1.clear();
        m_fileHeader2.clear();
        m_resultFileExt.clear();
        m_listed = false;
    }
    UpdateTyped();
}

void frmAddSurveyResult::SelectResultName() {
    tmrSelectResultName->stop();
    const int index = cboResultName->currentIndex();
    m_listed = index >= 0 && index < m_offered.size();
    UpdateTyped();
    if (!m_listed) {
        m_classSFolder.clear();
        m_resultName.clear();
        m_fileHeader1.clear();
        m_fileHeader2.clear();
        cboResultFileExt->clear();
        m_resultFileExt.clear();
        txtContents->clear();
        return;
    }
    const MasterRow& row = m_offered[index];
    // A master row without a subclass folder gives none (the mark alone would name no folder).
    m_classSFolder = row.classSFolder.isEmpty() ? QString() : row.classSFolder + m_pathMark;
    m_resultName = row.resultName;
    m_fileHeader1 = row.classSFile;
    m_fileHeader2 = row.resultFile;
    cboResultFileExt->clear();
    for (const QString& format : row.formats)
        if (!format.isEmpty())
            cboResultFileExt->addItem(format);
    if (cboResultFileExt->count() > 0)
        cboResultFileExt->setCurrentIndex(0);
    m_resultFileExt = cboResultFileExt->currentText();
    txtContents->setPlainText(row.note);
}

int frmAddSurveyResult::OfferedRowOf(const QString& name) const {
    for (int i = 0; !name.isEmpty() && i < m_offered.size(); ++i)
        if (m_offered[i].resultName == name)
            return i;
    return -1;
}

void frmAddSurveyResult::OnOK() {
    ConvertTyped();
    const QString typed = TypedName();
    if (typed.isEmpty() && !m_listed) {
        UpdateTyped();
        return;
    }
    const int listed = OfferedRowOf(typed);
    if (listed >= 0) {
        // A name the list holds is taken as its pick is, with the master's folder and file naming codes;
        // a format of the user's own stays.
        const QString format = cboResultFileExt->currentText();
        const bool ownFormat = !format.isEmpty() && cboResultFileExt->findText(format) < 0;
        cboResultName->setCurrentIndex(listed);
        SelectResultName();
        if (ownFormat)
            cboResultFileExt->setEditText(format);
    } else if (!typed.isEmpty()) {
        // A name of our own: filed under the survey information's subclass folder (its mark included),
        // with no file naming codes of the master.
        const int info = cboClassS->currentIndex();
        m_resultName = typed;
        m_classSFolder = info >= 0 && info < m_infos.size()
                             ? mdlRuleSurveyCommon::GetSubclassFolderName(m_infos[info].path)
                             : QString();
        m_fileHeader1.clear();
        m_fileHeader2.clear();
    }
    m_resultFileExt = cboResultFileExt->currentText();
    m_edit = true;
    hide();
}

void frmAddSurveyResult::OnCancel() {
    m_edit = false;
    m_addable = false;
    for (QString* text :
         {&m_classText, &m_resultClassText, &m_classFolder, &m_resultFolder, &m_classS, &m_pathMark, &m_surveyInfoId,
          &m_classBunrui, &m_resultName, &m_classSFolder, &m_fileHeader1, &m_fileHeader2, &m_resultFileExt})
        text->clear();
    hide();
}

void frmAddSurveyResult::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        event->ignore();
        OnCancel();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace DvD20
