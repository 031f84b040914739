#pragma once
// Fixtures of the checker's tests: media written on the fly and a look at the stored settings.
#include "platform/base/Cp932.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

namespace CkTest {

// An index file below the test's folder; body goes inside the root element.
inline QString WriteIndexFile(const QString& relativePath, const QString& body, const QString& dtdVersion = "03") {
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                                       "<!DOCTYPE gyomudata SYSTEM \"INDE_D03.DTD\">\r\n<gyomudata DTD_version=\"") +
                        dtdVersion + QStringLiteral("\">") + body + QStringLiteral("</gyomudata>\r\n");
    return DvTest::WriteFile(relativePath, Cp932::Encode(xml));
}

inline QString MediaBody(int number = 1, int total = 1, const QString& workName = QStringLiteral("河川改修設計業務")) {
    return QStringLiteral("<基礎情報><メディア番号>%1</メディア番号><メディア総枚数>%2</メディア総枚数></基礎情報>"
                          "<業務件名等><業務実績システム登録番号>12345678</"
                          "業務実績システム登録番号><TECRIS登録番号>T-1</TECRIS登録番号>"
                          "<業務名称>%3</業務名称></業務件名等>"
                          "<発注者情報><発注者機関事務所名>○○事務所</発注者機関事務所名></発注者情報>"
                          "<受注者情報><受注者名>株式会社テスト</受注者名></受注者情報>")
        .arg(number)
        .arg(total)
        .arg(workName);
}

// A management file with a root element carrying a DTD version and a body.
inline QString WriteXml(const QString& relativePath, const QString& root, const QString& dtdVersion,
                        const QString& body = QString()) {
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<") + root +
                        QStringLiteral(" DTD_version=\"") + dtdVersion + QStringLiteral("\">") + body +
                        QStringLiteral("</") + root + QStringLiteral(">\r\n");
    return DvTest::WriteFile(relativePath, Cp932::Encode(xml));
}

// Every stored line of the check library's settings ("xmlchkd" and its sub-keys), section by section.
inline QStringList LibrarySettingsLines() {
    QStringList lines;
    const QString root = QString::fromLocal8Bit(qgetenv("DV_SETTINGS_DIR"));
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        bool inLibrary = false;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('[')))
                inLibrary = line.contains(QLatin1String("\\xmlchkd"), Qt::CaseInsensitive);
            if (inLibrary)
                lines.append(line.trimmed());
        }
    }
    return lines;
}

}  // namespace CkTest
