#include "common/StringTable.h"

#include "common/mdlAppCommon.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace StringTable {

namespace {

// Where a number's first text stands, for the report of a second, different one.
struct Place {
    qsizetype file;
    qsizetype line;
};

// A number's text, kept as the bytes of its line until it is first asked for: a program asks for a
// few of a table's thousands of texts.
struct Entry {
    QByteArrayView raw;  // in the table's file contents
    Place place;
    mutable QString text;
    mutable bool made = false;
};

// The text of a line's raw bytes, its escapes undone.
QString TextOf(QByteArrayView raw) {
    return raw.contains('\\') ? Unescape(QString::fromUtf8(raw)) : QString::fromUtf8(raw);
}

struct Table {
    QList<QByteArray> contents;  // the files, which the entries' bytes lie in
    QHash<long, Entry> texts;
    QStringList problems;

    QString Text(const Entry& entry) const {
        if (!entry.made) {
            entry.text = TextOf(entry.raw);
            entry.made = true;
        }
        return entry.text;
    }
};

QMutex tablesMutex;
QHash<QString, Table> tables;
QHash<QString, QString> folders;  // deliverable -> folder given by UseFolder

// The lines of a file's bytes, as split at each line feed.
qsizetype LineCount(const QByteArray& bytes) {
    qsizetype count = 1;
    const char* const end = bytes.constData() + bytes.size();
    for (const char* at = bytes.constData(); (at = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at))));
         ++at)
        ++count;
    return count;
}

// The number a line starts with: a field of plain digits is read here, anything else as
// QString::toLong reads it.
long LineNumber(QByteArrayView field, bool* ok) {
    constexpr qsizetype kMostDigits = 18;  // within a long whatever they are
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (field.isEmpty() || field.size() > kMostDigits || !std::all_of(field.begin(), field.end(), digit))
        return QString::fromUtf8(field).toLong(ok);
    long number = 0;
    for (const char c : field)
        number = number * 10 + (c - '0');
    *ok = true;
    return number;
}

Table Read(const QString& folder) {
    Table table;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    auto placeText = [&files](const Place& place) {
        return files[place.file] + QLatin1Char(':') + QString::number(place.line + 1);
    };
    // The files are read first, so that the table is made once at the size of all their lines. Their
    // lines are read in UTF-8; a text is made when it is asked for.
    QList<QByteArray>& contents = table.contents;
    QList<bool> readable;
    qsizetype lines = 0;
    for (const QString& name : files) {
        QFile file(folder + QLatin1Char('/') + name);
        readable.append(file.open(QIODevice::ReadOnly));
        contents.append(readable.back() ? file.readAll() : QByteArray());
        lines += LineCount(contents.back());
    }
    table.texts.reserve(lines);
    const auto readLine = [&](QByteArrayView line, const Place& here) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            return;
        const qsizetype tab = line.indexOf('\t');
        bool ok = false;
        const long number = tab > 0 ? LineNumber(line.first(tab), &ok) : 0;
        if (!ok) {
            table.problems << placeText(here) + QStringLiteral(": not \"number<TAB>text\"");
            return;
        }
        const QByteArrayView raw = line.sliced(tab + 1);
        const auto known = table.texts.constFind(number);
        if (known != table.texts.constEnd()) {
            // The same bytes are the same text; other bytes may still spell it with other escapes.
            if (known->raw != raw && table.Text(*known) != TextOf(raw))
                table.problems << placeText(here) + QStringLiteral(": number ") + QString::number(number) +
                                      QStringLiteral(" has another text at ") + placeText(known->place);
            return;
        }
        Entry entry;
        entry.raw = raw;
        entry.place = here;
        table.texts.insert(number, entry);
    };
    for (qsizetype f = 0; f < files.size(); ++f) {
        if (!readable[f]) {
            table.problems << files[f] + QStringLiteral(": cannot be read");
            continue;
        }
        // Line by line, as split at each line feed (a file without one is one line).
        const QByteArray& bytes = contents[f];
        qsizetype start = 0;
        for (qsizetype i = 0;; ++i) {
            const qsizetype feed = bytes.indexOf('\n', start);
            const qsizetype end = feed < 0 ? bytes.size() : feed;
            readLine(QByteArrayView(bytes.constData() + start, end - start), Place{f, i});
            if (feed < 0)
                break;
            start = feed + 1;
        }
    }
    return table;
}

const Table& Loaded(const QString& deliverable) {
    auto it = tables.find(deliverable);
    if (it == tables.end()) {
        const QString folder =
            folders.value(deliverable, mdlAppCommon::GetAppPath() + QStringLiteral("/strings/") + deliverable);
        it = tables.insert(deliverable, Read(folder));
    }
    return *it;
}

}  // namespace

QString Text(const QString& deliverable, long number) {
    QMutexLocker locker(&tablesMutex);
    const Table& table = Loaded(deliverable);
    const auto it = table.texts.constFind(number);
    return it == table.texts.constEnd() ? QString() : table.Text(*it);
}

QStringList Problems(const QString& deliverable) {
    QMutexLocker locker(&tablesMutex);
    return Loaded(deliverable).problems;
}

void UseFolder(const QString& deliverable, const QString& folder) {
    QMutexLocker locker(&tablesMutex);
    if (folder.isEmpty()) {
        folders.clear();
        tables.clear();
        return;
    }
    folders.insert(deliverable, folder);
    tables.remove(deliverable);
}

QString Unescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        switch (text[++i].unicode()) {
        case 't': out += QLatin1Char('\t'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '0': out += QChar(0); break;
        case '\\': out += QLatin1Char('\\'); break;
        default:
            out += c;
            out += text[i];
            break;  // not an escape: kept as written
        }
    }
    return out;
}

}  // namespace StringTable
