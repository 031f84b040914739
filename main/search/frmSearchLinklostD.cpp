#include "main/search/frmSearchLinklostD.h"

#include "common/basDeviceBits.h"
#include "common/basMoveForm.h"
#include "main/search/mdlSearchD.h"
#include "main/services/TwipsUnits.h"

#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace DvD20 {

namespace {
int X(double twips) { return TwipsUnits::ToPixelsX(twips); }
int Y(double twips) { return TwipsUnits::ToPixelsY(twips); }
}  // namespace

frmSearchLinklostD::frmSearchLinklostD(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmSearchLinklostD"));
    setWindowTitle(QStringLiteral("リンク切れファイル一覧"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setModal(false);
    QStyle* st = style();
    rbnClose = new QToolButton(this);
    rbnClose->setText(QStringLiteral("閉じる"));
    rbnClose->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    rbnClose->setGeometry(X(135), Y(120), X(990), Y(300));
    rbnJump = new QToolButton(this);
    rbnJump->setText(QStringLiteral("ジャンプ"));
    rbnJump->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    rbnJump->setToolTip(QStringLiteral("選択しているファイルの場所にジャンプします"));
    rbnJump->setIcon(st->standardIcon(QStyle::SP_ArrowRight));
    rbnJump->setGeometry(X(1125), Y(120), X(1095), Y(300));
    if (basDeviceBits::GetColorDepth() >= 9) {
        setWindowIcon(st->standardIcon(QStyle::SP_FileDialogListView));
        rbnClose->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    }

    lvwList = new QTreeWidget(this);
    lvwList->setRootIsDecorated(false);
    lvwList->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwList->setFrameShape(QFrame::NoFrame);
    lvwList->setHeaderLabels(
        {QStringLiteral("種類"), QStringLiteral("No"), QStringLiteral("名称"), QStringLiteral("ファイル名")});
    const double widths[] = {1500, 630, 2580, 2460};
    for (int i = 0; i < 4; ++i)
        lvwList->setColumnWidth(i, X(widths[i]));
    lblInformation = new QLabel(
        QStringLiteral("標題やオリジナルファイル情報に関連付けられたファイルが見つからないデータの一覧です。"), this);
    lblInformation->adjustSize();
    sbrMain = new QStatusBar(this);

    connect(rbnJump, &QToolButton::clicked, this, &frmSearchLinklostD::rbnJump_Click);
    connect(rbnClose, &QToolButton::clicked, this, &frmSearchLinklostD::rbnClose_Click);
    connect(lvwList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) {
        if (GetSelectedItem(true))
            rbnJump_Click();
    });
    resize(X(7785 - 120), Y(4770 - 400));
    basMoveForm::CenterForm(this, 2, 3);
}

void frmSearchLinklostD::SetLists(SearchResultsRef lists) {
    lists_ = std::move(lists);
    FillList();
}

void frmSearchLinklostD::FillList() {
    if (!lists_)
        return;
    lvwList->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    int width = 0;
    QList<QTreeWidgetItem*> rows;
    for (const auto& entry : *lists_) {
        auto* row = new QTreeWidgetItem;
        row->setText(0, mdlSearchD::MissingKindText(*entry));
        row->setIcon(0, icon);
        row->setText(1, QString::number(entry->ID()));
        row->setText(2, entry->Text());
        row->setText(3, entry->FileName().isEmpty() ? QStringLiteral("(ファイル未登録)") : entry->FileName());
        row->setData(0, Qt::UserRole, mdlSearchD::MissingJumpKey(*entry));
        width = std::max(width, int(row->text(1).size()));
        rows << row;
    }
    for (QTreeWidgetItem* row : rows) {
        row->setText(1, row->text(1).rightJustified(width, QLatin1Char(' ')));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    lvwList->addTopLevelItems(rows);
    // The kind column is as wide as its longest kind ("地質-データシート交換用データ"), never narrower than
    // designed.
    const int designed = lvwList->columnWidth(0);
    lvwList->resizeColumnToContents(0);
    lvwList->setColumnWidth(0, std::max(designed, lvwList->columnWidth(0)));
}

QTreeWidgetItem* frmSearchLinklostD::GetSelectedItem(bool underCursor) const {
    QTreeWidgetItem* item = lvwList->currentItem();
    if (!item || !item->isSelected())
        return nullptr;
    if (underCursor) {
        const QPoint at = lvwList->viewport()->mapFromGlobal(QCursor::pos());
        if (lvwList->itemAt(at) != item)
            return nullptr;
    }
    return item;
}

void frmSearchLinklostD::rbnJump_Click() {
    rbnJump->setDown(false);
    if (QTreeWidgetItem* item = GetSelectedItem(false))
        emit Jump(item->data(0, Qt::UserRole).toString(), item->text(1), QString());
}

void frmSearchLinklostD::rbnClose_Click() {
    rbnClose->setDown(false);
    hide();
    emit HideForm();
}

void frmSearchLinklostD::reject() { rbnClose_Click(); }

void frmSearchLinklostD::closeEvent(QCloseEvent* event) {
    event->ignore();
    rbnClose_Click();
}

void frmSearchLinklostD::Unload() {
    lists_.reset();
    lvwList->clear();
}

void frmSearchLinklostD::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const double w = TwipsUnits::FromPixelsX(width());
    const double h = TwipsUnits::FromPixelsY(height() - sbrMain->sizeHint().height());
    lvwList->setGeometry(X(135), Y(435), X(std::max(0.0, w - 270)), Y(std::max(0.0, h - 1050)));
    lblInformation->move(X(135), Y(std::max(0.0, h - 510)));
    sbrMain->setGeometry(0, height() - sbrMain->sizeHint().height(), width(), sbrMain->sizeHint().height());
}

}  // namespace DvD20
