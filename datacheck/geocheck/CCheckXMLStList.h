#pragma once
// The soil-test result list STLIST.XML (BORING/TEST). This class checks the list of edition 1.00
// and holds what edition 2.00 (CCheckXMLStList2) shares with it: the walk of the file, the title
// and comment sections, and the value rules of the items of a test-information section, which
// both editions describe as tables of ListNode.
#include "datacheck/engine/CStListInfo.h"
#include "datacheck/geocheck/CCheckXMLGeology.h"

#include <QVector>

namespace DvDCD2 {

class CCheckXMLStList : public CCheckXMLGeology {
public:
    CCheckXMLStList();

    std::shared_ptr<CStListInfos> StListInfoDts() const override { return m_stListInfoDts; }

    // One test-information section (one sample); always true.
    virtual bool CheckXMLDocStListInfo(const DvXml::LegacyElement& element);
    bool CheckXMLDocComment(const DvXml::LegacyElement& element);

protected:
    explicit CCheckXMLStList(int edition);

    // One value test of an item, run on a non-empty value.
    struct ValueTest {
        enum Kind {
            Numeric,        // digits, ".", "E", "-" only
            Decimals,       // exactly n characters after the last "."
            NoDecimals,     // nothing after the last "."
            NoPoint,        // no "." at all
            IntegerDigits,  // at most n characters before the last "." (a value without "." fails when pointNeeded)
            OneInteger,     // exactly one character before the last "."
            SignedInteger,  // at most 2 characters before the last "." after a "-", else 1
            Range,          // read as a number, rounded, within low..high
            Exponent,       // [1-9].##E[+-]##
            Code,           // one of the "|"-separated code patterns
            TestCode,       // "99999" or a test code of a data-sheet kind
        };
        Kind kind = Numeric;
        int n = 0;
        const char* message = nullptr;
        const char* codes = nullptr;
        qint32 low = 0;
        qint32 high = 0;
        bool pointNeeded = false;
    };
    // An element of a test-information section: an item (tests), a compound or group (parts).
    struct ListNode {
        QString name = {};
        qint32 sub = 0;
        int flag = -1;  // index of its required flag; -1: none
        QVector<ValueTest> tests = {};
        QString CStListInfo::*field = nullptr;  // the record field the value is stored in
        const char* otherCode = nullptr;        // a code item: the value that lets its dependent be judged
        const char* waitsFor = nullptr;         // a dependent item: the code it waits for
        QVector<ListNode> parts = {};
        QVector<int> partFlags = {};  // a compound is missing when one of these is on
        bool duplicates = true;
        qint32 missingSub = 0;         // when set, the sub of its missing and repeated findings
        bool emptyPassedOver = false;  // an empty value gets no test at all
    };
    struct ListWalk {
        QVector<bool> flags;
        bool contents = false;
        qint32 info = 0;
        std::shared_ptr<CStListInfo> record;
        QString memory;  // the other-code memory
    };

    void ResetInfo() override { m_stListInfoDts = std::make_shared<CStListInfos>(); }
    qint32 FileTag() const override { return GeologyTag::StListFile; }
    QString ExpectedVersion(bool& known) const override;
    QString StatusText() const override { return QStringLiteral("土質試験結果一覧表データをチェックしています..."); }
    QList<Section> Sections() override;
    void SectionTests(const QHash<QString, int>& counts) override;

    bool CheckXMLDocHyoudaiInfo(const DvXml::LegacyElement& element);
    // The record of the next section with content (its number is the findings' ErrInfoID).
    std::shared_ptr<CStListInfo> NextRecord();
    // Walks the children of element against nodes: unknown names, each item's value, the
    // compounds' parts, then the missing and repeated nodes. lowerCase compares lower-cased names.
    void WalkList(const DvXml::LegacyElement& element, const QVector<ListNode>& nodes, ListWalk& walk,
                  bool lowerCase = false);
    // One item's value: stored, its tests, then (unless a dependent waits in vain) its characters.
    void CheckListValue(const ListNode& node, const QString& value, ListWalk& walk);
    void ListCharacters(qint32 sub, bool required, const QString& value, ListWalk& walk);
    bool Required(const ListNode& node, const ListWalk& walk) const;
    // The i-th of consecutive required flags read from value names prefix + i.
    static QVector<bool> ReadFlags(const char* prefix, int count, const std::function<qint32(int)>& defaultOf);

    int m_edition;
    QStringList m_sectionNames;
    QStringList m_titleItemNames;
    std::shared_ptr<CStListInfos> m_stListInfoDts = std::make_shared<CStListInfos>();
    qint32 m_stListCount = 0;
    // The group whose children are named without regard to case.
    QString m_coneIndexName;

private:
    bool IsAnyPointInfoRequired() const;
    bool IsAnyTestResultRequired() const;

    QStringList m_testInfoNames;
    QStringList m_pointInfoNames;
    QStringList m_testResultNames;
};

}  // namespace DvDCD2
