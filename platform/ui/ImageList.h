#pragma once
// A keyed list of pictures shared by list views, tree views and tool bars. Keys are exact texts
// (letter case counts); indexes count from 1. A duplicate or empty key is refused quietly.
#include <QIcon>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

class ImageList : public QObject {
    Q_OBJECT

public:
    explicit ImageList(QObject* parent = nullptr);

    // The image list of file-type pictures: "UNKNOWN" (a file without a picture of its own) and
    // "DOCUMENT" (a document entry) exist from the start; pictures of file types are added at run time.
    static ImageList* CreateFileTypeList(QObject* parent = nullptr);

    // Adds a picture; returns its index (from 1), 0 when the key is empty or taken.
    int Add(const QString& key, const QIcon& icon);
    bool Exists(const QString& key) const;
    int Index(const QString& key) const;   // 0 when absent
    QString Key(int index) const;          // "" when out of range
    QIcon Icon(const QString& key) const;  // a null icon when absent
    QIcon Icon(int index) const;
    int Count() const { return static_cast<int>(entries_.size()); }
    bool Remove(const QString& key);
    void Clear();
    QSize ImageSize() const { return size_; }
    void SetImageSize(const QSize& size) { size_ = size; }

    // The picture of a file's type, keyed by the upper-case extension ("PDF"; a name without "." is its
    // own key): when the list has none, the desktop's icon of that file is added under that key. One
    // picture so stands for every file of the extension. Returns the key; "" when the key is new and the
    // file is missing or no picture can be had (the caller then shows its default entry).
    QString FileTypeKey(const QString& filePath);

private:
    struct Entry {
        QString key;
        QIcon icon;
    };
    QList<Entry> entries_;
    QSize size_{16, 16};
};
