#pragma once
// The software block the writers put into their files: this library's name, version, maker and
// contact line, and the revision number of the library's version.
#include <QString>

namespace DvXMLD2::SoftwareInfo {

QString SoftwareName();  // "Tallora Delvane"
QString VersionText();   // "Version 2.0"
QString MakerName();     // "株式会社キロウ"
QString MakerContact();  // address " TEL " number " FAX " number, a blank and the web address
QString MakerTag();      // the fourth number of the library's version, in decimal

}  // namespace DvXMLD2::SoftwareInfo
