#include "manageinfo/import/CorinsFile.h"

#include "common/basErrTrap.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/state/mdlIV5App.h"
#include "manageinfo/state/mdlIV5DB.h"
#include "manageinfo/import/CodeLookup.h"
#include "manageinfo/import/RegistrationFile.h"
#include "platform/base/VbVal.h"

namespace DvMNINF2 {

namespace {

using RegistrationFile::Field;

constexpr int kLastField = 59;

}  // namespace

bool CorinsFile::ReadFile(const QString& fileName) {
    QStringList lines;
    bool ok = RegistrationFile::ReadLines(fileName, lines);
    if (ok && !lines.isEmpty() && !lines[0].isEmpty()) {
        const QStringList header = lines[0].split(QLatin1Char(','));
        m_systemName = Field(header, 1);
        m_systemFileType = Field(header, 2);
        // Field 3 empty with a comma after it: no version, the newest generation. Else the version is
        // the rest of the line, and its number before the first "." the generation.
        if (!(header.size() > 3 && header[2].isEmpty())) {
            const qsizetype start = header.size() > 2 ? header[0].size() + header[1].size() + 2 : lines[0].size();
            m_systemVersion = lines[0].mid(start);
            const qsizetype dot = m_systemVersion.indexOf(QLatin1Char('.'));
            if (dot < 0) {
                Err::Raise(5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"), mdlIV5App::GetTitle());
                ok = false;
            } else {
                const double major = VbVal::ValOf(QVariant(m_systemVersion.left(dot)));
                m_generation = (major >= 4 && major <= 6) ? qint16(major) : qint16(6);
            }
        }
    }
    for (int n = 3; ok && n <= lines.size(); ++n)
        if (!lines[n - 1].isEmpty())
            ok = ReadRecord(lines[n - 1]);
    if (!ok) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    m_initialized = true;
    return true;
}

bool CorinsFile::ReadRecord(const QString& line) {
    CorinsKarte& karte = *m_kartes.Add();
    const QStringList fields = line.split(QLatin1Char(','));
    for (int n = 1; n <= kLastField; ++n) {
        const QString value = Field(fields, n);
        if (value.isEmpty())
            continue;
        switch (n) {
        case cfName: karte.Ji_name = value; break;
        case cfRosen: karte.Ji_rosen = value; break;
        case cfOrderCode:
            if (value.size() == 8 && !SetOrderer(value, karte))
                return false;
            break;
        case cfContractor: karte.Ji_gy_name = value; break;
        case cfField: karte.Ji_kojibunya = value; break;
        case cfTrade: karte.Ji_kojiGyousyu = value; break;
        case cfWorkKind1: karte.Ji_kojino1 = value; break;
        case cfWorkKind1 + 1: karte.Ji_kojino2 = value; break;
        case cfWorkKind1 + 2: karte.Ji_kojino3 = value; break;
        case cfWorkKind1 + 3: karte.Ji_kojino4 = value; break;
        case cfWorkKind1 + 4: karte.Ji_kojino5 = value; break;
        case cfPlaceCodeStart: karte.Ji_basho_code_s = value; break;
        case cfPlaceCodeEnd: karte.Ji_basho_code_e = value; break;
        case cfPlaceNameStart:
        case cfPlaceNameEnd:
            (n == cfPlaceNameStart ? karte.Ji_basho_name_s : karte.Ji_basho_name_e) = value;
            if (!karte.Ji_basho_name.isEmpty())
                karte.Ji_basho_name += QStringLiteral(", ");
            karte.Ji_basho_name += value;
            break;
        case cfBegin:
        case cfEnd:
            if (value.size() == 8 &&
                !RegistrationFile::DateText(value, n == cfBegin ? karte.Ji_koki_s : karte.Ji_koki_e))
                return false;
            break;
        default: break;
        }
    }
    return true;
}

bool CorinsFile::SetOrderer(const QString& code, CorinsKarte& karte) {
    karte.Ji_hacode = code;
    Err::Clear();
    const DvD20::AppliedStandards standards = mdlDv1DB::GetAppliedStandards();
    if (Err::Number() != 0)
        return false;
    if (standards.IndexC == 0 && standards.IndexD != 0) {
        karte.Ji_hacode = GetTecrisOrderCode(code).left(8);
        return true;
    }
    // A list that cannot be opened, or lacks a table, leaves the names empty; the read goes on.
    dao::Database db = mdlDv1DB::OpenCodeList(m_generation == 4 ? mdlDv1DB::GetOrderPath() : mdlDv1DB::GetOrder3Path());
    if (!db)
        return true;
    QString code1, code2, code3;
    if (m_generation == 4) {
        code1 = code.mid(0, 1);
        code2 = code.mid(1, 2);
        code3 = code.mid(3, 2);
        karte.Ji_haorder4 = CodeLookup::FirstText(
            db, QStringLiteral("SELECT * FROM tOrder4 WHERE code1 = ? AND code2 = ? AND code3 = ? AND code4 = ?"),
            {code1, code2, code3, code.mid(5, 3)}, QStringLiteral("order4"));
    } else {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT * FROM tOrder4 WHERE OrderCodeCorins = ? ORDER BY code1, code2, code3, code4 ;"),
            {code}, dao::dbOpenSnapshot);
        // A row without a name gives no codes either.
        if (rs && !rs.Eof() && !dao::IsNull(rs.Value(QStringLiteral("order4")))) {
            karte.Ji_haorder4 = rs.Value(QStringLiteral("order4")).toString();
            code1 = mdlIV5DB::FieldToText(rs.Value(QStringLiteral("code1")));
            code2 = mdlIV5DB::FieldToText(rs.Value(QStringLiteral("code2")));
            code3 = mdlIV5DB::FieldToText(rs.Value(QStringLiteral("code3")));
        }
        if (rs)
            rs.Close();
        Err::Clear();
    }
    const CodeLookup::OrdererClasses names = CodeLookup::ReadOrdererClasses(db, code1, code2, code3);
    karte.Ji_haorder1 = names.order1;
    karte.Ji_haorder2 = names.order2;
    karte.Ji_haorder3 = names.order3;
    db.Close();
    return true;
}

QString CorinsFile::GetTecrisOrderCode(const QString& orderCodeCorins) {
    dao::Database db = mdlDv1DB::OpenCodeList(mdlDv1DB::GetOrder3Path());
    if (!db)
        return QString();
    const QString code = CodeLookup::FirstText(
        db, QStringLiteral("SELECT * FROM tOrder4 WHERE OrderCodeCorins = ? ORDER BY code1, code2, code3, code4 ;"),
        {orderCodeCorins}, QStringLiteral("OrderCodeTecris"));
    db.Close();
    return code;
}

}  // namespace DvMNINF2
