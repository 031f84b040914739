#pragma once
// Switching a text box's context menu off (and on again), one box for the whole library at a time:
// the hook catches the box's context-menu request before the box sees it.
class QEvent;
class QWidget;

namespace DvMSTED2::basHookContextMenu {

// Undoes any hook in place, then hooks box; false for no box.
bool HookContextMenu(QWidget* box);
// Puts the hooked box back as it was; nothing when no hook is in place.
void UnhookContextMenu();
// The hook's handler: true (handled, no menu) for a context-menu request, false for every other event,
// which the box then handles as usual.
bool ContextMenuWndProc(QWidget* box, QEvent* event);
// The box hooked now, or null.
QWidget* HookedWindow();

}  // namespace DvMSTED2::basHookContextMenu
