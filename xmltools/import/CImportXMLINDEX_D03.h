#pragma once
// The readers of a medium's index file (INDEX_D.XML, INDEX_ED.XML): CImportXMLINDEX_D02 for
// DTD_version "02" and every version but "03", CImportXMLINDEX_D03 for "03". ImportXML writes one
// tGYOMU row and the rows of its child tables in one transaction; GetMediaInfo reads only the
// medium's number, the number of media, the folder names and the work name. They report failures
// by message boxes; a second route entry of one D03 route is a finding.
#include "platform/dao/Dao.h"
#include "platform/xml/DvXml.h"
#include "xmltools/import/ImportReaderBase.h"

#include <array>

namespace DvXMLD2 {

class CImportXMLINDEX_D02 : public ImportReaderBase {
    Q_OBJECT
public:
    CImportXMLINDEX_D02() : CImportXMLINDEX_D02(false) {}
    // The index readers have no owner and list no files.
    ImportOwner* Owner() const override { return nullptr; }
    void SetOwner(ImportOwner*) override {}
    QString RootFile() const override { return m_rootFile; }
    void SetRootFile(const QString& path) override { m_rootFile = path; }
    bool ImportXML() override;
    bool GetMediaInfo() override;
    qint32 MediaNo() const override { return m_mediaNo; }
    qint32 MediaCnt() const override { return m_mediaCnt; }
    QString GyomuName() const override { return m_gyomuName; }
    QString StandardTypeName() const { return m_standardTypeName; }
    QString DirReport() const { return m_dirs[0]; }
    QString DirReportOrg() const { return m_dirs[1]; }
    QString DirDrawing() const { return m_dirs[2]; }
    QString DirPhoto() const { return m_dirs[3]; }
    QString DirSurvey() const { return m_dirs[4]; }
    QString DirBoring() const { return m_dirs[5]; }

protected:
    explicit CImportXMLINDEX_D02(bool edition03);

private:
    struct Group;
    void ReadGyomuData(const DvXml::Node& gyomu, dao::Recordset& row);
    void ReadBasicInfo(const DvXml::Node& block);
    void ReadSoftwareInfo(const DvXml::Node& block);
    void ReadWorkTitle(const DvXml::Node& block, dao::Recordset& row);
    void ReadAddressInfo(const DvXml::Node& block);
    void ReadPlaceInfo(const DvXml::Node& block, dao::Recordset& row);
    void ReadRouteInfo(const DvXml::Node& block, qint32 r, dao::Recordset& row);
    void ReadRange(const DvXml::Node& block, qint32 r, qint32 k, bool stations, dao::Recordset& row);
    void ReadFields(const DvXml::Node& block, const QStringList& names, const QStringList& fields, dao::Recordset& row);
    void ReadWorkInfo(const DvXml::Node& block, dao::Recordset& row);
    void WritePairs(const QString& table, const QString& codeField, const QString& nameField, const QStringList& codes,
                    const QStringList& names);
    void WriteValues(const QString& table, const QString& field, const QStringList& values);
    bool ReadMediaInfo(const DvXml::Node& gyomu);

    bool m_03;
    QString m_rootFile;
    qint32 m_mediaNo = 0;
    qint32 m_mediaCnt = 0;
    QString m_gyomuName;
    QString m_standardTypeName;
    std::array<QString, 6> m_dirs;
    dao::Database m_db;
    // Names by group, loaded at creation.
    QStringList m_root, m_basic, m_soft, m_title, m_address, m_place, m_route, m_station, m_marker, m_boundary,
        m_facility, m_orderer, m_contractor, m_work;
};

class CImportXMLINDEX_D03 : public CImportXMLINDEX_D02 {
    Q_OBJECT
public:
    CImportXMLINDEX_D03() : CImportXMLINDEX_D02(true) {}
};

}  // namespace DvXMLD2
