#pragma once
// The font stored with text labels and data boxes (CFont), and the font description handed to the
// drawing primitives (CStdFont), which tells its listeners of every real change.
#include <QObject>
#include <QString>

namespace DvLBL2 {

class CFont {
public:
    qint32 Color = 0;  // 0x00BBGGRR
    bool Underline = false;
    bool Italic = false;
    bool Bold = false;
    float SIZE = 14.0f;  // points
    QString Name = QStringLiteral("ＭＳ 明朝");
};

class CStdFont : public QObject {
    Q_OBJECT
public:
    explicit CStdFont(QObject* parent = nullptr) : QObject(parent) {}

    bool Bold() const { return bold_; }
    qint16 Charset() const { return charset_; }
    bool Italic() const { return italic_; }
    QString Name() const { return name_; }
    // Points, held as a fixed-point value with four decimals.
    double SIZE() const { return static_cast<double>(size_) / 10000.0; }
    bool Strikethrough() const { return strikethrough_; }
    bool Underline() const { return underline_; }
    qint16 Weight() const { return weight_; }

    // Each write of a new value stores it and raises FontChanged with the property's name; writing
    // the value already held does nothing. Bold and Weight keep each other in step.
    void SetBold(bool value);
    void SetCharset(qint16 value);
    void SetItalic(bool value);
    void SetName(const QString& value);
    void SetSIZE(double points);
    void SetStrikethrough(bool value);
    void SetUnderline(bool value);
    void SetWeight(qint16 value);

signals:
    void FontChanged(const QString& PropertyName);

private:
    static qint16 GetWeight(bool bold) { return bold ? 700 : 400; }

    bool bold_ = false;
    qint16 charset_ = 1;
    bool italic_ = false;
    QString name_ = QStringLiteral("ＭＳ ゴシック");
    qint64 size_ = 100000;
    bool strikethrough_ = false;
    bool underline_ = false;
    qint16 weight_ = 400;
};

}  // namespace DvLBL2
