/*
 * Checks one graph element against a fixed tree of settings, axes, data series and drawing
 * elements. The tree is assembled once from small helpers that return value checks, item runs or
 * whole groups, and each call walks it with a new walker writing to the caller's log. Flags run
 * from 0 to 96 in tree order and text numbers rise beside them within each run of items. The
 * data-sheet frame creates this checker for each graph it meets, and must hand over the log, tag
 * and test number before the call.
 */
#include "datacheck/datasheets/CCheckXMLGRP.h"

#include "datacheck/datasheets/DataSheetCheckers.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

ValueCheck LineType() {
    return Code(QStringLiteral("00#01#02#03#04"), QStringLiteral("線種コードが正しくありません。"));
}
ValueCheck AxisWriting() {
    return Code(QStringLiteral("00#01"), QStringLiteral("横書き縦書きコードが正しくありません。"));
}
// A third level: its items are located in the sub-group that holds it, the findings about its
// members by its own name.
Node ThirdLevel(qint32 nameId, QVector<Node> members) {
    // Takes over the members, then changes where they are reported; the level itself stays an
    // ordinary group in the tree.
    Node level = Group(nameId, std::move(members));
    level.OutOfLocation().Findings(Place::Beside, Place::Beside);
    return level;
}
ValueCheck TickKind() {
    return Code(QStringLiteral("00#01#02#03"), QStringLiteral("目盛種類コードが正しくありません。"));
}
// Twelve codes, shared by the point style of a series and that of a drawn point; each use adds its
// own message.
const QString kStyles = QStringLiteral("00#01#02#03#04#05#06#07#08#09#10#11");

// The three items of a line format: type, colour, width.
QVector<Node> LineFormat(qint32 firstId, qint32 firstFlag) {
    // Uses three text numbers and three flags in a row: LineFormat(57474, 21) covers texts 57474
    // to 57476 and flags 21 to 23, so the item after it starts at 24.
    return {Item(firstId, firstFlag, {Num(), LineType()}), Item(firstId + 1, firstFlag + 1, {NumComma()}),
            Item(firstId + 2, firstFlag + 2, {Num()})};
}

// Covers flags 12 to 25. The returned node is not yet repeating; GraphTree adds that, whereas Axis
// returns a node already marked so.
Node Series() {
    return Group(57415,
                 {Item(57461, 12, {Num()}), Item(57462, 13), Item(57463, 14), Item(57464, 15, {Num()}), Item(57465, 16),
                  Item(57466, 17, {NumComma()}).Repeating(),
                  Group(57467, {Item(57471, 18,
                                     {Num(), Code(kStyles, QStringLiteral("点のスタイルコードが正しくありません。"))}),
                                Item(57472, 19, {NumComma()}), Item(57473, 20, {Num()})}),
                  Group(57468, LineFormat(57474, 21)), Item(57469, 24, {Num()}), Item(57470, 25, {Num()})});
}

Node Axis() {
    Node title =
        Group(57485, {Item(57495, 32), Item(57496, 33, {Num()}), Item(57497, 34, {Num()}),
                      ThirdLevel(57498, {Item(57499, 35), Item(57500, 36, {NumComma()}),
                                         Item(57501, 37, {Num(), AxisWriting()}), Item(57502, 38, {Num(), Angle()})})});
    // These eight values take flags 39 to 46, directly after the title's 32 to 38. Only the last
    // two are codes; the others need just to be numeric.
    Node scale = Group(
        57486,
        {Item(57503, 39, {Num()}), Item(57504, 40, {Num()}), Item(57505, 41, {Num()}), Item(57506, 42, {Num()}),
         Item(57507, 43, {Num()}), Item(57508, 44, {Num()}),
         Item(57509, 45, {Num(), Code(QStringLiteral("00#01"), QStringLiteral("軸反転コードが正しくありません。"))}),
         Item(57510, 46,
              {Num(), Code(QStringLiteral("00#01#02"), QStringLiteral("使用する目盛りコードが正しくありません。"))})});
    // Defined before the groups with flags 47 to 56, though its own flags are 57 to 63. The place
    // in the returned list, not the order of definition, sets its position in the tree.
    Node labels = Group(
        57491,
        {Item(57521, 57, {Num()}),
         Item(57522, 58, {NumComma(), Code(QStringLiteral("00#01"), QStringLiteral("表示コードが正しくありません。"))}),
         Item(57523, 59, {Num()}).Repeating(),
         ThirdLevel(57524, {Item(57525, 60), Item(57526, 61, {NumComma()}), Item(57527, 62, {Num(), AxisWriting()}),
                            Item(57528, 63, {Num(), Angle()})})});
    // The position has codes only: "01" to "04", no numeric check.
    return Group(57416, {Item(57481, 26, {Num()}),
                         Item(57482, 27,
                              {Code(QStringLiteral("01#02#03#04"), QStringLiteral("位置コードが正しくありません。"))}),
                         Item(57483, 28, {Num()}), Group(57484, LineFormat(57492, 29)), title, scale,
                         Group(57487, {Item(57511, 47, {Num(), TickKind()}), Item(57512, 48, {Num()})}),
                         Group(57488, {Item(57513, 49, {Num(), TickKind()}), Item(57514, 50, {Num()})}),
                         Group(57489, LineFormat(57515, 51)), Group(57490, LineFormat(57518, 54)), labels})
        .Repeating();
}

// The drawing elements: points, lines, rectangles, arcs and texts.
void AddDrawings(QVector<Node>& top) {
    // The findings about the members of a point's format name the point alone.
    Node pointFormat =
        Group(57533, {Item(57534, 66, {Num(), Code(kStyles, QStringLiteral("スタイルコードが正しくありません。"))}),
                      Item(57535, 67, {NumComma()}), Item(57536, 68, {Num()})});
    // Has to be set before the next statement, which puts the format into the point's member list.
    pointFormat.Findings(Place::Outside, Place::Outside);
    top.append(Group(57417, {Item(57531, 64, {NumComma()}), Item(57532, 65, {NumComma()}), pointFormat}).Repeating());
    // The coordinate item repeats inside a line that repeats itself, so one line can hold many
    // entries, all judged by flag 69.
    top.append(
        Group(57418, {Item(57541, 69, {NumComma()}).Repeating(), Group(57542, LineFormat(57543, 70))}).Repeating());
    // Four numeric corner values come first, flags 73 to 76, then the outline at 77 to 79 and the
    // fill at 80 and 81.
    top.append(
        Group(57419, {Item(57551, 73, {NumComma()}), Item(57552, 74, {NumComma()}), Item(57553, 75, {NumComma()}),
                      Item(57554, 76, {NumComma()}), Group(57555, LineFormat(57557, 77)),
                      Group(57556, {Item(57560, 80,
                                         {Num(), Code(QStringLiteral("00#01"),
                                                      QStringLiteral("塗りつぶしコードが正しくありません。"))}),
                                    Item(57561, 81, {NumComma()})})})
            .Repeating());
    top.append(Group(57420, {Item(57571, 82, {NumComma()}), Item(57572, 83, {NumComma()}), Item(57573, 84, {Num()}),
                             Item(57574, 85, {Num()}), Item(57575, 86, {Num()}), Group(57576, LineFormat(57577, 87))})
                   .Repeating());
    // The writing direction here takes the one-digit codes 0 and 1, so the two-digit AxisWriting
    // check of the axes cannot be reused.
    top.append(
        Group(57421, {Item(57581, 90), Item(57582, 91, {NumComma()}), Item(57583, 92, {NumComma()}),
                      Group(57584, {Item(57585, 93, {Num()}), Item(57586, 94, {NumComma()}),
                                    Item(57587, 95,
                                         {Num(), Code(QStringLiteral("0#1"),
                                                      QStringLiteral("横書き縦書きコードが正しくありません。"))}),
                                    Item(57588, 96, {Num(), Angle()})})})
            .Repeating());
}

Node GraphTree() {
    // The first entries take flags 0 to 11, the series 12 to 25 and the axis 26 to 63; AddDrawings
    // then appends the elements from 64 on.
    QVector<Node> top = {
        Group(57411,
              {Item(57431, 0, {Num()}), Item(57432, 1, {Num()}), Item(57433, 2),
               Item(57434, 3,
                    {Num(), Code(QStringLiteral("0#1"), QStringLiteral("グラフの向きコードが正しくありません。"))})}),
        Item(57412, 4, {GraphFile()}),
        Group(57413, {Item(57441, 5, {Num()}), Item(57442, 6, {Num()}), Item(57443, 7), Item(57444, 8, {Num()})}),
        Group(57414, LineFormat(57451, 9)),
        Series().Repeating(),
        Axis(),
    };
    AddDrawings(top);
    // The root is given text number 0 instead of a name from the table, so the name used in
    // findings is set by hand on the next line.
    Node graph = Group(0, top);
    graph.placeName = QStringLiteral("グラフ情報");
    graph.OutOfLocation()
        .Findings(Place::Named, Place::Named)
        .WhenEmpty(QStringLiteral("グラフ情報が見つかりません。"), false);
    return graph;
}

}  // namespace

// The tree depends on no member of the object, so all graph checks share the one built on the
// first call.
const Node& CCheckXMLGRP::Tree() {
    static const Node tree = GraphTree();
    return tree;
}

bool CCheckXMLGRP::CheckXMLDocGraph(const DvXml::LegacyElement& graphElement) {
    // Without a log nothing is walked and the result is false, unlike the section checks of the
    // data-sheet frame, which return true in that case.
    if (!m_errorLogs)
        return false;
    QVector<qint32> fallbacks;
    for (const auto& value : mdlXMLCheckSetting::GrpSet())
        fallbacks.append(value.Standard);
    // The key prefix holds no sheet code, so the same graph flags apply whichever data sheet the
    // graph belongs to. The values from GrpSet stand in where the settings hold none.
    SheetWalker walker(m_errorLogs, m_errTagID, DataSheetSection::kGraph, m_testID,
                       ReadSheetFlags(QStringLiteral("TGrp"), kFlagCount, fallbacks));
    return walker.Walk(Tree(), graphElement);
}

}  // namespace DvDCD2
