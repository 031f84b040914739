#include "xmltools/export/SoftwareInfo.h"

#ifndef DVXMLD2_VERSION_REVISION
#define DVXMLD2_VERSION_REVISION 0
#endif

namespace DvXMLD2::SoftwareInfo {

QString SoftwareName() { return QStringLiteral("Tallora Delvane"); }
QString VersionText() { return QStringLiteral("Version 2.0"); }
QString MakerName() { return QStringLiteral("株式会社キロウ"); }
// Placeholder contacts: the product's real ones are not part of this build.
QString MakerContact() {
    return QStringLiteral(
        "〒000-0000 東京都千代田区〇〇町0-0-0 TEL 00-0000-0000 FAX 00-0000-0001 https://example.invalid/");
}
QString MakerTag() { return QString::number(DVXMLD2_VERSION_REVISION); }

}  // namespace DvXMLD2::SoftwareInfo
