#include "datacheck/engine/StandardVersion.h"

#include "datacheck/engine/CheckErrTag.h"
#include "platform/base/HelperPlacement.h"
#include "platform/xml/DvXml.h"
#include "common/PathRule.h"

#include <QFile>
#include <QFileInfo>

#include <system_error>

namespace DvDCD2 {

namespace {

// The document type a file's head declares, read from its bytes without a parse. Sure only where
// the head is plain: an ASCII prolog of an optional XML declaration, comments, instructions and
// white space, then the declaration or the root element, names and identifiers of ASCII. Anything
// else leaves it unsure, and the caller parses the file.
struct HeadType {
    bool sure = false;
    bool declared = false;  // a document type is declared
    QString root;
    bool systemOnly = false;  // with a SYSTEM identifier and no PUBLIC one
    QString system;
};

HeadType ReadHeadType(const QString& path) {
    constexpr qint64 kHeadBytes = 16 << 10;
    HeadType head;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return head;
    const QByteArray bytes = file.read(kHeadBytes);
    const qsizetype n = bytes.size();
    qsizetype at = 0;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto skipSpace = [&] {
        const qsizetype from = at;
        while (at < n && space(bytes[at]))
            ++at;
        return at > from;
    };
    auto startsAt = [&](const char* text) { return bytes.mid(at).startsWith(text); };
    auto skipPast = [&](const char* end) {
        const qsizetype found = bytes.indexOf(end, at);
        if (found < 0)
            return false;
        at = found + qsizetype(qstrlen(end));
        return true;
    };
    auto nameStart = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; };
    auto name = [&](QString* out) {
        if (at >= n || !nameStart(bytes[at]))
            return false;
        const qsizetype from = at;
        while (at < n &&
               (nameStart(bytes[at]) || (bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == '.' || bytes[at] == '-'))
            ++at;
        *out = QString::fromLatin1(bytes.mid(from, at - from));
        return true;
    };
    auto literal = [&](QString* out) {
        if (at >= n || (bytes[at] != '"' && bytes[at] != '\''))
            return false;
        const char quote = bytes[at++];
        const qsizetype from = at;
        while (at < n && bytes[at] != quote) {
            if (uchar(bytes[at]) < 0x20 || uchar(bytes[at]) > 0x7e)
                return false;
            ++at;
        }
        if (at >= n)
            return false;
        *out = QString::fromLatin1(bytes.mid(from, at - from));
        ++at;
        return true;
    };
    if (startsAt("<?xml") && at + 5 < n && space(bytes[at + 5]) && !skipPast("?>"))
        return head;
    for (;;) {
        skipSpace();
        if (startsAt("<!--")) {
            if (!skipPast("-->"))
                return head;
        } else if (startsAt("<?")) {
            if (!skipPast("?>"))
                return head;
        } else {
            break;
        }
    }
    if (!startsAt("<!DOCTYPE")) {
        // The root element: no declaration.
        head.sure = at + 1 < n && bytes[at] == '<' && nameStart(bytes[at + 1]);
        return head;
    }
    at += 9;
    if (!skipSpace() || !name(&head.root))
        return head;
    const bool spaced = skipSpace();
    QString first, second;
    if (spaced && startsAt("SYSTEM")) {
        at += 6;
        if (!skipSpace() || !literal(&first))
            return head;
        head.systemOnly = true;
        head.system = first;
    } else if (spaced && startsAt("PUBLIC")) {
        at += 6;
        if (!skipSpace() || !literal(&first) || !skipSpace() || !literal(&second))
            return head;
    }
    skipSpace();
    if (at >= n || (bytes[at] != '>' && bytes[at] != '['))
        return head;
    head.declared = true;
    head.sure = true;
    return head;
}

// The photo code of a photo file's DTD; 0 for a DTD of no edition this program knows.
qint32 PhotoCodeOf(const QString& dtd) {
    if (dtd == QLatin1String("PHOTO.DTD"))
        return 1;
    if (dtd == QLatin1String("PHOTO02.DTD"))
        return 2;
    if (dtd == QLatin1String("PHOTO03.DTD"))
        return 5;
    if (dtd == QLatin1String("PHOTO04.DTD"))
        return 9;
    return 0;
}

// The drawing code of a drawing file's DTD under the index file's code; 0 for a DTD of no edition
// this program knows.
qint32 DrawingCodeOf(const QString& dtd, qint32 indexD) {
    if (dtd == QLatin1String("DRAW02.DTD"))
        return (indexD == 2 || indexD == 5) ? 3 : 2;
    if (dtd == QLatin1String("DRAW03.DTD"))
        return 5;
    if (dtd == QLatin1String("DRAW_E03.DTD"))
        return 6;
    return 0;
}

// True when the declaration has exactly one attribute, SYSTEM, naming one of the DTD files, and its
// root is the table's root.
bool Matches(const DvXml::Node& doctype, const QString& root, bool rootUpper, QString* dtdName) {
    const QList<DvXml::Node> attributes = doctype.attributes();
    if (attributes.size() != 1 || attributes.first().nodeName().toUpper() != QLatin1String("SYSTEM"))
        return false;
    const QString name = rootUpper ? doctype.nodeName().toUpper() : doctype.nodeName().toLower();
    if (name != root)
        return false;
    *dtdName = attributes.first().nodeValue().toUpper();
    return true;
}

}  // namespace

bool StandardVersion::ReadFile(const QString& path, Table table) {
    if (table == Table::Photo) {
        // Where the head settles it, the photo file's parse is left until its code is asked for: a
        // declaration of another kind changes nothing whether the file loads or not, and a known
        // edition counts only if it loads.
        const HeadType head = ReadHeadType(path);
        if (head.sure) {
            if (!head.declared || !head.systemOnly || head.root.toLower() != QLatin1String("photodata"))
                return true;
            if (const qint32 code = PhotoCodeOf(head.system.toUpper())) {
                m_photoPending = path;
                m_photoPendingCode = code;
                return true;
            }
        }
    }
    if (table == Table::Drawing && StartDrawingAhead(path))
        return true;
    // The run's checks load the file again after this: under the run's load share the parse made
    // here is the one they read. The photo file is read a record at a time by its check, never
    // loaded whole: no parse of it is kept.
    bool loads = false;
    const DvXml::Node doctype = DvXml::DocumentTypeOf(path, &loads, table != Table::Photo);
    if (!loads)
        return false;
    if (doctype.isNull())
        return true;
    QString dtd;
    bool known = true;
    switch (table) {
    case Table::Index: {
        struct Row {
            const char* root;
            const char* dtd;
            AppliedStandards codes;
        };
        static const Row rows[] = {
            {"constdata", "INDE_C03.DTD", {6, 0, 2, 0, 5, 5, 0, 0}},
            {"constdata", "IND_EC03.DTD", {7, 0, 2, 0, 6, 6, 0, 0}},
            {"constdata", "INDE_C02.DTD", {1, 0, 2, 0, 2, 2, 0, 0}},
            {"constdata", "INDE_C01.DTD", {2, 0, 2, 0, 2, 2, 0, 0}},
            {"gyomudata", "INDE_D02.DTD", {0, 1, 2, 2, 0, 0, 1, 1}},
            {"gyomudata", "INDE_D03.DTD", {0, 4, 2, 6, 0, 0, 2, 1}},
            {"gyomudata", "IND_ED03.DTD", {0, 5, 2, 6, 0, 0, 2, 1}},
        };
        bool rootMatched = false;
        known = false;
        for (const Row& row : rows) {
            if (!Matches(doctype, QLatin1String(row.root), false, &dtd))
                continue;
            rootMatched = true;
            if (dtd == QLatin1String(row.dtd)) {
                m_std = row.codes;
                known = true;
                break;
            }
        }
        known = known || !rootMatched;
        break;
    }
    case Table::Photo:
        if (Matches(doctype, QStringLiteral("photodata"), false, &dtd)) {
            if (const qint32 code = PhotoCodeOf(dtd))
                m_std.Photo = code;
            else
                known = false;
        }
        break;
    case Table::Drawing:
        if (Matches(doctype, QStringLiteral("drawingdata"), false, &dtd)) {
            if (const qint32 code = DrawingCodeOf(dtd, m_std.IndexD))
                m_std.Drawing = code;
            else
                known = false;
        }
        break;
    case Table::Geology:
        if (Matches(doctype, QStringLiteral("BORING"), true, &dtd)) {
            if (dtd == QLatin1String("BRG0130.DTD"))
                m_std.Boring = 1;
            else if (dtd == QLatin1String("BRG0140.DTD"))
                m_std.Boring = 2;
            else
                known = false;
        }
        break;
    case Table::Survey:
        if (Matches(doctype, QStringLiteral("SURVEY"), true, &dtd)) {
            if (dtd == QLatin1String("SURVEY01.DTD"))
                m_std.Survey = 1;
            else if (dtd == QLatin1String("SURVEY02.DTD"))
                m_std.Survey = 2;
            else
                known = false;
        }
        break;
    }
    if (!known) {
        // The general category of the file kind, in the order of the tables.
        static const qint32 tags[] = {CheckErrTag::IndexGeneral, CheckErrTag::PhotoGeneral, CheckErrTag::DrawingGeneral,
                                      CheckErrTag::BoringGeneral, CheckErrTag::SurveyGeneral};
        m_unknown.append({QFileInfo(path).fileName(), dtd, tags[static_cast<int>(table)]});
    }
    return true;
}

void StandardVersion::SettlePhoto() const {
    if (m_photoPending.isEmpty())
        return;
    const QString path = m_photoPending;
    m_photoPending.clear();
    bool loads = false;
    if (m_photoLoads.valid()) {
        loads = m_photoLoads.get();
        WaitPhotoAhead();
    } else
        DvXml::DocumentTypeOf(path, &loads, false);
    SettlePhotoAs(loads);
}

void StandardVersion::SettlePhotoAs(bool loads) const {
    if (loads)
        m_std.Photo = m_photoPendingCode;
    if (m_hasPhotoFallback && m_std.Photo <= 1)
        m_std.Photo = m_photoFallback;
}

void StandardVersion::PhotoFileRead(const QString& path, bool loads) const {
    // The read and the owed parse read the file the same way, block by block under the same limits,
    // so a read through or found unreadable answers what that parse would.
    if (m_photoPending.isEmpty() || m_photoLoads.valid())
        return;
    const QString read = QFileInfo(PathRule::FindPath(path)).canonicalFilePath();
    if (read.isEmpty() || read != QFileInfo(PathRule::FindPath(m_photoPending)).canonicalFilePath())
        return;
    m_photoPending.clear();
    SettlePhotoAs(loads);
}

qint32 StandardVersion::PhotoIfItLoads() const {
    if (m_photoPending.isEmpty() || (!m_photoLoads.valid() && !m_photoLeftToCheck))
        return Photo();
    // As SettlePhoto settles a file that loads.
    qint32 code = m_photoPendingCode;
    if (m_hasPhotoFallback && code <= 1)
        code = m_photoFallback;
    return code;
}

void StandardVersion::SetPhotoFallback(qint32 v) {
    m_photoFallback = v;
    m_hasPhotoFallback = true;
    if (m_photoPending.isEmpty() && m_std.Photo <= 1)
        m_std.Photo = v;
}

void StandardVersion::SettlePhotoAhead() {
    if (m_photoPending.isEmpty() || m_photoLoads.valid())
        return;
    const QString path = m_photoPending;
    std::packaged_task<bool()> parse([path] {
        bool loads = false;
        DvXml::DocumentTypeOf(path, &loads, false);
        return loads;
    });
    std::future<bool> loads = parse.get_future();
    try {
        m_photoParse = HelperPlacement::StartOffCaller(std::move(parse));
    } catch (const std::system_error&) {
        // No thread to be had: the parse is made when the code is asked for.
        return;
    }
    m_photoLoads = std::move(loads);
}

bool StandardVersion::StartDrawingAhead(const QString& path) {
    const HeadType head = ReadHeadType(path);
    if (!head.sure)
        return false;
    // A declaration of another kind changes nothing whether the file loads or not; a DTD of no known
    // edition is an unknown edition only in a file that loads, which the run must know before it
    // checks anything.
    qint32 code = 0;
    if (head.declared && head.systemOnly && head.root.toLower() == QLatin1String("drawingdata")) {
        code = DrawingCodeOf(head.system.toUpper(), m_std.IndexD);
        if (code == 0)
            return false;
    }
    std::packaged_task<DvXml::SharedParse()> parse([path] { return DvXml::ParseForShare(path); });
    std::future<DvXml::SharedParse> parsed = parse.get_future();
    try {
        m_drawingParse = HelperPlacement::StartOffCaller(std::move(parse));
    } catch (const std::system_error&) {
        return false;  // no thread to be had: the file is parsed now
    }
    m_drawingParsed = std::move(parsed);
    m_drawingPendingCode = code;
    return true;
}

void StandardVersion::SettleDrawing() const {
    if (m_drawingParsed.valid()) {
        DvXml::SharedParse parsed = m_drawingParsed.get();
        WaitDrawingAhead();
        if (parsed.loads && m_drawingPendingCode != 0)
            m_std.Drawing = m_drawingPendingCode;
        // The drawing check loads the file next, under the run's share: the parse is the one it reads.
        DvXml::KeepInShare(parsed);
    }
    m_drawingPendingCode = 0;
    if (m_hasDrawingFallback) {
        m_hasDrawingFallback = false;
        if (m_std.Drawing <= 1)
            m_std.Drawing = m_drawingFallback;
    }
}

void StandardVersion::SetDrawingFallback(qint32 v) {
    m_drawingFallback = v;
    m_hasDrawingFallback = true;
    // With no parse owed it counts now; else once the parse settles the code.
    if (!m_drawingParsed.valid())
        SettleDrawing();
}

void StandardVersion::WaitDrawingAhead() const {
    if (m_drawingParse.joinable())
        m_drawingParse.join();
}

void StandardVersion::WaitPhotoAhead() const {
    if (m_photoParse.joinable())
        m_photoParse.join();
}

void StandardVersion::GetVersion(const QString& folderPath) {
    // A parse started ahead for an earlier call is waited for and dropped.
    WaitPhotoAhead();
    m_photoLoads = std::future<bool>();
    WaitDrawingAhead();
    m_drawingParsed = std::future<DvXml::SharedParse>();
    m_drawingPendingCode = 0;
    m_hasDrawingFallback = false;
    m_unknown.clear();
    m_photoPending.clear();
    m_photoLeftToCheck = false;
    m_hasPhotoFallback = false;
    const QString folder = PathRule::RemoveTrailingSeparators(folderPath);
    if (folder.isEmpty() || !QFileInfo(PathRule::FindPath(folder)).isDir())
        return;
    auto in = [&folder](const char* relative) { return folder + QLatin1Char('/') + QLatin1String(relative); };

    struct Candidate {
        const char* relative;
        Table table;
    };
    static const Candidate candidates[] = {
        {"INDEX_C.XML", Table::Index},        {"INDEX_EC.XML", Table::Index},        {"INDEX_D.XML", Table::Index},
        {"INDEX_ED.XML", Table::Index},       {"PHOTO.XML", Table::Photo},           {"PHOTO/PHOTO.XML", Table::Photo},
        {"BORING.XML", Table::Geology},       {"BORING/BORING.XML", Table::Geology}, {"SURVEY.XML", Table::Survey},
        {"SURVEY/SURVEY.XML", Table::Survey},
    };
    const Candidate* found = nullptr;
    QString foundPath;
    for (const Candidate& c : candidates) {
        const QString actual = PathRule::FindPath(in(c.relative));
        if (!actual.isEmpty() && QFileInfo(actual).isFile()) {
            found = &c;
            foundPath = actual;
            break;
        }
    }
    if (!found)
        return;
    if (found->table != Table::Index) {
        ReadFile(foundPath, found->table);
        return;
    }
    ReadFile(foundPath, Table::Index);

    // The kind files replace the provisional codes of the index file when they match.
    auto readKind = [&](const char* relative, Table table, qint32& code) {
        const QString actual = PathRule::FindPath(in(relative));
        if (actual.isEmpty() || !QFileInfo(actual).isFile()) {
            code = 0;
            return;
        }
        ReadFile(actual, table);
    };
    if (m_std.IndexC == 0 && m_std.IndexD > 0) {
        readKind("PHOTO/PHOTO.XML", Table::Photo, m_std.Photo);
        readKind("DRAWING/DRAWING.XML", Table::Drawing, m_std.Drawing);
        readKind("BORING/BORING.XML", Table::Geology, m_std.Boring);
        readKind("SURVEY/SURVEY.XML", Table::Survey, m_std.Survey);
    } else if (m_std.IndexC >= 1 && m_std.IndexD == 0) {
        readKind("PHOTO/PHOTO.XML", Table::Photo, m_std.Photo);
    }
}

}  // namespace DvDCD2
