#pragma once
// The five guideline edition lists a task chooses from, their default codes and the two presets of
// the newest editions, shared by the applied-standards dialog and the new task wizard.
#include <QList>
#include <QString>
#include <array>

class QComboBox;

namespace DvD20::StandardLists {

// The five kinds in the order the dialogs test and write them.
enum StandardKind : int {
    skIndexD = 0,
    skDrawing = 1,
    skPhoto = 2,
    skSurvey = 3,
    skBoring = 4
};
constexpr int kKindCount = 5;

struct Edition {
    qint32 Code;
    QString Caption;
};

// The entries of a kind's list, in list order.
const QList<Edition>& Editions(int kind);
// The code a list starts from when neither the task nor the settings name an entry.
qint32 DefaultCode(int kind);
// The settings value under Common that remembers the last confirmed code ("DefRuleIndexD", ...).
QString DefRuleName(int kind);
// The stored code of the kind (its leading number; 0 when it has none), default DefaultCode.
qint32 GetDefRule(int kind);
void SaveDefRule(int kind, qint32 code);
// The message shown when the kind's list has no selection at OK / Finish.
QString NoSelectionMessage(int kind, bool wizard);

// Presets: entry 1 and 2 of the preset box; codes in kind order.
using CodeSet = std::array<qint32, kKindCount>;
QString PresetCaption(int preset);  // 0 is the empty entry
CodeSet PresetCodes(int preset);    // preset 1 or 2
// The preset (1 or 2) whose codes equal codes; 0 when none.
int MatchingPreset(const CodeSet& codes);

// Fills a list with its kind's entries (item data the code).
void FillList(QComboBox* combo, int kind);
// Selects the entry carrying code; False (selection unchanged) when no entry has it.
bool SelectByCode(QComboBox* combo, qint32 code);
// The selected entry's code; 0 without a selection.
qint32 SelectedCode(const QComboBox* combo);
// Fills the preset box with its three entries.
void FillPresetBox(QComboBox* combo);

}  // namespace DvD20::StandardLists
