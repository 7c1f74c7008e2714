// Maps imported at size: an outline of 10,000 nodes (100 top-level ideas of 99 each, every tenth
// with a note, every seventh with a link, a third of them one level deeper) in each format.
// "Read" is the file read and parsed into an outline; "Import" is the whole import onto an empty
// model, as File › Import does it after its dialogs: read, parse, make the shapes and clusters,
// arrange and place them, as one edit.

#include "canvas/MapFiles.h"
#include "canvas/PlexaraCanvas.h"
#include "services/BoundedRead.h"
#include "services/SafeFile.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string ScratchDir() {
    static const ScratchFolder scratch("bench-maps");
    return std::string(scratch.path.fn_str());
}

wxFrame* Window() {
    static wxFrame* window = new wxFrame(nullptr, wxID_ANY, "bench");
    return window;
}

Outline LargeOutline() {
    Outline o;
    o.title = "Large map";
    int count = 0;
    auto node = [&count]() {
        OutlineNode n;
        n.text = wxString::Format("Idea %d: a short sentence about it", count);
        if (count % 10 == 0)
            n.note = "A note\non two lines";
        if (count % 7 == 0)
            n.link = wxString::Format("https://example.com/ideas/%d", count);
        n.id = wxString::Format("ID_%d", count);
        ++count;
        return n;
    };
    OutlineNode root = node();
    for (int i = 0; i < 100; ++i) {
        OutlineNode top = node();
        for (int j = 0; j < 99 && count < 10000; ++j) {
            OutlineNode child = node();
            if (j % 3 == 2 && !top.children.empty())
                top.children.back().children.push_back(child);
            else
                top.children.push_back(child);
        }
        root.children.push_back(top);
    }
    o.roots = root.children;
    return o;
}

// The file of `format`: for a mind map one root over the same 100 top-level ideas.
const std::string& MapFile(MapFormat format) {
    static std::string paths[4];
    std::string& path = paths[static_cast<int>(format)];
    if (path.empty()) {
        const char* ext = format == MapFormat::Opml       ? "opml"
                          : format == MapFormat::Markdown ? "md"
                                                          : "mm";
        path = ScratchDir() + "/large." + ext;
        const std::string bytes = WriteOutline(format, LargeOutline());
        if (!SafeFile::Write(wxString::FromUTF8(path), bytes.data(), bytes.size()))
            std::abort();
    }
    return path;
}

void BM_ReadMap(benchmark::State& state) {
    const MapFormat format = static_cast<MapFormat>(state.range(0));
    const std::string& path = MapFile(format);
    size_t nodes = 0;
    for (auto _ : state) {
        std::string bytes;
        wxString error;
        Outline outline;
        if (!ReadBoundedFile(path, kMaxOutlineBytes, bytes, error) ||
            !ReadOutline(format, bytes, outline, error))
            state.SkipWithError("not read");
        nodes = outline.CountNodes();
    }
    if (nodes < 9999)
        state.SkipWithError("nodes missing");
    state.counters["nodes"] = static_cast<double>(nodes);
}

void BM_ImportMap(benchmark::State& state) {
    const MapFormat format = static_cast<MapFormat>(state.range(0));
    const std::string& path = MapFile(format);
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlexaraCanvas* canvas = new PlexaraCanvas(Window());
        canvas->ApplyDefaults();
        state.ResumeTiming();

        wxString error;
        if (!ImportMapFile(path, *canvas, error))
            state.SkipWithError("not imported");
        objects = canvas->Shapes().size() + canvas->Clusters().size();

        state.PauseTiming();
        delete canvas;
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}

}  // namespace

// 1 OPML, 2 Markdown, 3 mind map
BENCHMARK(BM_ReadMap)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportMap)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
