/*
 * Turns a stored comma-separated font setting into a font and colour, applies them to a caption
 * and gives a box's content back as RTF. ChangeRichProperty reads through GetRegFontSetting, which
 * leaves the splitting to ParseFontSetting, and falls back to the default text when that fails.
 * GetRichText works through one static box, so its earlier content is lost when another box is
 * passed.
 */
#include "xmltools/photoimport/mdlRichText.h"

#include "common/basRegCtrl2.h"

#include <QStringList>

namespace DvXMLD2 {

namespace {

const QString kPhotoProductKey = QStringLiteral("Imvara\\4.0");
const QString kPrintSection = QStringLiteral("Print");

// Non-zero counts as true, so "1" and "-1" both do; value stays untouched when the text is no
// number.
bool NumberAsBool(const QString& text, bool* value) {
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (ok)
        *value = n != 0;
    return ok;
}

bool ParseFontSetting(const QString& text, PrintFont* font, quint32* colour) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 6)
        return false;
    font->name = parts[0];
    bool ok = false;
    const double size = parts[1].trimmed().toDouble(&ok);
    if (!ok)
        return false;
    font->size = size;
    if (!NumberAsBool(parts[2], &font->bold) || !NumberAsBool(parts[3], &font->italic) ||
        !NumberAsBool(parts[4], &font->underline))
        return false;
    // The colour is the rest after the fifth comma, a 32-bit number (negative ones wrap).
    const qlonglong c = parts.mid(5).join(QLatin1Char(',')).trimmed().toLongLong(&ok);
    // The range spans signed and unsigned 32-bit values: -1 is accepted and becomes 4294967295.
    if (!ok || c < -2147483648LL || c > 4294967295LL)
        return false;
    *colour = quint32(c);
    return true;
}

}  // namespace

bool GetRegFontSetting(PrintFont* font, quint32* colour, int id, int type) {
    if (type != 0 && type != 1)
        return false;
    PrintFont local;
    quint32 localColour = 0;
    if (!font)
        font = &local;
    if (!colour)
        colour = &localColour;
    // Id 7 with type 1 gives "7PrtFontB".
    const QString name = QString::number(id) + (type == 0 ? QStringLiteral("PrtFontA") : QStringLiteral("PrtFontB"));
    const QString text =
        basRegCtrl2::GetRegSetting(kPhotoProductKey, kPrintSection, name, kDefaultPrintFont).toString();
    return ParseFontSetting(text, font, colour);
}

void ChangeRichProperty(RichTextBox* box, int id, int type, const QString& text) {
    if (!box)
        return;
    PrintFont font;
    quint32 colour = 0;
    if (!GetRegFontSetting(&font, &colour, id, type)) {
        // A failed read may have filled the name or size already, so both outputs start afresh.
        font = PrintFont();
        colour = 0;
        ParseFontSetting(kDefaultPrintFont, &font, &colour);
    }
    box->SetText(text);
    box->SetSelFont(font, colour);
}

namespace mdlRichText {

RichTextBox* GetRichTextBox() {
    // The static keeps ownership; callers must not delete the box.
    static RichTextBox shared;
    return &shared;
}

QString GetRichText(RichTextBox* box) {
    if (!box)
        return QString();
    RichTextBox* shared = GetRichTextBox();
    if (shared != box)
        shared->CopyFrom(*box);
    return shared->TextRTF();
}

}  // namespace mdlRichText

}  // namespace DvXMLD2
