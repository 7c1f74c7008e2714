// Painting a large model and finding free places in it.

#include "canvas/PlexaraCanvas.h"
#include "commands/CommandIds.h"
#include "model/Hex.h"
#include "model/Shape.h"
#include "support/RecordingCanvas.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cmath>

namespace {

// A honeycomb of `count` pointy hexagons, each with a two-line idea, `columns` to a row (by
// default as many rows as columns, so that zoom to fit shows all of it in a window).
void FillHoneycomb(PlexaraCanvas* canvas, int count, int columns = 0) {
    if (columns <= 0)
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 151.0 / 173.0))));
    canvas->GetModel().Reserve(count, 0, 0);
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, col = i % columns;
        // Built directly rather than one edit per shape: only the model's contents matter here.
        Shape* s = new Hex(wxPoint(100 + col * 173 + (row % 2) * 86, 100 + row * 151), 0, canvas);
        s->number = canvas->GetModel().TakeNumber();
        s->fontsize = canvas->NewObjects().fontSize;
        s->text = wxString::Format("Idea number %d with words", i);
        canvas->GetModel().AddShape(s);
    }
    canvas->CountRevision();
    canvas->UpdateScrollArea();
}

struct Scene {
    wxFrame* window;
    PlexaraCanvas* canvas;

    explicit Scene(int count, int columns = 50) {
        window = new wxFrame(nullptr, wxID_ANY, "bench");
        canvas = new PlexaraCanvas(window);
        canvas->ApplyDefaults();
        window->SetClientSize(1200, 900);
        canvas->SetSize(1200, 900);
        canvas->SetVirtualSize(20000, 20000);
        FillHoneycomb(canvas, count, columns);
    }
    ~Scene() { window->Destroy(); }

    // The view zoom to fit ends on, without its animation.
    void ZoomToFit() {
        canvas->ZoomToFit();
        canvas->zoomTimer->Stop();
        canvas->SetZoom(canvas->zoomTarget);
        canvas->Scroll(canvas->animTargetView.x, canvas->animTargetView.y);
    }
};

// Kept out of line so that a profiler can collect the steady repaints alone.
__attribute__((noinline)) void Repaint(PlexaraCanvas* canvas, wxDC& dc) {
    // Preparing the DC moves its origin by the scroll offset; a paint event's DC starts afresh.
    dc.SetDeviceOrigin(0, 0);
    canvas->PaintModel(dc);
}

void Label(benchmark::State& state, const PlexaraCanvas* canvas) {
    state.SetLabel(wxString::Format("%zu shapes, zoom %.3f", canvas->Shapes().size(), canvas->Zoom())
                       .ToStdString());
}

// Every shape in view, as zoom to fit leaves the window: the steady repaint.
void BM_PaintAllInView(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n, 0);
    scene.ZoomToFit();
    wxBitmap bitmap(1200, 900, 24);
    wxMemoryDC dc(bitmap);
    // The first paint after a change measures every text; later ones repaint from the caches.
    Repaint(scene.canvas, dc);
    for (auto _ : state)
        Repaint(scene.canvas, dc);
    Label(state, scene.canvas);
}
BENCHMARK(BM_PaintAllInView)->Arg(2000)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same view, one shape moved before every paint (a drag step seen from far away).
void BM_PaintAllInViewOneMoved(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n, 0);
    scene.ZoomToFit();
    wxBitmap bitmap(1200, 900, 24);
    wxMemoryDC dc(bitmap);
    Repaint(scene.canvas, dc);
    Shape* moved = scene.canvas->Shapes()[n / 2];
    int i = 0;
    for (auto _ : state) {
        moved->Move(wxPoint(i++ % 2 ? 40 : -40, 0));
        Repaint(scene.canvas, dc);
    }
    Label(state, scene.canvas);
}
BENCHMARK(BM_PaintAllInViewOneMoved)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The first paint after a zoom: nothing of the last paint can be reused.
void BM_PaintAllInViewAfterZoom(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n, 0);
    scene.ZoomToFit();
    const double fitted = scene.canvas->Zoom();
    wxBitmap bitmap(1200, 900, 24);
    wxMemoryDC dc(bitmap);
    Repaint(scene.canvas, dc);
    int i = 0;
    for (auto _ : state) {
        scene.canvas->SetZoom(fitted * (i++ % 2 ? 1.0 : 0.99));
        Repaint(scene.canvas, dc);
    }
    Label(state, scene.canvas);
}
BENCHMARK(BM_PaintAllInViewAfterZoom)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// Zoom 1.0: the window (1200 x 900) shows about 40 shapes of 2,000.
void BM_PaintAtZoomOne(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    scene.canvas->SetZoom(1.0);
    wxBitmap bitmap(1200, 900, 24);
    wxMemoryDC dc(bitmap);
    scene.canvas->PaintModel(dc);
    for (auto _ : state)
        Repaint(scene.canvas, dc);
    Label(state, scene.canvas);
}
BENCHMARK(BM_PaintAtZoomOne)->Arg(2000)->Unit(benchmark::kMillisecond);

// One drag step of one shape (the motion handler and the repaint it asks for) in a model of
// `n` hexagons, at zoom 1.0 in a shown window.
void BM_DragStepLargeModel(benchmark::State& state) {
    wxFrame* window =
        new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 1000));
    RecordingCanvas* canvas = new RecordingCanvas(window);
    canvas->ApplyDefaults();
    canvas->SetMode(ID_SELECTION);
    window->Show();
    canvas->SetSize(window->GetClientSize());
    FillHoneycomb(canvas, static_cast<int>(state.range(0)), 50);
    const wxSize size = canvas->GetClientSize();
    wxBitmap buffer(size);
    wxMemoryDC dc(buffer);
    auto mouse = [&](wxEventType type, const wxPoint& p, bool leftDown) {
        wxMouseEvent e(type);
        e.SetPosition(p);
        e.SetLeftDown(leftDown);
        e.SetEventObject(canvas);
        canvas->ProcessWindowEvent(e);
    };
    const wxPoint grip(100, 100);
    mouse(wxEVT_LEFT_DOWN, grip, true);
    if (!canvas->dragging)
        state.SkipWithError("the press did not start a move");
    canvas->PaintDamage(dc);  // the press repaints everything; it also measures the texts
    int i = 0;
    for (auto _ : state) {
        mouse(wxEVT_MOTION, grip + wxPoint(i % 2 ? 3 : -3, i % 3), true);
        canvas->PaintDamage(dc);
        ++i;
    }
    mouse(wxEVT_LEFT_UP, grip, false);
    state.counters["shapes"] = static_cast<double>(canvas->Shapes().size());
    if (canvas->HasCapture())
        canvas->ReleaseMouse();
    window->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_DragStepLargeModel)->Arg(50000)->Unit(benchmark::kMillisecond);

// Free places among n shapes scattered over the area, and in an area with none.
void BM_FindFreeSpot(benchmark::State& state) {
    wxFrame* window = new wxFrame(nullptr, wxID_ANY, "bench");
    PlexaraCanvas* canvas = new PlexaraCanvas(window);
    canvas->ApplyDefaults();
    canvas->SetVirtualSize(2000, 2000);
    const int n = static_cast<int>(state.range(0));
    const bool full = state.range(1) != 0;
    for (int i = 0; i < n; ++i) {
        Shape* s = canvas->AddRectangle(0, 0, 0);
        if (full)
            s->rect = wxRect((i % 40) * 50, (i / 40) * 50, 50, 50);  // tiles every place
        else
            s->rect = wxRect((i * 7919) % 1900, (i * 104729) % 1900, 10 + i % 20, 10 + i % 20);
    }
    // A rectangle's size where there is room; in the scattered case a smaller one that fits.
    const wxRect wanted = (full || n <= 100) ? wxRect(0, 0, 180, 135) : wxRect(0, 0, 40, 30);
    wxPoint spot;
    for (auto _ : state)
        benchmark::DoNotOptimize(spot = canvas->FindFreeSpot(wanted, nullptr));
    state.SetLabel(
        wxString::Format("%d shapes%s -> (%d, %d)", n, full ? ", full area" : "", spot.x, spot.y)
            .ToStdString());
    window->Destroy();
}
BENCHMARK(BM_FindFreeSpot)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({1600, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same scene with plain fills: the difference is the cost of the gradients.
void BM_PaintSolidAtZoomOne(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    scene.canvas->GetModel().SetSolidFill(true);
    wxBitmap bitmap(1200, 900, 24);
    wxMemoryDC dc(bitmap);
    scene.canvas->PaintModel(dc);
    for (auto _ : state)
        scene.canvas->PaintModel(dc);
}
BENCHMARK(BM_PaintSolidAtZoomOne)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PaintEmpty(benchmark::State& state) {
    Scene scene(0);
    wxBitmap bitmap(1200, 900, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state)
        scene.canvas->PaintModel(dc);
}
BENCHMARK(BM_PaintEmpty)->Unit(benchmark::kMillisecond);

}  // namespace
