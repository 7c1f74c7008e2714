// The real window under the X server: what one zoom step costs from the key to the screen. A
// shown canvas of `n` hexagons (zoom to fit, all in view; or at 100 %) is zoomed one step, then
// the toolkit runs for two seconds while its paint events are counted: the first paint's end
// (wall time from the step), how many paints the step brought (the toolkit's overlay scroll
// bars animate for a while after a scroll), how many of them drew the model, and the CPU time of
// the whole step.

#include "canvas/PaintCache.h"
#include "canvas/PlexaraCanvas.h"
#include "commands/CommandIds.h"
#include "model/Hex.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Lets the toolkit run for `seconds`.
void RunFor(double seconds) {
    const double until = WallSeconds() + seconds;
    while (WallSeconds() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
}

struct Window {
    wxFrame* frame;
    PlexaraCanvas* canvas;
    int paints = 0, wholePaints = 0, sizes = 0;
    double lastPaintEnd = 0;  // when the first paint since it was cleared ended
    bool painting = false;

    explicit Window(int count) {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1200, 900));
        canvas = new PlexaraCanvas(frame);
        canvas->ApplyDefaults();
        canvas->SetMode(ID_SELECTION);
        // Counted as the paint event comes; the canvas then paints within this handler, so that
        // the end of its paint is known.
        canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            if (painting) {
                e.Skip();  // on to the canvas's own handler
                return;
            }
            ++paints;
            if (canvas->GetUpdateRegion().GetBox().GetSize() == canvas->GetClientSize())
                ++wholePaints;
            painting = true;
            canvas->ProcessWindowEventLocally(e);
            painting = false;
            if (lastPaintEnd == 0)
                lastPaintEnd = WallSeconds();
        });
        canvas->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            ++sizes;
            e.Skip();
        });
        frame->Show();
        canvas->SetSize(frame->GetClientSize());
        // A honeycomb of pointy hexagons with two-line ideas, as many rows as columns.
        const int columns =
            std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 151.0 / 173.0))));
        canvas->GetModel().Reserve(count, 0, 0);
        for (int i = 0; i < count; ++i) {
            const int row = i / columns, col = i % columns;
            // Built directly rather than one edit per shape: only the model's contents matter.
            Shape* s =
                new Hex(wxPoint(100 + col * 173 + (row % 2) * 86, 100 + row * 151), 0, canvas);
            s->number = canvas->GetModel().TakeNumber();
            s->fontsize = canvas->NewObjects().fontSize;
            s->text = wxString::Format("Idea number %d with words", i);
            canvas->GetModel().AddShape(s);
        }
        canvas->CountRevision();
        canvas->UpdateScrollArea();
        RunFor(1.0);
    }
    ~Window() {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    void Fit() {
        canvas->ZoomToFit();
        canvas->zoomTimer->Stop();
        canvas->SetZoom(canvas->zoomTarget);
        canvas->Scroll(canvas->animTargetView.x, canvas->animTargetView.y);
        canvas->Refresh();
        RunFor(3.0);  // painted, and the scroll bars' own animation over
    }
};

// One zoom step (in, then out, by turns) and the two seconds after it.
void ZoomSteps(benchmark::State& state, Window& w) {
    int i = 0;
    double paints = 0, whole = 0, sizes = 0, firstPaint = 0, cpu = 0, draws = 0;
    // How many times the model itself was drawn for the window (the other paints copy the frame
    // last shown).
    const auto drawn = [&w] {
        return w.canvas->screenPaintCache ? w.canvas->screenPaintCache->shown.drawn : 0ul;
    };
    for (auto _ : state) {
        w.paints = 0;
        w.wholePaints = 0;
        w.sizes = 0;
        w.lastPaintEnd = 0;
        const double start = WallSeconds(), cpuStart = CpuSeconds();
        const unsigned long drawnBefore = drawn();
        if (i++ % 2)
            w.canvas->ZoomOut();
        else
            w.canvas->ZoomIn();
        // Until the first paint has ended.
        while (w.lastPaintEnd == 0 && WallSeconds() < start + 5) {
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
        firstPaint += w.lastPaintEnd - start;
        RunFor(2.0);
        cpu += CpuSeconds() - cpuStart;
        paints += w.paints;
        whole += w.wholePaints;
        sizes += w.sizes;
        draws += drawn() - drawnBefore;
    }
    state.counters["paints"] = paints / i;
    state.counters["whole_paints"] = whole / i;
    state.counters["model_draws"] = draws / i;
    state.counters["size_events"] = sizes / i;
    state.counters["first_paint_ms"] = firstPaint / i * 1000;
    state.counters["step_cpu_ms"] = cpu / i * 1000;
}

// Zoom to fit: every hexagon in view.
void BM_WindowZoomStepAllInView(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    w.Fit();
    ZoomSteps(state, w);
    state.SetLabel(wxString::Format("zoom %.3f", w.canvas->Zoom()).ToStdString());
}
BENCHMARK(BM_WindowZoomStepAllInView)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Iterations(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// At 100 %: a few dozen hexagons in view of a large model.
void BM_WindowZoomStepAtZoomOne(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)));
    w.canvas->Refresh();
    RunFor(3.0);
    ZoomSteps(state, w);
}
BENCHMARK(BM_WindowZoomStepAtZoomOne)
    ->Arg(50000)
    ->Iterations(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
