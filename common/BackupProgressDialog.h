#pragma once
// The progress window of a backup: the file being copied, a bar and a cancel button.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class BackupProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit BackupProgressDialog(QWidget* owner = nullptr);
    void ShowFile(const QString& path, int done, int total);

    QLabel* lblFile = nullptr;
    QProgressBar* prgBackup = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    void CancelClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
};
