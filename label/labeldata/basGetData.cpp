#include "label/labeldata/basGetData.h"

#include "label/state/LibraryState.h"

#include <QDate>

namespace DvLBL2::basGetData {

namespace {

struct Era {
    QDate Start;
    const char16_t* Name;
};

// The eras as the platform's Japanese calendar holds them.
const Era kEras[] = {
    {QDate(2019, 5, 1), u"令和"},  {QDate(1989, 1, 8), u"平成"}, {QDate(1926, 12, 25), u"昭和"},
    {QDate(1912, 7, 30), u"大正"}, {QDate(1868, 1, 1), u"明治"},
};

bool Digits(const QString& text, int from, int count, int& value) {
    if (text.size() < from + count)
        return false;
    value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    return true;
}

}  // namespace

QString FormatDate(const QString& stored, DateForm form) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (!Digits(stored, 0, 4, year) || !Digits(stored, 4, 2, month) || !Digits(stored, 6, 2, day))
        return QString();
    const QDate date(year, month, day);
    if (!date.isValid())
        return QString();
    const QString m = QString::number(month);
    const QString d = QString::number(day);
    switch (form) {
    case DateForm::EraDay:
    case DateForm::EraMonth: {
        for (const Era& era : kEras) {
            if (date < era.Start)
                continue;
            const QString head = QString::fromUtf16(era.Name) + QString::number(year - era.Start.year() + 1) +
                                 QStringLiteral("年") + m + QStringLiteral("月");
            return form == DateForm::EraDay ? head + d + QStringLiteral("日") : head;
        }
        return QString();
    }
    case DateForm::WesternDay:
        return QString::number(year) + QStringLiteral("年") + m + QStringLiteral("月") + d + QStringLiteral("日");
    case DateForm::WesternMonth: return QString::number(year) + QStringLiteral("年") + m + QStringLiteral("月");
    case DateForm::SlashDay: return QString::number(year) + QLatin1Char('/') + m + QLatin1Char('/') + d;
    case DateForm::SlashMonth: return QString::number(year) + QLatin1Char('/') + m;
    }
    return QString();
}

QString GetSheetData(qint32 shNo, qint32 dtNo, qint32 StartRow, qint32 PageRow, qint32 page) {
    switch (shNo) {
    case 0: return GetSheetDataKoji(dtNo, StartRow, PageRow);
    case 1: return GetSheetDataCOMPANY(dtNo);
    case 2: return GetSheetDataVirus(dtNo, page);
    case 3: return GetSheetDataOther(dtNo);
    default: return QString();
    }
}

QString GetSheetDataKoji(qint32 dtNo, qint32 StartRow, qint32 /*PageRow*/) {
    const LabelKojiRecord& k = LabelDataAll.Koji;
    switch (dtNo) {
    case 0: return k.KojiNendo.Text;
    case 1: return k.KojiNo.Text;
    case 2: return k.KojiRosen.Text;
    case 3: return k.KojiName.Text;
    case 4: return k.KojiPlace.Text;
    case 5: return StartRow >= 1 ? k.KojiAddress.Codes.value(StartRow - 1) : QString();
    case 6: return StartRow >= 1 ? k.KojiAddress.Names.value(StartRow - 1) : QString();
    case 7: return FormatDate(k.KojiBegin.Text, DateForm::EraDay);
    case 8: return FormatDate(k.KojiBegin.Text, DateForm::WesternDay);
    case 9: return FormatDate(k.KojiBegin.Text, DateForm::SlashDay);
    case 10: return FormatDate(k.KojiEnd.Text, DateForm::EraDay);
    case 11: return FormatDate(k.KojiEnd.Text, DateForm::WesternDay);
    case 12: return FormatDate(k.KojiEnd.Text, DateForm::SlashDay);
    default: return QString();
    }
}

QString GetSheetDataCOMPANY(qint32 dtNo) {
    if (dtNo < 0 || dtNo > 10)
        return QString();
    return LabelDataAll.Order.Items()[dtNo]->Text;
}

QString GetSheetDataVirus(qint32 dtNo, qint32 page) {
    const LabelDiscRecord& d = LabelDataAll.Disc;
    switch (dtNo) {
    case 0: return FormatDate(d.CreateDate, DateForm::EraMonth);
    case 1: return FormatDate(d.CreateDate, DateForm::WesternMonth);
    case 2: return FormatDate(d.CreateDate, DateForm::SlashMonth);
    case 3: return QString::number(page);
    case 4: return d.PageCount;
    case 5: return d.VirusSoft;
    case 6: return d.VirusDef;
    case 7: return FormatDate(d.CheckDate, DateForm::EraDay);
    case 8: return FormatDate(d.CheckDate, DateForm::WesternDay);
    case 9: return FormatDate(d.CheckDate, DateForm::SlashDay);
    case 10: return d.Format;
    default: return QString();
    }
}

QString GetSheetDataOther(qint32 dtNo) {
    if (dtNo < 0 || dtNo > 9)
        return QString();
    return LabelDataAll.Disc.Reserve[dtNo];
}

}  // namespace DvLBL2::basGetData
