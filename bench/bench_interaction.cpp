// Direct manipulation on a model of 2,000 hexagons: one drag step (the motion handler and the
// repaint it asks for), and the undo snapshot taken at every release of the button.

#include "canvas/PlexaraCanvas.h"
#include "frame/CommandIds.h"
#include "shapes/Shape.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

namespace {

// The canvas, noting what each event asked to have painted again, as the paint event would
// get it in its update region.
class RecordingCanvas : public PlexaraCanvas {
public:
    using PlexaraCanvas::PlexaraCanvas;
    wxRect damage;
    bool everything = false;

    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override {
        if (rect)
            damage.Union(*rect);
        else
            everything = true;
        PlexaraCanvas::Refresh(eraseBackground, rect);
    }
    // Paints what was asked for since the last paint, clipped as a paint event is.
    void PaintDamage(wxDC& dc) {
        if (!everything && !damage.IsEmpty())
            dc.SetDeviceClippingRegion(damage);
        PaintModel(dc);
        dc.DestroyClippingRegion();
        damage = wxRect();
        everything = false;
    }
};

// A shown window holding a canvas with `count` numbered hexagons, each with a text, laid in
// rows `step` apart (far more than the window shows) at zoom 1.0.
class Model {
public:
    wxFrame* window;
    RecordingCanvas* canvas;

    Model(int count, wxSize step) {
        window = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 1000));
        canvas = new RecordingCanvas(window);
        canvas->ApplyDefaults();
        canvas->SetMode(ID_SELECTION);
        window->Show();
        canvas->SetSize(window->GetClientSize());
        const int columns = 50;
        for (int i = 0; i < count; ++i) {
            Shape* s =
                canvas->AddHexagon(100 + (i % columns) * step.x, 110 + (i / columns) * step.y);
            s->text = wxString::Format("Idea number %d of the model", i + 1);
        }
    }
    ~Model() {
        if (canvas->HasCapture())
            canvas->ReleaseMouse();
        window->Destroy();
        wxTheApp->ProcessIdle();
    }

    void Mouse(wxEventType type, const wxPoint& p, bool leftDown) {
        wxMouseEvent e(type);
        e.SetPosition(p);
        e.SetLeftDown(leftDown);
        e.SetEventObject(canvas);
        canvas->ProcessWindowEvent(e);
    }
};

void DragStep(benchmark::State& state, wxSize step) {
    Model model(2000, step);
    RecordingCanvas* canvas = model.canvas;
    const wxSize size = canvas->GetClientSize();
    wxBitmap buffer(size);
    wxMemoryDC dc(buffer);
    const wxPoint grip(100, 110);
    model.Mouse(wxEVT_LEFT_DOWN, grip, true);
    if (!canvas->dragging)
        state.SkipWithError("the press did not start a move");
    canvas->PaintDamage(dc);  // the press repaints everything; it also measures the texts
    int i = 0;
    double painted = 0;
    for (auto _ : state) {
        const wxPoint at = grip + wxPoint(i % 2 ? 3 : -3, i % 3);
        model.Mouse(wxEVT_MOTION, at, true);
        painted +=
            canvas->everything ? size.x * size.y : canvas->damage.width * canvas->damage.height;
        canvas->PaintDamage(dc);
        ++i;
    }
    state.counters["painted_px"] = i ? painted / i : 0;
    model.Mouse(wxEVT_LEFT_UP, grip, false);
    state.counters["shapes"] = static_cast<double>(canvas->shapes.size());
}

// Hexagons in a grid, as a person lays them out: the window shows a few dozen of them.
void BM_DragStep(benchmark::State& state) {
    DragStep(state, wxSize(180, 210));
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

// All 2,000 crowded into the window, overlapping: every one of them is drawn at every step.
void BM_DragStepAllInView(benchmark::State& state) {
    DragStep(state, wxSize(24, 18));
}
BENCHMARK(BM_DragStepAllInView)->Unit(benchmark::kMillisecond);

// For comparison: the whole window painted, as after a zoom or a scroll.
void BM_PaintWholeWindow(benchmark::State& state) {
    Model model(2000, wxSize(180, 210));
    wxBitmap buffer(model.canvas->GetClientSize());
    wxMemoryDC dc(buffer);
    for (auto _ : state)
        model.canvas->PaintModel(dc);
}
BENCHMARK(BM_PaintWholeWindow)->Unit(benchmark::kMillisecond);

// A release after a change: the model differs from the newest snapshot, so it is copied.
void BM_PushUndoChanged(benchmark::State& state) {
    Model model(2000, wxSize(180, 210));
    PlexaraCanvas* canvas = model.canvas;
    Shape* moved = canvas->shapes[1000];
    for (int k = 0; k < 12; ++k)  // a full history, so that every push also drops the oldest
        canvas->PushUndo();
    int i = 0;
    for (auto _ : state) {
        moved->Move(wxPoint(i++ % 2 ? 1 : -1, 0));
        canvas->PushUndo();
    }
    state.counters["states"] = static_cast<double>(canvas->undoQueue.size());
}
BENCHMARK(BM_PushUndoChanged)->Unit(benchmark::kMillisecond);

// A release that changed nothing (a click): only the comparison.
void BM_PushUndoUnchanged(benchmark::State& state) {
    Model model(2000, wxSize(180, 210));
    PlexaraCanvas* canvas = model.canvas;
    canvas->PushUndo();
    for (auto _ : state)
        canvas->PushUndo();
}
BENCHMARK(BM_PushUndoUnchanged)->Unit(benchmark::kMillisecond);

// Undo then redo of one change.
void BM_UndoRedo(benchmark::State& state) {
    Model model(2000, wxSize(180, 210));
    PlexaraCanvas* canvas = model.canvas;
    canvas->PushUndo();
    canvas->shapes[5]->Move(wxPoint(10, 0));
    canvas->PushUndo();
    for (auto _ : state) {
        canvas->Undo();
        canvas->Redo();
    }
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond);

}  // namespace
