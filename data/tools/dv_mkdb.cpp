// dv_mkdb SCHEMA OUTPUT: builds a database file from a schema source of data/schema through the
// database layer, so that field kinds, sizes, defaults and flags are stored as the layer keeps them.
// The file is built beside OUTPUT and renamed over it, so a failed build leaves no half file.
#include "data/tools/SchemaBuild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: dv_mkdb SCHEMA OUTPUT\n");
        return 2;
    }
    SchemaSource::Schema schema;
    QString error;
    const QString output = QFileInfo(args[2]).absoluteFilePath();
    const QString building = output + QStringLiteral(".building");
    QDir().mkpath(QFileInfo(output).absolutePath());
    QFile::remove(building);
    if (!SchemaSource::ParseFile(args[1], schema, error) || !SchemaSource::BuildDatabase(schema, building, error)) {
        QFile::remove(building);
        std::fprintf(stderr, "dv_mkdb: %s\n", qPrintable(error));
        return 1;
    }
    // One rename replaces the old file: a failed build never leaves the output missing.
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(output).constData()) != 0) {
        std::fprintf(stderr, "dv_mkdb: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
