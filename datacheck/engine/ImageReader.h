#pragma once
// The image services over QtGui: Qt's image reader for a picture whose head leaves it open, and the
// primary screen's dots per inch. Set into ImageControl by the engine's window half; the reader
// module (dvimagereader) hands the same to a program without windows.
#include "datacheck/engine/ImageControl.h"

namespace DvDCD2::ImageReader {

const ImageServices& Services();

}  // namespace DvDCD2::ImageReader
