#include "common/TypedCode.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace TypedCode {

QVBoxLayout* MakeLine(QWidget* parent, const QString& text, QLabel*& label, QLineEdit*& edit) {
    auto* line = new QVBoxLayout;
    line->setSpacing(2);
    label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblTyped"));
    edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("txtCode"));
    label->setBuddy(edit);
    line->addWidget(label);
    line->addWidget(edit);
    return line;
}

QString LineText(const QString& typedLabel, bool listEmpty, const QString& listName) {
    if (!listEmpty)
        return typedLabel;
    QString what = typedLabel;
    what.remove(QStringLiteral("一覧にない")).remove(QStringLiteral("(&T):"));
    return QStringLiteral("一覧が空です（") + listName + QStringLiteral("）。") + what +
           QStringLiteral("を入力してください(&T):");
}

QString DigitsMessage(const QString& text, int digits, const QString& what) {
    static const QRegularExpression form(QStringLiteral("^[0-9]+$"));
    if (text.size() == digits && form.match(text).hasMatch())
        return QString();
    return what + QStringLiteral("は半角数字 %1 桁で入力してください。").arg(digits);
}

QString OrdererMessage(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,10}$"));
    return form.match(text).hasMatch() ? QString() : QStringLiteral("発注者コードは半角数字で入力してください。");
}

}  // namespace TypedCode
