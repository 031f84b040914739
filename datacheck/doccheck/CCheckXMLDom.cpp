#include "datacheck/doccheck/CCheckXMLDom.h"

#include "datacheck/engine/CCheckFile.h"
#include "datacheck/engine/basXMLString.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/ErrObject.h"
#include "common/PathRule.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <cmath>

namespace DvDCD2 {

CCheckXMLDom::CCheckXMLDom() : m_errorLogs(std::make_shared<CErrorLogs>()) {}

void CCheckXMLDom::SetFileName(const QString& path) {
    m_fileName = path;
    const int cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    m_folder = cut < 0 ? path : path.left(cut);
}

bool CCheckXMLDom::LoadDocument(DvXml::Document& doc) {
    if (!PathRule::FileExists(m_fileName)) {
        AddItemFinding(kTextFinding, QStringLiteral("ファイルが見つかりません。"), 0);
        return false;
    }
    if (!doc.load(m_fileName)) {
        QString reason = doc.parseError().reason;
        if (reason.isEmpty())
            reason = QStringLiteral("XML ファイルの読み込みに失敗しました。");
        AddItemFinding(kTextFinding, reason, 0);
        return false;
    }
    return true;
}

namespace {
constexpr qint32 kDefaultFindingLimit = 100000;
qint32 findingLimit = kDefaultFindingLimit;
}  // namespace

void CCheckXMLDom::SetFindingLimit(qint32 limit) { findingLimit = limit > 0 ? limit : kDefaultFindingLimit; }

bool CCheckXMLDom::RoomForFinding() {
    if (!m_errorLogs)
        return false;
    const qint32 given = m_errorLogs->Count() - m_findingsBefore;
    if (given < findingLimit - 1)
        return true;
    if (given == findingLimit - 1)
        m_errorLogs->Add(
            FileTag(), 0, 0, kTextFinding,
            QStringLiteral("指摘が %1 件に達したため、このファイルのチェックを打ち切りました。").arg(findingLimit));
    return false;
}

bool CCheckXMLDom::Check() {
    m_findingsBefore = m_errorLogs ? m_errorLogs->Count() : 0;
    DvXml::Document doc;
    if (!LoadDocument(doc))
        return false;
    ReadCheckSettings();
    CheckXMLDocument(doc);
    return true;
}

void CCheckXMLDom::CheckXMLDocument(const DvXml::Document& doc) {
    if (doc.isNull())
        return;
    for (const DvXml::Node& child : doc.childNodes()) {
        if (child.nodeType() == DvXml::NODE_ELEMENT && child.nodeName() == RootName()) {
            CheckDTDVersion(child);
            CheckRoot(child);
        }
    }
}

void CCheckXMLDom::CheckDTDVersion(const DvXml::Node& root) {
    QString version;
    for (const DvXml::Node& attr : root.attributes()) {
        if (attr.nodeType() == DvXml::NODE_ATTRIBUTE && attr.nodeName() == QLatin1String("DTD_version"))
            version = attr.nodeValue();
    }
    if (ContentsCheck() && IsVersionCode(m_standardType) && version != VersionText())
        AddFinding(FileTag(), 0, 0, QStringLiteral("DTD バージョンが不明です。"));
}

void CCheckXMLDom::AddItemFinding(qint32 errType, const QString& message, qint32 item) {
    ItemTag tag;
    if (!LookupItem(item, tag))
        tag = ItemTag{FileTag(), 0};
    if (!RoomForFinding())
        return;
    auto record = m_errorLogs->Add();
    if (!record)
        return;
    record->SetErrType(errType);
    record->SetErrMessage(message);
    record->SetErrCustomMessage(message);
    record->SetErrTagID(tag.tag);
    record->SetErrSubTagID(tag.sub);
    record->SetErrInfoID(InfoIdOf(item));
}

void CCheckXMLDom::AddMaskFindings(qint32 mask, qint32 item) {
    if (mask == 0)
        return;
    for (int position = 2; position <= 24; ++position) {
        const qint32 bit = qint32(1) << (position - 1);
        if (mask & bit) {
            AddItemFinding(position, basXMLString::GetErrorMessage(bit), item);
            mask &= ~bit;
            if (mask == 0)
                return;
        }
    }
}

void CCheckXMLDom::AddUnknownTagFinding(const QString& tagName) {
    AddFinding(FileTag(), 0, 0, QStringLiteral("'") + tagName + QStringLiteral("' は不明なタグ名です。"));
}

void CCheckXMLDom::AddFinding(qint32 tag, qint32 sub, qint32 info, const QString& text) {
    if (RoomForFinding())
        m_errorLogs->Add(tag, sub, info, kTextFinding, text);
}

bool CCheckXMLDom::HasEmptyItem(const QStringList* list) {
    if (!list)
        return true;
    for (const QString& text : *list) {
        if (text.isEmpty())
            return true;
    }
    return false;
}

bool CCheckXMLDom::SwitchOn(const QString& switchName, bool unconvertibleOn) const {
    const QVariant value = mdlXMLCheckSetting::GetCheckSetting(mdlXMLCheckSetting::kSection, switchName, 1);
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        return unconvertibleOn;
    return number != 0;
}

void CCheckXMLDom::ReadSettings(const QString& section, const QString& switchName, std::initializer_list<Setting> first,
                                std::initializer_list<Setting> second, bool unconvertibleSwitchOn) {
    m_settings.Clear();
    const bool on = switchName.isEmpty() ? false : SwitchOn(switchName, unconvertibleSwitchOn);
    m_settings.Set(switchName.toLatin1(), on);
    for (const Setting& s : first) {
        const QString name = QLatin1String(s.name);
        m_settings.Set(QByteArray(s.name),
                       on ? s.value != 0 : mdlXMLCheckSetting::GetCheckLong(section, name, s.value) != 0);
    }
    for (const Setting& s : second) {
        const QString name = QLatin1String(s.name);
        m_settings.Set(QByteArray(s.name), mdlXMLCheckSetting::GetCheckLong(section, name, s.value) != 0);
    }
}

bool CCheckXMLDom::AnyOf(std::initializer_list<const char*> names) const {
    for (const char* name : names) {
        if (S(name))
            return true;
    }
    return false;
}

CCheckXMLDom::Walk CCheckXMLDom::Collect(const DvXml::Node& section, const QStringList& known,
                                         const Handlers& handlers) {
    Walk w;
    if (section.isNull())
        return w;
    // Room for every name the section may hold at once: its entries are not moved as they come.
    w.entries.reserve(size_t(known.size() + handlers.size()));
    for (const DvXml::Node& child : section.childNodes()) {
        if (child.nodeType() != DvXml::NODE_ELEMENT)
            continue;
        const QString name = child.nodeName();
        bool handled = false;
        for (const auto& handler : handlers) {
            if (handler.first == name) {
                w.At(name).count += 1;
                handler.second(child);
                handled = true;
                break;
            }
        }
        if (handled)
            continue;
        if (known.contains(name)) {
            Walk::Entry& entry = w.At(name);
            entry.count += 1;
            entry.text = child.text();
            entry.listed = true;
            entry.texts.append(entry.text);
        } else {
            AddUnknownTagFinding(name);
        }
    }
    return w;
}

void CCheckXMLDom::CheckXMLDocSoftwareInfo(const DvXml::Node& node, qint32 firstItem, qint32 contactBytes) {
    const QStringList names = {QStringLiteral("ソフトウェア名"), QStringLiteral("バージョン情報"),
                               QStringLiteral("メーカ名"), QStringLiteral("メーカ連絡先"),
                               QStringLiteral("ソフトメーカ用TAG")};
    const int classes[] = {6, 3, 6, 6, 6};
    const qint32 bytes[] = {128, 127, 128, contactBytes, 254};
    const Walk w = Collect(node, names);
    for (int i = 0; i < names.size(); ++i)
        JudgeSingle(w, names[i], false, classes[i], bytes[i], firstItem + i);
}

void CCheckXMLDom::CheckMakerTags(const Walk& w, qint32 bytes, qint32 item) {
    if (!ContentsCheck())
        return;
    if (const QStringList* tags = w.List(QStringLiteral("ソフトメーカ用TAG"))) {
        for (const QString& text : *tags)
            CharacterCheck(text, 6, bytes, item);
    }
}

void CCheckXMLDom::CharacterCheck(const QString& text, int stringClass, qint32 bytes, qint32 item) {
    AddMaskFindings(basXMLString::CheckString(text, stringClass, bytes, false), item);
}

bool CCheckXMLDom::JudgeSingle(const Walk& w, const QString& name, bool required, int stringClass, qint32 bytes,
                               qint32 item, bool multipleTest) {
    const int count = w.Count(name);
    const QString text = w.Text(name);
    if ((count == 0 || text.isEmpty()) && required) {
        AddItemFinding(kTextFinding, Missing(name), item);
        return false;
    }
    if (multipleTest && count > 1) {
        AddItemFinding(kTextFinding, Multiple(name), item);
        return false;
    }
    if (ContentsCheck())
        CharacterCheck(text, stringClass, bytes, item);
    return true;
}

void CCheckXMLDom::JudgeList(const Walk& w, const QString& name, bool required, int stringClass, qint32 bytes,
                             qint32 item) {
    const QStringList* list = w.List(name);
    if (required && (!list || list->isEmpty() || HasEmptyItem(list))) {
        AddItemFinding(kTextFinding, Missing(name), item);
        return;
    }
    if (ContentsCheck() && list) {
        for (const QString& text : *list)
            CharacterCheck(text, stringClass, bytes, item);
    }
}

void CCheckXMLDom::JudgeSection(const Walk& w, const QString& name, bool missingWhen, bool multipleWhen, qint32 item) {
    const int count = w.Count(name);
    if (count == 0 && missingWhen)
        AddItemFinding(kTextFinding, Missing(name), item);
    else if (count > 1 && multipleWhen)
        AddItemFinding(kTextFinding, Multiple(name), item);
}

bool CCheckXMLDom::ReadDate(const QString& text, qint32& yyyymmdd) {
    // Four digits, "-" or "/", one or two digits, the same mark, one or two digits (digits 0 to 9),
    // with nothing around them but white space: read a character at a time, as a date is read for
    // every record of a large file.
    const QStringView form = QStringView(text).trimmed();
    qsizetype at = 0;
    const auto number = [&](int least, int most, int* value) {
        int count = 0;
        *value = 0;
        while (count < most && at < form.size() && form[at] >= u'0' && form[at] <= u'9') {
            *value = *value * 10 + (form[at].unicode() - u'0');
            ++at;
            ++count;
        }
        return count >= least;
    };
    int year = 0, month = 0, day = 0;
    if (!number(4, 4, &year) || at >= form.size() || (form[at] != u'-' && form[at] != u'/'))
        return false;
    const QChar mark = form[at++];
    if (!number(1, 2, &month) || at >= form.size() || form[at] != mark)
        return false;
    ++at;
    if (!number(1, 2, &day) || at != form.size())
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    yyyymmdd = date.year() * 10000 + date.month() * 100 + date.day();
    return true;
}

qint64 CCheckXMLDom::LeadingNumber(const QString& text) {
    // A text of a few digits 0 to 9 alone, as most are, is its number at once.
    if (!text.isEmpty() && text.size() <= 9 &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        qint64 value = 0;
        for (const QChar c : text)
            value = value * 10 + (c.unicode() - u'0');
        return value;
    }
    static const QRegularExpression lead(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const auto match = lead.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = match.captured(0).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 9.0e18)
        return 0;
    return static_cast<qint64>(std::llround(value));
}

QString CCheckXMLDom::NamedFilePath(const DvXml::Node& node, const QString& folder) const {
    if (node.isNull() || !node.hasChildNodes())
        return QString();
    if (m_checkWizard)
        return PathRule::JoinInside(folder, node.text());
    for (const DvXml::Node& child : node.childNodes()) {
        if (child.nodeType() == DvXml::NODE_COMMENT)
            return child.nodeValue().trimmed();
    }
    return QString();
}

CFiles::Record CCheckXMLDom::AddListedFile(CFiles& files, const QString& path) {
    auto record = files.Add(path);
    if (!record) {
        Err::Clear();
        return nullptr;
    }
    record->SrcFileName = path;
    return record;
}

CCheckXMLDom::Located CCheckXMLDom::LocateListedFile(const CFile& file, QString& path, qint32 missingTag,
                                                     qint32 missingSub, const QString& missingLabel, qint32 promptTag,
                                                     const QString& labelled) {
    path = file.FileName;
    if (m_ignoreAll) {
        const QString found = PathRule::FindPath(file.SrcFileName);
        if (found.isEmpty()) {
            AddFinding(missingTag, missingSub, file.FileID,
                       missingLabel + QStringLiteral(" '") + PathRule::FileNameOf(file.FileName) +
                           QStringLiteral("' が見つかりません。"));
            return Located::Skipped;
        }
        path = found;
        return Located::Found;
    }
    switch (LocateFile(path)) {
    case mdlAppCommon::PromptFound: return Located::Found;
    case mdlAppCommon::PromptIgnoreAll: m_ignoreAll = true; [[fallthrough]];
    case mdlAppCommon::PromptIgnore:
        AddFinding(promptTag, 0, 0, labelled + QStringLiteral("が見つかりません。"));
        return Located::Skipped;
    default:
        AddFinding(promptTag, 0, 0, labelled + QStringLiteral("が見つかりません。読み込みを中止しました。"));
        return Located::Stopped;
    }
}

qint32 CCheckXMLDom::LocateFile(QString& path, bool useIgnoreAll) {
    if (m_checkWizard)
        return mdlAppCommon::PromptReplaceDisk(path, m_owner, useIgnoreAll);
    const QString found = PathRule::FindPath(path);
    if (found.isEmpty() || !QFileInfo(found).isFile())
        return mdlAppCommon::PromptIgnore;
    path = found;
    return mdlAppCommon::PromptFound;
}

qint32 CCheckXMLDom::LastModifiedYmd(const QString& path) {
    const QDateTime modified = QFileInfo(path).lastModified();
    if (!modified.isValid())
        return 0;
    const QDate d = modified.date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

bool CCheckXMLDom::OutsidePeriod(qint32 yyyymmdd) const {
    if (yyyymmdd <= 0)
        return false;
    return (m_dateMin > 0 && yyyymmdd < m_dateMin) || (m_dateMax > 0 && yyyymmdd > m_dateMax);
}

void CCheckXMLDom::CheckFileContents(const QString& path, const QString& labelled, qint32 tag, qint32 sub,
                                     qint32 info) {
    CCheckFile check;
    check.SetFilePath(path);
    switch (check.CheckFile()) {
    case CCheckFile::NotExamined: AddFinding(tag, sub, info, labelled + check.TypeMsg()); break;
    case CCheckFile::Examined:
        if (!check.ReturnMsg().isEmpty())
            AddFinding(tag, sub, info,
                       labelled + QStringLiteral("内で利用禁止文字") + check.ReturnMsg() +
                           QStringLiteral("が使用されています。"));
        break;
    case CCheckFile::Failed: AddFinding(tag, sub, info, labelled + QStringLiteral("のチェックに失敗しました。")); break;
    default: AddFinding(tag, sub, info, check.TypeMsg() + labelled + QStringLiteral("のチェックができません。")); break;
    }
}

}  // namespace DvDCD2
