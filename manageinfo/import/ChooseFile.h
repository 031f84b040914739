#pragma once
// The file choice of the registration-file buttons: an open dialog with the file's filter and default
// extension (hide read-only, path and file must exist, long names). A cancel ends the import silently.
#include <QString>

class QWidget;

namespace DvMNINF2 {

// The chosen path; "" when the user cancelled.
QString ChooseRegistrationFile(QWidget* owner, const QString& filter, const QString& extension);

inline const QString kCorinsFilter = QStringLiteral("CORINS ファイル (*.CFD)|*.CFD|すべてのファイル (*.*)|*.*");
inline const QString kTecrisFilter = QStringLiteral("TECRIS ファイル (*.FD)|*.FD|すべてのファイル (*.*)|*.*");

}  // namespace DvMNINF2
