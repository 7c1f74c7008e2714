// Reading models back as they were saved, and mending what older or damaged files hold: arrows
// return to the objects they joined, collapsed clusters can be expanded again, objects without
// colours or visibility can be drawn and reached, and the stored view can be scrolled to.

#include "ModelFileSupport.h"

#include "model/Arrow.h"
#include "model/Circle.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"
#include "model/Title.h"

#include <wx/dcmemory.h>
#include <wx/xml/xml.h>

using namespace modelfile_test;

namespace {

class ModelFileMend : public CanvasTest {
protected:
    Shape* Rectangle(const wxRect& box) {
        Shape* s = new Shape(wxPoint(0, 0), 0, canvas);
        s->rect = box;
        return s;
    }

    Cluster* AddCluster(PlexaraCanvas* c, const wxRect& frame, int style,
                        std::initializer_list<Shape*> members) {
        Cluster* cluster = new Cluster(frame.GetPosition(), style);
        cluster->canvas = c;
        cluster->rect = frame;
        cluster->SetDefaults();
        for (Shape* m : members) {
            m->IsClustered = true;
            m->cluster = cluster;
            cluster->members.push_back(m);
        }
        c->GetModel().AddCluster(cluster);
        return cluster;
    }

    Arrow* AddArrow(PlexaraCanvas* c, Shape* tail, Shape* head) {
        Arrow* a = new Arrow(tail, head, 1);
        a->canvas = c;
        c->GetModel().AddArrow(a);
        return a;
    }

    PlexaraCanvas* SaveAndOpen(const char* name) {
        const wxString path = Path(name);
        EXPECT_TRUE(canvas->SaveModel(path));
        PlexaraCanvas* other = NewCanvas();
        DialogRecorder dialogs;
        EXPECT_TRUE(other->LoadModel(path, true));
        EXPECT_TRUE(dialogs.boxes.empty());
        return other;
    }
};

// Each arrow end is stored as the centre of its object, and comes back on the object centred
// there even when that point lies outside it as seen (a member at an ellipse's corner, the
// member of a collapsed cluster) or inside another object (a shape on a cluster, a shape on a
// larger one listed first).
TEST_F(ModelFileMend, ArrowsComeBackToTheObjectsTheyWereSavedWith) {
    Shape* corner = Rectangle({20, 20, 100, 80});  // centre outside the ellipse
    AddCluster(canvas, {0, 0, 600, 400}, 4, {corner});
    Shape* folded = Rectangle({820, 20, 100, 80});  // centre outside the collapsed frame
    Cluster* collapsed = AddCluster(canvas, {800, 0, 600, 400}, 3, {folded});
    Shape* big = Rectangle({0, 600, 400, 400});
    Shape* small = Rectangle({100, 700, 100, 80});      // centre inside `big`, listed after it
    Shape* onCluster = Rectangle({250, 150, 100, 80});  // free, lying on the ellipse cluster
    Shape* target = Rectangle({1600, 600, 100, 80});
    for (Shape* s : {big, small, onCluster, target})
        canvas->GetModel().AddShape(s);
    const std::vector<Shape*> heads = {corner, folded, small, onCluster, big, collapsed};
    for (Shape* head : heads)
        AddArrow(canvas, target, head);
    collapsed->Collapse();

    PlexaraCanvas* other = SaveAndOpen("arrows.pxm");
    // The same objects in the opened model, found by their boxes.
    auto same = [other](const Shape* s) -> Shape* {
        for (Cluster* c : other->Clusters()) {
            if (c->rect == s->rect)
                return c;
            for (Shape* m : c->members)
                if (m->rect == s->rect)
                    return m;
        }
        for (Shape* f : other->Shapes())
            if (f->rect == s->rect)
                return f;
        return nullptr;
    };
    ASSERT_EQ(other->Arrows().size(), heads.size());
    for (size_t i = 0; i < heads.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(same(heads[i]), nullptr);
        EXPECT_EQ(other->Arrows()[i]->headShape, same(heads[i]));
        EXPECT_EQ(other->Arrows()[i]->tailShape, same(target));
    }
    // The arrow to the hidden member shows again once its cluster is expanded.
    EXPECT_FALSE(other->Arrows()[1]->IsShown());
    other->ExpandAll();
    EXPECT_TRUE(other->Arrows()[1]->IsShown());
}

// A cluster smaller than the usual collapse: collapsed, saved, opened and expanded, it has its
// frame and its arrows back.
TEST_F(ModelFileMend, SmallCollapsedClusterExpandsBackAfterOpening) {
    Shape* member = Rectangle({125, 130, 100, 80});
    Cluster* small = AddCluster(canvas, {100, 100, 150, 150}, 2, {member});
    Cluster* ordinary =
        AddCluster(canvas, {400, 100, 500, 400}, 4, {Rectangle({500, 200, 100, 80})});
    Shape* free = Rectangle({1200, 100, 100, 80});
    canvas->GetModel().AddShape(free);
    AddArrow(canvas, free, small);
    AddArrow(canvas, free, member);
    AddArrow(canvas, free, ordinary);
    canvas->CollapseAll();
    const wxRect collapsed = small->rect;
    EXPECT_GE(collapsed.width, 1);
    EXPECT_GE(collapsed.height, 1);

    PlexaraCanvas* other = SaveAndOpen("small.pxm");
    ASSERT_EQ(other->Clusters().size(), 2u);
    EXPECT_EQ(other->Clusters()[0]->rect, collapsed);
    ASSERT_EQ(other->Arrows().size(), 3u);
    EXPECT_EQ(other->Arrows()[0]->headShape, other->Clusters()[0]);
    EXPECT_EQ(other->Arrows()[1]->headShape, other->Clusters()[0]->members.at(0));
    EXPECT_EQ(other->Arrows()[2]->headShape, other->Clusters()[1]);
    other->ExpandAll();
    EXPECT_EQ(other->Clusters()[0]->rect, wxRect(100, 100, 150, 150));
    EXPECT_EQ(other->Clusters()[1]->rect, wxRect(400, 100, 500, 400));
    EXPECT_EQ(other->Clusters()[0]->members.at(0)->rect, member->rect);
}

// Objects stored without a usable fill or text colour take their kind's default from the
// canvas, and paint without a toolkit assertion; free shapes and clusters stored without
// "IsVisible" can be seen, and members are shown exactly while their cluster is expanded.
TEST_F(ModelFileMend, ObjectsWithoutColoursOrVisibilityGetTheirKindsDefaults) {
    ModelDefaults defaults = canvas->GetModel().NewObjects();
    defaults.fill = wxColour(1, 2, 3);
    defaults.clusterFill = wxColour(4, 5, 6);
    defaults.text = wxColour(7, 8, 9);
    canvas->GetModel().SetNewObjects(defaults);
    DialogRecorder dialogs;
    ASSERT_TRUE(canvas->LoadModel(Fixture("missing-colours.pxm"), true));
    EXPECT_TRUE(dialogs.boxes.empty());
    ASSERT_EQ(canvas->Clusters().size(), 2u);
    ASSERT_EQ(canvas->Shapes().size(), 5u);

    const wxColour fill(1, 2, 3), clusterFill(4, 5, 6), text(7, 8, 9);
    Cluster* open = canvas->Clusters()[0];
    Cluster* folded = canvas->Clusters()[1];
    EXPECT_TRUE(open->IsVisible);
    EXPECT_EQ(open->fillColor, clusterFill);
    EXPECT_EQ(open->textColor, text);
    EXPECT_EQ(folded->fillColor, clusterFill);
    ASSERT_EQ(open->members.size(), 3u);
    for (Shape* m : open->members) {
        SCOPED_TRACE(m->text);
        EXPECT_TRUE(m->IsVisible);
        EXPECT_EQ(m->fillColor, fill);
        EXPECT_EQ(m->textColor, text);
    }
    ASSERT_EQ(folded->members.size(), 1u);
    EXPECT_FALSE(folded->members[0]->IsVisible);

    const struct {
        bool visible;
        wxColour fill;
    } free[] = {{true, fill}, {true, fill}, {true, fill}, {true, *wxWHITE}, {false, fill}};
    for (size_t i = 0; i < std::size(free); ++i) {
        SCOPED_TRACE(canvas->Shapes()[i]->text);
        EXPECT_EQ(canvas->Shapes()[i]->IsVisible, free[i].visible);
        EXPECT_EQ(canvas->Shapes()[i]->fillColor, free[i].fill);
        EXPECT_EQ(canvas->Shapes()[i]->textColor, text);
    }
    EXPECT_NE(dynamic_cast<Title*>(canvas->Shapes()[3]), nullptr);

    wxBitmap bitmap(1200, 1000);
    wxMemoryDC dc(bitmap);
    canvas->PaintModel(dc, false);
    canvas->GetModel().SetSolidFill(true);
    canvas->PaintModel(dc, false);
    dc.SelectObject(wxNullBitmap);
}

// Without a canvas, a shape's own defaults hold: cyan and black, and a cluster's purple.
TEST_F(ModelFileMend, ElementsWithoutColoursKeepTheDefaultsOfTheirKindWithoutACanvas) {
    wxXmlNode bare(wxXML_ELEMENT_NODE, "Shape");
    bare.AddAttribute("ObjName", "CLUSTER");
    bare.AddAttribute("fillColor", "no such colour");
    Cluster cluster(wxPoint(0, 0), 3);
    cluster.SetDefaults();
    cluster.Load(&bare);
    EXPECT_EQ(cluster.fillColor, wxColour(147, 112, 219));
    Shape shape(wxPoint(0, 0), 0, nullptr);
    shape.Load(&bare);
    EXPECT_EQ(shape.fillColor, wxColour(0, 255, 255));
    EXPECT_EQ(shape.textColor, wxColour(0, 0, 0));
    EXPECT_FALSE(shape.penColor.IsOk());  // no outline colour is the usual one
}

// The stored scroll position lies beyond the area a new canvas has; it is reached once the area
// fits the model.
TEST_F(ModelFileMend, StoredScrollPositionFarIntoTheModelIsReached) {
    canvas->GetModel().AddShape(Rectangle({9000, 8000, 180, 135}));
    canvas->GetModel().AddShape(Rectangle({100, 100, 180, 135}));
    const wxString path = Path("far.pxm");
    ASSERT_TRUE(canvas->SaveModel(path));
    std::string bytes = ReadBytes(path);
    const std::string from = "scrollposV=\"0\" scrollposH=\"0\"";
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), "scrollposV=\"200\" scrollposH=\"250\"");
    WriteBytes(path, bytes);

    PlexaraCanvas* other = NewCanvas();
    other->SetSize(400, 300);
    DialogRecorder dialogs;
    ASSERT_TRUE(other->LoadModel(path, true));
    int x = -1, y = -1;
    other->GetViewStart(&x, &y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(250, 200));
}

}  // namespace
