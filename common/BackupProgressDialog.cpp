#include "common/BackupProgressDialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

BackupProgressDialog::BackupProgressDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("BackupProgressDialog"));
    setWindowTitle(QStringLiteral("バックアップ"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    lblFile = new QLabel(this);
    lblFile->setMinimumWidth(360);
    lblFile->setTextFormat(Qt::PlainText);
    prgBackup = new QProgressBar(this);
    prgBackup->setRange(0, 100);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    layout->addWidget(lblFile);
    layout->addWidget(prgBackup);
    layout->addWidget(cmdCancel, 0, Qt::AlignRight);
    connect(cmdCancel, &QPushButton::clicked, this, &BackupProgressDialog::CancelClicked);
}

void BackupProgressDialog::ShowFile(const QString& path, int done, int total) {
    lblFile->setText(fontMetrics().elidedText(path, Qt::ElideMiddle, lblFile->width()));
    prgBackup->setValue(total > 0 ? done * 100 / total : 0);
}

void BackupProgressDialog::closeEvent(QCloseEvent* event) {
    // The close box cancels as the button does; the window goes when the backup ends.
    emit CancelClicked();
    event->ignore();
}
