// Painting a large model and finding free places in it.

#include "canvas/PlexaraCanvas.h"
#include "shapes/Hex.h"
#include "shapes/Shape.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

namespace {

struct Scene {
    wxFrame* window;
    PlexaraCanvas* canvas;

    explicit Scene(int count) {
        window = new wxFrame(nullptr, wxID_ANY, "bench");
        canvas = new PlexaraCanvas(window);
        canvas->ApplyDefaults();
        window->SetClientSize(1200, 900);
        canvas->SetSize(1200, 900);
        canvas->SetVirtualSize(20000, 20000);
        // A honeycomb of pointy hexagons, each with a two-line idea.
        const int columns = 50;
        for (int i = 0; i < count; ++i) {
            const int row = i / columns, col = i % columns;
            Shape* s = canvas->AddHexagon(100 + col * 173 + (row % 2) * 86, 100 + row * 151);
            s->text = wxString::Format("Idea number %d with words", i);
        }
    }
    ~Scene() { window->Destroy(); }
};

// Kept out of line so that a profiler can collect the steady repaints alone.
__attribute__((noinline)) void Repaint(PlexaraCanvas* canvas, wxDC& dc) {
    canvas->PaintModel(dc);
}

void PaintAll(benchmark::State& state, double zoom) {
    Scene scene(static_cast<int>(state.range(0)));
    scene.canvas->SetZoom(zoom);
    wxBitmap bitmap(1200, 900, 24);
    wxMemoryDC dc(bitmap);
    // The first paint after a change measures every text; drags repaint from the caches.
    scene.canvas->PaintModel(dc);
    for (auto _ : state)
        Repaint(scene.canvas, dc);
    state.SetLabel(
        wxString::Format("%zu shapes, zoom %.1f", scene.canvas->shapes.size(), zoom).ToStdString());
}

void BM_PaintAllInView(benchmark::State& state) {
    PaintAll(state, 0.2);
}
void BM_PaintAtZoomOne(benchmark::State& state) {
    PaintAll(state, 1.0);
}
BENCHMARK(BM_PaintAllInView)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAtZoomOne)->Arg(2000)->Unit(benchmark::kMillisecond);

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
    scene.canvas->solidColor = true;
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
