// Saves that read back as what was saved, and that never replace a protected file unasked.

#include "support/FrameFixture.h"

#include "model/Hex.h"
#include "model/ShapeXml.h"
#include "support/ScratchFolder.h"

#include <wx/filename.h>

#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace {

class SafeSaveTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(scratch.IsOk());
    }
    static std::string Read(const wxString& path) {
        std::ifstream in(std::string(path.fn_str()), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static mode_t Mode(const wxString& path) {
        struct stat st;
        return stat(path.fn_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    ScratchFolder scratch{"safesave"};
    const wxString dir = scratch.path;
};

}  // namespace

TEST_F(SafeSaveTest, ReadOnlyModelIsReplacedOnlyWhenThePersonAgrees) {
    const wxString path = dir + "/locked.pxm";
    std::ofstream(std::string(path.fn_str())) << "old";
    ASSERT_EQ(chmod(path.fn_str(), 0444), 0);
    PlexaraCanvas* canvas = Canvas();
    canvas->AddRectangle(100, 100, 0);
    canvas->SetFileName(path);
    const auto question = [](int answer) {
        return ExpectMessage("locked.pxm is read-only. Replace it?", "Read-only file", answer);
    };

    bool saved = true;
    wxTEST_DIALOG(saved = frame->OnSave(), question(wxNO));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_EQ(Read(path), "old");

    wxTEST_DIALOG(saved = frame->OnSave(), question(wxYES));
    EXPECT_TRUE(saved);
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_NE(Read(path).find("RECTANGLE"), std::string::npos);
    EXPECT_EQ(Mode(path), 0444u);

    // A file that may be written is replaced without a word.
    ASSERT_EQ(chmod(path.fn_str(), 0644), 0);
    canvas->AddRectangle(400, 100, 0);
    EXPECT_TRUE(frame->OnSave());
}

// A hexagon at the edge of the coordinates a file holds has corners past it; reading clamped
// them, flattening it. Saved, it moves inside by the least amount and reads back as it is.
TEST_F(SafeSaveTest, ShapesAtTheCoordinateLimitReadBackAsSaved) {
    using ShapeXml::kMaxCoordinate;
    const struct {
        int x, y, style;
    } cases[] = {{999'900, 0, 0},  {-999'900, 0, 0},      {0, 999'900, 0},
                 {0, -999'900, 1}, {999'990, 999'990, 1}, {-999'999, 500, 1}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " style " << c.style);
        // A file of its own: each case's model stays open in its tab.
        const wxString path = dir + wxString::Format("/edge%d.pxm", ++n);
        PlexaraCanvas* canvas = frame->CreateCanvas();
        frame->AddModelPage(canvas, "edge");
        Shape* hex = c.style ? canvas->AddFlatHexagon(c.x, c.y) : canvas->AddHexagon(c.x, c.y);
        Shape* inside = canvas->AddHexagon(1000, 1000);
        const wxRect before = inside->rect;
        const int height = hex->rect.height;
        ASSERT_TRUE(canvas->SaveModel(path));
        for (const wxPoint& v : static_cast<Hex*>(hex)->vertices) {
            EXPECT_LE(std::abs(v.x), kMaxCoordinate);
            EXPECT_LE(std::abs(v.y), kMaxCoordinate);
        }
        // Moved no further than needed, and only the shape at the edge.
        EXPECT_LT(std::abs(hex->rect.x - (c.x - hex->rect.width / 2)), hex->rect.width);
        EXPECT_EQ(inside->rect, before);

        PlexaraCanvas* reread = frame->CreateCanvas();
        ASSERT_TRUE(reread->LoadModel(path, true));
        EXPECT_EQ(reread->ModelKey(), canvas->ModelKey());
        ASSERT_EQ(reread->Shapes().size(), 2u);
        EXPECT_EQ(reread->Shapes()[0]->rect.height, height);
        reread->Destroy();
        canvas->SetModified(false);
    }
}
