/*
 * Checks the photo management file PHOTO.XML and then the photo and drawing files it names.
 * CheckXML wraps RunCheck, which reads the file record by record: the root settles the edition and
 * resets the state, and each picture record goes through Check_XMLDocPicInfo, which fills
 * m_picInfoDt, reports to m_errorLogs and lists file names in m_files. After the reading,
 * CheckListedFiles walks that list in order and hands the files it finds to CheckFoundFile.
 * m_files and m_looks grow together, so that one index serves both. SetPhotoFile has to come
 * first, since it gives both the path to read and the folder the listed names are joined to.
 */
#include "datacheck/doccheck/CCheckXMLPhoto.h"

#include "datacheck/engine/CheckErrTag.h"
#include "datacheck/engine/CErrorLogs.h"

#include "common/StringTable.h"
#include "common/basErrTrap.h"
#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/ImageControl.h"
#include "datacheck/engine/ICheckOwner.h"
#include "datacheck/engine/basPxlCheck.h"
#include "datacheck/engine/basXMLString.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlChangeDate.h"
#include "common/PathRule.h"
#include "datacheck/engine/mdlMain.h"
#include "datacheck/engine/mdlXMLDateFormat.h"
#include "datacheck/engine/mdlXMLFileName.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"
#include "platform/base/ErrObject.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <utility>

namespace DvDCD2 {

namespace {

// A name of the library's string table; the text written here stands in when the table lacks the
// row, so that a missing table never turns every element into an unknown one.
QString Row(long number, const char* fallback) {
    const QString text = StringTable::Text(QStringLiteral("DvDCD2"), number);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// The place in the list gives the row number: with first 5301 the third text stands in for row
// 5303. A name put in the middle would shift the rows of all names after it.
QStringList Rows(long first, std::initializer_list<const char*> fallbacks) {
    QStringList names;
    long number = first;
    for (const char* fallback : fallbacks)
        names.append(Row(number++, fallback));
    return names;
}

const QStringList& MainClasses() {
    // Built at the first call and kept for the life of the program, so the string table is asked
    // only once for these rows.
    static const QStringList names = Rows(5301, {"工事", "測量", "調査", "地質", "広報", "設計", "その他"});
    return names;
}

const QStringList& PhotoKinds() {
    static const QStringList names = Rows(5321, {"着手前及び完成写真", "施工状況写真", "安全管理写真", "使用材料写真",
                                                 "品質管理写真", "出来形管理写真", "災害写真", "その他"});
    return names;
}

// The work-kind rule of a photo kind for 工種, 種別 and 細別: 'n' not needed, 'r' required, 'f' free.
// Looked up in a list of eight: a table keyed by the short kind would hash it for every record.
QString WorkKindRule(const QString& photoKind) {
    // The letters stand by place for 工種, 種別 and 細別. For 品質管理写真 "rnn" asks for 工種 and calls a
    // filled 種別 or 細別 needless; for 安全管理写真 "fnn" leaves 工種 to the writer.
    static const std::pair<QString, QString> rules[] = {{QStringLiteral("着手前及び完成写真"), QStringLiteral("nnn")},
                                                        {QStringLiteral("施工状況写真"), QStringLiteral("fff")},
                                                        {QStringLiteral("安全管理写真"), QStringLiteral("fnn")},
                                                        {QStringLiteral("使用材料写真"), QStringLiteral("fff")},
                                                        {QStringLiteral("品質管理写真"), QStringLiteral("rnn")},
                                                        {QStringLiteral("出来形管理写真"), QStringLiteral("rrr")},
                                                        {QStringLiteral("災害写真"), QStringLiteral("nnn")},
                                                        {QStringLiteral("その他"), QStringLiteral("nnn")}};
    for (const auto& [kind, rule] : rules) {
        if (kind == photoKind)
            return rule;
    }
    // An unknown or still empty kind leaves all three elements free, so a wrong kind name brings
    // no further findings about the work kinds. The rule has three letters in every case, which
    // the callers' at(0) to at(2) rely on.
    return QStringLiteral("fff");
}

// Only the ASCII digits count, so full-width digits make the answer false. Empty text is false as
// well, which keeps an empty serial number out of the duplicate check.
bool IsAllDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString MissingElement(const QString& name) { return MissingElementMessage(name); }

QString DuplicateElement(const QString& name) {
    return QStringLiteral("'") + name + QStringLiteral("' タグが重複しています。");
}

// The number in sub is both the case in checkElement and the sub number of the element's findings.
// It does not follow the row number of the name.
struct Item {
    QString name;
    qint32 sub;
};
struct SectionDef {
    QString name;
    qint32 sub;      // its missing and duplicate findings
    qint32 leafSub;  // a leaf section's own element number (0 = a section with elements)
    QList<Item> items;
};

// A section's elements, their names from the string table's rows from first on.
QList<Item> Items(long first, std::initializer_list<std::pair<const char*, qint32>> list) {
    // Row numbers run on by one per entry while the element numbers are free. From 30101 on, the
    // fourth entry 付加情報予備 is row 30104 but keeps element number 18.
    QList<Item> out;
    long number = first;
    for (const auto& entry : list)
        out.append(Item{Row(number++, entry.first), entry.second});
    return out;
}

// The sections of a photo record and their elements, built once per edition. The element names are
// rows of the string table: rows 201xx/202xx/203xx of the 02 edition, 300xx/301xx of the 03 edition.
const QList<SectionDef>& PicSections(bool edition03) {
    static const QList<SectionDef> sections02 = {
        {Row(20161, "写真ファイル情報"), 31, 0,
         Items(20181, {{"シリアル番号", 1},
                       {"写真ファイル名", 2},
                       {"写真ファイル日本語名", 3},
                       {"メディア番号", 4},
                       {"写真MIME", 5},
                       {"写真ファイル情報予備", 6}})},
        {Row(20162, "撮影工種区分"), 32, 0,
         Items(20201, {{"写真-大分類", 7},
                       {"写真区分", 8},
                       {"工種", 9},
                       {"種別", 10},
                       {"細別", 11},
                       {"写真タイトル", 12},
                       {"工種区分予備", 13}})},
        {Row(20163, "付加情報"), 33, 0,
         Items(20221, {{"参考図ファイル名", 14},
                       {"参考図ファイル日本語名", 15},
                       {"参考図タイトル", 16},
                       {"参考図MIME", 17},
                       {"付加情報予備", 18}})},
        {Row(20164, "撮影情報"), 34, 0, Items(20241, {{"撮影箇所", 19}, {"撮影年月日", 20}, {"撮影情報予備", 21}})},
        {Row(20165, "施工管理値情報"), 35, 0, Items(20261, {{"施工管理値", 22}, {"施工管理値予備", 23}})},
        {Row(20166, "状況説明予備"), 36, 24, {}},
        {Row(20167, "その他"), 37, 0, Items(20301, {{"請負者説明文", 25}, {"写真情報予備", 26}})}};
    // Elements that both editions have carry the same number in both lists, so one checkElement
    // serves the two. The last three sections are leaves: their own text is checked under the
    // second number and a repeated section is reported under the first, for 施工管理値 39 and 35.
    static const QList<SectionDef> sections03 = {
        {Row(30041, "写真ファイル情報"), 31, 0,
         Items(30061, {{"シリアル番号", 1}, {"写真ファイル名", 2}, {"写真ファイル日本語名", 3}, {"メディア番号", 4}})},
        {Row(30042, "撮影工種区分"), 32, 0,
         Items(30081, {{"写真-大分類", 7},
                       {"写真区分", 8},
                       {"工種", 9},
                       {"種別", 10},
                       {"細別", 11},
                       {"写真タイトル", 12},
                       {"工種区分予備", 13}})},
        {Row(30043, "付加情報"), 33, 0,
         Items(
             30101,
             {{"参考図ファイル名", 14}, {"参考図ファイル日本語名", 15}, {"参考図タイトル", 16}, {"付加情報予備", 18}})},
        {Row(30044, "撮影情報"), 34, 0, Items(30121, {{"撮影箇所", 19}, {"撮影年月日", 20}})},
        {Row(30045, "代表写真"), 38, 38, {}},
        {Row(30046, "施工管理値"), 35, 39, {}},
        {Row(30047, "請負者説明文"), 36, 40, {}}};
    return edition03 ? sections03 : sections02;
}

}  // namespace

CCheckXMLPhoto::CCheckXMLPhoto(bool edition03) : m_03(edition03) {}

// The folder of the XML file becomes the place under which PIC/ and DRA/ names are looked for.
// TakeFolderOf may move m_folder later in a run, so a new check needs this call again to start
// from the right folder.
void CCheckXMLPhoto::SetPhotoFile(const QString& path) {
    m_photoFile = path;
    m_folder = PathRule::FolderOf(path);
}

QString CCheckXMLPhoto::Section() const { return mdlXMLCheckSetting::PhotoSection(m_03 ? 5 : 1); }

// Any value other than 0 counts as on. The default is part of the kept key, so one name asked with
// two defaults is looked up and kept twice, as "PHPhotoPixels=0" and "PHPhotoPixels=1".
bool CCheckXMLPhoto::Setting(const char* name, qint32 defaultValue) const {
    // Read once per check: the settings stay as they are while it runs.
    const QByteArray key = QByteArray(name) + '=' + QByteArray::number(defaultValue);
    const auto kept = m_settings.constFind(key);
    if (kept != m_settings.constEnd())
        return kept.value();
    const bool on = mdlXMLCheckSetting::GetCheckLong(Section(), QLatin1String(name), defaultValue) != 0;
    m_settings.insert(key, on);
    return on;
}

QString CCheckXMLPhoto::FirstChildText(const DvXml::LegacyElement& element) { return element.node().childText(0); }

// Gives back the mask as it was reported, so the caller can tell whether a finding was made.
// Without keepNotEntered the not-entered bit is dropped first: an element that may stay empty then
// yields 0 and no finding. The result is the same when there is no log to write to.
qint32 CCheckXMLPhoto::AddMask(qint32 tag, qint32 sub, qint32 info, qint32 mask, bool keepNotEntered) {
    if (!keepNotEntered)
        mdlMain::ClearBit(mask, basXMLString::kNotEntered);
    if (m_errorLogs && mask != 0)
        m_errorLogs->AddByMask(tag, sub, info, mask);
    return mask;
}

void CCheckXMLPhoto::AddMessage(qint32 tag, qint32 sub, qint32 info, const QString& text) {
    if (m_errorLogs)
        m_errorLogs->Add(tag, sub, info, kTextFinding, text);
}

bool CCheckXMLPhoto::Cancelled() {
    // Waiting events have to run here, or a press on the cancel button would not be handled while
    // the check holds the thread. Without an owner the check cannot be cancelled.
    QCoreApplication::processEvents();
    return m_owner && m_owner->QuestionCancel();
}

void CCheckXMLPhoto::Status(const QString& first, const QString& second) {
    if (m_owner)
        m_owner->UpdateStatus(first, second);
}

void CCheckXMLPhoto::Progress(float value) {
    if (m_owner)
        m_owner->UpdateProgress(value);
}

// Answers true at the first call and then at most once in 100 ms. A true answer restarts the
// clock, so ask once per record or file and keep the answer; a second question straight after
// would get false.
bool CCheckXMLPhoto::ReportDue() {
    constexpr qint64 kReportEveryMs = 100;
    if (m_lastReport.isValid() && m_lastReport.elapsed() < kReportEveryMs)
        return false;
    m_lastReport.start();
    return true;
}

// Adds the 03 edition's "check was interrupted" finding when RunCheck gives up, as after a cancel,
// a version that does not fit or a reported unreadable file. A refused edition and an unreadable
// file left to the caller stay without it, because their findings were taken back on purpose.
bool CCheckXMLPhoto::CheckXML() {
    m_editionRefused = false;
    m_unreadableLeft = false;
    const bool completed = RunCheck();
    if (!completed && m_03 && !m_editionRefused && !m_unreadableLeft)
        AddMessage(CheckErrTag::PhotoGeneral, 0, 0,
                   QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。"));
    return completed;
}

bool CCheckXMLPhoto::RunCheck() {
    // The records are checked as the file is read, so that a large file never stands whole in memory.
    // A file found unreadable after some of them still ends the check with that finding alone: what
    // its records made is taken back.
    const qint32 findingsBefore = m_errorLogs ? m_errorLogs->Count() : 0;
    // Holding the old pointer is enough to restore the records: onRoot puts a new CPicInfo2s in
    // its place and leaves the old one untouched.
    const std::shared_ptr<CPicInfo2s> picInfoBefore = m_picInfoDt;
    const qint32 recordNoBefore = m_recordNo;
    const qint32 needMediaCountBefore = m_needMediaCount;
    const QString base = m_03 ? Row(30001, "基礎情報") : Row(20001, "基礎情報");
    const QString software = Row(20002, "ソフトウェア情報");
    const QString works = Row(20003, "工事情報");
    const QString picture = m_03 ? Row(30002, "写真情報") : Row(20004, "写真情報");
    const QString makerTag = Row(30003, "ソフトメーカ用TAG");
    int baseCount = 0, softwareCount = 0, worksCount = 0, pictureCount = 0;
    // Stays false until onRoot has seen a fitting version. While it is false onRecord passes over
    // every record, so a file of another edition yields no findings from its contents.
    bool editionFits = false;

    DvXml::RecordReader reader;
    reader.readAheadFrom = m_readAheadFrom;
    reader.onRoot = [&](const DvXml::Node& rootNode) {
        const DvXml::LegacyElement root(rootNode);
        QString version;
        const DvXml::LegacyAttributes attributes = root.Attributes();
        for (long i = 0; i < attributes.Length(); ++i) {
            const DvXml::LegacyAttribute attribute = attributes.Item(i);
            // The attribute's name is matched in any letter case, its value exactly. Without the
            // attribute version stays empty and no edition fits.
            if (attribute.Name().compare(QLatin1String("DTD_version"), Qt::CaseInsensitive) == 0) {
                version = attribute.Value();
                break;
            }
        }
        // The 02 check takes version 02 alone. The 03 check also depends on m_standardType: 9
        // takes 03 and 04, 5 takes 03, and with any other value no version fits.
        if (!m_03)
            editionFits = version == QLatin1String("02");
        else if (m_standardType == 9)
            editionFits = version == QLatin1String("03") || version == QLatin1String("04");
        else if (m_standardType == 5)
            editionFits = version == QLatin1String("03");
        // A file of another edition is read on only to learn whether it is readable at all.
        if (!editionFits)
            return true;
        // The state of the run before is dropped only here, once the edition is known to fit. The
        // files are cleared before the new looks are made, so both start empty and the entry at
        // one index means the same file in both.
        ClearSerials();
        m_picInfoDt = std::make_shared<CPicInfo2s>();
        ClearFiles();
        // The images themselves need reading only when the file type or the pixel count is
        // checked; otherwise it is enough to know whether the files are there.
        m_looks =
            std::make_unique<ListedFileLooks>(m_folder, Setting("PHPhotoFileType", 1) || Setting("PHPhotoPixels", 0));
        Status(QStringLiteral("写真管理項目をチェックしています..."), QStringLiteral(" "));
        return true;
    };
    reader.onRecord = [&](const DvXml::Node& node) {
        if (!editionFits)
            return true;
        const DvXml::LegacyElement child(node);
        // Asked once for each record and kept, because ReportDue restarts its clock. The same
        // answer decides on the status line at the end of Check_XMLDocPicInfo and on the question
        // for a cancel below.
        m_reportRecord = ReportDue();
        const QString tag = child.tagName();
        bool goOn = true;
        // An element whose name fits none of the branches is passed over without a finding. The
        // software and work sections are looked at for the 02 edition only, the maker's tag for
        // the 03 edition only.
        if (tag == base) {
            ++baseCount;
            goOn = Check_XMLDocBaseInfo(child);
        } else if (!m_03 && tag == software) {
            ++softwareCount;
            goOn = Check_XMLDocSoftInfo(child);
        } else if (!m_03 && tag == works) {
            // Counting is enough: the section should not be there at all, so its contents are not
            // looked at.
            ++worksCount;
        } else if (tag == picture) {
            ++pictureCount;
            goOn = Check_XMLDocPicInfo(child);
        } else if (m_03 && tag == makerTag) {
            AddMask(CheckErrTag::PhotoMakerTag, 0, 0, basXMLString::CheckString(FirstChildText(child), 6, 254, false));
        }
        // False ends the reading. reader.stopped() then tells this wanted end from a file that
        // could not be read, and the findings made so far are kept.
        return goOn && !(m_reportRecord && Cancelled());
    };
    const bool read = reader.read(m_photoFile);
    m_reportRecord = true;
    ClearSerials();
    // Undoes what onRoot and the records changed, back to the values taken before the reading. The
    // listed files and their looks are emptied, not restored. A new member that records change has
    // to be put back here too, or an unreadable file would leave traces of its records.
    const auto takeBack = [&] {
        if (m_errorLogs)
            m_errorLogs->KeepFirst(findingsBefore);
        m_picInfoDt = picInfoBefore;
        ClearFiles();
        m_looks.reset();
        m_recordNo = recordNoBefore;
        m_needMediaCount = needMediaCountBefore;
    };
    // Read through or found unreadable (not stopped), the file's findings wait for the edition to
    // stand: under another one they would be another edition's.
    if ((read || !reader.stopped()) && m_editionStands && !m_editionStands(read)) {
        takeBack();
        // Tells CheckXML that this false is a refusal and not an interrupted check, so it adds no
        // finding of its own.
        m_editionRefused = true;
        return false;
    }
    if (!read && !reader.stopped()) {
        takeBack();
        // The caller may want to deal with an unreadable file itself. It then gets only false and
        // the flag, with no finding and no message box.
        if (m_leaveUnreadable) {
            m_unreadableLeft = true;
            return false;
        }
        // An unreadable file ends the check as a run-time error did, and is a finding of the run.
        DvXml::RaiseParseError(reader.parseError(), m_photoFile);
        // The text has to be taken before Err::Clear below, which also comes after
        // ShowErrorMessage so that the message still has an error to show.
        const QString reason = Err::Description();
        AddMessage(CheckErrTag::PhotoGeneral, 0, 0,
                   QStringLiteral("写真管理ファイル[PHOTO.XML]を読み込めませんでした。") +
                       (reason.isEmpty() ? QString() : QStringLiteral("(") + reason + QLatin1Char(')')));
        basErrTrap::ShowErrorMessage();
        Err::Clear();
        return false;
    }
    // A cancelled reading and a version that does not fit end here, before the missing-section
    // findings: sections not yet read would otherwise be reported as missing.
    if (!read || !editionFits)
        return false;
    if (baseCount == 0)
        AddMessage(CheckErrTag::PhotoBase, 0, 0, MissingElement(base));
    else if (baseCount > 1)
        AddMessage(CheckErrTag::PhotoBase, 0, 0, DuplicateElement(base));
    // The software section may be left out, so only a repeat is a finding. In the 03 edition this
    // count and worksCount stay 0, since onRecord raises them for the 02 edition alone.
    if (softwareCount > 1)
        AddMessage(CheckErrTag::PhotoSoftware, 0, 0, DuplicateElement(software));
    if (worksCount > 0)
        AddMessage(CheckErrTag::PhotoWork, 0, 0, QStringLiteral("電子納品対象工事については記入しません"));
    if (pictureCount == 0)
        AddMessage(CheckErrTag::PhotoFile, 0, 0, MissingElement(picture));
    if (!m_03)
        Progress(60);
    return CheckListedFiles();
}

// Calls visit for every element whose name is known, repeats included, and returns how often each
// stood there, by its place in names. The caller uses the counts for missing and repeated
// elements. Unknown names are reported under sub number 0 and are not visited.
QVector<int> CCheckXMLPhoto::CountElements(const DvXml::LegacyElement& section, const QStringList& names, qint32 tag,
                                           const std::function<void(int, const DvXml::LegacyElement&)>& visit) {
    QVector<int> counts(names.size(), 0);
    const DvXml::LegacyChildren children = section.Children();
    for (long i = 0; i < children.Length(); ++i) {
        const DvXml::LegacyElement child = children.Item(i);
        // Text and comment nodes between the elements are no elements and must not be reported as
        // undefined tags.
        if (child.Type() != DvXml::XMLELEMTYPE_ELEMENT)
            continue;
        const int position = names.indexOf(child.tagName());
        if (position < 0) {
            AddMessage(tag, 0, 0, QStringLiteral("未定義なタグがあります。"));
            continue;
        }
        ++counts[position];
        visit(position, child);
    }
    return counts;
}

// The sub number is the place in names plus one, the same numbering the content checks use. An
// element that stands three times still gives one finding.
void CCheckXMLPhoto::ReportDuplicates(const QVector<int>& counts, const QStringList& names, qint32 tag) {
    for (int i = 0; i < names.size(); ++i) {
        if (counts[i] > 1)
            AddMessage(tag, i + 1, 0, DuplicateElement(names[i]));
    }
}

// Whether elements are missing or repeated is checked in any case; the setting PHContensCheck
// switches off only the checks of their text. The answer is true even after findings, since a poor
// base section is no reason to stop reading the records.
bool CCheckXMLPhoto::Check_XMLDocBaseInfo(const DvXml::LegacyElement& section) {
    if (section.isNull() || section.Children().isNull()) {
        AddMessage(CheckErrTag::PhotoBase, 0, 0,
                   m_03 ? QStringLiteral("基礎情報が見つかりません。") : QStringLiteral("基礎情報はありません。"));
        return true;
    }
    const bool contents = Setting("PHContensCheck", 1);
    const QStringList names = m_03 ? QStringList{QStringLiteral("写真フォルダ名"), QStringLiteral("参考図フォルダ名"),
                                                 QStringLiteral("適用要領基準")}
                                   : QStringList{QStringLiteral("写真フォルダ名"), QStringLiteral("参考図フォルダ名"),
                                                 QStringLiteral("適用基準"), QStringLiteral("媒体情報予備")};
    const QVector<int> counts =
        CountElements(section, names, CheckErrTag::PhotoBase, [&](int position, const DvXml::LegacyElement& child) {
            if (!contents)
                return;
            const QString text = FirstChildText(child);
            const qint32 sub = position + 1;
            switch (position) {
            case 0:
                // The folder name has to match exactly, letter case included. The character check
                // after it runs as well, so one wrong text can lead to two findings.
                if (text != QLatin1String("PHOTO/PIC"))
                    AddMessage(CheckErrTag::PhotoBase, sub, 0,
                               QStringLiteral("'") + text +
                                   QStringLiteral("'は写真フォルダ名として正しくありません。"));
                AddMask(CheckErrTag::PhotoBase, sub, 0, basXMLString::CheckString(text, 2, 127, false));
                break;
            case 1:
                if (text != QLatin1String("PHOTO/DRA"))
                    AddMessage(CheckErrTag::PhotoBase, sub, 0,
                               QStringLiteral("'") + text +
                                   QStringLiteral("'は参考図フォルダ名として正しくありません。"));
                AddMask(CheckErrTag::PhotoBase, sub, 0, basXMLString::CheckString(text, 2, 127, false));
                break;
            // Covers the third element and, in the 02 edition, also the fourth, 媒体情報予備. The 03
            // edition accepts just the two names of the guideline listed here, while the 02
            // edition checks only characters and length.
            default:
                if (m_03) {
                    if (text != QStringLiteral("土木200406-01") && text != QStringLiteral("土木200601-01"))
                        AddMessage(CheckErrTag::PhotoBase, sub, 0,
                                   QStringLiteral("'") + text +
                                       QStringLiteral("'は適用要領基準名として正しくありません。"));
                    AddMask(CheckErrTag::PhotoBase, sub, 0, basXMLString::CheckString(text, 6, 60, false));
                } else {
                    AddMask(CheckErrTag::PhotoBase, sub, 0, basXMLString::CheckString(text, 6, 128, false));
                }
                break;
            }
        });
    // The places of the elements that must be there: 写真フォルダ名 in both editions, then 参考図フォルダ名 in
    // the 02 edition and 適用要領基準 in the 03 edition. Place 2 is reported under sub number 3.
    const int required[] = {0, m_03 ? 2 : 1};
    for (const int position : required) {
        if (counts[position] == 0)
            AddMessage(CheckErrTag::PhotoBase, position + 1, 0, MissingElement(names[position]));
    }
    ReportDuplicates(counts, names, CheckErrTag::PhotoBase);
    return true;
}

bool CCheckXMLPhoto::Check_XMLDocSoftInfo(const DvXml::LegacyElement& section) {
    if (section.isNull() || section.Children().isNull())
        return true;
    const bool contents = Setting("PHContensCheck", 1);
    const QStringList names = {QStringLiteral("ソフトウェア名"), QStringLiteral("バージョン情報"),
                               QStringLiteral("メーカ名"), QStringLiteral("メーカ連絡先"),
                               QStringLiteral("ソフトメーカ用TAG")};
    // Both arrays go by the places in names and have to keep its order and length: バージョン情報 at
    // place 1 is checked with class 3 and limit 127. None of the five elements is required, so
    // only repeats are counted against the section.
    const int classes[] = {6, 3, 6, 6, 6};
    const qint32 bytes[] = {128, 127, 128, 254, 128};
    const QVector<int> counts =
        CountElements(section, names, CheckErrTag::PhotoSoftware, [&](int position, const DvXml::LegacyElement& child) {
            if (contents)
                AddMask(CheckErrTag::PhotoSoftware, position + 1, 0,
                        basXMLString::CheckString(FirstChildText(child), classes[position], bytes[position], false));
        });
    ReportDuplicates(counts, names, CheckErrTag::PhotoSoftware);
    return true;
}

// Checks one picture record in the order of its elements. Some checks use what came before: the
// main class steers the photo kind, the two together the work kinds, and a drawing's name its MIME
// type. The record is stored, its files are listed and the highest media number is raised. It
// returns true in every case; a cancel is asked for by the caller.
bool CCheckXMLPhoto::Check_XMLDocPicInfo(const DvXml::LegacyElement& element) {
    if (element.isNull() || element.Children().isNull() || element.Children().Length() == 0) {
        AddMessage(CheckErrTag::PhotoFile, 0, 0,
                   m_03 ? QStringLiteral("写真情報が見つかりません。") : QStringLiteral("写真情報はありません。"));
        return true;
    }
    // Filled at the first record and kept for the following ones. The values are given by place,
    // so their order here has to be the order of the fields in RecordSettings; a swap would
    // compile and switch the wrong checks.
    if (!m_recordSettings)
        m_recordSettings = RecordSettings{
            Setting("PHContensCheck", 1), Setting("PHPhotoBunrui", 1),    Setting("PHPhotoBunruiData", 1),
            Setting("PHPhotoKubun", 1),   Setting("PHPhotoKubunData", 1), Setting("PHPhotoFolderData", 0),
            Setting("PHPhotoTitle", 1),   Setting("PHPhotoPlace", 0),     Setting("PHPhotoDateData", 0),
            Setting("PHPhotoValue", 0),   Setting("PHPhotoDraTitle", 1),  Setting("PHPhotoFileType", 1),
            Setting("PHPhotoPixels", 0)};
    const RecordSettings& settings = *m_recordSettings;
    const bool content = settings.Content;
    const bool bunrui = settings.Bunrui;
    const bool bunruiData = settings.BunruiData;
    const bool kubun = settings.Kubun;
    const bool kubunData = settings.KubunData;
    const bool folderData = settings.FolderData;
    const bool title = settings.Title;
    const bool place = settings.Place;
    const bool dateData = settings.DateData;
    const bool value = settings.Value;
    const bool draTitleSetting = settings.DraTitle;
    const bool fileType = settings.FileType;
    const bool pixels = settings.Pixels;

    // A running number of the records that have contents, not the シリアル番号 written in the file. It
    // goes into each finding of the record and into its key in m_picInfoDt. Empty records returned
    // above get no number and are reported with 0.
    ++m_recordNo;
    const qint32 recordNo = m_recordNo;
    auto added = m_picInfoDt->Add(recordNo);
    // When the list gives no record, a loose one takes the values, so the checks below need not
    // ask for null. Only added tells whether there is something to remove from the list later.
    auto record = added ? added : std::make_shared<CPicInfo2>();
    // Set by message and rule below. At the end it decides whether the 02 edition keeps the
    // record.
    bool findingMark = false;
    QString mainClass;
    QString photoKind;
    bool required[3] = {false, false, false};
    // A copy for this record: an empty drawing name turns it off in case 14 without touching the
    // setting for other records.
    bool draTitle = draTitleSetting;
    std::shared_ptr<CPicInfo2Dra> drawing;

    auto message = [&](qint32 sub, const QString& text) {
        AddMessage(CheckErrTag::PhotoFile, sub, recordNo, text);
        findingMark = true;
    };
    // Marks the record only when something is left of the mask. An empty element that may stay
    // empty loses its not-entered bit in AddMask and so leaves the record unmarked.
    auto rule = [&](qint32 sub, const QString& text, int cls, qint32 bytes, bool keepNotEntered, bool exact = false) {
        if (AddMask(CheckErrTag::PhotoFile, sub, recordNo, basXMLString::CheckString(text, cls, bytes, exact),
                    keepNotEntered) != 0)
            findingMark = true;
    };
    // Picks a value by edition, the 02 one first: edition(40, 254) is 40 for the 02 edition and
    // 254 for the 03 edition.
    auto edition = [&](int v02, int v03) { return m_03 ? v03 : v02; };

    // One element's checks; the text is stored first.
    auto checkElement = [&](qint32 sub, const QString& text) {
        switch (sub) {
        case 1:
            record->SerialNo = text;
            if (!content)
                break;
            // Only pure digits go into the duplicate check; any other text is left to the
            // character check below. NewSerial also stores the number, so it may be called only
            // once for each element.
            if (IsAllDigits(text)) {
                if (!NewSerial(text))
                    message(1, QStringLiteral("シリアル番号が重複しています。"));
                if (text.startsWith(QLatin1Char('0')))
                    message(1, QStringLiteral("シリアル番号の先頭に '0' を付けてはいけません。"));
            }
            rule(1, text, 1, 7, false);
            break;
        case 2:
            record->PicFileName = text;
            if (!content)
                break;
            // An empty name is not held against the naming rule, and rule with false drops the
            // not-entered bit too, so it gives no finding here. The same pattern serves the other
            // file names of the record.
            if (!text.isEmpty() && !mdlXMLFileName::IsPhotoFileName(text))
                message(2,
                        QStringLiteral("'") + text + QStringLiteral("' は写真ファイル名の命名規則に従っていません。"));
            rule(2, text, 8, 12, false);
            break;
        case 3:
            record->PicFileNameJP = text;
            if (!content)
                break;
            if (!text.isEmpty() && !mdlXMLFileName::IsPhotoFileNameJP(text))
                message(3, QStringLiteral("'") + text +
                               QStringLiteral("' は写真ファイル日本語名の命名規則に従っていません。"));
            rule(3, text, 6, 254, false);
            break;
        case 4:
            record->MediaNo = text;
            if (content)
                rule(4, text, edition(3, 1), 8, false);
            break;
        case 5:
            record->PicFileMIME = text;
            if (!content)
                break;
            if (text != QLatin1String("image/jpeg"))
                message(5, QStringLiteral("'") + text + QStringLiteral("' は写真MIMEの表記としては正しくありません"));
            rule(5, text, 3, 127, false);
            break;
        case 6:
        case 13:
            record->PicFileNote = text;
            if (content)
                rule(sub, text, 6, sub == 6 ? 254 : edition(40, 254), false);
            break;
        case 7:
            record->Folder1 = text;
            mainClass = text;
            // Two settings work side by side: PHPhotoBunruiData compares the name with the known
            // classes, PHPhotoBunrui turns an empty element into a finding.
            if (bunruiData && !MainClasses().contains(text))
                message(7, QStringLiteral("'") + text + QStringLiteral("' は写真-大分類名として正しくありません。"));
            if (content || bunrui)
                rule(7, text, edition(4, 6), 16, bunrui);
            break;
        case 8: {
            record->Folder2 = text;
            photoKind = text;
            // The list of photo kinds belongs to 工事 only. For 測量 and the other classes the kind's
            // name is not compared with it, and the work kinds never become required.
            const bool construction = mainClass == QStringLiteral("工事");
            if ((kubunData || content) && construction && !PhotoKinds().contains(text))
                message(8, QStringLiteral("'") + text + QStringLiteral("' は写真区分名として正しくありません。"));
            if (content || kubun)
                rule(8, text, edition(4, 6), edition(32, 254), kubun || construction);
            const QString kindRule = WorkKindRule(text);
            // Kept for the elements 9 to 11 and for the section's missing check. With
            // PHPhotoFolderData on, a 工事 record of kind 出来形管理写真 ("rrr") needs all three, one of
            // 品質管理写真 ("rnn") only 工種.
            for (int i = 0; i < 3; ++i)
                required[i] = folderData && construction && kindRule.at(i) == QLatin1Char('r');
            break;
        }
        case 9:
        case 10:
        case 11: {
            // Element 9 is 工種 at place 0, 10 is 種別 at 1 and 11 is 細別 at 2; the fields, the
            // required flags and the letters of the rule all go by this place.
            const int index = sub - 9;
            QString* target[] = {&record->Folder3, &record->Folder4, &record->Folder5};
            *target[index] = text;
            if (!(content || folderData || required[index]))
                break;
            static const char* const names[] = {"工種", "種別", "細別"};
            // A filled element whose letter is 'n' is a finding, an empty one is right. As long as
            // no photo kind was read photoKind is empty, and its rule "fff" lets every text pass.
            if (mainClass == QStringLiteral("工事") && WorkKindRule(photoKind).at(index) == QLatin1Char('n') &&
                !text.isEmpty())
                message(sub, QStringLiteral("写真区分 '") + photoKind + QStringLiteral("' では、") +
                                 QString::fromUtf8(names[index]) + QStringLiteral("名は記入不要です。"));
            if (content || required[index])
                rule(sub, text, 6, edition(40, 254), required[index]);
            break;
        }
        case 12:
            record->PicFileTitle = text;
            if (content || title)
                rule(12, text, 6, edition(80, 254), title);
            break;
        case 14:
            // drawing points to the entry made for the 付加情報 section being read, but may be null if
            // the list gave none; the text is then checked without being stored.
            if (drawing)
                drawing->DraFileName = text;
            if (content) {
                if (!text.isEmpty() && !mdlXMLFileName::IsPhotoDrawingFileName(text))
                    message(14, QStringLiteral("'") + text +
                                    QStringLiteral("' は参考図ファイル名の命名規則に従っていません。"));
                rule(14, text, 8, 12, false);
            }
            // Without a drawing there is nothing to give a title to, so the title is no longer
            // demanded, neither as empty text in case 16 nor as a missing element of the 02
            // edition.
            if (text.isEmpty())
                draTitle = false;
            break;
        case 15:
            if (drawing)
                drawing->DraFileNameJP = text;
            if (!content)
                break;
            if (!text.isEmpty() && !mdlXMLFileName::IsPhotoDrawingFileNameJP(text))
                message(15, QStringLiteral("'") + text +
                                QStringLiteral("' は参考図ファイル日本語名の命名規則に従っていません。"));
            rule(15, text, 6, 254, false);
            break;
        case 16:
            if (drawing)
                drawing->DraFileTitle = text;
            if (content)
                rule(16, text, 6, edition(80, 254), draTitle);
            break;
        case 17: {
            if (drawing)
                drawing->DraFileMIME = text;
            if (!content)
                break;
            // The MIME type is held against the ending of the drawing name read before it, in any
            // letter case: "X.TIF" or "x.tif" needs image/tiff. With another ending or no name
            // yet, only the characters and the length are checked.
            const QString name = drawing ? drawing->DraFileName.toUpper() : QString();
            if ((name.endsWith(QLatin1String("JPG")) && text != QLatin1String("image/jpeg")) ||
                (name.endsWith(QLatin1String("TIF")) && text != QLatin1String("image/tiff")))
                message(17,
                        QStringLiteral("'") + text + QStringLiteral("' は参考図MIMEの表記としては正しくありません"));
            rule(17, text, 3, 254, false);
            break;
        }
        case 18:
            if (drawing)
                drawing->DraFileNote = text;
            if (content)
                rule(18, text, 6, 254, false);
            break;
        case 19:
            record->Place = text;
            if (content || place)
                rule(19, text, 6, edition(128, 254), place);
            break;
        case 20: {
            record->ShootDate = text;
            if (!(content || dateData))
                break;
            qint32 ymd = 0;
            if (!text.isEmpty() && !(mdlXMLDateFormat::IsHyphenDate(text) && CCheckXMLDom::ReadDate(text, ymd)))
                message(20, QStringLiteral("撮影年月日の書式が正しくありません。"));
            rule(20, text, 9, 10, false, true);
            // The period is compared only when it is known and both its ends are above 0; its
            // first and last day count as inside. The text goes through ToHyphenDate first, so a
            // date that failed the format check above can still be compared.
            if (dateData && WorkPeriodKnown() && m_kojiBeginDate > 0 && m_kojiEndDate > 0 &&
                CCheckXMLDom::ReadDate(mdlChangeDate::ToHyphenDate(text), ymd) &&
                (ymd < m_kojiBeginDate || ymd > m_kojiEndDate))
                message(20, QStringLiteral("撮影年月日が工期内に収まっていません。"));
            break;
        }
        case 21:
        case 23:
        case 26: {
            // These notes may be repeated: every element adds a line to its list, which is why 21,
            // 23 and 26 do not stand among the duplicates of their sections.
            auto lines = sub == 21 ? record->ShootNote : sub == 23 ? record->ManagedNote : record->PicInfoNote;
            if (auto line = lines->Add())
                line->Note = text;
            if (content)
                rule(sub, text, 6, 254, false);
            break;
        }
        case 22:
            record->ManagedVal = text;
            if (content || value)
                rule(22, text, 6, 254, value);
            break;
        case 24:
            record->StateNote = text;
            if (content)
                rule(24, text, 6, 254, false);
            break;
        case 25:
            record->ContractorNote = text;
            if (content)
                rule(25, text, 6, 254, false);
            break;
        case 38:
            if (content)
                rule(38, text, 1, 1, false);
            break;
        case 39:
            record->ManagedVal = text;
            if (content)
                rule(39, text, 6, 254, false);
            break;
        case 40:
            record->StateNote = text;
            if (content)
                rule(40, text, 6, 254, false);
            break;
        default: break;
        }
    };

    const QList<SectionDef>& sections = PicSections(m_03);

    // Each section's count by its place in the edition's section list (one record after another:
    // no hash of names a record).
    QVarLengthArray<int, 16> sectionCounts(sections.size(), 0);
    const DvXml::LegacyChildren children = element.Children();
    for (long i = 0; i < children.Length(); ++i) {
        const DvXml::LegacyElement child = children.Item(i);
        if (child.Type() != DvXml::XMLELEMTYPE_ELEMENT)
            continue;
        const QString tag = child.tagName();
        const SectionDef* def = nullptr;
        // The place of the match is also the section's place in sectionCounts, so both have to go
        // through the same list.
        for (qsizetype k = 0; k < sections.size(); ++k) {
            if (tag == sections[k].name) {
                def = &sections[k];
                sectionCounts[k] += 1;
                break;
            }
        }
        if (!def) {
            message(0, QStringLiteral("未定義なタグがあります。"));
            continue;
        }
        if (def->leafSub != 0) {
            // A leaf section holds its text directly, so it has no elements to count and skips the
            // section checks. Its repeats are still found after the loop through sectionCounts.
            checkElement(def->leafSub, FirstChildText(child));
            continue;
        }
        const bool additional = def->sub == 33;
        if (additional) {
            // Each 付加情報 section opens a drawing of its own, which the cases 14 to 18 fill until
            // the section ends and the pointer is let go.
            drawing = record->DraFiles->Add();
        }
        // Each element's count by its number (1 to 40), and whether any was known.
        std::array<int, 41> counts{};
        bool anyKnown = false;
        const DvXml::LegacyChildren items = child.Children();
        for (long j = 0; !items.isNull() && j < items.Length(); ++j) {
            const DvXml::LegacyElement item = items.Item(j);
            if (item.Type() != DvXml::XMLELEMTYPE_ELEMENT)
                continue;
            // 0 means unknown, as the element numbers start at 1. An unknown element does not set
            // anyKnown, so a section holding nothing else is reported both for the tag and as
            // having no contents.
            qint32 sub = 0;
            const QString itemTag = item.tagName();
            for (const Item& known : def->items) {
                if (itemTag == known.name) {
                    sub = known.sub;
                    break;
                }
            }
            if (sub == 0) {
                message(0, QStringLiteral("未定義なタグがあります。"));
                continue;
            }
            counts[sub] += 1;
            anyKnown = true;
            checkElement(sub, FirstChildText(item));
        }
        // Section checks.
        if (!anyKnown)
            message(0, QStringLiteral("'") + tag + QStringLiteral("' の内容がありません。"));
        // Finds the name in the edition's own list, so the messages show the elements as the
        // string table writes them.
        auto nameOf = [&](qint32 sub) {
            for (const Item& known : def->items) {
                if (known.sub == sub)
                    return known.name;
            }
            return QString();
        };
        QList<qint32> missing;
        QList<qint32> duplicates;
        // Chooses by section which elements must be there and which may stand only once. The
        // checks run after all elements of the section were read, so mainClass, required and
        // draTitle already hold what this record says.
        switch (def->sub) {
        case 31:
            missing = {1, 2, 4};
            if (!m_03)
                missing.append(5);
            duplicates = m_03 ? QList<qint32>{1, 2, 3, 4} : QList<qint32>{1, 2, 3, 4, 5, 6};
            break;
        case 32:
            if (bunrui)
                missing.append(7);
            if (kubun && mainClass == QStringLiteral("工事"))
                missing.append(8);
            // The flag at place k belongs to element 9 + k: required[2] asks for element 11, 細別.
            for (int k = 0; k < 3; ++k) {
                if (required[k])
                    missing.append(9 + k);
            }
            if (title)
                missing.append(12);
            duplicates = {7, 8, 9, 10, 11, 12};
            break;
        case 33:
            // The 03 edition asks for the drawing's name and title in every 付加情報 section, whatever
            // the settings say. The 02 edition asks for the title alone, and only while draTitle
            // is on.
            if (m_03)
                missing = {14, 16};
            else if (draTitle)
                missing = {16};
            duplicates = m_03 ? QList<qint32>{14, 15, 16} : QList<qint32>{14, 15, 16, 17, 18};
            break;
        case 34:
            if (place)
                missing.append(19);
            duplicates = {19, 20};
            break;
        case 35:
            if (value)
                missing.append(22);
            duplicates = {22};
            break;
        case 37: duplicates = {25}; break;
        default: break;
        }
        // Missing means that the element is not there at all. One that is there but empty has the
        // count 1 and is a matter for rule, which reports it when its keepNotEntered is true.
        for (const qint32 sub : missing) {
            if (counts[sub] == 0)
                message(sub, MissingElement(nameOf(sub)));
        }
        for (const qint32 sub : duplicates) {
            if (counts[sub] > 1)
                message(sub, DuplicateElement(nameOf(sub)));
        }
        if (additional)
            drawing.reset();
    }

    // Record checks.
    if (content) {
        // Only the photo file section and the work kind section are demanded of a record; the
        // others may be left out.
        for (qsizetype k = 0; k < sections.size(); ++k) {
            const SectionDef& s = sections[k];
            if ((s.sub == 31 || s.sub == 32) && sectionCounts[k] == 0)
                message(s.sub, MissingElement(s.name));
        }
    }
    for (qsizetype k = 0; k < sections.size(); ++k) {
        const SectionDef& s = sections[k];
        // Each 付加情報 is one reference drawing: it may repeat.
        if (s.sub == 33)
            continue;
        if (sectionCounts[k] > 1)
            message(s.sub, DuplicateElement(s.name));
    }

    // The files of the record.
    const qint32 mediaNo = static_cast<qint32>(CCheckXMLDom::LeadingNumber(record->MediaNo));
    // The photo is listed even without a name: ListOnce keeps it as a nameless entry, which
    // CheckListedFiles counts for the progress but does not look for. Drawings without a name are
    // not listed at all.
    ListOnce(record->PicFileName, recordNo, false);
    for (const auto& dra : *record->DraFiles) {
        if (!dra->DraFileName.isEmpty())
            ListOnce(dra->DraFileName, recordNo, true);
    }
    // The 02 edition keeps only records the file checks may add to or that have findings; the 03
    // edition keeps every record.
    if (!m_03 && !fileType && !pixels && !findingMark && added)
        m_picInfoDt->Remove(QStringLiteral("K") + QString::number(recordNo));
    // Keeps the highest media number of all records: records on media 1, 3 and 2 leave 3.
    if (mediaNo > m_needMediaCount)
        m_needMediaCount = mediaNo;
    // The record may have been removed from the list just above; the shared pointer held here
    // keeps it alive for its name.
    if (m_reportRecord)
        Status(QString(), record->PicFileName + QStringLiteral("の情報をチェックしています..."));
    return true;
}

// True when the serial number was not seen before in this reading; it is stored by the same call.
// The text has to be digits only, which the caller has made sure of with IsAllDigits.
bool CCheckXMLPhoto::NewSerial(const QString& digits) {
    // Up to 17 digits fit a 64-bit number beside their count (the count tells "01" from "1").
    constexpr qsizetype kNumberDigits = 17;
    if (digits.size() <= kNumberDigits) {
        // The value times 18 plus the number of digits: "1" gives 19 and "01" gives 20, so the two
        // are not taken for duplicates. The count is at most 17 and never runs into the next
        // value, and the largest key, near 1.8e18, still fits qint64.
        const qint64 key = digits.toLongLong() * (kNumberDigits + 1) + digits.size();
        // The set leaves an equal key out, so its size grows only when the key is new.
        const qsizetype before = m_serialNumbers.size();
        m_serialNumbers.insert(key);
        return m_serialNumbers.size() != before;
    }
    // Longer numbers are kept as text. They cannot meet one of the number keys by mistake, since
    // their length alone makes them different.
    const qsizetype before = m_serialTexts.size();
    m_serialTexts.insert(digits);
    return m_serialTexts.size() != before;
}

void CCheckXMLPhoto::ClearSerials() {
    m_serialNumbers = {};
    m_serialTexts = {};
}

namespace {

// A code unit as QChar::toLower gives it, told inline for the ASCII of most file names.
char16_t Lowered(QChar c) {
    const char16_t u = c.unicode();
    // For A to Z the distance to the small letter is added, 0x41 + 0x20 = 0x61 for "A"; other
    // ASCII stays as it is.
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    return c.toLower().unicode();
}

}  // namespace

// The set of names holds places in m_files, not the texts, so the hash reads the name through the
// place. It has to fold the letters just as FoldedEqual does; otherwise two names that count as
// equal could land in different buckets and both be listed.
size_t CCheckXMLPhoto::FoldedHash::operator()(qint32 place) const {
    size_t hash = 0;
    for (const QChar c : (*files)[size_t(place)].FileName)
        hash = hash * 31 + Lowered(c);
    return hash;
}

bool CCheckXMLPhoto::FoldedEqual::operator()(qint32 a, qint32 b) const {
    const QString& x = (*files)[size_t(a)].FileName;
    const QString& y = (*files)[size_t(b)].FileName;
    // The letters are folded one code unit at a time, which never changes the length, so names of
    // different length cannot be equal.
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (Lowered(x[i]) != Lowered(y[i]))
            return false;
    }
    return true;
}

// The hash and the comparison point at m_files, so the new set is made with these pointers again.
// The set goes first, as its places mean nothing once the files are gone. Swapping with an empty
// vector also gives back the memory, which clear() would keep.
void CCheckXMLPhoto::ClearFiles() {
    m_fileNames = decltype(m_fileNames)(0, FoldedHash{&m_files}, FoldedEqual{&m_files});
    std::vector<ListedFile>().swap(m_files);
}

// Lists a file under the first record that names it; later findings about the file carry that
// record's number. Names that differ only in letter case are one file, so after "P0000001.JPG" a
// "p0000001.jpg" is not listed again.
void CCheckXMLPhoto::ListOnce(const QString& name, qint32 photoId, bool drawing) {
    // The entry has to stand in m_files before its place goes into the set, because hash and
    // comparison read the name from there. If the set already has the name the place was not taken
    // in, and the entry can be removed again.
    m_files.push_back(ListedFile{name, photoId, drawing});
    if (!name.isEmpty() && !m_fileNames.insert(qint32(m_files.size() - 1)).second) {
        m_files.pop_back();
        return;
    }
    // Called once for every entry that stays, nameless ones too. This keeps the count and the
    // order of m_looks the same as in m_files.
    ListFile(m_files.back());
}

// The path below the folder of the XML file: "P0000001.JPG" becomes "PIC/P0000001.JPG" for a
// photo. A nameless entry stays empty, so that it does not turn into the name of the folder
// itself.
QString CCheckXMLPhoto::RelativeName(const ListedFile& file) {
    return file.FileName.isEmpty() ? QString()
                                   : (file.DraFlag ? QStringLiteral("DRA/") : QStringLiteral("PIC/")) + file.FileName;
}

void CCheckXMLPhoto::ListFile(const ListedFile& file) {
    if (m_looks)
        m_looks->Add(RelativeName(file));
}

// Makes the folder of a file that was found the one for the files after it:
// ".../PHOTO/PIC/P0000001.JPG" gives ".../PHOTO", the level to which RelativeName is joined.
void CCheckXMLPhoto::TakeFolderOf(const QString& path) {
    // The folder two levels up (as PathRule::FolderOf twice gives it), made anew only when it changes:
    // nearly every file lies in the folder already taken.
    const auto folderOf = [](QStringView p) {
        const qsizetype cut = std::max(p.lastIndexOf(QLatin1Char('/')), p.lastIndexOf(QLatin1Char('\\')));
        // Without a separator the path stays whole instead of becoming empty.
        return cut < 0 ? p : p.left(cut);
    };
    const QStringView folder = folderOf(folderOf(path));
    if (folder != m_folder)
        m_folder = folder.toString();
}

// Fetches the work period when it is first needed. Without a source the dates already held count
// as they are. A source that answers false stays in place and is asked again next time; after a
// true answer it is let go, so the dates are fetched only once.
bool CCheckXMLPhoto::WorkPeriodKnown() {
    if (!m_workPeriodSource)
        return true;
    if (!m_workPeriodSource(&m_kojiBeginDate, &m_kojiEndDate))
        return false;
    m_workPeriodSource = nullptr;
    return true;
}

bool CCheckXMLPhoto::CheckListedFiles() {
    // During the reading an unknown period only skips the comparison of the shooting date. Here it
    // ends the check, because the records are through and the files need their final answer.
    if (!WorkPeriodKnown())
        return false;
    // These members are set before the loop because CheckFoundFile reads them for each file.
    m_fileType = Setting("PHPhotoFileType", 1);
    m_pixels = Setting("PHPhotoPixels", 0);
    m_pixelsData = mdlXMLCheckSetting::GetCheckSetting(Section(), QStringLiteral("PHPhotoPixelsData"), 80).toDouble();
    m_draPixels = Setting("PHPhotoDraPixels", 0);
    // The date of the files is compared with the work period for the 02 edition only; in the 03
    // edition the setting has no effect.
    m_dateCheck = !m_03 && Setting("PHDateCheck", 0);
    if (m_files.empty())
        return true;
    Status(QStringLiteral("写真・参考図ファイルをチェックしています..."), QStringLiteral(" "));
    const int total = int(m_files.size());
    const bool readsImages = m_fileType || m_pixels;
    // The files' names were joined to the folder, and the images found looked at, on a few threads
    // while the records were read; here each file is checked in order. A join is made again only
    // where the folder changed since.
    if (!m_looks || m_looks->Count() != total) {
        m_looks = std::make_unique<ListedFileLooks>(m_folder, readsImages);
        for (const ListedFile& file : m_files)
            m_looks->Add(RelativeName(file));
    }
    // The looks are made on other threads, so they have to be finished before At(k) is read below.
    m_looks->Finish();
    auto join = [this](const ListedFile& file, QString* found) {
        return PathRule::JoinInside(m_folder, RelativeName(file), found);
    };
    int visited = 0;
    bool asked = false;  // the user was asked for a missing file
    qsizetype k = 0;
    // The iterator and k move together, since the look of a file is found by its place in m_files.
    for (auto it = m_files.begin(); it != m_files.end(); ++it, ++k) {
        const ListedFile* file = &*it;
        const bool report = ReportDue();
        // The owner is asked for a cancel only when a report is due, about ten times a second,
        // since handling the waiting events for every file would slow down long lists.
        if (report && Cancelled())
            return false;
        ++visited;
        const QString kind = file->DraFlag ? QStringLiteral("参考図") : QStringLiteral("写真");
        // Written only for a file that is missing: most are there.
        const auto notFound = [&] {
            return kind + QStringLiteral("ファイル[") + file->FileName + QStringLiteral("]が見つかりません。");
        };
        if (!file->FileName.isEmpty()) {
            // The file as it is on disk comes with the check that its name stays in the folder.
            const ListedFileLooks::Look& look = m_looks->At(k);
            QString found = look.found;
            QString path = look.path;
            // The look holds only for the folder and the disc it was made with. After a question
            // to the user, or once TakeFolderOf has moved the folder, path and found are worked
            // out again.
            const bool lookedAgain = asked || m_folder != m_looks->Folder();
            if (lookedAgain)
                path = join(*file, &found);
            // The head read ahead, for the file it was read from, while the disc is the same.
            const ImageHead* head = look.headRead && !asked ? &look.head : nullptr;
            // The head read ahead is used only when the file to check is the very one it came
            // from; after a change of folder or disc the image is loaded anew.
            const auto check = [&](const QString& at) {
                CheckFoundFile(*file, at, kind, head && at == look.found ? head : nullptr);
            };
            if (report)
                Status(QString(), file->FileName + QStringLiteral("をチェックしています..."));
            if (path.isEmpty()) {
                // A name that would leave the photo folder is never looked for.
                AddMessage(CheckErrTag::PhotoGeneral, 0, file->PhotoID, notFound());
            } else if (m_ignoreAll) {
                // Once the user has chosen to ignore all, missing files become findings without a
                // further question, while files that are there are still checked in full.
                if (found.isEmpty())
                    AddMessage(CheckErrTag::PhotoGeneral, 0, file->PhotoID, notFound());
                else
                    check(found);
            } else {
                qint32 outcome = mdlAppCommon::PromptFound;
                // With the wizard the user is asked for a missing file. Without it the edition
                // decides: the 03 edition notes the file and goes on, the 02 edition notes it and
                // ends the check.
                if (m_checkWizard) {
                    if (!found.isEmpty()) {
                        path = found;
                    } else {
                        outcome = mdlAppCommon::PromptReplaceDisk(path, m_owner, true);
                        // The user may have put in another disc: the files after this one are
                        // looked at again.
                        asked = true;
                    }
                } else {
                    // A folder that bears the name of the photo does not count as the file.
                    if (!found.isEmpty() && QFileInfo(found).isFile())
                        path = found;
                    else
                        outcome = m_03 ? mdlAppCommon::PromptIgnore : mdlAppCommon::PromptCancelled;
                }
                switch (outcome) {
                case mdlAppCommon::PromptFound:
                    // Files after this one are looked for where this one was found, which matters
                    // when the user has pointed to another place.
                    TakeFolderOf(path);
                    check(path);
                    break;
                // The choice holds for the files to come; this file still gets its finding through
                // the case below.
                case mdlAppCommon::PromptIgnoreAll: m_ignoreAll = true; [[fallthrough]];
                case mdlAppCommon::PromptIgnore:
                    AddMessage(CheckErrTag::PhotoGeneral, 0, file->PhotoID, notFound());
                    break;
                default:
                    AddMessage(CheckErrTag::PhotoGeneral, 0, file->PhotoID,
                               kind + QStringLiteral("ファイル[") + file->FileName +
                                   QStringLiteral("]が見つかりません。読み込みを中止しました。"));
                    return false;
                }
            }
        }
        // The files take the share from 60 to 99: after 5 of 10 files the value is 60 + 39 * 5 /
        // 10 = 79.5. The last file reports in any case, so the bar does not stop short of 99.
        if (report || visited == total)
            Progress(60.0f + 39.0f * visited / total);
    }
    return true;
}

void CCheckXMLPhoto::CheckFoundFile(const ListedFile& file, const QString& path, const QString& kind,
                                    const ImageHead* head) {
    const bool fileType = m_fileType;
    const bool pixels = m_pixels;
    if (m_dateCheck && m_kojiBeginDate > 0 && m_kojiEndDate > 0) {
        const qint32 modified = CCheckXMLDom::LastModifiedYmd(path);
        // A date of 0 or below is not compared. The first and the last day of the period count as
        // inside.
        if (modified > 0 && (modified < m_kojiBeginDate || modified > m_kojiEndDate))
            AddMessage(CheckErrTag::PhotoFile, 0, file.PhotoID,
                       kind + QStringLiteral("ファイル[") + file.FileName +
                           QStringLiteral("]の最終更新日が履行期間内に収まっていません。"));
    }
    if (!fileType && !pixels)
        return;
    ImageControl image;
    if (head)
        image.Load(path, *head);
    else
        image.Load(path);
    // An image that gives no bitmap is left without a finding on format or pixels, as there is
    // nothing to judge them by.
    if (image.Bitmap() == 0)
        return;
    if (fileType) {
        QString format = basPxlCheck::GetImageFormatName(image.InfoFormat());
        if (format.isEmpty())
            format = QStringLiteral("(不明なファイル形式)");
        // These TIFF kinds get a message of their own, which says that a drawing has to be TIFF
        // (G4). The texts are compared as they stand, so they must equal the names
        // GetImageFormatName gives.
        static const QStringList otherTiffs = {
            QStringLiteral("TIFF 形式"), QStringLiteral("TIFF (G3-1) 形式"), QStringLiteral("TIFF (G3-2) 形式"),
            QStringLiteral("TIFF 形式 (LZW 圧縮)"), QStringLiteral("TIFF 形式 (PackBits 圧縮)")};
        if (file.DraFlag) {
            const bool accepted = format == QStringLiteral("JPEG 形式") || format == QStringLiteral("TIFF (G4) 形式");
            if (accepted) {
                // JPEG and TIFF G4 are the drawing formats of the guideline.
            } else if (otherTiffs.contains(format)) {
                AddMessage(CheckErrTag::PhotoFile, 0, file.PhotoID,
                           QStringLiteral("参考図[") + file.FileName + QStringLiteral("]は ") + format +
                               QStringLiteral(" ファイルです。TIFF (G4) 形式ではありません。"));
            } else {
                AddMessage(CheckErrTag::PhotoFile, 0, file.PhotoID,
                           QStringLiteral("参考図[") + file.FileName + QStringLiteral("]は ") + format +
                               QStringLiteral(" ファイルのため、基準案に準拠していません。"));
            }
        } else if (format != QStringLiteral("JPEG 形式")) {
            AddMessage(CheckErrTag::PhotoFile, 0, file.PhotoID,
                       QStringLiteral("写真[") + file.FileName + QStringLiteral("]は ") + format +
                           QStringLiteral(" ファイルのため、基準案に準拠していません。"));
        }
    }
    // The count has to reach m_pixelsData, an equal value being enough. Photos below it are always
    // reported, drawings only when PHPhotoDraPixels is on as well.
    if (pixels && basPxlCheck::GetPixelCount(&image) < m_pixelsData) {
        if (!file.DraFlag)
            AddMessage(CheckErrTag::PhotoFile, 0, file.PhotoID,
                       QStringLiteral("写真[") + file.FileName + QStringLiteral("]の画素数が足りていません。"));
        else if (m_draPixels)
            AddMessage(CheckErrTag::PhotoFile, 0, file.PhotoID,
                       QStringLiteral("参考図[") + file.FileName + QStringLiteral("]の画素数が足りていません。"));
    }
    image.SetBitmap(0);
}

}  // namespace DvDCD2
