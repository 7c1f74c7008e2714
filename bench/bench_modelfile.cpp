// Saving and loading a large model: 10,000 shapes with texts (9,000 free shapes of the four kinds
// and ten clusters of 100 members), written to and read from a real file; and reading models
// with many arrows, whose ends are found among the objects read.

#include "BenchModel.h"
#include "canvas/PlexaraCanvas.h"
#include "services/SafeFile.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/modalhook.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

// A folder of its own for the files written, removed when the program ends.
wxString ScratchDir() {
    // Built on the first call and kept for the whole run, so every file these benchmarks write
    // lands in the same folder.
    static const ScratchFolder scratch("bench");
    return scratch.path;
}

// Lays out 9,000 free shapes on a grid 100 across, cycling hexagon, flat hexagon, rectangle and
// circle by i % 4. It then adds ten clusters of 100 hexagons to the right of that grid.
void Fill(PlexaraCanvas* canvas) {
    for (int i = 0; i < 9000; ++i) {
        // A 220-unit grid of 100 columns and 90 rows. For i = 250, x = 100 + 50 * 220 = 11100 and
        // y = 100 + 2 * 220 = 540. The largest x is 21880, short of the clusters at 25000.
        const int x = 100 + (i % 100) * 220, y = 100 + (i / 100) * 220;
        Shape* s = nullptr;
        switch (i % 4) {
            case 0: s = canvas->AddHexagon(x, y); break;
            case 1: s = canvas->AddFlatHexagon(x, y); break;
            // Rectangles come at i % 4 == 2, so i % 8 is 2 or 6. Thus i = 2, 10, 18 get 0 and i =
            // 6, 14, 22 get 2, half the rectangles each way.
            case 2: s = canvas->AddRectangle(x, y, i % 8 == 2 ? 0 : 2); break;
            default: s = canvas->AddCircle(x, y); break;
        }
        s->text = wxString::Format("Idea %d: a short sentence that says what it is about", i);
        // Every tenth shape, 900 in all, carries a note with a line break, quotes, an ampersand
        // and angle brackets. Each save must encode these and each load must read them back.
        if (i % 10 == 0)
            s->note = "A longer note, with a line break\nand \"quotes\" & <brackets>.";
        // Every 25th shape, 360 in all, gets a URL.
        if (i % 25 == 0)
            s->URL = "https://example.org/ideas?id=" + wxString::Format("%d", i);
    }
    for (int c = 0; c < 10; ++c) {
        Cluster* cluster = new Cluster(wxPoint(0, 0), 2);
        cluster->canvas = canvas;
        // For c = 0 the box runs from x 25000 to 27800 and y 100 to 2900. Members sit 10 by 10 at
        // x 25100 to 27440 and y 200 to 2540, inside it.
        cluster->rect = wxRect(25000 + c * 3000, 100, 2800, 2800);
        cluster->text = wxString::Format("Cluster %d", c);
        cluster->fillColor = canvas->NewObjects().clusterFill;
        cluster->textColor = canvas->NewObjects().text;
        cluster->fontsize = 16;
        for (int m = 0; m < 100; ++m) {
            Shape* s = canvas->AddHexagon(25100 + c * 3000 + (m % 10) * 260, 200 + (m / 10) * 260);
            // Each member is made by AddHexagon like a free shape, then taken out of the model
            // again and reached only through the cluster's members. BM_LoadModel's check for 9,000
            // shapes relies on members not being counted in Shapes().
            canvas->GetModel().TakeOut(s);
            s->text = wxString::Format("Member %d of cluster %d", m, c);
            s->IsClustered = true;
            s->cluster = cluster;
            cluster->members.push_back(s);
        }
        canvas->GetModel().AddCluster(cluster);
    }
}

// The shared large model: a hidden window and its canvas, filled and saved once. path names the
// file the save benchmark rewrites and the load benchmark reads, and bytes is the size of that
// first save.
struct Model {
    wxFrame* window;
    PlexaraCanvas* canvas;
    wxString path;
    size_t bytes = 0;

    Model() {
        window = new wxFrame(nullptr, wxID_ANY, "bench");
        canvas = new PlexaraCanvas(window);
        canvas->ApplyDefaults();
        Fill(canvas);
        path = ScratchDir() + "/large.pxm";
        // Aborts rather than going on, since every benchmark using this model would otherwise time
        // a missing or partial file.
        if (!canvas->SaveModel(path))
            std::abort();
        bytes = static_cast<size_t>(wxFileName::GetSize(path).GetValue());
    }
};

// A function-local static, so filling and the first save happen on the first call. Each benchmark
// makes that call before its timed loop.
Model& TheModel() {
    static Model model;
    return model;
}

void BM_SaveModel(benchmark::State& state) {
    Model& m = TheModel();
    // Each iteration rewrites the same file that BM_LoadModel reads. A failed save marks the run
    // as skipped instead of leaving the loop.
    for (auto _ : state)
        if (!m.canvas->SaveModel(m.path))
            state.SkipWithError("save failed");
    state.counters["bytes"] = static_cast<double>(m.bytes);
}
BENCHMARK(BM_SaveModel)->Unit(benchmark::kMillisecond);

// The part of a save that is the safe replacement of the file (write, fsync, rename, fsync).
void BM_SafeFileWrite(benchmark::State& state) {
    Model& m = TheModel();
    // The saved file is read into memory once, outside the loop, so only SafeFile::Write is timed.
    // It writes to copy.pxm, so large.pxm stays as saved.
    std::ifstream in(static_cast<const char*>(m.path.fn_str()), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    const wxString target = ScratchDir() + "/copy.pxm";
    for (auto _ : state)
        if (!SafeFile::Write(target, bytes.data(), bytes.size()))
            state.SkipWithError("write failed");
}
BENCHMARK(BM_SafeFileWrite)->Unit(benchmark::kMillisecond);

void BM_LoadModel(benchmark::State& state) {
    Model& m = TheModel();
    for (auto _ : state) {
        // Making and deleting the canvas is paused out of the timing, so only LoadModel and the
        // shape count are measured. Each load starts on a new canvas, not one already holding the
        // model.
        state.PauseTiming();
        PlexaraCanvas* fresh = new PlexaraCanvas(m.window);
        fresh->ApplyDefaults();
        state.ResumeTiming();
        if (!fresh->LoadModel(m.path, true) || fresh->Shapes().size() != 9000)
            state.SkipWithError("load failed");
        state.PauseTiming();
        delete fresh;
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(m.bytes);
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond);

// Models of 10,000 random hexagons with two-line texts and five clusters of 20, a quarter of
// the hexagons joined by n arrows; or, with `nowhere`, the arrows' stored ends moved where no
// object lies (a file written by something else), so that every end is searched for.
struct ArrowModel {
    wxString path;
    size_t bytes = 0;
    size_t arrows = 0;  // as read back

    // The canvas built here is thrown away after the save, since destroying the window takes its
    // child canvas with it. Only the path and the size are kept.
    ArrowModel(int n, bool nowhere) {
        wxFrame* window = new wxFrame(nullptr, wxID_ANY, "bench");
        PlexaraCanvas* canvas = new PlexaraCanvas(window);
        canvas->ApplyDefaults();
        AddRandomHexagons(canvas, 10000, 30000, n);
        AddClusters(canvas, 5, 20, 32000);
        // Seeded with n, so a given n always yields the same arrows. The two files for one n
        // differ only in the moved ends.
        std::mt19937 rng(n);
        // Ends are drawn among the first 2,500 entries of Shapes(), a quarter of the 10,000
        // hexagons added first.
        std::uniform_int_distribution<int> joined(0, 2499);
        for (int i = 0; i < n; ++i) {
            const int tail = joined(rng);
            int head = joined(rng);
            // An arrow never joins a shape to itself. For example, tail 2499 with head 2499 wraps
            // to head 0.
            if (head == tail)
                head = (tail + 1) % 2500;
            Arrow* a = new Arrow(canvas->Shapes()[tail], canvas->Shapes()[head], 1 + i % 4);
            a->canvas = canvas;
            canvas->GetModel().AddArrow(a);
        }
        path = ScratchDir() + wxString::Format("/arrows-%d%s.pxm", n, nowhere ? "-nowhere" : "");
        if (!canvas->SaveModel(path))
            std::abort();
        window->Destroy();
        // The ends are moved in the file after it is written, so the size taken below is that of
        // the rewritten file.
        if (nowhere)
            MoveArrowEnds();
        bytes = static_cast<size_t>(wxFileName::GetSize(path).GetValue());
    }

    // Every stored arrow end to a place of its own far above and left of every object.
    void MoveArrowEnds() {
        // The whole file is scanned once. At each position the four end attributes are tried in
        // turn, and any other byte is copied as it is.
        std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        std::string text = read.str(), out;
        out.reserve(text.size());
        int k = 0;
        for (size_t i = 0; i < text.size();) {
            bool replaced = false;
            for (const char* key : {"headX=\"", "headY=\"", "tailX=\"", "tailY=\""}) {
                const size_t len = std::strlen(key);
                if (text.compare(i, len, key) != 0)
                    continue;
                const size_t end = text.find('"', i + len);
                out += key;
                // The k-th end found gets -900000 + (k % 100000) * 7, giving -900000, -899993,
                // -899986 and so on. The values stay distinct up to 100,000 ends (10,000 arrows
                // have 40,000), and all are at or below -200007.
                out += std::to_string(-900000 + (k++ % 100000) * 7);
                // i lands on the closing quote, which the next pass copies as an ordinary byte;
                // the old value between the quotes is dropped.
                i = end;
                replaced = true;
                break;
            }
            if (!replaced)
                out += text[i++];
        }
        std::ofstream file(static_cast<const char*>(path.fn_str()), std::ios::binary);
        file << out;
    }
};

// Holds one model per (n, nowhere), built on first use. Each file is therefore made once per run,
// and the plain and moved-ends files for one n stay separate.
ArrowModel& ArrowModelOf(int n, bool nowhere) {
    static std::map<std::pair<int, bool>, std::unique_ptr<ArrowModel>> models;
    auto& m = models[{n, nowhere}];
    if (!m)
        m = std::make_unique<ArrowModel>(n, nowhere);
    return *m;
}

void LoadArrows(benchmark::State& state, bool nowhere) {
    const int n = static_cast<int>(state.range(0));
    ArrowModel& m = ArrowModelOf(n, nowhere);
    // One parent window serves all iterations and is destroyed after the loop.
    wxFrame* window = new wxFrame(nullptr, wxID_ANY, "bench");
    size_t shapes = 0, arrows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlexaraCanvas* fresh = new PlexaraCanvas(window);
        fresh->ApplyDefaults();
        state.ResumeTiming();
        if (!fresh->LoadModel(m.path, true))
            state.SkipWithError("load failed");
        state.PauseTiming();
        // The counts from the last load go into the label, which for moved ends shows how many
        // arrows survived reading. Here only a failed LoadModel skips the run.
        shapes = fresh->Shapes().size();
        arrows = fresh->Arrows().size();
        delete fresh;
        state.ResumeTiming();
    }
    window->Destroy();
    state.counters["bytes"] = static_cast<double>(m.bytes);
    state.SetLabel(wxString::Format("%zu shapes, %zu arrows read", shapes, arrows).ToStdString());
}

void BM_LoadModelWithArrows(benchmark::State& state) {
    LoadArrows(state, false);
}
BENCHMARK(BM_LoadModelWithArrows)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadModelArrowEndsInNoObject(benchmark::State& state) {
    LoadArrows(state, true);
}
BENCHMARK(BM_LoadModelArrowEndsInNoObject)->Arg(10000)->Unit(benchmark::kMillisecond);

// Saving and loading models of 25, 50 and 100 MB (hexagons with notes of 50,000 characters,
// twenty to a megabyte): the time should grow with the size, no faster.
struct BigModel {
    wxFrame* window;
    PlexaraCanvas* canvas;
    wxString path;
    size_t bytes = 0;

    // Every note is 50,000 copies of one character, twenty hexagons per megabyte. So 25 MB gives
    // 500 hexagons in 10 rows of 50, with 25,000,000 note characters.
    explicit BigModel(int megabytes) {
        window = new wxFrame(nullptr, wxID_ANY, "bench");
        canvas = new PlexaraCanvas(window);
        canvas->ApplyDefaults();
        const wxString note(wxS('n'), 50000);
        for (int i = 0; i < megabytes * 20; ++i) {
            Shape* s = canvas->AddHexagon(100 + (i % 50) * 220, 100 + (i / 50) * 220);
            s->text = wxString::Format("Idea %d", i);
            s->note = note;
        }
        path = ScratchDir() + wxString::Format("/big-%d.pxm", megabytes);
        if (!canvas->SaveModel(path))
            std::abort();
        bytes = static_cast<size_t>(wxFileName::GetSize(path).GetValue());
    }
};

// Cached by size like ArrowModelOf, so save and load with the same argument share one canvas and
// one file.
BigModel& TheBigModel(int megabytes) {
    static std::map<int, std::unique_ptr<BigModel>> models;
    auto& m = models[megabytes];
    if (!m)
        m = std::make_unique<BigModel>(megabytes);
    return *m;
}

void BM_SaveBigModel(benchmark::State& state) {
    BigModel& m = TheBigModel(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!m.canvas->SaveModel(m.path))
            state.SkipWithError("save failed");
    // Reported in decimal megabytes, bytes / 1e6, matching the million note characters behind each
    // megabyte of the argument.
    state.counters["MB"] = static_cast<double>(m.bytes) / 1e6;
}
BENCHMARK(BM_SaveBigModel)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_LoadBigModel(benchmark::State& state) {
    BigModel& m = TheBigModel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        PlexaraCanvas* fresh = new PlexaraCanvas(m.window);
        fresh->ApplyDefaults();
        state.ResumeTiming();
        // The loaded count must match the canvas the file was saved from: 500, 1,000 or 2,000
        // hexagons.
        if (!fresh->LoadModel(m.path, true) || fresh->Shapes().size() != m.canvas->Shapes().size())
            state.SkipWithError("load failed");
        state.PauseTiming();
        delete fresh;
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(m.bytes) / 1e6;
}
BENCHMARK(BM_LoadBigModel)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
