/*
 * Translates the item, category and column numbers of a check report into string-table numbers,
 * column layouts and captions. Callers first turn an edition code into "newer" with the
 * predicates, then use it to pick category lists, labels and columns. LabelNumber sends a category
 * to the table builder responsible for it, and 0 means there is no label. Column lists hold a
 * caption base instead of texts; ColumnCaption adds the column id to it and loads the text through
 * Str.
 */
#include "datacheck/report/ReportTables.h"

#include "common/StringTable.h"

#include <map>

namespace DvDCD2::ReportTables {

namespace {

using Table = std::map<qint32, long>;

// Items first..last from number onward.
void Range(Table& t, qint32 first, qint32 last, long number) {
    // Range(t, 8, 10, 36048) gives 8 → 36048, 9 → 36049 and 10 → 36050. An entry that already
    // exists is overwritten, so overlapping ranges would let the later one win.
    for (qint32 i = first; i <= last; ++i)
        t[i] = number + (i - first);
}

// Items left out of a range have no label and later yield 0. The two editions number their items
// differently, so a table must be asked with the edition the item came from.
Table IndexTable(qint32 category, bool newer) {
    Table t;
    switch (category) {
    case 18:
        if (newer) {
            Range(t, 1, 9, 36021);
        } else {
            // Item 3 is left out, and its number 26023 is skipped too, so item 4 keeps 26024.
            Range(t, 1, 2, 26021);
            Range(t, 4, 9, 26024);
        }
        break;
    case 20:
        if (newer) {
            // Items 4 to 7 have no entry in the newer table; item 13 takes 36044, the number right
            // behind item 3.
            Range(t, 1, 3, 36041);
            Range(t, 8, 10, 36048);
            Range(t, 11, 12, 36051);
            t[13] = 36044;
        } else {
            Range(t, 1, 9, 26041);
        }
        break;
    case 21:
        if (newer) {
            // The newer items start at 13, above the older 1 to 12, so the item numbers of the two
            // editions do not overlap in this category.
            Range(t, 13, 15, 36073);
            Range(t, 16, 19, 36141);
            Range(t, 20, 26, 36081);
            Range(t, 27, 30, 36101);
            Range(t, 31, 34, 36121);
        } else {
            Range(t, 1, 12, 26061);
        }
        break;
    case 23: Range(t, 1, 2, newer ? 36181 : 26111); break;
    case 24: Range(t, 1, 2, newer ? 36201 : 26131); break;
    case 25: Range(t, 1, 4, newer ? 36221 : 26151); break;
    case 29:
        if (newer) {
            // Items 13 and 14 sit between older ones in label order: 3 → 37023, 13 → 37024, 4 →
            // 37025. Item order is therefore not label order.
            Range(t, 1, 3, 37021);
            t[13] = 37024;
            Range(t, 4, 8, 37025);
            Range(t, 9, 10, 37041);
            t[14] = 37043;
            Range(t, 11, 12, 37061);
        } else {
            Range(t, 1, 8, 27021);
            Range(t, 9, 10, 27041);
            Range(t, 11, 12, 27061);
        }
        break;
    default: break;
    }
    return t;
}

// Takes the drawing code itself and not a newer flag, because the two newer codes, 5 and 6, differ
// from each other as well.
Table DrawingTable(qint32 code) {
    Table t;
    if (!DrawingNewer(code)) {
        Range(t, 1, 9, 24021);
        Range(t, 10, 27, 24041);
        Range(t, 28, 32, 24071);
        Range(t, 33, 36, 24091);
        return t;
    }
    Range(t, 1, 6, 34041);
    t[37] = 34047;
    t[8] = 34048;
    t[9] = 34049;
    // Only code 5 has items 38 to 40; with code 6 they get no label.
    if (code == 5) {
        t[38] = 34050;
        Range(t, 39, 40, 34061);
    }
    Range(t, 28, 32, 34071);
    Range(t, 41, 42, 34076);
    t[45] = 34078;
    Range(t, 33, 34, 34101);
    t[36] = 34104;
    t[50] = 34105;
    Range(t, 51, 52, 34111);
    return t;
}

Table PhotoTable(qint32 category, bool newer) {
    Table t;
    // This category has its own small table; any other category passed in shares the item
    // numbering below.
    if (category == 35) {
        Range(t, 1, newer ? 3 : 4, newer ? 30021 : 20021);
        return t;
    }
    if (newer) {
        Range(t, 31, 34, 30041);
        Range(t, 38, 40, 30045);
        Range(t, 1, 4, 30061);
        Range(t, 7, 13, 30081);
        Range(t, 14, 16, 30101);
        t[18] = 30104;
        Range(t, 19, 20, 30121);
    } else {
        Range(t, 31, 37, 20161);
        Range(t, 1, 6, 20181);
        Range(t, 7, 13, 20201);
        Range(t, 14, 18, 20221);
        Range(t, 19, 21, 20241);
        Range(t, 22, 23, 20261);
        t[24] = 20281;
        Range(t, 25, 26, 20301);
    }
    return t;
}

Table SurveyTable(qint32 category, bool newer) {
    Table t;
    // The newer numbers lie exactly 12000 above the older ones, for example 51021 → 63021, so one
    // set of ranges serves both and only the lengths differ.
    const long o = newer ? 12000 : 0;  // 51xxx older, 63xxx newer
    switch (category) {
    case 40: Range(t, 1, newer ? 10 : 9, 51021 + o); break;
    case 42:
        Range(t, 1, 3, 51041 + o);
        Range(t, 4, 12, 51061 + o);
        break;
    case 43:
        // Items 9 and up continue directly behind item 6 (51086, then 51087), while 7 and 8 have a
        // block of their own from 51101.
        Range(t, 1, 6, 51081 + o);
        Range(t, 9, newer ? 17 : 16, 51087 + o);
        Range(t, 7, 8, 51101 + o);
        break;
    case 44: Range(t, 1, 2, 51121 + o); break;
    default: break;
    }
    return t;
}

// The result-file information (47, 51, ...) and the その他 categories (48, 52, ...) of the survey results.
Table SurvTable(bool fileInfo, bool newer) {
    Table t;
    const long o = newer ? 12000 : 0;  // 52xxx older, 64xxx newer
    if (!fileInfo) {
        Range(t, 1, 2, 52071 + o);
        return t;
    }
    // The shared offset does not fit here, since the newer edition drops items 7 and 9 to 13 and
    // adds 16. Items 14 and 15 below follow the offset again.
    if (newer) {
        Range(t, 1, 6, 64011);
        t[8] = 64018;
        t[16] = 64019;
    } else {
        Range(t, 1, 8, 52011);
        Range(t, 9, 13, 52031);
    }
    Range(t, 14, 15, 52051 + o);
    return t;
}

// The boring argument matters only for categories 87 and 88; the others ignore it.
Table GeologyTable(qint32 category, qint32 boring) {
    Table t;
    switch (category) {
    case 72:
        Range(t, 1, 10, 53041);
        Range(t, 11, 12, 53071);
        Range(t, 13, 14, 53091);
        Range(t, 15, 16, 53111);
        t[17] = 53051;
        t[18] = 53052;
        Range(t, 19, 24, 53121);
        break;
    case 75:
        // Two item families share the category, and the second is set apart by 1000: item 0 gives
        // 60025 and item 1001 gives 60011. Category 76 does the same with 2000.
        Range(t, 0, 59, 60025);
        Range(t, 1001, 1014, 60011);
        break;
    case 76:
        Range(t, 0, 187, 60201);
        Range(t, 2001, 2048, 60111);
        break;
    case 81: Range(t, 1, 10, 55541); break;
    case 85:  // the rows the ground-test checker reads the same names from
        Range(t, 1, 5, 56041);
        Range(t, 6, 9, 56061);
        Range(t, 10, 22, 56081);
        Range(t, 23, 29, 56112);
        t[30] = 56120;
        Range(t, 31, 35, 56122);
        break;
    case 87:  // items below 1 name the section itself (the writer's rule)
        if (boring == 1)
            Range(t, 1, 3, 57821);
        else
            Range(t, 1, 5, 57021);
        break;
    case 88:
        if (boring == 1) {
            Range(t, 1, 2, 57841);
            Range(t, 3, 11, 57861);
            Range(t, 12, 54, 57881);
        } else {
            // Here 0 is a valid item, and 13 has no label. The ranges from 14 on join without a
            // gap: 18 → 57210, 19 → 57211.
            Range(t, 0, 12, 57041);
            Range(t, 14, 18, 57206);
            Range(t, 19, 90, 57211);
        }
        break;
    case 92: Range(t, 1, 6, 58041); break;
    default: break;
    }
    return t;
}

// No table holds the number 0, so 0 can stand for "no label".
long Lookup(const Table& t, qint32 item) {
    const auto it = t.find(item);
    return it == t.end() ? 0 : it->second;
}

// The position in widths becomes the column id, so inserting a width in the middle shifts the ids
// and captions of the columns behind it. An empty list would give LastColumn -1.
ColumnListInfo MakeList(const QString& prefix, long base, const QList<QPair<qint32, bool>>& widths) {
    ColumnListInfo list;
    list.Prefix = prefix;
    list.CaptionBase = base;
    list.LastColumn = static_cast<qint32>(widths.size()) - 1;
    for (qint32 id = 0; id < widths.size(); ++id)
        list.Columns.append({id, widths[id].first, widths[id].second});
    return list;
}

QList<QPair<qint32, bool>> Shown(std::initializer_list<qint32> widths) {
    QList<QPair<qint32, bool>> out;
    for (qint32 w : widths)
        out.append({w, true});
    return out;
}

}  // namespace

QString Str(long number) { return StringTable::Text(QStringLiteral("DvDCD2"), number); }

// In the four predicates, a code that is not named counts as the older edition.
bool IndexNewer(qint32 indexD) { return indexD == 4 || indexD == 5; }
bool DrawingNewer(qint32 drawing) { return drawing == 5 || drawing == 6; }
bool PhotoNewer(qint32 photo) { return photo == 5 || photo == 9; }
bool SurveyNewer(qint32 survey) { return survey == 2 || survey == 3; }

QList<qint32> IndexCategoryList(bool newer) {
    return newer ? QList<qint32>{0, 18, 20, 21, 22, 23, 24, 25, 26, 27}
                 : QList<qint32>{0, 18, 19, 20, 21, 22, 23, 24, 25, 26};
}
QList<qint32> ReportCategoryList(bool newer) { return newer ? QList<qint32>{0, 29, 30} : QList<qint32>{0, 28, 29}; }
QList<qint32> DrawingCategoryList(bool newer) {
    return newer ? QList<qint32>{0, 31, 33, 34} : QList<qint32>{0, 32, 33};
}
QList<qint32> PhotoCategoryList(bool newer) {
    return newer ? QList<qint32>{0, 35, 38, 39} : QList<qint32>{0, 35, 36, 37, 38};
}
QList<qint32> SurveyCategoryList(bool newer) {
    return newer ? QList<qint32>{0, 40, 42, 43, 44, 45} : QList<qint32>{0, 40, 41, 42, 43, 44};
}
// For k from 6 up, each kind owns four categories from 46 on: k = 7 gives s = 50, so newer is {7,
// 51, 52, 53} and older {7, 50, 51, 52}. LabelNumber undoes this with its remainder by 4.
QList<qint32> SurvCategoryList(qint32 k, bool newer) {
    const qint32 s = 46 + 4 * (k - 6);
    return newer ? QList<qint32>{k, s + 1, s + 2, s + 3} : QList<qint32>{k, s, s + 1, s + 2};
}

// The meaning of code depends on the category: the drawing code for 33, the boring switch for the
// geology categories. Both of these ignore newer. An unknown category ends in the geology table
// and yields 0.
long LabelNumber(qint32 category, bool newer, qint32 item, qint32 code) {
    if (category >= 18 && category <= 29)
        return Lookup(IndexTable(category, newer), item);
    if (category == 33)
        return Lookup(DrawingTable(code), item);
    if (category == 35 || category == 38)
        return Lookup(PhotoTable(category, newer), item);
    if (category >= 40 && category <= 44)
        return Lookup(SurveyTable(category, newer), item);
    if (category >= 46 && category <= 69) {
        // Category 51 gives 5 % 4 = 1, the file information; remainders 0 and 3 have no labels
        // here.
        const qint32 offset = (category - 46) % 4;  // 0 software, 1 file information, 2 その他
        if (offset == 1 || offset == 2)
            return Lookup(SurvTable(offset == 1, newer), item);
        return 0;
    }
    return Lookup(GeologyTable(category, code), item);
}

// Items 1 to 5 map to 21041 to 21045. Below 1 the caller's text is used, above 5 the label is
// empty.
QString SoftwareLabel(qint32 item, const QString& fallback) {
    if (item < 1)
        return fallback;
    if (item > 5)
        return QString();
    return Str(21040 + item);
}

// A caption base is one below the text number of column 1, as column 0 has a fixed caption. An
// unknown kind or subKind returns a default-constructed list.
ColumnListInfo InfoList(qint32 kind, qint32 subKind, bool newer) {
    switch (kind) {
    case 2: return MakeList(QStringLiteral("RECol"), newer ? 37020 : 27020, Shown({300, 150, 150, 120, 180, 90, 90}));
    case 3: {
        auto widths = Shown({300, 170, 150, 120, 180, 70, 70, 120});
        // The last column is hidden for the older edition and not removed, so both editions have
        // the same column ids.
        widths[7].second = newer;
        return MakeList(QStringLiteral("DRCol"), newer ? 34040 : 24020, widths);
    }
    case 4: {
        auto widths = Shown({300, 55, 120, 180, 50, 80, 255, 120, 120, 120, 120, 120, 180, 200, 120, 180, 255, 255});
        for (qint32 id : {3, 4, 5, 6, 13, 14, 15, 16, 17})
            widths[id].second = false;
        return MakeList(QStringLiteral("PHCol"), newer ? 30200 : 1000, widths);
    }
    case 5:
        // The sub kind becomes part of the prefix, which keeps the columns of the six kinds apart
        // (SSCol6 to SSCol11) although their layout is the same.
        if (subKind >= 6 && subKind <= 11)
            return MakeList(QStringLiteral("SSCol") + QString::number(subKind), newer ? 64010 : 52010,
                            Shown({300, 140, 140, 140, 255, 130, 200}));
        if (subKind == 42)
            return MakeList(QStringLiteral("SPCol"), newer ? 63200 : 51200,
                            Shown({300, 65, 230, 110, 110, 110, 110, 55, 130, 130, 130, 130}));
        if (subKind == 43)
            return MakeList(QStringLiteral("SRCol"), newer ? 63220 : 51220,
                            Shown({300, 150, 150, 250, 200, 80, 50, 150, 70, 90, 100, 65, 80, 80, 70, 70}));
        break;
    case 6:
        switch (subKind) {
        case 3:
            return MakeList(QStringLiteral("BOCol"), 53200,
                            Shown({300, 210, 90, 130, 130, 130, 130, 160, 190, 230, 190, 230, 190, 230, 180}));
        case 5: return MakeList(QStringLiteral("BEDCol"), 55360, Shown({300, 130, 130, 210, 90}));
        case 6: return MakeList(QStringLiteral("LOGCol"), 55370, Shown({300, 130, 210, 90}));
        case 7: return MakeList(QStringLiteral("DRACol"), 55380, Shown({300, 130, 210, 90}));
        case 8:
            return MakeList(QStringLiteral("CPCol"), 55540,
                            Shown({300, 120, 210, 90, 100, 100, 130, 70, 130, 255, 255}));
        case 10: return MakeList(QStringLiteral("BTCol"), 58040, Shown({300, 120, 180, 230, 230, 255, 255}));
        case 93: return MakeList(QStringLiteral("TECol"), 56200, Shown({300, 120, 180, 190, 160, 160, 50, 120}));
        case 95: return MakeList(QStringLiteral("STCol"), 57060, Shown({300, 250, 120}));
        default: break;
        }
        break;
    default: break;
    }
    return ColumnListInfo();
}

ColumnListInfo DataSheetList() { return MakeList(QStringLiteral("DSheetCol"), 0, Shown({300, 100, 100, 100})); }

// lastPosition must not be null, since it is written on every path. The Last values equal the
// LastColumn that InfoList produces for the same kind, so adding a column there means changing the
// row here.
long ChooserCaptionBase(qint32 kind, qint32 subKind, qint32* lastPosition) {
    struct Row {
        qint32 Kind, SubKind;
        long Base;
        qint32 Last;
    };
    static const Row rows[] = {
        {2, -1, 27020, 6}, {3, -1, 24020, 7}, {4, -1, 10000, 17}, {5, 42, 51200, 11}, {5, 43, 51220, 15},
        {6, 3, 53200, 14}, {6, 5, 55360, 4},  {6, 6, 55370, 3},   {6, 7, 55380, 3},   {6, 8, 55540, 10},
        {6, 10, 58040, 6}, {6, 93, 56200, 7}, {6, 95, 57060, 2},
    };
    for (const Row& r : rows) {
        // A SubKind of -1 matches any sub kind; the first matching row wins.
        if (r.Kind == kind && (r.SubKind == -1 || r.SubKind == subKind)) {
            *lastPosition = r.Last;
            return r.Base;
        }
    }
    if (kind == 5 && subKind >= 6 && subKind <= 11) {
        *lastPosition = 6;
        return 52010;
    }
    *lastPosition = (kind == 5 || kind == 6) ? 0 : -1;
    return 0;
}

// Id 0 is tested first, so the message column has the same caption in every list, with or without
// a base.
QString ColumnCaption(const ColumnListInfo& list, qint32 id) {
    if (id == 0)
        return QStringLiteral("エラーメッセージ");
    // Base 0 marks the data-sheet list, whose three further captions are fixed texts and not
    // string-table entries.
    if (list.CaptionBase == 0) {
        switch (id) {
        case 1: return QStringLiteral("エラー区分１");
        case 2: return QStringLiteral("エラー区分２");
        case 3: return QStringLiteral("エラー区分３");
        default: return QString();
        }
    }
    return Str(list.CaptionBase + id);
}

// Column 3, shown and 120 wide, gives "3#VisibleTrue#120".
QString DefaultSetting(const ColumnDefault& column) {
    return QString::number(column.Id) +
           (column.Shown ? QStringLiteral("#VisibleTrue#") : QStringLiteral("#VisibleFalse#")) +
           QString::number(column.Width);
}

}  // namespace DvDCD2::ReportTables
