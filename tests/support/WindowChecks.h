#pragma once
// What every window must show, checked on the real widgets: a painted picture (never all black), labels
// whose mnemonic is drawn (a label with "&" and no buddy shows the "&" itself), and texts shown whole.
#include <QImage>
#include <QStringList>

class QWidget;

namespace DvTest {

// The window shown and its events run; the picture its window system buffer holds (what the screen
// shows), or the widget rendered where the platform keeps no buffer. With DV_TEST_PICTURES set to a
// folder, the picture is also saved there to be looked at.
QImage ShownPicture(QWidget* window);
// True when every pixel is black (or the picture is empty): nothing was painted.
bool IsAllBlack(const QImage& picture);
// The texts of the visible labels that carry a mnemonic but have no buddy.
QStringList UndrawnMnemonics(QWidget* root);
// The texts of the visible labels, buttons, tabs and one-column tree rows narrower than their text,
// of labels of several lines lower than their lines, and of those that lie past the edge of a frame,
// page or window holding them.
QStringList CutTexts(QWidget* root);
// The texts of the visible word-wrapped labels lower than their wrapped lines, or lying past the edge
// of a frame, page or window holding them.
QStringList CutWrappedTexts(QWidget* root);

}  // namespace DvTest
