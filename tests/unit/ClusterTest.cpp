#include "shapes/Arrow.h"
#include "shapes/Circle.h"
#include "shapes/Cluster.h"
#include "shapes/Hex.h"
#include "shapes/Line.h"

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <memory>

namespace {

// A cluster without canvas holding the given shapes as members.
std::unique_ptr<Cluster> ClusterOf(const wxRect& frame, std::initializer_list<Shape*> shapes,
                                   int style = 3) {
    auto c = std::make_unique<Cluster>(frame.GetPosition(), style);
    c->rect = frame;
    c->SetDefaults();
    for (Shape* s : shapes) {
        s->IsClustered = true;
        s->cluster = c.get();
        c->members.push_back(s);
    }
    return c;
}

}  // namespace

TEST(Cluster, DefaultsWithoutCanvas) {
    Cluster c(wxPoint(0, 0), 4);
    c.SetDefaults();
    EXPECT_EQ(c.ObjName, "CLUSTER");
    EXPECT_TRUE(c.IsExpanded);
    EXPECT_EQ(c.fillColor, wxColour(147, 112, 219));
    EXPECT_EQ(c.fillColor.Alpha(), wxALPHA_OPAQUE);
    EXPECT_EQ(c.textColor, wxColour(0, 0, 255));
    EXPECT_EQ(c.fontsize, 16);
    EXPECT_EQ(c.numberfontsize, 12);
    EXPECT_EQ(c.font.GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST(Cluster, CloneCopiesEveryMemberIntoTheCopy) {
    auto c = ClusterOf({0, 0, 800, 400}, {new Hex(wxPoint(150, 150), 0, nullptr),
                                          new Hex(wxPoint(330, 150), 0, nullptr),
                                          new Hex(wxPoint(510, 150), 1, nullptr)});
    c->text = "Group";
    c->IsExpanded = false;
    std::unique_ptr<Shape> copy(c->Clone());
    auto* clone = dynamic_cast<Cluster*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->text, "Group");
    EXPECT_FALSE(clone->IsExpanded);
    ASSERT_EQ(clone->members.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* original = dynamic_cast<Hex*>(c->members[i]);
        auto* copied = dynamic_cast<Hex*>(clone->members[i]);
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, original);
        EXPECT_EQ(copied->cluster, clone);
        EXPECT_EQ(copied->vertices, original->vertices);
        EXPECT_EQ(copied->ObjName, original->ObjName);
    }
}

TEST(Cluster, DeleteMemberDeletesOneOrAll) {
    Shape* a = new Shape(wxPoint(100, 100), 0, nullptr);
    Shape* b = new Shape(wxPoint(300, 100), 0, nullptr);
    auto c = ClusterOf({0, 0, 600, 300}, {a, b});
    Shape stranger(wxPoint(0, 0), 0, nullptr);
    c->DeleteMember(&stranger);
    EXPECT_EQ(c->members.size(), 2u);
    EXPECT_FALSE(stranger.destroyed);
    c->DeleteMember(a);
    EXPECT_EQ(c->members, std::vector<Shape*>{b});
    c->DeleteMember(nullptr);
    EXPECT_TRUE(c->members.empty());
}

TEST(Cluster, CollapseShrinksAndHidesExpandRestoresTheFrame) {
    Shape* member = new Shape(wxPoint(300, 300), 0, nullptr);
    const wxRect memberBox = member->rect;
    const wxRect frame(100, 100, 500, 400);
    auto c = ClusterOf(frame, {member});
    c->text = "Title";
    c->ComputeTextRect();
    const wxRect expandedText = c->textRect;

    c->Collapse();
    EXPECT_FALSE(c->IsExpanded);
    EXPECT_EQ(c->rect, wxRect(200, 200, 300, 200));
    EXPECT_FALSE(member->IsVisible);
    EXPECT_FALSE(member->Contains(member->GetCenter()));
    EXPECT_EQ(c->HitTest(member->GetCenter()), c.get());
    // The title moves from near the top to the middle of the frame.
    c->ComputeTextRect();
    EXPECT_LT(expandedText.y, frame.y + 40);
    EXPECT_NEAR(c->textRect.y + c->textRect.height / 2, c->rect.y + c->rect.height / 2, 4);

    c->Expand();
    EXPECT_TRUE(c->IsExpanded);
    EXPECT_EQ(c->rect, frame);
    EXPECT_TRUE(member->IsVisible);
    EXPECT_EQ(member->rect, memberBox);

    // A frame too small to lose 100 on a side comes back as it was, too.
    const wxRect small(100, 100, 150, 500);
    c->rect = small;
    c->Collapse();
    EXPECT_EQ(c->rect.width, 0);
    c->Expand();
    EXPECT_EQ(c->rect, small);
}

TEST(Cluster, MoveCarriesMembersAndReroutesArrows) {
    Hex* member = new Hex(wxPoint(300, 300), 0, nullptr);
    auto c = ClusterOf({100, 100, 500, 400}, {member});
    Shape outside(wxPoint(0, 0), 0, nullptr);
    outside.rect = wxRect(900, 250, 100, 80);
    Arrow toMember(&outside, member, 1);
    Arrow toCluster(&outside, c.get(), 1);
    const wxPoint memberHead = toMember.headPt, clusterHead = toCluster.headPt;
    c->Move(wxPoint(-40, 30));
    EXPECT_EQ(c->rect.GetPosition(), wxPoint(60, 130));
    EXPECT_EQ(member->vertices[1], wxPoint(260, 230));
    EXPECT_NE(toMember.headPt, memberHead);
    EXPECT_TRUE(wxRect(member->rect).Inflate(1).Contains(toMember.headPt));
    EXPECT_EQ(toCluster.headPt.x, clusterHead.x - 40);
}

TEST(Cluster, EllipseOutlineIsHitInsideButArrowsMeetItsBox) {
    auto c = ClusterOf({100, 100, 400, 200}, {}, 4);
    EXPECT_TRUE(c->Contains(wxPoint(300, 200)));
    EXPECT_FALSE(c->Contains(wxPoint(105, 105)));  // the box's corner, outside the ellipse
    Shape tail(wxPoint(0, 0), 0, nullptr);
    tail.rect = wxRect(700, 160, 100, 80);
    Arrow arrow(&tail, c.get(), 1);
    EXPECT_EQ(arrow.headPt, wxPoint(499, 200));
}

TEST(Cluster, SaveAndLoadKeepMembersOfEveryKind) {
    Hex* hex = new Hex(wxPoint(200, 200), 1, nullptr);
    hex->text = "flat";
    Circle* circle = new Circle(wxPoint(500, 200), nullptr);
    Line* line = new Line(wxPoint(150, 400), wxPoint(450, 420), nullptr);
    line->text = "along";
    auto c = ClusterOf({50, 50, 700, 500}, {hex, circle, line}, 2);
    c->text = "All kinds";
    c->IsExpanded = false;
    wxXmlNode node(wxXML_ELEMENT_NODE, "Cluster");
    c->Save(&node);
    EXPECT_EQ(node.GetAttribute("ObjName"), "CLUSTER");
    EXPECT_EQ(node.GetAttribute("IsExpanded"), "0");
    int children = 0;
    for (wxXmlNode* child = node.GetChildren(); child; child = child->GetNext())
        children += child->GetName() == "Shape";
    EXPECT_EQ(children, 3);

    Cluster read(wxPoint(0, 0), 0);
    read.SetDefaults();
    read.Load(&node);
    EXPECT_EQ(read.text, "All kinds");
    EXPECT_EQ(read.style, 2);
    EXPECT_EQ(read.rect, wxRect(50, 50, 700, 500));
    EXPECT_FALSE(read.IsExpanded);
    ASSERT_EQ(read.members.size(), 3u);
    auto* readHex = dynamic_cast<Hex*>(read.members[0]);
    ASSERT_NE(readHex, nullptr);
    EXPECT_EQ(readHex->ObjName, "FLATHEX");
    EXPECT_EQ(readHex->vertices, hex->vertices);
    EXPECT_EQ(readHex->text, "flat");
    EXPECT_NE(dynamic_cast<Circle*>(read.members[1]), nullptr);
    EXPECT_EQ(read.members[1]->rect, circle->rect);
    auto* readLine = dynamic_cast<Line*>(read.members[2]);
    ASSERT_NE(readLine, nullptr);
    EXPECT_EQ(readLine->start, wxPoint(150, 400));
    EXPECT_EQ(readLine->end, wxPoint(450, 420));
    EXPECT_EQ(readLine->text, "along");
    for (Shape* m : read.members) {
        EXPECT_EQ(m->cluster, &read);
        EXPECT_TRUE(m->IsClustered);
    }
}

TEST(Cluster, StoredHexagonMemberWithoutItsSixCornersIsRebuilt) {
    Hex original(wxPoint(400, 300), 0, nullptr);
    wxXmlNode cluster(wxXML_ELEMENT_NODE, "Cluster");
    cluster.AddAttribute("ObjName", "CLUSTER");
    wxXmlNode* member = new wxXmlNode(&cluster, wxXML_ELEMENT_NODE, "Shape");
    original.Save(member);
    // Keep only five of the six corners.
    wxXmlNode* point = member->GetChildren();
    member->RemoveChild(point);
    delete point;

    Cluster read(wxPoint(0, 0), 0);
    read.Load(&cluster);
    ASSERT_EQ(read.members.size(), 1u);
    auto* hex = dynamic_cast<Hex*>(read.members[0]);
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->vertices, original.vertices);
    EXPECT_EQ(hex->rect, original.rect);
}
