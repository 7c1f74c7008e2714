#pragma once
// The small yellow window that shows a shape's note for two seconds while the mouse rests on
// the note icon. It belongs to its canvas, which closes it as soon as the shape leaves the model,
// so it never touches a shape that is gone.

#include <wx/frame.h>
#include <wx/timer.h>

class PlexaraCanvas;
class Shape;
class wxScrolledWindow;
class wxStaticText;

class NoteFrame : public wxFrame {
public:
    NoteFrame(PlexaraCanvas* parent, Shape* shape, const wxPoint& screenPosition);

    Shape* shape = nullptr;  // not owned; held by the canvas while this window shows it
    wxTimer timer;
    wxStaticText* text = nullptr;
    // Holds the text; scrolls a note longer than the screen allows.
    wxScrolledWindow* scroller = nullptr;
    // Where the pop-up was put: at its icon, kept on the screen.
    wxPoint placedAt;

    static constexpr int kShowMilliseconds = 2000;

private:
    PlexaraCanvas* canvas = nullptr;
    void OnTimer(wxTimerEvent& event);
    void OnClick(wxMouseEvent& event);
};
