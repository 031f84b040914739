// A document's file: a local path or file URL, found without regard to case as on the original
// platform, and read whole into room made at its size.
#include "platform/xml/DvXmlFile.h"
#include "platform/xml/DvXmlMarkupScan.h"

#include "platform/base/MemoryPages.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace DvXml {

namespace {

QString resolveWithoutCase(const QString& path) {
    if (QFileInfo::exists(path))
        return path;
    QString abs = QFileInfo(path).absoluteFilePath();
    QStringList parts = abs.split(u'/', Qt::SkipEmptyParts);
    QString cur = QStringLiteral("/");
    for (const QString& part : parts) {
        QString next = QDir(cur).filePath(part);
        if (!QFileInfo::exists(next)) {
            const QStringList entries =
                QDir(cur).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [&](const QString& e) { return e.compare(part, Qt::CaseInsensitive) == 0; });
            if (it == entries.end())
                return path;
            next = QDir(cur).filePath(*it);
        }
        cur = next;
    }
    return cur;
}

// True when the path begins with a URL scheme and "://" (a letter, then one or more letters, digits,
// '+', '.' or '-'). Read by hand: a pattern would be compiled in every run for one look at a name.
bool hasUrlScheme(QStringView path) {
    auto letter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (path.isEmpty() || !letter(path[0]))
        return false;
    qsizetype at = 1;
    while (at < path.size() && (letter(path[at]) || (path[at] >= u'0' && path[at] <= u'9') || path[at] == u'+' ||
                                path[at] == u'.' || path[at] == u'-'))
        ++at;
    return at >= 2 && path.mid(at).startsWith(QLatin1String("://"));
}

}  // namespace

bool readDocumentFile(Tree& d, const QString& path, QString* found, QFileInfo* info) {
    QString local = path;
    if (hasUrlScheme(path)) {
        QUrl u(path);
        if (!u.isLocalFile()) {
            d.error = {kErrNotLocal, QStringLiteral("ローカルのファイルではありません。"), 0, 0, path};
            return false;
        }
        local = u.toLocalFile();
    }
    local = resolveWithoutCase(local);
    *info = QFileInfo(local);
    if (!info->exists()) {
        d.error = {kErrFileNotFound, QStringLiteral("指定されたファイルが見つかりません。"), 0, 0, path};
        return false;
    }
    *found = local;
    return true;
}

bool readDocumentBytes(Tree& d, const QString& path, const QString& local, const QFileInfo& info, QByteArray* bytes) {
    QFile f(local);
    // Only a plain file is opened: a pipe or a device named like a file would block the load or never end.
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        d.error = {kErrFileUnreadable, QStringLiteral("ファイルを読み込めません。"), 0, 0, path};
        return false;
    }
    if (info.size() > MaxDocumentBytes()) {
        d.error = {kErrParse, QStringLiteral("ファイルが大きすぎます。"), 0, 0, path};
        return false;
    }
    // Read into room made at the file's size, its pages made at once, instead of a buffer that grows
    // a fault at a time; a file that changed size meanwhile is read to its end all the same.
    QByteArray read(qsizetype(info.size()), Qt::Uninitialized);
    MemoryPages::MakeNow(read.data(), size_t(read.size()));
    qint64 got = 0;
    while (got < read.size()) {
        const qint64 n = f.read(read.data() + got, read.size() - got);
        if (n <= 0)
            break;
        got += n;
    }
    read.truncate(qsizetype(got));
    if (got == info.size() && f.error() == QFileDevice::NoError)
        read += f.readAll();
    *bytes = std::move(read);
    if (f.error() != QFileDevice::NoError) {
        d.error = {kErrFileUnreadable, QStringLiteral("ファイルを読み込めません。"), 0, 0, path};
        return false;
    }
    return true;
}

}  // namespace DvXml
