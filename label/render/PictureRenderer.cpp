#include "label/render/PictureRenderer.h"

#include <QPainter>

namespace DvLBL2 {

bool PictureRenderer::Render(QPainter& painter, const LabelPicture& picture, const QRectF& source,
                             const QRectF& target) const {
    if (picture.IsOpaque() || picture.Image().isNull() || source.isEmpty() || target.isEmpty())
        return false;
    painter.drawImage(target, picture.Image(), source);
    return true;
}

}  // namespace DvLBL2
