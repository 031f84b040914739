#pragma once
// The photograph checkers of PHOTO.XML, shared by the 02 edition (CCheckXMLPhoto2) and the 03/04
// editions (CCheckXMLPhoto3): the walk of the file, the base-information and software sections,
// each photo record, and the checks of the photo and reference-drawing files it names.
#include "datacheck/doccheck/ListedFileLooks.h"
#include "datacheck/engine/CErrorLogs.h"
#include "datacheck/engine/CPicInfo2.h"
#include "datacheck/engine/CheckerInterfaces.h"
#include "datacheck/engine/ImageControl.h"
#include "platform/xml/DvXmlLegacy.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace DvDCD2 {

class ICheckOwner;

class CCheckXMLPhoto : public ICheckXMLPhoto {
public:
    void SetOwner(ICheckOwner* owner) override { m_owner = owner; }
    ICheckOwner* Owner() const { return m_owner; }
    void SetXMLFileOnly(bool value) override { m_xmlFileOnly = value; }
    bool XMLFileOnly() const { return m_xmlFileOnly; }
    void SetPhotoFile(const QString& path) override;
    QString PhotoFile() const { return m_photoFile; }
    void SetIgnoreAll(bool value) override { m_ignoreAll = value; }
    bool IgnoreAll() const override { return m_ignoreAll; }
    void SetKojiBeginDate(qint32 yyyymmdd) override { m_kojiBeginDate = yyyymmdd; }
    void SetKojiEndDate(qint32 yyyymmdd) override { m_kojiEndDate = yyyymmdd; }
    void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) override { m_errorLogs = logs; }
    std::shared_ptr<CErrorLogs> ErrorLogs() const { return m_errorLogs; }
    void SetCheckWizard(bool wizard) override { m_checkWizard = wizard; }
    void SetStandardType(qint32 code) override { m_standardType = code; }
    qint32 StandardType() const { return m_standardType; }
    std::shared_ptr<CPicInfo2s> PicInfoDt() const override { return m_picInfoDt; }
    qint32 NeedMediaCount() const { return m_needMediaCount; }
    void SetNoMsgBox(bool value) { m_noMsgBox = value; }
    bool NoMsgBox() const { return m_noMsgBox; }
    void SetImportBusy(bool value) { m_importBusy = value; }
    bool ImportBusy() const { return m_importBusy; }
    void SetSaveFolder(const QString& folder) { m_saveFolder = folder; }
    QString SaveFolder() const { return m_saveFolder; }
    // A photo file of at least this many bytes is parsed on a helper thread beside the checks of its
    // records; for a smaller one the thread would cost more than it saves. It runs beside the run's
    // other helpers (the first parse of the photo file, the looks at its files), so it pays only
    // where four CPUs or more are there to run them all. Negative: never.
    static constexpr qint64 kReadAheadBytes = qint64(2) << 20;
    static constexpr int kReadAheadProcessors = 4;
    void SetReadAheadFrom(qint64 bytes) { m_readAheadFrom = bytes; }
    void SetEditionStands(EditionStands stands) override { m_editionStands = std::move(stands); }
    bool EditionRefused() const override { return m_editionRefused; }
    void SetLeaveUnreadable(bool leave) override { m_leaveUnreadable = leave; }
    bool UnreadableLeft() const override { return m_unreadableLeft; }
    void SetWorkPeriodSource(std::function<bool(qint32*, qint32*)> source) override {
        m_workPeriodSource = std::move(source);
    }

    bool CheckXML() override;

protected:
    explicit CCheckXMLPhoto(bool edition03);

    bool Check_XMLDocBaseInfo(const DvXml::LegacyElement& section);
    bool Check_XMLDocSoftInfo(const DvXml::LegacyElement& section);
    bool Check_XMLDocPicInfo(const DvXml::LegacyElement& record);

private:
    bool RunCheck();
    bool CheckListedFiles();
    // The photo folder as the file found at path tells it (its folder's folder).
    void TakeFolderOf(const QString& path);
    // The work period in m_kojiBeginDate and m_kojiEndDate, from its source when one is set; false when
    // the run ended before it knew the period.
    bool WorkPeriodKnown();
    // Notes a serial number (digits only): false when it was met before.
    bool NewSerial(const QString& digits);
    void ClearSerials();
    // A listed file's name below the photo folder ("PIC/" or "DRA/" and its name; empty for none).
    // A file the records name: listed once, its name compared without regard to case.
    struct ListedFile {
        QString FileName;
        qint32 PhotoID = 0;
        bool DraFlag = false;
    };
    // Lists the file (and hands it to the looks) unless a file of its name is listed; an empty name
    // is listed each time.
    void ListOnce(const QString& name, qint32 photoId, bool drawing);
    void ClearFiles();
    static QString RelativeName(const ListedFile& file);
    // The file, just listed, handed to the looks made ahead of the file checks.
    void ListFile(const ListedFile& file);
    // The checks of a file found on the medium; head, when given, is the file's head read before.
    void CheckFoundFile(const ListedFile& file, const QString& path, const QString& kind, const ImageHead* head);
    // The rule mask of a text added bit by bit; keepNotEntered leaves bit 1 in.
    qint32 AddMask(qint32 tag, qint32 sub, qint32 info, qint32 mask, bool keepNotEntered = false);
    void AddMessage(qint32 tag, qint32 sub, qint32 info, const QString& text);
    QString Section() const;
    bool Setting(const char* name, qint32 defaultValue) const;
    static QString FirstChildText(const DvXml::LegacyElement& element);
    // Walks the elements of a section: an unknown tag gets its message under tag, a known one is
    // counted and handed to visit with its place in names. The counts, by place.
    QVector<int> CountElements(const DvXml::LegacyElement& section, const QStringList& names, qint32 tag,
                               const std::function<void(int, const DvXml::LegacyElement&)>& visit);
    // An element found more than once gets its message under tag.
    void ReportDuplicates(const QVector<int>& counts, const QStringList& names, qint32 tag);
    bool Cancelled();
    void Status(const QString& first, const QString& second);
    void Progress(float value);
    // True when a record's or file's report (its status line, the progress and the cancel question)
    // is due: the first, then one each 100 ms, so that many photographs cost checking, not reporting.
    bool ReportDue();

    bool m_03;
    ICheckOwner* m_owner = nullptr;
    QElapsedTimer m_lastReport;
    mutable QHash<QByteArray, bool> m_settings;  // Setting's answers, by name and default
    // The record checks' settings, in the order they are read at the first record.
    struct RecordSettings {
        bool Content, Bunrui, BunruiData, Kubun, KubunData, FolderData, Title, Place, DateData, Value, DraTitle,
            FileType, Pixels;
    };
    std::optional<RecordSettings> m_recordSettings;
    bool m_reportRecord = true;  // the record being read reports
    bool m_xmlFileOnly = false;
    QString m_photoFile;
    QString m_folder;
    bool m_ignoreAll = false;
    qint32 m_kojiBeginDate = 0;
    qint32 m_kojiEndDate = 0;
    std::function<bool(qint32*, qint32*)> m_workPeriodSource;
    std::shared_ptr<CErrorLogs> m_errorLogs = std::make_shared<CErrorLogs>();
    bool m_checkWizard = false;
    qint32 m_standardType = 0;
    std::shared_ptr<CPicInfo2s> m_picInfoDt;
    // The files listed, and their places there by name (in lower case, a character at a time): a
    // large medium's names are kept once.
    struct FoldedHash {
        const std::vector<ListedFile>* files;
        size_t operator()(qint32 place) const;
    };
    struct FoldedEqual {
        const std::vector<ListedFile>* files;
        bool operator()(qint32 a, qint32 b) const;
    };
    std::vector<ListedFile> m_files;
    std::unordered_set<qint32, FoldedHash, FoldedEqual> m_fileNames{0, FoldedHash{&m_files}, FoldedEqual{&m_files}};
    std::unique_ptr<ListedFileLooks> m_looks;  // the files' joins and heads, made ahead
    qint64 m_readAheadFrom = QThread::idealThreadCount() >= kReadAheadProcessors ? kReadAheadBytes : -1;
    EditionStands m_editionStands;
    bool m_editionRefused = false;
    bool m_leaveUnreadable = false;
    bool m_unreadableLeft = false;
    // The serial numbers met so far: a number as its value and count of digits, a longer one as its text.
    QSet<qint64> m_serialNumbers;
    QSet<QString> m_serialTexts;
    qint32 m_recordNo = 0;
    qint32 m_needMediaCount = 0;
    // File-check settings, read once per run.
    bool m_fileType = true;
    bool m_pixels = false;
    double m_pixelsData = 80;
    bool m_draPixels = false;
    bool m_dateCheck = false;
    bool m_noMsgBox = false;
    bool m_importBusy = false;
    QString m_saveFolder;
};

}  // namespace DvDCD2
