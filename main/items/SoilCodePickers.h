#pragma once
// The main window's use of the two soil-test pickers: each made once and kept, its list read (the
// test codes at that first making, a list code at every use), shown through the item host.
#include <QString>
#include <QStringList>

class QWidget;

namespace DvD20 {
class frmSelectBrgListCode;
class frmSelectTestCode;
}  // namespace DvD20

namespace DvD20::SoilCodePickers {

// The kept pickers, made over owner at their first use.
frmSelectTestCode* TestPicker(QWidget* owner);
frmSelectBrgListCode* ListPicker(QWidget* owner);

// True for "frmSelectTestCode" and "frmSelectBrgListCode".
bool IsSoilPicker(const QString& picker);
// Shows the picker (list 43 to 49 for frmSelectBrgListCode); true when a code was chosen. extra gets
// the JIS rule number and the JGS standard number of a test code.
bool Pick(const QString& picker, QWidget* owner, qint32 listKind, QString* code, QString* name, QStringList* extra);

}  // namespace DvD20::SoilCodePickers
