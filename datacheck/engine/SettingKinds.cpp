#include "datacheck/engine/SettingKinds.h"

#include <climits>
#include <cmath>

namespace DvDCD2::mdlXMLCheckSetting {

QString SubkeyOf(Kind kind, qint32 code) {
    switch (kind) {
    case Kind::IndexD: return (code == 4 || code == 5) ? QStringLiteral("INDEX_D03") : QStringLiteral("INDEX_D02");
    case Kind::Report: return (code == 4 || code == 5) ? QStringLiteral("REPORT03") : QStringLiteral("REPORT02");
    case Kind::Drawing: return (code == 5 || code == 6) ? QStringLiteral("DRAWING03") : QStringLiteral("DRAWING02");
    case Kind::Photo: return (code == 5 || code == 9) ? QStringLiteral("PHOTO03") : QStringLiteral("PHOTO02");
    case Kind::Survey: return (code == 2 || code == 3) ? QStringLiteral("SURVEY02") : QStringLiteral("SURVEY01");
    case Kind::Surv: return (code == 2 || code == 3) ? QStringLiteral("SURV02") : QStringLiteral("SURV01");
    default: return QString();
    }
}

QString SectionOf(const QString& root, Kind kind, qint32 code) {
    const QString subkey = SubkeyOf(kind, code);
    return subkey.isEmpty() ? root : root + QLatin1Char('\\') + subkey;
}

ValueSet SetOf(Kind kind, qint32 code) {
    switch (kind) {
    case Kind::IndexD: return IndexDSet(code);
    case Kind::Report: return ReportSet(code);
    case Kind::Drawing: return DrawingSet(code);
    case Kind::Photo: return PhotoSet();
    case Kind::Survey: return SurveySet(code);
    case Kind::Surv: return SurvSet(code);
    case Kind::Boring: return BoringSet();
    case Kind::BedHyoudai: return BedHyoudaiSet();
    case Kind::BedCore: return BedCoreSet();
    case Kind::CorePic: return CorePicSet();
    case Kind::GrndTst: return GrndTstSet();
    case Kind::StList: return StListSet();
    case Kind::OthrFls: return OthrFlsSet();
    case Kind::DataSheet: return DataSheetSet(code);
    case Kind::Ind: return IndSet();
    case Kind::Grp: return GrpSet();
    }
    return {};
}

bool StoredNumber(const QString& stored, qint32* number) {
    const QString text = stored.trimmed();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) {
        if (whole < INT32_MIN || whole > INT32_MAX)
            return false;
        *number = static_cast<qint32>(whole);
        return true;
    }
    const double real = text.toDouble(&ok);
    if (!ok || !std::isfinite(real))
        return false;
    const double rounded = std::nearbyint(real);  // the default rounding mode: halves to even
    if (rounded < INT32_MIN || rounded > INT32_MAX)
        return false;
    *number = static_cast<qint32>(rounded);
    return true;
}

// A kind with two editions has one array, sized for the longer one.
int SlotTable::Size(Kind kind, qint32 dataSheetKind) {
    switch (kind) {
    case Kind::IndexD: return 33;
    case Kind::Report: return 17;
    case Kind::Drawing: return 32;
    case Kind::Survey: return 30;
    case Kind::Surv: return 20;
    default: return int(SetOf(kind, dataSheetKind).size());
    }
}

QVector<qint32>& SlotTable::Of(Kind kind, qint32 dataSheetKind) {
    const QString key = QString::number(static_cast<int>(kind)) + QLatin1Char('/') +
                        (kind == Kind::DataSheet ? QString::number(dataSheetKind) : QString());
    QVector<qint32>& slotArray = m_slots[key];
    const int size = Size(kind, dataSheetKind);
    if (slotArray.size() < size)
        slotArray.resize(size);
    return slotArray;
}

void ReadNumbers(QVector<qint32>& slotArray, const ValueSet& set,
                 const std::function<QString(const SettingValue&)>& read) {
    for (int i = 0; i < set.size() && i < slotArray.size(); ++i) {
        qint32 number = 0;
        if (StoredNumber(read(set[i]), &number))
            slotArray[i] = number;
    }
}

}  // namespace DvDCD2::mdlXMLCheckSetting
