#pragma once
// The boring exchange files: one file BED + four digits + .XML per boring in the task folder's
// BORING/DATA, written while the document is built, each with its title and core sections.
#include "xmltools/export/GeologyWriterBase.h"

#include <vector>

// The core tables whose groups follow the item tables of the writer (suffix X of tBORING_DATA_X).
// clang-format off
#define DV_BED_CORE_TABLES(X) \
    X(B) X(C) X(D1) X(D2) X(E1) X(E2) X(E3) X(F) X(G1S) X(G1) X(G2S) X(G2) X(G3S) X(G3) X(G4S) X(G4) X(G5S) \
    X(G5) X(H) X(I) X(JP) X(JS) X(K) X(L) X(N) X(O1) X(O2) X(P) X(Q1) X(Q2) X(Q3) X(Q4) X(Q5) X(Q6) X(Q7) \
    X(R) X(S1) X(S2) X(S3) X(T1) X(U1) X(U2) X(V1) X(V3) X(Y)
// clang-format on

namespace DvXMLD2 {

class CExportXMLBORING_DATA : public GeologyWriterBase {
    Q_OBJECT
public:
    QString TemplateName() const override { return QStringLiteral("BED0001.XML"); }
    QString DocTypeLine() const override;
    QString RootStartLine() const override;
    QString RootEndLine() const override { return QStringLiteral("</ボーリング情報>"); }

    // True when every boring was handled (or there is none); False when the run stopped. A boring
    // whose file cannot be named or written is handled: its name is taken back, a note says why,
    // and LeftOut counts it. A title of no boring gets no file, with a note; it is not counted.
    bool CreateXMLDoc() override;
    qint32 LeftOut() const override { return m_leftOut; }
    // Creates the folder of fileName when it is missing, then writes as every geology writer does.
    bool SaveXMLDoc(const QString& fileName) override;
    // "BED" + the last four digits of No + ".XML"; only the numbers 1 to 9999 form a name.
    static bool GetBEDOutputFileName(QString& fileName, qint32 no);
    // The name of a boring's exchange file, as the management file names it: the name the boring's
    // record keeps when it is one ("BED", four digits, ".XML"; in upper case), else the one its
    // number forms; empty when neither gives one.
    static QString ExchangeFileName(const QString& stored, const QString& boringNo);
    // Creates the folder of fileName when it is missing.
    static void MakeFolderOf(const QString& fileName);
    // Takes back the name stored in the row rows had at the bookmark: its file was not written.
    void TakeNameBack(dao::Recordset& rows, const dao::Bookmark& row);
    // Says which exchange file could not be written, and the system's reason when known.
    void NoteUnwritten(const QString& path, const QString& reason);

    // The 48 group elements of the core section in their order (tests).
    static QStringList CoreGroupNames();

private:
    using Builder = void (CExportXMLBORING_DATA::*)(DvXml::LegacyElement&, const dao::Recordset&);
    static Builder BuilderOf(const QString& suffix);
    // serial: the boring's number, written as the title's ボーリング連番.
    bool CreateXMLDocData(DvXml::LegacyElement& title, const dao::Recordset& row, const QString& serial);
    bool CreateXMLDocCore(DvXml::LegacyElement& core, qint32 dataId);
    bool CreateXMLDocCoreSub_T1S(DvXml::LegacyElement& core, qint32 dataId);
    void CreateXMLDocCoreSub_V2(DvXml::LegacyElement& group, const dao::Recordset& row);
    void CreateXMLDocCoreSub_Z(DvXml::LegacyElement& group, const dao::Recordset& row);
    // One builder per core table: fills the group of one row.
#define DV_DECLARE_CORE_BUILDER(S) void CreateXMLDocCoreSub_##S(DvXml::LegacyElement& group, const dao::Recordset& row);
    DV_BED_CORE_TABLES(DV_DECLARE_CORE_BUILDER)
#undef DV_DECLARE_CORE_BUILDER
    // What those builders share: the row test and the items of the entry's table.
    void CreateXMLDocCoreSub(int entry, DvXml::LegacyElement& group, const dao::Recordset& row);

    // Walks the rows of one boring in the core table tBORING_DATA_ + suffix, read once for every
    // boring of the build: on each, rows stands on the row.
    template <typename Visit>
    bool ForEachCoreRow(const QString& suffix, qint32 dataId, Visit visit);
    // By core entry: the place of each item's field in the entry's table (-1: the table lacks it).
    QHash<int, std::vector<int>> m_fieldPlaces;
    qint32 m_leftOut = 0;
};

}  // namespace DvXMLD2
