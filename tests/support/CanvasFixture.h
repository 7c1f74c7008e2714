#pragma once
// A canvas in a top-level window of its own, as the program has it, without the main window;
// and the fixture that drives one with synthesized mouse and key events, checking the model's
// bookkeeping after every event.

#include "canvas/PlexaraCanvas.h"
#include "commands/CommandIds.h"
#include "model/Shape.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <memory>

struct CanvasWindow {
    wxFrame* window;
    PlexaraCanvas* canvas;

    // The window shown, its canvas `size` big; with wxDefaultSize the sizes the toolkit gives.
    explicit CanvasWindow(const wxSize& size = wxSize(800, 600), bool shown = true);
    // A shown window goes at the next idle time, one never shown at once.
    ~CanvasWindow();
    CanvasWindow(const CanvasWindow&) = delete;
    CanvasWindow& operator=(const CanvasWindow&) = delete;

    // The window goes now, with whatever else waits to be destroyed.
    void Destroy();
    // Another canvas with the defaults, in the same window.
    PlexaraCanvas* AddCanvas() const;
    // The model painted the way the paint handler paints it, into a bitmap of `size`.
    wxImage Render(const wxSize& size = wxSize(800, 600)) const;
};

inline wxColour Pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

inline int Brightness(const wxColour& c) {
    return c.Red() + c.Green() + c.Blue();
}

inline wxRect Shifted(wxRect r, const wxPoint& by) {
    r.Offset(by);
    return r;
}

// A shown canvas of 1000 × 800 in the selection tool, with the modifier keys it sees as held
// under the test's control.
class CanvasWindowTest : public ::testing::Test {
protected:
    CanvasWindow view{wxSize(1000, 800)};
    wxFrame* window = view.window;
    PlexaraCanvas* canvas = view.canvas;
    // The modifier keys the canvas sees as held.
    bool altHeld = false;
    bool shiftHeld = false;

    void SetUp() override;
    void TearDown() override;

    static PlexaraCanvas* MakeCanvas(wxWindow* parent);

    // Sends a mouse event at a logical position.
    void Mouse(wxEventType type, const wxPoint& logical, bool leftDown);
    void MouseAtDevice(wxEventType type, const wxPoint& device, bool leftDown);

    // The model's bookkeeping is checked after every event a test sends.
    void ExpectSoundModel() const {
        EXPECT_EQ(canvas->ModelFault().utf8_string(), "") << "after an event";
    }

    void Press(const wxPoint& p) { Mouse(wxEVT_LEFT_DOWN, p, true); }
    void DragTo(const wxPoint& p) { Mouse(wxEVT_MOTION, p, true); }
    void Release(const wxPoint& p) { Mouse(wxEVT_LEFT_UP, p, false); }
    void Click(const wxPoint& p) {
        Press(p);
        Release(p);
    }
    // What the toolkit delivers for a double click: a click, the double click, a release.
    void DoubleClick(const wxPoint& p) {
        Click(p);
        Mouse(wxEVT_LEFT_DCLICK, p, true);
        Release(p);
    }
    // Press, move in `steps` even steps, release.
    void Drag(const wxPoint& from, const wxPoint& to, int steps = 4);

    // A key press sent to `target` (the canvas by default); returns whether it was passed on.
    bool Key(int code, bool ctrl = false, wxWindow* target = nullptr);

    Shape* Place(int mode, const wxPoint& p) {
        canvas->SetMode(mode);
        const size_t before = canvas->Shapes().size();
        Click(p);
        canvas->SetMode(ID_SELECTION);
        return canvas->Shapes().size() > before ? canvas->Shapes().back() : nullptr;
    }

    bool IsSelected(const Shape* s) const {
        return std::find(canvas->Selection().begin(), canvas->Selection().end(), s) !=
               canvas->Selection().end();
    }
};
