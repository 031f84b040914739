#include "main/mainwindow/frmOptionD.h"

#include "common/PathRule.h"
#include "common/CSHBF.h"
#include "common/ComponentFactory.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basMoveForm.h"
#include "common/basRegCtrl2.h"
#include "main/mainwindow/frmMain.h"
#include "main/services/mdlHelpDv2.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/UpDown.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace DvD20 {

namespace {

const char* const kTabKeys[] = {"Common", "Backup", "VirusCheck", "Mail"};

QVariant Read(const char* section, const char* name, const QVariant& defaultValue) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QString::fromLatin1(section), QString::fromLatin1(name),
                                      defaultValue);
}
qint32 ReadLong(const char* section, const char* name, qint32 defaultValue) {
    return VbVal::LongOf(Read(section, name, QVariant::fromValue<qlonglong>(defaultValue)));
}
void Write(const char* section, const char* name, const QVariant& value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QString::fromLatin1(section), QString::fromLatin1(name), value);
}

void SetBoxLook(QLineEdit* box, QLabel* unit, UpDown* upDown, bool on) {
    box->setEnabled(on);
    upDown->setEnabled(on);
    unit->setEnabled(on);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, on ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
    box->setPalette(pal);
}

QCheckBox* Check(QWidget* page, const char* caption) { return new QCheckBox(QString::fromUtf8(caption), page); }

}  // namespace

frmOptionD::frmOptionD(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmOptionD"));
    setWindowTitle(QStringLiteral("オプション"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    tabOption = new QTabWidget(this);
    layout->addWidget(tabOption);

    // 全般
    auto* common = new QWidget;
    auto* commonLayout = new QVBoxLayout(common);
    chkAutoConvert = Check(common, "データ入力後に内容が要領・基準(案)に適合するように自動変換する(&A) (推奨)");
    chkAutoConvertCurrentOff = Check(common, "現在開いている業務データではデータ入力後の自動変換を行なわない(&C)");
    chkShowFirstOpen = Check(common, "起動時に業務選択ダイアログを表示する(&U)");
    chkSelectPhotoEditor = Check(common, "写真管理に使用できる Imvara が複数ある場合は選択する(&P)");
    commonLayout->addWidget(chkAutoConvert);
    auto* indent = new QHBoxLayout;
    indent->addSpacing(24);
    indent->addWidget(chkAutoConvertCurrentOff);
    commonLayout->addLayout(indent);
    commonLayout->addWidget(chkShowFirstOpen);
    commonLayout->addWidget(chkSelectPhotoEditor);
    commonLayout->addStretch();
    tabOption->addTab(common, QStringLiteral("全般"));

    // バックアップ
    auto* backup = new QWidget;
    auto* backupLayout = new QGridLayout(backup);
    chkBackup = Check(backup, "次の間隔で業務データの自動バックアップを行なう(&B)");
    backupLayout->addWidget(chkBackup, 0, 0, 1, 4);
    txtBackupInterval = new QLineEdit(backup);
    txtBackupInterval->setMaxLength(3);
    txtBackupInterval->setFixedWidth(60);
    udBackupInterval = new UpDown(txtBackupInterval, backup);
    udBackupInterval->SetMin(10);
    udBackupInterval->SetMax(999);
    udBackupInterval->SetIncrement(5);
    lblBackupIntervalUnit = new QLabel(QStringLiteral("分ごと(&N)"), backup);
    lblBackupIntervalUnit->setBuddy(txtBackupInterval);
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addSpacing(24);
    intervalRow->addWidget(txtBackupInterval);
    intervalRow->addWidget(udBackupInterval);
    intervalRow->addWidget(lblBackupIntervalUnit);
    intervalRow->addStretch();
    backupLayout->addLayout(intervalRow, 1, 0, 1, 4);
    chkBackupCurrentOff = Check(backup, "現在開いている業務データでは自動バックアップを行なわない(&C)");
    backupLayout->addWidget(chkBackupCurrentOff, 2, 0, 1, 4);
    auto* placeLabel = new QLabel(QStringLiteral("データの保存先(&A):"), backup);
    txtBackupPlace = new QLineEdit(backup);
    placeLabel->setBuddy(txtBackupPlace);
    cmdSelectBackupPlace = new QPushButton(QStringLiteral("選択(&Ｆ)..."), backup);
    backupLayout->addWidget(placeLabel, 3, 0, 1, 4);
    backupLayout->addWidget(txtBackupPlace, 4, 0, 1, 3);
    backupLayout->addWidget(cmdSelectBackupPlace, 4, 3);
    cmdStartBackup = new QPushButton(QStringLiteral("今すぐバックアップを作成する(&S)"), backup);
    backupLayout->addWidget(cmdStartBackup, 5, 0, 1, 2);
    backupLayout->setRowStretch(6, 1);
    tabOption->addTab(backup, QStringLiteral("バックアップ"));

    // ウイルスチェック
    auto* virus = new QWidget;
    auto* virusLayout = new QGridLayout(virus);
    auto addPath = [&](int row, const char* caption, QLineEdit*& box, QPushButton** button, const char* buttonCaption) {
        auto* label = new QLabel(QString::fromUtf8(caption), virus);
        box = new QLineEdit(virus);
        label->setBuddy(box);
        virusLayout->addWidget(label, row * 2, 0, 1, 2);
        virusLayout->addWidget(box, row * 2 + 1, 0);
        if (button) {
            *button = new QPushButton(QString::fromUtf8(buttonCaption), virus);
            virusLayout->addWidget(*button, row * 2 + 1, 1);
        }
    };
    addPath(0, "実行ファイル(&C):", txtVirusCheckCommand, &cmdVirusCheckCommand, "参照(&E)...");
    addPath(1, "引数(&A):", txtVirusCheckOption, nullptr, "");
    addPath(2, "初期ディレクトリ(&I):", txtVirusCheckPath, &cmdVirusCheckPath, "参照(&F)...");
    virusLayout->setRowStretch(6, 1);
    tabOption->addTab(virus, QStringLiteral("ウイルスチェック"));

    // メール
    auto* mail = new QWidget;
    auto* mailLayout = new QVBoxLayout(mail);
    chkAttachmentSize = Check(mail, "添付ファイルが次のサイズ以上になる場合にはメッセージを表示する(&M)");
    mailLayout->addWidget(chkAttachmentSize);
    txtAttachmentSize = new QLineEdit(mail);
    txtAttachmentSize->setMaxLength(4);
    txtAttachmentSize->setFixedWidth(60);
    udAttachmentSize = new UpDown(txtAttachmentSize, mail);
    udAttachmentSize->SetMin(50);
    udAttachmentSize->SetMax(9999);
    udAttachmentSize->SetIncrement(50);
    lblAttachmentSizeUnit = new QLabel(QStringLiteral("KB 以上(&U)"), mail);
    lblAttachmentSizeUnit->setBuddy(txtAttachmentSize);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addSpacing(24);
    sizeRow->addWidget(txtAttachmentSize);
    sizeRow->addWidget(udAttachmentSize);
    sizeRow->addWidget(lblAttachmentSizeUnit);
    sizeRow->addStretch();
    mailLayout->addLayout(sizeRow);
    chkStandardMailTo = Check(mail, "発注者-担当者をメール送信の標準の宛先にする(&T)");
    mailLayout->addWidget(chkStandardMailTo);
    mailLayout->addStretch();
    tabOption->addTab(mail, QStringLiteral("メール"));

    auto* buttons = new QHBoxLayout;
    cmdReset = new QPushButton(QStringLiteral("リセット(&R)..."), this);
    cmdHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    for (QPushButton* b : {cmdReset, cmdHelp, cmdCancel})
        b->setAutoDefault(false);
    buttons->addWidget(cmdReset);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    layout->addLayout(buttons);

    for (QLineEdit* box : {txtBackupInterval, txtBackupPlace, txtVirusCheckCommand, txtVirusCheckOption,
                           txtVirusCheckPath, txtAttachmentSize})
        box->installEventFilter(this);
    connect(chkAutoConvert, &QCheckBox::clicked, this, &frmOptionD::ApplyEnabling);
    connect(chkBackup, &QCheckBox::clicked, this, &frmOptionD::ApplyEnabling);
    connect(chkAttachmentSize, &QCheckBox::clicked, this, &frmOptionD::ApplyEnabling);
    connect(tabOption, &QTabWidget::currentChanged, this,
            [this] { cmdReset->setVisible(SelectedTabKey() != QLatin1String("VirusCheck")); });
    // A typed number is clamped into the range at once.
    for (const auto& pair :
         {std::pair{txtBackupInterval, udBackupInterval}, std::pair{txtAttachmentSize, udAttachmentSize}}) {
        auto* box = pair.first;
        auto* upDown = pair.second;
        connect(box, &QLineEdit::textEdited, this, [box, upDown](const QString& text) {
            bool ok = false;
            const int value = text.toInt(&ok);
            upDown->SetValue(ok ? std::clamp(value, upDown->Min(), upDown->Max()) : upDown->Min());
            box->setText(QString::number(upDown->Value()));
        });
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmOptionD::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptionD::cmdCancel_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmOptionD::cmdReset_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmOptionD::cmdHelp_Click);
    connect(cmdStartBackup, &QPushButton::clicked, this, &frmOptionD::cmdStartBackup_Click);
    connect(cmdSelectBackupPlace, &QPushButton::clicked, this, &frmOptionD::cmdSelectBackupPlace_Click);
    connect(cmdVirusCheckCommand, &QPushButton::clicked, this, &frmOptionD::cmdVirusCheckCommand_Click);
    connect(cmdVirusCheckPath, &QPushButton::clicked, this, &frmOptionD::cmdVirusCheckPath_Click);
    Load();
    basMoveForm::CenterForm(this, 2, 3);
}

void frmOptionD::Load() {
    dataOpen_ = bool(mdlDBAccess::GetTaskDatabase());
    if (dataOpen_)
        taskOptions_ = mdlDBAccess::GetTaskOptions();
    Err::Clear();
    chkAutoConvert->setChecked(ReadLong("Options", "AutoConvert", 1) != 0);
    chkShowFirstOpen->setChecked(ReadLong("Options", "ShowFirstOpen", 1) != 0);
    chkSelectPhotoEditor->setChecked(ReadLong("Common", "IVSelectAppExe", 1) != 0);
    chkBackup->setChecked(ReadLong("Options", "BackupAuto", 0) != 0);
    udBackupInterval->SetValue(ReadLong("Options", "BackupInterval", 20));
    txtBackupPlace->setText(Read("Options", "BackupFolder", frmMain::DefaultBackupFolder()).toString());
    txtVirusCheckCommand->setText(Read("Options", "VirusChkCommand", QString()).toString());
    txtVirusCheckOption->setText(Read("Options", "VirusChkOption", QString()).toString());
    txtVirusCheckPath->setText(Read("Options", "VirusChkPath", QString()).toString());
    chkAttachmentSize->setChecked(ReadLong("Options", "MailToMessage", 1) != 0);
    udAttachmentSize->SetValue(ReadLong("Options", "MailToAttach", 500));
    chkStandardMailTo->setChecked(ReadLong("Options", "MailToAddress", 1) != 0);
    if (dataOpen_) {
        chkAutoConvertCurrentOff->setChecked(taskOptions_.AutoConvertCurrentOff != 0);
        chkBackupCurrentOff->setChecked(taskOptions_.BackupCurrentOff != 0);
    }
    ApplyEnabling();
    cmdReset->setVisible(SelectedTabKey() != QLatin1String("VirusCheck"));
}

void frmOptionD::ApplyEnabling() {
    chkAutoConvertCurrentOff->setEnabled(chkAutoConvert->isChecked() && dataOpen_);
    SetBoxLook(txtBackupInterval, lblBackupIntervalUnit, udBackupInterval, chkBackup->isChecked());
    chkBackupCurrentOff->setEnabled(chkBackup->isChecked() && dataOpen_);
    cmdStartBackup->setEnabled(dataOpen_);
    SetBoxLook(txtAttachmentSize, lblAttachmentSizeUnit, udAttachmentSize, chkAttachmentSize->isChecked());
}

QString frmOptionD::SelectedTabKey() const {
    const int index = tabOption->currentIndex();
    return index >= 0 && index < 4 ? QString::fromLatin1(kTabKeys[index]) : QString();
}

void frmOptionD::SetSelectedTabKey(const QString& key) {
    for (int i = 0; i < 4; ++i)
        if (key == QLatin1String(kTabKeys[i]))
            tabOption->setCurrentIndex(i);
}

void frmOptionD::cmdOK_Click() {
    Write("Options", "AutoConvert", chkAutoConvert->isChecked() ? 1 : 0);
    Write("Options", "ShowFirstOpen", chkShowFirstOpen->isChecked() ? 1 : 0);
    Write("Common", "IVSelectAppExe", chkSelectPhotoEditor->isChecked() ? 1 : 0);
    Write("Options", "BackupAuto", chkBackup->isChecked() ? 1 : 0);
    bool ok = false;
    int value = txtBackupInterval->text().toInt(&ok);
    if (ok)
        Write("Options", "BackupInterval", std::clamp(value, 10, 999));
    Write("Options", "BackupFolder", txtBackupPlace->text());
    Write("Options", "VirusChkCommand", txtVirusCheckCommand->text());
    Write("Options", "VirusChkOption", txtVirusCheckOption->text());
    Write("Options", "VirusChkPath", txtVirusCheckPath->text());
    Write("Options", "MailToMessage", chkAttachmentSize->isChecked() ? 1 : 0);
    value = txtAttachmentSize->text().toInt(&ok);
    if (ok)
        Write("Options", "MailToAttach", std::clamp(value, 50, 9999));
    Write("Options", "MailToAddress", chkStandardMailTo->isChecked() ? 1 : 0);
    if (dataOpen_ && mdlDBAccess::GetTaskDatabase()) {
        taskOptions_.AutoConvertCurrentOff = chkAutoConvertCurrentOff->isChecked() ? 1 : 0;
        taskOptions_.BackupCurrentOff = chkBackupCurrentOff->isChecked() ? 1 : 0;
        mdlDBAccess::SetTaskOptions(taskOptions_);
    }
    Err::Clear();
    edit_ = true;
    accept();
}

void frmOptionD::cmdCancel_Click() {
    edit_ = false;
    QDialog::reject();
}

void frmOptionD::reject() { cmdCancel_Click(); }

void frmOptionD::cmdReset_Click() {
    const QString key = SelectedTabKey();
    if (key == QLatin1String("VirusCheck"))
        return;
    if (MsgBox::Show(tabOption->tabText(tabOption->currentIndex()) +
                         QStringLiteral("の設定を初期値に戻します。\r\nよろしいですか？"),
                     MsgBox::vbInformation | MsgBox::vbYesNo, windowTitle(), this) != MsgBox::vbYes)
        return;
    if (key == QLatin1String("Common")) {
        chkAutoConvert->setChecked(true);
        chkShowFirstOpen->setChecked(true);
        chkSelectPhotoEditor->setChecked(true);
    } else if (key == QLatin1String("Backup")) {
        chkBackup->setChecked(false);
        udBackupInterval->SetValue(20);
        txtBackupPlace->setText(frmMain::DefaultBackupFolder());
    } else if (key == QLatin1String("Mail")) {
        chkAttachmentSize->setChecked(true);
        udAttachmentSize->SetValue(500);
        chkStandardMailTo->setChecked(true);
    }
    ApplyEnabling();
}

void frmOptionD::cmdHelp_Click() { mdlHelpDv2::ShowContextHelp(nullptr, 300); }

void frmOptionD::cmdStartBackup_Click() { emit StartBackup(); }

void frmOptionD::BrowseFolder(QLineEdit* box) {
    CSHBF* browse = ComponentFactory::CreateAs<CSHBF>(QStringLiteral("ZIDORE.CSHBF"));
    if (!browse) {
        basErrTrap::ShowErrorMessage();
        return;
    }
    const QString start = PathRule::RemoveTrailingSeparators(box->text().trimmed());
    browse->SetRootID(-1);
    if (basFileExist::FolderExists(start))
        browse->SetPath(start);
    browse->SetFlags(browse->Flags() + 64);
    const QString chosen = browse->Show(this);
    delete browse;
    if (!chosen.isEmpty())
        box->setText(chosen);
    if (Err::Number() != 0)
        basErrTrap::ShowErrorMessage();
}

void frmOptionD::cmdSelectBackupPlace_Click() { BrowseFolder(txtBackupPlace); }
void frmOptionD::cmdVirusCheckPath_Click() { BrowseFolder(txtVirusCheckPath); }

void frmOptionD::cmdVirusCheckCommand_Click() {
    FileDialogs::Request request;
    // Programs on Linux carry no extension.
    request.Filter = QStringLiteral("実行ファイル (*)|*|すべてのファイル (*.*)|*.*");
    request.Flags =
        FileDialogs::cdlOFNFileMustExist | FileDialogs::cdlOFNPathMustExist | FileDialogs::cdlOFNHideReadOnly;
    request.CancelError = true;
    const QString current = txtVirusCheckCommand->text().trimmed();
    if (basFileExist::FileExists(current)) {
        request.InitDir = QFileInfo(current).absolutePath();
        request.FileName = current;
    }
    if (FileDialogs::ShowOpen(request, this))
        txtVirusCheckCommand->setText(request.FileName);
    if (Err::Number() != 0)
        basErrTrap::ShowErrorMessage();  // a cancel is cleared without a box
}

bool frmOptionD::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    if ((watched == txtBackupInterval || watched == txtAttachmentSize) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool digit = text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
        const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Left ||
                             key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab ||
                             key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                             key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                             key->key() == Qt::Key_Escape || key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
        if (!digit && !editing && !text.isEmpty()) {
            QApplication::beep();
            return true;
        }
    }
    if ((watched == txtBackupInterval || watched == txtAttachmentSize) && event->type() == QEvent::FocusOut) {
        UpDown* upDown = watched == txtBackupInterval ? udBackupInterval : udAttachmentSize;
        bool ok = false;
        const int value = box->text().toInt(&ok);
        upDown->SetValue(ok ? std::clamp(value, upDown->Min(), upDown->Max()) : upDown->Min());
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace DvD20
