// The mail layer over xdg-email: sign-on without the program, the argument list of a message.
#include "common/SimpleMapi.h"
#include "platform/base/ErrObject.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(MailLayer, SignOnNeedsTheMailProgram) {
    // The path names a program that does not exist, so sign-on must fail and leave a description
    // naming xdg-email in Err.
    mapSession::SetMailProgramOverride(DvTest::TempDir() + QStringLiteral("/no-xdg-email"));
    mapSession session;
    EXPECT_FALSE(session.SignOn());
    EXPECT_TRUE(Err::Description().contains(QStringLiteral("xdg-email")));
    Err::Clear();
    // The script does nothing but exit with 0. It is given the owner's execute right so that it
    // can be accepted as a program.
    const QString program = DvTest::WriteFile(QStringLiteral("bin/xdg-email"), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    mapSession::SetMailProgramOverride(program);
    EXPECT_TRUE(session.SignOn());
    EXPECT_NE(session.SessionID(), 0);
    session.SignOff();
    EXPECT_EQ(session.SessionID(), 0);
    // The override is static and outlives the session, so it is taken back for the tests that
    // follow.
    mapSession::SetMailProgramOverride(QString());
}

TEST(MailLayer, ArgumentsLeaveOutPlaceholderSmtpAndDisplayName) {
    mapMessages message;
    message.Compose();
    // A note of 100 blanks is in place while the attachments get positions 0 and 1. The text set
    // last replaces it.
    message.SetMsgNoteText(QString(100, QLatin1Char(' ')));
    message.SetMsgSubject(QStringLiteral("報告書情報を送ります"));
    for (int i = 0; i < 2; ++i) {
        message.SetAttachmentIndex(i);
        message.SetAttachmentPosition(i);
        message.SetAttachmentPathName(QStringLiteral("/task/REPORT/r%1.pdf").arg(i + 1));
    }
    message.SetRecipIndex(0);
    message.SetRecipType(1);
    message.SetRecipAddress(QStringLiteral("SMTP:tanaka@example.jp"));
    message.SetRecipDisplayName(QStringLiteral("田中"));
    // The leading line of blanks is dropped with its line break, and each remaining CR LF becomes
    // a plain LF. The recipient loses its SMTP: prefix.
    message.SetMsgNoteText(QStringLiteral("  \r\n業務名称: 橋\r\n\r\n報告書名: 本編\r\n"));
    EXPECT_EQ(
        message.Arguments(),
        (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("報告書情報を送ります"),
                     QStringLiteral("--body"), QStringLiteral("業務名称: 橋\n\n報告書名: 本編\n"),
                     QStringLiteral("--attach"), QStringLiteral("/task/REPORT/r1.pdf"), QStringLiteral("--attach"),
                     QStringLiteral("/task/REPORT/r2.pdf"), QStringLiteral("tanaka@example.jp")}));
    // No subject, no attachment, no recipient.
    message.Compose();
    // Compose has cleared the subject, attachments and recipient set above, so their options
    // disappear as well.
    message.SetMsgNoteText(QStringLiteral("\r\n業務名称: 橋\r\n"));
    EXPECT_EQ(message.Arguments(),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--body"), QStringLiteral("業務名称: 橋\n")}));

    QStringList launched;
    // Returning false plays a launch that failed: Send gives false and sets error 32002, yet the
    // launcher has received the full argument list.
    mapMessages::SetLauncher([&](const QString&, const QStringList& args) {
        launched = args;
        return false;
    });
    EXPECT_FALSE(message.Send(true));
    EXPECT_EQ(Err::Number(), 32002);
    Err::Clear();
    EXPECT_EQ(launched, message.Arguments());
    // The launcher holds a reference to the local list, so it must be removed before the test
    // returns.
    mapMessages::SetLauncher({});
}
