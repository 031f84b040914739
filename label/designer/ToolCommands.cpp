// What each tool of the designer does, the small tool bar, and the tool fields: position and size
// in centimetres, the fonts, the zoom; and the rows of the property window they keep up to date.
#include "label/designer/frmDesign.h"

#include "label/designer/DesignUnits.h"
#include "label/designer/DesignerState.h"
#include "label/designer/basChangeRect.h"
#include "label/designer/basMenuStatus.h"
#include "label/designer/basDesign.h"
#include "label/designer/basSelectControl.h"
#include "label/designer/frmFukusha.h"
#include "label/designer/frmMoveBar.h"
#include "label/designer/frmOption.h"
#include "label/designer/frmPictureProperty.h"
#include "label/designer/frmViewZoom.h"
#include "label/state/LibraryState.h"
#include "label/designer/basCtrlForm.h"
#include "label/designer/mdlHelpDvLBL2.h"
#include "label/labeldata/frmKojiInfo.h"
#include "label/designer/frmProperty.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DialogHelpers.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QApplication>
#include <QTimer>
#include <QToolBar>

#include <cmath>

namespace DvLBL2 {

namespace {

bool IsNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

// A modal dialog of the designer, over its window.
template <class Dialog>
void ShowModalDialog(frmDesign* form) {
    Dialog dialog(form);
    DialogHelpers::ShowModal(&dialog, form);
}

}  // namespace

// What each tool runs, by its id. A menu's id (raised as the menu opens) and the tools that do
// nothing here (the window arrangement, the version, the printer set-up) have no row.
const QHash<QString, frmDesign::ToolCommand>& frmDesign::ToolCommandTable() {
    using F = frmDesign;
    static const QHash<QString, ToolCommand> table = [] {
        QHash<QString, ToolCommand> t = {
            // The style file and the printing of the layout.
            {QStringLiteral("IDM_MNUFILENEW"), [](F* f, const QString&) { f->mnuStyleNew_Click(true); }},
            {QStringLiteral("IDM_MNUFILEOPEN"), [](F* f, const QString&) { f->mnuSelectLayout_Click(); }},
            {QStringLiteral("IDM_MNUFILEOVWRITE"), [](F* f, const QString&) { f->mnuStyleOverWrite_Click(); }},
            {QStringLiteral("IDM_MNUFILEREFER"), [](F* f, const QString&) { f->mnuStyleRefer_Click(); }},
            {QStringLiteral("IDM_MNUFILEPRTPOS"), [](F* f, const QString&) { f->mnuFilePrtPos_Click(); }},
            {QStringLiteral("IDM_MNUFILEPREV"), [](F* f, const QString&) { f->mnuFilePreview_Click(); }},
            {QStringLiteral("IDM_MNUFILEPRINT"), [](F* f, const QString&) { f->mnuFilePrint_Click(); }},
            {QStringLiteral("IDM_MNUFILEEXIT"), [](F* f, const QString&) { f->close(); }},
            // Editing; the menu's commands and the canvas pop-up's are the same.
            {QStringLiteral("IDM_MNUEDITUNDO"), [](F* f, const QString&) { f->fncUndo(); }},
            {QStringLiteral("IDM_MNUEDITCUT"), [](F* f, const QString&) { f->QueueEditCommand(kEditCut); }},
            {QStringLiteral("IDM_MNUPOPCUT"), [](F* f, const QString&) { f->QueueEditCommand(kEditCut); }},
            {QStringLiteral("IDM_MNUEDITCOPY"), [](F* f, const QString&) { f->QueueEditCommand(kEditCopy); }},
            {QStringLiteral("IDM_MNUPOPCOPY"), [](F* f, const QString&) { f->QueueEditCommand(kEditCopy); }},
            {QStringLiteral("IDM_MNUEDITPASTE"), [](F* f, const QString&) { f->QueueEditCommand(kEditPaste); }},
            {QStringLiteral("IDM_MNUPOPPASTE"), [](F* f, const QString&) { f->QueueEditCommand(kEditPaste); }},
            {QStringLiteral("IDM_MNUEDITALL"), [](F* f, const QString&) { f->QueueEditCommand(kEditSelectAll); }},
            {QStringLiteral("IDM_MNUEDITDEL"), [](F* f, const QString&) { f->DeleteAsKey(); }},
            {QStringLiteral("IDM_MNUPOPDEL"), [](F* f, const QString&) { f->DeleteAsKey(); }},
            {QStringLiteral("IDM_MNUEDITFUKUSHA"), [](F* f, const QString&) { ShowModalDialog<frmFukusha>(f); }},
            {QStringLiteral("IDM_MNUEDITSHEET"), [](F* f, const QString&) { f->RenameLayout(); }},
            // The view.
            {QStringLiteral("IDM_MNUVIEWPRO"), [](F*, const QString&) { basCtrlForm::ShowPropertyForm(); }},
            {QStringLiteral("IDM_MNUVIEWMOVETOOL"), [](F* f, const QString&) { f->ShowMovePalette(); }},
            {QStringLiteral("IDM_MNUVIEWZOOM"), [](F* f, const QString&) { ShowModalDialog<frmViewZoom>(f); }},
            {QStringLiteral("IDM_MNUVIEWTLBC"), [](F* f, const QString& id) { f->ShowToolCaptions(id); }},
            // Inserting: the kind of item the next drag on the canvas draws.
            {QStringLiteral("IDM_MNUINSCTRL0"), [](F* f, const QString&) { f->ChooseInsertKind(kKindNone); }},
            {QStringLiteral("IDM_MNUINSCTRL1"), [](F* f, const QString&) { f->ChooseInsertKind(kKindLabel); }},
            {QStringLiteral("IDM_MNUINSCTRL2"), [](F* f, const QString&) { f->ChooseInsertKind(kKindData); }},
            {QStringLiteral("IDM_MNUINSCTRL3"), [](F* f, const QString&) { f->ChooseInsertKind(kKindLine); }},
            {QStringLiteral("IDM_MNUINSCTRL4"), [](F* f, const QString&) { f->ChooseInsertKind(kKindSquare); }},
            {QStringLiteral("IDM_MNUINSCTRL7"), [](F* f, const QString&) { f->ChooseInsertKind(kKindPic); }},
            {QStringLiteral("IDM_MNUINSCTRL8"), [](F* f, const QString&) { f->ChooseInsertKind(kKindCir); }},
            {QStringLiteral("IDM_MNUINSBACKGR"), [](F* f, const QString&) { f->mnuInsertPicture_Click(); }},
            // The format of the selection and of the page.
            {QStringLiteral("IDM_MNUALIGNL"), [](F* f, const QString&) { f->AlignCommand(&F::fncAlignLeft); }},
            {QStringLiteral("IDM_MNUALIGNR"), [](F* f, const QString&) { f->AlignCommand(&F::fncAlignRight); }},
            {QStringLiteral("IDM_MNUALIGNT"), [](F* f, const QString&) { f->AlignCommand(&F::fncAlignTop); }},
            {QStringLiteral("IDM_MNUALIGNB"), [](F* f, const QString&) { f->AlignCommand(&F::fncAlignBottom); }},
            {QStringLiteral("IDM_MNUORDERFRONT"), [](F* f, const QString&) { f->ChangeZOrder(0); }},
            {QStringLiteral("IDM_MNUORDERBACK"), [](F* f, const QString&) { f->ChangeZOrder(1); }},
            {QStringLiteral("IDM_MNUFMTLABEL"),
             [](F* f, const QString& id) { f->FollowMenuSwitch(id, QStringLiteral("labeledit")); }},
            {QStringLiteral("IDM_MNUFMTVIEWPIC"),
             [](F* f, const QString& id) { f->FollowMenuSwitch(id, QStringLiteral("picview")); }},
            {QStringLiteral("IDM_MNUFMTPIC"),
             [](F* f, const QString&) {
                 ShowModalDialog<frmPictureProperty>(f);
                 f->Repaint();
             }},
            {QStringLiteral("IDM_MNUFMTROCK"),
             [](F* f, const QString& id) {
                 DesignerState::ControlLock = f->ToolState(id) == 1;
                 f->Repaint();
             }},
            // The tools and the help; the focus comes back to the designer after its dialogs.
            {QStringLiteral("IDM_MNUTOOLKOJI"),
             [](F* f, const QString&) {
                 ShowModalDialog<frmKojiInfo>(f);
                 f->activateWindow();
             }},
            {QStringLiteral("IDM_MNUTOOLOPT"),
             [](F* f, const QString&) {
                 ShowModalDialog<frmOption>(f);
                 f->activateWindow();
             }},
            {QStringLiteral("IDM_MNUHELPTOPIC"), [](F* f, const QString&) { mdlHelpDvLBL2::ShowHelpContext(f, 400); }},
            // The font of the selection.
            {QStringLiteral("IDM_BOLD"), [](F* f, const QString& id) { f->SwitchToolFont(id); }},
            {QStringLiteral("IDM_ITALIC"), [](F* f, const QString& id) { f->SwitchToolFont(id); }},
            {QStringLiteral("IDM_UNDERLINE"), [](F* f, const QString& id) { f->SwitchToolFont(id); }},
            {QStringLiteral("IDM_MNUFONTZOOM0"), [](F* f, const QString&) { f->StepFontSize(+1); }},
            {QStringLiteral("IDM_MNUFONTZOOM1"), [](F* f, const QString&) { f->StepFontSize(-1); }},
        };
        // The switches of the tool bars.
        for (int bar = 0; bar < basMenuStatus::BarNames().size(); ++bar)
            t.insert(basMenuStatus::BarSwitchId(bar), [](F* f, const QString& id) { f->SwitchToolbar(id); });
        return t;
    }();
    return table;
}

void frmDesign::ssActTlb_ToolClick(const QString& id) {
    const auto command = ToolCommandTable().constFind(id);
    if (command != ToolCommandTable().cend())
        (*command)(this, id);
}

// ---------------------------------------------------------------------------------------------
// The commands of more than one step.

// The kind of item the next drag draws; its switch alone of the insert group is on.
void frmDesign::ChooseInsertKind(ItemKind kind) {
    for (ItemKind each : {kKindNone, kKindLabel, kKindData, kKindLine, kKindSquare, kKindPic, kKindCir})
        SetToolState(QStringLiteral("IDM_MNUINSCTRL") + QString::number(each), each == kind ? 1 : 0);
    DesignerState::InsertKind = static_cast<qint16>(kind);
}

// A tool bar is shown exactly while its switch is on.
void frmDesign::SwitchToolbar(const QString& id) {
    for (int bar = 0; bar < basMenuStatus::BarNames().size(); ++bar)
        if (basMenuStatus::BarSwitchId(bar) == id)
            ssActTlb->SetBarVisible(basMenuStatus::BarNames()[bar], ToolState(id) == 1);
}

// The captions of the tool bars' buttons, shown while the switch is on.
void frmDesign::ShowToolCaptions(const QString& id) {
    ssActTlb->SetRedraw(false);
    ssActTlb->SetButtonCaptions(ToolState(id) == 1);
    ssActTlb->SetRedraw(true);
}

// The Delete key the command sends reaches the window one turn of the event loop later.
void frmDesign::DeleteAsKey() {
    QTimer::singleShot(0, this, [this] { DeleteCommand(); });
}

// The layout's name is edited in the property window, with nothing of the page selected.
void frmDesign::RenameLayout() {
    basSelectControl::ClearContolSelectAll(CurrentLayoutName, CurrentPage());
    basCtrlForm::ShowPropertyForm();
    if (property_)
        property_->EditGrid_LayoutName();
    LayoutChanged = true;
}

void frmDesign::ShowMovePalette() {
    if (!moveBar_) {
        moveBar_ = new frmMoveBar(this);
        basCtrlForm::SetLibraryWindowTag(moveBar_, QString());
    }
    DialogHelpers::ShowModeless(moveBar_, this);
}

void frmDesign::AlignCommand(void (frmDesign::*align)()) {
    (this->*align)();
    LayoutChanged = true;
}

// A menu switch and its button of the small tool bar are one switch: the button takes the menu's
// state and acts as if clicked.
void frmDesign::FollowMenuSwitch(const QString& id, const QString& buttonKey) {
    if (QAction* button = TlbButton(buttonKey))
        button->setChecked(ToolState(id) == 1);
    tlb_ButtonClick(buttonKey);
}

// Bold, italic or underline of the selection, as its switch now stands.
void frmDesign::SwitchToolFont(const QString& id) { ChangeToolFont(id, QString::number(ToolState(id))); }

// The font size one point up (step 1) or down (-1), between 2 and 72 points.
void frmDesign::StepFontSize(int step) {
    bool ok = false;
    const double read = ToolText(QStringLiteral("IDM_FONTSIZE")).trimmed().toDouble(&ok);
    const int size = ok ? static_cast<int>(std::nearbyint(read)) : 0;
    const int next = step > 0 ? (size > 71 ? 72 : size + 1) : std::max(2, size - 1);
    if (CommandTool* field = ssActTlb->Tool(QStringLiteral("IDM_FONTSIZE")))
        field->SetText(QString::number(next));
    ChangeToolFont(QStringLiteral("IDM_FONTSIZE"), QString::number(next));
}

void frmDesign::tlb_ButtonClick(const QString& key) {
    QCoreApplication::processEvents();
    if (key == QLatin1String("close")) {
        CloseDesign();
    } else if (key == QLatin1String("labeledit")) {
        const bool on = TlbButton(key) && TlbButton(key)->isChecked();
        directLabelEdit_ = on;
        if (!on)
            txtLabelEdit->hide();
        SetToolState(QStringLiteral("IDM_MNUFMTLABEL"), on ? 1 : 0);
    } else if (key == QLatin1String("picview")) {
        Repaint();
        SetToolState(QStringLiteral("IDM_MNUFMTVIEWPIC"), PictureShown() ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// The tool fields: a text typed is taken when the field is left or Enter is pressed.

void frmDesign::ToolFieldLeft(const QString& id) {
    if (!fieldTexts_.contains(QStringLiteral("#pending")))
        return;
    fieldTexts_.remove(QStringLiteral("#pending"));
    CommandTool* tool = ssActTlb->Tool(id);
    if (!tool)
        return;
    static const QStringList positions = {QStringLiteral("IDM_MNUCTRLX"), QStringLiteral("IDM_MNUCTRLY"),
                                          QStringLiteral("IDM_MNUCTRLW"), QStringLiteral("IDM_MNUCTRLH")};
    if (id == QLatin1String("IDM_MNUFMTZOOM"))
        ZoomFieldLeft(*tool);
    else if (id == QLatin1String("IDM_FONTSIZE"))
        FontSizeFieldLeft(*tool);
    else if (positions.contains(id))
        PositionFieldLeft(*tool, static_cast<int>(positions.indexOf(id)));
}

// A field's text that is refused: the user is told why, and the field gets back the text it had
// when it got the focus.
void frmDesign::RefuseFieldText(CommandTool& tool, const QString& message, const QString& title) {
    const QString saved = fieldTexts_.value(tool.Id());
    MsgBox::Show(message, MsgBox::vbExclamation, title, this);
    tool.SetText(saved);
}

// The view zoom, 75 to 500 percent, typed with or without its percent sign.
void frmDesign::ZoomFieldLeft(CommandTool& tool) {
    const QString caption = CommandTool::PlainCaption(tool.Caption());
    const QString value = tool.Text().trimmed();
    double percent = 0;
    if (value.isEmpty())
        return RefuseFieldText(tool, QStringLiteral("数値を入力してください。"), caption);
    if (!IsNumber(value, percent)) {
        if (!value.endsWith(QLatin1Char('%')) || !IsNumber(value.left(value.size() - 1), percent))
            return RefuseFieldText(tool, QStringLiteral("数値を入力してください。"), caption);
    }
    if (percent < 75 || percent > 500)
        return RefuseFieldText(tool, QStringLiteral("75 ～ 500%の間で入力してください"), caption);
    const int whole = static_cast<int>(std::nearbyint(percent));
    tool.SetText((value.endsWith(QLatin1Char('%')) ? value.left(value.size() - 1) : value) + QStringLiteral("%"));
    ViewZoom(whole);
    LayoutChanged = true;
}

// The font size of the selection, as the font list would give it.
void frmDesign::FontSizeFieldLeft(CommandTool& tool) {
    const QString text = tool.Text();
    double size = 0;
    if (!IsNumber(text, size)) {
        RefuseFieldText(tool, QStringLiteral("数値を入力してください。"), QStringLiteral("フォントサイズ"));
    } else {
        IsNumber(text.left(6), size);
        const float applied = basChangeFont::FontSizeOf(size);
        tool.SetText(QString::number(static_cast<double>(applied)));
        basChangeFont::ChangeData_FontSize(applied);
        Repaint();
        if (DesignerState::PropertyWindowShown)
            ChangePropertyDt(PropertyId::FontSize, QString::number(static_cast<double>(applied)));
    }
    LayoutChanged = true;
}

// A position or size in centimetres (field 0 X, 1 Y, 2 width, 3 height): a line takes them as its two
// ends, any other item as its box. The field and the property window then show what the item took.
void frmDesign::PositionFieldLeft(CommandTool& tool, int field) {
    const QString caption = CommandTool::PlainCaption(tool.Caption());
    double value = 0;
    if (!IsNumber(tool.Text(), value)) {
        RefuseFieldText(tool, QStringLiteral("数値を入力してください。"), caption);
        LayoutChanged = true;
        return;
    }
    const ItemRef item = DesignerState::CurrentItem;
    const bool line = item.Kind() == kKindLine;
    if (!ApplyPositionField(line, field, value * kTwipsPerCm)) {
        RefuseFieldText(tool,
                        line && field == 2 ? QStringLiteral("シートをはみ出すコントロールが在るので変更できません")
                                           : QStringLiteral("入力した値が不正です。適切な値を入力してください"),
                        caption);
        LayoutChanged = true;
        return;
    }
    Repaint();
    ShowPositionField(tool, item, field);
    LayoutChanged = true;
}

// False when the selection's bounds refused the value.
bool frmDesign::ApplyPositionField(bool line, int field, double twips) {
    if (line) {
        const float v = static_cast<float>(twips);
        return field == 0   ? basChangeRect::ChangeData_PosX1(v)
               : field == 1 ? basChangeRect::ChangeData_PosY1(v)
               : field == 2 ? basChangeRect::ChangeData_PosX2(v)
                            : basChangeRect::ChangeData_PosY2(v);
    }
    const qint32 v = Whole(twips);
    return field == 0   ? basChangeRect::ChangeData_Left(v)
           : field == 1 ? basChangeRect::ChangeData_Top(v)
           : field == 2 ? basChangeRect::ChangeData_Right(v)
                        : basChangeRect::ChangeData_Bottom(v);
}

void frmDesign::ShowPositionField(CommandTool& tool, const ItemRef& item, int field) {
    const bool line = item.Kind() == kKindLine;
    QString shown;
    if (auto l = item.Line()) {
        const qint32 values[] = {l->x1(), l->y1(), l->x2(), l->y2()};
        shown = Centimetres(values[field]);
    } else if (item) {
        const qint32 values[] = {item.Left(), item.Top(), item.Width(), item.Height()};
        shown = Centimetres(values[field]);
    }
    if (shown.isEmpty())
        return;
    tool.SetText(shown);
    if (DesignerState::PropertyWindowShown) {
        static const PropertyId lineRows[] = {PropertyId::X1, PropertyId::Y1, PropertyId::X2, PropertyId::Y2};
        static const PropertyId boxRows[] = {PropertyId::Left, PropertyId::Top, PropertyId::Width, PropertyId::Height};
        ChangePropertyDt(line ? lineRows[field] : boxRows[field], shown);
    }
}

void frmDesign::ChangeToolFont(const QString& id, const QString& value) {
    if (!DesignerState::ActiveDesigner || toolbarFill_)
        return;
    if (id == QLatin1String("IDM_FONT")) {
        basChangeFont::ChangeData_FontName(value);
        Repaint();
        if (DesignerState::PropertyWindowShown)
            ChangePropertyDt(PropertyId::FontName, value);
    } else if (id == QLatin1String("IDM_FONTSIZE")) {
        basChangeFont::ChangeData_FontSize(static_cast<float>(value.trimmed().toDouble()));
        Repaint();
        if (DesignerState::PropertyWindowShown)
            ChangePropertyDt(PropertyId::FontSize, value);
    } else {
        const bool on = value == QLatin1String("1");
        if (id == QLatin1String("IDM_BOLD"))
            basChangeFont::ChangeData_FontBold(on);
        else if (id == QLatin1String("IDM_ITALIC"))
            basChangeFont::ChangeData_FontItalic(on);
        else if (id == QLatin1String("IDM_UNDERLINE"))
            basChangeFont::ChangeData_FontUnderLine(on);
        else
            return;
        Repaint();
        if (DesignerState::PropertyWindowShown) {
            const PropertyId row = id == QLatin1String("IDM_BOLD")     ? PropertyId::FontBold
                                   : id == QLatin1String("IDM_ITALIC") ? PropertyId::FontItalic
                                                                       : PropertyId::FontUnderline;
            ChangePropertyDt(row, on ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    LayoutChanged = true;
}

void frmDesign::ChangePropertyDt(PropertyId id, const QString& value) {
    if (property_)
        property_->SetRowValue(id, value);
}

}  // namespace DvLBL2
