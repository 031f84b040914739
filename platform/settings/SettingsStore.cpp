#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>

namespace DvSettings {

struct ReadMemo {
    struct Located {
        QString FilePath;
        QString SectionName;
    };
    QHash<QString, Located> located;  // root, hive and key path -> the file and its section
    QSet<QString> filesSeen;          // files whose cached contents were checked against the disk
    QSet<QString> filesMissing;       // files found missing
};

namespace {

thread_local ReadMemo* activeMemo = nullptr;

// A write may create the folders and files a memo has looked up: every memo starts afresh.
void ForgetReads() {
    if (activeMemo)
        *activeMemo = ReadMemo();
}

// A line of a section: a value, or a line kept as it stands (a comment, a blank line, a damaged
// line, text that is not UTF-8). A file is written back line by line: what was not changed keeps
// its bytes.
struct Entry {
    QString Name;
    Value Data;
    QByteArray Raw;     // the line as read (without its "\n"); empty for a value set since
    bool Kept = false;  // not a value: written back as it stands, never found by name
};

struct Section {
    QString Name;  // the key path below the file's key, "" for the file's own key
    QList<Entry> Entries;
    QByteArray HeaderRaw;   // the "[...]" line as read; empty for a section made since
    bool Headless = false;  // the lines before the file's first section header
};

struct FileData {
    QList<Section> Sections;
};

// What identifies one version of a file on disk: a rename gives a new inode, a write a new time.
struct Stamp {
    quint64 Inode = 0;
    qint64 Seconds = 0;
    qint64 Nanoseconds = 0;
    qint64 Size = -1;
    bool operator==(const Stamp& other) const {
        return Inode == other.Inode && Seconds == other.Seconds && Nanoseconds == other.Nanoseconds &&
               Size == other.Size;
    }
};

struct CachedFile {
    Stamp FileStamp;
    FileData Data;
};

QMutex storeMutex;  // constant-initialised, safe in static initialisers

// Made on first use: a static initialiser elsewhere may already read settings.
QHash<QString, CachedFile>& Cache() {
    static QHash<QString, CachedFile> files;
    return files;
}

bool StampOf(const QString& path, Stamp* stamp) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    stamp->Inode = static_cast<quint64>(info.st_ino);
    stamp->Seconds = static_cast<qint64>(info.st_mtim.tv_sec);
    stamp->Nanoseconds = static_cast<qint64>(info.st_mtim.tv_nsec);
    stamp->Size = static_cast<qint64>(info.st_size);
    return true;
}

QString HiveFolderName(Hive hive) {
    switch (hive) {
    case Hive::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case Hive::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Hive::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case Hive::Users: return QStringLiteral("HKEY_USERS");
    }
    return QString();
}

// Splits a key path at "\" and drops empty parts (a trailing "\" is common in callers' pieces).
// A part holding a line break or NUL cannot be stored and makes the path invalid.
bool SplitKeyPath(const QString& keyPath, QStringList* parts) {
    parts->clear();
    const QStringList raw = keyPath.split(QLatin1Char('\\'));
    for (const QString& part : raw) {
        if (part.isEmpty())
            continue;
        for (QChar c : part) {
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0))
                return false;
        }
        parts->append(part);
    }
    return !parts->isEmpty();
}

// A key name as a file or folder name: "/" and "%" are encoded, and so is a leading "." so that no
// key can name "." or "..".
QString EncodeFileName(const QString& part) {
    QString result;
    for (int i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (c == QLatin1Char('/') || c == QLatin1Char('%') || (i == 0 && c == QLatin1Char('.'))) {
            result += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            result += c;
        }
    }
    return result;
}

QString DecodeFileName(const QString& name) {
    QString result;
    for (int i = 0; i < name.size(); ++i) {
        if (name[i] == QLatin1Char('%') && i + 2 < name.size()) {
            bool ok = false;
            const int code = name.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                result += QChar(code);
                i += 2;
                continue;
            }
        }
        result += name[i];
    }
    return result;
}

// Finds an entry of a folder whose (decoded) name equals the wanted one without regard to case;
// else the encoded wanted name, to be created.
QString MatchEntry(const QString& folder, const QString& wanted, const QString& suffix) {
    const QString encoded = EncodeFileName(wanted) + suffix;
    QDir dir(folder);
    if (dir.exists(encoded))
        return encoded;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (!entry.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const QString bare = DecodeFileName(entry.left(entry.size() - suffix.size()));
        if (bare.compare(wanted, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return encoded;
}

bool LocateOnDisk(Hive hive, const QString& keyPath, QString* filePath, QString* sectionName);

// The file of a key path and the section inside it.
bool Locate(Hive hive, const QString& keyPath, QString* filePath, QString* sectionName) {
    if (!activeMemo)
        return LocateOnDisk(hive, keyPath, filePath, sectionName);
    const QString key = Root() + QLatin1Char('\n') + QString::number(int(hive)) + QLatin1Char('\n') + keyPath;
    const auto kept = activeMemo->located.constFind(key);
    if (kept != activeMemo->located.constEnd()) {
        *filePath = kept->FilePath;
        *sectionName = kept->SectionName;
        return true;
    }
    if (!LocateOnDisk(hive, keyPath, filePath, sectionName))
        return false;
    activeMemo->located.insert(key, {*filePath, *sectionName});
    return true;
}

bool LocateOnDisk(Hive hive, const QString& keyPath, QString* filePath, QString* sectionName) {
    QStringList parts;
    if (!SplitKeyPath(keyPath, &parts))
        return false;
    const QString hiveFolder = Root() + QLatin1Char('/') + HiveFolderName(hive);
    if (parts.size() == 1) {
        *filePath = hiveFolder + QLatin1Char('/') + MatchEntry(hiveFolder, parts[0], QStringLiteral(".ini"));
        sectionName->clear();
        return true;
    }
    const QString first = hiveFolder + QLatin1Char('/') + MatchEntry(hiveFolder, parts[0], QString());
    *filePath = first + QLatin1Char('/') + MatchEntry(first, parts[1], QStringLiteral(".ini"));
    *sectionName = parts.mid(2).join(QLatin1Char('\\'));
    return true;
}

// ---- text form of values and names ----

QString EscapeText(const QString& text, bool isName) {
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '\\': result += QStringLiteral("\\\\"); break;
        case '\n': result += QStringLiteral("\\n"); break;
        case '\r': result += QStringLiteral("\\r"); break;
        case '\t': result += QStringLiteral("\\t"); break;
        case 0: result += QStringLiteral("\\0"); break;
        case '=':
            if (isName)
                result += QStringLiteral("\\=");
            else
                result += c;
            break;
        case '[':
        case ';':
        case '@':
            if (isName && i == 0)
                result += QLatin1Char('\\');
            result += c;
            break;
        default: result += c; break;
        }
    }
    return result;
}

// Reads escaped text from position *pos up to an unescaped stop character (or the end).
QString UnescapeText(const QString& text, int* pos, QChar stop) {
    QString result;
    int i = *pos;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == stop && !stop.isNull())
            break;
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            switch (next.unicode()) {
            case 'n': result += QLatin1Char('\n'); break;
            case 'r': result += QLatin1Char('\r'); break;
            case 't': result += QLatin1Char('\t'); break;
            case '0': result += QChar(0); break;
            default: result += next; break;
            }
            continue;
        }
        result += c;
    }
    *pos = i;
    return result;
}

QString FormatValue(const Value& value) {
    switch (value.Type) {
    case TypeSz: return QStringLiteral("sz:") + EscapeText(value.Text, false);
    case TypeExpandSz: return QStringLiteral("expand_sz:") + EscapeText(value.Text, false);
    case TypeMultiSz: return QStringLiteral("multi_sz:") + EscapeText(value.Text, false);
    case TypeDword:
        if (value.Data.size() == 4) {
            const quint32 number = static_cast<quint8>(value.Data[0]) | (static_cast<quint8>(value.Data[1]) << 8) |
                                   (static_cast<quint8>(value.Data[2]) << 16) |
                                   (static_cast<quint32>(static_cast<quint8>(value.Data[3])) << 24);
            return QStringLiteral("dword:%1").arg(number, 8, 16, QLatin1Char('0'));
        }
        break;
    default: break;
    }
    return QStringLiteral("hex(%1):").arg(value.Type) + QString::fromLatin1(value.Data.toHex());
}

bool ParseValue(const QString& text, Value* value) {
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const QString tag = text.left(colon);
    const QString payload = text.mid(colon + 1);
    *value = Value();
    int pos = 0;
    if (tag == QLatin1String("sz") || tag == QLatin1String("expand_sz") || tag == QLatin1String("multi_sz")) {
        value->Type = tag == QLatin1String("sz")          ? TypeSz
                      : tag == QLatin1String("expand_sz") ? TypeExpandSz
                                                          : TypeMultiSz;
        value->Text = UnescapeText(payload, &pos, QChar());
        return true;
    }
    if (tag == QLatin1String("dword")) {
        bool ok = false;
        const quint32 number = payload.trimmed().toUInt(&ok, 16);
        if (!ok)
            return false;
        value->Type = TypeDword;
        value->Data.resize(4);
        for (int i = 0; i < 4; ++i)
            value->Data[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
        return true;
    }
    if (tag.startsWith(QLatin1String("hex(")) && tag.endsWith(QLatin1Char(')'))) {
        bool ok = false;
        const int type = tag.mid(4, tag.size() - 5).toInt(&ok);
        if (!ok)
            return false;
        value->Type = type;
        value->Data = QByteArray::fromHex(payload.trimmed().toLatin1());
        return true;
    }
    return false;
}

const QByteArray kFileHeader = "; settings store (registry key tree)";

FileData ParseFile(const QByteArray& bytes) {
    FileData data;
    const QList<QByteArray> rawLines = bytes.split('\n');
    Section* current = nullptr;
    auto keep = [&](const QByteArray& raw) {
        if (!current) {
            Section headless;
            headless.Headless = true;
            data.Sections.append(headless);
            current = &data.Sections.last();
        }
        Entry kept;
        kept.Raw = raw;
        kept.Kept = true;
        current->Entries.append(kept);
    };
    for (int n = 0; n < rawLines.size(); ++n) {
        const QByteArray& raw = rawLines[n];
        if (n == rawLines.size() - 1 && raw.isEmpty())
            break;  // after the last line break
        QByteArray bare = raw;
        if (bare.endsWith('\r'))
            bare.chop(1);
        if (n == 0 && bare == kFileHeader)
            continue;  // written anew with the file
        QStringDecoder utf8(QStringConverter::Utf8);
        QString line = utf8(bare);
        if (utf8.hasError() || line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            keep(raw);
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.lastIndexOf(QLatin1Char(']'));
            if (close < 0) {
                keep(raw);
                continue;
            }
            Section section;
            section.Name = line.mid(1, close - 1);
            section.HeaderRaw = raw;
            data.Sections.append(section);
            current = &data.Sections.last();
            continue;
        }
        int pos = 0;
        QString name;
        if (line.startsWith(QLatin1Char('@')) && line.size() > 1 && line[1] == QLatin1Char('=')) {
            pos = 1;
        } else {
            name = UnescapeText(line, &pos, QLatin1Char('='));
        }
        Entry entry;
        entry.Name = name;
        if (pos >= line.size() || !ParseValue(line.mid(pos + 1), &entry.Data)) {  // not a value line
            keep(raw);
            continue;
        }
        entry.Raw = raw;
        if (!current) {
            Section headless;
            headless.Headless = true;
            data.Sections.append(headless);
            current = &data.Sections.last();
        }
        current->Entries.append(entry);
    }
    return data;
}

QByteArray FormatFile(const FileData& data) {
    QByteArray bytes = kFileHeader + '\n';
    for (const Section& section : data.Sections) {
        if (!section.Headless)
            bytes += section.HeaderRaw.isEmpty() ? (QLatin1Char('[') + section.Name + QLatin1Char(']')).toUtf8()
                                                 : section.HeaderRaw;
        if (!section.Headless)
            bytes += '\n';
        for (const Entry& entry : section.Entries) {
            if (entry.Kept || !entry.Raw.isEmpty())
                bytes += entry.Raw;
            else
                bytes += ((entry.Name.isEmpty() ? QStringLiteral("@") : EscapeText(entry.Name, true)) +
                          QLatin1Char('=') + FormatValue(entry.Data))
                             .toUtf8();
            bytes += '\n';
        }
    }
    return bytes;
}

// Loads a file (through the cache); a missing file is an empty tree. Caller holds storeMutex.
bool LoadFile(const QString& path, FileData* data, bool* exists) {
    if (activeMemo) {
        if (activeMemo->filesMissing.contains(path)) {
            *data = FileData();
            if (exists)
                *exists = false;
            return true;
        }
        if (activeMemo->filesSeen.contains(path)) {
            const auto cached = Cache().constFind(path);
            if (cached != Cache().constEnd()) {
                *data = cached->Data;
                if (exists)
                    *exists = true;
                return true;
            }
        }
    }
    Stamp stamp;
    if (!StampOf(path, &stamp)) {
        Cache().remove(path);
        *data = FileData();
        if (exists)
            *exists = false;
        if (activeMemo)
            activeMemo->filesMissing.insert(path);
        return true;
    }
    if (exists)
        *exists = true;
    auto it = Cache().find(path);
    if (it != Cache().end() && it->FileStamp == stamp) {
        *data = it->Data;
        if (activeMemo)
            activeMemo->filesSeen.insert(path);
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *data = ParseFile(file.readAll());
    file.close();
    CachedFile cached;
    cached.FileStamp = stamp;
    cached.Data = *data;
    Cache().insert(path, cached);
    if (activeMemo)
        activeMemo->filesSeen.insert(path);
    return true;
}

bool SaveFile(const QString& path, const FileData& data) {
    ForgetReads();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = FormatFile(data);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    Stamp stamp;
    if (StampOf(path, &stamp)) {
        CachedFile cached;
        cached.FileStamp = stamp;
        cached.Data = data;
        Cache().insert(path, cached);
    } else {
        Cache().remove(path);
    }
    return true;
}

Section* FindSection(FileData& data, const QString& name) {
    for (Section& section : data.Sections) {
        if (section.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

Entry* FindEntry(Section& section, const QString& name) {
    for (Entry& entry : section.Entries) {
        if (!entry.Kept && entry.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

// Runs a read-modify-write of one file under a lock file, so that two programs writing settings at
// the same time do not lose each other's values.
template <typename Change>
bool ModifyFile(const QString& path, Change change) {
    ForgetReads();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000))
        return false;
    FileData data;
    if (!LoadFile(path, &data, nullptr))
        return false;
    bool needsWrite = false;
    if (!change(data, &needsWrite))
        return false;
    if (!needsWrite)
        return true;
    return SaveFile(path, data);
}

}  // namespace

// A scope inside another reads through the outer one's memo.
ReadScope::ReadScope() : previous_(activeMemo) {
    if (!previous_)
        activeMemo = new ReadMemo;
}

ReadScope::~ReadScope() {
    if (!previous_) {
        delete activeMemo;
        activeMemo = nullptr;
    }
}

QString Root() {
    const QString fromEnvironment = qEnvironmentVariable("DV_SETTINGS_DIR");
    QString root = fromEnvironment.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                             : fromEnvironment;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

QString FilePathOf(Hive hive, const QString& keyPath) {
    QMutexLocker locker(&storeMutex);
    QString filePath;
    QString sectionName;
    if (!Locate(hive, keyPath, &filePath, &sectionName))
        return QString();
    return filePath;
}

bool KeyExists(Hive hive, const QString& keyPath) {
    QMutexLocker locker(&storeMutex);
    QString filePath;
    QString sectionName;
    if (!Locate(hive, keyPath, &filePath, &sectionName))
        return false;
    FileData data;
    bool exists = false;
    if (!LoadFile(filePath, &data, &exists))
        return false;
    if (sectionName.isEmpty()) {
        // The file's own key exists with its file; a first-level key also exists as a folder of trees.
        if (exists)
            return true;
        const QString folder = filePath.left(filePath.size() - 4);
        return QStringList(keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts)).size() == 1 &&
               QFileInfo(folder).isDir();
    }
    const QString prefix = sectionName + QLatin1Char('\\');
    for (const Section& section : data.Sections) {
        if (section.Name.compare(sectionName, Qt::CaseInsensitive) == 0)
            return true;
        if (section.Name.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool ReadValue(Hive hive, const QString& keyPath, const QString& valueName, Value* out) {
    QMutexLocker locker(&storeMutex);
    QString filePath;
    QString sectionName;
    if (!Locate(hive, keyPath, &filePath, &sectionName))
        return false;
    FileData data;
    if (!LoadFile(filePath, &data, nullptr))
        return false;
    Section* section = FindSection(data, sectionName);
    if (!section)
        return false;
    Entry* entry = FindEntry(*section, valueName);
    if (!entry)
        return false;
    if (out)
        *out = entry->Data;
    return true;
}

bool CreateKey(Hive hive, const QString& keyPath, bool* created) {
    if (created)
        *created = false;
    QMutexLocker locker(&storeMutex);
    QString filePath;
    QString sectionName;
    if (!Locate(hive, keyPath, &filePath, &sectionName))
        return false;
    return ModifyFile(filePath, [&](FileData& data, bool* needsWrite) {
        if (FindSection(data, sectionName))
            return true;
        Section section;
        section.Name = sectionName;
        data.Sections.append(section);
        *needsWrite = true;
        if (created)
            *created = true;
        return true;
    });
}

bool WriteValue(Hive hive, const QString& keyPath, const QString& valueName, const Value& value, bool* created) {
    if (created)
        *created = false;
    QMutexLocker locker(&storeMutex);
    QString filePath;
    QString sectionName;
    if (!Locate(hive, keyPath, &filePath, &sectionName))
        return false;
    bool keyWasNew = false;
    const bool ok = ModifyFile(filePath, [&](FileData& data, bool* needsWrite) {
        Section* section = FindSection(data, sectionName);
        if (!section) {
            Section fresh;
            fresh.Name = sectionName;
            data.Sections.append(fresh);
            section = &data.Sections.last();
            keyWasNew = true;
        }
        Entry* entry = FindEntry(*section, valueName);
        if (entry) {
            // The same value again leaves the file untouched.
            if (entry->Data.Type == value.Type && entry->Data.Text == value.Text && entry->Data.Data == value.Data &&
                !keyWasNew)
                return true;
            entry->Data = value;
            entry->Raw.clear();
        } else {
            Entry fresh;
            fresh.Name = valueName;
            fresh.Data = value;
            section->Entries.append(fresh);
        }
        *needsWrite = true;
        return true;
    });
    if (ok && created)
        *created = keyWasNew;
    return ok;
}

bool DeleteValue(Hive hive, const QString& keyPath, const QString& valueName) {
    QMutexLocker locker(&storeMutex);
    QString filePath;
    QString sectionName;
    if (!Locate(hive, keyPath, &filePath, &sectionName))
        return false;
    if (!QFileInfo::exists(filePath))
        return false;
    bool removed = false;
    const bool ok = ModifyFile(filePath, [&](FileData& data, bool* needsWrite) {
        Section* section = FindSection(data, sectionName);
        if (!section)
            return true;
        for (int i = 0; i < section->Entries.size(); ++i) {
            if (!section->Entries[i].Kept && section->Entries[i].Name.compare(valueName, Qt::CaseInsensitive) == 0) {
                section->Entries.removeAt(i);
                removed = true;
                *needsWrite = true;
                break;
            }
        }
        return true;
    });
    return ok && removed;
}

QStringList ValueNames(Hive hive, const QString& keyPath) {
    QMutexLocker locker(&storeMutex);
    QString filePath;
    QString sectionName;
    QStringList names;
    if (!Locate(hive, keyPath, &filePath, &sectionName))
        return names;
    FileData data;
    if (!LoadFile(filePath, &data, nullptr))
        return names;
    if (Section* section = FindSection(data, sectionName)) {
        for (const Entry& entry : section->Entries)
            if (!entry.Kept)
                names.append(entry.Name);
    }
    return names;
}

bool ReadText(Hive hive, const QString& keyPath, const QString& valueName, QString* out) {
    Value value;
    if (!ReadValue(hive, keyPath, valueName, &value))
        return false;
    if (value.Type != TypeSz && value.Type != TypeExpandSz && value.Type != TypeMultiSz)
        return false;
    if (out)
        *out = value.Text;
    return true;
}

bool WriteText(Hive hive, const QString& keyPath, const QString& valueName, const QString& text) {
    Value value;
    value.Type = TypeSz;
    value.Text = text;
    return WriteValue(hive, keyPath, valueName, value);
}

}  // namespace DvSettings
