// Text import and export at size: a text file of 10,000 ideas made into a model, and a model of
// 10,000 shapes (9,000 free, ten clusters of 100) written as an outline. Each is the command's
// work without its dialogs: read, decode, split and place; outline, encode and replace the file.

#include "canvas/PlexaraCanvas.h"
#include "model/TextFiles.h"
#include "services/SafeFile.h"
#include "model/Cluster.h"
#include "model/Shape.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/modalhook.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A folder of its own for the files, removed when the program ends.
std::string ScratchDir() {
    static const ScratchFolder scratch("bench-text");
    return std::string(scratch.path.fn_str());
}

wxFrame* Window() {
    static wxFrame* window = new wxFrame(nullptr, wxID_ANY, "bench");
    return window;
}

// 10,000 ideas, one per line, with a few blank lines and accented words among them.
const std::string& IdeasFile() {
    static const std::string path = [] {
        const std::string p = ScratchDir() + "/ideas.txt";
        std::ofstream out(p, std::ios::binary);
        for (int i = 0; i < 10000; ++i) {
            out << "Idée " << i << " : a short sentence that says what it is about\n";
            if (i % 100 == 0)
                out << "\n";
        }
        return p;
    }();
    return path;
}

void BM_ImportText(benchmark::State& state) {
    const std::string& path = IdeasFile();
    size_t shapes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlexaraCanvas* canvas = new PlexaraCanvas(Window());
        canvas->ApplyDefaults();
        state.ResumeTiming();

        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string data = bytes.str();
        canvas->AddShapesFromTexts(SplitLines(DecodeText(data.data(), data.size())), 1, false);
        shapes = canvas->Shapes().size();

        state.PauseTiming();
        delete canvas;
        state.ResumeTiming();
    }
    if (shapes != 10000)
        state.SkipWithError("not one shape per idea");
}
BENCHMARK(BM_ImportText)->Unit(benchmark::kMillisecond);

struct LargeModel {
    PlexaraCanvas* canvas;

    LargeModel() {
        canvas = new PlexaraCanvas(Window());
        canvas->ApplyDefaults();
        // One edit: one undo snapshot for the whole filling, not one per shape.
        canvas->Edit([&] { Fill(); });
    }

    void Fill() {
        for (int i = 0; i < 9000; ++i) {
            Shape* s = canvas->AddHexagon(100 + (i % 100) * 220, 100 + (i / 100) * 220);
            s->text = wxString::Format(L"Idée %d : a short sentence that says what it is about", i);
        }
        for (int c = 0; c < 10; ++c) {
            Cluster* cluster = new Cluster(wxPoint(0, 0), 2);
            cluster->canvas = canvas;
            cluster->rect = wxRect(25000 + c * 3000, 100, 2800, 2800);
            cluster->text = wxString::Format("Cluster %d", c);
            for (int m = 0; m < 100; ++m) {
                Shape* s =
                    canvas->AddHexagon(25100 + c * 3000 + (m % 10) * 260, 200 + (m / 10) * 260);
                canvas->GetModel().TakeOut(s);
                s->text = wxString::Format("Member %d of cluster %d", m, c);
                s->IsClustered = true;
                s->cluster = cluster;
                cluster->members.push_back(s);
            }
            canvas->GetModel().AddCluster(cluster);
        }
    }
};

void BM_ExportText(benchmark::State& state) {
    static LargeModel model;
    const wxString target = ScratchDir() + "/outline.txt";
    size_t size = 0;
    for (auto _ : state) {
        const std::string bytes =
            EncodeUtf8(ModelOutline(model.canvas->Shapes(), model.canvas->Clusters()));
        if (!SafeFile::Write(target, bytes.data(), bytes.size()))
            state.SkipWithError("write failed");
        size = bytes.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ExportText)->Unit(benchmark::kMillisecond);

}  // namespace
