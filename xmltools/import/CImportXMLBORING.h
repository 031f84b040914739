#pragma once
// The geology management file BORING.XML (editions 1.30 and 1.40) into the task database: the
// software record, one boring record per boring with its comments, the general comments. It lists
// the boring log files for copying and drives the readers of the other geology files of the medium,
// in a fixed order: the boring exchange files, COREPIC.XML, GRNDTST.XML, STLIST.XML, OTHRFLS.XML and,
// for edition 1.40, STLIST.PDF. Its transaction nests in its caller's and each reader's in its own,
// so only the caller's outer commit makes the geology rows lasting.
//
// Only this reader records findings (a governed file not found, ignored or cancelled). The files it
// looks for are found in the media folders it is lent (SetMediaDirs), each a medium root, or asked
// for with the disc prompt; a name found on a medium must stay inside it.
//
// A task without borings is delivered without BORING.XML, its other geology files with lists of
// their own. When XMLFile names no file the reader reads those lists that the known media hold, in
// the same order and transaction, asks for none and reports none absent: without the management file
// nothing says which were delivered. The edition is then that of the first list that tells it.
//
// An exchange file is one boring's data: it is read only for the first entry of BORING.XML that names
// it, its title taking that boring's key. A file no entry names (or any, without BORING.XML) is not
// read, and a further entry naming a file keeps no name of it, each with a finding: a title of no
// boring could be neither seen nor removed, and would stand in the way of the borings' keys and files.
#include "xmltools/import/GeologyReaderBase.h"

#include <QHash>

namespace DvXMLD2 {

class CImportXMLBORING : public GeologyFileReaderBase {
    Q_OBJECT
public:
    bool ImportXML() override;
    qint32 StandardType() const override { return m_standardType; }
    QStringList MediaDirs() const override { return m_mediaDirs; }
    void SetMediaDirs(const QStringList& dirs) override { m_mediaDirs = dirs; }
    void SetMediumTest(MediumTest test) override { m_mediumTest = std::move(test); }
    QString MediaDir() const { return m_mediaDir; }
    void SetMediaDir(const QString& folder);
    // Set by the geology import run: the medium root is the folder two levels above XMLFile.
    void SetBoringOnly(bool value) override { m_boringOnly = value; }

    // The lists of a geology part besides its management file, by their paths below its BORING folder,
    // in the order read; and whether the BORING folder boringFolder holds one of them or an exchange
    // file.
    static const QStringList& ListFiles();
    static bool HoldsGeologyFiles(const QString& boringFolder);
    // The BORING folder of a geology part from a file chosen in it: the folder of BORING.XML, or the
    // folder above the sub-folder of one of its lists (OTHRS/OTHRFLS.XML); empty for any other file.
    static QString GeologyFolderOf(const QString& chosenFile);

    // Decimal degrees as DDDMMSS.ssss (degrees with digits digits); empty for an empty or
    // non-numeric text. Ten-thousandths that round up to a whole second carry into the seconds.
    static QString ConvDegreeText(const QString& text, int digits);
    // Degrees, minutes and seconds formatted "000" (digits digits), "00" and "00.0000" and joined;
    // a part that is not a number is used unchanged.
    static QString DegreeParts(const QString& degrees, const QString& minutes, const QString& seconds, int digits);

private:
    bool ImportXMLDocSoft(const DvXml::Node& element, dao::Recordset& rs);
    bool ImportXMLDocBoring(const DvXml::Node& element, dao::Recordset& rs, qint32& id);
    // The exchange file the container names (empty: none).
    QString ImportXMLDocBRGExchange(const DvXml::Node& element, dao::Recordset& rs);
    void ImportXMLDocPillar(const DvXml::Node& element, dao::Recordset& rs);
    void ImportXMLDocPillarSimple(const DvXml::Node& element, dao::Recordset& rs);
    bool ImportXMLDocComments(const DvXml::Node& element, dao::Recordset& rs, qint32& id);
    // The governed files, in order; False stops the chain.
    bool ReadGoverned();
    bool ReadExchangeFiles();
    // The title read from the exchange file name (its data id key), when it lacks its ボーリング連番,
    // which the DTD requires: it takes the one of the boring whose entry names the file, with a
    // finding, or a finding says that none does.
    void TakeMissingSerials(const QString& name, qint32 key);
    bool ReadGovernedFile(const QString& rel, const QString& status, const QString& kind, const QString& readerClass);
    // 1 found (MediaDir names the medium holding rel), 2 ignored (or, without the management file,
    // not on the known media), 0 cancelled.
    qint32 FindMediaFile(const QString& rel);
    // Without the management file: the edition the lists on the known media tell (2 when none does).
    qint32 EditionOfLists();
    // Drives one geology reader on a file; False when it failed.
    bool RunReader(const QString& readerClass, const QString& path, bool files, qint32 key = 0);
    void AddMediaDir(const QString& folder);
    void Finding(const QString& text) { m_errorLogs.Add(0, 0, 0, kTextFinding, text); }
    // The value of the container's child named name (none: empty, nothing read).
    QString ChildValue(const DvXml::Node& element, const QString& name, bool& found);

    QStringList m_mediaDirs;
    MediumTest m_mediumTest;
    QString m_mediaDir;
    // A boring as the findings name it, before a particle: by its name, or by its place without one.
    static QString BoringLabel(const QString& name, qint32 id);

    struct NamingBoring {
        qint32 id = 0;  // its boringid, the key its title takes
        QString label;  // as BoringLabel names it
    };
    QStringList m_namedExchangeFiles;             // the exchange files the management file names, once each
    QHash<QString, QString> m_serialOfFile;       // by exchange file (case folded): its boring's ボーリング連番
    QHash<QString, NamingBoring> m_boringOfFile;  // by exchange file (case folded): the first boring naming it
    bool m_boringOnly = false;
    bool m_withoutManagementFile = false;
    qint32 m_standardType = 2;
};

}  // namespace DvXMLD2
