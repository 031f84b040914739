#pragma once

namespace DvD20 {
// The main window's dragging of its four pane bars: the bar follows the pointer within limits while
// the button is down, and its release turns the bar's position into one of the stored pane sizes.
// All values are twips of the window's inner area.
class USplitterControl;

class SplitterDrag {
public:
    enum Bar {
        uvsCenter,  // left pane | right panes      -> FolderPaneWidth
        uhsCenter,  // document list / detail grid   -> DocListBottom
        uhsBottom,  // detail grid / file pane       -> FilePaneHeight
        uhsFolder   // tree / hint area              -> HintAreaHeight
    };
    struct Frame {
        double InnerWidth = 0;        // SW
        double InnerHeight = 0;       // SH
        double StatusBarHeight = 0;   // SB, 0 while the status bar is hidden
        double FolderViewHeight = 0;  // FH
        double DocViewHeight = 0;     // the button strip above the document list
    };

    bool Dragging() const { return m_dragging; }
    double GrabOffset() const { return m_grabOffset; }

    // MouseDown on a bar, with the pointer's position inside the bar along the drag axis.
    void Press(Bar bar, USplitterControl* control, double pointer, const Frame& frame);
    // MouseMove: a move step while dragging.
    void Move(Bar bar, USplitterControl* control, double pointer, const Frame& frame);
    // MouseUp: true with the size to store (the caller then lays the window out); false when the
    // release does nothing (the bottom bar released without a press).
    bool Release(Bar bar, USplitterControl* control, const Frame& frame, double* storedSize);

    // Where a bar goes for the wanted position p; false when the bar does not move at all.
    static bool Limit(Bar bar, const Frame& frame, double p, double* position);
    // The stored size for a bar at position (its left or top).
    static double StoredSize(Bar bar, const Frame& frame, double position);

private:
    static double BarPosition(Bar bar, const USplitterControl* control);
    static void SetBarPosition(Bar bar, USplitterControl* control, double position);

    bool m_dragging = false;
    double m_grabOffset = 0;
};

}  // namespace DvD20
