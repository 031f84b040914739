#pragma once
// The PHOTO.XML reader of edition 01 (see PhotoXmlReader.h; also every edition the others do not know).
#include "xmltools/photoimport/PhotoXmlReader.h"

namespace DvXMLD2 {

class CImportXMLPHOTO_01 : public PhotoXmlReader {
    Q_OBJECT
public:
    CImportXMLPHOTO_01() : PhotoXmlReader(Edition01) {}
};

}  // namespace DvXMLD2
