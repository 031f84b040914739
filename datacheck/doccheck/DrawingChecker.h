#pragma once
// The drawing-file checker shared by the 2003 and 2004 editions of the CAD drafting standard
// (DRAWING.XML): the common and software sections, each drawing with its location and base-point
// sections, the drawing-kind rules of the 2004 edition and the checks of the drawing files.
#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/CheckErrTag.h"
#include "datacheck/engine/CDrawingInfo2.h"
#include "datacheck/engine/CFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"

#include <QHash>
#include <QList>
#include <QPair>

namespace DvDCD2 {

class DrawingChecker : public CCheckXMLDom {
public:
    std::shared_ptr<CDrawingInfos> DrawingInfoDt() const override { return m_drawingInfoDt; }
    bool Check() override;

    // The layer naming rule of added layers: [SDCM] then letters, digits and one or two hyphens.
    static bool CheckLayerName(const QString& name);
    // Whether the drawing master defines abbreviation for the work kind: 0 not looked up (no
    // work kind or abbreviation, a work kind outside the looked-up ranges, no master, or a group
    // of the master that holds no kind), 1 defined (kindName set), 2 not defined or the master
    // cannot be read.
    qint32 FindZumenKind(const QString& workKind, const QString& abbreviation, QString& kindName) const;

protected:
    explicit DrawingChecker(bool edition2004);

    QString RootName() const override { return QStringLiteral("drawingdata"); }
    QString VersionText() const override { return m_2004 ? QStringLiteral("03") : QStringLiteral("02"); }
    bool IsVersionCode(qint32 code) const override {
        return m_2004 ? (code == 5 || code == 6) : (code == 2 || code == 3);
    }
    qint32 FileTag() const override { return CheckErrTag::DrawingGeneral; }
    bool LookupItem(qint32 item, ItemTag& tag) const override;
    qint32 InfoIdOf(qint32 item) const override {
        (void)item;
        return m_currentFileID;
    }
    void ReadCheckSettings() override;
    void CheckRoot(const DvXml::Node& root) override { CheckXMLDocDrawingData(root); }
    bool ContentsCheck() const override { return S("DRContensCheck"); }

private:
    void CheckXMLDocDrawingData(const DvXml::Node& node);
    void CheckXMLDocCommonInfo(const DvXml::Node& node);
    void CheckXMLDocAddKosyu(const DvXml::Node& node);
    void CheckXMLDocSubFolder(const DvXml::Node& node);
    void CheckXMLDocDrawingInfo(const DvXml::Node& node);
    void CheckXMLDocAddZumenType(const DvXml::Node& node, CDrawingInfo2& record);
    void CheckXMLDocBasePoint(const DvXml::Node& node);
    void CheckXMLDocCoordinateBL(const DvXml::Node& node);
    void CheckXMLDocCoordinateXY(const DvXml::Node& node);
    void CheckXMLDocBasyoInfo(const DvXml::Node& node);
    void CheckXMLDocOthers(const DvXml::Node& node, CDrawingInfo2& record);
    void CheckXMLDocNewLayer(const DvXml::Node& node, CDrawingInfo2& record, qint32 position);
    QString GetZumenFilePath(const DvXml::Node& node, const QString& folder) const {
        return NamedFilePath(node, folder);
    }
    // The 2004 check of one drawing file; false when the user stopped at the prompt.
    bool CheckDrawingFile(const QString& path, qint32 drawingID, const std::shared_ptr<CLayers>& layers);
    // The date and layer checks of a found file; path as listed for the messages.
    void CheckFoundFile(const QString& found, const QString& listed, qint32 info,
                        const std::shared_ptr<CLayers>& layers);
    // The 2003 pass over the listed files; false when the user stopped at the prompt.
    bool CheckListedFiles();

    void OptionalRule(const Walk& w, const QString& name, int stringClass, qint32 bytes, qint32 item);
    void PairRule(const Walk& w, const QString& a, qint32 itemA, const QString& b, qint32 itemB);
    void SystemNumberRule(const Walk& w, const QString& name, bool required, qint32 item);

    bool m_2004;
    std::shared_ptr<CDrawingInfos> m_drawingInfoDt = std::make_shared<CDrawingInfos>();
    CFiles m_files;
    qint32 m_currentFileID = 0;
    QStringList m_targetKosyu;
    QStringList m_addKosyu;
    QStringList m_subFolders;
    // The catalogue's drawing kinds (abbreviation, name) of each group asked for, read once per
    // check; keyed by the group's codes (the catalogue is one for the check).
    mutable QHash<QPair<qint32, qint32>, QList<QPair<QString, QString>>> m_kindsOfGroup;
    // The catalogue's path, looked up at the first drawing that asks for it.
    mutable QString m_catalogue;
    mutable bool m_catalogueLooked = false;
    // The catalogue, opened at the first group asked for and kept while the check lasts (an open
    // reads its whole schema).
    mutable dao::Workspace m_catalogueWorkspace;
    mutable dao::Database m_catalogueDb;
    bool m_baseLatLongComplete = false;
    bool m_basePlaneComplete = false;
    bool m_placeBoundaryComplete = false;
    bool m_placePlaneComplete = false;
};

}  // namespace DvDCD2
