#pragma once
// The file choice of the registration-file buttons: an open dialog with the file's filter and default
// extension (hide read-only, path and file must exist, long names). A cancel ends the import silently.
#include <QString>

#include <functional>

class QWidget;

namespace DvMNINF2 {

// The chosen path; "" when the user cancelled.
QString ChooseRegistrationFile(QWidget* owner, const QString& filter, const QString& extension);
// Asks for a registration file and reads it with read, the pointer an hourglass meanwhile; read answers
// whether the file gave at least one record. False when the user cancelled, or after failureText is
// shown under caption when the file gave none.
bool ChooseAndReadRegistrationFile(QWidget* owner, const QString& filter, const QString& extension,
                                   const std::function<bool(const QString& path)>& read, const QString& failureText,
                                   const QString& caption);

inline const QString kCorinsFilter = QStringLiteral("CORINS ファイル (*.CFD)|*.CFD|すべてのファイル (*.*)|*.*");
inline const QString kTecrisFilter = QStringLiteral("TECRIS ファイル (*.FD)|*.FD|すべてのファイル (*.*)|*.*");
inline const QString kCorinsReadFailure = QStringLiteral("CORINS ファイルからデータの読み込みに失敗しました。");
inline const QString kCorinsReadCaption = QStringLiteral("CORINS データ読み込み");
inline const QString kTecrisReadCaption = QStringLiteral("TECRIS データ読み込み");

// The read step of either reader (CorinsFile, TecrisFile): the file read and at least one record in it.
template <typename Reader>
std::function<bool(const QString& path)> ReadInto(Reader& reader) {
    return [&reader](const QString& path) { return reader.ReadFile(path) && reader.Kartes().Count() > 0; };
}

}  // namespace DvMNINF2
