#include "main/services/mdlHelpDv2.h"

#include "common/basFileExist.h"
#include "common/basShell.h"
#include "common/mdlAppCommon.h"
#include "platform/base/MsgBox.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

namespace DvD20::mdlHelpDv2 {
namespace {
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}
}  // namespace

QString HelpPagePath(long contextId) {
    const QString name =
        contextId > 0 ? QString::number(contextId) + QStringLiteral(".html") : QStringLiteral("index.html");
    return mdlAppCommon::GetAppPath() + QStringLiteral("/help/") + name;
}

long ShowContextHelp(QWidget* /*owner*/, long contextId) {
    const QString page = HelpPagePath(contextId);
    if (!QFileInfo(page).isFile())
        return 0;
    const QUrl url = QUrl::fromLocalFile(page);
    const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
    // Said as every other open of the desktop says it: without a browser the command would do nothing.
    if (!opened)
        basShell::ShowShellError(basShell::kNoAssociation);
    return opened ? 1 : 0;
}

void CloseHelp() {}

QString GetHelpFilePath() { return HelpPagePath(0); }

long ShowHelpContents(QWidget* owner) { return ShowContextHelp(owner, 0); }

QString DemoMoviePath() { return mdlAppCommon::GetAppPath() + QStringLiteral("/movied/demomov"); }

void ShowDemoMovie(QWidget* owner) {
    const QString movie = DemoMoviePath();
    if (basFileExist::FileExists(movie)) {
        basShell::OpenFile(movie, owner, QString(), QString(), false);
        return;
    }
    MsgBox::Show(QStringLiteral("デモムービーを表示できません。\r\n"
                                "この機能がインストールされていないか必要なファイルが見つかりません。"),
                 MsgBox::vbExclamation, mdlAppCommon::GetTitle(), owner);
}

QString WebPagePath(const QString& toolKey) {
    static const QHash<QString, QString> pages = {{QStringLiteral("WEB_KIRROW"), QStringLiteral("web_home.html")},
                                                  {QStringLiteral("WEB_DOWNLOAD"), QStringLiteral("web_download.html")},
                                                  {QStringLiteral("WEB_SUPPORT"), QStringLiteral("web_support.html")}};
    const QString page = pages.value(toolKey);
    return page.isEmpty() ? QString() : mdlAppCommon::GetAppPath() + QStringLiteral("/help/") + page;
}

int ShowWebPage(const QString& toolKey, QWidget* owner) {
    const QString page = WebPagePath(toolKey);
    if (page.isEmpty())
        return 0;
    return basShell::OpenUrl(QUrl::fromLocalFile(page).toString(), owner, true);
}

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

}  // namespace DvD20::mdlHelpDv2
