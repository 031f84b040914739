/*
 * Holds icons in insertion order under unique keys and supplies icons for file types on demand.
 * Lookups by key go through Index, a linear search whose 0 means absent, so Icon(key) yields a
 * null icon for an unknown key. FileTypeKey uses the list as a cache: it asks the desktop for an
 * icon only when the key is new.
 */
#include "platform/ui/ImageList.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStyle>

ImageList::ImageList(QObject* parent) : QObject(parent) {}

ImageList* ImageList::CreateFileTypeList(QObject* parent) {
    auto* list = new ImageList(parent);
    QIcon unknown;
    QIcon document;
    // Icons are fetched only under a QApplication; otherwise both keys are still added, with null
    // icons, at indexes 1 and 2.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QFileIconProvider provider;
        unknown = provider.icon(QAbstractFileIconProvider::File);
        document = QIcon::fromTheme(QStringLiteral("x-office-document"));
        if (unknown.isNull())
            unknown = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        if (document.isNull())
            document = QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    }
    list->Add(QStringLiteral("UNKNOWN"), unknown);
    list->Add(QStringLiteral("DOCUMENT"), document);
    return list;
}

int ImageList::Add(const QString& key, const QIcon& icon) {
    if (key.isEmpty() || Exists(key))
        return 0;
    entries_.append({key, icon});
    // The new entry is last, so the count is its 1-based index.
    return Count();
}

bool ImageList::Exists(const QString& key) const { return Index(key) > 0; }

int ImageList::Index(const QString& key) const {
    if (key.isEmpty())
        return 0;
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].key == key)
            return i + 1;
    return 0;
}

QString ImageList::Key(int index) const { return index >= 1 && index <= Count() ? entries_[index - 1].key : QString(); }

QIcon ImageList::Icon(const QString& key) const { return Icon(Index(key)); }

QIcon ImageList::Icon(int index) const { return index >= 1 && index <= Count() ? entries_[index - 1].icon : QIcon(); }

bool ImageList::Remove(const QString& key) {
    const int index = Index(key);
    if (index == 0)
        return false;
    // Later entries move down by one, so indexes kept from before a removal may no longer match.
    entries_.removeAt(index - 1);
    return true;
}

void ImageList::Clear() { entries_.clear(); }

QString ImageList::FileTypeKey(const QString& filePath) {
    const QFileInfo info(filePath);
    // The extension names the picture; a name without one stands for itself.
    const QString key = (info.fileName().contains(u'.') ? info.suffix() : info.fileName()).toUpper();
    // "a.tar.gz" gives "GZ" and "readme" gives "README"; a name ending in a dot has an empty
    // suffix and stops here.
    if (key.isEmpty())
        return QString();
    // This comes before the file check, so a known type is answered even for a file that does not
    // exist.
    if (Exists(key))
        return key;
    if (!info.isFile() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QString();
    QFileIconProvider provider;
    const QIcon icon = provider.icon(info);
    if (icon.isNull())
        return QString();
    Add(key, icon);
    return key;
}
