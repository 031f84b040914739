// The README's section on the test driver against the driver's own usage text: every command dvtool
// lists, and every sub-verb its usage names, stands in the section, so that the two cannot drift.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

namespace {

// The README's "The test driver" section, up to the next heading of its level.
QString DriverSection() {
    QFile readme(QDir(DvTest::DataDir()).filePath(QStringLiteral("../../README.md")));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("\n## The test driver\n"));
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 1);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// Each command's usage as dvtool prints it without arguments ("  NAME USAGE" a line).
QMap<QString, QString> DriverUsage() {
    QProcess process;
    process.start(DvTest::ProgramDir() + QStringLiteral("/dvtool"), {});
    if (!process.waitForFinished(60000))
        return {};
    QMap<QString, QString> usage;
    const QStringList lines = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!line.startsWith(QStringLiteral("  ")))
            continue;
        const QString body = line.mid(2);
        const qsizetype space = body.indexOf(QLatin1Char(' '));
        usage.insert(space < 0 ? body : body.left(space), space < 0 ? QString() : body.mid(space + 1));
    }
    return usage;
}

// The sub-verbs of a usage text: the leading lower-case word of each top-level alternative
// ("open DIR | dump FILE" gives open and dump; "xml|ivg FILE" gives xml and ivg).
QSet<QString> SubVerbs(const QString& usage) {
    static const QRegularExpression word(QStringLiteral("^[a-z][a-z0-9-]*$"));
    QSet<QString> verbs;
    const QString bare = usage.section(QStringLiteral("   ("), 0, 0);
    for (const QString& alternative : bare.split(QStringLiteral(" | "))) {
        const QString first = alternative.trimmed().section(QLatin1Char(' '), 0, 0);
        for (const QString& part : first.split(QLatin1Char('|')))
            if (word.match(part).hasMatch())
                verbs.insert(part);
    }
    return verbs;
}

// The words a README code span gives a command: "`item add|set DIR`" gives item {add, set}.
QMap<QString, QSet<QString>> DocumentedVerbs(const QString& section) {
    static const QRegularExpression span(QStringLiteral("`([^`]+)`"));
    QMap<QString, QSet<QString>> documented;
    for (auto it = span.globalMatch(section); it.hasNext();) {
        const QStringList words = it.next().captured(1).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        QSet<QString>& verbs = documented[words.first()];
        if (words.size() > 1)
            for (const QString& part : words.at(1).split(QLatin1Char('|')))
                verbs.insert(part);
    }
    return documented;
}

}  // namespace

TEST(ReadmeDriver, NamesEveryCommandAndSubVerbTheDriverPrints) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        GTEST_FAIL() << "dvtool is not built (bash scripts/build.sh builds it)";
    const QString section = DriverSection();
    ASSERT_FALSE(section.isEmpty()) << "README.md has no section \"The test driver\"";
    const QMap<QString, QString> usage = DriverUsage();
    ASSERT_GT(usage.size(), 20) << "dvtool printed no usage text";
    const QMap<QString, QSet<QString>> documented = DocumentedVerbs(section);
    for (auto it = usage.cbegin(); it != usage.cend(); ++it) {
        EXPECT_TRUE(documented.contains(it.key())) << "README lacks the command " << it.key().toStdString();
        for (const QString& verb : SubVerbs(it.value()))
            EXPECT_TRUE(documented.value(it.key()).contains(verb))
                << "README lacks " << it.key().toStdString() << " " << verb.toStdString();
    }
}

TEST(ReadmeDriver, SubVerbsAreTheLeadingWordsOfEachAlternative) {
    const struct {
        const char* usage;
        QSet<QString> verbs;
    } cases[] = {
        {"open DIR | dump FILE | paper CODE [ORIENTATION] | positions   (disc labels)",
         {QStringLiteral("open"), QStringLiteral("dump"), QStringLiteral("paper"), QStringLiteral("positions")}},
        {"xml|ivg FILE TASK (--replace|--add) | check FILE [--ivg]",
         {QStringLiteral("xml"), QStringLiteral("ivg"), QStringLiteral("check")}},
        {"[--type N] [STEP...] | --find   (launcher)", {}},
        {"DIR OUT.xlsx | DIR --note", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubVerbs(QString::fromLatin1(c.usage)), c.verbs) << c.usage;
}
