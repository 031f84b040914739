// The README's section on the test driver against the driver's own usage text: every command dvtool
// lists, every sub-verb and every option its usage names, stands in the section, and every option the
// section gives a command stands in its usage, so that the two cannot drift.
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

// The options ("--name") of a text.
QSet<QString> Options(const QString& text) {
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z0-9-]*"));
    QSet<QString> found;
    for (auto it = option.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(0));
    return found;
}

// What the section says of each command's options. documented: the options anywhere in the items
// ("- " lines and their continuations) that hold a code span beginning with the command, where an
// option may stand in a span of its own ("`--list` prints ..."); given: the options inside the spans
// that begin with the command, which its usage must name.
struct SectionOptions {
    QMap<QString, QSet<QString>> documented;
    QMap<QString, QSet<QString>> given;
};

SectionOptions OptionsOf(const QString& section) {
    static const QRegularExpression span(QStringLiteral("`([^`]+)`"));
    SectionOptions options;
    for (const QString& item : section.split(QStringLiteral("\n- "))) {
        QSet<QString> commands;
        for (auto it = span.globalMatch(item); it.hasNext();) {
            const QString text = it.next().captured(1).simplified();
            const QString command = text.section(QLatin1Char(' '), 0, 0);
            if (command.isEmpty() || command.startsWith(QLatin1Char('-')))
                continue;
            commands.insert(command);
            options.given[command] += Options(text);
        }
        for (const QString& command : std::as_const(commands))
            options.documented[command] += Options(item);
    }
    return options;
}

// The section and the usage; a failure says which of them is missing.
::testing::AssertionResult ReadDriverTexts(QString& section, QMap<QString, QString>& usage) {
    if (!QFileInfo::exists(DvTest::ProgramDir() + QStringLiteral("/dvtool")))
        return ::testing::AssertionFailure() << "dvtool is not built (bash scripts/build.sh builds it)";
    section = DriverSection();
    if (section.isEmpty())
        return ::testing::AssertionFailure() << "README.md has no section \"The test driver\"";
    usage = DriverUsage();
    if (usage.size() <= 20)
        return ::testing::AssertionFailure() << "dvtool printed no usage text";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(ReadmeDriver, NamesEveryCommandAndSubVerbTheDriverPrints) {
    QString section;
    QMap<QString, QString> usage;
    ASSERT_TRUE(ReadDriverTexts(section, usage));
    const QMap<QString, QSet<QString>> documented = DocumentedVerbs(section);
    for (auto it = usage.cbegin(); it != usage.cend(); ++it) {
        EXPECT_TRUE(documented.contains(it.key())) << "README lacks the command " << it.key().toStdString();
        for (const QString& verb : SubVerbs(it.value()))
            EXPECT_TRUE(documented.value(it.key()).contains(verb))
                << "README lacks " << it.key().toStdString() << " " << verb.toStdString();
    }
}

TEST(ReadmeDriver, EveryOptionStandsInBothTheUsageAndTheSection) {
    QString section;
    QMap<QString, QString> usage;
    ASSERT_TRUE(ReadDriverTexts(section, usage));
    const SectionOptions options = OptionsOf(section);
    for (auto it = usage.cbegin(); it != usage.cend(); ++it) {
        const QSet<QString> printed = Options(it.value());
        for (const QString& option : printed)
            EXPECT_TRUE(options.documented.value(it.key()).contains(option))
                << "README lacks " << it.key().toStdString() << " " << option.toStdString();
        for (const QString& option : options.given.value(it.key()))
            EXPECT_TRUE(printed.contains(option))
                << "the usage of " << it.key().toStdString() << " lacks " << option.toStdString();
    }
}

TEST(ReadmeDriver, OptionsAreTakenFromTheItemsOfTheirCommand) {
    const SectionOptions options =
        OptionsOf(QStringLiteral("## The test driver\n\n- `item add DIR [--yes]`: dialogs answered (`--no`), `--list` "
                                 "too\n  continued `--tree`\n- `search DIR [--folder KEY]`, `missing DIR` (none)\n"));
    EXPECT_EQ(options.documented.value(QStringLiteral("item")),
              (QSet<QString>{QStringLiteral("--yes"), QStringLiteral("--no"), QStringLiteral("--list"),
                             QStringLiteral("--tree")}));
    EXPECT_EQ(options.given.value(QStringLiteral("item")), QSet<QString>{QStringLiteral("--yes")});
    EXPECT_FALSE(options.documented.contains(QStringLiteral("--no"))) << "a span of an option is no command";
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
