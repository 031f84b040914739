#pragma once
// The frame of the geology checkers (BORING.XML, COREPIC.XML, GRNDTST.XML, STLIST.XML,
// OTHRFLS.XML and the boring exchange data files): the member set the driver sets, the walk of a
// management file (load, DTD version, root sections with the cancel question after each), the
// element rule every main section follows, the comment and software sections, and the lookup,
// date and content tests of the files a management file names.
//
// A class tells the frame its shape (tags, names, section procedures) and its named-file pass;
// the element rules of its sections are tables of ItemRule, walked by WalkItems. Findings only
// ever go into ErrorLogs: CheckXML answers false solely to stop the whole run (the owner's
// cancel, a wrong DTD version, an unreadable file, a cancelled disc prompt).
#include "datacheck/engine/CheckErrTag.h"
#include "datacheck/engine/CErrorLogs.h"
#include "datacheck/engine/CheckerInterfaces.h"
#include "platform/xml/DvXmlLegacy.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace DvDCD2 {

class ICheckOwner;

// The report categories (finding tags) of the geology files.
// The finding categories of the geology files, by the names of the engine's table.
namespace GeologyTag {
enum : qint32 {
    BoringFile = CheckErrTag::BoringGeneral,
    CorePicFile = CheckErrTag::CorePicGeneral,
    GrndTstFile = CheckErrTag::GrndTstGeneral,
    StListFile = CheckErrTag::StListGeneral,
    OthrFlsFile = CheckErrTag::OthrFlsGeneral,
    BoringSoftInfo = CheckErrTag::BoringSoftware,
    BoringInfo = CheckErrTag::BoringInfo,
    BoringComment = CheckErrTag::BoringComment,
    BedFile = CheckErrTag::BoringExchangeFirst,  // the exchange file itself, its title, its cores
    BedTitle = CheckErrTag::BoringExchangeFirst + 1,
    BedCore = CheckErrTag::BoringExchangeLast,
    BoringLog = CheckErrTag::BoringLog,
    BoringSimpleLog = CheckErrTag::BoringSimpleLog,
    CorePicSoftInfo = CheckErrTag::CorePicSoftware,
    CorePicInfo = CheckErrTag::CorePicInfo,
    CorePicComment = CheckErrTag::CorePicComment,
    GrndTstSoftInfo = CheckErrTag::GrndTstSoftware,
    GrndTstInfo = CheckErrTag::GrndTstInfo,
    GrndTstComment = CheckErrTag::GrndTstComment,
    StListTitle = CheckErrTag::StListTitle,
    StListTest = CheckErrTag::StListTest,
    StListComment = CheckErrTag::StListComment,
    OthrFlsSoftInfo = CheckErrTag::OthrFlsSoftware,
    OthrFlsInfo = CheckErrTag::OthrFlsInfo,
    OthrFlsComment = CheckErrTag::OthrFlsComment,
    DataSheetFirst = CheckErrTag::DataSheetFirst,  // a data sheet files under 94 + its kind
};
}  // namespace GeologyTag

class CCheckXMLGeology : public ICheckXMLGeology {
public:
    // Shown when the document object cannot be made; our document always can, so the text only
    // stays defined for the classes that name it.
    static QString CannotCreateDocumentText() {
        return QStringLiteral("XML ドキュメントを作成できません。データチェックを中止します。");
    }

    void SetOwner(ICheckOwner* owner) override { m_owner = owner; }
    ICheckOwner* Owner() const { return m_owner; }
    void SetCheckWizard(bool wizard) override { m_checkWizard = wizard; }
    void SetNoMsgBox(bool value) { m_noMsgBox = value; }
    bool NoMsgBox() const { return m_noMsgBox; }
    void SetImportBusy(bool value) { m_importBusy = value; }
    bool ImportBusy() const { return m_importBusy; }
    void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) override { m_errorLogs = logs; }
    std::shared_ptr<CErrorLogs> ErrorLogs() const { return m_errorLogs; }
    void SetXMLFile(const QString& path) override;
    QString XMLFile() const { return m_xmlFile; }
    void SetXMLFileOnly(bool value) override { m_xmlFileOnly = value; }
    bool XMLFileOnly() const { return m_xmlFileOnly; }
    void SetIgnoreAll(bool value) override { m_ignoreAll = value; }
    bool IgnoreAll() const override { return m_ignoreAll; }
    void SetKojiBeginDate(qint32 yyyymmdd) override { m_kojiBeginDate = yyyymmdd; }
    void SetKojiEndDate(qint32 yyyymmdd) override { m_kojiEndDate = yyyymmdd; }
    void SetStandardType(qint32 code) override { m_standardType = code; }
    qint32 StandardType() const { return m_standardType; }

    // The management-file walk: load, version, root sections, file-level section tests, then the
    // class's named files.
    bool CheckXML() override;

    // One element of a section and how it is judged. A leaf has a string class (0: no string
    // rule, the element is only counted and handed to take); a group has members, walked with
    // their own counters, and counts as required when any member is.
    struct ItemRule {
        QString name = {};
        qint32 sub = 0;
        bool flag = false;                       // required: missing finding, and bit 1 kept
        std::function<bool()> requiredNow = {};  // when set, decides "required" at the moment of use
        int stringClass = 0;
        qint32 bytes = 0;
        bool exact = false;
        // Stores the text and runs the element's own tests (before the string rule); for a group,
        // called with an empty text as each occurrence begins.
        std::function<void(const DvXml::LegacyElement&, const QString&)> take = {};
        QVector<ItemRule> members = {};
        bool duplicates = true;  // a second occurrence is a finding

        bool Required() const;
    };

    using Take = std::function<void(const DvXml::LegacyElement&, const QString&)>;
    // A degree, minute and second group (longitude or latitude): three digit parts of at most 10
    // bytes, numbered from firstPartSub, each required by flag.
    static ItemRule DegreeGroup(const QString& name, qint32 sub, const QStringList& partNames, qint32 firstPartSub,
                                bool flag, const Take& degree, const Take& minute, const Take& second);

    // The text of a leaf: the text of its first child node, "" without child nodes.
    static QString LeafText(const DvXml::LegacyElement& element);
    // The text of the second child node (the path a check copy writes as a comment), "" without one.
    static QString SecondChildText(const DvXml::LegacyElement& element);
    // "'" + name + "' が見つかりません。" and "'" + name + "' タグが重複しています。"
    static QString MissingText(const QString& name);
    static QString DuplicateText(const QString& name);
    static QString UndefinedTagText() { return QStringLiteral("未定義なタグがあります。"); }
    // Consecutive names of the library's string table (an id without text leaves its slot empty).
    static QStringList Names(long firstId, int count);
    // Reads text as a number: an optional "-", digits with an optional "." and digits (or "." and
    // digits), then an optional "E", sign and digits; nothing else.
    static bool ReadNumber(const QString& text, double& value);
    // The number rounded to a whole number (halves to even); false beyond the 32-bit range.
    static bool ToWholeNumber(double value, qint32& whole);
    // A whole-text match of a code pattern: a bracket stands for one of the characters it lists,
    // any other character for itself.
    static bool MatchesCode(const QString& text, const QString& pattern);
    // Comments and processing instructions among elements are passed over by every walk.
    static bool IsPassedOver(const DvXml::LegacyElement& node);
    // A check setting of "xmlchkd", read afresh each time.
    static bool Flag(const char* name, qint32 defaultValue);
    static qint32 Long(const char* name, qint32 defaultValue);
    // The five names of the software section.
    static QStringList SoftInfoNames() { return Names(21041, 5); }

protected:
    // One root section: its name and the procedure that checks it (false ends the run).
    struct Section {
        QString name;
        std::function<bool(const DvXml::LegacyElement&)> check;
    };

    // What a class tells the walk.
    virtual void ResetInfo() = 0;
    virtual qint32 FileTag() const = 0;
    // The expected DTD_version; known false for an edition without one (the check goes on).
    virtual QString ExpectedVersion(bool& known) const = 0;
    virtual QString StatusText() const = 0;
    virtual QList<Section> Sections() = 0;
    // The file-level tests after the walk, with the counts of the sections by name.
    virtual void SectionTests(const QHash<QString, int>& counts) = 0;
    // The files the records name; false when the run is to stop.
    virtual bool CheckNamedFiles() { return true; }

    // Hands each root child to the section of its name (others are passed over), counting the
    // sections whose procedure went through; asks the cancel question after each child. False:
    // a section failed or the owner stopped the run.
    bool WalkRoot(const DvXml::LegacyElement& root, QHash<QString, int>& counts);
    // The file-level tests the management files share: a repeated software section, a missing
    // main section when any of its elements is required, a missing comment when it is required.
    void StandardSectionTests(const QHash<QString, int>& counts, const QStringList& sectionNames, qint32 softTag,
                              qint32 mainTag, bool mainRequired, qint32 commentTag, bool commentRequired);

    void Add(qint32 tag, qint32 sub, qint32 info, const QString& text);
    void AddByMask(qint32 tag, qint32 sub, qint32 info, qint32 mask);
    void Status(const QString& first, const QString& second);
    // Yields to the event loop and asks the owner whether to stop.
    bool Cancelled();

    // Walks the children of element against rules and files the element rule's findings under
    // tag for the record info: unknown names, the string rule, then the missing and duplicate
    // passes in table order.
    void WalkItems(const DvXml::LegacyElement& element, const QVector<ItemRule>& rules, qint32 tag, qint32 info,
                   bool contents);
    // The comment section with its contents and required flags.
    bool CheckComment(const DvXml::LegacyElement& element, bool contents, bool required, qint32 tag);
    // The software section with its contents flag.
    bool CheckSoftInfo(const DvXml::LegacyElement& element, bool contents, qint32 tag);

    // Named files.
    enum class Lookup {
        Found,
        NotFound,
        Cancelled
    };
    // A named file's name as the medium writes it, kept in field: the findings and the report name
    // the file so. A check copy also writes the full path of the file beside the name; it is kept
    // for the look-up.
    void KeepFileName(QString& field, const DvXml::LegacyElement& element, const QString& text);
    // True when a named file is looked at: a name, and for a check copy the path written beside it
    // (a file the copy could not take has none).
    bool Listed(const QString& name) const;
    // The path of a named file: in the wizard, the name inside folder (empty when the name would
    // leave it); for a check copy, the full path written beside the name, as written.
    QString NamedPath(const QString& folder, const QString& name) const;
    // Finds a named file (path may change to where it is); an empty path is a refused name: not
    // found, never prompted for. Ignore-all answers set IgnoreAll.
    Lookup LocateFile(QString& path);
    // True when the date test runs (flag on, both period ends set) and the file's day lies outside
    // the period; an unreadable time is no finding.
    bool OutsidePeriod(bool dateFlag, const QString& path) const;
    // The picture tests of a found image file (named is its kind, name and "]"): the JPEG format
    // and at least border ten-thousands of pixels. A file that cannot be read as an image passes.
    void CheckImage(const QString& path, const QString& named, bool fileType, bool pixels, qint32 border, qint32 tag,
                    qint32 info);
    // The content check of a found file, its results filed under tag for info. kindText ends with
    // "[", so that kindText + name + "]" names the file; withLayers adds the SXF layer findings.
    void CheckContents(const QString& path, const QString& kindText, const QString& name, qint32 tag, qint32 info,
                       bool withLayers);

    ICheckOwner* m_owner = nullptr;
    bool m_checkWizard = false;
    bool m_noMsgBox = false;
    bool m_importBusy = false;
    std::shared_ptr<CErrorLogs> m_errorLogs;
    QString m_xmlFile;
    QString m_xmlFolder;
    QHash<QString, QString> m_copiedFrom;  // a check copy's named files: name -> full path
    bool m_xmlFileOnly = false;
    bool m_ignoreAll = false;
    qint32 m_kojiBeginDate = 0;
    qint32 m_kojiEndDate = 0;
    qint32 m_standardType = 0;
};

}  // namespace DvDCD2
