#include "manageinfo/pickers/CodeListPickers.h"

#include "common/PointerHourglass.h"
#include "common/TypedCode.h"

#include <QLineEdit>
#include <QListWidget>

namespace DvMNINF2 {

namespace {

// "name" of "code: name" (from the character after ": "), trimmed as the pickers return it.
QString AfterColon(const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : text.mid(colon + 1).trimmed();
}

}  // namespace

namespace {

bool AnyUnselected(const CodePicker& picker) {
    for (int level = 1; level <= picker.LevelCount(); ++level)
        if (!picker.List(level)->currentItem())
            return true;
    return false;
}

}  // namespace

frmSelectBunya::frmSelectBunya(QWidget* parent)
    : CodePicker(
          {
              {QStringLiteral("tBunya1"),
               QStringLiteral("code1"),
               QStringLiteral("bunya1"),
               QStringLiteral("Code1"),
               {}},
              {QStringLiteral("tBunya2"),
               QStringLiteral("code2"),
               QStringLiteral("bunya2"),
               QStringLiteral("Code2"),
               {{QStringLiteral("Code1"), 2}}},
              {QStringLiteral("tBunya3"),
               QStringLiteral("code3"),
               QStringLiteral("bunya3"),
               QStringLiteral("Code3"),
               {{QStringLiteral("Code1"), 2}, {QStringLiteral("Code2"), 1}}},
              {QStringLiteral("tBunya4"),
               QStringLiteral("code4"),
               QStringLiteral("bunya4"),
               QStringLiteral("Code4"),
               {{QStringLiteral("Code1"), 2}, {QStringLiteral("Code2"), 1}, {QStringLiteral("Code3"), 3}}},
          },
          {QStringLiteral("業務分野コードの選択"),
           QSize(11220, 5445),
           {QStringLiteral("部門(&D):"), QStringLiteral("詳細部門(&L):"), QStringLiteral("業務段階・内容(&M):"),
            QStringLiteral("業務対象(&S):")},
           QStringLiteral("部門、詳細部門、業務段階・内容、業務対象を順に選択してください。"),
           QStringLiteral("選択(&E)"),
           QStringLiteral("一覧にない業務分野コード(&T):")},
          parent) {
    setObjectName(QStringLiteral("frmSelectBunya"));
    Load();
}

void frmSelectBunya::SetSelectCode(const QString& code) {
    m_code = code;
    txtCode->clear();
    // A code the lists lack stands in the typed line.
    if (!SelectListed(code) && !code.isEmpty())
        txtCode->setText(code);
}

// The four levels from the code's parts (characters 1-2, 3, 4-6, 7).
bool frmSelectBunya::SelectListed(const QString& code) {
    PointerHourglass hourglass;
    return SelectParts({code.mid(0, 2), code.mid(2, 1), code.mid(3, 3), code.mid(6, 1)});
}

QString frmSelectBunya::TypedFormatMessage(const QString& text) const {
    return TypedCode::DigitsMessage(text, 7, QStringLiteral("業務分野コード"));
}

void frmSelectBunya::TakeTyped(const QString& text) {
    m_code = text;
    m_name.clear();
}

QString frmSelectBunya::IncompleteMessage() const {
    return AnyUnselected(*this) ? QStringLiteral("業務分野が選択されていません。") : QString();
}

bool frmSelectBunya::TakeResults() {
    const QString t1 = SelectedText(1), t2 = SelectedText(2), t3 = SelectedText(3), t4 = SelectedText(4);
    m_code = t1.left(2) + t2.left(1) + t3.left(3) + t4.left(1);
    m_name = t1.mid(4) + t2.mid(3) + t3.mid(5) + t4.mid(3);
    return true;
}

frmSelectRosen::frmSelectRosen(QWidget* parent)
    : CodePicker(
          {
              {QStringLiteral("tRosen1"),
               QStringLiteral("code1"),
               QStringLiteral("rosen1"),
               QStringLiteral("Code1"),
               {}},
              {QStringLiteral("tRosen2"),
               QStringLiteral("code2"),
               QStringLiteral("rosen2"),
               QString(),
               {{QStringLiteral("Code1"), 1}}},
              {QStringLiteral("tRosen3"),
               QStringLiteral("code3"),
               QStringLiteral("rosen3"),
               QStringLiteral("Code3"),
               {{QStringLiteral("Code1"), 1}, {QStringLiteral("Code2"), 1}}},
          },
          {QStringLiteral("対象水系路線の選択"),
           QSize(8415, 5445),
           {QStringLiteral("区分(&D):"), QStringLiteral("種別(&L):"), QStringLiteral("水系・路線名(&M):")},
           QStringLiteral("区分、種別、水系・路線名を順に選択してください"),
           QStringLiteral("選択(&S)"),
           QStringLiteral("一覧にない水系・路線コード(&T):")},
          parent) {
    setObjectName(QStringLiteral("frmSelectRosen"));
    Load();
}

void frmSelectRosen::SetSelectRosenCode(const QString& code) {
    m_code = code;
    txtCode->clear();
    if (!SelectListed(code) && !code.isEmpty())
        txtCode->setText(code);
}

// The three levels from the code's parts (characters 1, 2, 3-5).
bool frmSelectRosen::SelectListed(const QString& code) {
    PointerHourglass hourglass;
    return SelectParts({code.mid(0, 1), code.mid(1, 1), code.mid(2, 3)});
}

QString frmSelectRosen::TypedFormatMessage(const QString& text) const {
    return TypedCode::DigitsMessage(text, 5, QStringLiteral("水系・路線コード"));
}

void frmSelectRosen::TakeTyped(const QString& text) {
    m_code = text;
    m_name.clear();
}

QString frmSelectRosen::IncompleteMessage() const {
    return AnyUnselected(*this) ? QStringLiteral("業務対象水系路線が選択されていません。") : QString();
}

bool frmSelectRosen::TakeResults() {
    const QString t1 = SelectedText(1), t2 = SelectedText(2), t3 = SelectedText(3);
    m_code = t1.left(1) + t2.left(1) + t3.left(3);
    m_name = t1.mid(3) + t2.mid(3) + t3.mid(5);
    return true;
}

frmSelectKosyu::frmSelectKosyu(QWidget* parent)
    : CodePicker(
          {
              {QStringLiteral("tKoshu"),
               QStringLiteral("code1"),
               QStringLiteral("Koshu1"),
               QStringLiteral("Code1"),
               {}},
              {QStringLiteral("tKoho"),
               QStringLiteral("code2"),
               QStringLiteral("Koshu2"),
               QString(),
               {{QStringLiteral("Code1"), 0}}},
          },
          {QStringLiteral("工種、工法・型式の選択"),
           QSize(7005, 4305),
           {},
           QString(),
           QStringLiteral("選択(&S)"),
           QStringLiteral("一覧にない工種(&T):")},
          parent) {
    setObjectName(QStringLiteral("frmSelectKosyu"));
    Load();
}

void frmSelectKosyu::SetSelectKosyu1(const QString& name) {
    m_kosyu1 = name;
    txtCode->clear();
    if (!name.isEmpty() && !SelectListed(name))
        txtCode->setText(name);
}

// The first work kind of exactly that name.
bool frmSelectKosyu::SelectListed(const QString& name) {
    for (int row = 0; row < List(1)->count(); ++row)
        if (List(1)->item(row)->text().mid(4) == name) {
            SelectRow(1, row);
            return true;
        }
    return false;
}

// A work kind is stored by its name: any text is of a sound form.
QString frmSelectKosyu::TypedFormatMessage(const QString&) const { return QString(); }

void frmSelectKosyu::TakeTyped(const QString& text) {
    m_kosyu1 = text;
    m_kosyu2.clear();
}

void frmSelectKosyu::SetSelectKosyu2(const QString& name) {
    m_kosyu2 = name;
    if (name.isEmpty())
        return;
    for (int row = 0; row < List(2)->count(); ++row)
        if (List(2)->item(row)->text().mid(5) == name)
            return SelectRow(2, row);
}

QString frmSelectKosyu::IncompleteMessage() const {
    if (!List(1)->currentItem())
        return QStringLiteral("工種が選択されていません。");
    if (!List(2)->currentItem())
        return QStringLiteral("工法・型式が選択されていません。");
    return QString();
}

bool frmSelectKosyu::TakeResults() {
    m_kosyu1 = AfterColon(SelectedText(1));
    m_kosyu2 = AfterColon(SelectedText(2));
    return true;
}

frmSelectKeyword::frmSelectKeyword(QWidget* parent)
    : CodePicker(
          {
              {QStringLiteral("tKeyword1"),
               QStringLiteral("code1"),
               QStringLiteral("keyword1"),
               QStringLiteral("Code1"),
               {}},
              {QStringLiteral("tKeyword2"),
               QStringLiteral("code2"),
               QStringLiteral("keyword2"),
               QString(),
               {{QStringLiteral("Code1"), 2}}},
          },
          {QStringLiteral("業務キーワードの選択"),
           QSize(7005, 4305),
           {},
           QString(),
           QStringLiteral("選択(&S)"),
           QStringLiteral("一覧にないキーワード(&T):")},
          parent) {
    setObjectName(QStringLiteral("frmSelectKeyword"));
    Load();
}

void frmSelectKeyword::SetSelectKeywordCode(const QString& code) {
    m_code = code;
    SearchKeyword();
}

void frmSelectKeyword::SetSelectKeyword(const QString& keyword) {
    m_keyword = keyword;
    SearchKeyword();
}

// The keyword when it is listed; the first group and the typed line otherwise.
void frmSelectKeyword::SearchKeyword() {
    txtCode->clear();
    if (m_keyword.isEmpty() || SelectListed(m_keyword))
        return;
    SelectRow(1, 0);
    txtCode->setText(m_keyword);
}

// Group by group until a keyword of that text (ignoring case) is listed.
bool frmSelectKeyword::SelectListed(const QString& keyword) {
    PointerHourglass hourglass;
    for (int group = 0; group < List(1)->count(); ++group) {
        SelectRow(1, group);
        for (int row = 0; row < List(2)->count(); ++row) {
            const QString text = List(2)->item(row)->text();
            const qsizetype colon = text.indexOf(QLatin1Char(':'));
            if (colon >= 0 && text.mid(colon + 2).compare(keyword, Qt::CaseInsensitive) == 0) {
                SelectRow(2, row);
                return true;
            }
        }
    }
    return false;
}

// A keyword is stored by its text: any text is of a sound form.
QString frmSelectKeyword::TypedFormatMessage(const QString&) const { return QString(); }

void frmSelectKeyword::TakeTyped(const QString& text) {
    m_code.clear();
    m_keyword = text;
}

QString frmSelectKeyword::IncompleteMessage() const {
    return AnyUnselected(*this) ? QStringLiteral("業務キーワードが選択されていません。") : QString();
}

bool frmSelectKeyword::TakeResults() {
    const QString text = SelectedText(2);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    m_code = colon < 0 ? text : text.left(colon);
    m_keyword = colon < 0 ? QString() : text.mid(colon + 2);
    return true;
}

}  // namespace DvMNINF2
