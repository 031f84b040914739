#pragma once
// A document's file: found as a load names it, and read whole. Not for use outside platform/xml.
#include "platform/xml/DvXmlTree.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

namespace DvXml {

// Finds the file a load names; false with the error set when it cannot.
bool readDocumentFile(Tree& d, const QString& path, QString* found, QFileInfo* info);

// Reads the file found at local whole (a plain file only, within the bound of the machine); false with
// the error set in d when it cannot.
bool readDocumentBytes(Tree& d, const QString& path, const QString& local, const QFileInfo& info, QByteArray* bytes);

}  // namespace DvXml
