#pragma once
// The settings step of a data check's start: which of the fifteen kinds follow the guideline instead
// of the user's own settings (the switches under "xmlchkd"), and for those the guideline's values laid
// over the stored settings for the length of the check. The values are laid in memory only
// (mdlXMLCheckSetting's overlay) and taken away again when the step closes, so the stored settings
// are never written. DataCheck::Start runs it around a check; the test driver runs it alone to show
// the settings a check would use.
#include <QString>

#include <functional>

namespace DvDCD2 {

class CheckSettingsStep {
public:
    static constexpr int kKinds = 15;
    // The switch of each kind, in the order the step takes them: index, report, drawing, photo, survey,
    // survey result, boring, boring log, core photo, soil test, survey list, other files, data sheets,
    // title section, graph.
    static const char* const kSwitches[kKinds];

    // The editions whose value sets are laid (the photo set is the same for every edition).
    struct Editions {
        qint32 IndexD = 4;
        qint32 Drawing = 5;
        qint32 Survey = 3;
    };

    // Reads the switches as they stand now, through the settings reader (so a caller's profile layer
    // steers them as well).
    explicit CheckSettingsStep(const Editions& editions);
    // Closes the step if it is still open.
    ~CheckSettingsStep();
    CheckSettingsStep(const CheckSettingsStep&) = delete;
    CheckSettingsStep& operator=(const CheckSettingsStep&) = delete;

    // True when the kind's switch asks for the guideline's values.
    bool FollowsGuideline(int kind) const { return kind >= 0 && kind < kKinds && m_follow[kind]; }
    static QString SwitchName(int kind) { return QString::fromLatin1(kSwitches[kind]); }

    // The first of the kinds a check reads only while it checks the geology files (boring to graph).
    static constexpr int kFirstGeologyKind = 6;
    enum class Geology {
        AtOpen,      // laid with the others
        WhenChecked  // left for LayGeology
    };

    // Lays the guideline's values of every kind that follows it, in kind order; beforeKind(k) is told
    // before kind k is taken, whether it follows or not (the start's progress). A check may leave the
    // geology kinds, some 2,000 values, until it reaches a geology file: a medium without one then
    // reads none of them.
    void Open(const std::function<void(int kind)>& beforeKind = {}, Geology geology = Geology::AtOpen);
    // Lays the geology kinds that follow the guideline and are not laid yet.
    void LayGeology();
    // Takes every laid value away again; the stored settings stay as they were.
    void Close();

private:
    void LayKind(int kind);

    Editions m_editions;
    bool m_follow[kKinds] = {};
    bool m_opened[kKinds] = {};
};

}  // namespace DvDCD2
