/*
 * Lays out the section, with flags 0 to 49 and no graph, and replaces the base class's fallback
 * values. TestInfoTree() gives the members and their flags, and Fallbacks() gives the values that
 * stand in where the settings are silent.
 */
#include "datacheck/datasheets/CCheckXMLB0530.h"

namespace DvDCD2 {

using namespace SheetTree;

CCheckXMLB0530::CCheckXMLB0530() : CCheckXMLDataSheet(24, Status::TitleLast) {}

// Returns zeros only, one more than FlagCount(), so the length follows the flag count by itself.
// The round brackets matter: in braces the two arguments would become a list of two values.
QVector<qint32> CCheckXMLB0530::Fallbacks() const {
    // The walk requires nothing the settings do not name, whatever the guideline's values.
    return QVector<qint32>(FlagCount() + 1, 0);
}

const Node& CCheckXMLB0530::TestInfoTree() const {
    static const Node tree = [] {
        Node sample = Group(61783, Items(61787, 2, 3) + Items(61790, 5, 6, {Num()}));
        Node compaction = Group(61784, Items(61796, 11, 2));
        // Both codes must be numbers and either 1 or 2. The inner group repeats under flags 16 to
        // 21 while the codes stand once.
        Node classified =
            Group(61785,
                  {Item(61798, 13,
                        {Num(), Code(QStringLiteral("1#2"), QStringLiteral("試料調整方法コードが正しくありません。"))}),
                   Item(61799, 14,
                        {Num(), Code(QStringLiteral("1#2"), QStringLiteral("分級の方法コードが正しくありません。"))}),
                   Item(61800, 15, {Num()}), Group(61801, Items(61802, 16, 6, {Num()})).Repeating()});
        // The nested pair comes first and takes flags 23 and 24, though its names, 61824 and
        // 61825, follow those of the eleven items after it, 61813 to 61823.
        Node initial = Group(61809, QVector<Node>{Group(61812, Items(61824, 23, 2, {Num()})).Repeating()} +
                                        Items(61813, 25, 11, {Num()}));
        // The first item of the setting and of the state before consolidation may repeat; the void
        // ratio before consolidation is a text.
        Node setting = Group(61810, QVector<Node>{Item(61826, 36).Repeating()} + Items(61827, 37, 3, {Num()}) +
                                        QVector<Node>{Item(61830, 40)} + Items(61831, 41, 3, {Num()}));
        Node beforeConsolidation =
            Group(61811, QVector<Node>{Item(61834, 44, {Num()}).Repeating()} + Items(61835, 45, 3, {Num()}) +
                             QVector<Node>{Item(61838, 48), Item(61839, 49, {Num()})});
        Node specimen = Group(61786, {Item(61808, 22), initial, setting, beforeConsolidation}).Repeating();
        return JgsSection({Item(61781, 0).Labelled(Label::Tag), Item(61782, 1).Labelled(Label::Tag), sample, compaction,
                           classified, specimen},
                          true, false);
    }();
    return tree;
}

}  // namespace DvDCD2
