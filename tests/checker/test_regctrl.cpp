/*
 * Checks how basRegCtrl reads and writes settings text over the DvSettings store. The first test
 * goes round through Write and Read; the second plants typed values with Store, bypassing Write,
 * and then reads them back. Both work under one current-user key. Read hands back the caller's
 * default when it finds no usable text, while QueryRegValue gives an empty string.
 */
#include "checker/basRegCtrl.h"
#include "platform/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <QtEndian>

using namespace quelck3;

namespace {
// Read and Write take paths relative to the parent of this key, so "xmlckwd\\PHOTO03" there is
// kKey + "\\PHOTO03" here.
const QString kKey = QStringLiteral("SOFTWARE\\Kirrow Corporation\\ruvorove\\2.0\\xmlckwd");

void Store(const QString& name, int type, const QString& text, const QByteArray& data = QByteArray()) {
    DvSettings::Value value;
    value.Type = type;
    value.Text = text;
    value.Data = data;
    // A failed ASSERT_TRUE leaves only Store: the test is marked as failed, but its body runs on.
    ASSERT_TRUE(DvSettings::WriteValue(DvSettings::Hive::CurrentUser, kKey, name, value));
}
}  // namespace

TEST(CheckerRegistry, ReadsTheStoredTextOrTheDefault) {
    EXPECT_EQ(basRegCtrl::Read("xmlckwd\\PHOTO03", "PHPhotoTitle", "1"), "1");  // no key at all
    EXPECT_FALSE(basRegCtrl::RegKeyExists(basRegCtrl::HKEY_CURRENT_USER, kKey + "\\PHOTO03"));
    basRegCtrl::Write("xmlckwd\\PHOTO03", "PHPhotoTitle", "0");
    EXPECT_TRUE(basRegCtrl::RegKeyExists(basRegCtrl::HKEY_CURRENT_USER, kKey + "\\PHOTO03"));
    EXPECT_EQ(basRegCtrl::Read("xmlckwd\\PHOTO03", "PHPhotoTitle", "1"), "0");
    DvSettings::Value stored;
    ASSERT_TRUE(DvSettings::ReadValue(DvSettings::Hive::CurrentUser, kKey + "\\PHOTO03", "PHPhotoTitle", &stored));
    EXPECT_EQ(stored.Type, DvSettings::TypeSz);
}

TEST(CheckerRegistry, ValueKindsAndLimits) {
    Store("Empty", DvSettings::TypeSz, "");
    Store("Expand", DvSettings::TypeExpandSz, "%HOME%/x");
    Store("Long", DvSettings::TypeSz, QString(1023, QLatin1Char('a')));
    Store("TooLong", DvSettings::TypeSz, QString(1024, QLatin1Char('a')));
    // The limit counts encoded bytes, not characters: 512 two-byte characters reach 1024 and give
    // the default, as 1024 ASCII letters do, while 1023 letters still pass.
    Store("WideTooLong", DvSettings::TypeSz, QString(512, QChar(0x3042)));  // 1024 bytes in CP932
    // The text ends at the first NUL, so only "ab" comes back.
    Store("Nul", DvSettings::TypeSz, QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"));
    QByteArray dword(4, '\0');
    qToLittleEndian<quint32>(0x1F, dword.data());
    Store("Number", DvSettings::TypeDword, QString(), dword);
    Store("Bytes", DvSettings::TypeBinary, QString(), QByteArray("xy"));

    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "Empty", "D"), "D");
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "Expand", "D"), "%HOME%/x");
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "Long", "D").size(), 1023);
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "TooLong", "D"), "D");
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "WideTooLong", "D"), "D");
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "Nul", "D"), "ab");
    EXPECT_EQ(basRegCtrl::Read("xmlckwd", "Number", "D"), "&h1F");
    EXPECT_EQ(basRegCtrl::QueryRegValue(basRegCtrl::HKEY_CURRENT_USER, kKey, "Bytes"), "");
    EXPECT_EQ(basRegCtrl::QueryRegValue(basRegCtrl::HKEY_CURRENT_USER, kKey, "Missing"), "");
    EXPECT_EQ(basRegCtrl::GetPlatformId(), 2);
}
