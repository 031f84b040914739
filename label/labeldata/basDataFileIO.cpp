#include "label/labeldata/basDataFileIO.h"

#include "label/state/LibraryState.h"
#include "common/PathRule.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "label/state/basErrTrap.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskFiles.h"
#include "taskdb/mdlDBAccess.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <vector>

namespace DvLBL2::basDataFileIO {

namespace {

const QString kLabelKey = basRegCtrl2::kAppKey + QStringLiteral("\\LabelEditor");

dao::Workspace labelWorkspace;
dao::Database labelDatabase;
bool labelReadOnly = false;
// The task held as every open of it holds it, while its database is open.
DvD20::ImportJournal::OpenHold labelTaskHold;

// One label data item and the field that refreshes it in the edition's work table.
struct FieldLink {
    LabelDataItem* Item;
    QString Field;
};

QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

QString WorkTable() { return EditionCode == 1 ? QStringLiteral("tKOJI") : QStringLiteral("tGYOMU"); }
QString AddressTable() { return EditionCode == 1 ? QStringLiteral("tKOJI_ADDR") : QStringLiteral("tGYOMU_ADDR"); }

// The work and orderer items the edition's work table refreshes, in the order they are handled.
std::vector<FieldLink> Links(bool forComparison) {
    LabelKojiRecord& k = LabelDataAll.Koji;
    LabelOrderRecord& o = LabelDataAll.Order;
    std::vector<FieldLink> links;
    if (EditionCode == 1) {
        if (forComparison) {
            links = {{&k.KojiNendo, "KojiNendo"}, {&k.KojiNo, "KojiNo"},     {&k.KojiRosen, "KojiRosen"},
                     {&k.KojiPlace, "KojiPlace"}, {&k.KojiName, "KojiName"}, {&k.KojiBegin, "KojiBegin"},
                     {&k.KojiEnd, "KojiEnd"}};
        } else {
            links = {{&k.KojiNendo, "KojiNendo"}, {&k.KojiNo, "KojiNo"},       {&k.KojiRosen, "KojiRosen"},
                     {&k.KojiName, "KojiName"},   {&k.KojiPlace, "KojiPlace"}, {&k.KojiBegin, "KojiBegin"},
                     {&k.KojiEnd, "KojiEnd"}};
        }
        const std::vector<FieldLink> orderer = {{&o.OrderCode, "OrderCode"},
                                                {&o.OrderName1, "OrderName1"},
                                                {&o.OrderName2, "OrderName2"},
                                                {&o.OrderName3, "OrderName3"},
                                                {&o.OrderName, "GyomuOrderName"},
                                                {&o.OrderChargeName, "OrderChargeName"},
                                                {&o.OrderChargeEmail, "OrderChargeEmail"},
                                                {&o.OrderNote, "OrderNote"},
                                                {&o.CompCode, "CompCode"},
                                                {&o.CompName, "CompName"},
                                                {&o.CompNote, "CompNote"}};
        links.insert(links.end(), orderer.begin(), orderer.end());
        return links;
    }
    if (forComparison) {
        links = {{&k.KojiNo, "GyomuNo"},
                 {&k.KojiPlace, "GyomuCode"},
                 {&k.KojiName, "GyomuName"},
                 {&k.KojiBegin, "GyomuBegin"},
                 {&k.KojiEnd, "GyomuEnd"}};
    } else {
        links = {{&k.KojiNo, "GyomuNo"},
                 {&k.KojiName, "GyomuName"},
                 {&k.KojiPlace, "GyomuCode"},
                 {&k.KojiBegin, "GyomuBegin"},
                 {&k.KojiEnd, "GyomuEnd"}};
    }
    const std::vector<FieldLink> orderer = {{&o.OrderCode, "OrderCode"},
                                            {&o.OrderName, "OrderName"},
                                            {&o.OrderChargeName, "OrderChargeName"},
                                            {&o.OrderChargeEmail, "OrderChargeEmail"},
                                            {&o.CompCode, "CompCode"},
                                            {&o.CompName, "CompName"}};
    links.insert(links.end(), orderer.begin(), orderer.end());
    return links;
}

// The text of a field of the current row; false when the field is missing or holds no value.
bool ReadText(const dao::Recordset& rs, const QString& field, QString& text) {
    Err::Clear();
    const QVariant value = rs.Value(field);
    if (Err::Number() != 0 || value.isNull() || !value.isValid())
        return false;
    text = value.toString();
    return true;
}

// The dates (and in edition 1 the year) a task without a work row gets, each only when flagged.
void SetDatesForEmptyTable() {
    LabelKojiRecord& k = LabelDataAll.Koji;
    if (EditionCode == 1 && k.KojiNendo.FromDb)
        k.KojiNendo.Text = QDate::currentDate().toString(QStringLiteral("yyyy"));
    if (k.KojiBegin.FromDb)
        k.KojiBegin.Text = Today();
    if (k.KojiEnd.FromDb)
        k.KojiEnd.Text = Today();
}

// The address rows of the task, ordered by vno, then id; false when they cannot be read.
bool ReadAddresses(QStringList& codes, QStringList& names) {
    dao::Recordset rs = labelDatabase.OpenRecordset(QStringLiteral("SELECT * FROM ") + AddressTable() +
                                                    QStringLiteral(" ORDER BY vno,id"));
    if (!rs)
        return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        QString code;
        QString name;
        if (!ReadText(rs, QStringLiteral("AddrCode"), code) || !ReadText(rs, QStringLiteral("Addr"), name))
            return false;
        codes.append(code);
        names.append(name);
    }
    return true;
}

bool OpenForReading() {
    InitializeDB();
    return OpenIndexFile();
}

}  // namespace

QString StoredVirusSoft() {
    return basRegCtrl2::GetRegSetting(kLabelKey, QStringLiteral("VirusSoft"), QStringLiteral("SoftName"), QString())
        .toString();
}

void StoreVirusSoft(const QString& softName) {
    basRegCtrl2::SaveRegSetting(kLabelKey, QStringLiteral("VirusSoft"), QStringLiteral("SoftName"), softName);
}

void InitDtAll() {
    LabelData data;
    data.AddressCount = 1;
    data.Koji.KojiAddress.Codes = QStringList{QString()};
    data.Koji.KojiAddress.Names = QStringList{QString()};
    for (LabelDataItem* item : {&data.Koji.KojiNendo, &data.Koji.KojiNo, &data.Koji.KojiRosen, &data.Koji.KojiName,
                                &data.Koji.KojiPlace, &data.Koji.KojiBegin, &data.Koji.KojiEnd})
        item->FromDb = true;
    data.Koji.KojiAddress.FromDb = true;
    for (LabelDataItem* item : data.Order.Items())
        item->FromDb = true;
    data.Disc.CreateDate = Today();
    data.Disc.CheckDate = Today();
    data.Disc.Format = QStringLiteral("ISO9660(レベル1)");
    data.Disc.PageCount = QStringLiteral("1");
    data.Disc.VirusSoft = StoredVirusSoft();
    LabelDataAll = data;
}

void InitializeDB() {
    TerminateDB();
    labelWorkspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    if (!labelWorkspace) {
        QDir::setCurrent(mdlAppCommon::AppPath());
        labelWorkspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    }
}

void TerminateDB() {
    if (labelDatabase)
        labelDatabase.Close();
    labelDatabase = dao::Database();
    if (labelWorkspace)
        labelWorkspace.Close();
    labelWorkspace = dao::Workspace();
    labelReadOnly = false;
    labelTaskHold.Release();
}

bool OpenIndexFile() {
    QString name;
    if (EditionCode == 1)
        name = QStringLiteral("index.dt");
    else if (EditionCode == 2)
        name = DvD20::TaskFiles::DatabaseName();
    else
        return false;
    const QString path = GetShortPath(WorkFolder + name);
    if (!PathRule::FileExists(path))
        return false;
    if (!labelWorkspace)
        InitializeDB();
    if (!DvD20::ImportJournal::RecoverAtOpen(GetFilePath(path), labelTaskHold)) {
        // A live import writes into the task: its data are not read meanwhile.
        Err::Raise(70, DvD20::ImportJournal::RefusedAtOpen(), QStringLiteral("DvLBL2"));
        basErrTrap::Error_Trap();
        return false;
    }
    // Judged as every open of the task judges it.
    labelReadOnly = DvD20::mdlDBAccess::IsWriteProtectedDatabase(path);
    Err::Clear();
    labelDatabase = labelWorkspace.OpenDatabase(path, false, labelReadOnly,
                                                QStringLiteral("MS Access;DATABASE=") + path + QStringLiteral(";pwd="));
    if (!labelDatabase) {
        basErrTrap::Error_Trap();
        labelTaskHold.Release();
        return false;
    }
    return true;
}

bool GetDBData() {
    if (!OpenForReading()) {
        TerminateDB();
        return true;
    }
    bool ok = [] {
        dao::Recordset rs = labelDatabase.OpenRecordset(QStringLiteral("SELECT * FROM ") + WorkTable());
        if (!rs)
            return false;
        if (!rs.Eof()) {
            for (const FieldLink& link : Links(false)) {
                if (!link.Item->FromDb)
                    continue;
                QString text;
                if (!ReadText(rs, link.Field, text))
                    return false;
                link.Item->Text = text;
            }
        } else {
            SetDatesForEmptyTable();
        }
        LabelAddressList& address = LabelDataAll.Koji.KojiAddress;
        if (address.FromDb) {
            QStringList codes;
            QStringList names;
            if (!ReadAddresses(codes, names))
                return false;
            if (!codes.isEmpty()) {
                LabelDataAll.AddressCount = static_cast<qint32>(codes.size());
                address.Codes = codes;
                address.Names = names;
            }
        }
        return true;
    }();
    Err::Clear();
    TerminateDB();
    return ok;
}

bool SetLinkDBData() {
    if (!OpenForReading()) {
        TerminateDB();
        return true;
    }
    bool ok = [] {
        dao::Recordset rs = labelDatabase.OpenRecordset(QStringLiteral("SELECT * FROM ") + WorkTable());
        if (!rs)
            return false;
        if (!rs.Eof()) {
            for (const FieldLink& link : Links(true)) {
                QString text;
                if (!ReadText(rs, link.Field, text))
                    return false;
                link.Item->FromDb = link.Item->Text == text;
            }
        } else {
            SetDatesForEmptyTable();
        }
        QStringList codes;
        QStringList names;
        if (!ReadAddresses(codes, names))
            return false;
        LabelAddressList& address = LabelDataAll.Koji.KojiAddress;
        if (!codes.isEmpty()) {
            if (codes.size() == LabelDataAll.AddressCount) {
                address.FromDb = true;
                for (int i = 0; i < codes.size(); ++i) {
                    if (codes[i] != address.Codes.value(i) || names[i] != address.Names.value(i)) {
                        address.FromDb = false;
                        break;
                    }
                }
            } else {
                address.FromDb = false;
            }
        }
        return true;
    }();
    Err::Clear();
    TerminateDB();
    return ok;
}

QString CheckPathName(const QString& path) { return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'); }

QString GetFilePath(const QString& path) {
    const int at = path.lastIndexOf(QLatin1Char('/'));
    return at < 0 ? path : path.left(at);
}

QString GetShortPath(const QString& path) {
    const QString found = PathRule::FindPath(path);
    return found.isEmpty() ? path : found;
}

bool CreateFolderReflexive(const QString& path) {
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return false;
    const QStringList levels = CheckPathName(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& level : levels) {
        if (level == QLatin1String("..") || level == QLatin1String("."))
            return false;
        current += QLatin1Char('/') + level;
        const QFileInfo info(current);
        if (info.isDir())
            continue;
        if (info.exists() || !QDir().mkdir(current))
            return false;
    }
    return true;
}

}  // namespace DvLBL2::basDataFileIO
