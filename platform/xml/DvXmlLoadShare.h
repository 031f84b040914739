#pragma once
// The parse share of a thread (LoadShare): a parse made to learn a file's type, kept for the load of
// the same file that follows. Not for use outside platform/xml.
#include "platform/xml/DvXml.h"

#include <QFileInfo>

namespace DvXml {

// The load the active share keeps of the file, taken out of the share; null when there is none or
// the file changed since.
Document takeKeptLoad(const QFileInfo& info);

}  // namespace DvXml
