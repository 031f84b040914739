#pragma once
// The text a data box shows: one item of the label data by group (0 work, 1 orderer and
// contractor, 2 disc, 3 reserve) and index, dates in the era, western and numeric forms.
#include <QString>

namespace DvLBL2::basGetData {

// The data box text; page is the number of the page being drawn (the "ページ" item). PageRow is
// passed on and changes nothing.
QString GetSheetData(qint32 shNo, qint32 dtNo, qint32 StartRow, qint32 PageRow, qint32 page);
QString GetSheetDataKoji(qint32 dtNo, qint32 StartRow, qint32 PageRow);
QString GetSheetDataCOMPANY(qint32 dtNo);
QString GetSheetDataVirus(qint32 dtNo, qint32 page);
QString GetSheetDataOther(qint32 dtNo);

// A stored "yyyymmdd" date in one form: "ggge年m月d日", "ggge年m月", "yyyy年m月d日", "yyyy年m月",
// "yyyy/m/d" or "yyyy/m". An unreadable or impossible date, or one before the first era for the
// era forms, gives "".
enum class DateForm {
    EraDay,
    EraMonth,
    WesternDay,
    WesternMonth,
    SlashDay,
    SlashMonth
};
QString FormatDate(const QString& stored, DateForm form);

}  // namespace DvLBL2::basGetData
