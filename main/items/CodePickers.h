#pragma once
// Which geology code picker serves a code kind (BoringCodeKind of the title-block rows and data-block
// columns), making it and opening its lists as the main window does before it shows the picker.
#include <QString>
#include <QStringList>

class QWidget;

namespace DvD20 {

class CodePicker;

namespace CodePickers {

enum PickerType {
    NoPicker = 0,
    BrgData,
    GKindCode,
    AgeCode,
    BrgGCode,
    BrgT1Code,
    Harbor
};

// The picker of a code kind; NoPicker for a kind without one (15 to 17, 31, 32, word-list kinds).
PickerType PickerOfKind(int kind);
// A new picker of that type (nullptr for NoPicker), owned by parent when given.
CodePicker* CreatePicker(PickerType type, QWidget* parent = nullptr);
// The master of the pickers: the user's copy of Boring.dat when there is one, else the program folder's.
QString MasterPath();
// Opens the picker's lists for kind: the master at masterPath, the open task's database for the pickers
// that read the task's judgement tables, boringId for the rock-class table (kind 81). false when the
// lists could not be read or the picker does not serve the kind.
bool OpenPicker(CodePicker* picker, int kind, const QString& masterPath, qint32 boringId = 0);
// The picker type of a picker's class name; NoPicker for another name.
PickerType PickerOfName(const QString& name);

// The main window's use: the named picker (made at its first use, owned by owner and kept), its lists
// opened for kind from listArgument (the master's path, or the boring id for frmSelectBrgT1Code),
// preset, shown modally through the item host. opened is false when the lists could not be read (the
// caller shows its message); true when a code was chosen (code and name set). The soil-test pickers
// (frmSelectTestCode, frmSelectBrgListCode) are those of SoilCodePickers, listKind the list
// number; extra then holds a test code's JIS and JGS numbers.
bool Pick(const QString& picker, QWidget* owner, const QString& listArgument, qint32 listKind, const QString& preset,
          bool* opened, QString* code, QString* name, QStringList* extra);

}  // namespace CodePickers
}  // namespace DvD20
