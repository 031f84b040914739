#pragma once
// The hidden rich-text box of the photo import: one caption in one font and colour, written as RTF.
// It stands in for the rich-text control whose RTF text the photo product keeps beside each caption;
// only what the captions need is kept (the whole text in one font), so the RTF is always this:
//   {\rtf1\ansi\ansicpg932\deff0{\fonttbl{\f0\fnil\fcharset128 NAME;}}{\colortbl ;\redR\greenG\blueB;}
//   \pard\f0\fsN[\b][\i][\ul]\cf1 TEXT}
// with N twice the size in points, rounded; R, G, B the colour's low, middle and high byte. In NAME
// and TEXT "\", "{" and "}" get a backslash, CR LF is "\par ", other non-ASCII characters "\'xx" of
// their CP932 bytes and characters CP932 lacks "\uN?" (N the signed 16-bit code unit).
#include <QString>

namespace DvXMLD2 {

// A print font as the photo product stores it (name, size in points, styles).
struct PrintFont {
    QString name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class RichTextBox {
public:
    QString Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    // The whole text takes the font and colour (0x00BBGGRR).
    void SetSelFont(const PrintFont& font, quint32 colour) {
        m_font = font;
        m_colour = colour;
    }
    PrintFont SelFont() const { return m_font; }
    quint32 SelColor() const { return m_colour; }
    // The RTF text of the whole content.
    QString TextRTF() const;
    // Takes over another box's content (text, font and colour).
    void CopyFrom(const RichTextBox& other) { *this = other; }

private:
    QString m_text;
    PrintFont m_font;
    quint32 m_colour = 0;
};

// The RTF escaping of one text (NAME or TEXT above).
QString RtfEscape(const QString& text);

}  // namespace DvXMLD2
