/*
 * Dialog that asks for a split size in MB and a sector size in bytes, from a list of media or
 * typed by hand. Each number lives in a text field paired with a narrow spin box. The list fills
 * both pairs through OnListChanged, the arrows write into the text, and typed text goes through
 * ApplyLimits, which bounds it and moves the spin box after it. m_updating tells changes made by
 * code from a press on the arrows, which turns the list to its custom entry. OK stores the
 * numbers, while reject leaves the stored ones as they were.
 */
#include "xmltools/export/frmExportDivide.h"

#include "common/basMoveForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace DvXMLD2 {

namespace {
struct Entry {
    const char* text;
    int size;
    int sector;
};
// Rows stand in the order of the list, since OnListChanged uses the list index as the row number.
// Sizes must stay within the spin boxes' ranges, or field and spin box would show different
// numbers.
const Entry kEntries[] = {{"CD-R (650MB) 形式", 640, 2048}, {"CD-R (700MB) 形式", 685, 2048},
                          {"MO (1.3GB) 形式", 1280, 2048},  {"MO (640MB) 形式", 620, 2048},
                          {"MO (540MB) 形式", 520, 512},    {"MO (230MB) 形式", 220, 512},
                          {"MO (128MB) 形式", 120, 512},    {"カスタマイズ", 0, 0}};
// Index of the last row of kEntries; it must move when a row is added before it. The zeros of that
// row are never applied.
const int kCustom = 7;
}  // namespace

frmExportDivide::frmExportDivide(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmExportDivide"));
    setWindowTitle(QStringLiteral("分割方法"));
    cboDivide = new QComboBox(this);
    for (const Entry& e : kEntries)
        cboDivide->addItem(QString::fromUtf8(e.text));
    auto* listLabel = new QLabel(QStringLiteral("分割方法(&D):"), this);
    listLabel->setBuddy(cboDivide);

    txtDiskSize = new QLineEdit(this);
    txtDiskSize->setMaxLength(4);
    spnDiskSize = new QSpinBox(this);
    spnDiskSize->setRange(1, 2048);
    spnDiskSize->setSingleStep(1);
    spnDiskSize->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Wide enough for the arrows only; the number is shown in the text field beside it.
    spnDiskSize->setFixedWidth(18);
    txtSectorSize = new QLineEdit(this);
    txtSectorSize->setMaxLength(6);
    spnSectorSize = new QSpinBox(this);
    // The upper bound is 262144, whose six digits just fit the field's maximum length, as the four
    // of 2048 do above.
    spnSectorSize->setRange(512, 0x40000);
    spnSectorSize->setSingleStep(128);
    spnSectorSize->setFixedWidth(18);

    auto* frame = new QGroupBox(QStringLiteral("詳細設定"), this);
    auto* grid = new QGridLayout(frame);
    auto* sizeLabel = new QLabel(QStringLiteral("分割サイズ(&M):"), frame);
    sizeLabel->setBuddy(txtDiskSize);
    auto* sectorLabel = new QLabel(QStringLiteral("セクタ サイズ(&C):"), frame);
    sectorLabel->setBuddy(txtSectorSize);
    grid->addWidget(sizeLabel, 0, 0);
    grid->addWidget(txtDiskSize, 0, 1);
    grid->addWidget(spnDiskSize, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("MB"), frame), 0, 3);
    grid->addWidget(sectorLabel, 1, 0);
    grid->addWidget(txtSectorSize, 1, 1);
    grid->addWidget(spnSectorSize, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("バイト/セクタ"), frame), 1, 3);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QHBoxLayout;
    top->addWidget(listLabel);
    top->addWidget(cboDivide, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    connect(spnDiskSize, &QSpinBox::valueChanged, this, [this](int v) {
        txtDiskSize->setText(QString::number(v));
        // An arrow press from 640 to 641 no longer matches the chosen medium. The switch runs
        // OnListChanged, which returns at once for the custom entry, so 641 stays.
        if (!m_updating)
            cboDivide->setCurrentIndex(kCustom);
    });
    connect(spnSectorSize, &QSpinBox::valueChanged, this, [this](int v) {
        txtSectorSize->setText(QString::number(v));
        if (!m_updating)
            cboDivide->setCurrentIndex(kCustom);
    });
    connect(cboDivide, &QComboBox::currentIndexChanged, this, &frmExportDivide::OnListChanged);
    connect(txtDiskSize, &QLineEdit::editingFinished, this, [this] { ApplyLimits(txtDiskSize); });
    connect(txtSectorSize, &QLineEdit::editingFinished, this, [this] { ApplyLimits(txtSectorSize); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Bounding both fields first means the conversions below read a valid number even from an
        // empty field.
        ApplyLimits(txtDiskSize);
        ApplyLimits(txtSectorSize);
        m_diskSize = txtDiskSize->text().toInt();
        m_sectorSize = txtSectorSize->text().toInt();
        m_edit = true;
        hide();
        QDialog::done(QDialog::Accepted);
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmExportDivide::reject);
    for (QLineEdit* field : {txtDiskSize, txtSectorSize})
        field->installEventFilter(this);

    basMoveForm::CenterForm(this, 2, 3);
    m_updating = true;
    // Adding the items had already selected the first one, before the signal was connected, so its
    // sizes were not applied.
    cboDivide->setCurrentIndex(kCustom);
    m_updating = false;
}

// The number passes through the field, so the stored value is the bounded one: 0 is kept as 1. The
// list's entry does not change.
void frmExportDivide::SetDiskSize(qint32 megabytes) {
    txtDiskSize->setText(QString::number(megabytes));
    ApplyLimits(txtDiskSize);
    m_diskSize = txtDiskSize->text().toInt();
}

void frmExportDivide::SetSectorSize(qint32 bytes) {
    txtSectorSize->setText(QString::number(bytes));
    ApplyLimits(txtSectorSize);
    m_sectorSize = txtSectorSize->text().toInt();
}

void frmExportDivide::ApplyLimits(QLineEdit* field) {
    QSpinBox* spin = field == txtDiskSize ? spnDiskSize : spnSectorSize;
    bool ok = false;
    const qint64 read = field->text().toLongLong(&ok);
    // Text that is no number counts as 0 and so becomes the minimum: an empty sector field gives
    // 512, and 9999 MB gives 2048.
    const int value = static_cast<int>(qBound(qint64(spin->minimum()), ok ? read : qint64(0), qint64(spin->maximum())));
    // Also rewrites a number typed with leading zeros, "0640" to "640".
    if (field->text() != QString::number(value))
        field->setText(QString::number(value));
    const bool was = m_updating;
    m_updating = true;  // moving the spin control to the typed value keeps the list's entry
    spin->setValue(value);
    m_updating = was;
}

void frmExportDivide::OnListChanged(int index) {
    if (index < 0 || index == kCustom)
        return;
    m_updating = true;
    spnDiskSize->setValue(kEntries[index].size);
    spnSectorSize->setValue(kEntries[index].sector);
    // The texts are set here too because a spin box sends no signal when its value stays the same:
    // with the sector spin box at its initial 512 and the field still empty, a 512-byte medium
    // would leave it empty.
    txtDiskSize->setText(QString::number(kEntries[index].size));
    txtSectorSize->setText(QString::number(kEntries[index].sector));
    m_updating = false;
}

// Escape and the window's close button arrive here as well as the cancel button.
void frmExportDivide::reject() {
    m_edit = false;
    hide();
    QDialog::done(QDialog::Rejected);
}

bool frmExportDivide::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only digits and Backspace are typed into the fields.
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')))
            return true;
    }
    // Queued so that the selection is made after the mouse press that gave the focus, which would
    // otherwise place the cursor and drop it.
    if (field && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

}  // namespace DvXMLD2
