#pragma once
// The library folder and the picture renderer of the label library.
#include <QString>

namespace DvLBL2 {
class PictureRenderer;
}

namespace DvLBL2::basMain {

// The folder of the library (the program folder), with a trailing "/".
QString Get_AppPath();
// The renderer that draws the pictures of picture items.
PictureRenderer& LEAD();

}  // namespace DvLBL2::basMain
