#pragma once
// The reader of a CORINS registration file (.CFD): a header line (system name, file type, version),
// a line of titles, then one comma-separated line per construction, read into CorinsKartes. The
// orderer code gets its class names from the orderer list of the file's generation (Order.dat for 4,
// Order3.dat for 5 and 6), or, in a task that follows a work edition, becomes the TECRIS code.
#include "manageinfo/import/KarteCollection.h"

#include <QString>

namespace DvMNINF2 {

// The 22 fields, in their declaration order.
struct CorinsKarte {
    QString Ji_name;
    QString Ji_rosen;
    QString Ji_hacode;
    QString Ji_haorder1, Ji_haorder2, Ji_haorder3, Ji_haorder4;
    QString Ji_gy_name;
    QString Ji_basho_name_s, Ji_basho_name_e, Ji_basho_name;
    QString Ji_koki_s, Ji_koki_e;
    QString Ji_kojibunya;
    QString Ji_kojiGyousyu;
    QString Ji_kojino1, Ji_kojino2, Ji_kojino3, Ji_kojino4, Ji_kojino5;
    QString Ji_basho_code_s, Ji_basho_code_e;
};

using CorinsKartes = KarteCollection<CorinsKarte>;

// The field positions (from 1) of a record line.
enum CorinsField : int {
    cfName = 3,
    cfRosen = 4,
    cfOrderCode = 6,
    cfContractor = 18,
    cfField = 22,
    cfTrade = 24,
    cfWorkKind1 = 26,
    cfPlaceCodeStart = 31,
    cfPlaceNameStart = 32,
    cfPlaceCodeEnd = 33,
    cfPlaceNameEnd = 34,
    cfBegin = 58,
    cfEnd = 59,
};

class CorinsFile {
public:
    QString SystemName() const { return m_systemName; }
    QString SystemFileType() const { return m_systemFileType; }
    QString SystemVersion() const { return m_systemVersion; }
    CorinsKartes& Kartes() { return m_kartes; }
    bool Initialized() const { return m_initialized; }
    // The file's format generation (4, 5 or 6).
    qint16 Generation() const { return m_generation; }
    // True when the whole file was read (also without a record). False after a failure (the file
    // missing or too large, a version without ".", a date of eight characters that are not digits,
    // no task database when an orderer code asks for the edition), which it has shown.
    bool ReadFile(const QString& fileName);

private:
    bool ReadRecord(const QString& line);
    bool SetOrderer(const QString& code, CorinsKarte& karte);
    QString GetTecrisOrderCode(const QString& orderCodeCorins);

    QString m_systemName, m_systemFileType, m_systemVersion;
    CorinsKartes m_kartes;
    bool m_initialized = false;
    qint16 m_generation = 6;
};

}  // namespace DvMNINF2
