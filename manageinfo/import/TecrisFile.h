#pragma once
// The reader of a TECRIS registration file (.FD): one value per line (CP932, CR LF), read into one
// TecrisKarte. Codes become names through the code lists; in a task that follows a construction
// edition the TECRIS orderer code becomes the CORINS code with its four class names.
#include "manageinfo/import/KarteCollection.h"

#include <QString>

namespace DvMNINF2 {

struct TecrisKarte {
    QString Ji_entryno;
    QString Ji_name;
    QString Ji_code;
    QString Ji_hacode;
    QString Ji_haorder1, Ji_haorder2, Ji_haorder3, Ji_haorder4;
    QString Ji_haname;
    QString Ji_koki_s, Ji_koki_e;
    QString Ji_chiiki_code, Ji_chiiki_name;
    QString Ji_rosencode1, Ji_rosenname1;
    QString Ji_rosencode2, Ji_rosenname2;
    QString Ji_gyomubunya1, Ji_gyomubunya2, Ji_gyomubunya3;
    QString Ji_gyomukeyword1, Ji_gyomukeyword2, Ji_gyomukeyword3, Ji_gyomukeyword4, Ji_gyomukeyword5;
    QString Ji_gyomugaiyo;
    QString Ji_gyomunaiyo;
};

using TecrisKartes = KarteCollection<TecrisKarte>;

// The line numbers (from 1) of the file's values.
enum TecrisLine : int {
    tlEntryNo = 8,
    tlVersion = 10,
    tlName = 14,
    tlCode = 15,
    tlOrderCode = 17,
    tlOrderName = 18,
    tlBegin = 30,
    tlEnd = 31,
    tlRegionCode = 32,
    tlRegionName = 33,
    tlRouteCode1 = 34,
    tlRouteName1 = 35,
    tlRouteCode2 = 36,
    tlRouteName2 = 37,
    tlFieldCode1 = 42,
    tlKeyword1 = 45,
    tlSummary = 50,
    tlWorkContent = 54,
};

class TecrisFile {
public:
    QString SystemVersion() const { return m_systemVersion; }
    TecrisKartes& Kartes() { return m_kartes; }
    bool Initialized() const { return m_initialized; }
    // Appends one record and fills it from the file. False after a failure (the file missing or too
    // large, a date part that is no number, no task database when line 17 asks for the edition),
    // which it has shown; the record stays.
    bool ReadFile(const QString& fileName);

private:
    void SetOrderFromTecrisCode(const QString& orderCodeTecris, TecrisKarte& karte);
    QString GetAddressName(const QString& code);
    QString GetRosenName(const QString& code);
    QString GetKeywordName(const QString& code);

    QString m_systemVersion;
    TecrisKartes m_kartes;
    bool m_initialized = false;
};

}  // namespace DvMNINF2
