#include "common/StringTable.h"

#include "common/mdlAppCommon.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace StringTable {

namespace {

// Where a number's first text stands, for the report of a second, different one.
struct Place {
    qsizetype file;
    qsizetype line;
};

struct Entry {
    QString text;
    Place place;
};

struct Table {
    QHash<long, Entry> texts;
    QStringList problems;
};

QMutex tablesMutex;
QHash<QString, Table> tables;
QHash<QString, QString> folders;  // deliverable -> folder given by UseFolder

Table Read(const QString& folder) {
    Table table;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    auto placeText = [&files](const Place& place) {
        return files[place.file] + QLatin1Char(':') + QString::number(place.line + 1);
    };
    // The files are read first, so that the table is made once at the size of all their lines.
    QList<QString> contents;
    QList<bool> readable;
    qsizetype lines = 0;
    for (const QString& name : files) {
        QFile file(folder + QLatin1Char('/') + name);
        readable.append(file.open(QIODevice::ReadOnly));
        contents.append(readable.back() ? QString::fromUtf8(file.readAll()) : QString());
        lines += contents.back().count(QLatin1Char('\n')) + 1;
    }
    table.texts.reserve(lines);
    for (qsizetype f = 0; f < files.size(); ++f) {
        if (!readable[f]) {
            table.problems << files[f] + QStringLiteral(": cannot be read");
            continue;
        }
        QStringView rest(contents[f]);
        // Line by line, as split at each line feed (a file without one is one line).
        for (qsizetype i = 0; i == 0 || !rest.isNull(); ++i) {
            const qsizetype feed = rest.indexOf(QLatin1Char('\n'));
            QStringView line = feed < 0 ? rest : rest.left(feed);
            rest = feed < 0 ? QStringView() : rest.mid(feed + 1);
            const Place here{f, i};
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            bool ok = false;
            const long number = tab > 0 ? line.left(tab).toLong(&ok) : 0;
            if (!ok) {
                table.problems << placeText(here) + QStringLiteral(": not \"number<TAB>text\"");
                continue;
            }
            const QStringView raw = line.mid(tab + 1);
            QString text = raw.contains(QLatin1Char('\\')) ? Unescape(raw.toString()) : raw.toString();
            const auto known = table.texts.constFind(number);
            if (known != table.texts.constEnd()) {
                if (known->text != text)
                    table.problems << placeText(here) + QStringLiteral(": number ") + QString::number(number) +
                                          QStringLiteral(" has another text at ") + placeText(known->place);
                continue;
            }
            table.texts.insert(number, Entry{std::move(text), here});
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
    return it == table.texts.constEnd() ? QString() : it->text;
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
