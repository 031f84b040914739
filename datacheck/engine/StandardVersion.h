#pragma once
// The guideline editions of a delivery medium, learnt from the DTD names in the document-type
// declarations of its management files.
#include "platform/xml/DvXml.h"

#include <QList>
#include <QString>

#include <future>
#include <thread>

namespace DvDCD2 {

struct AppliedStandards {
    qint32 IndexC = 0;
    qint32 IndexD = 0;
    qint32 Photo = 0;
    qint32 Drawing = 0;
    qint32 DrawingS = 0;
    qint32 DrawingF = 0;
    qint32 Survey = 0;
    qint32 Boring = 0;
};

class StandardVersion {
public:
    StandardVersion() = default;
    ~StandardVersion() {
        WaitPhotoAhead();
        WaitDrawingAhead();
    }
    StandardVersion(const StandardVersion&) = delete;
    StandardVersion& operator=(const StandardVersion&) = delete;

    QString Path() const { return QString(); }
    qint32 IndexC() const { return m_std.IndexC; }
    void SetIndexC(qint32 v) { m_std.IndexC = v; }
    qint32 IndexD() const { return m_std.IndexD; }
    void SetIndexD(qint32 v) { m_std.IndexD = v; }
    qint32 Photo() const {
        SettlePhoto();
        return m_std.Photo;
    }
    // The photo code Photo() gives should the photo file load, without waiting for a parse started
    // ahead that still learns whether it does. With no such parse running it is Photo() itself.
    qint32 PhotoIfItLoads() const;
    void SetPhoto(qint32 v) {
        m_photoPending.clear();
        m_std.Photo = v;
    }
    // The photo code to use when the files leave it at 1 or below.
    void SetPhotoFallback(qint32 v);
    // For a run that asks for the photo code after its other checks: the photo file's owed parse
    // starts now on a helper thread, so that the code is ready by then.
    void SettlePhotoAhead();
    // For a run whose photo check reads the photo file through on its own: that read tells whether
    // the file loads (PhotoFileRead), so the owed parse is not made beside it. Until the check says,
    // PhotoIfItLoads gives the code the file's head names.
    void LeavePhotoToItsCheck() { m_photoLeftToCheck = true; }
    // The photo check read the file at path through, or found it unreadable (!loads): the photo code
    // settles by that where it is the file whose parse is owed, with no parse of its own. A read of
    // another file, or one a handler stopped, says nothing of it.
    void PhotoFileRead(const QString& path, bool loads) const;
    // Waits for a parse started ahead, so that no helper thread outlives the run that started it.
    void WaitPhotoAhead() const;
    qint32 Drawing() const {
        SettleDrawing();
        return m_std.Drawing;
    }
    void SetDrawing(qint32 v) {
        SettleDrawing();
        m_std.Drawing = v;
    }
    // The drawing code to use when the files leave it at 1 or below.
    void SetDrawingFallback(qint32 v);
    // Waits for the drawing file's parse started ahead.
    void WaitDrawingAhead() const;
    // Waits for the parses started ahead; the drawing code is settled, its parse given to the share.
    void FinishAhead() const {
        WaitPhotoAhead();
        SettleDrawing();
    }
    qint32 DrawingS() const { return m_std.DrawingS; }
    void SetDrawingS(qint32 v) { m_std.DrawingS = v; }
    qint32 DrawingF() const { return m_std.DrawingF; }
    void SetDrawingF(qint32 v) { m_std.DrawingF = v; }
    qint32 Survey() const { return m_std.Survey; }
    void SetSurvey(qint32 v) { m_std.Survey = v; }
    qint32 Boring() const { return m_std.Boring; }
    void SetBoring(qint32 v) { m_std.Boring = v; }
    AppliedStandards Standards() const {
        SettlePhoto();
        SettleDrawing();
        return m_std;
    }
    qint32 ErrNumber() const { return 0; }
    QString ErrDescription() const { return QString(); }
    QString ErrSource() const { return QString(); }

    // Reads the declarations of the medium's management files and sets the codes they name.
    // Nothing is reported: what cannot be read leaves the codes as they were.
    void GetVersion(const QString& folder);

    // A management file whose declaration names its kind's root but a DTD of no edition this
    // program knows (a later edition): its checks would misread it.
    struct UnknownEdition {
        QString file;  // the file's name ("INDEX_D.XML")
        QString dtd;   // the DTD it names
        qint32 tag;    // the finding tag of its kind
    };
    QList<UnknownEdition> UnknownEditions() const { return m_unknown; }

private:
    enum class Table {
        Index,
        Photo,
        Drawing,
        Geology,
        Survey
    };
    // Hands the file's first document type to the table; false when the file fails to load.
    bool ReadFile(const QString& path, Table table);
    // A photo file whose head names a known edition only counts once the whole file is known to
    // load; that parse waits until the photo code is asked for (a check without the photo file's
    // check never asks).
    void SettlePhoto() const;
    void SettlePhotoAs(bool loads) const;
    // A drawing file whose head names its edition is parsed on a helper thread while the run goes on:
    // the code the head names counts once the file is known to load, and the parse goes to the run's
    // share for the drawing check, at the first question for the drawing code. False where the head
    // leaves the edition open (the file is then parsed at once).
    bool StartDrawingAhead(const QString& path);
    void SettleDrawing() const;

    mutable AppliedStandards m_std;
    mutable QString m_photoPending;                           // the photo file whose parse is still owed
    qint32 m_photoPendingCode = 0;                            // the code its head names
    mutable std::future<bool> m_photoLoads;                   // whether it loads, from a parse started ahead
    mutable std::thread m_photoParse;                         // the thread of that parse
    bool m_photoLeftToCheck = false;                          // the photo check's read settles it
    mutable qint32 m_drawingPendingCode = 0;                  // the code the drawing file's head names
    mutable std::future<DvXml::SharedParse> m_drawingParsed;  // its parse started ahead
    mutable std::thread m_drawingParse;                       // the thread of that parse
    qint32 m_drawingFallback = 0;
    mutable bool m_hasDrawingFallback = false;
    qint32 m_photoFallback = 0;
    bool m_hasPhotoFallback = false;
    QList<UnknownEdition> m_unknown;
};

}  // namespace DvDCD2
