#pragma once
// The records of a style file, field by field in file order (little-endian, no padding): the sheet
// record of a layout, the page record, and one record per item kind with the shared box and font.
// Texts are CP932 with a 16-bit byte count; Booleans are shorts (0, -1); reals 32-bit floats.
#include <QByteArray>
#include <QString>

namespace DvLBL2 {

struct RectRecord {
    qint32 Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct FontRecord {
    QString Name;
    float SIZE = 0;
    qint16 Bold = 0, Italic = 0, Underline = 0;
    qint32 Color = 0;
};

struct SheetRecord {
    QString Name;
    qint32 SizeNo = 0, cx = 0, cy = 0;
    qint32 ShType = 0, PrtMode = 0, PrtPosiX = 0, PrtPosiY = 0, MainShNo = 0, MaxPage = 0;
    float MarginX = 0, MarginY = 0;
    qint32 PageRow = 0, Orientation = 0;
    QString Comment;
    QString PosName;
};

struct PageRecord {
    qint32 LblNum = 0, DtNum = 0, LinNum = 0, SquNum = 0;
    QString PicFilePath;
    float PicFileZoom = 0;
    qint32 PicFileOffX = 0, PicFileOffY = 0;
};

struct LabelRecord {
    qint32 prt = 0;
    QString Text;
    qint16 Equal = 0;
    quint8 Align = 0;
    qint16 WordWrap = 0;
    qint32 RowHeight = 0;
    quint8 BorderStyle = 0;
    RectRecord Box;
    FontRecord Font;
    qint32 BorderColor = 0;
};

struct DataRecord {
    qint32 prt = 0;
    quint8 shNo = 0;
    qint32 dtNo = 0, StartRow = 0;
    QString Text;
    qint16 Equal = 0;
    quint8 Align = 0;
    qint16 WordWrap = 0;
    qint32 RowHeight = 0;
    quint8 BorderStyle = 0;
    RectRecord Box;
    FontRecord Font;
    qint32 BorderColor = 0;
};

struct LineRecord {
    qint32 prt = 0;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    quint8 BorderStyle = 0, BorderWidth = 0;
    qint32 BorderColor = 0;
};

struct SquareRecord {
    qint32 prt = 0, Shape = 0;
    RectRecord Box;
    quint8 BorderStyle = 0, BorderWidth = 0;
    qint32 BorderColor = 0, Pattern = 0;
};

struct PicRecord {
    qint32 prt = 0;
    QByteArray Block;  // the picture block's bytes (empty: no picture)
    qint32 PicZoom = 0;
    RectRecord Box;
    quint8 BorderStyle = 0;
    qint32 BorderColor = 0;
};

struct CirRecord {
    qint32 prt = 0, rd = 0;
    RectRecord Box;
    float StAn = 0, EdAn = 0;
    quint8 BorderStyle = 0, BorderWidth = 0;
    qint32 BorderColor = 0, Pattern = 0;
};

}  // namespace DvLBL2
