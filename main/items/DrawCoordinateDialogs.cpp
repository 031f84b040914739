#include "main/items/DrawCoordinateDialogs.h"

#include "common/basComboBox.h"
#include "common/basStandardCtrl.h"
#include "common/mdlStringConv.h"
#include "main/items/DrawChildRows.h"
#include "main/items/mdlRuleCommon.h"
#include "platform/base/VbVal.h"
#include "platform/ui/ListView.h"
#include "platform/base/LineBreak.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace DvD20 {

namespace {

QHBoxLayout* buttonRow(DrawRecordDialog* d) {
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(d->cmdHelp);
    buttons->addStretch();
    buttons->addWidget(d->cmdOK);
    buttons->addWidget(d->cmdCancel);
    return buttons;
}

// Passes a typed key through a filter; true when the key is consumed.
bool filtered(QLineEdit* box, QKeyEvent* key, void (*filter)(QWidget*, int&)) {
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    int code = typed.at(0).unicode();
    filter(box, code);
    if (code == 0)
        return true;
    if (code != typed.at(0).unicode()) {
        box->insert(QString(QChar(code)));
        return true;
    }
    return false;
}

qint64 whole(const QString& text) { return static_cast<qint64>(std::trunc(VbVal::Val(text))); }
}  // namespace

// ---- latitude and longitude ----

frmDrawCoordinateBL::frmDrawCoordinateBL(QWidget* parent) : DrawRecordDialog(parent, 101) {
    setWindowTitle(QStringLiteral("基準点情報/緯度経度のプロパティ"));
    auto* layout = new QGridLayout(this);
    auto row = [&](int r, const QString& caption, QLineEdit*& d, QLineEdit*& m, QLineEdit*& s) {
        auto* label = new QLabel(caption, this);
        layout->addWidget(label, r, 0);
        auto* boxes = new QHBoxLayout();
        for (auto [box, unit] : {std::pair{&d, "度"}, std::pair{&m, "分"}, std::pair{&s, "秒"}}) {
            *box = new QLineEdit(this);
            (*box)->setFixedWidth(48);
            (*box)->installEventFilter(this);
            boxes->addWidget(*box);
            boxes->addWidget(new QLabel(QString::fromUtf8(unit), this));
            connect(*box, &QLineEdit::textChanged, this, [this, b = *box] { OnChanged(b); });
        }
        boxes->addStretch();
        layout->addLayout(boxes, r, 1);
        label->setBuddy(d);
    };
    row(0, QStringLiteral("基準点緯度(&B):"), txtBDegrees, txtBMinutes, txtBSeconds);
    row(1, QStringLiteral("基準点経度(&L):"), txtLDegrees, txtLMinutes, txtLSeconds);
    layout->addWidget(fraDescription, 2, 0, 1, 2);
    layout->addLayout(buttonRow(this), 3, 0, 1, 2);
    for (QLineEdit* d : {txtBDegrees, txtLDegrees})
        basStandardCtrl::LimitTextLength(d, 4);
    for (QLineEdit* m : {txtBMinutes, txtBSeconds, txtLMinutes, txtLSeconds})
        basStandardCtrl::LimitTextLength(m, 2);
    auto leaveDegrees = [](QLineEdit* b) {
        return [b] { b->setText(mdlStringConv::ConvertString(b->text(), 16, 4, 0, true)); };
    };
    auto leaveMinutes = [](QLineEdit* b) {
        return [b] { b->setText(mdlStringConv::ConvertString(b->text(), 7, 2, 0, true)); };
    };
    WatchField(txtBDegrees,
               QStringLiteral("基準点の緯度(度)を記入します。") + kCrLf +
                   QStringLiteral("南緯の場合は頭文字に「- (マイナス)」を記入します。"),
               leaveDegrees(txtBDegrees));
    WatchField(txtBMinutes, QStringLiteral("基準点の緯度(分)を記入します。"), leaveMinutes(txtBMinutes));
    WatchField(txtBSeconds, QStringLiteral("基準点の緯度(秒)を記入します。"), leaveMinutes(txtBSeconds));
    WatchField(txtLDegrees,
               QStringLiteral("基準点の経度(度)を記入します。") + kCrLf +
                   QStringLiteral("西経の場合は頭文字に「- (マイナス)」を記入します。"),
               leaveDegrees(txtLDegrees));
    WatchField(txtLMinutes, QStringLiteral("基準点の経度(分)を記入します。"), leaveMinutes(txtLMinutes));
    WatchField(txtLSeconds, QStringLiteral("基準点の経度(秒)を記入します。"), leaveMinutes(txtLSeconds));
    UpdateOK();
    FixSize();
}

QString frmDrawCoordinateBL::Build(QLineEdit* d, QLineEdit* m, QLineEdit* s) {
    if (d->text().isEmpty() && m->text().isEmpty() && s->text().isEmpty())
        return QString();
    const qint64 degrees = qBound<qint64>(qint64(-360), whole(d->text()), qint64(360));
    QString out =
        (degrees < 0 ? QStringLiteral("-") : QString()) + mdlRuleCommon::Pad(QString::number(std::llabs(degrees)), 3);
    for (QLineEdit* b : {m, s})
        out += mdlRuleCommon::Pad(QString::number(qBound<qint64>(qint64(0), whole(b->text()), qint64(60))), 2);
    return out;
}

void frmDrawCoordinateBL::Split(const QString& value, QLineEdit* d, QLineEdit* m, QLineEdit* s) {
    if (value.isEmpty()) {
        d->clear();
        m->clear();
        s->clear();
        return;
    }
    const int degreeChars = value.startsWith(QLatin1Char('-')) ? 4 : 3;
    d->setText(QString::number(whole(value.left(degreeChars))));
    m->setText(value.mid(degreeChars, 2));
    s->setText(value.mid(degreeChars + 2, 2));
}

QWidget* frmDrawCoordinateBL::FirstField() const { return txtBDegrees; }

QString frmDrawCoordinateBL::CoordinateB() const { return Build(txtBDegrees, txtBMinutes, txtBSeconds); }
QString frmDrawCoordinateBL::CoordinateL() const { return Build(txtLDegrees, txtLMinutes, txtLSeconds); }
void frmDrawCoordinateBL::SetCoordinateB(const QString& v) { Split(v, txtBDegrees, txtBMinutes, txtBSeconds); }
void frmDrawCoordinateBL::SetCoordinateL(const QString& v) { Split(v, txtLDegrees, txtLMinutes, txtLSeconds); }

void frmDrawCoordinateBL::UpdateOK() { cmdOK->setEnabled(!CoordinateB().isEmpty() && !CoordinateL().isEmpty()); }

void frmDrawCoordinateBL::OnChanged(QLineEdit* box) {
    UpdateOK();
    if (!isVisible() || QApplication::focusWidget() != box)
        return;
    int limit = 2, range = 6;
    if (box == txtBDegrees) {
        limit = 4;
        range = 9;
    } else if (box == txtLDegrees) {
        limit = 4;
        range = 18;
    }
    const qint64 value = whole(box->text());
    const int outside = static_cast<int>(box->text().size() - box->selectedText().size());
    if (value <= -range || value >= range || (outside >= limit && box->cursorPosition() >= limit))
        focusNextChild();
}

bool frmDrawCoordinateBL::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        for (QLineEdit* d : {txtBDegrees, txtLDegrees})
            if (watched == d && filtered(d, key, basStandardCtrl::FilterSignedIntegerKey))
                return true;
        for (QLineEdit* m : {txtBMinutes, txtBSeconds, txtLMinutes, txtLSeconds})
            if (watched == m && filtered(m, key, basStandardCtrl::FilterDigitKey))
                return true;
    }
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            basStandardCtrl::SelectAllText(box);
    return DrawRecordDialog::eventFilter(watched, event);
}

void frmDrawCoordinateBL::LeaveFields() {
    for (QLineEdit* d : {txtBDegrees, txtLDegrees})
        d->setText(mdlStringConv::ConvertString(d->text(), 16, 4, 0, true));
    for (QLineEdit* m : {txtBMinutes, txtBSeconds, txtLMinutes, txtLSeconds})
        m->setText(mdlStringConv::ConvertString(m->text(), 7, 2, 0, true));
}

bool frmDrawCoordinateBL::CheckFields() {
    auto firstEmpty = [](std::initializer_list<QLineEdit*> boxes) {
        for (QLineEdit* b : boxes)
            if (b->text().isEmpty()) {
                b->setFocus();
                return;
            }
    };
    if (CoordinateB().isEmpty()) {
        ShowWarning(QStringLiteral("基準点緯度を入力して下さい。"));
        firstEmpty({txtBDegrees, txtBMinutes, txtBSeconds});
        return false;
    }
    if (CoordinateL().isEmpty()) {
        ShowWarning(QStringLiteral("基準点経度を入力して下さい。"));
        firstEmpty({txtLDegrees, txtLMinutes, txtLSeconds});
        return false;
    }
    return true;
}

// ---- plane coordinates ----

frmDrawCoordinateXY::frmDrawCoordinateXY(QWidget* parent) : DrawRecordDialog(parent, 102) {
    setWindowTitle(QStringLiteral("基準点情報/平面直角座標のプロパティ"));
    auto* layout = new QGridLayout(this);
    cboZoneNo = new QComboBox(this);
    cboZoneNo->setEditable(true);
    cboZoneNo->setInsertPolicy(QComboBox::NoInsert);
    for (int zone = 1; zone <= 19; ++zone)
        cboZoneNo->addItem(mdlRuleCommon::Pad(QString::number(zone), 2));
    cboZoneNo->setEditText(QString());
    basComboBox::SetDropDownRows(cboZoneNo, 19);
    basComboBox::LimitComboText(cboZoneNo, 2);
    txtX = new QLineEdit(this);
    txtY = new QLineEdit(this);
    basStandardCtrl::LimitTextLength(txtX, 11);
    basStandardCtrl::LimitTextLength(txtY, 11);
    auto add = [&](int r, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        layout->addWidget(label, r, 0);
        layout->addWidget(field, r, 1);
        field->installEventFilter(this);
    };
    add(0, QStringLiteral("基準点系番号(&N):"), cboZoneNo);
    add(1, QStringLiteral("基準点 &X 座標:"), txtX);
    add(2, QStringLiteral("基準点 &Y 座標:"), txtY);
    cboZoneNo->lineEdit()->installEventFilter(this);
    layout->addWidget(fraDescription, 3, 0, 1, 2);
    layout->addLayout(buttonRow(this), 4, 0, 1, 2);
    WatchField(cboZoneNo, QStringLiteral("基準点の平面直角座標(19 系)の系番号を記入します。"), [this] { LeaveZone(); });
    WatchField(txtX, QStringLiteral("基準点の平面直角座標(19 系)の X 座標を記入します。"),
               [this] { txtX->setText(mdlStringConv::ConvertString(txtX->text(), 17, 11, 0, true)); });
    WatchField(txtY, QStringLiteral("基準点の平面直角座標(19 系)の Y 座標を記入します。"),
               [this] { txtY->setText(mdlStringConv::ConvertString(txtY->text(), 17, 11, 0, true)); });
    connect(cboZoneNo, &QComboBox::editTextChanged, this, [this] {
        UpdateOK();
        QLineEdit* line = cboZoneNo->lineEdit();
        if (!isVisible() || QApplication::focusWidget() != line)
            return;
        const qint64 value = whole(line->text());
        const int outside = static_cast<int>(line->text().size() - line->selectedText().size());
        if (!(value < 2 && (outside < 2 || line->cursorPosition() < 2)))
            focusNextChild();
    });
    connect(cboZoneNo, qOverload<int>(&QComboBox::activated), this, [this] { UpdateOK(); });
    for (QLineEdit* box : {txtX, txtY})
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            UpdateOK();
            if (!isVisible() || QApplication::focusWidget() != box)
                return;
            const int outside = static_cast<int>(box->text().size() - box->selectedText().size());
            if (outside >= 11 && box->cursorPosition() >= 11)
                focusNextChild();
        });
    UpdateOK();
    FixSize();
}

QWidget* frmDrawCoordinateXY::FirstField() const { return cboZoneNo; }

QString frmDrawCoordinateXY::CnvCoordinate(const QString& text) {
    QString out = QString::number(VbVal::Val(text), 'f', 3);
    while (out.endsWith(QLatin1Char('0')))
        out.chop(1);
    if (out.endsWith(QLatin1Char('.')))
        out.chop(1);
    if (out == QLatin1String("-0"))
        out = QStringLiteral("0");
    return out;
}

QString frmDrawCoordinateXY::ZoneNo() const {
    const QString t = cboZoneNo->currentText();
    return t.isEmpty() ? QString() : QString::number(whole(t)).rightJustified(2, QLatin1Char('0'));
}
void frmDrawCoordinateXY::SetZoneNo(const QString& v) { cboZoneNo->setEditText(v); }
QString frmDrawCoordinateXY::CoordinateX() const {
    return txtX->text().isEmpty() ? QString() : CnvCoordinate(txtX->text());
}
void frmDrawCoordinateXY::SetCoordinateX(const QString& v) { txtX->setText(v); }
QString frmDrawCoordinateXY::CoordinateY() const {
    return txtY->text().isEmpty() ? QString() : CnvCoordinate(txtY->text());
}
void frmDrawCoordinateXY::SetCoordinateY(const QString& v) { txtY->setText(v); }

void frmDrawCoordinateXY::UpdateOK() {
    cmdOK->setEnabled(!ZoneNo().isEmpty() && !CoordinateX().isEmpty() && !CoordinateY().isEmpty());
}

void frmDrawCoordinateXY::LeaveZone() {
    const QString t = cboZoneNo->currentText();
    if (cboZoneNo->findText(t) >= 0)
        return;
    const qint64 n = whole(t);
    cboZoneNo->setEditText(n == 0 ? QString() : mdlRuleCommon::Pad(QString::number(n), 2).left(2));
}

void frmDrawCoordinateXY::LeaveFields() {
    LeaveZone();
    txtX->setText(mdlStringConv::ConvertString(txtX->text(), 17, 11, 0, true));
    txtY->setText(mdlStringConv::ConvertString(txtY->text(), 17, 11, 0, true));
}

bool frmDrawCoordinateXY::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == cboZoneNo->lineEdit() && filtered(cboZoneNo->lineEdit(), key, basStandardCtrl::FilterDigitKey))
            return true;
        for (QLineEdit* box : {txtX, txtY})
            if (watched == box && filtered(box, key, basStandardCtrl::FilterSignedDecimalKey))
                return true;
    }
    if (event->type() == QEvent::FocusIn)
        for (QLineEdit* box : {txtX, txtY})
            if (watched == box)
                basStandardCtrl::SelectAllText(box);
    return DrawRecordDialog::eventFilter(watched, event);
}

bool frmDrawCoordinateXY::CheckFields() {
    if (ZoneNo().isEmpty()) {
        ShowWarning(QStringLiteral("基準点系番号を入力して下さい。"));
        cboZoneNo->setFocus();
        return false;
    }
    if (CoordinateX().isEmpty()) {
        ShowWarning(QStringLiteral("基準点 X 座標を入力して下さい。"));
        txtX->setFocus();
        return false;
    }
    if (CoordinateY().isEmpty()) {
        ShowWarning(QStringLiteral("基準点 Y 座標を入力して下さい。"));
        txtY->setFocus();
        return false;
    }
    return true;
}

// ---- the lists ----

frmDrawCoordinateBLs::frmDrawCoordinateBLs(QWidget* parent)
    : DrawListDialog(parent, QStringLiteral("基準点情報/緯度経度"), QStringLiteral("緯度経度一覧(&L):"),
                     QStringLiteral("※位置図、平面図、一般図では緯度経度または平面直角座標を必ず記入して下さい。"),
                     101) {
    FillList();
    FixSize();
}

void frmDrawCoordinateBLs::FillList() {
    SetColumns({QStringLiteral("緯度"), QStringLiteral("経度")}, {0.5, 0.5});
    lvwList->ClearItems();
    for (const DrawChildRows::Row& row :
         DrawChildRows::Read(QStringLiteral("tDRAWING_COORDINATEBL"), QStringLiteral("CoordinateBLID"),
                             {QStringLiteral("Latitude"), QStringLiteral("Longitude")}, LinkID()))
        AddRow({mdlRuleCommon::FormatCoordinateText(row.values.value(0)),
                mdlRuleCommon::FormatCoordinateText(row.values.value(1))},
               row.id);
    UpdateButtons();
}

DrawRecordDialog* frmDrawCoordinateBLs::CreateRecordDialog() { return new frmDrawCoordinateBL(this); }

void frmDrawCoordinateBLs::PrepareRecord(DrawRecordDialog* dialog, ListItem* row) {
    auto* d = static_cast<frmDrawCoordinateBL*>(dialog);
    const QStringList texts = RowTexts(row);
    d->SetCoordinateB(mdlRuleCommon::NormalizeCoordinate(texts.value(0)));
    d->SetCoordinateL(mdlRuleCommon::NormalizeCoordinate(texts.value(1)));
}

bool frmDrawCoordinateBLs::AcceptRecord(DrawRecordDialog* dialog, ListItem*, QStringList& texts) {
    auto* d = static_cast<frmDrawCoordinateBL*>(dialog);
    texts = {mdlRuleCommon::FormatCoordinateText(d->CoordinateB()),
             mdlRuleCommon::FormatCoordinateText(d->CoordinateL())};
    return true;
}

bool frmDrawCoordinateBLs::Save() {
    QList<QStringList> rows;
    for (ListItem* item : lvwList->Items()) {
        const QStringList texts = RowTexts(item);
        rows << QStringList{mdlRuleCommon::NormalizeCoordinate(texts.value(0)),
                            mdlRuleCommon::NormalizeCoordinate(texts.value(1))};
    }
    return DrawChildRows::Rewrite(QStringLiteral("tDRAWING_COORDINATEBL"), QStringLiteral("CoordinateBLID"),
                                  {QStringLiteral("Latitude"), QStringLiteral("Longitude")}, LinkID(), rows, this);
}

frmDrawCoordinateXYs::frmDrawCoordinateXYs(QWidget* parent)
    : DrawListDialog(parent, QStringLiteral("基準点情報/平面直角座標"), QStringLiteral("平面直角座標一覧(&L):"),
                     QStringLiteral("※位置図、平面図、一般図では経度緯度または平面直角座標を必ず記入して下さい。"),
                     102) {
    FillList();
    FixSize();
}

void frmDrawCoordinateXYs::FillList() {
    SetColumns({QStringLiteral("系番号"), QStringLiteral("X 座標"), QStringLiteral("Y 座標")},
               {1.0 / 7, 3.0 / 7, 3.0 / 7});
    lvwList->ClearItems();
    for (const DrawChildRows::Row& row :
         DrawChildRows::Read(QStringLiteral("tDRAWING_COORDINATEXY"), QStringLiteral("CoordinateXYID"),
                             {QStringLiteral("ZoneNo"), QStringLiteral("X"), QStringLiteral("Y")}, LinkID()))
        AddRow(row.values, row.id);
    UpdateButtons();
}

DrawRecordDialog* frmDrawCoordinateXYs::CreateRecordDialog() { return new frmDrawCoordinateXY(this); }

void frmDrawCoordinateXYs::PrepareRecord(DrawRecordDialog* dialog, ListItem* row) {
    auto* d = static_cast<frmDrawCoordinateXY*>(dialog);
    const QStringList texts = RowTexts(row);
    d->SetZoneNo(texts.value(0));
    d->SetCoordinateX(texts.value(1));
    d->SetCoordinateY(texts.value(2));
}

bool frmDrawCoordinateXYs::AcceptRecord(DrawRecordDialog* dialog, ListItem*, QStringList& texts) {
    auto* d = static_cast<frmDrawCoordinateXY*>(dialog);
    texts = {d->ZoneNo(), d->CoordinateX(), d->CoordinateY()};
    return true;
}

bool frmDrawCoordinateXYs::Save() {
    QList<QStringList> rows;
    for (ListItem* item : lvwList->Items())
        rows << RowTexts(item);
    return DrawChildRows::Rewrite(QStringLiteral("tDRAWING_COORDINATEXY"), QStringLiteral("CoordinateXYID"),
                                  {QStringLiteral("ZoneNo"), QStringLiteral("X"), QStringLiteral("Y")}, LinkID(), rows,
                                  this);
}

}  // namespace DvD20
