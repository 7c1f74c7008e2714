// Replays every input the outline readers' fuzz target keeps (tests/fuzz/outline-corpus and
// tests/fuzz/outline-crashes): the first byte chooses the format as in the target. Each input is
// refused with a reason, or read into an outline that its writer writes and its reader reads
// back with every node.

#include "model/Outline.h"

#include <gtest/gtest.h>

#include <wx/dir.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::vector<wxString> KeptInputs(const char* folder) {
    std::vector<wxString> paths;
    const wxString dir = wxString(PLEXARA_FUZZ_INPUTS) + "/" + folder;
    if (!wxDir::Exists(dir))
        return paths;
    wxDir d(dir);
    wxString name;
    for (bool more = d.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = d.GetNext(&name))
        paths.push_back(dir + "/" + name);
    std::sort(paths.begin(), paths.end());
    return paths;
}

void Replay(const wxString& path) {
    SCOPED_TRACE(path.utf8_string());
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string input = s.str();
    if (input.empty())
        return;
    const int pick = static_cast<unsigned char>(input[0]) % 3;
    const MapFormat format = pick == 0   ? MapFormat::Opml
                             : pick == 1 ? MapFormat::Markdown
                                         : MapFormat::MindMap;
    Outline outline;
    wxString error;
    if (!ReadOutline(format, input.substr(1), outline, error)) {
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(outline.roots.empty());
        return;
    }
    const size_t extra = format == MapFormat::MindMap && outline.roots.size() != 1 ? 1 : 0;
    Outline again;
    ASSERT_TRUE(ReadOutline(format, WriteOutline(format, outline), again, error)) << error;
    EXPECT_EQ(again.CountNodes(), outline.CountNodes() + extra);
}

TEST(OutlineCorpus, EveryKeptInputIsRefusedOrSurvivesItsWriter) {
    const std::vector<wxString> corpus = KeptInputs("outline-corpus");
    // At least the seeds made from the test fixtures.
    ASSERT_GE(corpus.size(), 7u);
    for (const wxString& path : corpus)
        Replay(path);
    for (const wxString& path : KeptInputs("outline-crashes"))
        Replay(path);
}

}  // namespace
