#pragma once
// The one walk behind every section of a data sheet: the title, the test information of each test
// and the graph. A section is described as a tree of nodes (groups, items, graph hand-overs); the
// walker visits the element children of a sheet's element against it and adds the findings:
// undefined tags, value checks, the character check, then per instance the missing and duplicated
// members in table order.
//
// Invariants the tables rely on:
// - A node's name is the string-table text of its number, or the text the table writes where no
//   number names it; findings name members by it, and an item by its tag as read (folded when its
//   level folds). A node may accept further spellings of its name; findings still use the name.
// - A group is required when the flag of any item or graph below it is on.
// - Only element children count: comments, processing instructions and text beside elements are
//   neither counted nor reported.
// - A value check that must convert a number and cannot (an angle, a date) stops the whole walk:
//   no finding follows, and Walk answers False.
#include "datacheck/engine/CErrorLogs.h"
#include "platform/xml/DvXmlLegacy.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace DvDCD2 {

namespace SheetTree {

// One check of an item's value, made only when the value is not empty.
struct ValueCheck {
    enum Type {
        Numeric,         // every character a digit, ".", "E", "-" or one of the two extras
        CodeList,        // the value is one of the "#"-separated codes; else the message
        Angle,           // a whole number of degrees from 0 to 360; a value that does not convert stops
        GraphFileName,   // GR, four digits, a full stop and more
        Range,           // when it reads as a number: rounded, from 0 to the limit
        TwoDecimals,     // exactly two places after the point
        TestCode,        // a test code a data-sheet checker serves
        JgsNumber,       // "JGS 0###-2000"
        JisNumber,       // "JIS A 12##-####"
        WorkPeriodDate,  // a date inside the work period (when asked for); a text that is no date stops
        SketchName,      // a sketch image name by its rule; an accepted single name joins the sketch list
    };
    // The naming rules of sketch images: SK##.?*, SS##.?*, SR##.?*.
    enum SketchRule : qint32 {
        SpecimenSketch = 0,
        ApparatusSketch = 1,
        RibSketch = 2
    };
    Type type = Numeric;
    QString first;            // Numeric: extra character 1; CodeList: the codes; file names: the label
    QString second;           // Numeric: extra character 2; CodeList: the message
    qint32 limit = 0;         // Range: the limit; SketchName: the rule
    bool withoutTag = false;  // SketchName: the finding is located at the item's parent alone
};

enum class Kind {
    Item,
    Group,
    Graph
};

// Where the findings about a level's own members (undefined, missing, duplicate) are located.
enum class Place {
    Inside,   // the level's own location (its name last when it is part of the location)
    Outside,  // the location of the level's parent
    Nowhere,  // no location
    Named,    // the level's placeName alone
    Beside,   // the parent's location with the level's own name in place of the parent's
};

// The word an item's own findings add to the location of its parent.
enum class Label {
    Default,     // an item directly in a section: its name; deeper: its tag as read
    Tag,         // its tag as read
    Name,        // its own name
    NameAndTag,  // its own name, then its tag as read
    Nothing,     // nothing: the parent's location alone
};

struct Node {
    qint32 nameId = 0;
    QString text;         // the name where no string number names it
    QStringList aliases;  // further spellings accepted for the name
    Kind kind = Kind::Item;
    qint32 flag = -1;              // items and graphs: the required flag
    bool repeats = false;          // may occur any number of times in one instance of its parent
    bool onlyWhenEntered = false;  // an empty value gives no finding at all (single items)
    Label label = Label::Default;
    QVector<ValueCheck> checks;

    // Groups.
    QVector<Node> members;
    bool foldsNames = true;  // members are matched with folded case; else exactly as written
    bool inLocation = true;  // its name leads the location of what lies inside it
    Place membersAt = Place::Inside;
    Place undefinedAt = Place::Inside;
    QString placeName;
    QString emptyMessage;        // said when the element has no child nodes, then nothing more
    bool emptyNeedsFlag = true;  // ... only when a flag below the node is on
    bool marksRequired = false;  // a missing member sets the walker's required mark
    qint32 handOff = -1;         // walked by the owner's hand-off instead (see SetHandOff)
    // Section roots: a location names the top-level group and then the innermost group, when that
    // is another; the groups between are left out. Else every group on the way is named.
    bool topAndInnermost = false;

    // Its name takes the place of its parent's in the location of what lies inside it (a level the
    // findings skip).
    bool inPlaceOfParent = false;

    Node& Repeating() {
        repeats = true;
        return *this;
    }
    Node& Exact() {
        foldsNames = false;
        return *this;
    }
    Node& OutOfLocation() {
        inLocation = false;
        return *this;
    }
    Node& WhenEmpty(const QString& message, bool needsFlag) {
        emptyMessage = message;
        emptyNeedsFlag = needsFlag;
        return *this;
    }
    Node& Findings(Place members, Place undefined) {
        membersAt = members;
        undefinedAt = undefined;
        return *this;
    }
    Node& MarksRequired() {
        marksRequired = true;
        return *this;
    }
    Node& HandOff(qint32 index) {
        handOff = index;
        return *this;
    }
    Node& InPlaceOfParent() {
        inPlaceOfParent = true;
        return *this;
    }
    Node& Also(const QString& alias) {
        aliases.append(alias);
        return *this;
    }
    Node& Labelled(Label value) {
        label = value;
        return *this;
    }
};

Node Item(qint32 nameId, qint32 flag, QVector<ValueCheck> checks = {});
Node Item(const QString& name, qint32 flag, QVector<ValueCheck> checks = {});
// An item directly in a test-information section: checked only when entered.
Node Single(qint32 nameId, qint32 flag, QVector<ValueCheck> checks = {});
// count items of consecutive names and flags, all with the same checks.
QVector<Node> Items(qint32 firstId, qint32 firstFlag, qint32 count, const QVector<ValueCheck>& checks = {});
// Items of the given names and consecutive flags, all with the same checks.
QVector<Node> Items(const QStringList& names, qint32 firstFlag, const QVector<ValueCheck>& checks = {});
Node Group(qint32 nameId, QVector<Node> members);
Node Group(const QString& name, QVector<Node> members);
Node Graph(qint32 nameId, qint32 flag);
Node Graph(qint32 flag);  // named グラフ

ValueCheck Num();       // numeric with the extras ".", "."
ValueCheck NumMinus();  // "-", "."
ValueCheck NumPlus();   // "+", "."
ValueCheck NumComma();  // "," accepted besides
ValueCheck Code(const QString& codes, const QString& message);
ValueCheck OneOrTwo(const QString& message);  // the codes 1 and 2
ValueCheck Angle();
ValueCheck GraphFile(const QString& label = QStringLiteral("イメージファイル["));
ValueCheck Range(qint32 limit);
ValueCheck TwoDecimals();
ValueCheck TestCode();
ValueCheck JgsNumber();
ValueCheck JisNumber();
ValueCheck WorkPeriodDate();
// A sketch name by its rule, the finding starting with label; withoutTag: located at the parent.
ValueCheck Sketch(ValueCheck::SketchRule rule, const QString& label, bool withoutTag);
// The sketch checks of the three kinds, with their labels.
ValueCheck SpecimenSketch(bool withoutTag);
ValueCheck ApparatusSketch(bool withoutTag);
ValueCheck RibSketch(bool withoutTag);

// The name of a node (its string-table text, or the text the table writes).
QString Name(const Node& node);
// The name and the further spellings a node accepts.
QStringList Names(const Node& node);
// Every string number a tree names, in table order.
QVector<qint32> NameIds(const Node& root);
// The highest flag below a node, -1 when none.
qint32 MaxFlag(const Node& node);

}  // namespace SheetTree

// Folding of names for matching: Latin (ASCII) and Greek capitals to small letters; everything
// else, full-width letters included, stays as written.
QString FoldName(const QString& text);

// Reads a decimal number: optional sign, digits with at most one point, optional exponent (E or
// e, optional sign, digits), rounded half to even into 32 bits. False for anything else.
bool ReadWholeNumber(const QString& text, qint32& value);

// The value text of an item element: the text of its first child node; empty without one.
QString ValueText(const DvXml::LegacyElement& element);

// Reads the flags prefix + 0 .. prefix + (count - 1) of the check settings, each with its fallback
// (0 for an index outside fallbacks).
QVector<bool> ReadSheetFlags(const QString& prefix, qint32 count, const QVector<qint32>& fallbacks);

class SheetWalker {
public:
    SheetWalker(std::shared_ptr<CErrorLogs> logs, qint32 errTagID, qint32 errSubTagID, qint32 testID,
                QVector<bool> flags);

    // The graph check of a graph node (none: graph nodes are only counted).
    void SetGraphCheck(std::function<bool(const DvXml::LegacyElement&)> check) { m_graphCheck = std::move(check); }
    // The owner's walk of a node marked HandOff(index).
    void SetHandOff(std::function<void(qint32, const DvXml::LegacyElement&)> handOff) {
        m_handOff = std::move(handOff);
    }
    void SetWorkPeriod(bool checkDates, qint32 begin, qint32 end);
    // Receives every sketch name a sketch check accepts, in document order.
    void SetSketchList(std::function<void(const QString&)> add) { m_addSketch = std::move(add); }

    // Walks element as one instance of level. False when the walk stopped on a value that did not
    // convert.
    bool Walk(const SheetTree::Node& level, const DvXml::LegacyElement& element);
    // Walks a node handed off to the owner, at the place where the walk met it.
    bool WalkHandedOff(const SheetTree::Node& level, const DvXml::LegacyElement& element);

    bool Flag(qint32 index) const { return index >= 0 && index < m_flags.size() && m_flags[index]; }
    bool AnyFlag(const SheetTree::Node& node) const;
    // A required member of a marking level was missing.
    bool RequiredMissing() const { return m_requiredMissing; }
    bool Stopped() const { return m_stopped; }

private:
    void Instance(const SheetTree::Node& level, const DvXml::LegacyElement& element, const QStringList& outer);
    void CheckItem(const SheetTree::Node& item, const DvXml::LegacyElement& element, const QStringList& inside,
                   const QString& tag);
    bool CheckValue(const SheetTree::ValueCheck& check, const SheetTree::Node& item, const QString& value,
                    const QStringList& at);
    void Text(const QString& message, const QStringList& at);
    QStringList PlaceOf(SheetTree::Place place, const SheetTree::Node& level, const QStringList& outer,
                        const QStringList& inside) const;
    QStringList Inside(const SheetTree::Node& level, const QStringList& outer) const;

    std::shared_ptr<CErrorLogs> m_logs;
    qint32 m_errTagID;
    qint32 m_errSubTagID;
    qint32 m_testID;
    QVector<bool> m_flags;
    std::function<bool(const DvXml::LegacyElement&)> m_graphCheck;
    std::function<void(qint32, const DvXml::LegacyElement&)> m_handOff;
    std::function<void(const QString&)> m_addSketch;
    QStringList m_handOffOuter;
    bool m_topAndInnermost = false;
    bool m_checkDates = false;
    qint32 m_periodBegin = 0;
    qint32 m_periodEnd = 0;
    bool m_requiredMissing = false;
    bool m_stopped = false;
};

}  // namespace DvDCD2
