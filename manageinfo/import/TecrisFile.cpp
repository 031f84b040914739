#include "manageinfo/import/TecrisFile.h"

#include "common/basErrTrap.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/state/mdlIV5DB.h"
#include "manageinfo/import/CodeLookup.h"
#include "manageinfo/import/RegistrationFile.h"
#include "platform/base/VbVal.h"

namespace DvMNINF2 {

namespace {

using CodeLookup::FirstText;

// Line 10: "0501" gives "5.0.1" (the leading number of the first two characters, then the third
// character and the rest).
QString VersionText(const QString& line) {
    const qint64 major = qint64(VbVal::ValOf(QVariant(line.left(2))));
    return QString::number(major) + QLatin1Char('.') + line.mid(2, 1) + QLatin1Char('.') + line.mid(3);
}

// A work edition: no construction index, or a design index beside it.
bool FollowsWorkEdition(bool& ok) {
    Err::Clear();
    const DvD20::AppliedStandards standards = mdlDv1DB::GetAppliedStandards();
    ok = Err::Number() == 0;
    return standards.IndexC == 0 || standards.IndexD != 0;
}

}  // namespace

bool TecrisFile::ReadFile(const QString& fileName) {
    TecrisKarte& karte = *m_kartes.Add();
    QStringList lines;
    bool ok = RegistrationFile::ReadLines(fileName, lines);
    for (int n = 1; ok && n <= lines.size(); ++n) {
        const QString value = CodeLookup::TrimBlanks(lines[n - 1]);
        if (value.isEmpty())
            continue;
        switch (n) {
        case tlEntryNo: karte.Ji_entryno = value; break;
        case tlVersion: m_systemVersion = VersionText(value); break;
        case tlName: karte.Ji_name = value; break;
        case tlCode: karte.Ji_code = value; break;
        case tlOrderCode: {
            const bool work = FollowsWorkEdition(ok);
            if (!ok)
                break;
            if (work)
                karte.Ji_hacode = value;
            else
                SetOrderFromTecrisCode(value, karte);
            break;
        }
        case tlOrderName: karte.Ji_haname = value; break;
        case tlBegin: ok = RegistrationFile::DateText(value, karte.Ji_koki_s); break;
        case tlEnd: ok = RegistrationFile::DateText(value, karte.Ji_koki_e); break;
        case tlRegionCode: karte.Ji_chiiki_code = value; break;
        case tlRegionName: karte.Ji_chiiki_name = value; break;
        case tlRouteCode1: karte.Ji_rosencode1 = value; break;
        case tlRouteName1: karte.Ji_rosenname1 = value; break;
        case tlRouteCode2: karte.Ji_rosencode2 = value; break;
        case tlRouteName2: karte.Ji_rosenname2 = value; break;
        case tlFieldCode1: karte.Ji_gyomubunya1 = value; break;
        case tlFieldCode1 + 1: karte.Ji_gyomubunya2 = value; break;
        case tlFieldCode1 + 2: karte.Ji_gyomubunya3 = value; break;
        case tlKeyword1: karte.Ji_gyomukeyword1 = GetKeywordName(value); break;
        case tlKeyword1 + 1: karte.Ji_gyomukeyword2 = GetKeywordName(value); break;
        case tlKeyword1 + 2: karte.Ji_gyomukeyword3 = GetKeywordName(value); break;
        case tlKeyword1 + 3: karte.Ji_gyomukeyword4 = GetKeywordName(value); break;
        case tlKeyword1 + 4: karte.Ji_gyomukeyword5 = GetKeywordName(value); break;
        case tlSummary: karte.Ji_gyomugaiyo = value; break;
        case tlWorkContent: karte.Ji_gyomunaiyo = value; break;
        default: break;
        }
    }
    // An empty name line takes the name of the code read before it.
    if (ok) {
        const auto lineEmpty = [&lines](int n) {
            return n <= lines.size() && CodeLookup::TrimBlanks(lines[n - 1]).isEmpty();
        };
        if (lineEmpty(tlRegionName) && !karte.Ji_chiiki_code.isEmpty())
            karte.Ji_chiiki_name = GetAddressName(karte.Ji_chiiki_code);
        if (lineEmpty(tlRouteName1) && !karte.Ji_rosencode1.isEmpty())
            karte.Ji_rosenname1 = GetRosenName(karte.Ji_rosencode1);
        if (lineEmpty(tlRouteName2) && !karte.Ji_rosencode2.isEmpty())
            karte.Ji_rosenname2 = GetRosenName(karte.Ji_rosencode2);
    }
    if (!ok) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    m_initialized = true;
    return true;
}

void TecrisFile::SetOrderFromTecrisCode(const QString& orderCodeTecris, TecrisKarte& karte) {
    dao::Database db = mdlDv1DB::OpenCodeList(mdlDv1DB::GetOrder3Path());
    if (!db)
        return;
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT * FROM tOrder4 WHERE OrderCodeTecris = ? ORDER BY code1, code2, code3, code4 ;"),
        {orderCodeTecris}, dao::dbOpenSnapshot);
    QString code1, code2, code3;
    if (rs && !rs.Eof()) {
        code1 = mdlIV5DB::FieldToText(rs.Value(QStringLiteral("code1")));
        code2 = mdlIV5DB::FieldToText(rs.Value(QStringLiteral("code2")));
        code3 = mdlIV5DB::FieldToText(rs.Value(QStringLiteral("code3")));
        const QVariant corins = rs.Value(QStringLiteral("OrderCodeCorins"));
        const QVariant order4 = rs.Value(QStringLiteral("order4"));
        if (!dao::IsNull(corins))
            karte.Ji_hacode = corins.toString();
        if (!dao::IsNull(order4))
            karte.Ji_haorder4 = order4.toString();
    }
    if (rs)
        rs.Close();
    Err::Clear();
    const CodeLookup::OrdererClasses names = CodeLookup::ReadOrdererClasses(db, code1, code2, code3);
    karte.Ji_haorder1 = names.order1;
    karte.Ji_haorder2 = names.order2;
    karte.Ji_haorder3 = names.order3;
    db.Close();
}

QString TecrisFile::GetAddressName(const QString& code) {
    dao::Database db = mdlDv1DB::OpenCodeList(mdlDv1DB::GetAddressPath());
    if (!db)
        return QString();
    const QString code1 = code.mid(0, 2), code2 = code.mid(2, 3);
    const QString prefecture =
        FirstText(db, QStringLiteral("SELECT * FROM tAddress1 WHERE code1 = ?"), {code1}, QStringLiteral("Address1"));
    const QString city = FirstText(db, QStringLiteral("SELECT * FROM tAddress2 WHERE code1 = ? AND code2 = ?"),
                                   {code1, code2}, QStringLiteral("Address2"));
    db.Close();
    return !prefecture.isEmpty() && !city.isEmpty() ? prefecture + city : QString();
}

QString TecrisFile::GetRosenName(const QString& code) {
    return FirstText(mdlDv1DB::GetTecrisDatabase(),
                     QStringLiteral("SELECT * FROM tRosen3 WHERE code1 = ? AND code2 = ? AND code3 = ?"),
                     {code.mid(0, 1), code.mid(1, 1), code.mid(2, 3)}, QStringLiteral("rosen3"));
}

QString TecrisFile::GetKeywordName(const QString& code) {
    return FirstText(mdlDv1DB::GetTecrisDatabase(),
                     QStringLiteral("SELECT * FROM tKeyword2 WHERE code2 = ? ORDER BY code1, code2 ;"), {code},
                     QStringLiteral("keyword2"));
}

}  // namespace DvMNINF2
