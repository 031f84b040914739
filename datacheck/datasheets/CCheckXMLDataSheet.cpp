/*
 * Runs the check of one data-sheet file: it loads the document, goes through the root's child
 * elements and sends each known section to its own check, then reports sections that are absent or
 * doubled. Derived classes supply the class kind and the tree; settings found through that kind
 * decide which items are required. Findings from all sections go into one shared log under the
 * same tag and test number. The error tag, test number, file path and check switches have to be
 * set before CheckXML, since the nested checkers receive them from here.
 */
#include "datacheck/datasheets/CCheckXMLDataSheet.h"

#include "common/StringTable.h"
#include "common/basErrTrap.h"
#include "datacheck/datasheets/CCheckXMLGRP.h"
#include "datacheck/datasheets/CCheckXMLIND.h"
#include "datacheck/datasheets/DataSheetCheckers.h"
#include "datacheck/engine/ICheckOwner.h"
#include "datacheck/engine/basXMLString.h"
#include "datacheck/engine/mdlMain.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QCoreApplication>

namespace DvDCD2 {

namespace {

constexpr qint32 kTitleTextBase = 57601;  // + kind: the test's title
// Three texts in a row: 60501, 60502 and 60503 are read as this number plus 0, 1 and 2.
constexpr qint32 kSectionNames = 60501;   // 標題情報, 試験情報, コメント

QString Text(qint32 number) { return StringTable::Text(QStringLiteral("DvDCD2"), number); }

QString Missing(const QString& name) { return QStringLiteral("'") + name + QStringLiteral("' が見つかりません。"); }
QString Duplicated(const QString& name) {
    return QStringLiteral("'") + name + QStringLiteral("' タグが重複しています。");
}

}  // namespace

// The last entry of the settings list belongs to the comment, hence the minus one: a list of 53
// entries gives 52 items, flags 0 to 51, and comment flag 52. The lower bound keeps an empty list
// from giving a count of -1.
CCheckXMLDataSheet::CCheckXMLDataSheet(qint32 classKind, Status status)
    : m_classKind(classKind), m_status(status),
      m_itemCount(std::max<qint32>(0, mdlXMLCheckSetting::DataSheetSet(classKind).size() - 1)),
      m_code(mdlXMLCheckSetting::DataSheetCode(classKind)), m_titleName(Text(kSectionNames)),
      m_testInfoName(Text(kSectionNames + 1)), m_commentName(Text(kSectionNames + 2)) {}

CCheckXMLDataSheet::~CCheckXMLDataSheet() = default;

// Changes the tag of the findings only. Settings, item count and title text stay with the class
// kind from the constructor, so one class can serve a second sheet kind.
void CCheckXMLDataSheet::SetDataSheetKind(qint32 kind) { m_errTagID = kind + kDataSheetTagBase; }

// Each name was stored with a trailing '#', so "a#b#" is returned as "a#b". The empty case is
// split off because chopped must not remove more characters than there are.
QString CCheckXMLDataSheet::SketchFile() const { return m_sketchList.isEmpty() ? QString() : m_sketchList.chopped(1); }

SheetTree::Node CCheckXMLDataSheet::Section(QVector<SheetTree::Node> members, bool foldsNames) {
    SheetTree::Node section = SheetTree::Group(kSectionNames + 1, std::move(members));
    section.foldsNames = foldsNames;
    section.OutOfLocation().WhenEmpty(QStringLiteral("試験情報がみつかりません。"), true).MarksRequired();
    return section;
}

// Starts from the plain section and then overrides it; the assignment to marksRequired has to come
// after Section, which has already turned the mark on.
SheetTree::Node CCheckXMLDataSheet::JgsSection(QVector<SheetTree::Node> members, bool foldsNames, bool marksMissing) {
    SheetTree::Node section = Section(std::move(members), foldsNames);
    section.marksRequired = marksMissing;
    section.topAndInnermost = true;
    return section;
}

QVector<qint32> CCheckXMLDataSheet::Fallbacks() const {
    QVector<qint32> fallbacks;
    for (const auto& value : mdlXMLCheckSetting::DataSheetSet(m_classKind))
        fallbacks.append(value.Standard);
    return fallbacks;
}

QVector<bool> CCheckXMLDataSheet::ReadItemFlags() const {
    return ReadSheetFlags(QStringLiteral("DataSheet_") + m_code + QLatin1Char('_'), FlagCount(), Fallbacks());
}

// The comment's key ends in the item count, the number right after the last item flag. Its default
// is 0 and does not come from Fallbacks.
bool CCheckXMLDataSheet::CommentFlag() const {
    return mdlXMLCheckSetting::GetCheckLong(
               mdlXMLCheckSetting::kSection,
               QStringLiteral("DataSheet_") + m_code + QLatin1Char('_') + QString::number(m_itemCount), 0) != 0;
}

// Needs a log to exist: CheckXML creates one if none was set, and the two section checks return
// early without one.
void CCheckXMLDataSheet::AddText(qint32 section, const QString& message, const QString& kubun1) {
    m_errorLogs->Add(m_errTagID, section, m_testID, kTextFinding, message, kubun1);
}

void CCheckXMLDataSheet::HandOff(qint32 index, const DvXml::LegacyElement& element) {
    (void)index;
    (void)element;
}

// Returns false for a file that does not load or for a cancelled run. A failed title check only
// adds a finding, and the remaining sections are still checked.
bool CCheckXMLDataSheet::CheckXML() {
    if (!m_errorLogs)
        m_errorLogs = std::make_shared<CErrorLogs>();
    const QString title = Text(kTitleTextBase + m_classKind);
    m_document = std::make_unique<DvXml::LegacyDocument>();
    if (!m_document->SetURL(m_xmlFile)) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    const DvXml::LegacyElement root = m_document->Root();
    if (m_owner) {
        const QString words = QStringLiteral("データシート情報をチェックしています...");
        m_owner->UpdateStatus(m_status == Status::TitleLast ? words + title : title + words, QStringLiteral(" "));
    }

    qint32 titles = 0;
    qint32 testInfos = 0;
    qint32 comments = 0;
    const DvXml::LegacyChildren children = root.Children();
    // A root without a child list counts as length 0, so the tests for absent sections below still
    // run.
    const long length = children.isNull() ? 0 : children.Length();
    for (long i = 0; i < length; ++i) {
        const DvXml::LegacyElement child = children.Item(i);
        if (child.isNull() || child.Type() != DvXml::XMLELEMTYPE_ELEMENT)
            continue;
        const QString tag = child.tagName();
        if (tag == m_titleName) {
            if (m_isCheckIND) {
                CCheckXMLIND ind;
                // Passes the tag with the base already added, not the bare sheet kind.
                ind.SetDataSheetKind(m_errTagID);
                ind.SetTestID(m_testID);
                ind.SetKojiBeginDate(m_kojiBeginDate);
                ind.SetKojiEndDate(m_kojiEndDate);
                ind.SetErrorLogs(m_errorLogs);
                if (!ind.CheckXMLDocHyodai(child))
                    AddText(DataSheetSection::kTitle, QStringLiteral("標題情報のチェックに失敗しました。"));
                // Read after the check has run. With two title sections the later one decides the
                // mark.
                m_titleRequired = ind.MustInput();
            }
            ++titles;
        } else if (tag == m_testInfoName) {
            CheckXMLDocTestInfo(child);
            ++testInfos;
        } else if (tag == m_commentName) {
            CheckXMLDocComment(child);
            ++comments;
        }
        // Let the cancel button be pressed between two sections.
        QCoreApplication::processEvents();
        // Cancelling leaves the findings logged so far in place and skips the tests for absent and
        // doubled sections.
        if (m_owner && m_owner->QuestionCancel())
            return false;
    }

    // Sections absent or written twice. An absent section is reported only when something in it
    // is required.
    if (m_isCheckIND) {
        if (titles >= 2)
            AddText(DataSheetSection::kTitle, Duplicated(m_titleName));
        else if (titles == 0 && CCheckXMLIND::AnyFlagOn())
            AddText(DataSheetSection::kTitle, Missing(m_titleName));
    }
    if (testInfos >= 2)
        AddText(DataSheetSection::kTestInfo, Duplicated(m_testInfoName));
    else if (testInfos == 0 && ReadItemFlags().contains(true))
        AddText(DataSheetSection::kTestInfo, Missing(m_testInfoName));
    if (comments == 0 && CommentFlag())
        AddText(DataSheetSection::kComment, Missing(m_commentName));
    return true;
}

bool CCheckXMLDataSheet::CheckXMLDocTestInfo(const DvXml::LegacyElement& element) {
    if (!m_errorLogs)
        return true;
    // The walker lives only for this call, and the flags are read from the settings afresh for
    // each section.
    SheetWalker walker(m_errorLogs, m_errTagID, DataSheetSection::kTestInfo, m_testID, ReadItemFlags());
    if (m_isCheckGRP) {
        walker.SetGraphCheck([this](const DvXml::LegacyElement& graph) {
            CCheckXMLGRP grp;
            grp.SetDataSheetKind(m_errTagID);
            grp.SetTestID(m_testID);
            grp.SetErrorLogs(m_errorLogs);
            return grp.CheckXMLDocGraph(graph);
        });
    }
    walker.SetHandOff([this](qint32 index, const DvXml::LegacyElement& part) { HandOff(index, part); });
    walker.SetSketchList([this](const QString& name) { m_sketchList += name + QLatin1Char('#'); });
    // Lets a HandOff override reach the running walker through Walker(). It is cleared after the
    // walk because the pointer would otherwise outlive the local object.
    m_walker = &walker;
    walker.Walk(TestInfoTree(), element);
    m_walker = nullptr;
    // Only ever raised, so with two test-information sections one missing member in either is
    // enough.
    if (walker.RequiredMissing())
        m_testInfoRequired = true;
    return true;
}

bool CCheckXMLDataSheet::CheckXMLDocComment(const DvXml::LegacyElement& element) {
    if (!m_errorLogs)
        return true;
    const bool required = CommentFlag();
    if (element.isNull() || element.Children().isNull()) {
        if (required)
            AddText(DataSheetSection::kComment, QStringLiteral("コメントが見つかりません。"));
        return true;
    }
    qint32 mask = basXMLString::CheckMachineDependentChar(element.Text());
    // An optional comment may be blank, so only the not-entered bit is dropped; other character
    // findings in the mask are still logged.
    if (!required)
        mdlMain::ClearBit(mask, basXMLString::kNotEntered);
    m_errorLogs->AddByMask(m_errTagID, DataSheetSection::kComment, m_testID, mask);
    return true;
}

}  // namespace DvDCD2
