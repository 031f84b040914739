#pragma once
// The mail of the items selected in the main window's document list: the task's work name and one
// block per item in the body, the item's delivered files that exist as attachments, addressed to the
// orderer's contact person unless the options say otherwise. The desktop's mail program is the send
// window.
#include <QString>
#include <QStringList>
#include <functional>

class ListView;
class QWidget;
class TreeView;
class mapMessages;
class mapSession;

namespace DvD20::mdlSendMail {

// The subject of a node's kind; "" for a node whose kind sends no items.
QString SubjectOf(const QString& nodeKey);

// Builds the mail for the selected node's key and the keys of the document list's selected rows (in
// list order) and hands it to the mail program. False when a control is missing, no node is selected
// (nodeKey null or empty), the size question is declined or a step of the mail layer fails (its
// error left pending).
bool BuildMailMessage(const QString& nodeKey, const QStringList& selectedDocKeys, mapSession* session,
                      mapMessages* messages, QWidget* owner = nullptr);
// The same, reading the selected node of the tree and the selected rows of the list.
bool BuildMailMessage(TreeView* tree, ListView* list, mapSession* session, mapMessages* messages);

// Makes the hidden mail window, builds and sends, shows a pending error; True when the mail went to
// the mail program.
bool SendSelectionMail(TreeView* tree, ListView* list, QWidget* owner);
// The main window's mail command: the mail of the selection, then the window repainted and brought
// back to the front, since the mail program took the focus.
void RunMailCommand(TreeView* tree, ListView* list, QWidget* window);

// The question before attachments above the limit (KB); True goes on. Tests and the test driver
// replace it; an empty function restores the message box.
using SizeQuestion = std::function<bool(qint32 limitKB, QWidget* owner)>;
void SetSizeQuestion(SizeQuestion question);

}  // namespace DvD20::mdlSendMail
