#pragma once
// The program's help: one HTML page per topic in the program folder's "help" folder, opened with the
// desktop's browser.
#include <QString>
#include <functional>

class QUrl;
class QWidget;

namespace DvD20::mdlHelpDv2 {

// The page of a context id: help/<id>.html, help/index.html for 0 or less.
QString HelpPagePath(long contextId);
// Opens the topic of contextId (the contents for 0 or less). 0 when the page is missing or cannot be
// opened (the desktop's message says why), 1 when it was handed to the browser. The owner may be null.
long ShowContextHelp(QWidget* owner, long contextId);
// The pages live in the browser; nothing of the program stays open to close.
void CloseHelp();

// The help's contents page: the help folder's index.html.
QString GetHelpFilePath();
// Opens the contents page; 1 when it was handed to the browser, 0 when it is missing or failed.
long ShowHelpContents(QWidget* owner);
// The demonstration movie's program (movied/demomov in the program folder).
QString DemoMoviePath();
// Starts the demonstration movie, or warns that it is not installed.
void ShowDemoMovie(QWidget* owner);
// The pages of the three web commands (WEB_KIRROW, WEB_DOWNLOAD, WEB_SUPPORT): pages of the help
// folder; "" for another key.
QString WebPagePath(const QString& toolKey);
// Opens the web command's page with the browser, errors shown; 0 for an unknown key.
int ShowWebPage(const QString& toolKey, QWidget* owner);

// Replaces the desktop's opener (tests); an empty function restores it.
using UrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace DvD20::mdlHelpDv2
