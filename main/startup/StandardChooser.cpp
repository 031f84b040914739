#include "main/startup/StandardChooser.h"

#include "common/basComboBox.h"

#include <QComboBox>
#include <QKeyEvent>

namespace DvD20 {

using namespace StandardLists;

StandardChooser::StandardChooser(QComboBox* presetBox, const std::array<QComboBox*, kKindCount>& lists, QObject* parent)
    : QObject(parent), presetBox_(presetBox), lists_(lists) {
    for (int kind = 0; kind < kKindCount; ++kind) {
        connect(lists_[kind], &QComboBox::currentIndexChanged, this, [this, kind] { ListChanged(kind); });
        lists_[kind]->installEventFilter(this);
    }
    connect(presetBox_, &QComboBox::activated, this, [this](int index) { PresetChosen(index); });
}

void StandardChooser::Fill(const std::array<QList<qint32>, kKindCount>& candidates) {
    QWidget* form = presetBox_->window();
    syncing_ = true;
    FillPresetBox(presetBox_);
    syncing_ = false;
    basComboBox::FitDropDownWidth(presetBox_, form);
    for (int kind = 0; kind < kKindCount; ++kind) {
        QComboBox* list = lists_[kind];
        {
            const QSignalBlocker block(list);
            FillList(list, kind);
            list->setCurrentIndex(-1);
        }
        bool selected = false;
        for (qint32 code : candidates[kind]) {
            if (SelectByCode(kind, code)) {
                selected = true;
                break;
            }
        }
        if (!selected)
            ListChanged(kind);
        basComboBox::FitDropDownWidth(list, form);
    }
}

bool StandardChooser::AllStandardsChosen() const { return FirstUnchosen() < 0; }

int StandardChooser::FirstUnchosen() const {
    for (int kind = 0; kind < kKindCount; ++kind)
        if (lists_[kind]->currentIndex() < 0)
            return kind;
    return -1;
}

void StandardChooser::SyncPresetBox() {
    syncing_ = true;
    presetBox_->setCurrentIndex(MatchingPreset(SelectedCodes()));
    syncing_ = false;
}

bool StandardChooser::SelectByCode(int kind, qint32 code) {
    QComboBox* list = lists_[kind];
    const int index = list->findData(code);
    if (index < 0)
        return false;
    if (list->currentIndex() == index)
        ListChanged(kind);  // the change rules run for a selection made again, too
    else
        list->setCurrentIndex(index);
    return true;
}

qint32 StandardChooser::SelectedCode(int kind) const { return StandardLists::SelectedCode(lists_[kind]); }

CodeSet StandardChooser::SelectedCodes() const {
    CodeSet codes{};
    for (int kind = 0; kind < kKindCount; ++kind)
        codes[kind] = SelectedCode(kind);
    return codes;
}

void StandardChooser::ListChanged(int kind) {
    QComboBox* list = lists_[kind];
    list->setToolTip(list->currentIndex() >= 0 ? list->currentText() : QString());
    if (!applyingPreset_)
        SyncPresetBox();
    emit SelectionChanged(AllStandardsChosen());
}

void StandardChooser::PresetChosen(int index) {
    if (syncing_)
        return;
    if (index == 1 || index == 2) {
        const CodeSet codes = PresetCodes(index);
        applyingPreset_ = true;
        for (int kind = 0; kind < kKindCount; ++kind)
            SelectByCode(kind, codes[kind]);
        applyingPreset_ = false;
    }
    SyncPresetBox();
}

bool StandardChooser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit EnterPressed();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace DvD20
