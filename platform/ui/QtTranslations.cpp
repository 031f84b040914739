#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTranslations {

namespace {

// Qt's texts the system's Japanese catalogue leaves out (the file list's type column among them).
// Consulted after the catalogue, so that a newer catalogue's own texts win.
class RemainingJapaneseTexts : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
        (void)disambiguation;
        (void)n;
        return Texts().value(QString::fromLatin1(context) + QLatin1Char('\x04') + QString::fromLatin1(sourceText));
    }
    bool isEmpty() const override { return false; }

private:
    static const QHash<QString, QString>& Texts() {
        static const QHash<QString, QString> texts = [] {
            const char* const table[][3] = {
                {"QAbstractFileIconProvider", "Folder", "フォルダ"},
                {"QAbstractFileIconProvider", "Drive", "ドライブ"},
                {"QAbstractFileIconProvider", "File", "ファイル"},
                {"QAbstractFileIconProvider", "%1 File", "%1 ファイル"},
                {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
                {"QAbstractFileIconProvider", "Alias", "エイリアス"},
            };
            QHash<QString, QString> made;
            for (const auto& row : table)
                made.insert(QString::fromLatin1(row[0]) + QLatin1Char('\x04') + QString::fromLatin1(row[1]),
                            QString::fromUtf8(row[2]));
            return made;
        }();
        return texts;
    }
};

}  // namespace

bool Load(const QLocale& locale) {
    static QTranslator* installed = nullptr;
    static QTranslator* remaining = nullptr;
    for (QTranslator** translator : {&installed, &remaining}) {
        if (*translator) {
            QCoreApplication::removeTranslator(*translator);
            delete *translator;
            *translator = nullptr;
        }
    }
    // The last installed is asked first: the remaining texts go in before the catalogue.
    if (locale.language() == QLocale::Japanese) {
        remaining = new RemainingJapaneseTexts;
        QCoreApplication::installTranslator(remaining);
    }
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace QtTranslations
