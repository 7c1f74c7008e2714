// The model's lists, its file read back and what a file that cannot be read leaves, with no
// canvas and no display.

#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Model.h"
#include "model/ModelFile.h"
#include "model/Shape.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/ffile.h>

#include <vector>

namespace {

Shape* Rectangle(int x, int y, const char* text) {
    Shape* s = new Shape(wxPoint(x, y), 0, nullptr);
    s->text = text;
    return s;
}

// A small model of every list: two free shapes joined by an arrow, a cluster with a member.
void Fill(Model& model) {
    Shape* a = Rectangle(100, 100, "a");
    Shape* b = new Hex(wxPoint(400, 100), 0, nullptr);
    b->text = "b";
    model.AddShape(a);
    model.AddShape(b);
    Cluster* c = new Cluster(wxPoint(100, 400), 2);
    c->text = "cluster";
    Shape* m = Rectangle(150, 450, "member");
    m->IsClustered = true;
    m->cluster = c;
    c->members.push_back(m);
    model.AddCluster(c);
    model.AddArrow(new Arrow(a, b, 1));
    model.SetLastNumber(7);
    model.SetSolidFill(true);
    model.SetClusterShape(4);
}

std::vector<wxString> Texts(const std::vector<Shape*>& list) {
    std::vector<wxString> texts;
    for (const Shape* s : list)
        texts.push_back(s->text);
    return texts;
}

}  // namespace

TEST(Model, ListsChangeOnlyAsAsked) {
    Model model;
    Shape* a = Rectangle(0, 0, "a");
    Shape* b = Rectangle(0, 0, "b");
    Shape* c = Rectangle(0, 0, "c");
    for (Shape* s : {a, b, c})
        model.AddShape(s);
    model.BringToFront(a);
    EXPECT_EQ(Texts(model.Shapes()), (std::vector<wxString>{"b", "c", "a"}));
    // Those chosen come last, in their order; the others keep theirs.
    model.BringToFront([&](const Shape* s) { return s == b || s == c; });
    EXPECT_EQ(Texts(model.Shapes()), (std::vector<wxString>{"a", "b", "c"}));
    model.TakeOut(b);
    EXPECT_EQ(Texts(model.Shapes()), (std::vector<wxString>{"a", "c"}));
    model.TakeOut(b);  // no longer in the model: nothing
    EXPECT_EQ(model.Shapes().size(), 2u);
    delete b;
    EXPECT_EQ(model.TakeNumber(), 1);
    EXPECT_EQ(model.TakeNumber(), 2);
    model.DeleteAll();
    EXPECT_TRUE(model.Empty());
    EXPECT_EQ(model.LastNumber(), 2);
}

TEST(Model, FileReadsBackWhatWasWrittenAndAFileThatCannotBeReadChangesNothing) {
    Model written;
    Fill(written);
    const StoredView view{1.5, wxPoint(3, 4)};
    const std::string text = ModelFileText(written, view);

    const wxString path = wxFileName::CreateTempFileName("plexara-model");
    ASSERT_FALSE(path.empty());
    {
        wxFFile file(path, "wb");
        ASSERT_TRUE(file.IsOpened());
        ASSERT_TRUE(file.Write(text.data(), text.size()));
    }
    Model read;
    StoredView readView;
    ASSERT_EQ(ReadModelFile(path, nullptr, read, readView), ModelFileRead::Read);
    EXPECT_EQ(ModelFileText(read, readView), text);
    EXPECT_EQ(Texts(read.Shapes()), (std::vector<wxString>{"a", "b"}));
    ASSERT_EQ(read.Arrows().size(), 1u);
    EXPECT_EQ(read.Arrows()[0]->tailShape, read.Shapes()[0]);
    EXPECT_EQ(read.Arrows()[0]->headShape, read.Shapes()[1]);
    EXPECT_EQ(read.LastNumber(), 7);
    EXPECT_TRUE(read.SolidFill());
    EXPECT_EQ(read.NewObjects().clusterShape, 4);
    EXPECT_EQ(readView.zoom, 1.5);

    // Taking a model's contents moves its objects and leaves it empty.
    Model taken;
    taken.TakeContentsOf(read);
    EXPECT_TRUE(read.Empty());
    EXPECT_EQ(ModelFileText(taken, readView), text);

    // Not a model, or no file at all: the model and view stay as they were.
    {
        wxFFile file(path, "wb");
        ASSERT_TRUE(file.Write(std::string("<PlexaraModel><Shape")));
    }
    for (const wxString& bad : {path, path + ".missing"}) {
        StoredView untouched{2.0, wxPoint(1, 1)};
        EXPECT_NE(ReadModelFile(bad, nullptr, taken, untouched), ModelFileRead::Read) << bad;
        EXPECT_EQ(untouched.zoom, 2.0);
        EXPECT_EQ(ModelFileText(taken, readView), text);
    }
    wxRemoveFile(path);
}
