#pragma once
// The member set and frame every data-sheet checker shares. A checker loads one data-sheet exchange
// file, hands its title section (標題情報) to CCheckXMLIND, walks its test-information section
// (試験情報) against its test's tree, each graph going to CCheckXMLGRP, and checks the comment
// (コメント). A class tells the frame only its kind and its tree.
//
// The ground-test checker drives it: it sets the members in the order of ICheckXMLDataSheet, calls
// CheckXML once, reads SketchFile and lets the object go. Marks and the sketch list are never
// reset, so one object serves one file.
#include "datacheck/datasheets/SheetWalker.h"
#include "datacheck/engine/CheckerInterfaces.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class CCheckXMLDataSheet : public ICheckXMLDataSheet {
public:
    // How the status line names the sheet: its title before the words, or after them.
    enum class Status {
        TitleFirst,
        TitleLast
    };
    // classKind: the kind of the class (its code, item count and title text).
    explicit CCheckXMLDataSheet(qint32 classKind, Status status = Status::TitleFirst);
    ~CCheckXMLDataSheet() override;

    void SetOwner(ICheckOwner* owner) override { m_owner = owner; }
    ICheckOwner* Owner() const override { return m_owner; }
    void SetNoMsgBox(bool value) override { m_noMsgBox = value; }
    bool NoMsgBox() const override { return m_noMsgBox; }
    void SetImportBusy(bool value) override { m_importBusy = value; }
    bool ImportBusy() const override { return m_importBusy; }
    void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) override { m_errorLogs = logs; }
    std::shared_ptr<CErrorLogs> ErrorLogs() const override { return m_errorLogs; }
    void SetXMLFile(const QString& path) override { m_xmlFile = path; }
    QString XMLFile() const override { return m_xmlFile; }
    void SetDataSheetKind(qint32 kind) override;
    void SetTestID(qint32 id) override { m_testID = id; }
    QString SketchFile() const override;
    void SetIsCheckIND(bool value) override { m_isCheckIND = value; }
    void SetIsCheckGRP(bool value) override { m_isCheckGRP = value; }
    void SetKojiBeginDate(qint32 yyyymmdd) override { m_kojiBeginDate = yyyymmdd; }
    void SetKojiEndDate(qint32 yyyymmdd) override { m_kojiEndDate = yyyymmdd; }
    void SetXMLFileOnly(bool value) override { m_xmlFileOnly = value; }
    bool XMLFileOnly() const override { return m_xmlFileOnly; }

    // False when the file did not load, the title check stopped or the user cancelled.
    bool CheckXML() override;
    // Always True: the walk passes over what it cannot read.
    bool CheckXMLDocTestInfo(const DvXml::LegacyElement& element) override;
    bool CheckXMLDocComment(const DvXml::LegacyElement& element) override;

    // The marks of the last check: a required element of the title or test-information section's
    // top level was missing.
    bool TitleRequired() const { return m_titleRequired; }
    bool TestInfoRequired() const { return m_testInfoRequired; }
    // The same mark under the name the triaxial sheets give it.
    bool TestInfoMissing() const { return m_testInfoRequired; }

    qint32 ClassKind() const { return m_classKind; }
    // N: flags 0 to N - 1 are the items', flag N the comment's.
    qint32 ItemCount() const { return m_itemCount; }
    // The flags the test-information walk reads: 0 to FlagCount() - 1 (N unless a sheet's walk
    // reads the comment flag as well).
    virtual qint32 FlagCount() const { return m_itemCount; }
    // The tree of the test-information section.
    virtual const SheetTree::Node& TestInfoTree() const = 0;

    // A test-information section: its members matched exactly (or folded), checked when entered
    // for single items, an empty section reported when a flag is on.
    static SheetTree::Node Section(QVector<SheetTree::Node> members, bool foldsNames = false);
    // The test-information section of the JGS sheets: every item checked like an item of a group,
    // locations naming the top-level and the innermost group, a missing top-level member marked
    // unless marksMissing is False.
    static SheetTree::Node JgsSection(QVector<SheetTree::Node> members, bool foldsNames, bool marksMissing = true);

protected:
    // The value a flag takes when the settings hold none: the guideline's.
    virtual QVector<qint32> Fallbacks() const;
    // The walk of a node the tree hands off (HandOff(index)).
    virtual void HandOff(qint32 index, const DvXml::LegacyElement& element);
    // The walker of the running test-information walk (none outside it).
    SheetWalker* Walker() const { return m_walker; }
    QVector<bool> ReadItemFlags() const;
    bool CommentFlag() const;
    void AddText(qint32 section, const QString& message, const QString& kubun1 = QString());

private:
    qint32 m_classKind;
    Status m_status;
    qint32 m_itemCount;
    QString m_code;
    ICheckOwner* m_owner = nullptr;
    bool m_noMsgBox = false;
    bool m_importBusy = false;
    std::shared_ptr<CErrorLogs> m_errorLogs;
    QString m_xmlFile;
    qint32 m_errTagID = 0;
    qint32 m_testID = 0;
    QString m_sketchList;
    bool m_isCheckIND = false;
    bool m_isCheckGRP = false;
    qint32 m_kojiBeginDate = 0;
    qint32 m_kojiEndDate = 0;
    bool m_xmlFileOnly = false;
    std::unique_ptr<DvXml::LegacyDocument> m_document;
    QString m_titleName;
    QString m_testInfoName;
    QString m_commentName;
    bool m_titleRequired = false;
    bool m_testInfoRequired = false;
    SheetWalker* m_walker = nullptr;
};

}  // namespace DvDCD2
