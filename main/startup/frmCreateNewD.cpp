#include "main/startup/frmCreateNewD.h"
#include "common/PathRule.h"

#include "common/CSHBF.h"
#include "common/ComponentFactory.h"
#include "platform/base/Cp932.h"
#include "platform/dao/Dao.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "main/startup/StandardChooser.h"
#include "taskdb/TaskSettings.h"
#include "main/services/TwipsUnits.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basMoveForm.h"
#include "taskdb/mdlAppDataFolder.h"
#include "taskdb/mdlDBAccess.h"
#include "main/services/mdlHelpDv2.h"
#include "common/mdlStringConv.h"
#include "taskdb/TaskFiles.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace DvD20 {

using namespace StandardLists;

namespace {
QRect Tw(double l, double t, double w, double h) {
    return QRect(TwipsUnits::ToPixelsX(l), TwipsUnits::ToPixelsY(t), TwipsUnits::ToPixelsX(w),
                 TwipsUnits::ToPixelsY(h));
}

QLabel* Text(QWidget* parent, const QString& text, const QRect& rect, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Character class and length of the conversion by the index edition of the task open in the main window.
int ConversionClass() {
    qint32 code = 0;
    if (mdlDBAccess::GetTaskDatabase())
        code = mdlDBAccess::GetStandardIndexD();
    Err::Clear();
    return code == 1 || code == 2 ? 15 : 6;
}

}  // namespace

frmCreateNewD::frmCreateNewD(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("新しい業務データの作成"));
    QFont dialogFont(QStringLiteral("ＭＳ Ｐゴシック"));
    dialogFont.setPointSizeF(9.75);
    setFont(dialogFont);

    picLogo = new QLabel(this);
    picLogo->setGeometry(Tw(0, 0, 2070, 4185));
    {
        QPixmap picture(picLogo->size());
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 0, picture.height());
        gradient.setColorAt(0, QColor(51, 68, 120));
        gradient.setColorAt(1, QColor(140, 170, 210));
        painter.fillRect(picture.rect(), gradient);
        picLogo->setPixmap(picture);
    }

    const double panelLeft = 2190, panelWidth = 6600;
    fraPanel1 = new QFrame(this);
    fraPanel1->setGeometry(Tw(panelLeft, 0, panelWidth, 4100));
    Text(fraPanel1, QStringLiteral("業務名称とフォルダ名の入力"), Tw(0, 120, panelWidth, 260), true);
    Text(fraPanel1,
         QStringLiteral("業務名称およびデータを保存するためのフォルダ名を入力してください。\n"
                        "データの作成場所を変更するには [選択] をクリックしてください。"),
         Tw(120, 480, panelWidth - 120, 520));
    auto* nameLabel = Text(fraPanel1, QStringLiteral("業務名称(&A):"), Tw(120, 1200, 1500, 260));
    txtName = new QLineEdit(fraPanel1);
    txtName->setGeometry(Tw(1680, 1160, 4800, 330));
    txtName->setMaxLength(45);
    nameLabel->setBuddy(txtName);
    auto* folderLabel = Text(fraPanel1, QStringLiteral("フォルダ名(&F):"), Tw(120, 1680, 1500, 260));
    txtFolder = new QLineEdit(fraPanel1);
    txtFolder->setGeometry(Tw(1680, 1640, 4800, 330));
    txtFolder->setMaxLength(255);
    folderLabel->setBuddy(txtFolder);
    Text(fraPanel1, QStringLiteral("作成場所 :"), Tw(120, 2160, 1500, 260));
    txtSaveTo = new QLineEdit(fraPanel1);
    txtSaveTo->setGeometry(Tw(1680, 2120, 3480, 330));
    txtSaveTo->setReadOnly(true);
    QPalette grey = txtSaveTo->palette();
    grey.setColor(QPalette::Base, palette().color(QPalette::Button));
    txtSaveTo->setPalette(grey);
    cmdSaveTo = new QPushButton(QStringLiteral("選択(&S)..."), fraPanel1);
    cmdSaveTo->setGeometry(Tw(5280, 2110, 1200, 360));
    cmdSaveTo->setAutoDefault(false);
    Text(fraPanel1, QStringLiteral("続行するには [次へ] をクリックしてください。"), Tw(120, 3720, panelWidth, 260));

    fraPanel2 = new QFrame(this);
    fraPanel2->setGeometry(Tw(panelLeft, 0, panelWidth, 4100));
    Text(fraPanel2, QStringLiteral("適用する要領・基準(案)の選択"), Tw(0, 120, panelWidth, 260), true);
    Text(fraPanel2,
         QStringLiteral("作成する業務データに適用する要領・基準(案)を選択してください。\n"
                        "適用する要領・基準(案)はあとから変更することもできます。"),
         Tw(120, 480, panelWidth - 120, 520));
    auto addRow = [this](const QString& label, double top) {
        auto* caption = Text(fraPanel2, label, Tw(120, top + 40, 1500, 260));
        auto* combo = new QComboBox(fraPanel2);
        combo->setGeometry(Tw(1680, top, 4800, 330));
        caption->setBuddy(combo);
        return combo;
    };
    cboSetting = addRow(QStringLiteral("最新版(&E):"), 1100);
    cboIndex = addRow(QStringLiteral("業務管理等(&K):"), 1560);
    cboDrawing = addRow(QStringLiteral("図面管理(&F):"), 1960);
    cboPhoto = addRow(QStringLiteral("写真管理(&P):"), 2360);
    cboSurvey = addRow(QStringLiteral("測量成果(&S):"), 2760);
    cboBoring = addRow(QStringLiteral("地質調査(&B):"), 3160);
    Text(fraPanel2, QStringLiteral("[完了] をクリックすると、業務データが作成されます。"),
         Tw(120, 3720, panelWidth, 260));

    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(Tw(0, 4185 + i * 45, 8910, 30));
    }
    cmdHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    cmdHelp->setGeometry(Tw(120, 4320, 1200, 360));
    cmdBack = new QPushButton(QStringLiteral("< 戻る(&B)"), this);
    cmdBack->setGeometry(Tw(3960, 4320, 1200, 360));
    cmdNext = new QPushButton(QStringLiteral("次へ(&N) >"), this);
    cmdNext->setGeometry(Tw(5160, 4320, 1200, 360));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setGeometry(Tw(6480, 4320, 1200, 360));
    for (QPushButton* b : {cmdHelp, cmdBack, cmdNext, cmdCancel, cmdSaveTo})
        b->setAutoDefault(false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    connect(cmdHelp, &QPushButton::clicked, this, [] { mdlHelpDv2::ShowContextHelp(nullptr, 302); });
    connect(cmdBack, &QPushButton::clicked, this, &frmCreateNewD::cmdBack_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmCreateNewD::cmdNext_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCreateNewD::cmdCancel_Click);
    connect(cmdSaveTo, &QPushButton::clicked, this, &frmCreateNewD::cmdSaveTo_Click);
    connect(txtName, &QLineEdit::textChanged, this, &frmCreateNewD::NameChanged);
    connect(txtFolder, &QLineEdit::textChanged, this, &frmCreateNewD::FolderChanged);
    for (QWidget* w : std::initializer_list<QWidget*>{txtName, txtFolder, txtSaveTo})
        w->installEventFilter(this);

    chooser_ = new StandardChooser(cboSetting, {cboIndex, cboDrawing, cboPhoto, cboSurvey, cboBoring}, this);
    connect(chooser_, &StandardChooser::SelectionChanged, this, [this](bool all) {
        if (page_ == 1)
            cmdNext->setEnabled(all);
    });
    connect(chooser_, &StandardChooser::EnterPressed, this, [this] {
        if (cmdNext->isEnabled())
            cmdNext_Click();
    });

    // Loading.
    create_ = false;
    page_ = 0;
    fileName_.clear();
    taskName_.clear();
    folderName_.clear();
    saveTo_ = PathRule::RemoveTrailingSeparators(mdlAppDataFolder::GetDataFolder(true));
    {
        const QSignalBlocker blockName(txtName);
        const QSignalBlocker blockFolder(txtFolder);
        txtName->clear();
        txtFolder->clear();
    }
    txtSaveTo->setText(saveTo_ + QLatin1Char('/'));
    cmdBack_Click();
    std::array<QList<qint32>, kKindCount> candidates;
    for (int kind = 0; kind < kKindCount; ++kind)
        candidates[kind] = {GetDefRule(kind), DefaultCode(kind)};
    chooser_->Fill(candidates);

    DialogHelpers::SetInnerSizeTwips(this, 8910 - 90, 4800 - 375);
    DialogHelpers::GrowToInnerSizeTwips(this, 8970, 4890);
    setFixedSize(size());
    basMoveForm::CenterForm(this, 2, 3);
}

void frmCreateNewD::SetSaveTo(const QString& saveTo) {
    saveTo_ = PathRule::RemoveTrailingSeparators(saveTo);
    ShowPlace();
}

void frmCreateNewD::ShowPlace() {
    const QString place = saveTo_ + QLatin1Char('/') + folderName_;
    txtSaveTo->setText(place);
    txtSaveTo->setToolTip(place);
}

void frmCreateNewD::NameChanged(const QString& text) {
    if (inNameChange_)
        return;
    inNameChange_ = true;
    const int budget = 200 - Cp932::ByteLength(saveTo_);
    // With no room left for a folder name the folder box no longer follows the name.
    if (budget > 0 && taskName_.left(budget) == folderName_.left(budget)) {
        taskName_ = text;
        txtFolder->setText(Cp932::LeftBytes(text, budget));
    } else {
        taskName_ = text;
    }
    inNameChange_ = false;
}

void frmCreateNewD::FolderChanged(const QString& text) {
    folderName_ = text;
    ShowPlace();
}

void frmCreateNewD::txtName_LostFocus() {
    const int charClass = ConversionClass();
    const int length = charClass == 15 ? 90 : 254;
    const QString converted = mdlStringConv::ConvertString(txtName->text(), charClass, length, 0, false);
    if (converted != txtName->text())
        txtName->setText(converted);
}

void frmCreateNewD::txtFolder_LostFocus() {
    const QString converted =
        mdlStringConv::ConvertString(txtFolder->text(), ConversionClass(), txtFolder->maxLength(), 0, false);
    if (converted != txtFolder->text())
        txtFolder->setText(converted);
}

bool frmCreateNewD::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == txtName || watched == txtFolder)) {
        auto* box = static_cast<QLineEdit*>(watched);
        QMetaObject::invokeMethod(
            box, [box] { box->selectAll(); }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == txtName)
            txtName_LostFocus();
        if (watched == txtFolder)
            txtFolder_LostFocus();
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (cmdNext->isEnabled())
                cmdNext_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCreateNewD::cmdBack_Click() {
    page_ = 0;
    cmdBack->setVisible(true);
    cmdBack->setEnabled(false);
    cmdNext->setVisible(true);
    cmdNext->setEnabled(true);
    cmdNext->setText(QStringLiteral("次へ(&N) >"));
    fraPanel1->show();
    fraPanel1->raise();
    fraPanel2->hide();
}

void frmCreateNewD::ShowInUse() {
    MsgBox::Show(QStringLiteral("フォルダ名 '") + folderName_ +
                     QStringLiteral("' は既に使用されています。別のフォルダ名に変更してください。"),
                 MsgBox::vbExclamation, windowTitle(), this);
}

void frmCreateNewD::cmdNext_Click() {
    if (page_ == 1) {
        Finish();
        return;
    }
    txtName_LostFocus();
    txtFolder_LostFocus();
    if (txtName->text().isEmpty()) {
        MsgBox::Show(QStringLiteral("業務名称を入力してください。"), MsgBox::vbExclamation, windowTitle(), this);
        txtName->setFocus();
        return;
    }
    if (txtFolder->text().isEmpty()) {
        MsgBox::Show(QStringLiteral("フォルダ名を入力してください。"), MsgBox::vbExclamation, windowTitle(), this);
        txtFolder->setFocus();
        return;
    }
    if (basFileExist::PathExists(saveTo_ + QLatin1Char('/') + folderName_)) {
        ShowInUse();
        txtFolder->setFocus();
        txtFolder->selectAll();
        return;
    }
    page_ = 1;
    cmdBack->setVisible(true);
    cmdBack->setEnabled(true);
    cmdNext->setEnabled(chooser_->AllStandardsChosen());
    cmdNext->setText(QStringLiteral("完了"));
    fraPanel2->show();
    fraPanel2->raise();
    fraPanel1->hide();
}

void frmCreateNewD::Finish() {
    const int missing = chooser_->FirstUnchosen();
    if (missing >= 0) {
        MsgBox::Show(NoSelectionMessage(missing, true), MsgBox::vbExclamation, windowTitle(), this);
        chooser_->List(missing)->setFocus();
        return;
    }
    if (basFileExist::IsReadOnly(saveTo_)) {
        MsgBox::Show(QStringLiteral("作成場所は読み取り専用です。書き込み可能な場所を選択してください。"),
                     MsgBox::vbExclamation, windowTitle(), this);
        return;
    }
    if (!basFileIO::CanWriteFolder(saveTo_)) {
        MsgBox::Show(QStringLiteral("指定された作成場所にデータの書き込みを行なうことができませんでした。\n"
                                    "データを作成可能な場所を選択してください。"),
                     MsgBox::vbExclamation, windowTitle(), this);
        return;
    }
    const QString folder = saveTo_ + QLatin1Char('/') + folderName_;
    if (basFileExist::PathExists(folder)) {
        ShowInUse();
        return;
    }
    if (!mdlDBAccess::CreateTaskFolder(folder)) {
        Err::Clear();
        MsgBox::Show(QStringLiteral("新しい業務ファイルの作成に失敗しました。\n\n"
                                    "必要なファイルが足りないか、作成先にファイルの書き込みができませんでした。"),
                     MsgBox::vbExclamation, windowTitle(), this);
        return;
    }
    if (!WriteNewTask(folder)) {
        // The folder was made a moment ago by this wizard: a half-made task does not stay behind.
        QDir(folder).removeRecursively();
        return;
    }
    hide();
    fileName_ = folder;
    create_ = true;
    accept();
}

bool frmCreateNewD::WriteNewTask(const QString& folder) {
    const QString database = basFileIO::GetShortPath(TaskFiles::DatabaseIn(folder));
    Err::Clear();
    dao::Workspace workspace = dao::DBEngine::DefaultWorkspace();
    dao::Database db;
    if (workspace)
        db = workspace.OpenDatabase(database, true, false,
                                    QStringLiteral("MS Access;DATABASE=") + database + QStringLiteral(";pwd="));
    if (!workspace || !db) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    bool ok = workspace.BeginTrans();
    if (ok) {
        dao::Recordset work = db.OpenRecordset(QStringLiteral("tGYOMU"), {}, dao::dbOpenDynaset);
        ok = static_cast<bool>(work);
        if (ok) {
            const bool adding = work.Eof();
            ok = adding ? work.AddNew() : work.Edit();
            // A new first row needs its key.
            if (ok && adding && work.Value(QStringLiteral("ID")).isNull())
                ok = work.SetValue(QStringLiteral("ID"), 1);
            const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
            ok = ok && work.SetValue(QStringLiteral("GyomuBegin"), today) &&
                 work.SetValue(QStringLiteral("GyomuEnd"), today) &&
                 work.SetValue(QStringLiteral("GyomuName"), taskName_) && work.Update();
            if (!ok)
                work.CancelUpdate();
            work.Close();
        }
    }
    if (ok) {
        const CodeSet codes = chooser_->SelectedCodes();
        for (int kind = 0; kind < kKindCount; ++kind)
            SaveDefRule(kind, codes[kind]);
        AppliedStandards record;
        record.IndexD = codes[skIndexD];
        record.Photo = codes[skPhoto];
        record.Drawing = codes[skDrawing];
        record.Survey = codes[skSurvey];
        record.Boring = codes[skBoring];
        dao::Recordset option = db.OpenRecordset(QStringLiteral("SELECT * FROM tSYSOPTION WHERE DataType = ?"), {2});
        ok = static_cast<bool>(option);
        if (ok) {
            ok = option.Eof() ? option.AddNew() : option.Edit();
            ok = ok && option.SetValue(QStringLiteral("ID"), 2) && option.SetValue(QStringLiteral("DataType"), 2) &&
                 option.SetValue(QStringLiteral("DataSource"), TaskSettingsBytes::ToBytes(record)) &&
                 option.SetValue(QStringLiteral("Comments"), QStringLiteral("適用要領・基準(案)設定")) &&
                 option.Update();
            if (!ok)
                option.CancelUpdate();
            option.Close();
        }
    }
    if (ok)
        ok = workspace.CommitTrans();
    if (!ok) {
        // Keep the engine's error for the message; the rollback must not replace it.
        const Err::Record error = Err::Take();
        workspace.Rollback();
        Err::Clear();
        Err::Raise(error.Number, error.Description, error.Source);
        db.Close();
        basErrTrap::ShowErrorMessage();
        return false;
    }
    db.Close();
    return true;
}

void frmCreateNewD::cmdCancel_Click() {
    hide();
    create_ = false;
    reject();
}

void frmCreateNewD::closeEvent(QCloseEvent* event) {
    create_ = false;
    QDialog::closeEvent(event);
}

void frmCreateNewD::cmdSaveTo_Click() {
    CSHBF* browse = ComponentFactory::CreateAs<CSHBF>(QString::fromLatin1(CSHBF::kClassId));
    if (!browse) {
        Err::Clear();
        return;
    }
    browse->SetTitle(QStringLiteral("データを作成するフォルダを選択してください"));
    browse->SetFlags(65);
    browse->SetNewFolderButton(true);
    browse->SetPath(saveTo_ + QLatin1Char('/'));
    QString chosen = browse->Show(this);
    delete browse;
    if (chosen.isEmpty())
        return;
    const int nul = chosen.indexOf(QChar(0));
    if (nul >= 0)
        chosen.truncate(nul);
    chosen = PathRule::RemoveTrailingSeparators(chosen);
    if (basFileIO::IsDriveReady(chosen)) {
        saveTo_ = chosen;
        ShowPlace();
    } else {
        MsgBox::Show(QStringLiteral("指定したドライブの準備ができていません"), MsgBox::vbExclamation, windowTitle(),
                     this);
    }
}

}  // namespace DvD20
