#pragma once
// What the model file tests share: a canvas in a window of its own, a scratch folder, and a
// record of the message boxes shown.

#include "canvas/PlexaraCanvas.h"
#include "support/CanvasFixture.h"
#include "support/DialogGuard.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace modelfile_test {

// Message boxes answered OK and kept, so that a test can check them all; any other dialog fails
// the test.
struct DialogRecorder : DialogGuard {
    DialogRecorder() : DialogGuard(kAnswerBoxes) {}
};

inline std::string ReadBytes(const wxString& path) {
    std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const wxString& path, const std::string& bytes) {
    std::ofstream out(static_cast<const char*>(path.fn_str()), std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline wxString Fixture(const char* name) {
    return wxString(PLEXARA_FIXTURES) + "/" + name;
}

// A canvas in a window of its own, never shown, and a scratch folder.
class CanvasTest : public ::testing::Test {
protected:
    ScratchFolder scratch{"modelfile"};
    CanvasWindow view{wxDefaultSize, false};
    PlexaraCanvas* canvas = view.canvas;

    void SetUp() override { ASSERT_TRUE(scratch.IsOk()); }

    PlexaraCanvas* NewCanvas() { return view.AddCanvas(); }
    wxString Path(const char* name) const { return scratch.File(name); }
    // The entries of the scratch folder, hidden ones included.
    std::vector<wxString> FilesInDir() const { return scratch.Entries(); }
};

}  // namespace modelfile_test
