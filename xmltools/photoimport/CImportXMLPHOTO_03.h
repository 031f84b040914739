#pragma once
// The PHOTO.XML reader of edition 03 (see PhotoXmlReader.h; editions 03 and 04).
#include "xmltools/photoimport/PhotoXmlReader.h"

namespace DvXMLD2 {

class CImportXMLPHOTO_03 : public PhotoXmlReader {
    Q_OBJECT
public:
    CImportXMLPHOTO_03() : PhotoXmlReader(Edition03) {}
};

}  // namespace DvXMLD2
