#include "main/items/mdlAppandListIcon.h"

#include "platform/ui/ImageList.h"

namespace DvD20::mdlAppandListIcon {

QString GetFileTypeIcon(ImageList* images, const QString& filePath) {
    if (!images || filePath.isEmpty())
        return QString();
    return images->FileTypeKey(filePath);
}

}  // namespace DvD20::mdlAppandListIcon
