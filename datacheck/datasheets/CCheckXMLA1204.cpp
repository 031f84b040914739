/*
 * Describes three sub-sections as one static tree and checks each through a hand-off. TestInfoTree
 * joins the parts that the local builders make, and each part carries a hand-off index. HandOff
 * receives such an index with an element and picks the matching CheckXMLDoc method, which fetches
 * the part from the same tree and passes it with the element to the walker. Flags run on through
 * the three parts, from 0 to 113, so adding an item in one part shifts the later ones.
 */
#include "datacheck/datasheets/CCheckXMLA1204.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

// Each value is both the hand-off index given to Part and the position of that part in the
// section's members, so this order and the one in TestInfoTree must agree.
enum SubSection : qint32 {
    kSieve = 0,
    kPassing = 1,
    kGrading = 2
};

// A sub-section: its groups matched exactly, outside the location of what it holds.
Node Part(qint32 nameId, const QString& emptyMessage, qint32 index, QVector<Node> groups) {
    Node part = Group(nameId, std::move(groups));
    // The modifiers change part in place, which is why their result is not used.
    part.Exact().OutOfLocation().WhenEmpty(emptyMessage, true).HandOff(index);
    return part;
}

// A water-content determination: container number, three masses, water content.
Node GrainSizeWaterContent(qint32 nameId, qint32 firstItemId, qint32 firstFlag) {
    // With 60583 and flag 0 this covers ids 60583 to 60587 and flags 0 to 4, so the caller's next
    // item starts at 5.
    return Group(nameId,
                 QVector<Node>{Item(firstItemId, firstFlag)} + Items(firstItemId + 1, firstFlag + 1, 4, {Num()}))
        .Repeating();
}

// A sieve of an analysis: the sieve, the container number, then masses and percentages.
Node Sieve(qint32 nameId, qint32 firstItemId, qint32 firstFlag, qint32 count) {
    // count includes the two items written out here, so it must not be below 2: a count of 8 from
    // flag 15 gives flags 15 and 16, then six more up to 22.
    return Group(nameId, QVector<Node>{Item(firstItemId, firstFlag, {Num()}), Item(firstItemId + 1, firstFlag + 1)} +
                             Items(firstItemId + 2, firstFlag + 2, count - 2, {Num()}))
        .Repeating();
}

Node SieveAnalysis() {
    Node whole = Group(60571, QVector<Node>{GrainSizeWaterContent(60576, 60583, 0)} + Items(60577, 5, 2, {Num()}) +
                                  QVector<Node>{Item(60579, 7)} + Items(60580, 8, 3, {Num()}));
    Node washed =
        Group(60572, {Item(60588, 11, {Num()}), Item(60589, 12), Item(60590, 13, {Num()}), Item(60591, 14, {Num()})});
    Node passing = Group(60574, QVector<Node>{GrainSizeWaterContent(60600, 60608, 23)} + Items(60601, 28, 2, {Num()}) +
                                    QVector<Node>{Item(60603, 30)} + Items(60604, 31, 4, {Num()}));
    return Part(60561, QStringLiteral("ふるい分析がみつかりません。"), kSieve,
                {whole, washed, Sieve(60573, 60592, 15, 8), passing, Sieve(60575, 60613, 35, 9)});
}

Node PassingAnalysis() {
    Node sample = Group(60631, QVector<Node>{GrainSizeWaterContent(60635, 60642, 44)} + Items(60636, 49, 2, {Num()}) +
                                   QVector<Node>{Item(60638, 51)} + Items(60639, 52, 3, {Num()}));
    Node general = Group(60632, {Item(60647, 55, {Num()}), Item(60648, 56), Item(60649, 57), Item(60650, 58),
                                 Item(60651, 59), Item(60652, 60, {Num()}), Item(60653, 61), Item(60654, 62),
                                 Item(60655, 63), Item(60656, 64, {Num()}), Item(60657, 65, {Num()})});
    // The correction factor alone may carry a plus sign.
    Node sedimentation = Group(
        60633, QVector<Node>{Item(60658, 66)} + Items(60659, 67, 7, {Num()}) +
                   QVector<Node>{Item(60666, 74, {NumPlus()}), Item(60667, 75, {Num()}), Item(60668, 76, {Num()})});
    return Part(60562, QStringLiteral("ふるい通過分分析がみつかりません。"), kPassing,
                {sample, general, sedimentation.Repeating(), Sieve(60634, 60669, 77, 9)});
}

Node GradingCurve() {
    // Flags 90 to 101 are checked with Num, 102 to 107 with NumMinus, and 109 to 111 have no value
    // check.
    Node summary = Group(60683, Items(60688, 90, 12, {Num()}) + Items(60700, 102, 6, {NumMinus()}) +
                                    QVector<Node>{Item(60706, 108, {Num()})} + Items(60707, 109, 3) +
                                    QVector<Node>{Item(60710, 112, {Num()}), Graph(60711, 113)});
    return Part(60563, QStringLiteral("粒径加積曲線がみつかりません。"), kGrading,
                {Group(60681, Items(60684, 86, 2, {Num()})).Repeating(),
                 Group(60682, Items(60686, 88, 2, {Num()})).Repeating(), summary});
}

}  // namespace

CCheckXMLA1204::CCheckXMLA1204() : CCheckXMLDataSheet(2) {}

const Node& CCheckXMLA1204::TestInfoTree() const {
    static const Node tree = Section({SieveAnalysis(), PassingAnalysis(), GradingCurve()});
    return tree;
}

void CCheckXMLA1204::HandOff(qint32 index, const DvXml::LegacyElement& element) {
    switch (index) {
    case kSieve: CheckXMLDocSieveAnalysis(element); break;
    case kPassing: CheckXMLDocPassingAnalysis(element); break;
    case kGrading: CheckXMLDocGradingCurve(element); break;
    default: break;
    }
}

void CCheckXMLA1204::CheckXMLDocSieveAnalysis(const DvXml::LegacyElement& element) {
    // Without a walker the element is left unchecked and nothing is reported here.
    if (Walker())
        Walker()->WalkHandedOff(TestInfoTree().members[kSieve], element);
}

void CCheckXMLA1204::CheckXMLDocPassingAnalysis(const DvXml::LegacyElement& element) {
    if (Walker())
        Walker()->WalkHandedOff(TestInfoTree().members[kPassing], element);
}

void CCheckXMLA1204::CheckXMLDocGradingCurve(const DvXml::LegacyElement& element) {
    if (Walker())
        Walker()->WalkHandedOff(TestInfoTree().members[kGrading], element);
}

}  // namespace DvDCD2
