/*
 * Unit tests for Cluster without a canvas: defaults, deep cloning of members, member deletion,
 * collapse and expand and the frame they shrink and restore, mending of collapsed frames from
 * files without the stored shrink, moving with members and arrows, ellipse hit testing, and save
 * and load of members of several kinds. ClusterOf wires members to a cluster by hand, setting both
 * the list and each member's flag and back pointer. Every collapse, expand and file test then
 * relies on Collapse, Expand, Save and Load going through that list.
 */
#include "model/Arrow.h"
#include "model/Circle.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Line.h"

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <memory>

namespace {

// A cluster without canvas holding the given shapes as members.
std::unique_ptr<Cluster> ClusterOf(const wxRect& frame, std::initializer_list<Shape*> shapes,
                                   int style = 3) {
    // The frame's position seeds the constructor, then rect takes the full frame; SetDefaults runs
    // before any member is attached.
    auto c = std::make_unique<Cluster>(frame.GetPosition(), style);
    c->rect = frame;
    c->SetDefaults();
    // Callers allocate the members with new, and the tests never delete them themselves.
    for (Shape* s : shapes) {
        s->IsClustered = true;
        s->cluster = c.get();
        c->members.push_back(s);
    }
    return c;
}

}  // namespace

TEST(Cluster, DefaultsWithoutCanvas) {
    // Even with no canvas, SetDefaults must give fixed colours, font sizes and a bold font.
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

// Clone must copy deeply: each member is a new Hex whose cluster points to the copy and whose
// corners and name match, along with the cluster's text and collapsed flag.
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

// DeleteMember ignores a shape that is not a member and leaves it undestroyed, removes one member
// when given it, and removes every member when given nullptr.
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
    // Computed at scale 1.0 before collapsing, to record where the title sits in the expanded
    // frame.
    c->ComputeTextRect(1.0);
    const wxRect expandedText = c->textRect;

    c->Collapse();
    EXPECT_FALSE(c->IsExpanded);
    // Collapse takes 100 from every side: 500 x 400 at 100, 100 becomes 300 x 200 at 200, 200.
    EXPECT_EQ(c->rect, wxRect(200, 200, 300, 200));
    EXPECT_FALSE(member->IsVisible);
    EXPECT_FALSE(member->Contains(member->GetCenter()));
    // A hidden member is not hit, so a hit at its centre falls to the cluster itself.
    EXPECT_EQ(c->HitTest(member->GetCenter()), c.get());
    // The title moves from near the top to the middle of the frame.
    c->ComputeTextRect(1.0);
    EXPECT_LT(expandedText.y, frame.y + 40);
    EXPECT_NEAR(c->textRect.y + c->textRect.height / 2, c->rect.y + c->rect.height / 2, 4);

    c->Expand();
    EXPECT_TRUE(c->IsExpanded);
    EXPECT_EQ(c->rect, frame);
    EXPECT_TRUE(member->IsVisible);
    // Expand restores the frame exactly and leaves the member's box where it was.
    EXPECT_EQ(member->rect, memberBox);
}

// A frame too small to lose 100 on every side keeps 40 (or all of itself when smaller), taken
// evenly from both sides, and comes back exactly when expanded.
TEST(Cluster, SmallFramesCollapseToSomethingAndExpandBackExactly) {
    const struct {
        wxRect frame, collapsed;
    } cases[] = {
        {{100, 100, 150, 150}, {155, 155, 40, 40}}, {{100, 100, 150, 500}, {155, 200, 40, 300}},
        {{100, 100, 239, 241}, {199, 200, 40, 41}}, {{100, 100, 241, 201}, {200, 180, 41, 40}},
        {{100, 100, 25, 30}, {100, 100, 25, 30}},
    };
    // Worked cases: a width of 150 keeps 40 and loses 55 per side (x 155). A width of 239 loses
    // 199, 99 on the left (x 199) and 100 on the right. A height of 241 can still lose 100 per
    // side, leaving 41. A height of 201 loses 161, 80 at the top (y 180). The 25 x 30 frame is
    // under 40 both ways and stays as it is.
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.frame.width << "x" << k.frame.height);
        auto c = ClusterOf(k.frame, {});
        c->Collapse();
        EXPECT_EQ(c->rect, k.collapsed);
        c->Expand();
        EXPECT_EQ(c->rect, k.frame);
    }
}

// What the collapse took travels with the cluster through the model file, so that a cluster
// collapsed, saved, read and expanded has its frame back; an expanded one writes nothing extra.
TEST(Cluster, CollapsedFrameSurvivesSaveAndLoad) {
    // A small frame, which collapses to 40, and a large one, which loses 100 per side, must both
    // round-trip.
    for (const wxRect frame : {wxRect(100, 100, 150, 150), wxRect(100, 100, 500, 400)}) {
        SCOPED_TRACE(::testing::Message() << frame.width << "x" << frame.height);
        Shape* member = new Shape(wxPoint(0, 0), 0, nullptr);
        member->rect = wxRect(frame.x + 20, frame.y + 20, 100, 80);
        auto c = ClusterOf(frame, {member});
        wxXmlNode expanded(wxXML_ELEMENT_NODE, "Cluster");
        c->Save(&expanded);
        EXPECT_FALSE(expanded.HasAttribute("shrinkWidth"));

        c->Collapse();
        wxXmlNode node(wxXML_ELEMENT_NODE, "Cluster");
        // This node carries the collapsed rect and what the collapse took (the shrinkWidth kind of
        // attribute). Reading it must keep the member hidden and let Expand give back both the
        // frame and the member's box.
        c->Save(&node);
        Cluster read(wxPoint(0, 0), 0);
        read.SetDefaults();
        read.Load(&node);
        EXPECT_FALSE(read.IsExpanded);
        EXPECT_EQ(read.rect, c->rect);
        ASSERT_EQ(read.members.size(), 1u);
        EXPECT_FALSE(read.members[0]->IsVisible);
        read.Expand();
        EXPECT_EQ(read.rect, frame);
        EXPECT_TRUE(read.members[0]->IsVisible);
        EXPECT_EQ(read.members[0]->rect, member->rect);
    }
}

// Files that did not keep what the collapse took: the usual 100 on every side is given back, a
// frame collapsed to nothing gets one around its members, and a frame that no longer holds
// its members grows to hold them with a margin (wider for an ellipse).
TEST(Cluster, CollapsedFramesOfOlderFilesAreMended) {
    // Builds a node the way an older file would: the collapsed frame, the style, an expanded flag
    // of 0, one member and no shrink attributes, so Load has to decide how much to give back.
    auto stored = [](const wxRect& frame, int style, const wxRect& member) {
        wxXmlNode* node = new wxXmlNode(wxXML_ELEMENT_NODE, "Cluster");
        node->AddAttribute("ObjName", "CLUSTER");
        node->AddAttribute("style", wxString::Format("%d", style));
        node->AddAttribute("x", wxString::Format("%d", frame.x));
        node->AddAttribute("y", wxString::Format("%d", frame.y));
        node->AddAttribute("width", wxString::Format("%d", frame.width));
        node->AddAttribute("height", wxString::Format("%d", frame.height));
        node->AddAttribute("IsVisible", "1");
        node->AddAttribute("IsExpanded", "0");
        Shape m(wxPoint(0, 0), 0, nullptr);
        m.rect = member;
        m.IsClustered = true;
        // The member node is made as a child of the cluster node, which owns it; only the root
        // goes into the unique_ptr.
        m.Save(new wxXmlNode(node, wxXML_ELEMENT_NODE, "Shape"));
        return std::unique_ptr<wxXmlNode>(node);
    };
    const wxRect member(400, 300, 100, 80);
    const struct {
        const char* what;
        wxRect frame;
        int style;
        wxRect collapsed, expanded;
    } cases[] = {
        {"ordinary", {200, 200, 300, 200}, 3, {200, 200, 300, 200}, {100, 100, 500, 400}},
        {"members beyond the frame",
         {100, 100, 200, 100},
         2,
         {100, 100, 200, 100},
         {0, 0, 560, 440}},
        {"collapsed to nothing", {450, 340, 0, 0}, 3, {430, 320, 40, 40}, {340, 240, 220, 200}},
        {"ellipse collapsed to nothing",
         {450, 340, 0, 0},
         4,
         {400, 300, 100, 80},
         {300, 200, 300, 280}},
    };
    // Worked numbers: for the member at 400..500 by 300..380, "members beyond the frame" first
    // gets 100 back per side, 0, 0, 400 x 300, which misses the member's right edge, so it grows
    // to a 60 margin, 500 + 60 = 560 and 380 + 60 = 440. "Collapsed to nothing" becomes 40 x 40
    // centred on 450, 340 and expands to the member plus 60 per side, while the ellipse takes the
    // member's box and expands with 100 per side.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto node = stored(k.frame, k.style, member);
        Cluster c(wxPoint(0, 0), 0);
        c.SetDefaults();
        c.Load(node.get());
        EXPECT_EQ(c.rect, k.collapsed);
        c.Expand();
        EXPECT_EQ(c.rect, k.expanded);
        EXPECT_TRUE(c.rect.Contains(member));
        EXPECT_EQ(c.members[0]->rect, member);
    }
}

// The Move offset (-40, 30) shifts the frame from 100, 100 to 60, 130 and the member's corners by
// the same amount, for example 300, 200 to 260, 230. An arrow to the member is rerouted onto the
// member's new box, and an arrow to the cluster moves its head by the same x offset.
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
    // A copy is inflated because Inflate changes the rect it is called on; one pixel of slack
    // allows a head on the box's edge pixel.
    EXPECT_TRUE(wxRect(member->rect).Inflate(1).Contains(toMember.headPt));
    EXPECT_EQ(toCluster.headPt.x, clusterHead.x - 40);
}

// Style 4 is hit as an ellipse: the centre 300, 200 is in and a point 5 inside the box's corner is
// out. An arrow from the right still stops at the box edge, 100 + 400 - 1 = 499, level with the
// tail centre y 200.
TEST(Cluster, EllipseOutlineIsHitInsideButArrowsMeetItsBox) {
    auto c = ClusterOf({100, 100, 400, 200}, {}, 4);
    EXPECT_TRUE(c->Contains(wxPoint(300, 200)));
    EXPECT_FALSE(c->Contains(wxPoint(105, 105)));  // the box's corner, outside the ellipse
    Shape tail(wxPoint(0, 0), 0, nullptr);
    tail.rect = wxRect(700, 160, 100, 80);
    Arrow arrow(&tail, c.get(), 1);
    EXPECT_EQ(arrow.headPt, wxPoint(499, 200));
}

// Members of three kinds, in a collapsed cluster of style 2, are written as one Shape child each.
// Load must rebuild each with its own type, in order, with its text, geometry, flag and back
// pointer to the reading cluster.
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
    // The Hex built with 1 reads back under the name FLATHEX, with the same corners.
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

// A hexagon saved with one corner node removed must still load with six corners and the same box
// as the original.
TEST(Cluster, StoredHexagonMemberWithoutItsSixCornersIsRebuilt) {
    Hex original(wxPoint(400, 300), 0, nullptr);
    wxXmlNode cluster(wxXML_ELEMENT_NODE, "Cluster");
    cluster.AddAttribute("ObjName", "CLUSTER");
    wxXmlNode* member = new wxXmlNode(&cluster, wxXML_ELEMENT_NODE, "Shape");
    original.Save(member);
    // Keep only five of the six corners.
    wxXmlNode* point = member->GetChildren();
    // RemoveChild only unlinks the node and does not free it, so it is deleted here.
    member->RemoveChild(point);
    delete point;

    Cluster read(wxPoint(0, 0), 0);
    // No SetDefaults before Load here, unlike the other reading tests.
    read.Load(&cluster);
    ASSERT_EQ(read.members.size(), 1u);
    auto* hex = dynamic_cast<Hex*>(read.members[0]);
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->vertices, original.vertices);
    EXPECT_EQ(hex->rect, original.rect);
}
