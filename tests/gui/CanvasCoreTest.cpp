// Canvas model operations: adding, free places, hit testing, selection, zoom.

#include "support/CanvasFixture.h"
#include "commands/CommandIds.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"
#include "unit/RowScan.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <random>

namespace {

// Adds a rectangle through the canvas's own add path, so it gets a number and is listed, then
// overwrites its bounds so each test sets the exact rectangle that free-spot searches must avoid.
Shape* AddBox(PlexaraCanvas* canvas, const wxRect& r) {
    Shape* s = canvas->AddRectangle(0, 0, 0);
    s->rect = r;
    return s;
}

}  // namespace

// Numbers run across all shape kinds in the order added, 1, 2, 3, and the model's last number is
// the highest one handed out.
TEST(CanvasCore, AddGivesNumbersDefaultsAndMarksModified) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    Shape* a = c->AddRectangle(500, 400, 2);
    Shape* b = c->AddHexagon(500, 400);
    Shape* d = c->AddFlatHexagon(100, 100);
    EXPECT_EQ(a->number, 1);
    EXPECT_EQ(b->number, 2);
    EXPECT_EQ(d->number, 3);
    EXPECT_EQ(c->GetModel().LastNumber(), 3);
    EXPECT_EQ(a->style, 2);
    EXPECT_EQ(a->canvas, c);
    EXPECT_EQ(b->ObjName, "HEX");
    EXPECT_EQ(d->ObjName, "FLATHEX");
    EXPECT_TRUE(c->IsModified());
    EXPECT_EQ(c->Shapes().size(), 3u);
}

// Checks the canvas search against the reference row scan on 60 random layouts; the fixed seed
// 12345 makes any failing round reproducible from the round number printed.
TEST(CanvasCore, FindFreeSpotMatchesTheRowScanOnRandomLayouts) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    std::mt19937 rng(12345);
    const wxSize virt = c->FreeSpotArea();
    for (int round = 0; round < 60; ++round) {
        // Each round starts from an empty model, so no round's boxes carry into the next one.
        c->GetModel().DeleteAll();
        // Counts from 0 include an empty model, and positions from -50 put some boxes partly past
        // the top or left edge.
        std::uniform_int_distribution<int> count(0, 40), pos(-50, virt.x - 50), size(1, 400);
        const int n = count(rng);
        std::vector<wxRect> rects;
        for (int i = 0; i < n; ++i)
            rects.push_back(AddBox(c, wxRect(pos(rng), pos(rng), size(rng), size(rng)))->rect);
        const wxRect wanted(0, 0, size(rng), size(rng));
        EXPECT_EQ(c->FindFreeSpot(wanted, nullptr), RowScan(rects, wanted.GetSize(), virt))
            << "round " << round;
    }
}

// Boxes cover x 0 to 99 and 150 to 249, leaving a 50-pixel gap at 100: a 50-wide request fits
// there, while a 60-wide one goes to 250, the first column after the second box.
TEST(CanvasCore, FindFreeSpotFirstGapAndFullArea) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    const wxSize virt = c->FreeSpotArea();
    // A row of two boxes with a gap between them at the top-left.
    AddBox(c, wxRect(0, 0, 100, 100));
    Shape* skipped = AddBox(c, wxRect(150, 0, 100, 100));
    EXPECT_EQ(c->FindFreeSpot(wxRect(0, 0, 50, 50), nullptr), wxPoint(100, 0));
    EXPECT_EQ(c->FindFreeSpot(wxRect(0, 0, 60, 50), nullptr), wxPoint(250, 0));
    // The shape being placed does not stand in its own way.
    EXPECT_EQ(c->FindFreeSpot(wxRect(0, 0, 60, 50), skipped), wxPoint(100, 0));
    // Touching edges do not intersect.
    AddBox(c, wxRect(0, 0, virt.x, virt.y));
    // A box covering the whole area leaves no spot, which comes back as (-1, -1).
    EXPECT_EQ(c->FindFreeSpot(wxRect(0, 0, 10, 10), nullptr), wxPoint(-1, -1));
    // A request one pixel wider than the area finds nothing, even with a shape skipped.
    EXPECT_EQ(c->FindFreeSpot(wxRect(0, 0, virt.x + 1, 10), skipped), wxPoint(-1, -1));
}

// Three texts give two shapes because the empty text is dropped, and both new shapes end up
// selected.
TEST(CanvasCore, AddShapesFromTextsPlacesEachAtAFreeSpot) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    wxArrayString texts;
    texts.Add("first");
    texts.Add("");
    texts.Add("second");
    c->AddShapesFromTexts(texts, 1, true);
    ASSERT_EQ(c->Shapes().size(), 2u);
    EXPECT_EQ(c->Shapes()[0]->text, "first");
    EXPECT_EQ(c->Shapes()[1]->text, "second");
    EXPECT_EQ(c->Selection().size(), 2u);
    EXPECT_TRUE(c->IsSelected(c->Shapes()[1]));
    // Each lands on the free spot found, clear of the one before.
    EXPECT_EQ(c->Shapes()[0]->rect.GetPosition(), wxPoint(0, 0));
    EXPECT_FALSE(c->Shapes()[0]->rect.Intersects(c->Shapes()[1]->rect));
    // wxRect::GetRight is x + width - 1, so the second shape starts in the first column right of
    // the first one.
    EXPECT_EQ(c->Shapes()[1]->rect.GetPosition(), wxPoint(c->Shapes()[0]->rect.GetRight() + 1, 0));
}

TEST(CanvasCore, FindShapeAtOrderFrontAndCurrent) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    Shape* first = c->AddRectangle(300, 300, 0);
    Shape* second = c->AddRectangle(350, 320, 0);
    const wxPoint overlap(340, 310);
    EXPECT_EQ(c->FindShapeAt(overlap), first);  // earliest in the list, though painted below
    // BringToFront moves the shape to the end of the list, so the hit test reaches the other
    // overlapping shape first.
    c->BringToFront(first);
    EXPECT_EQ(c->Shapes().back(), first);
    EXPECT_TRUE(c->ClustersBelow());
    EXPECT_EQ(c->FindShapeAt(overlap), second);
    // While a shape is current, the hit test passes over it and finds the one beneath.
    c->SetCurrent(second);  // the shape being moved is not found
    EXPECT_EQ(c->FindShapeAt(overlap), first);
    c->SetCurrent(nullptr);
    // A point inside no shape returns nullptr.
    EXPECT_EQ(c->FindShapeAt(wxPoint(5000, 5000)), nullptr);
}

// The cluster and its member are linked by hand both ways: the member points at the cluster and
// the cluster lists the member.
TEST(CanvasCore, FindShapeAtPrefersClusterMembers) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    Cluster* cluster = new Cluster(wxPoint(0, 0), 3);
    cluster->rect = wxRect(0, 0, 600, 600);
    cluster->canvas = c;
    Hex* member = new Hex(wxPoint(300, 300), 0, c);
    member->IsClustered = true;
    member->cluster = cluster;
    cluster->members.push_back(member);
    c->GetModel().AddCluster(cluster);
    // The point lies in both the member and the cluster's rectangle, and the member wins; a point
    // only in the cluster's area returns the cluster.
    EXPECT_EQ(c->FindShapeAt(wxPoint(300, 300)), member);
    EXPECT_EQ(c->FindShapeAt(wxPoint(20, 20)), cluster);
    c->BringToFront(cluster);
    EXPECT_FALSE(c->ClustersBelow());
}

// Selecting an already selected shape adds no second entry.
TEST(CanvasCore, SelectAndDeselect) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    Shape* a = c->AddRectangle(100, 100, 0);
    Shape* b = c->AddHexagon(400, 400);
    c->Select(b);
    c->Select(b);
    EXPECT_EQ(c->Selection(), std::vector<Shape*>{b});
    EXPECT_EQ(b->penWidth, 1u) << "selecting leaves the outline width alone";
    EXPECT_TRUE(c->IsSelected(b));
    // Select(nullptr) selects every shape, keeping b first and adding the others after it.
    c->Select(nullptr);
    EXPECT_EQ(c->Selection(), (std::vector<Shape*>{b, a}));
    c->Deselect(b);
    EXPECT_EQ(c->Selection(), std::vector<Shape*>{a});
    EXPECT_FALSE(c->IsSelected(b));
    EXPECT_EQ(b->penWidth, 1u);
    // Deselect(nullptr) clears the whole selection.
    c->Deselect(nullptr);
    EXPECT_TRUE(c->Selection().empty());
    EXPECT_FALSE(c->IsSelected(a));
}

// ClearModel resets zoom, scale and mode, but keeps the file name and the last number used, and
// the model still counts as modified.
TEST(CanvasCore, ClearModelEmptiesButKeepsFileStateAndNumbers) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    c->AddRectangle(100, 100, 0);
    c->Select(c->Shapes()[0]);
    c->SetFileName("/tmp/x.pxm");
    c->SetZoom(2.5);
    c->ClearModel();
    EXPECT_TRUE(c->Shapes().empty());
    EXPECT_TRUE(c->Selection().empty());
    EXPECT_EQ(c->Zoom(), 1.0);
    EXPECT_EQ(c->GetScaleX(), 1.0);
    EXPECT_EQ(c->Mode(), ID_SELECTION);
    EXPECT_EQ(c->FileName(), "/tmp/x.pxm");
    EXPECT_EQ(c->GetModel().LastNumber(), 1);
    EXPECT_TRUE(c->IsModified());
    EXPECT_EQ(c->GetVirtualSize(), wxSize(2000, 2000));
}

// With nothing modified, AskToSave returns true without showing a dialog.
TEST(CanvasCore, AskToSaveWithoutChangesAsksNothing) {
    CanvasWindow w;
    w.canvas->SetModified(false);
    EXPECT_TRUE(w.canvas->AskToSave());  // an unexpected message box would fail here
}

TEST(CanvasZoom, ZoomInAndOutSteps) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    for (int i = 0; i < 10; ++i)
        c->ZoomIn();
    // Ten steps of 1.2 give 1.2^10 ≈ 6.19; comparing the rounded percentage text avoids exact
    // floating-point equality.
    EXPECT_EQ(wxString::Format("%.0f", c->Zoom() * 100), "619");
    EXPECT_DOUBLE_EQ(c->GetScaleX(), c->Zoom());
    EXPECT_DOUBLE_EQ(c->GetScaleY(), c->Zoom());
    for (int i = 0; i < 30; ++i)
        c->ZoomOut();  // no lower limit
    // Thirty steps down from 6.19 divide by 1.2^30 ≈ 237, ending near 0.026.
    EXPECT_LT(c->Zoom(), 0.1);
}

// A rotation of 0 counts as a zoom out, 1 / 1.2, and a positive 120 zooms back in to 1.0.
TEST(CanvasZoom, WheelRotationZeroZoomsOut) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = 0;
    c->ProcessWindowEvent(wheel);
    EXPECT_NEAR(c->Zoom(), 1 / 1.2, 1e-12);
    wheel.m_wheelRotation = 120;
    c->ProcessWindowEvent(wheel);
    EXPECT_NEAR(c->Zoom(), 1.0, 1e-12);
}

// The device point under the anchor is mapped to model coordinates first; every animation tick
// must map it back to nearly the same model point.
TEST(CanvasZoom, AnimatedZoomKeepsTheAnchorPointInPlace) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    c->Scroll(10, 10);
    const wxPoint anchor(400, 300);
    wxPoint logical = anchor;
    c->DeviceToLogical(logical);
    c->StartAnimatedZoom(1.2, anchor);
    c->zoomTimer->Stop();  // step by hand
    wxTimerEvent tick(*c->zoomTimer);
    for (int i = 0; i < 10; ++i) {
        c->ProcessWindowEvent(tick);
        wxPoint now = anchor;
        c->DeviceToLogical(now);
        // Scrolling moves in whole steps of 16 pixels: the point stays within half a step,
        // and the error does not add up from step to step.
        EXPECT_LE(std::abs(now.x - logical.x) * c->Zoom(), 9.0) << "step " << i;
        EXPECT_LE(std::abs(now.y - logical.y) * c->Zoom(), 9.0) << "step " << i;
    }
    // One tick after the ten checked ones, the zoom reaches its target and the animation stops.
    c->ProcessWindowEvent(tick);
    EXPECT_DOUBLE_EQ(c->Zoom(), 1.2);
    EXPECT_FALSE(c->IsZoomAnimationRunning());
}

// On an empty model ZoomToFit starts no animation and leaves the zoom at 1.0.
TEST(CanvasZoom, ZoomToFitFramesTheModelAndIgnoresAnEmptyOne) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    c->ZoomToFit();
    EXPECT_FALSE(c->IsZoomAnimationRunning());
    EXPECT_EQ(c->Zoom(), 1.0);
    AddBox(c, wxRect(100, 100, 1600, 400));
    c->ZoomToFit();
    ASSERT_TRUE(c->IsZoomAnimationRunning());
    c->zoomTimer->Stop();
    const wxSize client = c->GetClientSize();
    // 1600 wide plus 10% margins on each side fills the width, but for half a scroll unit on
    // each side.
    int unit = 0, unused = 0;
    c->GetScrollPixelsPerUnit(&unit, &unused);
    // The margins make the box 1920 by 480, and the smaller ratio wins; with an 800 by 600 client
    // and 16-pixel units that is min(584 / 480, 784 / 1920) ≈ 0.408.
    EXPECT_DOUBLE_EQ(c->zoomTarget,
                     std::min((client.y - unit) / 480.0, (client.x - unit) / 1920.0));
    wxTimerEvent tick(*c->zoomTimer);
    // Twenty-one ticks run the animation to its end, where both the zoom and the scroll position
    // have reached their targets.
    for (int i = 0; i <= 20; ++i)
        c->ProcessWindowEvent(tick);
    EXPECT_DOUBLE_EQ(c->Zoom(), c->zoomTarget);
    EXPECT_EQ(c->GetViewStart(), c->animTargetView);
}

TEST(CanvasCore, DeletingAShapeDeletesItsArrows) {
    // Arrows are built by hand here: only their attachment matters.
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    Shape* a = c->AddRectangle(100, 100, 0);
    Shape* b = c->AddRectangle(600, 100, 0);
    Shape* d = c->AddRectangle(100, 600, 0);
    for (Shape* other : {b, d}) {
        Arrow* arrow = new Arrow(a, other, 1);
        arrow->canvas = c;
        c->GetModel().AddArrow(arrow);
        // The arrow is added to an end's list only when it is not already there, so no arrow is
        // listed twice at the same shape.
        for (Shape* end : {a, other})
            if (std::find(end->arrows.begin(), end->arrows.end(), arrow) == end->arrows.end())
                end->arrows.push_back(arrow);
    }
    // The shape is taken out of the model before it is deleted; its deletion must then remove
    // every attached arrow from the model and from the other ends' lists.
    c->GetModel().TakeOut(a);
    delete a;
    EXPECT_TRUE(c->Arrows().empty());
    EXPECT_TRUE(b->arrows.empty());
    EXPECT_TRUE(d->arrows.empty());
}
