#pragma once
// A real canvas in a shown window, driven by synthesized mouse and key events.

#include "canvas/PlexaraCanvas.h"
#include "commands/CommandIds.h"
#include "model/Shape.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/frame.h>

#include <algorithm>

inline wxRect Shifted(wxRect r, const wxPoint& by) {
    r.Offset(by);
    return r;
}

class CanvasWindowTest : public ::testing::Test {
protected:
    wxFrame* window = nullptr;
    PlexaraCanvas* canvas = nullptr;
    // The modifier keys the canvas sees as held.
    bool altHeld = false;
    bool shiftHeld = false;

    void SetUp() override {
        // A failed toolkit check is a failed test, never a dialog waiting for a person.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                              const wxString& cond, const wxString& msg) {
            ADD_FAILURE() << "wx assertion " << cond << " " << msg << " in " << func << " at "
                          << file << ":" << line;
        });
        window = new wxFrame(nullptr, wxID_ANY, "canvas", wxDefaultPosition, wxSize(1000, 800));
        canvas = MakeCanvas(window);
        window->Show();
        canvas->SetSize(window->GetClientSize());
        PlexaraCanvas::SetKeyState([this](wxKeyCode key) {
            return (key == WXK_ALT && altHeld) || (key == WXK_SHIFT && shiftHeld);
        });
    }

    void TearDown() override {
        if (canvas && canvas->HasCapture())
            canvas->ReleaseMouse();
        window->Destroy();
        wxTheApp->ProcessIdle();
        PlexaraCanvas::SetKeyState([](wxKeyCode key) { return wxGetKeyState(key); });
        wxSetDefaultAssertHandler();
    }

    static PlexaraCanvas* MakeCanvas(wxWindow* parent) {
        PlexaraCanvas* c = new PlexaraCanvas(parent);
        c->ApplyDefaults();
        c->SetMode(ID_SELECTION);
        return c;
    }

    // Sends a mouse event at a logical position.
    void Mouse(wxEventType type, const wxPoint& logical, bool leftDown) {
        wxPoint device = logical;
        canvas->LogicalToDevice(device);
        MouseAtDevice(type, device, leftDown);
    }

    void MouseAtDevice(wxEventType type, const wxPoint& device, bool leftDown) {
        wxMouseEvent e(type);
        e.SetPosition(device);
        e.SetLeftDown(leftDown);
        e.SetShiftDown(shiftHeld);
        e.SetAltDown(altHeld);
        e.SetEventObject(canvas);
        e.SetId(canvas->GetId());
        canvas->ProcessWindowEvent(e);
        ExpectSoundModel();
    }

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
    void Drag(const wxPoint& from, const wxPoint& to, int steps = 4) {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            DragTo(from + wxPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
        Release(to);
    }

    // A key press sent to `target` (the canvas by default); returns whether it was passed on.
    bool Key(int code, bool ctrl = false, wxWindow* target = nullptr) {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = code;
        e.SetControlDown(ctrl);
        wxWindow* to = target ? target : canvas;
        e.SetEventObject(to);
        to->ProcessWindowEvent(e);
        ExpectSoundModel();
        return e.GetSkipped();
    }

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
