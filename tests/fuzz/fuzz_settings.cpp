// The settings store's INI files: a tree file replaced by the input, its values listed and read,
// then a value written; the write must keep every value the file held and read back what it wrote.
#include "platform/settings/SettingsStore.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace DvSettings;
    DvFuzz::FreshScratch();
    const QString key = QStringLiteral("SOFTWARE\\Kirrow Corporation\\ruvorove\\2.0\\Common");
    const QString file = FilePathOf(Hive::CurrentUser, key);
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 0;
        out.write(DvFuzz::Bytes(data, size));
    }
    const QStringList before = ValueNames(Hive::CurrentUser, key);
    for (const QString& name : before) {
        Value value;
        ReadValue(Hive::CurrentUser, key, name, &value);
    }
    Value written;
    written.Type = TypeSz;
    written.Text = QStringLiteral("値\r\n=[x]");
    if (WriteValue(Hive::CurrentUser, key, QStringLiteral("FuzzWritten"), written)) {
        Value back;
        if (!ReadValue(Hive::CurrentUser, key, QStringLiteral("FuzzWritten"), &back) || back.Text != written.Text)
            std::abort();
        const QStringList after = ValueNames(Hive::CurrentUser, key);
        for (const QString& name : before)
            if (!after.contains(name, Qt::CaseInsensitive))
                std::abort();  // a write lost a stored value
    }
    QFile::remove(file);
    return 0;
}
