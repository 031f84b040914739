#pragma once
// The photograph management file PHOTO.XML of the 2004 and 2006 editions (photo codes 5 and 9): every
// photo marked for export in the order of the photo folder tree, with its reference drawings; the
// writer decides itself on which medium each photo and its drawings go.
#include "xmltools/export/ExportWriterBase.h"
#include "xmltools/export/mdlKanriGrid.h"

#include <QHash>
#include <QSet>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace DvXMLD2 {

class CExportXMLPHOTO_03 : public ExportWriterBase {
    Q_OBJECT
public:
    CExportXMLPHOTO_03();

    qint64 FirstMediaSize() const override { return m_firstMediaSize; }
    void SetFirstMediaSize(qint64 v) override { m_firstMediaSize = qMax<qint64>(0, v); }
    qint64 MediaSize() const override { return m_mediaSize; }
    void SetMediaSize(qint64 v) override { m_mediaSize = qMax<qint64>(0, v); }
    qint64 UseSpace() const override { return m_useSpace; }
    qint32 NeedMediaCount() const override { return m_needMediaCount; }
    bool ExportPhoto04DTD() const override { return m_photo04; }
    void SetExportPhoto04DTD(bool v) override { m_photo04 = v; }

    bool CreateXMLDoc() override;
    bool SaveXMLDoc(const QString& fileName) override;
    bool IsSavedAs(const QString& fileName) const override;
    bool UpdateXMLMediaNo() override;
    // Whether the writer writes PHOTO.XML for the photo database: a photo marked for export lies in the
    // folder tree it walks. The index names the photo folder only then.
    static bool DeliversPhotos(dao::Database& db);

protected:
    // What the editions differ in: the root's version, the sections before the photos, each photo's
    // element and the medium message.
    virtual QString RootVersion() const;
    virtual void BuildHead(dao::Database& db, DvXml::Node root);
    virtual DvXml::Node BuildPhotoInfo(dao::Database& db, qint32 id);
    virtual void NoRoom();
    mdlKanriGrid::Grid m_grid;  // the work grid of the management-value tables

    // The photographs' rows, read once for the whole file: a row's fields by lower-case name.
    struct PhotoRecord {
        QHash<QString, QVariant> Values;
        QVariant Raw(const char* field) const { return Values.value(QString::fromLatin1(field).toLower()); }
        // The field as text (Null: empty), through the task's conversion when converted is set.
        QString Text(const char* field, bool converted = true) const;
    };
    void ReadPhotoRows(dao::Database& db);
    const PhotoRecord& Photo(qint32 id) const;
    const QList<PhotoRecord>& Drawings(qint32 id) const;
    QStringList DrawingNotes(qint32 id, qint32 drawing) const;
    QHash<qint32, PhotoRecord> m_photos;
    QHash<qint32, QList<PhotoRecord>> m_drawings;
    QHash<QPair<qint32, qint32>, QStringList> m_drawingNotes;
    QHash<QString, QHash<qint32, QStringList>> m_notes;
    // The non-empty converted notes of a note table for a photo (and a drawing position).
    QStringList Notes(dao::Database& db, const QString& table, qint32 id, qint32 drawing = 0);
    // The work-kind section of a photograph (both editions write it alike).
    DvXml::Node BuildCategory(dao::Database& db, qint32 id, const PhotoRecord& photo);

private:
    // Walks the photos marked for export in the order of the folder tree (the roots by their order,
    // each with its subtree first), handing visit each photo's id until it answers false. False when
    // a folder or photo query failed.
    static bool WalkExportedPhotos(dao::Database& db, const std::function<bool(qint32)>& visit);
    qint64 SizeInUnits(const QString& path, qint64 unit) const;
    QString SaveSettings() const;
    // A finding for each photograph marked for export that the walk did not reach (visited holds those
    // it did): it stands in no folder, or in one the medium's tree leaves out.
    void NoteLeftOut(dao::Database& db, const QSet<qint32>& visited);

    // The size of the file the last save wrote, with the settings it was written with, while the
    // document is unchanged: the media assignment takes the XML file's size from it instead of
    // writing the file once more.
    qint64 m_savedSize = -1;
    QString m_savedWith;
    QString m_savedPath;

    qint64 m_firstMediaSize = 1000000000000LL;
    qint64 m_mediaSize = 1000000000000LL;
    qint64 m_useSpace = 0;
    qint32 m_needMediaCount = 0;
    bool m_photo04 = false;
};

// The photograph management file of the 2002 edition (every photo code other than 5 and 9): a
// software block, an optional construction block, MIME types and reserve texts for every group.
class CExportXMLPHOTO_02 : public CExportXMLPHOTO_03 {
    Q_OBJECT
public:
    QString MediaInfo() const override { return m_mediaInfo; }
    void SetMediaInfo(const QString& v) override { m_mediaInfo = v; }
    bool Portal() const override { return m_portal; }
    void SetPortal(bool v) override { m_portal = v; }
    void SetExportStyleSheet(bool) override {}
    void SetExportPhoto04DTD(bool) override {}
    bool SaveXMLDoc(const QString& fileName) override;

protected:
    QString RootVersion() const override { return QStringLiteral("02"); }
    void BuildHead(dao::Database& db, DvXml::Node root) override;
    DvXml::Node BuildPhotoInfo(dao::Database& db, qint32 id) override;
    void NoRoom() override;

private:
    static QString Mime(const QString& stored, const QString& fileName);
    QString m_mediaInfo;
    bool m_portal = false;
};

}  // namespace DvXMLD2
