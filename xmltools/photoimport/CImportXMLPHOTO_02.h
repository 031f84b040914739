#pragma once
// The PHOTO.XML reader of edition 02 (see PhotoXmlReader.h).
#include "xmltools/photoimport/PhotoXmlReader.h"

namespace DvXMLD2 {

class CImportXMLPHOTO_02 : public PhotoXmlReader {
    Q_OBJECT
public:
    CImportXMLPHOTO_02() : PhotoXmlReader(Edition02) {}
};

}  // namespace DvXMLD2
