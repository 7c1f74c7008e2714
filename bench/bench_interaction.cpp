// Direct manipulation on a model of 2,000 hexagons: one drag step (the motion handler and the
// repaint it asks for), and the undo snapshot taken at every release of the button.

#include "BenchModel.h"
#include "canvas/PlexaraCanvas.h"
#include "commands/CommandIds.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"
#include "support/RecordingCanvas.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <malloc.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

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
    state.counters["shapes"] = static_cast<double>(canvas->Shapes().size());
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
    Shape* moved = canvas->Shapes()[1000];
    for (int k = 0; k < 12; ++k)  // a full history, so that every push also drops the oldest
        canvas->PushUndo();
    int i = 0;
    for (auto _ : state) {
        moved->Move(wxPoint(i++ % 2 ? 1 : -1, 0));
        canvas->PushUndo();
    }
    state.counters["states"] = static_cast<double>(canvas->UndoStates().size());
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
    canvas->Shapes()[5]->Move(wxPoint(10, 0));
    canvas->PushUndo();
    for (auto _ : state) {
        canvas->Undo();
        canvas->Redo();
    }
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Selecting, deleting and undoing in large models

namespace {

// Random hexagons with two-line ideas, a quarter of them joined by arrows, and some clusters, in
// a shown window.
class LargeModel {
public:
    wxFrame* window;
    PlexaraCanvas* canvas;

    explicit LargeModel(int count) {
        window = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 1000));
        canvas = new PlexaraCanvas(window);
        canvas->ApplyDefaults();
        window->Show();
        canvas->SetSize(window->GetClientSize());
        const int side = static_cast<int>(std::sqrt(count) * 260);
        AddRandomHexagons(canvas, count, side, 5);
        JoinPairs(canvas, count / 4);
        // One cluster of eight for every two thousand shapes.
        AddClusters(canvas, count / 2000, 8, side + 400);
        canvas->CountRevision();
        canvas->UpdateScrollArea();
    }
    ~LargeModel() {
        window->Destroy();
        wxTheApp->ProcessIdle();
    }
};

// Memory the program holds from the heap, in megabytes.
double HeapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1048576.0;
}

// Selecting everything in a large model, one way or another; the selection is emptied between
// runs, untimed.
template <typename SelectEverything>
void SelectEverythingIn(benchmark::State& state, SelectEverything select) {
    LargeModel model(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        select(model.canvas);
        state.PauseTiming();
        model.canvas->ClearSelection();
        state.ResumeTiming();
    }
}

void BM_SelectAll(benchmark::State& state) {
    SelectEverythingIn(state, [](PlexaraCanvas* canvas) { canvas->Select(nullptr); });
}
BENCHMARK(BM_SelectAll)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_RubberBandAroundAll(benchmark::State& state) {
    SelectEverythingIn(state, [](PlexaraCanvas* canvas) {
        canvas->SelectInRect(canvas->ModelBounds().Inflate(10));
    });
}
BENCHMARK(BM_RubberBandAroundAll)->Arg(50000)->Unit(benchmark::kMillisecond);

// Select all, then Delete, as one edit with its undo step.
void BM_SelectAllDelete(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<LargeModel>(static_cast<int>(state.range(0)));
        // A model being worked on: its history already holds it.
        model->canvas->PushUndo();
        state.ResumeTiming();
        model->canvas->Select(nullptr);
        model->canvas->DeleteShape(nullptr);
        state.PauseTiming();
        if (!model->canvas->Shapes().empty())
            state.SkipWithError("shapes left");
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAllDelete)->Arg(20000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The undo snapshot of a release after one shape moved: the history is full, so every snapshot
// also lets the oldest state go.
void BM_UndoSnapshotAfterAMove(benchmark::State& state) {
    LargeModel model(static_cast<int>(state.range(0)));
    PlexaraCanvas* canvas = model.canvas;
    Shape* moved = canvas->Shapes()[canvas->Shapes().size() / 2];
    for (size_t k = 0; k <= canvas->UndoDepth() + 1; ++k) {
        moved->Move(wxPoint(1, 0));
        canvas->PushUndo();
    }
    int i = 0;
    for (auto _ : state) {
        moved->Move(wxPoint(i++ % 2 ? 1 : -1, 1));
        canvas->PushUndo();
    }
    state.counters["states"] = static_cast<double>(canvas->UndoStates().size());
}
BENCHMARK(BM_UndoSnapshotAfterAMove)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The undo state after one shape moved by an edit, as a drag or an arrow key moves it, with the
// history full: the close of the edit, which freezes the model, fits the scrollable area and asks
// for a repaint. marked:0 is an edit that does not say what it changes (every object compared
// with its frozen copy), marked:1 one that marks the shape it moves, as the drag and the keys do.
void BM_UndoStateAfterAnEdit(benchmark::State& state) {
    LargeModel model(static_cast<int>(state.range(0)));
    PlexaraCanvas* canvas = model.canvas;
    const bool marked = state.range(1) != 0;
    Shape* moved = canvas->Shapes()[canvas->Shapes().size() / 2];
    int i = 0;
    auto open = [&] {
        auto edit = std::make_unique<PlexaraCanvas::EditScope>(
            *canvas, true,
            marked ? PlexaraCanvas::EditScope::Kind::Marked
                   : PlexaraCanvas::EditScope::Kind::Whole);
        moved->Move(wxPoint(i++ % 2 ? 1 : -1, 1));
        canvas->Changed(moved);
        return edit;
    };
    for (size_t k = 0; k <= canvas->UndoDepth() + 1; ++k)
        open().reset();
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = open();
        state.ResumeTiming();
        edit.reset();
    }
    state.counters["states"] = static_cast<double>(canvas->UndoStates().size());
}
BENCHMARK(BM_UndoStateAfterAnEdit)
    ->ArgNames({"shapes", "marked"})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_UndoRedoLarge(benchmark::State& state) {
    LargeModel model(static_cast<int>(state.range(0)));
    PlexaraCanvas* canvas = model.canvas;
    canvas->PushUndo();
    canvas->Shapes()[5]->Move(wxPoint(10, 0));
    canvas->PushUndo();
    for (auto _ : state) {
        canvas->Undo();
        canvas->Redo();
    }
}
BENCHMARK(BM_UndoRedoLarge)->Arg(50000)->Unit(benchmark::kMillisecond);

// What a hundred steps back cost in memory: a hundred edits, each moving a shape, then the
// resident memory beside the model's own.
void BM_UndoDepthHundredMemory(benchmark::State& state) {
    const double before = HeapMegabytes();
    LargeModel model(static_cast<int>(state.range(0)));
    PlexaraCanvas* canvas = model.canvas;
    canvas->SetUndoDepth(100);
    const double built = HeapMegabytes();
    for (auto _ : state) {
        for (int k = 0; k < 101; ++k)
            canvas->Edit(
                [&] { canvas->Shapes()[(k * 7919) % canvas->Shapes().size()]->Move(wxPoint(3, 0)); });
        canvas->PushUndo();
    }
    state.counters["model_MB"] = built - before;
    state.counters["history_MB"] = HeapMegabytes() - built;
    state.counters["states"] = static_cast<double>(canvas->UndoStates().size());
}
BENCHMARK(BM_UndoDepthHundredMemory)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A press and a release on a shape in the selection tool, after the model was last changed: the
// click changes nothing, and the release must not cost a snapshot of the model.
void BM_ReleaseAfterAClick(benchmark::State& state) {
    LargeModel model(static_cast<int>(state.range(0)));
    PlexaraCanvas* canvas = model.canvas;
    canvas->SetMode(ID_SELECTION);
    canvas->Edit([&] { canvas->Shapes()[0]->Move(wxPoint(1, 0)); });
    canvas->PushUndo();
    const wxPoint at = canvas->Shapes()[0]->GetCenter();
    wxPoint device = at;
    canvas->LogicalToDevice(device);
    for (auto _ : state) {
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(device);
        up.SetEventObject(canvas);
        canvas->ProcessWindowEvent(up);
    }
    state.counters["states"] = static_cast<double>(canvas->UndoStates().size());
}
BENCHMARK(BM_ReleaseAfterAClick)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
