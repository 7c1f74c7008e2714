// The writer and the reader agree: a model the reader would refuse is never written, neither as
// its file nor as a recovery copy; the person is told and the model stays modified. The limits
// are lowered for the tests, so that small models reach them.

#include "ModelFileSupport.h"

#include "model/ModelFile.h"
#include "model/Cluster.h"
#include "model/Shape.h"

using namespace modelfile_test;

namespace {

class ModelFileLimitsTest : public CanvasTest {
protected:
    void TearDown() override {
        ModelLimits() = defaults;
        CanvasTest::TearDown();
    }
    const ModelFileLimits defaults = ModelLimits();
};

}  // namespace

TEST_F(ModelFileLimitsTest, AModelTheReaderWouldRefuseIsNotSavedAndStaysModified) {
    for (int i = 0; i < 4; ++i)
        canvas->AddRectangle(100 + 300 * i, 100, 0);
    canvas->Shapes()[0]->note = wxString('n', 3000);
    const std::string text = canvas->FileText();
    struct Case {
        const char* what;
        ModelFileLimits limits;
        const char* message;  // "" when the model fits
    } cases[] = {
        {"objects",
         {size_t{1} << 30, 1000, 3},
         "This model is too large to be saved: it holds 4 objects; a model file can hold 3."},
        {"bytes",
         {text.size() - 1, 1000, 100},
         "This model is too large to be saved: the file would take 1 MiB; a model file can take "
         "0 MiB."},
        {"elements",
         {size_t{1} << 30, 4, 100},
         "This model is too large to be saved: it holds 5 elements; a model file can hold 4."},
        {"just fits", {text.size(), 5, 4}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelLimits() = c.limits;
        const wxString path = Path(c.what) + wxString(".pxm");
        canvas->SetModified(true);
        DialogRecorder dialogs;
        const bool saved = canvas->SaveModel(path);
        if (*c.message) {
            EXPECT_FALSE(saved);
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0].message, c.message);
            EXPECT_EQ(dialogs.boxes[0].caption, "Error");
            EXPECT_TRUE(canvas->IsModified());
            EXPECT_FALSE(wxFileName::FileExists(path));
            EXPECT_TRUE(FilesInDir().empty());
            continue;
        }
        // What the writer makes at the limits, the reader reads.
        EXPECT_TRUE(saved);
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_FALSE(canvas->IsModified());
        PlexaraCanvas* back = NewCanvas();
        EXPECT_TRUE(back->LoadModel(path, true));
        EXPECT_EQ(back->ModelKey(), canvas->ModelKey());
    }
}

// The same count as the reader's for what a cluster holds: the cluster and each member.
TEST_F(ModelFileLimitsTest, ClusterMembersCountAsObjects) {
    canvas->AddHexagon(100, 100);
    canvas->AddHexagon(400, 100);
    canvas->Select(canvas->Shapes()[0]);
    canvas->Select(canvas->Shapes()[1]);
    ASSERT_NE(canvas->GroupSelection(2), nullptr);
    const std::string text = canvas->FileText();
    ModelLimits().maxObjects = 2;
    EXPECT_EQ(TooLargeToRead(text), "it holds 3 objects; a model file can hold 2");
    const wxString path = Path("cluster.pxm");
    WriteBytes(path, text);
    {
        DialogRecorder dialogs;
        EXPECT_FALSE(NewCanvas()->LoadModel(path, false));
    }
    ModelLimits().maxObjects = 3;
    EXPECT_EQ(TooLargeToRead(text), "");
    PlexaraCanvas* back = NewCanvas();
    EXPECT_TRUE(back->LoadModel(path, false));
    EXPECT_EQ(back->ModelKey(), canvas->ModelKey());
}
