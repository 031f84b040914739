#include "label/state/DesignerPictures.h"

#include "platform/ui/ImageList.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>
#include <QStyle>

namespace DvLBL2::DesignerPictures {

namespace {

// A 16-pixel picture with a short text or a shape drawn in dark grey.
QIcon Glyph(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    draw(p);
    return QIcon(pixmap);
}

QIcon Letter(const QString& text, bool bold = false, bool italic = false, bool underline = false) {
    return Glyph([=](QPainter& p) {
        QFont font = p.font();
        font.setPixelSize(12);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
    });
}

QIcon Standard(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

QIcon AlignGlyph(int edge) {
    return Glyph([edge](QPainter& p) {
        const bool vertical = edge < 2;
        const int at = edge % 2 == 0 ? 2 : 13;
        if (vertical)
            p.drawLine(at, 1, at, 14);
        else
            p.drawLine(1, at, 14, at);
        p.setBrush(QColor(120, 120, 200));
        if (vertical) {
            p.drawRect(edge == 0 ? 3 : 5, 3, 8, 3);
            p.drawRect(edge == 0 ? 3 : 8, 9, 5, 3);
        } else {
            p.drawRect(3, edge == 2 ? 3 : 5, 3, 8);
            p.drawRect(9, edge == 2 ? 3 : 8, 3, 5);
        }
    });
}

QPixmap ArrowPixmap(int direction, bool pressed) {
    QPixmap pixmap(24, 24);
    pixmap.fill(pressed ? QColor(200, 200, 200) : QColor(235, 235, 235));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? QColor(0, 0, 160) : QColor(60, 60, 60));
    QPolygon shape;
    switch (direction) {
    case 0: shape << QPoint(12, 4) << QPoint(20, 18) << QPoint(4, 18); break;
    case 1: shape << QPoint(12, 20) << QPoint(20, 6) << QPoint(4, 6); break;
    case 2: shape << QPoint(4, 12) << QPoint(18, 4) << QPoint(18, 20); break;
    default: shape << QPoint(20, 12) << QPoint(6, 4) << QPoint(6, 20); break;
    }
    p.drawPolygon(shape);
    return pixmap;
}

}  // namespace

ImageList* ToolIcons() {
    static ImageList* list = [] {
        auto* l = new ImageList(qApp);
        l->Add(QStringLiteral("IDM_MNUFILENEW"), Standard(QStyle::SP_FileIcon));
        l->Add(QStringLiteral("IDM_MNUFILEOPEN"), Standard(QStyle::SP_DialogOpenButton));
        l->Add(QStringLiteral("IDM_MNUFILEOVWRITE"), Standard(QStyle::SP_DialogSaveButton));
        l->Add(QStringLiteral("IDM_MNUFILEPRINT"), Letter(QStringLiteral("P")));
        l->Add(QStringLiteral("IDM_MNUFILEPREV"), Standard(QStyle::SP_FileDialogContentsView));
        l->Add(QStringLiteral("IDM_MNUEDITUNDO"), Standard(QStyle::SP_ArrowBack));
        l->Add(QStringLiteral("IDM_MNUEDITCUT"), Letter(QStringLiteral("✂")));
        l->Add(QStringLiteral("IDM_MNUEDITCOPY"), Letter(QStringLiteral("⧉")));
        l->Add(QStringLiteral("IDM_MNUEDITPASTE"), Letter(QStringLiteral("▤")));
        l->Add(QStringLiteral("IDM_MNUEDITDEL"), Standard(QStyle::SP_DialogDiscardButton));
        l->Add(QStringLiteral("IDM_MNUVIEWPRO"), Standard(QStyle::SP_FileDialogDetailedView));
        l->Add(QStringLiteral("IDM_BOLD"), Letter(QStringLiteral("B"), true));
        l->Add(QStringLiteral("IDM_ITALIC"), Letter(QStringLiteral("I"), false, true));
        l->Add(QStringLiteral("IDM_UNDERLINE"), Letter(QStringLiteral("U"), false, false, true));
        l->Add(QStringLiteral("IDM_FONT"), Letter(QStringLiteral("F")));
        l->Add(QStringLiteral("IDM_FONTSIZE"), Letter(QStringLiteral("S")));
        l->Add(QStringLiteral("IDM_MNUFONTZOOM0"), Letter(QStringLiteral("A+")));
        l->Add(QStringLiteral("IDM_MNUFONTZOOM1"), Letter(QStringLiteral("A-")));
        l->Add(QStringLiteral("IDM_MNUORDERFRONT"), Standard(QStyle::SP_ArrowUp));
        l->Add(QStringLiteral("IDM_MNUORDERBACK"), Standard(QStyle::SP_ArrowDown));
        l->Add(QStringLiteral("IDM_MNUALIGNL"), AlignGlyph(0));
        l->Add(QStringLiteral("IDM_MNUALIGNR"), AlignGlyph(1));
        l->Add(QStringLiteral("IDM_MNUALIGNT"), AlignGlyph(2));
        l->Add(QStringLiteral("IDM_MNUALIGNB"), AlignGlyph(3));
        l->Add(QStringLiteral("IDM_MNUVIEWMOVETOOL"), Letter(QStringLiteral("✥")));
        l->Add(QStringLiteral("IDM_MNUINSCTRL0"), Letter(QStringLiteral("↖")));
        l->Add(QStringLiteral("IDM_MNUINSCTRL1"), Letter(QStringLiteral("A")));
        l->Add(QStringLiteral("IDM_MNUINSCTRL2"), Letter(QStringLiteral("ab")));
        l->Add(QStringLiteral("IDM_MNUINSCTRL3"), Glyph([](QPainter& p) { p.drawLine(2, 13, 13, 2); }));
        l->Add(QStringLiteral("IDM_MNUINSCTRL4"), Glyph([](QPainter& p) { p.drawRect(2, 3, 11, 9); }));
        l->Add(QStringLiteral("IDM_MNUINSCTRL7"), Standard(QStyle::SP_DesktopIcon));
        l->Add(QStringLiteral("IDM_MNUINSCTRL8"), Glyph([](QPainter& p) { p.drawArc(2, 2, 12, 12, 0, 180 * 16); }));
        l->Add(QStringLiteral("IDM_MNUINSBACKGR"), Standard(QStyle::SP_DirIcon));
        l->Add(QStringLiteral("IDM_MNUFMTPIC"), Letter(QStringLiteral("▣")));
        l->Add(QStringLiteral("IDM_MNUFMTVIEWPIC"), Letter(QStringLiteral("◩")));
        l->Add(QStringLiteral("IDM_MNUFMTLABEL"), Letter(QStringLiteral("✎")));
        l->Add(QStringLiteral("IDM_MNUTOOLKOJI"), Standard(QStyle::SP_FileDialogInfoView));
        l->Add(QStringLiteral("IDM_MNUHELPTOPIC"), Standard(QStyle::SP_DialogHelpButton));
        return l;
    }();
    return list;
}

ImageList* MainIcons() {
    static ImageList* list = [] {
        auto* l = new ImageList(qApp);
        l->Add(QStringLiteral("FORM"), Letter(QStringLiteral("◎")));
        l->Add(QStringLiteral("print"), Letter(QStringLiteral("P")));
        l->Add(QStringLiteral("prev"), Standard(QStyle::SP_FileDialogContentsView));
        l->Add(QStringLiteral("pageset"), Standard(QStyle::SP_FileDialogDetailedView));
        l->Add(QStringLiteral("close"), Standard(QStyle::SP_DialogCloseButton));
        l->Add(QStringLiteral("picview"), Letter(QStringLiteral("◩")));
        l->Add(QStringLiteral("labeledit"), Letter(QStringLiteral("✎")));
        l->Add(QStringLiteral("zoom0"), Letter(QStringLiteral("+")));
        l->Add(QStringLiteral("zoom1"), Letter(QStringLiteral("-")));
        for (int i = 0; i < 4; ++i)
            l->Add(QStringLiteral("page") + QString::number(i), Standard(i == 0   ? QStyle::SP_MediaSkipBackward
                                                                         : i == 1 ? QStyle::SP_MediaSeekBackward
                                                                         : i == 2 ? QStyle::SP_MediaSeekForward
                                                                                  : QStyle::SP_MediaSkipForward));
        l->Add(QStringLiteral("cd"), Glyph([](QPainter& p) {
                   p.drawEllipse(1, 1, 14, 14);
                   p.drawEllipse(6, 6, 4, 4);
               }));
        l->Add(QStringLiteral("mo"), Glyph([](QPainter& p) { p.drawRect(2, 1, 12, 14); }));
        l->Add(QStringLiteral("case"), Glyph([](QPainter& p) { p.drawRect(1, 2, 14, 12); }));
        return l;
    }();
    return list;
}

QCursor Pointer(const QString& key) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(12, 2, 12, 22);
    p.drawLine(2, 12, 22, 12);
    if (key == QLatin1String("MOVE_COPY")) {
        p.setBrush(Qt::white);
        p.drawRect(14, 14, 8, 8);
        p.drawLine(18, 15, 18, 21);
        p.drawLine(15, 18, 21, 18);
    } else if (key == QLatin1String("MOVE_LOCK")) {
        p.setBrush(QColor(255, 220, 120));
        p.drawRect(14, 16, 8, 6);
        p.setBrush(Qt::NoBrush);
        p.drawArc(15, 12, 6, 8, 0, 180 * 16);
    }
    return QCursor(pixmap, 12, 12);
}

QPixmap Arrow(const QString& key) {
    static const QStringList keys = {QStringLiteral("up"), QStringLiteral("dn"), QStringLiteral("lt"),
                                     QStringLiteral("rt")};
    const bool pressed = key.endsWith(QLatin1Char('2'));
    const int direction = static_cast<int>(keys.indexOf(pressed ? key.left(2) : key));
    return ArrowPixmap(direction < 0 ? 0 : direction, pressed);
}

}  // namespace DvLBL2::DesignerPictures
