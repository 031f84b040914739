#pragma once
// The behaviour of the preset box and the five edition lists that the applied-standards dialog and
// the new task wizard share: selection rules, the preset that the lists match, tool tips and Enter.
#include "main/startup/StandardLists.h"

#include <QObject>
#include <array>

class QComboBox;

namespace DvD20 {

class StandardChooser : public QObject {
    Q_OBJECT

public:
    // lists in kind order (IndexD, Drawing, Photo, Survey, Boring).
    StandardChooser(QComboBox* presetBox, const std::array<QComboBox*, StandardLists::kKindCount>& lists,
                    QObject* parent);

    // Fills the preset box and the lists; each list selects the first of candidates[kind] that one of
    // its entries carries (no selection when none does).
    void Fill(const std::array<QList<qint32>, StandardLists::kKindCount>& candidates);

    bool AllStandardsChosen() const;
    void SyncPresetBox();
    bool SelectByCode(int kind, qint32 code);
    qint32 SelectedCode(int kind) const;
    StandardLists::CodeSet SelectedCodes() const;
    // The first list without a selection (kind), -1 when all have one.
    int FirstUnchosen() const;
    QComboBox* List(int kind) const { return lists_[kind]; }

signals:
    // After every change of selection in one of the five lists.
    void SelectionChanged(bool allChosen);
    // Enter in one of the five lists (the key is swallowed).
    void EnterPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListChanged(int kind);
    void PresetChosen(int index);

    QComboBox* presetBox_;
    std::array<QComboBox*, StandardLists::kKindCount> lists_;
    bool applyingPreset_ = false;
    bool syncing_ = false;
};

}  // namespace DvD20
