#include "manageinfo/pickers/OrdererAddressPickers.h"

#include "common/TypedCode.h"
#include "manageinfo/state/mdlIV5DB.h"
#include "platform/base/ErrObject.h"

#include <QListWidget>

namespace DvMNINF2 {

namespace {

const QString kRegionalGroup = QStringLiteral("51");
const QString kTecrisField = QStringLiteral("OrderCodeTecris");
const QString kCorinsField = QStringLiteral("OrderCodeCorins");

QString Field(const dao::Recordset& rs, const char* name) {
    return mdlIV5DB::FieldToText(rs.Value(QLatin1String(name)));
}

}  // namespace

frmSelectOrder::frmSelectOrder(QWidget* parent)
    : CodePicker(
          {
              {QStringLiteral("tOrder1"),
               QStringLiteral("code1"),
               QStringLiteral("Order1"),
               QStringLiteral("Code1"),
               {}},
              {QStringLiteral("tOrder2"),
               QStringLiteral("code2"),
               QStringLiteral("Order2"),
               QStringLiteral("Code2"),
               {{QStringLiteral("Code1"), 1}}},
              {QStringLiteral("tOrder3"),
               QStringLiteral("code3"),
               QStringLiteral("order3"),
               QStringLiteral("Code3"),
               {{QStringLiteral("Code1"), 1}, {QStringLiteral("Code2"), 2}}},
              {QStringLiteral("tOrder4"),
               QStringLiteral("code4"),
               QStringLiteral("order4"),
               QStringLiteral("Code4"),
               {{QStringLiteral("Code1"), 1}, {QStringLiteral("Code2"), 2}, {QStringLiteral("Code3"), 2}}},
          },
          {QStringLiteral("発注者選択"),
           QSize(11220, 5445),
           {QStringLiteral("大分類(&D):"), QStringLiteral("中分類(&L):"), QStringLiteral("小分類(&M):"),
            QStringLiteral("細分類(&S):")},
           QStringLiteral("大分類、中分類、小分類、細分類を順に選択してください"),
           QStringLiteral("選択(&E)"),
           QStringLiteral("一覧にない発注者コード(&T):")},
          parent) {
    setObjectName(QStringLiteral("frmSelectOrder"));
    Load();
}

QString frmSelectOrder::ItemText(int, const QString&, const QVariant& name) const {
    return dao::IsNull(name) ? kBlank : name.toString();
}

void frmSelectOrder::ClearResults() {
    // The TECRIS code is the editors' preset and survives the load.
    m_code.clear();
    m_order.clear();
    m_orderName.clear();
    for (QString& order : m_orders)
        order.clear();
}

bool frmSelectOrder::SelectFromRow(const QString& sql, const dao::Params& params) {
    if (!Database())
        return false;
    dao::Recordset rs = Database().OpenRecordset(sql, params, dao::dbOpenSnapshot);
    bool found = false;
    if (rs && !rs.Eof()) {
        const QString codes[4] = {Field(rs, "code1"), Field(rs, "code2"), Field(rs, "code3"), Field(rs, "code4")};
        rs.Close();
        found = SelectParts({codes[0], codes[1], codes[2], codes[3]});
    } else if (rs) {
        rs.Close();
    }
    Err::Clear();
    return found;
}

QString frmSelectOrder::TypedFormatMessage(const QString& text) const { return TypedCode::OrdererMessage(text); }

// A typed code is the kind of code the editor preset: the orderer of the first row that has it.
bool frmSelectOrder::SelectListed(const QString& text) {
    return SelectFromRow(QStringLiteral("SELECT * FROM tOrder4 WHERE ") +
                             (m_typedCorins ? kCorinsField : kTecrisField) +
                             QStringLiteral(" = ? ORDER BY Code1,Code2,Code3,Code4"),
                         {text});
}

// A typed orderer code the list lacks is taken for both registrations; the name stays as the editor
// had it.
void frmSelectOrder::TakeTyped(const QString& text) {
    m_code = text;
    m_codeGyomu = text;
}

void frmSelectOrder::SetSelectCodeGyomu(const QString& code) {
    m_codeGyomu = code;
    m_typedCorins = false;
    txtCode->clear();
    if (!SelectListed(code) && !code.isEmpty())
        txtCode->setText(code);
}

void frmSelectOrder::SetSelectCode(const QString& code) {
    m_code = code;
    m_typedCorins = true;
    if (m_orders[3] != kBlank)
        SelectFromRow(
            QStringLiteral(
                "SELECT * FROM tOrder4 WHERE OrderCodeCorins = ? AND order4 = ? ORDER BY Code1,Code2,Code3,Code4"),
            {code, m_orders[3]});
    else
        SelectFromRow(
            QStringLiteral(
                "SELECT * FROM tOrder4 WHERE OrderCodeCorins = ? AND order4 IS NULL ORDER BY Code1,Code2,Code3,Code4"),
            {code});
}

QString frmSelectOrder::IncompleteMessage() const {
    for (int level = 1; level <= 4; ++level)
        if (!List(level)->currentItem())
            return QStringLiteral("発注者が選択されていません。");
    return QString();
}

bool frmSelectOrder::TakeResults() {
    if (!Database())
        return false;
    qint64 codes[4];
    for (int level = 1; level <= 4; ++level)
        codes[level - 1] = List(level)->currentItem()->data(Qt::UserRole).toLongLong();
    dao::Recordset rs = Database().OpenRecordset(
        QStringLiteral("SELECT * FROM tOrder4 WHERE Code1 = ? AND Code2 = ? AND Code3 = ? AND Code4 = ?"),
        {QString::number(codes[0]), QString::number(codes[1]).rightJustified(2, QLatin1Char('0')),
         QString::number(codes[2]).rightJustified(2, QLatin1Char('0')),
         QString::number(codes[3]).rightJustified(3, QLatin1Char('0'))},
        dao::dbOpenSnapshot);
    if (!rs) {
        Err::Clear();
        return false;
    }
    if (!rs.Eof()) {
        m_code = Field(rs, "OrderCodeCorins");
        m_codeGyomu = Field(rs, "OrderCodeTecris");
        m_orderName = Field(rs, "OrderName");
    }
    rs.Close();
    m_order.clear();
    for (int level = 1; level <= 4; ++level) {
        m_orders[level - 1] = SelectedText(level);
        m_order += m_orders[level - 1];
    }
    return true;
}

frmSelectAddress::frmSelectAddress(QWidget* parent)
    : CodePicker(
          {
              {QStringLiteral("tAddress1"),
               QStringLiteral("code1"),
               QStringLiteral("Address1"),
               QStringLiteral("code1"),
               {}},
              {QStringLiteral("tAddress2"),
               QStringLiteral("code2"),
               QStringLiteral("Address2"),
               QString(),
               {{QStringLiteral("Code1"), 2}}},
          },
          {QStringLiteral("住所選択"),
           QSize(7005, 4305),
           {},
           QString(),
           QStringLiteral("選択(&S)"),
           QStringLiteral("一覧にない住所コード(&T):")},
          parent) {
    setObjectName(QStringLiteral("frmSelectAddress"));
    Load();
}

QString frmSelectAddress::ItemText(int level, const QString& code, const QVariant& name) const {
    const QString shown = level == 1 && code == kRegionalGroup ? QStringLiteral("--") : code;
    return shown + QStringLiteral(": ") + (dao::IsNull(name) ? QString() : name.toString());
}

void frmSelectAddress::SetSelectCode(const QString& code) {
    m_code = code;
    txtCode->clear();
    if (!code.isEmpty() && !SelectListed(code))
        txtCode->setText(code);
}

// Only the prefecture of the code, and a municipality of that prefecture, count: the lists of an
// earlier choice must not answer for a code of another prefecture.
bool frmSelectAddress::SelectListed(const QString& code) {
    const int prefecture = RowOfData(1, CodeValue(code.left(2)));
    if (prefecture < 0)
        return false;
    SelectRow(1, prefecture);
    if (code.size() < 4)
        return true;
    const int city = RowOfData(2, CodeValue(code.mid(2)));
    if (city < 0)
        return List(2)->count() == 0 && code.mid(2) == QStringLiteral("000");
    SelectRow(2, city);
    return true;
}

QString frmSelectAddress::IncompleteMessage() const {
    const bool prefectureAlone = List(1)->currentItem() && List(2)->count() == 0;
    return !List(1)->currentItem() || (!List(2)->currentItem() && !prefectureAlone)
               ? QStringLiteral("住所が選択されていません。")
               : QString();
}

QString frmSelectAddress::TypedFormatMessage(const QString& text) const {
    return TypedCode::DigitsMessage(text, 5, QStringLiteral("住所コード"));
}

// A typed code the lists lack takes the name of its prefecture where the list has it.
void frmSelectAddress::TakeTyped(const QString& text) {
    m_code = text;
    m_name.clear();
    const int row = RowOfData(1, CodeValue(text.left(2)));
    if (row >= 0 && text.left(2) != kRegionalGroup)
        m_name = List(1)->item(row)->text().mid(4);
}

bool frmSelectAddress::TakeResults() {
    const QString prefecture = SelectedText(1), city = SelectedText(2);
    const QString p = prefecture.left(2), pn = prefecture.mid(4), c = city.left(3), cn = city.mid(5);
    if (city.isEmpty()) {
        // A prefecture without municipalities in the list: its code for the whole prefecture.
        m_code = p + QStringLiteral("000");
        m_name = pn;
    } else if (c == QStringLiteral("000")) {
        m_code = p + c;
        m_name = pn;
    } else if (p == QStringLiteral("99") && c == QStringLiteral("999")) {
        m_code = p + c;
        m_name = cn;
    } else if (p != QStringLiteral("--")) {
        m_code = p + c;
        m_name = pn + cn;
    } else {
        m_code = AreaCodes(c);
        m_name = cn + QStringLiteral("管内");
    }
    return true;
}

// The address codes that make up a regional area, comma-separated.
QString frmSelectAddress::AreaCodes(const QString& city) {
    if (!Database())
        return QString();
    dao::Recordset rs =
        Database().OpenRecordset(QStringLiteral("SELECT * FROM tAddress2 WHERE Code1 = ? AND Code2 = ?"),
                                 {kRegionalGroup, city}, dao::dbOpenSnapshot);
    QString codes;
    if (rs && !rs.Eof()) {
        codes = Field(rs, "c1");
        for (int i = 2; i <= 9; ++i) {
            const QVariant value = rs.Value(QStringLiteral("c%1").arg(i));
            // An empty code is no code, whether the list stores it as Null or as an empty text.
            if (!dao::IsNull(value) && !value.toString().isEmpty())
                codes += QLatin1Char(',') + value.toString();
        }
    }
    if (rs)
        rs.Close();
    Err::Clear();
    return codes;
}

}  // namespace DvMNINF2
