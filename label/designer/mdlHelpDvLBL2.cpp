#include "label/designer/mdlHelpDvLBL2.h"

#include "common/basShell.h"
#include "common/mdlAppCommon.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace DvLBL2::mdlHelpDvLBL2 {

namespace {

std::function<bool(const QUrl&)>& Opener() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

qint32 Open(const QString& page) {
    if (page.isEmpty())
        return 0;
    const QUrl url = QUrl::fromLocalFile(page);
    const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
    // Said as every other open of the desktop says it: without a browser the command would do nothing.
    if (!opened)
        basShell::ShowShellError(basShell::kNoAssociation);
    return opened ? 1 : 0;
}

}  // namespace

QString AppHelpFile() { return mdlAppCommon::GetAppPath() + QStringLiteral("/help/"); }

QString HelpPage(qint32 contextId) {
    const QString name =
        contextId > 0 ? QString::number(contextId) + QStringLiteral(".html") : QStringLiteral("index.html");
    const QString page = AppHelpFile() + name;
    return QFileInfo(page).isFile() ? page : QString();
}

qint32 ShowHelpContents(QWidget*) { return Open(HelpPage(0)); }

qint32 ShowHelpContext(QWidget* window, qint32 contextId) {
    if (contextId <= 0) {
        ShowHelpContents(nullptr);
        return 0;
    }
    Q_UNUSED(window);
    return Open(HelpPage(contextId));
}

void SetUrlOpener(std::function<bool(const QUrl&)> opener) { Opener() = std::move(opener); }

}  // namespace DvLBL2::mdlHelpDvLBL2
