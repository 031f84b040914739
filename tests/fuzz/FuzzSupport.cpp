/*
 * Sets up a fuzzing process once and then turns each raw input into files that readers can open by
 * path. LLVMFuzzerInitialize fills in the environment, creates the application object and opens
 * the first scratch folder. After that, a target empties the scratch folder, may copy a fixture
 * into it, and writes its input there, often after splitting off a first byte as a selector. The
 * private folder pointer and the current scratch path are shared state, so ProcessDir and whatever
 * builds on it need the initializer to have run.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "platform/base/MsgBox.h"
#include "platform/xml/DvXml.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

namespace DvFuzz {

namespace {

// Points at a static object inside LLVMFuzzerInitialize and does not own it; null until that
// function has run.
QTemporaryDir* privateDir = nullptr;
QString scratchDir;

}  // namespace

QString ProcessDir() { return privateDir->path(); }

QString ProgramDir() { return QStringLiteral(DV_PROGRAM_DIR_STR); }

QString JetReader() { return ProgramDir() + QStringLiteral("/dvjetread"); }

QString ExchangeReader() {
    static QString path;
    // The script is written once per process and kept beside the scratch folder, not in it, so
    // FreshScratch does not delete it.
    if (path.isEmpty()) {
        path = ProcessDir() + QStringLiteral("/print-past-head.sh");
        QFile file(path);
        // tail counts bytes from 1, so the 20-byte head gives "+21", which starts printing at the
        // first byte after the head.
        if (file.open(QIODevice::WriteOnly))
            file.write("#!/bin/sh\nexec tail -c +" + QByteArray::number(kJetHead.size() + 1) + " \"$1\"\n");
        file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return path;
}

QString FreshScratch() {
    MsgBox::ClearLog();
    if (!scratchDir.isEmpty())
        QDir(scratchDir).removeRecursively();
    scratchDir = ProcessDir() + QStringLiteral("/scratch");
    QDir().mkpath(scratchDir);
    // The path is the same on every call, but the old directory was deleted while it was the
    // working directory, so the new one has to be entered again.
    QDir::setCurrent(scratchDir);
    return scratchDir;
}

QString Write(const QString& relativePath, const QByteArray& bytes) {
    const QString path = scratchDir + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Empty input gives choice 0 and an empty rest; the bytes 05 41 42 give choice 5 and rest "AB".
Split SplitFirst(const uint8_t* data, size_t size) {
    Split split;
    if (size == 0)
        return split;
    split.choice = data[0];
    split.rest = Bytes(data + 1, size - 1);
    return split;
}

void CopyFixture(const QString& fixture, const QString& toRelative) {
    const QString from = QStringLiteral(DV_FUZZ_DIR_STR "/") + fixture;
    const QString to = toRelative.isEmpty() ? scratchDir : scratchDir + QLatin1Char('/') + toRelative;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite an existing file, so a fixture must be copied before the
        // input is written over part of it.
        QFile::copy(file, target);
    }
}

QString MediumWithOneFileReplaced(const QString& fixture, const QString& toRelative, const QStringList& files,
                                  const uint8_t* data, size_t size) {
    const QString scratch = FreshScratch();
    CopyFixture(fixture, toRelative);
    const Split input = SplitFirst(data, size);
    // The list must not be empty, since its size is the divisor. With three files, a first byte of
    // 7 picks index 1.
    Write(toRelative + QLatin1Char('/') + files.at(static_cast<qsizetype>(input.choice % files.size())), input.rest);
    return scratch;
}

}  // namespace DvFuzz

// libFuzzer calls this once before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt reads the platform name when the application object is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir dir;
    DvFuzz::privateDir = &dir;
    const QString path = dir.path();
    for (const char* sub : {"/home", "/config", "/home/.local/share"})
        QDir().mkpath(path + QLatin1String(sub));
    qputenv("HOME", (path + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (path + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (path + QStringLiteral("/home/.local/share")).toUtf8());
    qputenv("DV_SETTINGS_DIR", (path + QStringLiteral("/config")).toUtf8());
    qputenv("TMPDIR", path.toUtf8());
    if (qEnvironmentVariableIsEmpty("DV_PROGRAM_DIR"))
        qputenv("DV_PROGRAM_DIR", DvFuzz::ProgramDir().toUtf8());
    // Qt's own messages about what a damaged file holds are no finding of ours.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    // QApplication keeps referring to argc and argv for its whole life, so both are static like
    // the application itself.
    static int qtArgc = 1;
    static char name[] = "fuzz";
    static char* qtArgv[] = {name, nullptr};
    static QApplication app(qtArgc, qtArgv);
    (void)argc;
    (void)argv;
    MsgBox::SetAnswerer([](const MsgBox::Request& r) { return MsgBox::DefaultAnswer(r.Buttons); });
    DvXml::Init();
    DvFuzz::FreshScratch();
    return 0;
}
