// The geology and survey tables whose keys the controllers never write count on their own, so a second
// reserve line, block record or item name of a boring can be stored.
#include "tests/geoitems/GeoTestEnv.h"

TEST_F(GeoTest, KeysTheControllersNeverWriteAreCounters) {
    const std::pair<const char*, const char*> cases[] = {
        {"tSURVEY_BASE", "vno"},
        {"tSURVEY_RESERVE", "vno"},
        {"tSURV_RESULT_RESERVE", "vno"},
        {"tBORING_DATA_B", "dataid"},
        {"tBORING_DATA_T1S", "dataid"},
        {"tBORING_DATA_Z", "dataid"},
        {"tBORING_DATA_T1S_NAME", "dataid"},
        {"tBORING_DATA_V2_NAME", "dataid"},
    };
    for (const auto& [table, field] : cases) {
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (1)")
                                .arg(QString::fromLatin1(table), QString::fromLatin1(field));
        EXPECT_TRUE(Exec(sql)) << table;
        EXPECT_TRUE(Exec(sql)) << table;
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), QStringList{"2"})
            << table;
    }
}
