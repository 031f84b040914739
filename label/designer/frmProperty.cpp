#include "label/designer/frmProperty.h"

#include "common/basIMEMode.h"
#include "common/basRegCtrl2.h"
#include "label/designer/DesignUnits.h"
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

// A run of consecutive strings of the string table: the first string's number and the count.
struct StringRun {
    int First;
    int Count;
};

// The rows of each kind, one string a row: the text id, "#", the caption.
StringRun RunOf(int kind) {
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

// The texts of the rows' lists.
constexpr StringRun kPaperSizes{3601, 42};
constexpr StringRun kOrientations{3300, 2};
constexpr StringRun kPrintChoices{3000, 2};
constexpr StringRun kYesNo{3005, 2};
constexpr StringRun kPlacements{3010, 9};
constexpr StringRun kLabelBorders{3100, 5};
constexpr StringRun kPictureBorders{3150, 2};
constexpr StringRun kShapes{3750, 2};
constexpr StringRun kPictureScales{3800, 3};
constexpr StringRun kFillPatterns{3850, 8};
constexpr StringRun kFontSizes{3400, 22};
// The eight colours; a border's list ends in "その他".
constexpr StringRun kColours{3550, 8};
constexpr StringRun kBorderColours{3550, 9};

// A rectangle's list of line styles ends in "実線なし".
StringRun LineStylesOf(quint8 kind) { return {3200, kind == kKindSquare ? 6 : 5}; }

// A list entry: the index, " - " and the text.
QString Entry(int index, const QString& text) { return QString::number(index) + QStringLiteral(" - ") + text; }

QStringList ListOf(const StringRun& run) {
    QStringList entries;
    for (int i = 0; i < run.Count; ++i)
        entries << Entry(i, LabelStrings::Text(run.First + i));
    return entries;
}

QString EntryOf(const StringRun& run, int index) {
    if (index >= 0 && index < run.Count)
        return Entry(index, LabelStrings::Text(run.First + index));
    return Entry(index, QString());
}

StringRun Groups() { return {EditionCode == 2 ? 1010 : 10, 4}; }

StringRun ItemsOfGroup(int group) {
    switch (group) {
    case 0: return {EditionCode == 2 ? 1100 : 100, 13};
    case 1: return {EditionCode == 2 ? 1200 : 200, 10};
    case 2: return {300, 11};
    case 3: return {400, 10};
    default: return {0, 0};
    }
}

// π taken as 3.14, as the edits take it when they turn an entry back into radians.
QString Degrees(float radians) { return QString::number(static_cast<double>(radians) * 180 / 3.14, 'f', 3); }

QString LayoutValue(const CDesignSheet& sheet, PropertyId id) {
    switch (id) {
    case PropertyId::LayoutName: return sheet.Name;
    case PropertyId::LayoutComment: return sheet.Comment;
    case PropertyId::PaperSize: return EntryOf(kPaperSizes, sheet.SizeNo - 1);
    case PropertyId::Orientation: return EntryOf(kOrientations, sheet.Orientation);
    case PropertyId::SheetHeight: return Centimetres(sheet.SIZE.cy);
    case PropertyId::SheetWidth: return Centimetres(sheet.SIZE.cx);
    case PropertyId::PageCount: return QString::number(sheet.MaxPage);
    default: return QString();
    }
}

// The text look and font of a label or data box. Another kind shows the first entry of a look's list
// and no font.
QString TextValue(const ItemRef& item, PropertyId id) {
    std::shared_ptr<CFont> font;
    bool equal = false, wrap = false;
    quint8 align = 0, border = 0;
    if (item.Kind() == kKindLabel) {
        auto l = item.As<CLabelPrintStyle>();
        font = l->Font, equal = l->Equal, wrap = l->WordWrap, align = l->Align, border = l->BorderStyle;
    } else if (item.Kind() == kKindData) {
        auto d = item.As<CDataPrintStyle>();
        font = d->Font, equal = d->Equal, wrap = d->WordWrap, align = d->Align, border = d->BorderStyle;
    }
    switch (id) {
    case PropertyId::EvenSpacing: return EntryOf(kYesNo, equal ? 1 : 0);
    case PropertyId::WordWrap: return EntryOf(kYesNo, wrap ? 1 : 0);
    case PropertyId::TextPlacement: return EntryOf(kPlacements, align);
    case PropertyId::TextBorder: return EntryOf(kLabelBorders, border);
    default: break;
    }
    if (!font)
        return QString();
    switch (id) {
    case PropertyId::FontName: return font->Name;
    case PropertyId::FontSize: return QString::number(static_cast<double>(font->SIZE));
    case PropertyId::FontBold: return EntryOf(kYesNo, font->Bold ? 1 : 0);
    case PropertyId::FontItalic: return EntryOf(kYesNo, font->Italic ? 1 : 0);
    case PropertyId::FontUnderline: return EntryOf(kYesNo, font->Underline ? 1 : 0);
    case PropertyId::FontColour: return EntryOf(kColours, PropertyEdits::IndexOfColour(font->Color));
    default: return QString();
    }
}

// A data box's source; its text is the one the box shows for the layout's page row on the page.
QString DataValue(const CDataPrintStyle& d, PropertyId id, qint32 pageRow, qint16 page) {
    switch (id) {
    case PropertyId::DataGroup: return EntryOf(Groups(), d.shNo);
    case PropertyId::DataItem: return EntryOf(ItemsOfGroup(d.shNo), d.dtNo);
    case PropertyId::DataStartRow: return QString::number(d.StartRow);
    case PropertyId::DataText: return basGetData::GetSheetData(d.shNo, d.dtNo, d.StartRow, pageRow, page);
    default: return QString();
    }
}

QString LineEndValue(const CLinePrintStyle& line, PropertyId id) {
    switch (id) {
    case PropertyId::X1: return Centimetres(line.x1());
    case PropertyId::Y1: return Centimetres(line.y1());
    case PropertyId::X2: return Centimetres(line.x2());
    case PropertyId::Y2: return Centimetres(line.y2());
    default: return QString();
    }
}

// The rows of one kind alone: a rectangle's fill and shape, an arc's radius and angles, a picture's
// border, picture and scale; empty for an item of another kind.
QString KindValue(const ItemRef& item, PropertyId id) {
    if (item.Kind() == kKindSquare) {
        auto s = item.As<CSquarePrintStyle>();
        if (id == PropertyId::FillPattern)
            return EntryOf(kFillPatterns, s->Pattern);
        if (id == PropertyId::Shape)
            return EntryOf(kShapes, s->Shape);
    } else if (item.Kind() == kKindCir) {
        auto c = item.As<CCirPrintStyle>();
        if (id == PropertyId::Radius)
            return Centimetres(c->rd);
        if (id == PropertyId::StartAngle)
            return Degrees(c->StAn);
        if (id == PropertyId::EndAngle)
            return Degrees(c->EdAn);
    } else if (item.Kind() == kKindPic) {
        auto p = item.As<CPicPrintStyle>();
        if (id == PropertyId::PictureBorder)
            return EntryOf(kPictureBorders, p->BorderStyle);
        if (id == PropertyId::Picture)
            return p->Pic ? QStringLiteral("(画像)") : QStringLiteral("(なし)");
        if (id == PropertyId::PictureScale)
            return EntryOf(kPictureScales, p->PicZoom);
    }
    return QString();
}

// Where the window opens: where it was closed, kept 2000 twips inside the screen.
QRect PropertyWindowPlacement(const frmDesign* designer) {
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
    return QRect(left, top, width, height);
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
    DialogHelpers::RestorePlacementTwips(this, PropertyWindowPlacement(designer));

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
        const int row = RowOf(PropertyId::Picture);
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

int frmProperty::RowOf(PropertyId id) const { return RowOf(PropertyIdText(id)); }

QString frmProperty::ValueOf(const QString& id) const {
    const int row = RowOf(id);
    return row < 0 ? QString() : faProperty->TextMatrix(row, kColValue);
}

QString frmProperty::ValueOf(PropertyId id) const { return ValueOf(PropertyIdText(id)); }

PropertyId frmProperty::IdOfRow(int row) const { return PropertyIdOf(faProperty->TextMatrix(row, kColId)); }

void frmProperty::ShowProperty() {
    cmdLoad->hide();
    const int kind = DesignerState::CurrentItemKind;
    const QString caption = LabelStrings::Text(2000 + kind);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("プロパティ") : caption);
    const StringRun run = RunOf(kind);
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
        if (PropertyIdOf(text.left(6)) == PropertyId::Picture)
            cmdLoad->show();
    }
    // The cell's own padding comes on top of the widest caption.
    const int padding = 2 * faProperty->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, faProperty) + 4;
    faProperty->SetColWidth(kColCaption, static_cast<int>((widest + padding) * tpp) + 100);
    for (int i = 0; i < run.Count; ++i) {
        const QString value = ValueText(IdOfRow(i));
        faProperty->SetTextMatrix(i, kColValue, value);
        const int lines = std::max<int>(1, static_cast<int>(value.count(QLatin1Char('\n'))) + 1);
        faProperty->SetRowHeight(i, static_cast<int>(metrics.height() * lines * tpp) + 100);
    }
    if (cmdLoad->isVisible())
        resizeEvent(nullptr);
    if (designer_)
        designer_->SheetMnuSts();
}

QString frmProperty::ValueText(PropertyId id) const {
    auto sheet = DesignSheets->Item(CurrentLayoutName);
    if (IsLayoutRow(id))
        return sheet ? LayoutValue(*sheet, id) : QString();
    const ItemRef item = DesignerState::CurrentItem;
    if (!item)
        return QString();
    switch (id) {
    case PropertyId::Print: {
        const qint32 prt = item.Line() ? item.Line()->prt : item.Box() ? item.Box()->prt : 0;
        return EntryOf(kPrintChoices, std::abs(prt));
    }
    case PropertyId::LabelText: return item.Kind() == kKindLabel ? item.As<CLabelPrintStyle>()->Text : QString();
    case PropertyId::Left: return Centimetres(item.Left());
    case PropertyId::Top: return Centimetres(item.Top());
    case PropertyId::Width: return Centimetres(item.Width());
    case PropertyId::Height: return Centimetres(item.Height());
    case PropertyId::BorderColour: return EntryOf(kBorderColours, PropertyEdits::IndexOfColour(item.BorderColor()));
    case PropertyId::EvenSpacing:
    case PropertyId::TextPlacement:
    case PropertyId::TextBorder:
    case PropertyId::WordWrap:
    case PropertyId::FontName:
    case PropertyId::FontSize:
    case PropertyId::FontBold:
    case PropertyId::FontItalic:
    case PropertyId::FontUnderline:
    case PropertyId::FontColour: return TextValue(item, id);
    case PropertyId::DataGroup:
    case PropertyId::DataItem:
    case PropertyId::DataText:
    case PropertyId::DataStartRow:
        if (item.Kind() != kKindData)
            return QString();
        return DataValue(*item.As<CDataPrintStyle>(), id, sheet ? sheet->PageRow : 1,
                         designer_ ? designer_->CurrentPage() : 1);
    case PropertyId::X1:
    case PropertyId::Y1:
    case PropertyId::X2:
    case PropertyId::Y2: return item.Line() ? LineEndValue(*item.Line(), id) : QString();
    case PropertyId::LineStyle: return EntryOf(LineStylesOf(item.Kind()), item.LineStyle());
    case PropertyId::LineWidth: return QString::number(item.BorderWidth());
    default: return KindValue(item, id);
    }
}

QString frmProperty::EditorList(PropertyId id) const {
    const ItemRef item = DesignerState::CurrentItem;
    auto join = [](const StringRun& run) { return ListOf(run).join(QLatin1Char('|')); };
    switch (id) {
    case PropertyId::PaperSize: return join(kPaperSizes);
    case PropertyId::Orientation: return join(kOrientations);
    case PropertyId::Print: return join(kPrintChoices);
    case PropertyId::EvenSpacing:
    case PropertyId::WordWrap:
    case PropertyId::FontBold:
    case PropertyId::FontItalic:
    case PropertyId::FontUnderline: return join(kYesNo);
    case PropertyId::TextPlacement: return join(kPlacements);
    case PropertyId::TextBorder: return join(kLabelBorders);
    case PropertyId::PictureBorder: return join(kPictureBorders);
    case PropertyId::LineStyle: return join(LineStylesOf(item.Kind()));
    case PropertyId::BorderColour: return join(kBorderColours);
    case PropertyId::FontColour: return join(kColours);
    case PropertyId::Shape: return join(kShapes);
    case PropertyId::PictureScale: return join(kPictureScales);
    case PropertyId::FillPattern: return join(kFillPatterns);
    case PropertyId::DataGroup: return join(Groups());
    case PropertyId::DataItem:
        return join(ItemsOfGroup(item.Kind() == kKindData ? item.As<CDataPrintStyle>()->shNo : -1));
    // The lists that also take typed text start with "|".
    case PropertyId::FontName: return fontList_;
    case PropertyId::FontSize: {
        QString list;
        for (int i = 0; i < kFontSizes.Count; ++i)
            list += QLatin1Char('|') + LabelStrings::Text(kFontSizes.First + i);
        return list;
    }
    case PropertyId::StartAngle:
    case PropertyId::EndAngle: return QStringLiteral("|0|30|45|60|90|120|135|180|210|225|270");
    default: return QString();
    }
}

void frmProperty::SetRowValue(PropertyId id, const QString& value) {
    const int row = RowOf(id);
    if (row < 0)
        return;
    if (id == PropertyId::FontBold || id == PropertyId::FontItalic || id == PropertyId::FontUnderline) {
        const int n = value.trimmed().toInt();
        faProperty->SetTextMatrix(row, kColValue, EntryOf(kYesNo, n));
        return;
    }
    faProperty->SetTextMatrix(row, kColValue, value);
}

void frmProperty::EditGrid_LayoutName() {
    if (faProperty->Rows() < 1)
        return;
    faProperty->SetRow(0);
    if (IdOfRow(0) != PropertyId::LayoutName)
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
    const PropertyId id = IdOfRow(faProperty->Row());
    if (id == PropertyId::DataText || id == PropertyId::PageCount) {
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
    faProperty->SetComboList(EditorList(IdOfRow(row)));
}

void frmProperty::OnValidateEdit(int row, int, bool& cancel) {
    const QString text = faProperty->EditText();
    committed_ = false;
    if (text == oldValue_ && !faProperty->EditKeyPressed())
        return;
    if (!PropertyEdits::Apply(designer_, DesignerState::CurrentItem, IdOfRow(row), text)) {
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
    basIMEMode::SetIMEMode(faProperty, IdOfRow(faProperty->Row()) == PropertyId::LabelText ? 4 : 3);
}

void frmProperty::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Activation builds the rows again, unless a value is being edited.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !faProperty->IsEditing())
        ShowProperty();
}

}  // namespace DvLBL2
