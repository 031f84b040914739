#include "main/mainwindow/frmAppLinkEdit.h"

#include "common/basFileExist.h"
#include "common/basMoveForm.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/FileDialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace DvD20 {

frmAppLinkEdit::frmAppLinkEdit(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAppLinkEdit"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout(this);
    auto addRow = [&](int row, const QString& caption, QLineEdit*& edit, int maxLength) {
        auto* label = new QLabel(caption, this);
        edit = new QLineEdit(this);
        edit->setMaxLength(maxLength);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        edit->installEventFilter(this);
    };
    addRow(0, QStringLiteral("拡張子(&E):"), txtFileExt, 8);
    txtFileExt->setMaximumWidth(120);
    addRow(1, QStringLiteral("メーカ名(&M):"), txtSoftwareMaker, 127);
    addRow(2, QStringLiteral("ソフトウェア名(&N):"), txtSoftwareName, 127);
    addRow(3, QStringLiteral("バージョン情報(&V):"), txtSoftwareVersion, 127);
    addRow(4, QStringLiteral("実行ファイル(&F):"), txtFileName, 127);
    txtFileName->setMinimumWidth(320);
    cmdRefer = new QPushButton(QStringLiteral("参照(&R)..."), this);
    grid->addWidget(cmdRefer, 4, 2);
    chkSettingEnabled = new QCheckBox(QStringLiteral("この設定を有効にする(&O)"), this);
    grid->addWidget(chkSettingEnabled, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 6, 0, 1, 3);

    connect(txtFileExt, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typed letters a to z become capitals.
        QString upper = text;
        for (QChar& c : upper)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = c.toUpper();
        if (upper != text) {
            const int at = txtFileExt->cursorPosition();
            txtFileExt->setText(upper);
            txtFileExt->setCursorPosition(at);
        }
    });
    connect(txtFileExt, &QLineEdit::textChanged, this, &frmAppLinkEdit::FileExtChanged);
    connect(cmdOK, &QPushButton::clicked, this, &frmAppLinkEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAppLinkEdit::cmdCancel_Click);
    connect(cmdRefer, &QPushButton::clicked, this, &frmAppLinkEdit::cmdRefer_Click);
    FileExtChanged();
    basMoveForm::CenterForm(this, 2, 3);
}

QString frmAppLinkEdit::FileExt() const { return txtFileExt->text().trimmed(); }
void frmAppLinkEdit::SetFileExt(const QString& v) { txtFileExt->setText(v.trimmed()); }
QString frmAppLinkEdit::SoftwareMaker() const { return txtSoftwareMaker->text().trimmed(); }
void frmAppLinkEdit::SetSoftwareMaker(const QString& v) { txtSoftwareMaker->setText(v.trimmed()); }
QString frmAppLinkEdit::SoftwareName() const { return txtSoftwareName->text().trimmed(); }
void frmAppLinkEdit::SetSoftwareName(const QString& v) { txtSoftwareName->setText(v.trimmed()); }
QString frmAppLinkEdit::SoftwareVersion() const { return txtSoftwareVersion->text().trimmed(); }
void frmAppLinkEdit::SetSoftwareVersion(const QString& v) { txtSoftwareVersion->setText(v.trimmed()); }
QString frmAppLinkEdit::FileName() const { return txtFileName->text().trimmed(); }
void frmAppLinkEdit::SetFileName(const QString& v) { txtFileName->setText(v.trimmed()); }
qint32 frmAppLinkEdit::SettingEnabled() const { return chkSettingEnabled->isChecked() ? 1 : 0; }
void frmAppLinkEdit::SetSettingEnabled(qint32 v) { chkSettingEnabled->setChecked(v != 0); }

void frmAppLinkEdit::FileExtChanged() {
    const QString ext = txtFileExt->text().trimmed();
    setWindowTitle(QLatin1Char('\'') + (ext.isEmpty() ? QStringLiteral("(拡張子なし)") : ext) +
                   QStringLiteral("' の設定"));
    cmdOK->setEnabled(!ext.isEmpty());
}

void frmAppLinkEdit::cmdOK_Click() {
    if (txtFileExt->text().trimmed().isEmpty())
        return;
    edit_ = true;
    hide();
    done(QDialog::Accepted);
}

void frmAppLinkEdit::cmdCancel_Click() {
    edit_ = false;
    done(QDialog::Rejected);
}

void frmAppLinkEdit::reject() { cmdCancel_Click(); }

void frmAppLinkEdit::cmdRefer_Click() {
    FileDialogs::Request request;
    // Programs on Linux carry no extension.
    request.Filter = QStringLiteral("実行ファイル (*)|*|すべてのファイル (*.*)|*.*");
    request.Flags =
        FileDialogs::cdlOFNFileMustExist | FileDialogs::cdlOFNPathMustExist | FileDialogs::cdlOFNHideReadOnly;
    const QString current = FileName();
    if (basFileExist::FileExists(current)) {
        request.InitDir = QFileInfo(current).absolutePath();
        request.FileName = current;
    }
    if (FileDialogs::ShowOpen(request, this))
        SetFileName(request.FileName);
    Err::Clear();
}

void frmAppLinkEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    edit_ = false;
    QTimer::singleShot(0, this, [this] { txtFileExt->setFocus(); });
}

bool frmAppLinkEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

}  // namespace DvD20
