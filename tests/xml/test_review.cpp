// Header lines of the design-document writers for codes outside their editions.
#include "platform/base/Cp932.h"
#include "platform/xml/DvXml.h"
#include "tests/support/TestSupport.h"
#include "xmltools/export/DeliveryXml.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace DvXMLD2;

// Runs pairs of document part and code through EditionFor and HeaderLines, and expects the
// declaration and document type for a code the part has, and an empty list for one it has not. The
// same code can fall on either side, as code 3 does for Drawing and Report. A document is then
// saved under an edition without header lines and its bytes are read back, so the rule is checked
// in the file as well as in the list.
TEST(DeliveryHeader, WritersLeaveOutBothLinesForACodeTheyDoNotKnow) {
    using DeliveryXml::Part;
    struct Case {
        Part part;
        int code;
        bool header;
    } cases[] = {
        {Part::Index, 2, true},   {Part::Index, 3, false},     {Part::Index, 0, false},      {Part::Index, 5, true},
        {Part::Report, 1, true},  {Part::Report, 3, false},    {Part::Report, 4, true},      {Part::Drawing, 1, true},
        {Part::Drawing, 3, true}, {Part::Drawing, 4, false},   {Part::Drawing, 6, true},     {Part::Photo, 4, true},
        {Part::Photo, 6, false},  {Part::Photo, 9, true},      {Part::Survey, 1, true},      {Part::Survey, 0, false},
        {Part::Survey, 4, false}, {Part::SurvResult, 3, true}, {Part::SurvResult, 7, false}, {Part::Boring, 2, true},
        {Part::CorePic, 9, true}, {Part::ResultList, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "part " << int(c.part) << " code " << c.code);
        const DeliveryXml::Edition e = DeliveryXml::EditionFor(c.part, c.code);
        const QStringList lines = DeliveryXml::HeaderLines(e, true);
        if (c.header) {
            // Asserted, since the two index reads below need both lines to be there.
            ASSERT_GE(lines.size(), 2);
            EXPECT_EQ(lines[0], DeliveryXml::DeclarationLine());
            EXPECT_EQ(lines[1], DeliveryXml::DoctypeLine(e));
        } else {
            EXPECT_TRUE(lines.isEmpty()) << lines.join(u'|').toStdString();
        }
    }

    // The file of such a code starts with the root element, and still reads.
    const DeliveryXml::Edition e = DeliveryXml::EditionFor(Part::Photo, 6);
    DvXml::Document doc;
    // The edition of a code without header lines still carries the part's root name, here
    // photodata.
    doc.appendChild(doc.createElement(e.rootName));
    const QString path = DvTest::TempDir() + QStringLiteral("/PHOTO.XML");
    ASSERT_TRUE(DeliveryXml::SaveDeliveryXml(doc, path, e, true));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole content is compared, so a declaration, a byte order mark or a bare LF at the end
    // would fail.
    EXPECT_EQ(f.readAll(), QByteArray("<photodata/>\r\n"));
}
