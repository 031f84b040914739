#pragma once
// One graph (グラフ) of a data sheet, the same description for every test: basic data, image file,
// position, frame, data series, axes and the drawing elements, groups nested up to three deep. Its
// required flags are TGrp0 to TGrp96. Every finding carries ErrSubTagID 3 and the ErrTagID given.
#include "datacheck/datasheets/SheetWalker.h"
#include "datacheck/engine/CErrorLogs.h"
#include "platform/xml/DvXmlLegacy.h"

#include <memory>

namespace DvDCD2 {

class ICheckOwner;

class CCheckXMLGRP {
public:
    ICheckOwner* Owner() const { return m_owner; }
    void SetOwner(ICheckOwner* owner) { m_owner = owner; }
    bool NoMsgBox() const { return m_noMsgBox; }
    void SetNoMsgBox(bool value) { m_noMsgBox = value; }
    bool ImportBusy() const { return m_importBusy; }
    void SetImportBusy(bool value) { m_importBusy = value; }
    std::shared_ptr<CErrorLogs> ErrorLogs() const { return m_errorLogs; }
    void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) { m_errorLogs = logs; }
    // The ErrTagID of the findings, taken unchanged (the sheet passes its kind + 94).
    qint32 DataSheetKind() const { return m_errTagID; }
    void SetDataSheetKind(qint32 errTagID) { m_errTagID = errTagID; }
    void SetTestID(qint32 id) { m_testID = id; }
    bool XMLFileOnly() const { return m_xmlFileOnly; }
    void SetXMLFileOnly(bool value) { m_xmlFileOnly = value; }
    bool IgnoreAll() const { return m_ignoreAll; }
    void SetIgnoreAll(bool value) { m_ignoreAll = value; }
    void SetKojiBeginDate(qint32 yyyymmdd) { m_kojiBeginDate = yyyymmdd; }
    void SetKojiEndDate(qint32 yyyymmdd) { m_kojiEndDate = yyyymmdd; }

    // False when a rotation angle did not convert: the walk stopped there.
    bool CheckXMLDocGraph(const DvXml::LegacyElement& graphElement);

    static const SheetTree::Node& Tree();
    static constexpr qint32 kFlagCount = 97;

private:
    ICheckOwner* m_owner = nullptr;
    bool m_noMsgBox = false;
    bool m_importBusy = false;
    std::shared_ptr<CErrorLogs> m_errorLogs;
    qint32 m_errTagID = 0;
    qint32 m_testID = 0;
    bool m_xmlFileOnly = false;
    bool m_ignoreAll = false;
    qint32 m_kojiBeginDate = 0;
    qint32 m_kojiEndDate = 0;
};

}  // namespace DvDCD2
