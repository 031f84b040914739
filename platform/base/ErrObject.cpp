/*
 * Keeps one pending error per thread: Raise replaces the whole record, the readers leave it
 * standing, and Clear and Take reset it.
 */
#include "platform/base/ErrObject.h"

namespace Err {
namespace {
thread_local Record pending;
}

void Raise(long number, const QString& description, const QString& source, const QString& helpFile, long helpContext) {
    pending = Record{number, description, source, helpFile, helpContext};
}

long Number() { return pending.Number; }
QString Description() { return pending.Description; }
QString Source() { return pending.Source; }
QString HelpFile() { return pending.HelpFile; }
long HelpContext() { return pending.HelpContext; }
// The reference is to the live record, so a later Raise or Clear on this thread changes what it
// shows.
const Record& Current() { return pending; }
void Clear() { pending = Record{}; }

Record Take() {
    Record r = pending;
    pending = Record{};
    return r;
}

}  // namespace Err
