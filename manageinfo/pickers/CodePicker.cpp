#include "manageinfo/pickers/CodePicker.h"

#include "common/TypedCode.h"
#include "common/basMoveForm.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/state/mdlIV5DB.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DialogHelpers.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvMNINF2 {

qint64 CodeValue(const QString& code) {
    qint64 value = 0;
    for (QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > 1000000000000LL)
            break;
    }
    return value;
}

CodePicker::CodePicker(const QList<Level>& levels, const Window& window, QWidget* parent)
    : QDialog(parent), m_levels(levels) {
    setWindowTitle(window.caption);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < levels.size(); ++i) {
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("lstData%1").arg(i + 1));
        if (i < window.labels.size()) {
            auto* label = new QLabel(window.labels[i], this);
            label->setBuddy(list);
            grid->addWidget(label, 0, i);
        }
        grid->addWidget(list, 1, i);
        m_lists.append(list);
        const int level = i + 1;
        connect(list, &QListWidget::currentRowChanged, this, [this, level](int row) {
            if (row >= 0 && !m_filling)
                OnLevelClick(level);
        });
        if (level == levels.size())
            connect(list, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
    }
    layout->addLayout(grid);
    if (!window.typedLabel.isEmpty()) {
        m_typedLabel = window.typedLabel;
        layout->addLayout(TypedCode::MakeLine(this, window.typedLabel, lblTyped, txtCode));
        connect(txtCode, &QLineEdit::textChanged, this, [this] { UpdateSelectButton(); });
        // A click in a list chooses from it: the typed code gives way.
        for (QListWidget* list : m_lists)
            connect(list, &QListWidget::itemClicked, txtCode, &QLineEdit::clear);
    }
    auto* bottom = new QHBoxLayout;
    if (!window.hint.isEmpty())
        bottom->addWidget(new QLabel(window.hint, this));
    bottom->addStretch();
    cmdSelect = new QPushButton(window.selectCaption, this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    bottom->addWidget(cmdSelect);
    bottom->addWidget(cmdCancel);
    layout->addLayout(bottom);
    DialogHelpers::ApplyDialogStyle(this, cmdSelect, cmdCancel);
    connect(cmdSelect, &QPushButton::clicked, this, &CodePicker::Choose);
    connect(cmdCancel, &QPushButton::clicked, this, &CodePicker::Cancel);
    DialogHelpers::SetInnerSizeTwips(this, window.sizeTwips.width(), window.sizeTwips.height());
}

CodePicker::~CodePicker() {
    if (m_db)
        m_db.Close();
}

void CodePicker::Load() {
    basMoveForm::CenterForm(this, 2, 3);
    ClearResults();
    m_selected = false;
    cmdSelect->setEnabled(false);
}

bool CodePicker::OpenDatabase(const QString& fileName) {
    if (txtCode)
        txtCode->clear();
    if (!m_db) {
        m_db = mdlDv1DB::OpenCodeList(fileName);
        if (!m_db) {
            ShowTypedLine();
            return false;
        }
    }
    const bool filled = FillLevel(1);
    ShowTypedLine();
    return filled;
}

// The typed path's line: it says so when the first list is empty, naming it by the picker's caption.
void CodePicker::ShowTypedLine() {
    if (!lblTyped)
        return;
    lblTyped->setText(TypedCode::LineText(m_typedLabel, m_lists.first()->count() == 0, windowTitle()));
}

void CodePicker::UpdateSelectButton() {
    const bool typed = txtCode && !txtCode->text().trimmed().isEmpty();
    bool chosen = false;
    for (int level = 1; level <= int(m_lists.size()) && !chosen; ++level) {
        if (!m_lists[level - 1]->currentItem())
            break;
        chosen = level == int(m_lists.size()) || (m_lists[level]->count() == 0 && CompleteWithoutChildren(level));
    }
    cmdSelect->setEnabled(typed || chosen);
}

QString CodePicker::ItemText(int, const QString& code, const QVariant& name) const {
    return code + QStringLiteral(": ") + (dao::IsNull(name) ? QString() : name.toString());
}

QString CodePicker::IncompleteMessage() const { return QString(); }

// Queries a level with the filter of the selected items above it. Without rows nothing changes;
// with rows the lists from this level down are cleared and this one is filled.
bool CodePicker::FillLevel(int level) {
    const Level& shown = m_levels[level - 1];
    QString sql = QStringLiteral("SELECT * FROM ") + shown.table;
    dao::Params params;
    QStringList conditions;
    for (int p = 0; p < shown.filters.size(); ++p) {
        const QListWidgetItem* parent = m_lists[p]->currentItem();
        if (!parent)
            return false;
        const int width = shown.filters[p].second;
        QString value;
        if (width == 0)
            value = parent->text().section(QLatin1Char(':'), 0, 0).trimmed();
        else
            value = QString::number(parent->data(Qt::UserRole).toLongLong()).rightJustified(width, QLatin1Char('0'));
        conditions << shown.filters[p].first + QStringLiteral(" = ?");
        params << value;
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!shown.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + shown.orderBy;
    dao::Recordset rs = m_db.OpenRecordset(sql, params, dao::dbOpenSnapshot);
    if (!rs) {
        Err::Clear();
        return false;
    }
    if (rs.Eof() && level > 1) {
        // No children: the lists below must not keep those of the previous choice.
        m_filling = true;
        for (int below = level - 1; below < m_lists.size(); ++below) {
            m_lists[below]->clear();
            m_lists[below]->setToolTip(QString());
        }
        m_filling = false;
    }
    if (!rs.Eof()) {
        m_filling = true;
        for (int below = level - 1; below < m_lists.size(); ++below) {
            m_lists[below]->clear();
            m_lists[below]->setToolTip(QString());
        }
        if (level == 1)
            cmdSelect->setEnabled(false);
        QListWidget* list = m_lists[level - 1];
        list->setVisible(false);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString code = mdlIV5DB::FieldToText(rs.Value(shown.codeField));
            auto* item = new QListWidgetItem(ItemText(level, code, rs.Value(shown.nameField)), list);
            item->setData(Qt::UserRole, CodeValue(code));
        }
        list->setVisible(true);
        m_filling = false;
        if (level > 1 && list->count() == 1)
            SelectRow(level, 0);
    }
    rs.Close();
    return true;
}

void CodePicker::OnLevelClick(int level) {
    QListWidget* list = m_lists[level - 1];
    list->setToolTip(list->currentItem() ? list->currentItem()->text() : QString());
    if (level < m_lists.size())
        FillLevel(level + 1);
    UpdateSelectButton();
}

void CodePicker::SelectRow(int level, int row) {
    QListWidget* list = List(level);
    if (!list || row < 0 || row >= list->count())
        return;
    if (list->currentRow() == row)
        OnLevelClick(level);
    else
        list->setCurrentRow(row);
}

int CodePicker::RowOfData(int level, qint64 value) const {
    QListWidget* list = List(level);
    for (int row = 0; list && row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole).toLongLong() == value)
            return row;
    return -1;
}

bool CodePicker::SelectParts(const QStringList& parts) {
    for (int level = 1; level <= parts.size() && level <= LevelCount(); ++level) {
        const int row = RowOfData(level, CodeValue(parts[level - 1]));
        if (row < 0)
            return false;
        SelectRow(level, row);
    }
    return true;
}

QString CodePicker::SelectedText(int level) const {
    QListWidget* list = List(level);
    return list && list->currentItem() ? list->currentItem()->text() : QString();
}

void CodePicker::Choose() {
    if (!cmdSelect->isEnabled())
        return;
    const QString typed = txtCode ? txtCode->text().trimmed() : QString();
    if (!typed.isEmpty()) {
        const QString wrong = TypedFormatMessage(typed);
        if (!wrong.isEmpty()) {
            MsgBox::Show(wrong, MsgBox::vbExclamation, windowTitle());
            return;
        }
        // A code the lists hold gives what its pick gives.
        if (!(SelectListed(typed) && IncompleteMessage().isEmpty() && TakeResults()))
            TakeTyped(typed);
        m_selected = true;
        hide();
        done(QDialog::Accepted);
        return;
    }
    const QString message = IncompleteMessage();
    if (!message.isEmpty()) {
        MsgBox::Show(message, MsgBox::vbExclamation, windowTitle());
        return;
    }
    if (!TakeResults())
        return;
    m_selected = true;
    hide();
    setResult(QDialog::Accepted);
    done(QDialog::Accepted);
}

void CodePicker::Cancel() {
    ClearResults();
    m_selected = false;
    done(QDialog::Rejected);
}

void CodePicker::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        event->ignore();
        Cancel();
        return;
    }
    event->accept();
}

void CodePicker::reject() { Cancel(); }

}  // namespace DvMNINF2
