#pragma once
// The title section (標題情報) of a data sheet, the same for every sheet kind: the test, the
// investigation, the people, the test dates and the position of the sample. One object checks one
// section element; its required flags are TInd0 to TInd28, and INDCheckDate asks for the test dates
// to lie in the work period.
#include "datacheck/datasheets/SheetWalker.h"
#include "datacheck/engine/CErrorLogs.h"
#include "platform/xml/DvXmlLegacy.h"

#include <QString>

#include <memory>

namespace DvDCD2 {

class ICheckOwner;

class CCheckXMLIND {
public:
    CCheckXMLIND();

    ICheckOwner* Owner() const { return m_owner; }
    void SetOwner(ICheckOwner* owner) { m_owner = owner; }
    bool NoMsgBox() const { return m_noMsgBox; }
    void SetNoMsgBox(bool value) { m_noMsgBox = value; }
    bool ImportBusy() const { return m_importBusy; }
    void SetImportBusy(bool value) { m_importBusy = value; }
    std::shared_ptr<CErrorLogs> ErrorLogs() const { return m_errorLogs; }
    void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) { m_errorLogs = logs; }
    QString XMLFile() const { return m_xmlFile; }
    void SetXMLFile(const QString& path) { m_xmlFile = path; }
    // The ErrTagID of the findings, taken unchanged (the sheet passes its kind + 94).
    qint32 DataSheetKind() const { return m_errTagID; }
    void SetDataSheetKind(qint32 errTagID) { m_errTagID = errTagID; }
    void SetTestID(qint32 id) { m_testID = id; }
    // A required element of the section's top level was missing.
    bool MustInput() const { return m_mustInput; }
    bool XMLFileOnly() const { return m_xmlFileOnly; }
    void SetXMLFileOnly(bool value) { m_xmlFileOnly = value; }
    bool IgnoreAll() const { return m_ignoreAll; }
    void SetIgnoreAll(bool value) { m_ignoreAll = value; }
    void SetKojiBeginDate(qint32 yyyymmdd) { m_kojiBeginDate = yyyymmdd; }
    void SetKojiEndDate(qint32 yyyymmdd) { m_kojiEndDate = yyyymmdd; }

    // False when a test date that had to be compared is no date: the check stopped there.
    bool CheckXMLDocHyodai(const DvXml::LegacyElement& element);

    // The section's tree and the flags the check reads.
    static const SheetTree::Node& Tree();
    static constexpr qint32 kFlagCount = 29;
    static QVector<bool> ReadFlags();
    // Any title flag on: an absent title section is then reported by the sheet.
    static bool AnyFlagOn();

private:
    ICheckOwner* m_owner = nullptr;
    bool m_noMsgBox = false;
    bool m_importBusy = false;
    std::shared_ptr<CErrorLogs> m_errorLogs;
    QString m_xmlFile;
    qint32 m_errTagID = 0;
    qint32 m_testID = 0;
    bool m_mustInput = false;
    bool m_xmlFileOnly = false;
    bool m_ignoreAll = false;
    qint32 m_kojiBeginDate = 0;
    qint32 m_kojiEndDate = 0;
};

}  // namespace DvDCD2
