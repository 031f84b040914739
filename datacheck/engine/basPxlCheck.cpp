#include "datacheck/engine/basPxlCheck.h"

#include "datacheck/engine/ImageControl.h"

#include <initializer_list>

namespace DvDCD2::basPxlCheck {

QString GetImageFormatName(qint32 formatCode) {
    struct Row {
        std::initializer_list<int> codes;
        const char* name;
    };
    static const Row rows[] = {
        {{5, 10, 21, 23, 96, 97, 98, 101}, "JPEG 形式"},
        {{3, 11, 22, 24, 25, 85, 93}, "TIFF 形式"},
        {{27}, "TIFF (G3-1) 形式"},
        {{28}, "TIFF (G3-2) 形式"},
        {{29}, "TIFF (G4) 形式"},
        {{17, 86, 94}, "TIFF 形式 (LZW 圧縮)"},
        {{87, 88, 95}, "TIFF 形式 (PackBits 圧縮)"},
        {{6, 14, 74, 84}, "ビットマップ 形式"},
        {{75}, "PNG 形式"},
        {{2}, "GIF (LZW 圧縮) 形式"},
        {{91}, "アイコン 形式"},
        {{92}, "カーソル 形式"},
        {{59}, "AVI 形式"},
        {{57, 80, 81, 82, 83}, "Kodak 形式"},
        {{15}, "Windows メタファイル 形式"},
        {{116}, "拡張メタファイル 形式"},
        {{58}, "DXF 形式"},
        {{56}, "MacPict 形式"},
        {{51}, "Mac Paint 形式"},
        {{53}, "Microsoft Paint 形式"},
        {{66}, "FAX (G3-1) 形式"},
        {{67}, "FAX (G3-2) 形式"},
        {{68}, "FAX (G4) 形式"},
        {{69}, "Winfax (G3-1) 形式"},
        {{70}, "Winfax (G4) 形式"},
        {{71, 77}, "IOCA (G3-1) 形式"},
        {{72, 78}, "IOCA (G3-2) 形式"},
        {{73, 79}, "IOCA (G4) 形式"},
        {{50}, "CALS Raster 形式"},
        {{99}, "Microsoft FAX 形式"},
        {{121}, "1 ビット tiled fax 形式"},
    };
    for (const Row& row : rows) {
        for (int code : row.codes) {
            if (code == formatCode)
                return QString::fromUtf8(row.name);
        }
    }
    return QString();
}

double GetPixelCount(const ImageControl* control) {
    if (!control || control->Bitmap() == 0)
        return 0;
    double pixels = 0;
    switch (control->ScaleMode()) {
    case ImageControl::ScaleTwips: {
        const double tx = ImageControl::TwipsPerPixel(true);
        const double ty = ImageControl::TwipsPerPixel(false);
        if (tx <= 0 || ty <= 0)
            return 0;
        pixels = (control->BitmapWidth() / tx) * (control->BitmapHeight() / ty);
        break;
    }
    case ImageControl::ScalePixels: pixels = control->BitmapWidth() * control->BitmapHeight(); break;
    default: return 0;
    }
    return pixels / 10000.0;
}

}  // namespace DvDCD2::basPxlCheck
