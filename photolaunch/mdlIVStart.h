#pragma once
// Where the photo product is installed. The places are read from the settings layer's current-user and
// local-machine trees: the registered path, then per version (9.0 down to 4.0) its folder value and its
// App Paths entry. A place counts only as an absolute path of an existing file; Windows default install
// paths are not tried. Paths use "/".
#include <QList>
#include <QString>

class CString;

namespace DvIVED2::mdlIVStart {

struct ProductVersion {
    QString Version;      // "9.0"
    QString FolderKey;    // under HKEY_CURRENT_USER, value "Path"
    QString AppPathsKey;  // under HKEY_LOCAL_MACHINE, default value
    QString ExeName;      // "iv90.exe"
    QString RowText;      // "Imvara 9.0"
};
// The versions in the order they are tried.
const QList<ProductVersion>& Versions();

// The existing exe paths in the order found, each file once (its canonical path compared exactly);
// the caller owns the result.
CString* FindProductExes();
// AppPath of the product's registered key when it names an existing file, else "".
QString GetRegisteredAppPath();
// One version's exe path: its folder value + exe, else its App Paths folder + exe; "" when neither
// names an existing file.
QString GetVersionExe(const ProductVersion& version);
// The chooser's text of a path: the version's row text by its upper-case file name, else that name.
QString RowTextOf(const QString& path);

}  // namespace DvIVED2::mdlIVStart
