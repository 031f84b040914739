#pragma once
// The picture checks' shared pieces: the names of image formats and the pixel count.
#include <QString>

namespace DvDCD2 {

class ImageControl;

namespace basPxlCheck {

// The display name of an imaging-control file-format code; empty for a code it does not know.
QString GetImageFormatName(qint32 formatCode);
// Pixels of the loaded image divided by 10,000; 0 without an image or in an unknown scale mode.
double GetPixelCount(const ImageControl* control);

}  // namespace basPxlCheck

}  // namespace DvDCD2
