#include "datacheck/datasheets/CCheckXMLA1218.h"

namespace DvDCD2 {

using namespace SheetTree;

namespace {

// An item standing directly in the section: checked even when empty, located by its name and tag.
Node Direct(qint32 nameId, qint32 flag, QVector<ValueCheck> checks = {}) {
    return Item(nameId, flag, std::move(checks)).Labelled(Label::NameAndTag);
}

// The water content before or after the test: any number of containers, located as if they stood
// in 含水比 itself, and the mean.
Node PermeabilityWaterContent(qint32 nameId, qint32 containerId, qint32 firstFlag) {
    Node container = Group(containerId, QVector<Node>{Item(containerId + 2, firstFlag)} +
                                            Items(containerId + 3, firstFlag + 1, 4, {Num()}));
    return Group(nameId, {container.InPlaceOfParent().Repeating(), Item(containerId + 1, firstFlag + 5, {Num()})});
}

}  // namespace

CCheckXMLA1218::CCheckXMLA1218() : CCheckXMLDataSheet(16) {}

const Node& CCheckXMLA1218::TestInfoTree() const {
    static const Node tree = [] {
        Node sample = Group(61183, {Item(61194, 0), Item(61195, 1, {Num()}), Item(61196, 2, {Num()})});
        Node standPipe = Group(61184, {Item(61197, 3), Item(61198, 4, {Num()})});
        Node permeameter = Group(61185, QVector<Node>{Item(61199, 5)} + Items(61200, 6, 3, {Num()}));
        Node dimensions = Group(61189, QVector<Node>{Item(61203, 12)} + Items(61204, 13, 4, {Num()}));
        Node state =
            Group(61190, {Group(61208, Items(61210, 17, 6, {Num()})), Group(61209, Items(61216, 23, 6, {Num()}))});
        Node water =
            Group(61191, {PermeabilityWaterContent(61222, 61224, 29), PermeabilityWaterContent(61223, 61231, 35)});
        Node measurement =
            Group(61192, {Item(61238, 41, {Num()}), Item(61239, 42), Item(61240, 43), Item(61241, 44, {Num()}),
                          Group(61242, Items(61247, 45, 3, {Num()})), Group(61243, Items(61250, 48, 3, {Num()})),
                          Item(61244, 51, {Num()}), Item(61245, 52, {Num()}), Item(61246, 53, {Num()})});
        return Section({sample, standPipe, permeameter, Direct(61186, 9), Direct(61187, 10), Direct(61188, 11),
                        dimensions, state, water, measurement.Repeating(), Direct(61193, 54, {Num()})},
                       true);
    }();
    return tree;
}

}  // namespace DvDCD2
