// The Jet reader: a Jet file opened through the database layer. An even first byte hands the rest
// to the real reader program (libmdb, in its own process: a crash there must end as a failed open,
// never here); an odd one hands it to the layer as the reader's output, through a stand-in reader
// that prints the file past its Jet head.
#include "platform/base/ErrObject.h"
#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"
#include "platform/jet/JetFormat.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DvFuzz::FreshScratch();
    const DvFuzz::Split input = DvFuzz::SplitFirst(data, size);
    const bool exchange = (input.choice & 1) != 0;
    jet::RegisterJetFormat(exchange ? DvFuzz::ExchangeReader() : DvFuzz::JetReader(), 10000);
    const QByteArray bytes = exchange ? DvFuzz::kJetHead + input.rest : input.rest;
    const QString path = DvFuzz::Write(QStringLiteral("Photo.ivg"), bytes);
    Err::Clear();
    dao::Database db = dao::DBEngine::OpenDatabase(path, false, true);
    if (db) {
        for (int i = 0; i < db.TableDefs().Count(); ++i) {
            const QString name = db.TableDefs()[i].Name();
            dao::Recordset rs =
                db.OpenRecordset(QStringLiteral("SELECT * FROM [") + name + QLatin1Char(']'), {}, dao::dbOpenSnapshot);
            while (rs && !rs.Eof()) {
                for (int f = 0; f < rs.Fields().Count(); ++f)
                    (void)rs.Value(f);
                rs.MoveNext();
            }
        }
        if (!db.ReadOnly())
            std::abort();  // a Jet file is served read-only
    }
    Err::Clear();
    return 0;
}
