// A recovery copy of a 10,000-shape model with texts: the part done on the GUI thread (turning
// the model into the text of a model file) and the part done on the store's own thread (the
// atomic write of that text, synced to disk), and both together through the store.

#include "model/ModelFile.h"
#include "canvas/PlexaraCanvas.h"
#include "services/RecoveryStore.h"
#include "services/SafeFile.h"
#include "model/Shape.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// 10,000 shapes of the four kinds, each with a sentence.
PlexaraCanvas* LargeModel() {
    static wxFrame* window = new wxFrame(nullptr, wxID_ANY, "bench");
    static PlexaraCanvas* canvas = [] {
        auto* c = new PlexaraCanvas(window);
        c->ApplyDefaults();
        for (int i = 0; i < 10000; ++i) {
            const int x = 100 + (i % 100) * 220, y = 100 + (i / 100) * 220;
            Shape* s = nullptr;
            switch (i % 4) {
                case 0: s = c->AddHexagon(x, y); break;
                case 1: s = c->AddFlatHexagon(x, y); break;
                case 2: s = c->AddRectangle(x, y, 0); break;
                default: s = c->AddCircle(x, y); break;
            }
            s->text = wxString::Format("Idea %d: a short sentence that says what it is about", i);
        }
        return c;
    }();
    return canvas;
}

const std::vector<std::pair<wxString, wxString>> kHeader = {
    {RecoveryStore::kFileAttribute, "/home/someone/models/plan.pxm"},
    {RecoveryStore::kCaptionAttribute, "plan"},
    {RecoveryStore::kTimeAttribute, "1765000000"}};

void BM_RecoveryText10k(benchmark::State& state) {
    PlexaraCanvas* canvas = LargeModel();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = canvas->FileText(kHeader);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["MiB"] = bytes / 1048576.0;
}
BENCHMARK(BM_RecoveryText10k)->Unit(benchmark::kMillisecond);

void BM_RecoveryFileWrite10k(benchmark::State& state) {
    const ScratchFolder scratch("bench-recovery");
    const std::string text = LargeModel()->FileText(kHeader);
    const wxString path = scratch.File("copy.pxm");
    for (auto _ : state)
        if (!SafeFile::Write(path, text.data(), text.size()))
            state.SkipWithError("write failed");
}
BENCHMARK(BM_RecoveryFileWrite10k)->Unit(benchmark::kMillisecond);

// The whole copy through the store: text made here, written on its thread, waited for.
void BM_RecoveryCopyThroughStore10k(benchmark::State& state) {
    const ScratchFolder scratch("bench-recovery");
    PlexaraCanvas* canvas = LargeModel();
    RecoveryStore store(scratch.path);
    for (auto _ : state) {
        store.Write(1, canvas->FileText(kHeader));
        store.Flush();
    }
}
BENCHMARK(BM_RecoveryCopyThroughStore10k)->Unit(benchmark::kMillisecond);

}  // namespace
