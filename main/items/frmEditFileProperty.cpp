#include "main/items/frmEditFileProperty.h"

#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basFileTime.h"
#include "common/basMoveForm.h"
#include "common/basStandardCtrl.h"
#include "main/items/ItemHost.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/UpDown.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvD20 {

namespace {
struct FieldRule {
    const char* unit;
    int maxLength;
    int min;
    int max;
    const char* word;
};
const FieldRule kFields[6] = {
    {"年", 4, 100, 9999, "西暦は "}, {"月", 2, 1, 12, "月は "}, {"日", 2, 1, 31, "日は "},
    {"時", 2, 0, 23, "時は "},       {"分", 2, 0, 59, "分は "}, {"秒", 2, 0, 59, "秒は "},
};
const char* const kRowCaptions[3] = {"作成日時:", "変更日時:", "アクセス日時:"};
const char* const kRowChecks[3] = {"変更(&C)", "変更(&W)", "変更(&A)"};

bool isNumeric(const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

QString sizeText(qint64 bytes) {
    return basFileIO::FormatKBSize(QVariant(bytes)) + QStringLiteral(" (") + QLocale(QLocale::English).toString(bytes) +
           QStringLiteral(" バイト)");
}
}  // namespace

frmEditFileProperty::frmEditFileProperty(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("プロパティ"));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QGridLayout();
    auto addInfo = [&](int row, const QString& caption, QLineEdit*& box) {
        info->addWidget(new QLabel(caption, this), row, 0);
        box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setFrame(false);
        box->setMinimumWidth(300);
        info->addWidget(box, row, 1);
    };
    addInfo(0, QStringLiteral("ファイル名:"), txtFileName);
    addInfo(1, QStringLiteral("ファイルの種類 :"), txtFileType);
    addInfo(2, QStringLiteral("場所 :"), txtPath);
    addInfo(3, QStringLiteral("サイズ :"), txtFileSize);
    addInfo(4, QStringLiteral("ディスク上のサイズ :"), txtFileDiskSize);
    layout->addLayout(info);

    auto* times = new QGridLayout();
    for (int row = 0; row < 3; ++row) {
        times->addWidget(new QLabel(QString::fromUtf8(kRowCaptions[row]), this), row, 0);
        int column = 1;
        for (int field = 0; field < 6; ++field) {
            auto* box = new QLineEdit(this);
            box->setMaxLength(kFields[field].maxLength);
            box->setFixedWidth(field == 0 ? 48 : 32);
            box->setAlignment(Qt::AlignRight);
            auto* upDown = new UpDown(box, this);
            upDown->SetMin(kFields[field].min);
            upDown->SetMax(kFields[field].max);
            box->installEventFilter(this);
            auto* unit = new QLabel(QString::fromUtf8(kFields[field].unit), this);
            auto* cell = new QHBoxLayout();
            cell->setSpacing(0);
            cell->addWidget(box);
            cell->addWidget(upDown);
            cell->addWidget(unit);
            times->addLayout(cell, row, column++);
            m_fields[row][field] = box;
            m_upDowns[row][field] = upDown;
            m_units[row][field] = unit;
        }
        m_change[row] = new QCheckBox(QString::fromUtf8(kRowChecks[row]), this);
        times->addWidget(m_change[row], row, column);
        connect(m_change[row], &QCheckBox::toggled, this, [this, row](bool on) { SetRowLocked(row, !on); });
        SetRowLocked(row, true);
    }
    // Creation times cannot be set on this platform.
    m_change[0]->setEnabled(false);
    layout->addLayout(times);

    auto* buttons = new QHBoxLayout();
    cmdHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    for (QPushButton* b : {cmdHelp, cmdOK, cmdCancel})
        b->setAutoDefault(false);
    DialogHelpers::ApplyDialogStyle(this, nullptr, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmEditFileProperty::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditFileProperty::OnCancel);
    connect(cmdHelp, &QPushButton::clicked, this, [] { ItemHost::ShowContextHelp(205); });
    adjustSize();
    basMoveForm::CenterForm(this, 2, 3);
}

void frmEditFileProperty::SetFileName(const QString& path) {
    m_fileName = path;
    LoadFileInfo();
}

void frmEditFileProperty::SetRowLocked(int row, bool locked) {
    for (int field = 0; field < 6; ++field) {
        m_fields[row][field]->setEnabled(!locked);
        m_upDowns[row][field]->setEnabled(!locked);
        m_units[row][field]->setEnabled(!locked);
    }
}

void frmEditFileProperty::LoadFileInfo() {
    const QString name = basFileIO::GetFileName(m_fileName);
    setWindowTitle(QStringLiteral("'") + name + QStringLiteral("' のプロパティ"));
    txtFileName->setText(name);
    txtFileType->setText(basFileIO::GetFileTypeName(m_fileName));
    txtPath->setText(basFileIO::GetFolderPath(m_fileName));
    m_timesRead = false;
    if (!basFileExist::FileExists(m_fileName)) {
        MsgBox::Show(QStringLiteral("ファイルが見つかりません。"), MsgBox::vbCritical, windowTitle(), this);
        return;
    }
    const qint64 size = QFileInfo(m_fileName).size();
    txtFileSize->setText(sizeText(size));
    const qint64 sector = qMax(1, basFileIO::GetSectorSize(basFileIO::GetDriveRoot(m_fileName)));
    txtFileDiskSize->setText(sizeText((size + sector - 1) / sector * sector));

    QDateTime created, accessed, written;
    if (basFileTime::GetFileTimes(m_fileName, created, accessed, written) != 1) {
        // Times that cannot be read leave the rows empty and locked.
        for (int row = 0; row < 3; ++row) {
            for (int field = 0; field < 6; ++field)
                m_fields[row][field]->clear();
            m_change[row]->setChecked(false);
            m_change[row]->setEnabled(false);
        }
        return;
    }
    m_timesRead = true;
    m_times[0] = created;
    m_times[1] = written;
    m_times[2] = accessed;
    for (int row = 0; row < 3; ++row) {
        const QDateTime& t = m_times[row];
        const int values[6] = {t.date().year(), t.date().month(),  t.date().day(),
                               t.time().hour(), t.time().minute(), t.time().second()};
        for (int field = 0; field < 6; ++field) {
            m_upDowns[row][field]->SetValue(values[field]);
            m_fields[row][field]->setText(QString::number(values[field]));
        }
    }
    m_change[1]->setEnabled(true);
    m_change[2]->setEnabled(true);
}

bool frmEditFileProperty::ValidateField(int row, int field) {
    QLineEdit* box = m_fields[row][field];
    UpDown* upDown = m_upDowns[row][field];
    const QString text = box->text();
    if (!isNumeric(text)) {
        box->setText(QString::number(upDown->Value()));
        return true;
    }
    const int value = static_cast<int>(text.trimmed().toDouble());
    const FieldRule& rule = kFields[field];
    if (value >= rule.min && value <= rule.max) {
        upDown->SetValue(value);
        box->setText(QString::number(value));
        return true;
    }
    MsgBox::Show(QString::fromUtf8(rule.word) + QString::number(rule.min) + QStringLiteral(" ～ ") +
                     QString::number(rule.max) + QStringLiteral(" の範囲にしてください。"),
                 MsgBox::vbExclamation, windowTitle(), this);
    box->setText(QString::number(upDown->Value()));
    box->selectAll();
    box->setFocus();
    return false;
}

bool frmEditFileProperty::eventFilter(QObject* watched, QEvent* event) {
    for (int row = 0; row < 3; ++row) {
        for (int field = 0; field < 6; ++field) {
            if (watched != m_fields[row][field])
                continue;
            if (event->type() == QEvent::FocusIn) {
                basStandardCtrl::SelectAllText(m_fields[row][field]);
            } else if (event->type() == QEvent::FocusOut) {
                if (DialogHelpers::IsRealLeave(static_cast<QFocusEvent*>(event)))
                    ValidateField(row, field);
            } else if (event->type() == QEvent::KeyPress) {
                auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    ValidateField(row, field);
                    return true;
                }
                const QString typed = key->text();
                if (!typed.isEmpty() && typed.at(0).isPrint() && !typed.at(0).isDigit() && typed != QLatin1String("."))
                    return true;
            }
            return QDialog::eventFilter(watched, event);
        }
    }
    return QDialog::eventFilter(watched, event);
}

QDateTime frmEditFileProperty::RowDate(int row) const {
    auto v = [&](int field) { return static_cast<int>(m_fields[row][field]->text().trimmed().toDouble()); };
    // A day beyond the month's end carries into the next month.
    const QDate first(v(0), v(1), 1);
    if (!first.isValid())
        return QDateTime();
    return QDateTime(first.addDays(v(2) - 1), QTime(v(3), v(4), v(5)));
}

bool frmEditFileProperty::SaveFileTimes() {
    if (!m_timesRead || !basFileExist::FileExists(m_fileName))
        return false;
    QDateTime times[3] = {m_times[0], m_times[1], m_times[2]};
    for (int row = 1; row < 3; ++row) {
        if (!m_change[row]->isChecked())
            continue;
        times[row] = RowDate(row);
        if (!times[row].isValid())
            return false;
    }
    return basFileTime::SetFileTimes(m_fileName, times[0], times[2], times[1]) == 1;
}

void frmEditFileProperty::OnOK() {
    const bool anyTicked = m_change[0]->isChecked() || m_change[1]->isChecked() || m_change[2]->isChecked();
    if (!anyTicked) {
        m_edit = false;
        hide();
        return;
    }
    m_edit = SaveFileTimes();
    if (!m_edit)
        MsgBox::Show(QStringLiteral("ファイルのプロパティの保存に失敗しました。"), MsgBox::vbCritical, windowTitle(),
                     this);
    hide();
}

void frmEditFileProperty::OnCancel() {
    m_edit = false;
    hide();
}

void frmEditFileProperty::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        event->ignore();
        OnCancel();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace DvD20
