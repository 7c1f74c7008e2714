// A libFuzzer target for the outline readers (OPML, Markdown, mind maps). The first byte of an
// input chooses the format (0 OPML, 1 Markdown, 2 mind map, by its value modulo 3), the rest is
// the file. What a reader accepts must survive its own writer: written and read again, it gives
// as many nodes as before. Needs no display.

#include "model/Outline.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

MapFormat FormatOf(uint8_t b) {
    switch (b % 3) {
        case 0: return MapFormat::Opml;
        case 1: return MapFormat::Markdown;
        default: return MapFormat::MindMap;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const MapFormat format = FormatOf(data[0]);
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    Outline outline;
    wxString error;
    if (!ReadOutline(format, bytes, outline, error)) {
        if (error.empty() || !outline.roots.empty())
            std::abort();
        return 0;
    }
    // A mind map of several roots is written under one more node.
    const size_t extra = format == MapFormat::MindMap && outline.roots.size() != 1 ? 1 : 0;
    Outline again;
    if (!ReadOutline(format, WriteOutline(format, outline), again, error) ||
        again.CountNodes() != outline.CountNodes() + extra) {
        std::fprintf(stderr, "written back and read again: %s, %zu nodes instead of %zu\n",
                     static_cast<const char*>(error.utf8_str()), again.CountNodes(),
                     outline.CountNodes() + extra);
        std::abort();
    }
    return 0;
}
