#pragma once
// The pending-error record: the one place where a routine leaves "what went wrong" for its caller.
// No exception crosses a function boundary in this system; a routine that fails sets this record
// and returns its neutral value. The shared error routine (basErrTrap) reads and clears it.
// One record per thread, like the run-time's own error object.
#include <QString>

namespace Err {

struct Record {
    long Number = 0;  // 0 = no error pending
    QString Description;
    QString Source;
    QString HelpFile;
    long HelpContext = 0;
};

// Sets the pending error (replacing any earlier one).
void Raise(long number, const QString& description, const QString& source = QString(),
           const QString& helpFile = QString(), long helpContext = 0);
long Number();
QString Description();
QString Source();
QString HelpFile();
long HelpContext();
const Record& Current();
// Clears the pending error (Number becomes 0).
void Clear();
// Returns the pending error and clears it.
Record Take();

}  // namespace Err
