#include "xmltools/export/CExportXMLBORING_GTST.h"

#include "platform/base/ErrObject.h"
#include "platform/xml/DvXml.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/export/DeliveredNames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace DvXMLD2 {

namespace {

QString Three(qint32 n) { return (QStringLiteral("000") + QString::number(n)).right(3); }

bool IsNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

double RoundedToTenPlaces(double v) { return QString::number(v, 'f', 10).toDouble(); }

}  // namespace

QString CExportXMLBORING_GTST::DocTypeLine() const {
    return m_standardType == 1 ? QStringLiteral("<!DOCTYPE GRNDTEST SYSTEM \"GTST0100.DTD\">")
                               : QStringLiteral("<!DOCTYPE GRNDTEST SYSTEM \"GTST0110.DTD\">");
}

QString CExportXMLBORING_GTST::RootStartLine() const {
    return m_standardType == 1 ? QStringLiteral("<GRNDTEST DTD_version=\"1.00\">")
                               : QStringLiteral("<GRNDTEST DTD_version=\"1.10\">");
}

QString CExportXMLBORING_GTST::ConvText(const QString& text, qint32 digits) {
    if (text.isEmpty())
        return QString();
    double d = 0, m = 0, whole = 0, s = 0;
    if (!IsNumber(text.left(digits), d) || !IsNumber(text.mid(digits, 2), m) ||
        !IsNumber(text.mid(digits + 2, 2), whole))
        return QString();
    const QString fraction = text.mid(digits + 5, 4);
    if (!IsNumber(QStringLiteral("0.") + fraction, s) || fraction.contains(QLatin1Char(' ')) ||
        fraction.contains(QLatin1Char('-')) || fraction.contains(QLatin1Char('+')))
        return QString();
    s = QString::number(whole, 'f', 0).toDouble() + (QStringLiteral("0.") + fraction).toDouble();
    const double t = RoundedToTenPlaces(d + RoundedToTenPlaces(m / 60.0) + RoundedToTenPlaces(s / 3600.0));
    const QString fixed = QString::number(t, 'f', 10);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    return fixed.left(point) + QLatin1Char('.') + fixed.mid(point + 1, 9);
}

QString CExportXMLBORING_GTST::MakeSheetFileName(const QString& name, qint32 testId, qint32 k) {
    const QString extension = DeliveredNames::Extension(name);
    if (extension.isEmpty())
        return QString();
    return QStringLiteral("TS") + Three(testId) + Three(k) + QLatin1Char('.') + extension;
}

bool CExportXMLBORING_GTST::MakeExchangeFileName(const QString& name, qint32 testId, qint32 k, QString& result) {
    result = MakeSheetFileName(name, testId, k);
    return !result.isEmpty();
}

bool CExportXMLBORING_GTST::MakeSpecimenPhotoFileName(const QString& name, qint32 testId, qint32 k, qint32 n,
                                                      QString& result) {
    if (n < 1 || n > 35)
        return false;
    if (name.isEmpty()) {
        result.clear();
        return true;
    }
    const QString extension = DeliveredNames::Extension(name);
    if (extension.isEmpty())
        return false;
    const QChar c = n <= 9 ? QChar(u'0' + n) : QChar(u'A' + (n - 10));
    result = QStringLiteral("S") + Three(testId) + Three(k) + c + QLatin1Char('.') + extension;
    return true;
}

QString CExportXMLBORING_GTST::GetDocTypeDtdName(const QString& path) {
    // Only the document type is needed: the file is parsed as a load would parse it (a file that
    // would not load names no DTD), without building its tree.
    bool loads = false;
    const DvXml::Node type = path.isEmpty() ? DvXml::Node() : DvXml::DocumentTypeOf(path, &loads);
    Err::Clear();  // a file that does not load names no DTD: the caller leaves its name out
    if (!loads)
        return QString();
    if (type.isNull())
        return QString();
    QString system = type.text().trimmed();
    system.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString name = system.mid(system.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name.toUpper();
}

QString CExportXMLBORING_GTST::MediumFolder() const {
    return m_path.isEmpty() ? QStringLiteral("/BORING/TEST") : QStringLiteral("/BORING/TEST/") + m_path;
}

QString CExportXMLBORING_GTST::KKDFile(const QString& name) const {
    const QDir kkd(KKDFolder());
    if (!m_kkdEntries)
        m_kkdEntries = kkd.entryList(QDir::Files);
    for (const QString& entry : std::as_const(*m_kkdEntries))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return kkd.filePath(entry);
    return kkd.filePath(name);
}

void CExportXMLBORING_GTST::ListOnce(const QString& fileName, const QString& source) {
    const QString key = fileName.toCaseFolded();
    if (m_listedDtds.contains(key))
        return;
    m_listedDtds.insert(key);
    ListFile(fileName, source, 8);
}

// The DTD names of a build's exchange files, read on helper threads in the order the walk asks for
// them while the walk goes on: the walk waits only for a file not yet read, and reads the next
// unclaimed file itself while it waits, so that it never waits on helpers that could not start.
struct CExportXMLBORING_GTST::DtdNames {
    explicit DtdNames(QStringList paths) : paths(std::move(paths)), names(size_t(this->paths.size())) {
        for (qsizetype i = 0; i < this->paths.size(); ++i)
            index.insert(this->paths[i], i);
        ready.assign(size_t(this->paths.size()), 0);
        const qsizetype count = std::min<qsizetype>(this->paths.size() / 4,
                                                    qsizetype(std::max(1u, std::thread::hardware_concurrency())) - 1);
        try {
            for (qsizetype k = 0; k < count; ++k)
                helpers.emplace_back([this] {
                    while (ReadNext()) {
                    }
                });
        } catch (const std::system_error&) {
            // Fewer helpers: the walk reads what they leave.
        }
    }
    ~DtdNames() {
        next = paths.size();  // nothing more is claimed
        for (std::thread& helper : helpers)
            helper.join();
    }
    DtdNames(const DtdNames&) = delete;
    DtdNames& operator=(const DtdNames&) = delete;

    // The name of a listed path; null for a path not listed.
    std::optional<QString> NameOf(const QString& path) {
        const auto found = index.constFind(path);
        if (found == index.constEnd())
            return std::nullopt;
        const size_t i = size_t(*found);
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                if (ready[i])
                    return names[i];
                if (next >= paths.size()) {
                    done.wait(lock, [&] { return ready[i] != 0; });
                    return names[i];
                }
            }
            ReadNext();
        }
    }

private:
    // Claims and reads the next file; false when none was left.
    bool ReadNext() {
        const qsizetype i = next++;
        if (i >= paths.size())
            return false;
        QString name = GetDocTypeDtdName(paths[i]);
        {
            std::lock_guard<std::mutex> lock(mutex);
            names[size_t(i)] = std::move(name);
            ready[size_t(i)] = 1;
        }
        done.notify_all();
        return true;
    }

    const QStringList paths;
    QHash<QString, qsizetype> index;
    std::atomic<qsizetype> next{0};
    std::mutex mutex;  // guards names and ready
    std::condition_variable done;
    std::vector<QString> names;
    std::vector<char> ready;
    std::vector<std::thread> helpers;
};

CExportXMLBORING_GTST::CExportXMLBORING_GTST() = default;
CExportXMLBORING_GTST::~CExportXMLBORING_GTST() = default;

void CExportXMLBORING_GTST::StartReadingDtdNames() {
    // The second edition lists the DTD each exchange file names: those files are parsed whole, each
    // on its own, in the order of the walk (positions, then their tests).
    if (m_standardType == 1)
        return;
    QHash<qint32, qint32> positionOrder;
    dao::Recordset positions =
        m_db.OpenRecordset(QStringLiteral("SELECT testid FROM tBORING_GTST ORDER BY vno"), {}, dao::dbOpenSnapshot);
    Err::Clear();  // only the order of the reading ahead: the walk reads the table and tells a failure
    for (; positions && !positions.Eof(); positions.MoveNext())
        positionOrder.insert(DvD20::mdlDBAccess::FieldToLong(positions.Value(QStringLiteral("testid"))),
                             qint32(positionOrder.size()));
    struct Exchange {
        qint32 position;
        qint32 vno;
        QString path;
    };
    std::vector<Exchange> exchanges;
    QSet<QString> seen;
    dao::Recordset tests = m_db.OpenRecordset(QStringLiteral("SELECT ORGFileName, testid, vno FROM tBORING_GTST_ANY"),
                                              {}, dao::dbOpenSnapshot);
    Err::Clear();  // nothing read ahead: the walk reads the table and tells a failure
    for (; tests && !tests.Eof(); tests.MoveNext()) {
        const QString exchange = RawValue(tests, QStringLiteral("ORGFileName"));
        if (DeliveredNames::Extension(exchange).isEmpty())
            continue;
        const TaskFile source = FindTaskFile(QStringLiteral("BORING/TEST/ORG"), exchange, false);
        if (!source.exists || seen.contains(source.path))
            continue;
        seen.insert(source.path);
        const qint32 testId = DvD20::mdlDBAccess::FieldToLong(tests.Value(QStringLiteral("testid")));
        exchanges.push_back({positionOrder.value(testId, std::numeric_limits<qint32>::max()),
                             DvD20::mdlDBAccess::FieldToLong(tests.Value(QStringLiteral("vno"))), source.path});
    }
    Err::Clear();  // a field that cannot be read orders its file last
    std::stable_sort(exchanges.begin(), exchanges.end(), [](const Exchange& a, const Exchange& b) {
        return a.position != b.position ? a.position < b.position : a.vno < b.vno;
    });
    QStringList paths;
    for (const Exchange& e : exchanges)
        paths << e.path;
    m_dtdNames = std::make_unique<DtdNames>(std::move(paths));
}

bool CExportXMLBORING_GTST::CreateXMLDoc() {
    m_doc.reset();
    m_kkdEntries.reset();
    m_dtdNames.reset();
    if (!OpenTask())
        return false;
    StartReadingDtdNames();
    dao::Recordset positions = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_GTST ORDER BY vno ;"));
    TableRead(positions, QStringLiteral("tBORING_GTST"));
    if (!StartDocument())
        return false;
    DvXml::LegacyElement root = m_doc->Root();
    bool ok = true;
    if (positions && !positions.Eof()) {
        ok = AppendSoftwareInfo(root, Name(56002));
        for (; ok && !positions.Eof(); positions.MoveNext()) {
            DvXml::LegacyElement section = Element(Name(56003));
            if (!section) {
                ok = false;
                break;
            }
            Yield();
            if (!FillTestInfo(section, positions)) {
                ok = false;
                break;
            }
            AppendIfFilled(root, section);
        }
    }
    if (ok)
        ok = AppendComments(root, QStringLiteral("tBORING_GTST_COMMENTS"), Name(56004));
    positions = dao::Recordset();
    m_dtdNames.reset();
    CloseTask();
    if (!ok)
        m_doc.reset();
    return ok;
}

bool CExportXMLBORING_GTST::FillTestInfo(DvXml::LegacyElement& section, dao::Recordset& position) {
    const bool first = m_standardType == 1;
    const qint32 testId = DvD20::mdlDBAccess::FieldToLong(position.Value(QStringLiteral("testid")));
    Err::Clear();  // a position without its key has no tests
    m_path = RawValue(position, QStringLiteral("Path"));
    // The position's folder on the medium: a plain folder name, or none (its files go to BORING/TEST).
    m_listFiles = !m_path.contains(QLatin1Char('/')) && !m_path.contains(QLatin1Char('\\')) &&
                  m_path != QLatin1String(".") && m_path != QLatin1String("..") && m_path.trimmed() == m_path;
    if (!m_listFiles)
        Note(QStringLiteral("'") + m_path +
             QStringLiteral(
                 "' は試験地点のフォルダ名に使えないため、その地点のファイルは提出データに含まれませんでした。"));
    m_listedDtds.clear();

    const QString path = Value(position, QStringLiteral("Path"));
    const QString posName = Value(position, QStringLiteral("PosName"));
    if (first) {
        AppendTextElement(section, Name(56041), path);
        AppendTextElement(section, Name(56042), posName);
        AppendTextElement(section, Name(56043), Value(position, QStringLiteral("BEDFileName")));
    } else {
        AppendTextElement(section, Name(56042), posName);
        AppendTextElement(section, Name(56041), path);
        AppendTextElement(section, Name(56111), Value(position, QStringLiteral("BEDFileName")));
    }
    DvXml::LegacyElement location = Element(Name(56044));
    if (!location)
        return false;
    FillPositionInfo(location, position, testId);
    AppendIfFilled(section, location);

    // The tests' delivered names are stored into their rows.
    qint32 k = 0;
    const bool walked = ForEachChildRowToStore(
        QStringLiteral("tBORING_GTST_ANY"), QStringLiteral("testid"), testId, [&](dao::Recordset& tests) {
            DvXml::LegacyElement entry = Element(Name(56045));
            if (!entry)
                return false;
            ++k;
            const QString sheet = RawValue(tests, QStringLiteral("TSFileName"));
            const QString sheetOutput = MakeSheetFileName(sheet, testId, k);
            const bool unnamed = !sheet.isEmpty() && sheetOutput.isEmpty();
            if (unnamed)
                Note(QStringLiteral("電子データシートの") + sheet +
                     QStringLiteral("の提出データ用ファイル名を作成できませんでした。"));
            Store(tests, QStringLiteral("OutputTSFileName"), sheetOutput);
            const QString exchange = RawValue(tests, QStringLiteral("ORGFileName"));
            QString exchangeOutput;
            if (!MakeExchangeFileName(exchange, testId, k, exchangeOutput)) {
                exchangeOutput.clear();
                if (!exchange.isEmpty())
                    Note(QStringLiteral("データシート交換用データの") + exchange +
                         QStringLiteral("の提出データ用ファイル名を作成できませんでした。"));
            }
            Store(tests, QStringLiteral("OutputORGFileName"), exchangeOutput);
            m_photoCounter = 0;
            FillTestSheetInfo(entry, tests, testId, k);
            AppendIfFilled(section, entry);
            if (!unnamed && !sheetOutput.endsWith(QLatin1String("PDF")))
                Note(QStringLiteral("電子データシートの") + sheet + QStringLiteral("はPDF形式ではありません。"));
            return true;
        });
    if (!walked)
        return false;
    if (k > 0 && m_listFiles) {
        for (const QString& dtd : {QStringLiteral("T_IND_01.DTD"), QStringLiteral("T_GRP_01.DTD")})
            ListOnce(MediumFolder() + QLatin1Char('/') + dtd, KKDFile(dtd));
    }
    return true;
}

void CExportXMLBORING_GTST::FillPositionInfo(DvXml::LegacyElement& group, const dao::Recordset& position,
                                             qint32 testId) {
    const QString longitude = RawValue(position, QStringLiteral("Longitude"));
    const QString latitude = RawValue(position, QStringLiteral("Latitude"));
    if (m_standardType == 1) {
        AppendTextElement(group, Name(56061), ConvText(mdlStringConv::ConvertDefault(longitude), 3));
        AppendTextElement(group, Name(56062), ConvText(mdlStringConv::ConvertDefault(latitude), 2));
    } else {
        DvXml::LegacyElement lon = Element(Name(56061));
        if (!lon)
            return;
        FillLongitude(lon, longitude);
        AppendIfFilled(group, lon);
        DvXml::LegacyElement lat = Element(Name(56062));
        if (!lat)
            return;
        FillLatitude(lat, latitude);
        AppendIfFilled(group, lat);
        AppendTextElement(group, Name(56112), Value(position, QStringLiteral("Land")));
    }
    AppendTextElement(group, Name(56063), Value(position, QStringLiteral("Altitude")));
    ForEachChildRow(QStringLiteral("tBORING_GTST_POSCOMMENTS"), QStringLiteral("testid"), testId,
                    [&](const dao::Recordset& comment) {
                        AppendItem(group, Name(56064), Value(comment, QStringLiteral("Comments")), false);
                        return true;
                    });
}

void CExportXMLBORING_GTST::FillLongitude(DvXml::LegacyElement& group, const QString& stored) {
    AppendTextElement(group, Name(56113), stored.mid(0, 3));
    AppendTextElement(group, Name(56114), stored.mid(3, 2));
    AppendTextElement(group, Name(56115), stored.mid(5, 7));
}

void CExportXMLBORING_GTST::FillLatitude(DvXml::LegacyElement& group, const QString& stored) {
    AppendTextElement(group, Name(56116), stored.mid(0, 2));
    AppendTextElement(group, Name(56117), stored.mid(2, 2));
    AppendTextElement(group, Name(56118), stored.mid(4, 7));
}

void CExportXMLBORING_GTST::FillTestSheetInfo(DvXml::LegacyElement& entry, dao::Recordset& test, qint32 testId,
                                              qint32 k) {
    const bool first = m_standardType == 1;
    const QString sheet = RawValue(test, QStringLiteral("TSFileName"));
    const QString sheetOutput = RawValue(test, QStringLiteral("OutputTSFileName"));
    const QString exchange = RawValue(test, QStringLiteral("ORGFileName"));
    const QString exchangeOutput = RawValue(test, QStringLiteral("OutputORGFileName"));
    const TaskFile sheetSource = FindTaskFile(QStringLiteral("BORING/TEST"), sheet, m_listFiles);
    const TaskFile exchangeSource = FindTaskFile(QStringLiteral("BORING/TEST/ORG"), exchange, m_listFiles);

    AppendFileElement(entry, Name(first ? 56081 : 56119), mdlStringConv::ConvertDefault(sheetOutput), sheetSource);
    if (!first)
        AppendTextElement(entry, Name(56120), Value(test, QStringLiteral("TSSoftwareName")));
    AppendFileElement(entry, Name(first ? 56082 : 56121), mdlStringConv::ConvertDefault(exchangeOutput),
                      exchangeSource);
    if (!first) {
        AppendItem(entry, Name(56122), Value(test, QStringLiteral("ORGSoftwareName")), false);
        AppendTextElement(entry, Name(56123), Value(test, QStringLiteral("TestCode")));
    }
    // GTST0110 writes the rule number (規格番号) before the standard number (基準番号).
    const QString standardNo = Value(test, QStringLiteral("StandardNo"));
    const QString ruleNo = Value(test, QStringLiteral("RuleNo"));
    if (first) {
        AppendItem(entry, Name(56083), standardNo, false);
        AppendItem(entry, Name(56084), ruleNo, false);
    } else {
        AppendItem(entry, Name(56084), ruleNo, false);
        AppendItem(entry, Name(56083), standardNo, false);
    }
    AppendTextElement(entry, Name(56085), Value(test, QStringLiteral("TestName")));
    AppendItem(entry, Name(56086), Value(test, QStringLiteral("testNo")), false);
    AppendItem(entry, Name(56087), Value(test, QStringLiteral("Extract")), false);
    AppendItem(entry, Name(56088), Value(test, QStringLiteral("topdepth")), false);
    AppendItem(entry, Name(56089), Value(test, QStringLiteral("bottomdepth")), false);
    AppendItem(entry, Name(56090), Value(test, QStringLiteral("TestBegin")), false);
    AppendTextElement(entry, Name(56091), Value(test, QStringLiteral("TestEnd")));
    AppendTextElement(entry, Name(56092), Value(test, QStringLiteral("Tester")));

    const qint32 anyId = DvD20::mdlDBAccess::FieldToLong(test.Value(QStringLiteral("anyid")));
    Err::Clear();  // a test without its key has no photographs or references
    bool complete = true;
    // The photographs' delivered names are stored into their rows.
    if (!first)
        complete = ForEachChildRowToStore(
            QStringLiteral("tBORING_GTST_ANYPIC"), QStringLiteral("anyid"), anyId,
            [&](dao::Recordset& photo) { return FillSpecimenPhotoInfo(entry, photo, testId, k); });
    if (complete)
        ForEachChildRow(QStringLiteral("tBORING_GTST_ANYCOMMENTS"), QStringLiteral("anyid"), anyId,
                        [&](const dao::Recordset& comment) {
                            AppendItem(entry, Name(56093), Value(comment, QStringLiteral("Comments")), false);
                            return true;
                        });
    if (!complete || !m_listFiles)
        return;

    // The test's files, after its elements.
    if (sheetSource.exists && !sheetOutput.isEmpty())
        ListFile(MediumFolder() + QLatin1Char('/') + sheetOutput, sheetSource.path, 8);
    if (exchangeOutput.isEmpty() || !exchangeSource.exists)
        return;
    if (first) {
        ListFile(MediumFolder() + QStringLiteral("/ORG/") + exchangeOutput, exchangeSource.path, 8);
        return;
    }
    ListFile(MediumFolder() + QLatin1Char('/') + exchangeOutput, exchangeSource.path, 8);
    const std::optional<QString> known = m_dtdNames ? m_dtdNames->NameOf(exchangeSource.path) : std::nullopt;
    const QString dtd = known ? *known : GetDocTypeDtdName(exchangeSource.path);
    if (!dtd.isEmpty())
        ListOnce(MediumFolder() + QLatin1Char('/') + dtd, KKDFile(dtd));
    // Referenced files: kept under the stored name's base, delivered under the delivered name's base.
    const QString storedBase =
        exchange.left(exchange.indexOf(QLatin1Char('.')) < 0 ? exchange.size() : exchange.indexOf(QLatin1Char('.')));
    const QString deliveredBase = exchangeOutput.left(exchangeOutput.indexOf(QLatin1Char('.')));
    if (storedBase.isEmpty())
        return;
    const TaskFile folder = FindTaskFile(QStringLiteral("BORING/TEST/ORG"), storedBase, false);
    if (folder.outside || !QFileInfo(folder.path).isDir())
        return;
    const QFileInfoList referenced = QDir(folder.path).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : referenced) {
        const QString source = file.absoluteFilePath();
        if (!InsideTaskFolder(source)) {
            Note(QStringLiteral("'") + source +
                 QStringLiteral("' は業務データのフォルダの外にあるため、提出データに含まれませんでした。"));
            continue;
        }
        ListFile(MediumFolder() + QLatin1Char('/') + deliveredBase + QLatin1Char('/') + file.fileName(), source, 8);
    }
}

bool CExportXMLBORING_GTST::FillSpecimenPhotoInfo(DvXml::LegacyElement& entry, dao::Recordset& photo, qint32 testId,
                                                  qint32 k) {
    DvXml::LegacyElement element = Element(Name(56124));
    if (!element)
        return false;
    const qint32 n = ++m_photoCounter;
    const QString stored = RawValue(photo, QStringLiteral("FileName"));
    QString output;
    if (!MakeSpecimenPhotoFileName(stored, testId, k, n, output)) {
        Store(photo, QStringLiteral("OutputFileName"), QString());
        Note(QStringLiteral("デジタル試料供試体写真ファイル") + stored +
             QStringLiteral("の提出データ用ファイル名を作成できませんでした。"));
        return true;
    }
    Store(photo, QStringLiteral("OutputFileName"), output);
    const TaskFile source = FindTaskFile(QStringLiteral("BORING/TEST/TESTPIC"), stored, m_listFiles);
    AppendFileElement(element, Name(56125), mdlStringConv::ConvertDefault(output), source);
    AppendTextElement(element, Name(56126), Value(photo, QStringLiteral("Contents")));
    AppendIfFilled(entry, element);
    if (m_listFiles && source.exists && !output.isEmpty())
        ListFile(MediumFolder() + QStringLiteral("/TESTPIC/") + output, source.path, 8);
    return true;
}

}  // namespace DvXMLD2
