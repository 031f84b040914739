#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTranslations {

namespace {

// Qt's texts the system's Japanese catalogue leaves out (the file list's type column, the print
// dialog's page and duplex choices).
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
                // The print dialog's options and its printer properties.
                {"QPrintSettingsOutput", "Pages", "ページ指定"},
                {"QPrintSettingsOutput",
                 "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a "
                 "hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
                 "印刷するページまたは範囲をカンマで区切って指定します。範囲は2つの番号をハイフンでつないで指定します"
                 "。例: 3,5-7,9 はページ 3、5、6、7、9 を印刷します。"},
                {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
                {"QPrintSettingsOutput", "Off", "しない"},
                {"QPrintSettingsOutput", "Long side binding", "長辺とじ"},
                {"QPrintSettingsOutput", "Short side binding", "短辺とじ"},
                {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
                {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
                 "いくつかのオプションが競合しています。修正してください。"},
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
    // Qt's own texts are the C locale's: there is no catalogue to look for (the search reads the
    // library's paths and tries a file name for each of the locale's names, at every start).
    if (locale.language() == QLocale::C)
        return false;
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
