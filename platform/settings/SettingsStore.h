#pragma once
// The settings store that stands in for the registry. Every registry key tree lives in one small
// text file below the settings root:
//
//   <root>/<hive>/<first key>/<second key>.ini     e.g. HKEY_CURRENT_USER/SOFTWARE/Kirrow Corporation.ini
//
// and the rest of the key path is a section of that file ("ruvorove\2.0\Common"). A key of one
// level keeps its values in <root>/<hive>/<first key>.ini, section "". Every value keeps its
// registry type; text values stay readable in the file.
//
// The root is DV_SETTINGS_DIR when that is set, else the user's configuration folder; it is looked
// up at every call. Key paths and value names compare without regard to letter case. Files are
// written to a temporary file beside the target and renamed over it, so a failed write leaves the
// old file whole.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace DvSettings {

// The trees that exist here (registry roots).
enum class Hive {
    CurrentUser,
    LocalMachine,
    ClassesRoot,
    Users
};

// Registry value types, by the registry's numbers.
enum ValueType : int {
    TypeNone = 0,
    TypeSz = 1,
    TypeExpandSz = 2,
    TypeBinary = 3,
    TypeDword = 4,
    TypeDwordBigEndian = 5,
    TypeMultiSz = 7,
    TypeQword = 11,
};

// A stored value: text for the three string types, raw bytes for every other type.
struct Value {
    int Type = TypeNone;
    QString Text;     // TypeSz, TypeExpandSz, TypeMultiSz (NULs kept)
    QByteArray Data;  // all other types
};

// The folder all trees live under (no trailing "/").
QString Root();

// The file that holds a key path ("" when the path is empty or not a valid key path).
QString FilePathOf(Hive hive, const QString& keyPath);

// True when the key exists (it holds values or sub-keys, or was created).
bool KeyExists(Hive hive, const QString& keyPath);

// Reads one value; false when the key or the value is missing. The empty name is the key's
// default value.
bool ReadValue(Hive hive, const QString& keyPath, const QString& valueName, Value* out);

// Creates the key when it is missing. *created tells whether it was new. False on failure.
bool CreateKey(Hive hive, const QString& keyPath, bool* created = nullptr);

// Writes one value, creating the key when needed. *created tells whether the key was new.
// False when the file could not be written (the old file stays).
bool WriteValue(Hive hive, const QString& keyPath, const QString& valueName, const Value& value,
                bool* created = nullptr);

// Removes one value; true when it existed and the file was written.
bool DeleteValue(Hive hive, const QString& keyPath, const QString& valueName);

// The names of the values of a key, in stored order.
QStringList ValueNames(Hive hive, const QString& keyPath);

// While one lives on a thread, the reads on that thread look each key path and each file up once:
// a value reads as it stood when the scope first read its file, or as this process has written it
// since (every write starts the scope afresh). A scope inside another is the outer one. For a run
// that reads many settings and takes them as they were at its start (the data check).
struct ReadMemo;
class ReadScope {
public:
    ReadScope();
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    ReadMemo* previous_;
};

// Convenience for text values (TypeSz).
bool ReadText(Hive hive, const QString& keyPath, const QString& valueName, QString* out);
bool WriteText(Hive hive, const QString& keyPath, const QString& valueName, const QString& text);

}  // namespace DvSettings
