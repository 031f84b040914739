#pragma once
// Draws a picture item's picture: a part of the image (in the image's pixels) into a rectangle of a
// painter's device. A picture kept only as foreign bytes draws nothing.
#include "label/state/LabelPicture.h"

#include <QRectF>

class QPainter;

namespace DvLBL2 {

class PictureRenderer {
public:
    // False when there is nothing to draw.
    bool Render(QPainter& painter, const LabelPicture& picture, const QRectF& source, const QRectF& target) const;
};

}  // namespace DvLBL2
