#include "platform/ui/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/base/ErrObject.h"

namespace FileDialogs {

namespace {

Answerer& CurrentAnswerer() {
    static Answerer answerer;
    return answerer;
}

QString BothCases(const QString& patterns) {
    QStringList out;
    for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = p.trimmed();
        if (!out.contains(pattern))
            out << pattern;
        for (const QString& variant : {pattern.toLower(), pattern.toUpper()})
            if (!out.contains(variant))
                out << variant;
    }
    return out.join(QLatin1Char(' '));
}

bool Finish(Request& request, const QStringList& chosen, bool multi) {
    if (chosen.isEmpty()) {
        if (request.CancelError)
            Err::Raise(cdlCancel, QStringLiteral("キャンセルが選択されました。"), QStringLiteral("CommonDialog"));
        return false;
    }
    const QString result = multi ? JoinMultiSelect(chosen) : chosen.first();
    if (request.MaxFileSize > 0 && result.size() > request.MaxFileSize) {
        Err::Raise(cdlBufferTooSmall, QStringLiteral("FileName バッファが小さすぎます。"),
                   QStringLiteral("CommonDialog"));
        return false;
    }
    request.FileName = result;
    return true;
}

QString WithDefaultExt(const QString& path, const QString& ext) {
    if (ext.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + ext;
}

}  // namespace

void SetAnswerer(Answerer answerer) { CurrentAnswerer() = std::move(answerer); }
void ClearAnswerer() { CurrentAnswerer() = nullptr; }

QStringList QtNameFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        // Qt reads the patterns from the last parentheses of the text: drop ones the text shows.
        const int open = text.lastIndexOf(QLatin1Char('('));
        if (open > 0 && text.endsWith(QLatin1Char(')')))
            text = text.left(open).trimmed();
        out << QStringLiteral("%1 (%2)").arg(text, BothCases(parts[i + 1]));
    }
    return out;
}

QString JoinMultiSelect(const QStringList& paths) {
    if (paths.size() < 2)
        return paths.value(0);
    const QString folder = QFileInfo(paths.first()).absolutePath();
    QStringList parts{folder};
    for (const QString& p : paths)
        parts << QFileInfo(p).fileName();
    return parts.join(QChar(0));
}

QStringList SplitMultiSelect(const QString& result) {
    const QStringList parts = result.split(QChar(0));
    if (parts.size() < 2)
        return result.isEmpty() ? QStringList() : QStringList{result};
    QString folder = parts.first();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QStringList out;
    for (int i = 1; i < parts.size(); ++i)
        if (!parts[i].isEmpty())
            out << folder + parts[i];
    return out;
}

QString StartFolder(const QString& named) {
    if (!named.isEmpty() && QFileInfo(named).isDir())
        return named;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

bool ShowOpen(Request& request, QWidget* owner) {
    const bool multi = request.Flags & cdlOFNAllowMultiselect;
    QStringList chosen;
    if (CurrentAnswerer()) {
        chosen = CurrentAnswerer()(request, false);
    } else {
        QFileDialog dialog(owner, request.DialogTitle, StartFolder(request.InitDir));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        const QStringList filters = QtNameFilters(request.Filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            dialog.selectNameFilter(filters.value(qMax(0, request.FilterIndex - 1)));
        }
        if (!request.FileName.isEmpty())
            dialog.selectFile(request.FileName);
        if (dialog.exec() == QDialog::Accepted) {
            chosen = dialog.selectedFiles();
            request.FilterIndex = filters.indexOf(dialog.selectedNameFilter()) + 1;
        }
    }
    if (request.Flags & cdlOFNFileMustExist) {
        for (const QString& path : chosen)
            if (!QFileInfo(path).isFile())
                return Finish(request, {}, multi);
    }
    return Finish(request, chosen, multi);
}

bool ShowSave(Request& request, QWidget* owner) {
    QStringList chosen;
    if (CurrentAnswerer()) {
        chosen = CurrentAnswerer()(request, true);
    } else {
        QFileDialog dialog(owner, request.DialogTitle, StartFolder(request.InitDir));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!(request.Flags & cdlOFNOverwritePrompt))
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!request.DefaultExt.isEmpty())
            dialog.setDefaultSuffix(request.DefaultExt);
        const QStringList filters = QtNameFilters(request.Filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            dialog.selectNameFilter(filters.value(qMax(0, request.FilterIndex - 1)));
        }
        if (!request.FileName.isEmpty())
            dialog.selectFile(request.FileName);
        if (dialog.exec() == QDialog::Accepted) {
            chosen = dialog.selectedFiles().mid(0, 1);
            request.FilterIndex = filters.indexOf(dialog.selectedNameFilter()) + 1;
        }
    }
    for (QString& path : chosen)
        path = WithDefaultExt(path, request.DefaultExt);
    if ((request.Flags & cdlOFNPathMustExist) && !chosen.isEmpty() && !QFileInfo(chosen.first()).absoluteDir().exists())
        chosen.clear();
    return Finish(request, chosen, false);
}

}  // namespace FileDialogs
