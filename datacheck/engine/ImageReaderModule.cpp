// The module dvimagereader: the image services for a program without windows, loaded by
// ImageControl on the first picture whose head leaves it open.
#include "datacheck/engine/ImageReader.h"

extern "C" Q_DECL_EXPORT const DvDCD2::ImageServices* DvImageServices() { return &DvDCD2::ImageReader::Services(); }
