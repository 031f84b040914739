#include "label/designer/frmProperty.h"

#include "common/basIMEMode.h"
#include "common/basRegCtrl2.h"
#include "label/designer/DesignerState.h"
#include "label/designer/basRegistry2.h"
#include "label/designer/frmDesign.h"
#include "label/state/LabelStrings.h"
#include "label/state/LibraryState.h"
#include "label/labeldata/basGetData.h"
#include "label/state/basGetPaperSize.h"
#include "label/render/basLogicalFont.h"
#include "label/designer/PropertyEdits.h"
#include "platform/base/MsgBox.h"
#include "platform/base/basScreen.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/FlexGrid.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace DvLBL2 {

namespace {

const QString kSection = QStringLiteral("Property");

// The string run of each kind's rows: first string, count.
struct RowRun {
    int First;
    int Count;
};

RowRun RunOf(int kind) {
    switch (kind) {
    case 0: return {2110, 7};
    case kKindLabel: return {2150, 17};
    case kKindData: return {2200, 20};
    case kKindLine: return {2250, 8};
    case kKindSquare: return {2300, 10};
    case kKindPic: return {2450, 9};
    case kKindCir: return {2500, 9};
    default: return {0, 0};
    }
}

QString Cm(qint32 twips) { return QString::number(twips / 567.0, 'f', 3); }

// A list entry: the index, " - " and the text.
QString Entry(int index, const QString& text) { return QString::number(index) + QStringLiteral(" - ") + text; }

QStringList ListOf(int first, int count) {
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries << Entry(i, LabelStrings::Text(first + i));
    return entries;
}

QString EntryOf(int first, int count, int index) {
    if (index >= 0 && index < count)
        return Entry(index, LabelStrings::Text(first + index));
    return Entry(index, QString());
}

int GroupsFirst() { return EditionCode == 2 ? 1010 : 10; }

RowRun ItemsOfGroup(int group) {
    switch (group) {
    case 0: return {EditionCode == 2 ? 1100 : 100, 13};
    case 1: return {EditionCode == 2 ? 1200 : 200, 10};
    case 2: return {300, 11};
    case 3: return {400, 10};
    default: return {0, 0};
    }
}

}  // namespace

frmProperty::frmProperty(frmDesign* designer) : QWidget(designer, Qt::Tool), designer_(designer) {
    setObjectName(QStringLiteral("frmProperty"));
    setWindowTitle(QStringLiteral("プロパティ"));
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSize(9);
    setFont(font);
    faProperty = new FlexGrid(this);
    faProperty->setObjectName(QStringLiteral("faProperty"));
    faProperty->SetCols(3);
    faProperty->SetFixedRows(0);
    faProperty->SetFixedCols(0);
    faProperty->SetColWidth(kColId, 0);
    faProperty->SetColWidth(kColValue, 2000);
    faProperty->SetExtendLastCol(true);
    faProperty->SetEditable(FlexGrid::flexEDNone);
    cmdLoad = new QPushButton(QStringLiteral("..."), faProperty);
    cmdLoad->setObjectName(QStringLiteral("cmdLoad"));
    cmdLoad->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(faProperty);
    for (const QString& family : basLogicalFont::FontListNames())
        fontList_ += QLatin1Char('|') + family;
    // The placement where the window was closed, kept 2000 twips inside the screen.
    auto read = [](const QString& name, int fallback) {
        bool ok = false;
        const int v =
            basRegCtrl2::GetRegSetting(basRegistry2::LabelEditorKey(), kSection, name, QString::number(fallback))
                .toString()
                .toInt(&ok);
        return ok ? v : fallback;
    };
    int left = read(QStringLiteral("left"), 0), top = read(QStringLiteral("top"), 0);
    const int width = read(QStringLiteral("width"), 3700), height = read(QStringLiteral("height"), 6800);
    const int sw = static_cast<int>(basScreen::GetScreenWidth()), sh = static_cast<int>(basScreen::GetScreenHeight());
    // Opened for the first time, the window stands beside the designer: right of it when the screen
    // has room, else at its right edge below its menus and tool bars, never over the menu bar.
    const bool placed =
        basRegCtrl2::GetRegSetting(basRegistry2::LabelEditorKey(), kSection, QStringLiteral("left"), QVariant())
            .isValid();
    if (!placed && designer) {
        const QRect outer = DialogHelpers::PlacementTwips(designer);
        const float tpp = basScreen::TwipsPerPixelY() > 0 ? basScreen::TwipsPerPixelY() : 15.0f;
        const QWidget* body = designer->centralWidget();
        const int bodyTop =
            body ? static_cast<int>(std::lround(body->mapToGlobal(QPoint(0, 0)).y() * tpp)) : outer.top();
        if (outer.right() + width <= sw) {
            left = outer.right() + 1;
            top = std::max(0, outer.top());
        } else {
            left = std::max(0, std::min(outer.right(), sw) - width);
            top = std::max(0, bodyTop);
        }
    }
    if (left > sw - 2000)
        left = sw - 2000;
    if (top > sh - 2000)
        top = sh - 2000;
    DialogHelpers::RestorePlacementTwips(this, QRect(left, top, width, height));

    connect(faProperty, &FlexGrid::Click, this, &frmProperty::ClickOrKey);
    connect(faProperty, &FlexGrid::KeyPress, this, [this](int& key) {
        if (key != 0)
            ClickOrKey();
    });
    connect(faProperty, &FlexGrid::BeforeEdit, this, &frmProperty::OnBeforeEdit);
    connect(faProperty, &FlexGrid::ValidateEdit, this, &frmProperty::OnValidateEdit);
    connect(faProperty, &FlexGrid::AfterEdit, this, &frmProperty::OnAfterEdit);
    connect(faProperty, &FlexGrid::AfterRowColChange, this, [this](int, int, int, int newCol) {
        if (newCol != kColValue)
            faProperty->SetCol(kColValue);
        SetInputMode();
    });
    connect(faProperty, &FlexGrid::GotFocus, this, [this] {
        if (faProperty->Col() != kColValue)
            faProperty->SetCol(kColValue);
        SetInputMode();
    });
    connect(cmdLoad, &QPushButton::clicked, this, [this] {
        if (PropertyEdits::LoadPicture(designer_)) {
            ShowProperty();
            if (designer_)
                designer_->Repaint();
        }
    });
}

frmProperty::~frmProperty() { DesignerState::PropertyWindowShown = false; }

void frmProperty::closeEvent(QCloseEvent* event) {
    const QRect p = DialogHelpers::PlacementTwips(this);
    basRegCtrl2::SaveRegSetting(basRegistry2::LabelEditorKey(), kSection, QStringLiteral("left"),
                                QString::number(p.left()));
    basRegCtrl2::SaveRegSetting(basRegistry2::LabelEditorKey(), kSection, QStringLiteral("top"),
                                QString::number(p.top()));
    basRegCtrl2::SaveRegSetting(basRegistry2::LabelEditorKey(), kSection, QStringLiteral("width"),
                                QString::number(p.width()));
    basRegCtrl2::SaveRegSetting(basRegistry2::LabelEditorKey(), kSection, QStringLiteral("height"),
                                QString::number(p.height()));
    DesignerState::PropertyWindowShown = false;
    QWidget::closeEvent(event);
}

void frmProperty::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (cmdLoad->isVisible()) {
        const int row = RowOf(QStringLiteral("ID0701"));
        if (row >= 0) {
            const QRect r = faProperty->visualRect(faProperty->model()->index(row, kColValue));
            cmdLoad->setGeometry(faProperty->viewport()->width() - r.height(), r.top(), r.height(), r.height());
        }
    }
}

int frmProperty::RowOf(const QString& id) const {
    for (int r = 0; r < faProperty->Rows(); ++r)
        if (faProperty->TextMatrix(r, kColId) == id)
            return r;
    return -1;
}

QString frmProperty::ValueOf(const QString& id) const {
    const int row = RowOf(id);
    return row < 0 ? QString() : faProperty->TextMatrix(row, kColValue);
}

void frmProperty::ShowProperty() {
    cmdLoad->hide();
    const int kind = DesignerState::CurrentItemKind;
    const QString caption = LabelStrings::Text(2000 + kind);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("プロパティ") : caption);
    const RowRun run = RunOf(kind);
    faProperty->SetRows(run.Count);
    if (run.Count == 0)
        return;
    const QFontMetrics metrics(faProperty->font());
    const float tpp = designer_ ? designer_->TwipsPerPixel() : 15.0f;
    int widest = 0;
    for (int i = 0; i < run.Count; ++i) {
        const QString text = LabelStrings::Text(run.First + i);
        faProperty->SetTextMatrix(i, kColId, text.left(6));
        faProperty->SetTextMatrix(i, kColCaption, text.mid(7));
        widest = std::max(widest, metrics.horizontalAdvance(text.mid(7)));
        if (text.left(6) == QLatin1String("ID0701"))
            cmdLoad->show();
    }
    // The cell's own padding comes on top of the widest caption.
    const int padding = 2 * faProperty->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, faProperty) + 4;
    faProperty->SetColWidth(kColCaption, static_cast<int>((widest + padding) * tpp) + 100);
    for (int i = 0; i < run.Count; ++i) {
        const QString value = ValueText(faProperty->TextMatrix(i, kColId));
        faProperty->SetTextMatrix(i, kColValue, value);
        const int lines = std::max<int>(1, static_cast<int>(value.count(QLatin1Char('\n'))) + 1);
        faProperty->SetRowHeight(i, static_cast<int>(metrics.height() * lines * tpp) + 100);
    }
    if (cmdLoad->isVisible())
        resizeEvent(nullptr);
    if (designer_)
        designer_->SheetMnuSts();
}

QString frmProperty::ValueText(const QString& id) const {
    auto sheet = DesignSheets->Item(CurrentLayoutName);
    const ItemRef item = DesignerState::CurrentItem;
    if (id == QLatin1String("ID0001"))
        return sheet ? sheet->Name : QString();
    if (id == QLatin1String("ID0050"))
        return sheet ? sheet->Comment : QString();
    if (id == QLatin1String("ID0004"))
        return sheet ? EntryOf(3601, 42, sheet->SizeNo - 1) : QString();
    if (id == QLatin1String("ID0005"))
        return sheet ? EntryOf(3300, 2, sheet->Orientation) : QString();
    if (id == QLatin1String("ID0010"))
        return sheet ? Cm(sheet->SIZE.cy) : QString();
    if (id == QLatin1String("ID0011"))
        return sheet ? Cm(sheet->SIZE.cx) : QString();
    if (id == QLatin1String("ID0007"))
        return sheet ? QString::number(sheet->MaxPage) : QString();
    if (!item)
        return QString();
    std::shared_ptr<CFont> font;
    bool equal = false, wrap = false;
    quint8 align = 0, border = 0;
    qint32 borderColour = 0;
    if (item.Kind() == kKindLabel) {
        auto l = item.As<CLabelPrintStyle>();
        font = l->Font, equal = l->Equal, wrap = l->WordWrap, align = l->Align, border = l->BorderStyle;
        borderColour = l->BorderColor;
    } else if (item.Kind() == kKindData) {
        auto d = item.As<CDataPrintStyle>();
        font = d->Font, equal = d->Equal, wrap = d->WordWrap, align = d->Align, border = d->BorderStyle;
        borderColour = d->BorderColor;
    }
    auto line = item.Line();
    if (id == QLatin1String("ID0101")) {
        const qint32 prt = line ? line->prt : item.Box() ? item.Box()->prt : 0;
        return EntryOf(3000, 2, std::abs(prt));
    }
    if (id == QLatin1String("ID0102"))
        return item.Kind() == kKindLabel ? item.As<CLabelPrintStyle>()->Text : QString();
    if (id == QLatin1String("ID0103"))
        return Cm(item.Left());
    if (id == QLatin1String("ID0104"))
        return Cm(item.Top());
    if (id == QLatin1String("ID0105"))
        return Cm(item.Width());
    if (id == QLatin1String("ID0106"))
        return Cm(item.Height());
    if (id == QLatin1String("ID0107"))
        return EntryOf(3005, 2, equal ? 1 : 0);
    if (id == QLatin1String("ID0110"))
        return EntryOf(3005, 2, wrap ? 1 : 0);
    if (id == QLatin1String("ID0108"))
        return EntryOf(3010, 9, align);
    if (id == QLatin1String("ID0109"))
        return EntryOf(3100, 5, border);
    if (id == QLatin1String("ID0118")) {
        switch (item.Kind()) {
        case kKindLine: borderColour = line->BorderColor; break;
        case kKindSquare: borderColour = item.As<CSquarePrintStyle>()->BorderColor; break;
        case kKindPic: borderColour = item.As<CPicPrintStyle>()->BorderColor; break;
        case kKindCir: borderColour = item.As<CCirPrintStyle>()->BorderColor; break;
        default: break;
        }
        return EntryOf(3550, 9, PropertyEdits::IndexOfColour(borderColour));
    }
    if (font) {
        if (id == QLatin1String("ID0117"))
            return EntryOf(3550, 8, PropertyEdits::IndexOfColour(font->Color));
        if (id == QLatin1String("ID0112"))
            return font->Name;
        if (id == QLatin1String("ID0113"))
            return QString::number(static_cast<double>(font->SIZE));
        if (id == QLatin1String("ID0114"))
            return EntryOf(3005, 2, font->Bold ? 1 : 0);
        if (id == QLatin1String("ID0115"))
            return EntryOf(3005, 2, font->Italic ? 1 : 0);
        if (id == QLatin1String("ID0116"))
            return EntryOf(3005, 2, font->Underline ? 1 : 0);
    }
    if (item.Kind() == kKindData) {
        auto d = item.As<CDataPrintStyle>();
        if (id == QLatin1String("ID0201"))
            return EntryOf(GroupsFirst(), 4, d->shNo);
        if (id == QLatin1String("ID0202")) {
            const RowRun items = ItemsOfGroup(d->shNo);
            return EntryOf(items.First, items.Count, d->dtNo);
        }
        if (id == QLatin1String("ID0204"))
            return QString::number(d->StartRow);
        if (id == QLatin1String("ID0203"))
            return basGetData::GetSheetData(d->shNo, d->dtNo, d->StartRow, sheet ? sheet->PageRow : 1,
                                            designer_ ? designer_->CurrentPage() : 1);
    }
    if (line) {
        if (id == QLatin1String("ID0301"))
            return Cm(line->x1());
        if (id == QLatin1String("ID0302"))
            return Cm(line->y1());
        if (id == QLatin1String("ID0303"))
            return Cm(line->x2());
        if (id == QLatin1String("ID0304"))
            return Cm(line->y2());
    }
    quint8 lineStyle = 0, lineWidth = 0;
    if (line)
        lineStyle = line->BorderStyle, lineWidth = line->BorderWidth;
    if (item.Kind() == kKindSquare) {
        auto s = item.As<CSquarePrintStyle>();
        lineStyle = s->BorderStyle, lineWidth = s->BorderWidth;
        if (id == QLatin1String("ID0308"))
            return EntryOf(3850, 8, s->Pattern);
        if (id == QLatin1String("ID0401"))
            return EntryOf(3750, 2, s->Shape);
    }
    if (item.Kind() == kKindCir) {
        auto c = item.As<CCirPrintStyle>();
        lineStyle = c->BorderStyle, lineWidth = c->BorderWidth;
        if (id == QLatin1String("ID0901"))
            return Cm(c->rd);
        if (id == QLatin1String("ID0902"))
            return QString::number(static_cast<double>(c->StAn) * 180 / 3.14, 'f', 3);
        if (id == QLatin1String("ID0903"))
            return QString::number(static_cast<double>(c->EdAn) * 180 / 3.14, 'f', 3);
    }
    if (id == QLatin1String("ID0305"))
        return EntryOf(3200, item.Kind() == kKindSquare ? 6 : 5, lineStyle);
    if (id == QLatin1String("ID0306"))
        return QString::number(lineWidth);
    if (item.Kind() == kKindPic) {
        auto p = item.As<CPicPrintStyle>();
        if (id == QLatin1String("ID0307"))
            return EntryOf(3150, 2, p->BorderStyle);
        if (id == QLatin1String("ID0701"))
            return p->Pic ? QStringLiteral("(画像)") : QStringLiteral("(なし)");
        if (id == QLatin1String("ID0702"))
            return EntryOf(3800, 3, p->PicZoom);
    }
    return QString();
}

QString frmProperty::EditorList(const QString& id) const {
    const ItemRef item = DesignerState::CurrentItem;
    auto join = [](const QStringList& entries) { return entries.join(QLatin1Char('|')); };
    if (id == QLatin1String("ID0004"))
        return join(ListOf(3601, 42));
    if (id == QLatin1String("ID0005"))
        return join(ListOf(3300, 2));
    if (id == QLatin1String("ID0101"))
        return join(ListOf(3000, 2));
    if (id == QLatin1String("ID0107") || id == QLatin1String("ID0110") || id == QLatin1String("ID0114") ||
        id == QLatin1String("ID0115") || id == QLatin1String("ID0116"))
        return join(ListOf(3005, 2));
    if (id == QLatin1String("ID0108"))
        return join(ListOf(3010, 9));
    if (id == QLatin1String("ID0109"))
        return join(ListOf(3100, 5));
    if (id == QLatin1String("ID0307"))
        return join(ListOf(3150, 2));
    if (id == QLatin1String("ID0305"))
        return join(ListOf(3200, item.Kind() == kKindSquare ? 6 : 5));
    if (id == QLatin1String("ID0118"))
        return join(ListOf(3550, 9));
    if (id == QLatin1String("ID0117"))
        return join(ListOf(3550, 8));
    if (id == QLatin1String("ID0401"))
        return join(ListOf(3750, 2));
    if (id == QLatin1String("ID0702"))
        return join(ListOf(3800, 3));
    if (id == QLatin1String("ID0308"))
        return join(ListOf(3850, 8));
    if (id == QLatin1String("ID0201"))
        return join(ListOf(GroupsFirst(), 4));
    if (id == QLatin1String("ID0202")) {
        const RowRun items = ItemsOfGroup(item.Kind() == kKindData ? item.As<CDataPrintStyle>()->shNo : -1);
        return join(ListOf(items.First, items.Count));
    }
    if (id == QLatin1String("ID0112"))
        return fontList_;
    if (id == QLatin1String("ID0113")) {
        QString list;
        for (int i = 0; i < 22; ++i)
            list += QLatin1Char('|') + LabelStrings::Text(3400 + i);
        return list;
    }
    if (id == QLatin1String("ID0902") || id == QLatin1String("ID0903"))
        return QStringLiteral("|0|30|45|60|90|120|135|180|210|225|270");
    return QString();
}

void frmProperty::SetRowValue(const QString& id, const QString& value) {
    const int row = RowOf(id);
    if (row < 0)
        return;
    if (id == QLatin1String("ID0114") || id == QLatin1String("ID0115") || id == QLatin1String("ID0116")) {
        const int n = value.trimmed().toInt();
        faProperty->SetTextMatrix(row, kColValue, EntryOf(3005, 2, n));
        return;
    }
    faProperty->SetTextMatrix(row, kColValue, value);
}

void frmProperty::EditGrid_LayoutName() {
    if (faProperty->Rows() < 1)
        return;
    faProperty->SetRow(0);
    if (faProperty->TextMatrix(0, kColId) != QLatin1String("ID0001"))
        return;
    faProperty->SetCol(kColValue);
    lastRow_ = 0;
    lastCol_ = kColValue;
    StartEdit();
}

void frmProperty::ClickOrKey() {
    if (faProperty->Col() != lastCol_) {
        lastCol_ = faProperty->Col();
        return;
    }
    if (faProperty->Row() != lastRow_) {
        lastRow_ = faProperty->Row();
        return;
    }
    if (faProperty->Col() == kColValue)
        StartEdit();
}

void frmProperty::StartEdit() {
    const QString id = faProperty->TextMatrix(faProperty->Row(), kColId);
    if (id == QLatin1String("ID0203") || id == QLatin1String("ID0007")) {
        MsgBox::Show(QStringLiteral("このプロパティは参照専用です。"), MsgBox::vbExclamation, QString(), this);
        return;
    }
    faProperty->SetEditable(FlexGrid::flexEDKbdMouse);
    faProperty->EditCell();
}

void frmProperty::OnBeforeEdit(int row, int col, bool& cancel) {
    if (col != kColValue) {
        cancel = true;
        return;
    }
    oldValue_ = faProperty->TextMatrix(row, kColValue);
    faProperty->SetComboList(EditorList(faProperty->TextMatrix(row, kColId)));
}

void frmProperty::OnValidateEdit(int row, int, bool& cancel) {
    const QString text = faProperty->EditText();
    committed_ = false;
    if (text == oldValue_ && !faProperty->EditKeyPressed())
        return;
    const QString id = faProperty->TextMatrix(row, kColId);
    if (!PropertyEdits::Apply(designer_, DesignerState::CurrentItem, id, text)) {
        cancel = true;
        return;
    }
    committed_ = true;
    if (designer_ && (DesignerState::CurrentItemKind == kKindLabel || DesignerState::CurrentItemKind == kKindData))
        designer_->SetTlbFont();
    LayoutChanged = true;
}

void frmProperty::OnAfterEdit(int, int) {
    faProperty->SetEditable(FlexGrid::flexEDNone);
    if (!committed_)
        return;
    committed_ = false;
    QTimer::singleShot(0, this, [this] {
        if (designer_)
            designer_->Repaint();
        ShowProperty();
    });
}

void frmProperty::SetInputMode() {
    const QString id = faProperty->TextMatrix(faProperty->Row(), kColId);
    basIMEMode::SetIMEMode(faProperty, id == QLatin1String("ID0102") ? 4 : 3);
}

void frmProperty::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Activation builds the rows again, unless a value is being edited.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !faProperty->IsEditing())
        ShowProperty();
}

}  // namespace DvLBL2
