#pragma once
// The label library's help: the program's help folder, help/index.html for the contents and
// help/<context>.html for a context number, opened by the desktop. A missing page shows nothing and
// gives 0.
#include <QString>

class QWidget;

namespace DvLBL2::mdlHelpDvLBL2 {

// The help folder of the program ("help/" under the main program folder).
QString AppHelpFile();
qint32 ShowHelpContents(QWidget* window);
// A context of 0 or less opens the contents and gives 0.
qint32 ShowHelpContext(QWidget* window, qint32 contextId);
// The page a context opens (for tests); empty when it is missing.
QString HelpPage(qint32 contextId);

}  // namespace DvLBL2::mdlHelpDvLBL2

#include <functional>

class QUrl;

namespace DvLBL2::mdlHelpDvLBL2 {

// Replaces the desktop's opening of a page (tests); none gives the desktop back.
void SetUrlOpener(std::function<bool(const QUrl&)> opener);

}  // namespace DvLBL2::mdlHelpDvLBL2
