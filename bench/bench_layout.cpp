// Placing shapes in a crowded model: the free-place search among random boxes, and a batch of
// ideas added to a large model.

#include "BenchModel.h"
#include "canvas/PlexaraCanvas.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

// Takes a shape into the model as adding one does, without an edit (and its undo step) each.
void Take(PlexaraCanvas* canvas, Shape* s) {
    s->number = canvas->GetModel().TakeNumber();
    s->fontsize = canvas->NewObjects().fontSize;
    s->canvas = canvas;
    canvas->GetModel().AddShape(s);
}

// n boxes at random places of the area free places are searched in, 10 to 60 pixels a side for
// 10,000 (and as large for other counts as covers the same share of the area): room is left
// here and there only.
void BM_FindFreeSpotCrowded(benchmark::State& state) {
    wxFrame* window = new wxFrame(nullptr, wxID_ANY, "bench");
    PlexaraCanvas* canvas = new PlexaraCanvas(window);
    canvas->ApplyDefaults();
    const wxSize area = canvas->FreeSpotArea();
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(2024);
    const int largest = static_cast<int>(10 + 50 * std::sqrt(10000.0 / n));
    std::uniform_int_distribution<int> side(10, largest), x(-largest, area.x - 1),
        y(-largest, area.y - 1);
    for (int i = 0; i < n; ++i) {
        Shape* s = new Shape(wxPoint(0, 0), 0, canvas);
        s->rect = wxRect(x(rng), y(rng), side(rng), side(rng));
        Take(canvas, s);
    }
    const wxRect wanted(0, 0, 40, 30);
    wxPoint spot;
    for (auto _ : state)
        benchmark::DoNotOptimize(spot = canvas->FindFreeSpot(wanted, nullptr));
    state.SetLabel(wxString::Format("%d boxes -> (%d, %d)", n, spot.x, spot.y).ToStdString());
    window->Destroy();
}
BENCHMARK(BM_FindFreeSpotCrowded)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A model of random hexagons with two-line ideas, a quarter of them joined by arrows, and some
// clusters; crowded enough that free places for a hexagon are few and scattered.
struct CrowdedModel {
    wxFrame* window;
    PlexaraCanvas* canvas;

    explicit CrowdedModel(int count) {
        window = new wxFrame(nullptr, wxID_ANY, "bench");
        canvas = new PlexaraCanvas(window);
        canvas->ApplyDefaults();
        AddRandomHexagons(canvas, count, 14000, 77);
        JoinPairs(canvas, count / 4);
        AddClusters(canvas, 5, 16, 15000);
    }
    ~CrowdedModel() { window->Destroy(); }
};

void BM_AddShapesFromTexts(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    wxArrayString texts;
    for (int i = 0; i < 100; ++i)
        texts.Add(wxString::Format("New idea %d\nfrom the list", i));
    wxPoint last;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<CrowdedModel>(count);
        // A model being worked on: its history already holds it.
        model->canvas->PushUndo();
        state.ResumeTiming();
        model->canvas->AddShapesFromTexts(texts, 1, false);
        state.PauseTiming();
        last = model->canvas->Shapes().back()->rect.GetTopLeft();
        model.reset();
        state.ResumeTiming();
    }
    state.SetLabel(
        wxString::Format("%d shapes, last idea at (%d, %d)", count, last.x, last.y).ToStdString());
}
BENCHMARK(BM_AddShapesFromTexts)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
