#pragma once
// The frame shared by the document-file checkers (index, report, drawing, survey and survey-result
// files): loading the management file, the DTD version test, turning failed rules into findings,
// the settings reader and the element rule that every section check follows.
#include "datacheck/engine/CErrorLogs.h"
#include "datacheck/engine/CFile.h"
#include "datacheck/engine/CheckerInterfaces.h"
#include "platform/xml/DvXml.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace DvDCD2 {

class ICheckOwner;

// A checker's settings by ASCII name. The checks ask for them by literal names, several times a
// record: an answer is kept by the name's address too, which spares hashing the name at each
// question (hashing a short name costs more than the rest of a lookup).
class CheckSettingTable {
public:
    void Clear() {
        m_byName.clear();
        m_byAddress.clear();
    }
    void Set(const QByteArray& name, bool on) {
        m_byName.insert(name, on);
        m_byAddress.clear();
    }
    bool Value(const char* name) const {
        const auto kept = m_byAddress.constFind(name);
        if (kept != m_byAddress.constEnd())
            return kept.value();
        const bool on = m_byName.value(QByteArray::fromRawData(name, qstrlen(name)), false);
        m_byAddress.insert(name, on);
        return on;
    }

private:
    QHash<QByteArray, bool> m_byName;
    mutable QHash<const char*, bool> m_byAddress;
};

class CCheckXMLDom : public ICheckXMLDom {
public:
    CCheckXMLDom();

    void SetOwner(ICheckOwner* owner) override { m_owner = owner; }
    ICheckOwner* Owner() const { return m_owner; }
    void SetCheckWizard(bool wizard) override { m_checkWizard = wizard; }
    bool CheckWizard() const { return m_checkWizard; }
    void SetStandardType(qint32 code) override { m_standardType = code; }
    qint32 StandardType() const { return m_standardType; }
    void SetFileName(const QString& path) override;
    QString FileName() const { return m_fileName; }
    void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) override { m_errorLogs = logs; }
    std::shared_ptr<CErrorLogs> ErrorLogs() const { return m_errorLogs; }
    void SetNoMessage(bool value) { m_noMessage = value; }
    bool NoMessage() const { return m_noMessage; }
    bool AbortFlag() const { return m_abortFlag; }
    void Abort() { m_abortFlag = true; }
    void SetIgnoreAll(bool value) override { m_ignoreAll = value; }
    bool IgnoreAll() const override { return m_ignoreAll; }
    void SetDateMin(qint32 yyyymmdd) override { m_dateMin = yyyymmdd; }
    void SetDateMax(qint32 yyyymmdd) override { m_dateMax = yyyymmdd; }
    qint32 DateMin() const override { return m_dateMin; }
    qint32 DateMax() const override { return m_dateMax; }
    QString StandardTypeName() const { return m_standardTypeName; }

    // The start of every check: load, settings, the walk. False when the file is missing or
    // cannot be parsed (its finding is added).
    bool Check() override;

    // Reads a date written yyyy-mm-dd or yyyy/mm/dd (month and day of one or two digits) that is a
    // real day, as yyyymmdd; false for any other text.
    static bool ReadDate(const QString& text, qint32& yyyymmdd);
    // The leading number of a text, rounded to a whole number (0 when there is none).
    static qint64 LeadingNumber(const QString& text);
    // The last-modified day of a file as yyyymmdd; 0 when it cannot be read.
    static qint32 LastModifiedYmd(const QString& path);
    // The most findings one file gives; the one that reaches it says that the rest were left out, so
    // that a hostile file cannot fill the memory with findings. 100,000 unless set; 0 restores that.
    static void SetFindingLimit(qint32 limit);

protected:
    struct ItemTag {
        qint32 tag = 0;
        qint32 sub = 0;
    };
    // What a class tells the frame about itself.
    virtual QString RootName() const = 0;
    virtual QString VersionText() const = 0;
    virtual bool IsVersionCode(qint32 code) const = 0;
    virtual qint32 FileTag() const = 0;
    // The category of an item; items the table does not list go to the file-level category.
    virtual bool LookupItem(qint32 item, ItemTag& tag) const = 0;
    // The finding's ErrInfoID for an item (the index classes: the item; the others: the ordinal
    // of the current record).
    virtual qint32 InfoIdOf(qint32 item) const { return item; }
    virtual void ReadCheckSettings() = 0;
    virtual void CheckRoot(const DvXml::Node& root) = 0;
    // The contents-check setting of the class.
    virtual bool ContentsCheck() const = 0;

    // Loads the file into doc; adds the load finding and gives false when it fails.
    bool LoadDocument(DvXml::Document& doc);
    void CheckXMLDocument(const DvXml::Document& doc);
    void CheckDTDVersion(const DvXml::Node& root);

    void AddItemFinding(qint32 errType, const QString& message, qint32 item);
    void AddMaskFindings(qint32 mask, qint32 item);
    void AddUnknownTagFinding(const QString& tagName);
    // A free-text finding straight into the collection.
    void AddFinding(qint32 tag, qint32 sub, qint32 info, const QString& text);
    static bool HasEmptyItem(const QStringList* list);

    // Settings: a group of values with their defaults. The switch value lives in "xmlchkd"; with
    // it on the first group takes its standard values, else it is read with them as defaults.
    struct Setting {
        const char* name;
        qint32 value;
    };
    // unconvertibleSwitchOn: how a stored switch that is no number or Boolean counts.
    void ReadSettings(const QString& section, const QString& switchName, std::initializer_list<Setting> first,
                      std::initializer_list<Setting> second, bool unconvertibleSwitchOn = true);
    bool S(const char* name) const { return m_settings.Value(name); }
    bool AnyOf(std::initializer_list<const char*> names) const;
    bool SwitchOn(const QString& switchName, bool unconvertibleOn = true) const;

    // The children of a section, collected by the element rule: unknown names are reported at
    // once; handlers of sub-sections run as the walk meets them.
    // A section holds a handful of names: they are looked up in a short list, not hashed.
    struct Walk {
        struct Entry {
            QString name;
            int count = 0;
            QString text;         // the last occurrence
            bool listed = false;  // met as a known name (not only by a handler)
            QStringList texts;    // every occurrence in order
        };
        std::vector<Entry> entries;
        const Entry* Find(const QString& name) const {
            for (const Entry& e : entries) {
                if (e.name == name)
                    return &e;
            }
            return nullptr;
        }
        Entry& At(const QString& name) {
            for (Entry& e : entries) {
                if (e.name == name)
                    return e;
            }
            entries.push_back({name, 0, QString(), false, {}});
            return entries.back();
        }
        int Count(const QString& name) const {
            const Entry* e = Find(name);
            return e ? e->count : 0;
        }
        QString Text(const QString& name) const {
            const Entry* e = Find(name);
            return e ? e->text : QString();
        }
        // Sets the text of a name its handler took.
        void SetText(const QString& name, const QString& text) { At(name).text = text; }
        const QStringList* List(const QString& name) const {
            const Entry* e = Find(name);
            return e && e->listed ? &e->texts : nullptr;
        }
    };
    using Handlers = QList<std::pair<QString, std::function<void(const DvXml::Node&)>>>;
    Walk Collect(const DvXml::Node& section, const QStringList& known, const Handlers& handlers = {});

    // Judging one element by the rule; false when a missing or multiple finding was made.
    bool JudgeSingle(const Walk& w, const QString& name, bool required, int stringClass, qint32 bytes, qint32 item,
                     bool multipleTest = true);
    void JudgeList(const Walk& w, const QString& name, bool required, int stringClass, qint32 bytes, qint32 item);
    // A sub-section: missing when none and missingWhen; multiple when several and multipleWhen.
    void JudgeSection(const Walk& w, const QString& name, bool missingWhen, bool multipleWhen, qint32 item);
    void CharacterCheck(const QString& text, int stringClass, qint32 bytes, qint32 item);
    // The software section of a management file: name, version, maker, the maker's contact (of
    // contactBytes) and the maker's tag, none required, items firstItem onwards.
    void CheckXMLDocSoftwareInfo(const DvXml::Node& node, qint32 firstItem, qint32 contactBytes = 254);
    // With the contents check, the characters of each maker's tag the walk found ("ソフトメーカ用TAG").
    void CheckMakerTags(const Walk& w, qint32 bytes, qint32 item);

    // Files named by the management file.
    // The path of the file an element names: in the wizard setting the folder joined with the
    // element's text (empty when the name would leave the folder); else the source path that the
    // check copy wrote as the element's first comment. Empty for a missing node or one without
    // children.
    QString NamedFilePath(const DvXml::Node& node, const QString& folder) const;
    // Adds a file to a list; a name already listed adds nothing.
    static CFiles::Record AddListedFile(CFiles& files, const QString& path);
    // Finds a listed file: in the wizard setting through the disc prompt (its answers), else 1 when
    // it exists (path becomes the path on disk) and 2 when not.
    qint32 LocateFile(QString& path, bool useIgnoreAll = true);
    // A listed file found for its own checks (path: where it is), passed over, or the reading broken off.
    enum class Located {
        Found,
        Skipped,
        Stopped
    };
    // Finds a listed file, with the findings of a file not found: after "ignore all" the finding
    // missingTag/missingSub "<missingLabel> 'name' が見つかりません。", else the prompt's answers as
    // findings under promptTag that name the file as labelled.
    Located LocateListedFile(const CFile& file, QString& path, qint32 missingTag, qint32 missingSub,
                             const QString& missingLabel, qint32 promptTag, const QString& labelled);
    // True when a readable day lies outside the work period (a bound of 0 or less sets no limit).
    bool OutsidePeriod(qint32 yyyymmdd) const;
    // The content check of one file, its results turned into findings. labelled is the file's
    // label with its name in brackets.
    void CheckFileContents(const QString& path, const QString& labelled, qint32 tag, qint32 sub, qint32 info);

    static QString Missing(const QString& name) { return name + QStringLiteral("を記入して下さい。"); }
    static QString Multiple(const QString& name) { return name + QStringLiteral("が複数記入されています。"); }
    static QString InterruptedNote() {
        return QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。");
    }

    ICheckOwner* m_owner = nullptr;
    bool m_checkWizard = false;
    qint32 m_standardType = 0;
    QString m_fileName;
    QString m_folder;
    std::shared_ptr<CErrorLogs> m_errorLogs;
    bool m_noMessage = false;
    bool m_abortFlag = false;
    bool m_ignoreAll = false;
    qint32 m_dateMin = -99999999;
    qint32 m_dateMax = 99999999;
    QString m_standardTypeName;
    CheckSettingTable m_settings;

private:
    // False once this file's findings reached the limit (the closing finding is added then).
    bool RoomForFinding();
    qint32 m_findingsBefore = 0;
};

}  // namespace DvDCD2
