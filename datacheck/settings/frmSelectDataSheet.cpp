/*
 * Fills a list with numbered test names from the string table and opens the settings dialog for
 * the selected one. The constructor builds the list and the connections; each item carries its
 * zero-based kind, which SelectedKind reads back and OpenSettings hands to a new
 * frmCheckDataSheetXML. Choosing a test does not end this dialog: the close button and CloseBox
 * both reject it, and no path here accepts it.
 */
#include "datacheck/settings/frmSelectDataSheet.h"

#include "common/StringTable.h"
#include "datacheck/settings/frmCheckDataSheetXML.h"
#include "common/basMoveForm.h"
#include "platform/ui/DialogHelpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QHBoxLayout>

#include <cmath>

namespace DvDCD2 {

frmSelectDataSheet::frmSelectDataSheet(QWidget* parent)
    : CheckSettingDialog(QStringLiteral("frmSelectDataSheet"), parent) {
    setWindowTitle(QStringLiteral("試験の選択"));
    cmdOK->setText(QStringLiteral("設定"));
    cmdCancel->setText(QStringLiteral("閉じる"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("チェック方法を設定する試験を選択して下さい"), this));
    lvwSelect = new QTreeWidget(this);
    lvwSelect->setObjectName(QStringLiteral("lvwSelect"));
    lvwSelect->setRootIsDecorated(false);
    lvwSelect->setHeaderLabels({QStringLiteral("試験名")});
    lvwSelect->header()->setStretchLastSection(false);
    // The width is given in twips at 15 to the pixel, so 11000 becomes 733 pixels.
    lvwSelect->setColumnWidth(0, int(std::lround(11000 / 15.0)));
    RegisterList(lvwSelect);
    layout->addWidget(lvwSelect, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    for (int n = 1; n <= 33; ++n) {
        const QString name = StringTable::Text(QStringLiteral("DvDCD2"), 57600 + n);
        if (name.isEmpty())
            continue;  // a test name that cannot be loaded leaves its item out
        auto* item =
            new QTreeWidgetItem(lvwSelect, {QStringLiteral("%1： %2").arg(n, 2, 10, QLatin1Char('0')).arg(name)});
        // The kind is kept with the item instead of being taken from its row, because a skipped
        // name shifts the rows below it. Test 05 carries kind 4 even when 03 is left out.
        item->setData(0, Qt::UserRole, n - 1);
    }
    if (lvwSelect->topLevelItemCount() > 0)
        lvwSelect->setCurrentItem(lvwSelect->topLevelItem(0));
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectDataSheet::OpenSettings);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(lvwSelect, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (SelectedKind() >= 0)
            OpenSettings();
    });
    FixSize();
    DialogHelpers::SetInnerSizeTwips(this, 6990, 4725);
    basMoveForm::CenterForm(this, 2, 3);
}

qint32 frmSelectDataSheet::SelectedKind() const {
    QTreeWidgetItem* item = lvwSelect->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void frmSelectDataSheet::OpenSettings() {
    const qint32 kind = SelectedKind();
    if (kind < 0)
        return;
    // Store, owner and kind are set before the dialog is run. It is deleted once OpenModal
    // returns, so each opening starts with a fresh one.
    auto* dialog = new frmCheckDataSheetXML(this);
    dialog->SetStore(Store());
    dialog->SetOwner(this);
    dialog->SetDataSheetType(kind);
    OpenModal(dialog, this, QStringLiteral("frmCheckDataSheetXML"), QString::number(kind));
    delete dialog;
}

void frmSelectDataSheet::CloseBox() { QDialog::reject(); }

}  // namespace DvDCD2
