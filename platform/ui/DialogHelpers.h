#pragma once
// Window conventions the dialogs share: how a close started, the dialog look, modal and modeless
// showing with an owner, inner sizes and restored placements in twips, and the active control.
#include <QRect>

class QCloseEvent;
class QDialog;
class QFocusEvent;
class QAbstractButton;
class QWidget;

namespace DialogHelpers {

// How a window is being closed (the run-time's unload modes).
enum UnloadMode {
    vbFormControlMenu = 0,
    vbFormCode = 1
};
// A close by the user (system menu, title-bar button, window manager) is spontaneous; an unload by
// code is not.
int UnloadModeOf(const QCloseEvent* event);

// Fixed border without minimise and maximise boxes; Enter presses okButton, Esc clicks cancelButton
// (either may be null).
void ApplyDialogStyle(QDialog* dialog, QAbstractButton* okButton, QAbstractButton* cancelButton);
// A window shown modeless over its owner (it stays above the owner and goes with it).
void ShowModeless(QWidget* window, QWidget* owner);
// Shows a dialog modally over its owner; returns QDialog's result.
int ShowModal(QDialog* dialog, QWidget* owner);

// Sets the inner (client) size of a window in twips.
void SetInnerSizeTwips(QWidget* window, double widthTwips, double heightTwips);
// Grows the inner size to at least the given twips; never shrinks.
void GrowToInnerSizeTwips(QWidget* window, double widthTwips, double heightTwips);

// A stored placement (twips) held on a screen of the given size (twips): the size at most the screen,
// the position so that the whole window is on the screen.
QRect ClampPlacement(const QRect& placementTwips, const QSize& screenTwips);
// Applies a stored placement to a window with the screen clamps; the window's size is left when
// width or height is not positive.
void RestorePlacementTwips(QWidget* window, const QRect& placementTwips);
// The window's outer placement in twips.
QRect PlacementTwips(const QWidget* window);

// The active control of a window: its focus widget, also while the window is not active.
QWidget* ActiveControl(const QWidget* window);
// True when a focus loss is a real leave of the control: not the window being deactivated and not a
// pop-up menu opening.
bool IsRealLeave(const QFocusEvent* event);

}  // namespace DialogHelpers
