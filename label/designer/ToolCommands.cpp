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

}  // namespace

void frmDesign::ssActTlb_ToolClick(const QString& id) {
    if (id.startsWith(QLatin1String("IDM_MNUINSCTRL")) && id.size() > 14) {
        bool ok = false;
        const int kind = id.mid(14).toInt(&ok);
        if (!ok)
            return;
        for (const char* other : {"IDM_MNUINSCTRL0", "IDM_MNUINSCTRL1", "IDM_MNUINSCTRL2", "IDM_MNUINSCTRL3",
                                  "IDM_MNUINSCTRL4", "IDM_MNUINSCTRL7", "IDM_MNUINSCTRL8"})
            SetToolState(QString::fromLatin1(other), QString::fromLatin1(other) == id ? 1 : 0);
        DesignerState::InsertKind = static_cast<qint16>(kind);
        return;
    }
    if (id.startsWith(QLatin1String("IDM_MNUTLB"))) {
        const int index = id.mid(10).toInt();
        ssActTlb->SetBarVisible(basMenuStatus::BarNames().value(index), ToolState(id) == 1);
        return;
    }
    if (id == QLatin1String("IDM_MNUFILENEW"))
        mnuStyleNew_Click(true);
    else if (id == QLatin1String("IDM_MNUFILEOPEN"))
        mnuSelectLayout_Click();
    else if (id == QLatin1String("IDM_MNUFILEOVWRITE"))
        mnuStyleOverWrite_Click();
    else if (id == QLatin1String("IDM_MNUFILEREFER"))
        mnuStyleRefer_Click();
    else if (id == QLatin1String("IDM_MNUFILEPRTPOS"))
        mnuFilePrtPos_Click();
    else if (id == QLatin1String("IDM_MNUFILEPREV"))
        mnuFilePreview_Click();
    else if (id == QLatin1String("IDM_MNUFILEPRINT"))
        mnuFilePrint_Click();
    else if (id == QLatin1String("IDM_MNUFILEEXIT"))
        close();
    else if (id == QLatin1String("IDM_MNUEDITUNDO"))
        fncUndo();
    else if (id == QLatin1String("IDM_MNUEDITCUT") || id == QLatin1String("IDM_MNUPOPCUT"))
        QueueEditCommand(0);
    else if (id == QLatin1String("IDM_MNUEDITCOPY") || id == QLatin1String("IDM_MNUPOPCOPY"))
        QueueEditCommand(1);
    else if (id == QLatin1String("IDM_MNUEDITPASTE") || id == QLatin1String("IDM_MNUPOPPASTE"))
        QueueEditCommand(2);
    else if (id == QLatin1String("IDM_MNUEDITALL"))
        QueueEditCommand(5);
    else if (id == QLatin1String("IDM_MNUEDITDEL") || id == QLatin1String("IDM_MNUPOPDEL"))
        // The Delete key the command sends reaches the window one turn of the event loop later.
        QTimer::singleShot(0, this, [this] { DeleteCommand(); });
    else if (id == QLatin1String("IDM_MNUEDITFUKUSHA")) {
        frmFukusha dialog(this);
        DialogHelpers::ShowModal(&dialog, this);
    } else if (id == QLatin1String("IDM_MNUEDITSHEET")) {
        basSelectControl::ClearContolSelectAll(CurrentLayoutName, CurrentPage());
        basCtrlForm::ShowPropertyForm();
        if (property_)
            property_->EditGrid_LayoutName();
        LayoutChanged = true;
    } else if (id == QLatin1String("IDM_MNUVIEWPRO"))
        basCtrlForm::ShowPropertyForm();
    else if (id == QLatin1String("IDM_MNUVIEWMOVETOOL")) {
        if (!moveBar_) {
            moveBar_ = new frmMoveBar(this);
            basCtrlForm::SetLibraryWindowTag(moveBar_, QString());
        }
        DialogHelpers::ShowModeless(moveBar_, this);
    } else if (id == QLatin1String("IDM_MNUVIEWZOOM")) {
        frmViewZoom dialog(this);
        DialogHelpers::ShowModal(&dialog, this);
    } else if (id == QLatin1String("IDM_MNUVIEWTLBC")) {
        ssActTlb->SetRedraw(false);
        ssActTlb->SetButtonCaptions(ToolState(id) == 1);
        ssActTlb->SetRedraw(true);
    } else if (id == QLatin1String("IDM_MNUINSBACKGR"))
        mnuInsertPicture_Click();
    else if (id == QLatin1String("IDM_MNUALIGNL") || id == QLatin1String("IDM_MNUALIGNR") ||
             id == QLatin1String("IDM_MNUALIGNT") || id == QLatin1String("IDM_MNUALIGNB")) {
        const QChar which = id.back();
        if (which == QLatin1Char('L'))
            fncAlignLeft();
        else if (which == QLatin1Char('R'))
            fncAlignRight();
        else if (which == QLatin1Char('T'))
            fncAlignTop();
        else
            fncAlignBottom();
        LayoutChanged = true;
    } else if (id == QLatin1String("IDM_MNUORDERFRONT"))
        ChangeZOrder(0);
    else if (id == QLatin1String("IDM_MNUORDERBACK"))
        ChangeZOrder(1);
    else if (id == QLatin1String("IDM_MNUFMTLABEL")) {
        if (QAction* button = TlbButton(QStringLiteral("labeledit")))
            button->setChecked(ToolState(id) == 1);
        tlb_ButtonClick(QStringLiteral("labeledit"));
    } else if (id == QLatin1String("IDM_MNUFMTVIEWPIC")) {
        if (QAction* button = TlbButton(QStringLiteral("picview")))
            button->setChecked(ToolState(id) == 1);
        tlb_ButtonClick(QStringLiteral("picview"));
    } else if (id == QLatin1String("IDM_MNUFMTPIC")) {
        frmPictureProperty dialog(this);
        DialogHelpers::ShowModal(&dialog, this);
        Repaint();
    } else if (id == QLatin1String("IDM_MNUFMTROCK")) {
        DesignerState::ControlLock = ToolState(id) == 1;
        Repaint();
    } else if (id == QLatin1String("IDM_MNUTOOLKOJI")) {
        frmKojiInfo dialog(this);
        DialogHelpers::ShowModal(&dialog, this);
        activateWindow();
    } else if (id == QLatin1String("IDM_MNUTOOLOPT")) {
        frmOption dialog(this);
        DialogHelpers::ShowModal(&dialog, this);
        activateWindow();
    } else if (id == QLatin1String("IDM_MNUHELPTOPIC"))
        mdlHelpDvLBL2::ShowHelpContext(this, 400);
    else if (id == QLatin1String("IDM_BOLD") || id == QLatin1String("IDM_ITALIC") ||
             id == QLatin1String("IDM_UNDERLINE"))
        ChangeToolFont(id, QString::number(ToolState(id)));
    else if (id == QLatin1String("IDM_MNUFONTZOOM0") || id == QLatin1String("IDM_MNUFONTZOOM1")) {
        bool ok = false;
        const double read = ToolText(QStringLiteral("IDM_FONTSIZE")).trimmed().toDouble(&ok);
        const int size = ok ? static_cast<int>(std::nearbyint(read)) : 0;
        int next;
        if (id.endsWith(QLatin1Char('0')))
            next = size > 71 ? 72 : size + 1;
        else
            next = std::max(2, size - 1);
        if (CommandTool* field = ssActTlb->Tool(QStringLiteral("IDM_FONTSIZE")))
            field->SetText(QString::number(next));
        ChangeToolFont(QStringLiteral("IDM_FONTSIZE"), QString::number(next));
    }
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
// The tool fields.

void frmDesign::ToolFieldLeft(const QString& id) {
    if (!fieldTexts_.contains(QStringLiteral("#pending")))
        return;
    fieldTexts_.remove(QStringLiteral("#pending"));
    CommandTool* tool = ssActTlb->Tool(id);
    if (!tool)
        return;
    const QString saved = fieldTexts_.value(id);
    const QString text = tool->Text();
    auto restore = [&](const QString& message, const QString& title) {
        MsgBox::Show(message, MsgBox::vbExclamation, title, this);
        tool->SetText(saved);
    };
    const QString caption = CommandTool::PlainCaption(tool->Caption());
    if (id == QLatin1String("IDM_MNUFMTZOOM")) {
        QString value = text.trimmed();
        double percent = 0;
        if (value.isEmpty())
            return restore(QStringLiteral("数値を入力してください。"), caption);
        if (!IsNumber(value, percent)) {
            if (!value.endsWith(QLatin1Char('%')) || !IsNumber(value.left(value.size() - 1), percent))
                return restore(QStringLiteral("数値を入力してください。"), caption);
        }
        if (percent < 75 || percent > 500)
            return restore(QStringLiteral("75 ～ 500%の間で入力してください"), caption);
        const int whole = static_cast<int>(std::nearbyint(percent));
        tool->SetText((value.endsWith(QLatin1Char('%')) ? value.left(value.size() - 1) : value) + QStringLiteral("%"));
        ViewZoom(whole);
        LayoutChanged = true;
        return;
    }
    if (id == QLatin1String("IDM_FONTSIZE")) {
        double size = 0;
        if (!IsNumber(text, size)) {
            restore(QStringLiteral("数値を入力してください。"), QStringLiteral("フォントサイズ"));
        } else {
            IsNumber(text.left(6), size);
            const float applied = basChangeFont::FontSizeOf(size);
            tool->SetText(QString::number(static_cast<double>(applied)));
            basChangeFont::ChangeData_FontSize(applied);
            Repaint();
            if (DesignerState::PropertyWindowShown)
                ChangePropertyDt(PropertyId::FontSize, QString::number(static_cast<double>(applied)));
        }
        LayoutChanged = true;
        return;
    }
    static const QStringList positions = {QStringLiteral("IDM_MNUCTRLX"), QStringLiteral("IDM_MNUCTRLY"),
                                          QStringLiteral("IDM_MNUCTRLW"), QStringLiteral("IDM_MNUCTRLH")};
    const int field = static_cast<int>(positions.indexOf(id));
    if (field < 0)
        return;
    double value = 0;
    if (!IsNumber(text, value)) {
        restore(QStringLiteral("数値を入力してください。"), caption);
        LayoutChanged = true;
        return;
    }
    const ItemRef item = DesignerState::CurrentItem;
    const bool line = item.Kind() == kKindLine;
    bool applied;
    const double twips = value * 567;
    if (line) {
        const float v = static_cast<float>(twips);
        applied = field == 0   ? basChangeRect::ChangeData_PosX1(v)
                  : field == 1 ? basChangeRect::ChangeData_PosY1(v)
                  : field == 2 ? basChangeRect::ChangeData_PosX2(v)
                               : basChangeRect::ChangeData_PosY2(v);
    } else {
        const qint32 v = static_cast<qint32>(std::nearbyint(twips));
        applied = field == 0   ? basChangeRect::ChangeData_Left(v)
                  : field == 1 ? basChangeRect::ChangeData_Top(v)
                  : field == 2 ? basChangeRect::ChangeData_Right(v)
                               : basChangeRect::ChangeData_Bottom(v);
    }
    if (!applied) {
        restore(line && field == 2 ? QStringLiteral("シートをはみ出すコントロールが在るので変更できません")
                                   : QStringLiteral("入力した値が不正です。適切な値を入力してください"),
                caption);
        LayoutChanged = true;
        return;
    }
    Repaint();
    QString shown;
    if (auto l = item.Line()) {
        const qint32 values[] = {l->x1(), l->y1(), l->x2(), l->y2()};
        shown = Centimetres(values[field]);
    } else if (item) {
        const qint32 values[] = {item.Left(), item.Top(), item.Width(), item.Height()};
        shown = Centimetres(values[field]);
    }
    if (!shown.isEmpty())
        tool->SetText(shown);
    if (DesignerState::PropertyWindowShown && !shown.isEmpty()) {
        static const PropertyId lineRows[] = {PropertyId::X1, PropertyId::Y1, PropertyId::X2, PropertyId::Y2};
        static const PropertyId boxRows[] = {PropertyId::Left, PropertyId::Top, PropertyId::Width, PropertyId::Height};
        ChangePropertyDt(line ? lineRows[field] : boxRows[field], shown);
    }
    LayoutChanged = true;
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
