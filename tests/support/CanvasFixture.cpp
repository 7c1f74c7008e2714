/*
 * Gives tests a canvas in a frame of its own and drives it with synthesized mouse and key events,
 * checking the model after each one. SetUp swaps the canvas's key-state query for one that reads
 * altHeld and shiftHeld, and TearDown restores the real keyboard query, so one test's modifiers
 * never reach the next. TearDown destroys the frame through CanvasWindow::Destroy.
 */
#include "support/CanvasFixture.h"

#include "commands/CommandIds.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

CanvasWindow::CanvasWindow(const wxSize& size, bool shown) {
    window = new wxFrame(nullptr, wxID_ANY, "canvas test");
    canvas = AddCanvas();
    if (size != wxDefaultSize) {
        window->SetClientSize(size);
        canvas->SetSize(size);
    }
    if (shown)
        window->Show();
}

CanvasWindow::~CanvasWindow() {
    if (!window)
        return;
    if (window->IsShown())
        window->Destroy();
    else
        delete window;
}

void CanvasWindow::Destroy() {
    window->Destroy();
    // The null pointer turns the destructor into a no-op, so the frame is not destroyed a second
    // time.
    window = nullptr;
    wxTheApp->ProcessIdle();
}

PlexaraCanvas* CanvasWindow::AddCanvas() const {
    auto* c = new PlexaraCanvas(window);
    c->ApplyDefaults();
    return c;
}

wxImage CanvasWindow::Render(const wxSize& size) const {
    wxBitmap bitmap(size, 24);
    {
        // The memory DC lives in its own scope so that it lets go of the bitmap before the
        // conversion reads it.
        wxMemoryDC dc(bitmap);
        canvas->PaintModel(dc);
    }
    return bitmap.ConvertToImage();
}

void CanvasWindowTest::SetUp() {
    canvas->SetMode(ID_SELECTION);
    PlexaraCanvas::SetKeyState([this](wxKeyCode key) {
        return (key == WXK_ALT && altHeld) || (key == WXK_SHIFT && shiftHeld);
    });
}

void CanvasWindowTest::TearDown() {
    // A test that ends mid-drag may still hold the mouse capture, so it is released before the
    // window goes.
    if (canvas && canvas->HasCapture())
        canvas->ReleaseMouse();
    view.Destroy();
    PlexaraCanvas::SetKeyState([](wxKeyCode key) { return wxGetKeyState(key); });
}

PlexaraCanvas* CanvasWindowTest::MakeCanvas(wxWindow* parent) {
    PlexaraCanvas* c = new PlexaraCanvas(parent);
    c->ApplyDefaults();
    c->SetMode(ID_SELECTION);
    return c;
}

void CanvasWindowTest::Mouse(wxEventType type, const wxPoint& logical, bool leftDown) {
    wxPoint device = logical;
    canvas->LogicalToDevice(device);
    MouseAtDevice(type, device, leftDown);
}

void CanvasWindowTest::MouseAtDevice(wxEventType type, const wxPoint& device, bool leftDown) {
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

void CanvasWindowTest::Drag(const wxPoint& from, const wxPoint& to, int steps) {
    Press(from);
    // Intermediate points truncate: from (0,0) to (10,5) in 4 steps the motions land on (2,1),
    // (5,2), (7,3) and (10,5), and the last one is always `to`.
    for (int i = 1; i <= steps; ++i)
        DragTo(from + wxPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
    Release(to);
}

bool CanvasWindowTest::Key(int code, bool ctrl, wxWindow* target) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = code;
    e.SetControlDown(ctrl);
    wxWindow* to = target ? target : canvas;
    e.SetEventObject(to);
    to->ProcessWindowEvent(e);
    ExpectSoundModel();
    return e.GetSkipped();
}
