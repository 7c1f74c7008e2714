// Grouping into clusters, the arrangements, membership, dissolving, deleting, collapsing, and
// the reading back of lines, arrows and clusters.

#include "model/ModelFile.h"
#include "canvas/PlexaraCanvas.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Line.h"
#include "support/CanvasFixture.h"
#include "support/DialogExpectations.h"

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <map>

namespace {

// Fixture for the cluster tests. Its helpers put shapes, arrows and clusters straight into the
// model, so no dialog opens unless a test calls a canvas command itself.
class CanvasClusterTest : public ::testing::Test {
protected:
    // Gives room for every place used below. The largest is the 2500 corner shapes; Scattered
    // reaches at most x 1770 and y 780 for seventeen objects.
    void SetUp() override { canvas->SetVirtualSize(3000, 3000); }

    // Selection order matters: the arrangements keep the first selected shape where it is and lay
    // the others out in the order they were selected, as the arrangement tests check.
    void SelectInOrder(const std::vector<Shape*>& shapes) {
        canvas->Deselect(nullptr);
        for (Shape* s : shapes)
            canvas->Select(s);
    }

    // n shapes made by `make` at scattered places, in creation order.
    std::vector<Shape*> Scattered(int n, Shape* (PlexaraCanvas::*make)(int, int)) {
        // Rows of eight, 210 apart across and 240 apart down. For example, i = 9 gives (300 + 210
        // * 1, 300 + 240 * 1) = (510, 540).
        std::vector<Shape*> made;
        for (int i = 0; i < n; ++i)
            made.push_back((canvas->*make)(300 + 210 * (i % 8), 300 + 240 * (i / 8)));
        // The order is creation order, which is also the order the callers select in, so index 0
        // is the shape that keeps its place.
        return made;
    }

    // A cluster around `members` built directly, as a file or an earlier grouping leaves it.
    Cluster* ClusterAround(const std::vector<Shape*>& members, int style = 3) {
        Cluster* c = new Cluster(wxPoint(0, 0), style);
        c->canvas = canvas;
        c->SetDefaults();
        // The box starts from the first member's rect. `members` must not be empty: front() on an
        // empty vector is undefined.
        wxRect box = members.front()->rect;
        for (Shape* m : members) {
            box.Union(m->rect);
            // Each member joins the cluster in the vector's order, which becomes the order of
            // c->members.
            canvas->AddToCluster(c, m);
        }
        // Inflate changes box in place and returns it. Two members spanning 400 x 200 give a 520 x
        // 320 frame, 60 on every side. That is the same margin the reorganising test expects after
        // a member leaves.
        c->rect = box.Inflate(60, 60);
        // The cluster is registered only after its members and frame are set.
        canvas->GetModel().AddCluster(c);
        return c;
    }

    // The canvas is set on the arrow before it goes into the model, as the file-reading test also
    // does for arrows it reads. Style 1 is the default because most tests only need some arrow.
    Arrow* Join(Shape* tail, Shape* head, int style = 1) {
        Arrow* a = new Arrow(tail, head, style);
        a->canvas = canvas;
        canvas->GetModel().AddArrow(a);
        return a;
    }

    // True only for shapes in the canvas's top-level list. Members leave that list when they are
    // clustered and come back when freed, which the tests check.
    bool IsFree(Shape* s) const {
        return std::find(canvas->Shapes().begin(), canvas->Shapes().end(), s) != canvas->Shapes().end();
    }

    // `view` is declared before `canvas`, so it is already built when `canvas` is initialised from
    // view.canvas. Swapping the two declarations would read an unbuilt member.
    CanvasWindow view{wxDefaultSize, false};
    PlexaraCanvas* canvas = view.canvas;
};

// Layouts are compared by top-left corner, so a hexagon's size does not enter the expected
// offsets.
wxPoint TopLeft(const Shape* s) {
    return s->rect.GetPosition();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Arrangements

TEST_F(CanvasClusterTest, PointyHexagonsTakeTheHoneycombOfTheirCount) {
    // A hexagon with no canvas, made only to read the size the tables assume for AddHexagon's
    // hexagons.
    const Hex probe(wxPoint(500, 500), 0, nullptr);
    // H is half a width and V is the row pitch of pointy hexagons, three quarters of a height,
    // with integer division. For W = 120 and h = 138, H = 60 and V = 414 / 4 = 103.
    const int W = probe.rect.width, h = probe.rect.height, H = W / 2, V = (3 * h) / 4;
    auto P = [](int dx, int dy) { return wxPoint(dx, dy); };
    // clang-format off
    const std::vector<wxPoint> seven = {P(W, 0),
                                        P(-H, V),
                                        P(W - H, V),
                                        P(2 * W - H, V),
                                        P(W - 2 * H, 2 * V),
                                        P(2 * W - 2 * H, 2 * V)};
    // Offsets of hexagons 1 to 8 from hexagon 0's top-left: a first row four wide, then rows that
    // each step H to the left.
    const std::vector<wxPoint> nine = {P(W, 0),
                                       P(2 * W, 0),
                                       P(3 * W, 0),
                                       P(W - H, V),
                                       P(2 * W - H, V),
                                       P(3 * W - H, V),
                                       P(2 * W - 2 * H, 2 * V),
                                       P(3 * W - 2 * H, 2 * V)};
    // Takes the vector by value and appends, so the table for eight is seven's places plus one,
    // and ten is nine's plus one.
    auto plus = [](std::vector<wxPoint> v, wxPoint p) {
        v.push_back(p);
        return v;
    };
    // Keyed by hexagon count. Each value lists the offsets of hexes[1] onward from hexes[0]'s
    // top-left. For 3, the second sits H right and V up, and the third 2H right on the same row.
    // Sixteen has no entry, so it is not checked.
    const std::map<int, std::vector<wxPoint>> layouts = {
        {2, {P(W, 0)}},
        {3, {P(H, -V), P(2 * H, 0)}},
        {4, {P(H, -V), P(2 * H, 0), P(H, V)}},
        {5, {P(W, 0), P(2 * W, 0), P(W - H, V), P(2 * W - H, V)}},
        {6, {P(W, 0), P(2 * W, 0), P(W - H, V), P(2 * W - H, V), P(2 * W - 2 * H, 2 * V)}},
        {7, seven},
        {8, plus(seven, P(2 * W - 3 * H, 3 * V))},
        {9, nine},
        {10, plus(nine, P(3 * W - 3 * H, 3 * V))},
        {11,
         {P(W, 0), P(2 * W, 0), P(3 * W, 0), P(W - H, V), P(2 * W - H, V), P(3 * W - H, V),
          P(W - 2 * H, 2 * V), P(2 * W - 2 * H, 2 * V), P(3 * W - 2 * H, 2 * V),
          P(4 * W - 2 * H, 2 * V)}},
        {12,
         {P(W, 0), P(-H, V), P(W - H, V), P(2 * W - H, V), P(-2 * H, 2 * V), P(W - 2 * H, 2 * V),
          P(2 * W - 2 * H, 2 * V), P(3 * W - 2 * H, 2 * V), P(W - 3 * H, 3 * V),
          P(2 * W - 3 * H, 3 * V), P(3 * W - 3 * H, 3 * V)}},
        {13,
         {P(W, 0), P(2 * W, 0), P(-H, V), P(W - H, V), P(2 * W - H, V), P(3 * W - H, V),
          P(W - 2 * H, 2 * V), P(2 * W - 2 * H, 2 * V), P(3 * W - 2 * H, 2 * V),
          P(2 * W - 3 * H, 3 * V), P(3 * W - 3 * H, 3 * V), P(4 * W - 3 * H, 3 * V)}},
        {14,
         {P(W, 0), P(-H, V), P(W - H, V), P(2 * W - H, V), P(-2 * H, 2 * V), P(W - 2 * H, 2 * V),
          P(2 * W - 2 * H, 2 * V), P(3 * W - 2 * H, 2 * V), P(W - 3 * H, 3 * V),
          P(2 * W - 3 * H, 3 * V), P(3 * W - 3 * H, 3 * V), P(2 * W - 4 * H, 4 * V),
          P(3 * W - 4 * H, 4 * V)}},
        // 15 and more: a band three wide.
        {15,
         {P(W, 0), P(2 * W, 0), P(W - H, V), P(2 * W - H, V), P(3 * W - H, V), P(W - 2 * H, 2 * V),
          P(2 * W - 2 * H, 2 * V), P(3 * W - 2 * H, 2 * V), P(2 * W - 3 * H, 3 * V),
          P(3 * W - 3 * H, 3 * V), P(4 * W - 3 * H, 3 * V), P(2 * W - 4 * H, 4 * V),
          P(3 * W - 4 * H, 4 * V), P(4 * W - 4 * H, 4 * V)}},
        {17,
         {P(W, 0), P(2 * W, 0), P(W - H, V), P(2 * W - H, V), P(3 * W - H, V), P(W - 2 * H, 2 * V),
          P(2 * W - 2 * H, 2 * V), P(3 * W - 2 * H, 2 * V), P(2 * W - 3 * H, 3 * V),
          P(3 * W - 3 * H, 3 * V), P(4 * W - 3 * H, 3 * V), P(2 * W - 4 * H, 4 * V),
          P(3 * W - 4 * H, 4 * V), P(4 * W - 4 * H, 4 * V), P(3 * W - 5 * H, 5 * V),
          P(4 * W - 5 * H, 5 * V)}},
    };
    for (const auto& [count, places] : layouts) {
        SCOPED_TRACE(count);
        // Each count starts from a cleared model, so hexagons from the previous count do not stay
        // behind.
        canvas->ClearModel();
        const std::vector<Shape*> hexes = Scattered(count, &PlexaraCanvas::AddHexagon);
        SelectInOrder(hexes);
        // Read before arranging. The first selected hexagon must not move, which the next check
        // proves.
        const wxPoint origin = TopLeft(hexes[0]);
        // The returned rect must be exactly the union of all the hexagons after they are placed
        // (checked at the end of the loop).
        const wxRect result = canvas->ArrangeHexagons(canvas->Selection());
        EXPECT_EQ(TopLeft(hexes[0]), origin);
        // Fatal if the table is too short, because the loop below indexes places[i - 1].
        ASSERT_EQ(places.size(), hexes.size() - 1);
        wxRect all = hexes[0]->rect;
        for (size_t i = 1; i < hexes.size(); ++i) {
            EXPECT_EQ(TopLeft(hexes[i]), origin + places[i - 1]) << "object " << i;
            // Arranging moves hexagons but never resizes them.
            EXPECT_EQ(hexes[i]->rect.GetSize(), hexes[0]->rect.GetSize());
            all.Union(hexes[i]->rect);
        }
        EXPECT_EQ(result, all);
    }
}

// One larger hexagon in the first row shows that each step uses the width of the hexagon being
// placed, not the first one's width.
TEST_F(CanvasClusterTest, FromNineToThirteenHexagonsARowStepsByEachHexagonsOwnWidth) {
    std::vector<Shape*> hexes = Scattered(9, &PlexaraCanvas::AddHexagon);
    // The third hexagon of the first row is larger.
    Hex* big = dynamic_cast<Hex*>(hexes[2]);
    // The origin is set to the centre before resizing, so SetSize(240) grows the hexagon around
    // where it already is.
    big->origin = big->GetCenter();
    big->SetSize(240);
    // Called for its effect on rect, which the checks below read; its return value is discarded.
    big->GetBoundingRect();
    SelectInOrder(hexes);
    const wxRect first = hexes[0]->rect;
    canvas->ArrangeHexagons(canvas->Selection());
    // Each x is the previous x plus the width of the hexagon being placed. hexes[2] steps by the
    // big width, and hexes[3] steps back to its normal width.
    EXPECT_EQ(hexes[1]->rect.x, first.x + hexes[1]->rect.width);
    EXPECT_EQ(hexes[2]->rect.x, hexes[1]->rect.x + big->rect.width);
    EXPECT_EQ(hexes[3]->rect.x, hexes[2]->rect.x + hexes[3]->rect.width);
    // The next row starts from W again.
    EXPECT_EQ(hexes[4]->rect.x, first.x + first.width - first.width / 2);
}

// Sixteen flat hexagons, although only the first fourteen are expected to move.
TEST_F(CanvasClusterTest, FlatHexagonsFillColumnsAndTheFifteenthKeepsItsPlace) {
    const std::vector<Shape*> hexes = Scattered(16, &PlexaraCanvas::AddFlatHexagon);
    // U is three quarters of a width, the column pitch of flat hexagons, and G is half a height.
    // For W = 140 and h = 120, U = 105 and G = 60.
    const int W = hexes[0]->rect.width, h = hexes[0]->rect.height, U = (3 * W) / 4, G = h / 2;
    // clang-format off
    const wxPoint places[] = {{U, -G},
                              {2 * U, 0},
                              {U, G},
                              {0, 2 * G},
                              {2 * U, 2 * G},
                              {U, 3 * G},
                              {0, 4 * G},
                              {U, 5 * G},
                              {2 * U, 4 * G},
                              {2 * U - W / 2 - W, 4 * G + h},
                              {2 * U, 4 * G + h},
                              {3 * U, 3 * G + h},
                              {4 * U, 2 * G + h}};
    // Recorded before arranging: the last two are expected to end exactly where they started.
    const wxPoint fifteenth = TopLeft(hexes[14]), sixteenth = TopLeft(hexes[15]);
    SelectInOrder(hexes);
    const wxPoint origin = TopLeft(hexes[0]);
    // The places table covers objects 1 to 13. Object 0 keeps the origin read just before this
    // call.
    canvas->ArrangeFlatHexagons(canvas->Selection());
    for (int i = 1; i <= 13; ++i)
        EXPECT_EQ(TopLeft(hexes[i]), origin + places[i - 1]) << "object " << i;
    EXPECT_EQ(TopLeft(hexes[14]), fifteenth);
    EXPECT_EQ(TopLeft(hexes[15]), sixteenth);
}

// Two cases: four circles forming a 2 x 2 block, then eight rectangles forming a first row of four
// with rows of three after it.
TEST_F(CanvasClusterTest, RectanglesFormAGridOfTheFirstOnesSize) {
    // Two to four: a 2 x 2 block.
    std::vector<Shape*> block = Scattered(4, &PlexaraCanvas::AddCircle);
    // The fourth circle gets a different size, yet it ends up W x h: the grid takes every cell's
    // size from the first shape.
    block[3]->rect.SetSize(wxSize(60, 90));
    SelectInOrder(block);
    const wxRect first = block[0]->rect;
    canvas->ArrangeRectangles(canvas->Selection());
    // Taken from the rect read before arranging. The first shape neither moves nor changes size.
    const int W = first.width, h = first.height;
    EXPECT_EQ(block[1]->rect, wxRect(first.x + W, first.y, W, h));
    EXPECT_EQ(block[2]->rect, wxRect(first.x, first.y + h, W, h));
    EXPECT_EQ(block[3]->rect, wxRect(first.x + W, first.y + h, W, h));

    // Five or more: four in the first row, then rows of three one column to the right.
    canvas->ClearModel();
    // Hexagons are made only for their scattered places. Each one is then swapped, through the
    // reference, for a rectangle made near the same place.
    std::vector<Shape*> grid = Scattered(8, &PlexaraCanvas::AddHexagon);
    for (Shape*& s : grid) {
        const wxRect r = s->rect;
        // Taken out of the model before it is deleted, so the model holds no pointer to the freed
        // shape.
        canvas->GetModel().TakeOut(s);
        delete s;
        s = canvas->AddRectangle(r.x + 90, r.y + 67, 0);
    }
    // An arrow on a rectangle whose box is set follows it.
    Shape* outside = canvas->AddRectangle(2500, 2500, 0);
    // The arrow's head is on grid[5], which the arrangement moves.
    Arrow* arrow = Join(outside, grid[5]);
    SelectInOrder(grid);
    const wxRect g = grid[0]->rect;
    canvas->ArrangeRectangles(canvas->Selection());
    // The first row holds columns 0 to 3, and later rows start at column 1. If g = (100, 100, 120,
    // 80), grid[7] lands at (220, 260).
    const wxPoint expected[] = {{g.x, g.y},
                                {g.x + g.width, g.y},
                                {g.x + 2 * g.width, g.y},
                                {g.x + 3 * g.width, g.y},
                                {g.x + g.width, g.y + g.height},
                                {g.x + 2 * g.width, g.y + g.height},
                                {g.x + 3 * g.width, g.y + g.height},
                                {g.x + g.width, g.y + 2 * g.height}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(TopLeft(grid[i]), expected[i]) << "object " << i;
    // Inflated by one so that a head point lying on the border still counts as inside. This proves
    // the arrow followed the moved rectangle.
    EXPECT_TRUE(wxRect(grid[5]->rect).Inflate(1).Contains(arrow->headPt));
}

// ---------------------------------------------------------------------------------------------
// Creating clusters

TEST_F(CanvasClusterTest, TwoHexagonsBecomeATitledClusterAtTheFirstFreePlace) {
    Shape* a = canvas->AddHexagon(400, 400);
    Shape* b = canvas->AddHexagon(1200, 900);
    // Not selected, so it must stay free. The arrow into b checks that arrows are rerouted when
    // members move.
    Shape* free = canvas->AddCircle(2000, 2000);
    Arrow* arrow = Join(free, b);
    SelectInOrder({a, b});
    // Cleared here so that the final check proves CreateCluster itself marks the canvas modified.
    canvas->SetModified(false);
    // Answers the title dialog that CreateCluster opens with "Ideas".
    wxTEST_DIALOG(canvas->CreateCluster(3), AnswerTitle("Ideas"));

    ASSERT_EQ(canvas->Clusters().size(), 1u);
    Cluster* c = canvas->Clusters()[0];
    EXPECT_EQ(c->members, (std::vector<Shape*>{a, b}));
    // Both members left the top-level shape list; only the unselected circle stays there.
    EXPECT_EQ(canvas->Shapes(), std::vector<Shape*>{free});
    EXPECT_EQ(c->style, 3);
    EXPECT_EQ(c->text, "Ideas");
    EXPECT_EQ(c->canvas, canvas);
    EXPECT_EQ(c->fontsize, canvas->NewObjects().clusterFontSize);
    EXPECT_EQ(c->fillColor, canvas->NewObjects().clusterFill);
    for (Shape* m : c->members) {
        EXPECT_TRUE(m->IsClustered);
        EXPECT_EQ(m->cluster, c);
        EXPECT_FALSE(canvas->IsSelected(m));
    }
    // The second sits exactly one width to the right of the first.
    EXPECT_EQ(TopLeft(b), TopLeft(a) + wxPoint(a->rect.width, 0));
    // Framed 50 / 70 around them, moved to the top-left corner 20 lower, then up 20 for the title.
    EXPECT_EQ(c->rect, wxRect(0, 0, 2 * a->rect.width + 100, a->rect.height + 140));
    // With a title, the frame is at (0, 0) and the first member's top-left is at (50, 90).
    EXPECT_EQ(TopLeft(a), wxPoint(50, 90));
    // b moved to sit beside a, and the arrow's head moved with it.
    EXPECT_TRUE(wxRect(b->rect).Inflate(1).Contains(arrow->headPt));
    EXPECT_TRUE(canvas->Selection().empty());
    EXPECT_FALSE(canvas->ClustersBelow());
    EXPECT_TRUE(canvas->IsModified());
}

// Cancelling the title dialog still creates the cluster, untitled.
TEST_F(CanvasClusterTest, NoTitleLeavesTheFrameBelowTheFreePlace) {
    Shape* a = canvas->AddRectangle(400, 400, 0);
    Shape* b = canvas->AddRectangle(900, 400, 0);
    SelectInOrder({a, b});
    wxTEST_DIALOG(canvas->CreateCluster(2), AnswerTitle("", wxID_CANCEL));
    ASSERT_EQ(canvas->Clusters().size(), 1u);
    EXPECT_TRUE(canvas->Clusters()[0]->text.empty());
    // Without a title, the frame is not raised and stays 20 below the top edge. Compare (0, 0) in
    // the titled case.
    EXPECT_EQ(canvas->Clusters()[0]->rect.GetPosition(), wxPoint(0, 20));
}

// Shapes named TITLE are mixed into the selection. Only r1 and r2 become members, in selection
// order, and each title ends unselected and free.
TEST_F(CanvasClusterTest, TitlesStayFreeWhenRectanglesAreGrouped) {
    // Free titles are told apart by their keyword.
    std::vector<Shape*> titles;
    for (int i = 0; i < 3; ++i) {
        Shape* t = canvas->AddRectangle(300 + 300 * i, 1500, 0);
        t->ObjName = "TITLE";
        titles.push_back(t);
    }
    Shape* r1 = canvas->AddRectangle(400, 400, 0);
    Shape* r2 = canvas->AddRectangle(900, 700, 0);
    SelectInOrder({titles[0], r1, titles[1], r2, titles[2]});
    wxTEST_DIALOG(canvas->CreateCluster(4), AnswerTitle("Grouped"));
    ASSERT_EQ(canvas->Clusters().size(), 1u);
    EXPECT_EQ(canvas->Clusters()[0]->members, (std::vector<Shape*>{r1, r2}));
    for (Shape* t : titles) {
        EXPECT_TRUE(IsFree(t));
        EXPECT_FALSE(canvas->IsSelected(t));
        EXPECT_FALSE(t->IsClustered);
    }
}

// A shape is clustered alone only when it is large enough. The rectangle that AddRectangle makes
// by default passes.
TEST_F(CanvasClusterTest, ALoneShapeIsClusteredOnlyWhenLargerThanAHundred) {
    Shape* large = canvas->AddRectangle(400, 400, 0);
    SelectInOrder({large});
    wxTEST_DIALOG(canvas->CreateCluster(3), AnswerTitle("Alone"));
    ASSERT_EQ(canvas->Clusters().size(), 1u);
    EXPECT_EQ(canvas->Clusters()[0]->members, std::vector<Shape*>{large});

    Shape* small = canvas->AddRectangle(1500, 1500, 0);
    // A width of exactly 100 is refused even with a height of 300.
    small->rect.SetSize(wxSize(100, 300));
    SelectInOrder({small});
    {
        // The refusal must open no dialog while this hook is in scope.
        GTestModalHook noDialog(__FILE__, __LINE__, "no dialog");
        canvas->CreateCluster(3);
    }
    // Still only the first cluster, and the small rectangle stays free.
    EXPECT_EQ(canvas->Clusters().size(), 1u);
    EXPECT_TRUE(IsFree(small));
}

// Selections made only of lines, of an arrow or of a cluster are each refused, and none opens a
// dialog.
TEST_F(CanvasClusterTest, LinesArrowsAndClustersAreNeverGrouped) {
    Line* l1 = new Line(wxPoint(100, 100), wxPoint(600, 700), canvas);
    Line* l2 = new Line(wxPoint(200, 100), wxPoint(900, 900), canvas);
    canvas->GetModel().AddShape(l1);
    canvas->GetModel().AddShape(l2);
    Shape* a = canvas->AddRectangle(1500, 400, 0);
    Shape* b = canvas->AddRectangle(1500, 1400, 0);
    Arrow* arrow = Join(a, b);
    Cluster* existing = ClusterAround({canvas->AddHexagon(2000, 2000)});
    // Recorded so the test can show that choosing the existing cluster did not refit its frame.
    const wxRect frame = existing->rect;
    {
        GTestModalHook noDialog(__FILE__, __LINE__, "no dialog");
        for (const std::vector<Shape*>& chosen :
             std::vector<std::vector<Shape*>>{{l1, l2}, {l1}, {arrow}, {existing}}) {
            SelectInOrder(chosen);
            canvas->CreateCluster(3);
        }
    }
    EXPECT_EQ(canvas->Clusters(), std::vector<Cluster*>{existing});
    EXPECT_EQ(existing->rect, frame);
    EXPECT_TRUE(IsFree(l1) && IsFree(l2));
    EXPECT_EQ(canvas->Arrows(), std::vector<Arrow*>{arrow});
}

TEST_F(CanvasClusterTest, EmptyOrMixedSelectionsAreReported) {
    // With nothing selected, CreateCluster only informs the user.
    wxTEST_DIALOG(canvas->CreateCluster(3), ExpectMessage("No shapes selected !", "Information"));
    Shape* hex = canvas->AddHexagon(400, 400);
    Shape* rect = canvas->AddRectangle(900, 400, 0);
    SelectInOrder({hex, rect});
    const wxRect before = hex->rect;
    // A hexagon mixed with a rectangle is an error, and nothing is arranged: the hexagon keeps its
    // rect.
    wxTEST_DIALOG(canvas->CreateCluster(3),
                  ExpectMessage("Objects should have the same shape to allow grouping!", "Error"));
    EXPECT_TRUE(canvas->Clusters().empty());
    EXPECT_EQ(hex->rect, before);
    EXPECT_TRUE(canvas->IsModified());
}

// ---------------------------------------------------------------------------------------------
// Membership, reorganising, dissolving, deleting

TEST_F(CanvasClusterTest, AddingIsIdempotentAndMovesAShapeBetweenClusters) {
    Shape* a = canvas->AddHexagon(400, 400);
    Shape* b = canvas->AddHexagon(1400, 400);
    Cluster* first = ClusterAround({a});
    Cluster* second = ClusterAround({b});
    // Adding a shape to the cluster it is already in leaves one entry, not two.
    canvas->AddToCluster(first, a);
    EXPECT_EQ(first->members, std::vector<Shape*>{a});
    // Adding it to another cluster takes it out of the first and appends it after b.
    canvas->AddToCluster(second, a);
    EXPECT_TRUE(first->members.empty());
    EXPECT_EQ(second->members, (std::vector<Shape*>{b, a}));
    EXPECT_EQ(a->cluster, second);
    // A cluster offered as a member is not added.
    canvas->AddToCluster(second, first);  // clusters never nest
    EXPECT_EQ(second->members.size(), 2u);
}

TEST_F(CanvasClusterTest, AMemberDraggedOutIsFreedAndTheClusterShrinks) {
    std::vector<Shape*> hexes = Scattered(3, &PlexaraCanvas::AddHexagon);
    SelectInOrder(hexes);
    canvas->ArrangeHexagons(canvas->Selection());
    Cluster* c = ClusterAround(hexes);
    const wxRect frame = c->rect;

    // Still wholly inside the frame, so removing it from the cluster is refused and it stays a
    // member.
    hexes[2]->Move(wxPoint(10, 10));  // still wholly inside
    canvas->RemoveShapeFromCluster(hexes[2]);
    EXPECT_EQ(hexes[2]->cluster, c);

    // Now partly outside the frame, so RemoveShapeFromCluster frees it.
    hexes[2]->Move(wxPoint(0, 400));  // partly outside
    canvas->RemoveShapeFromCluster(hexes[2]);
    EXPECT_EQ(hexes[2]->cluster, nullptr);
    EXPECT_FALSE(hexes[2]->IsClustered);
    EXPECT_TRUE(IsFree(hexes[2]));
    EXPECT_EQ(c->members, (std::vector<Shape*>{hexes[0], hexes[1]}));
    // Reorganised: the remaining two side by side, the frame 60 around them.
    EXPECT_EQ(TopLeft(hexes[1]), TopLeft(hexes[0]) + wxPoint(hexes[0]->rect.width, 0));
    // Refitted with the same 60 margin that ClusterAround uses, now around the two remaining
    // members.
    EXPECT_EQ(c->rect, wxRect(hexes[0]->rect).Union(hexes[1]->rect).Inflate(60, 60));
    // Lower than the original frame, which had to hold three members.
    EXPECT_LT(c->rect.height, frame.height);
}

TEST_F(CanvasClusterTest, ReorganisingFitsTheFrameOrReportsMixedKinds) {
    Shape* a = canvas->AddHexagon(400, 400);
    Shape* b = canvas->AddHexagon(900, 900);
    Cluster* titled = ClusterAround({a, b}, 4);
    titled->text = "Titled";
    // A titled cluster is reorganised with a 100 margin and then raised 20. A 240 x 140 span gives
    // a 440 x 340 frame whose top is 120 above the span.
    canvas->ReorganiseCluster(titled);
    const wxRect around = wxRect(a->rect).Union(b->rect);
    EXPECT_EQ(TopLeft(b), TopLeft(a) + wxPoint(a->rect.width, 0));
    wxRect raised = wxRect(around).Inflate(100, 100);
    raised.y -= 20;
    EXPECT_EQ(titled->rect, raised);
    // The selection is left as it was: the members are not slipped into it unmarked.
    EXPECT_TRUE(canvas->Selection().empty());
    EXPECT_FALSE(canvas->IsSelected(a));

    // For the selected clusters: no room made for the title.
    SelectInOrder({titled});
    // Passing nullptr reorganises the selected clusters instead of one named cluster.
    canvas->ReorganiseCluster(nullptr);
    EXPECT_EQ(titled->rect, wxRect(around).Inflate(100, 100));

    Shape* hex = canvas->AddHexagon(1800, 400);
    Shape* rect = canvas->AddRectangle(1800, 900, 0);
    Cluster* mixed = ClusterAround({hex, rect});
    const wxRect frame = mixed->rect;
    // A hexagon and a rectangle in one cluster cannot be arranged; the frame is left as it was.
    wxTEST_DIALOG(canvas->ReorganiseCluster(mixed),
                  ExpectMessage("Objects should have the same shape to allow grouping!", "Error"));
    EXPECT_EQ(mixed->rect, frame);

    // A cluster whose last member left keeps its frame and says nothing.
    Shape* last = canvas->AddHexagon(2500, 2500);
    Cluster* single = ClusterAround({last});
    const wxRect singleFrame = single->rect;
    // Moved out of the frame so that RemoveShapeFromCluster frees it.
    last->Move(wxPoint(0, 600));
    {
        GTestModalHook noDialog(__FILE__, __LINE__, "no dialog");
        canvas->RemoveShapeFromCluster(last);
    }
    // Freeing the last member leaves an empty cluster whose frame stays as it was.
    EXPECT_TRUE(single->members.empty());
    EXPECT_EQ(single->rect, singleFrame);
}

TEST_F(CanvasClusterTest, UnclusteringTwoClustersFreesTheirMembersWhereTheyAre) {
    Shape* a = canvas->AddHexagon(400, 400);
    Shape* b = canvas->AddHexagon(800, 400);
    Shape* c = canvas->AddCircle(400, 1200);
    Cluster* first = ClusterAround({a, b});
    Cluster* second = ClusterAround({c});
    // Collapsed first, so the test also shows that unclustering makes hidden members visible
    // again.
    canvas->CollapseAll();
    // Read after collapsing. Unclustering must leave each member's rect as it was.
    const wxRect boxA = a->rect, boxC = c->rect;
    // Selecting both clusters dissolves both in one Uncluster call.
    SelectInOrder({first, second});
    canvas->Uncluster();
    EXPECT_TRUE(canvas->Clusters().empty());
    EXPECT_TRUE(canvas->Selection().empty());
    for (Shape* s : {a, b, c}) {
        EXPECT_TRUE(IsFree(s));
        EXPECT_FALSE(s->IsClustered);
        EXPECT_EQ(s->cluster, nullptr);
        EXPECT_TRUE(s->IsVisible);  // a collapsed cluster's members come back into view
    }
    EXPECT_EQ(a->rect, boxA);
    EXPECT_EQ(c->rect, boxC);
}

TEST_F(CanvasClusterTest, DeletingAClusterDeletesItsMembersAndEveryArrowOnThem) {
    Shape* a = canvas->AddHexagon(400, 400);
    Shape* b = canvas->AddHexagon(800, 400);
    Shape* free = canvas->AddRectangle(2000, 400, 0);
    Cluster* c = ClusterAround({a, b});
    // Three arrows touch the cluster or a member (free to a, a to b, free to c). Only the arrow
    // from the new rectangle to free touches neither.
    Join(free, a);
    Join(a, b, 2);
    Join(free, c, 4);
    Join(canvas->AddRectangle(2000, 1500, 0), free);
    canvas->ReorganiseCluster(c);  // leaves the members in the selection
    // Deleting the cluster deletes its members, every arrow on them or on the frame, and clears
    // the selection.
    canvas->DeleteCluster(c);
    EXPECT_TRUE(canvas->Clusters().empty());
    ASSERT_EQ(canvas->Arrows().size(), 1u);
    // free's own list keeps only the surviving arrow, the same one the canvas keeps.
    EXPECT_EQ(free->arrows, canvas->Arrows());
    EXPECT_TRUE(canvas->Selection().empty());
    EXPECT_TRUE(canvas->IsModified());
}

TEST_F(CanvasClusterTest, DeletingAShapeDeletesItsArrows) {
    Shape* a = canvas->AddHexagon(400, 400);
    Shape* b = canvas->AddHexagon(1000, 400);
    Shape* c = canvas->AddHexagon(400, 1000);
    Join(a, b, 1);
    Join(c, a, 4);
    Arrow* kept = Join(b, c, 2);
    // Taking a out and deleting it removes both of its arrows from the canvas and from the lists
    // of their other ends.
    canvas->GetModel().TakeOut(a);
    delete a;
    EXPECT_EQ(canvas->Arrows(), std::vector<Arrow*>{kept});
    EXPECT_EQ(b->arrows, std::vector<Arrow*>{kept});
    EXPECT_EQ(c->arrows, std::vector<Arrow*>{kept});
}

TEST_F(CanvasClusterTest, CollapseThenExpandRestoresEveryFrameAndReroutes) {
    Shape* a = canvas->AddHexagon(500, 500);
    Cluster* big = ClusterAround({a, canvas->AddHexagon(700, 500)});
    Cluster* thin = ClusterAround({canvas->AddCircle(1500, 500)});
    // Collapsing takes 100 off each side, which a 150-wide frame cannot lose. It keeps 40 instead.
    thin->rect.width = 150;  // too narrow to lose 100 on each side
    // The circle is set to 100 x 100, 25 inside the narrowed frame, so it still fits.
    thin->members[0]->rect = wxRect(thin->rect.x + 25, thin->rect.y + 25, 100, 100);
    Shape* outside = canvas->AddRectangle(2500, 560, 0);
    // The tail is far to the right, so the head lies on big's right edge.
    Arrow* arrow = Join(outside, big);
    Arrow* toMember = Join(canvas->AddRectangle(600, 1400, 0), a);
    // Checked before collapsing so that the later hidden state is a change, not the start.
    ASSERT_TRUE(toMember->IsShown());
    const wxRect bigFrame = big->rect, thinFrame = thin->rect;
    const wxPoint head = arrow->headPt;

    // Reset so that the next check proves collapsing marks the canvas modified.
    canvas->SetModified(false);
    canvas->CollapseAll();
    EXPECT_TRUE(canvas->IsModified());
    // 100 off every side of the expanded frame.
    EXPECT_EQ(big->rect, wxRect(bigFrame).Inflate(-100, -100));
    EXPECT_EQ(thin->rect.width, 40) << "a narrow frame keeps 40 when collapsed";
    EXPECT_FALSE(big->IsExpanded);
    EXPECT_FALSE(a->IsVisible);
    // The right edge moved 100 to the left, and the head followed it.
    EXPECT_EQ(arrow->headPt.x, head.x - 100);
    // A click at a hidden member's centre finds its cluster, not the member.
    EXPECT_EQ(canvas->FindShapeAt(a->GetCenter()), big);
    // An arrow to a hidden member would point at nothing: it hides with the member.
    EXPECT_FALSE(toMember->IsShown());
    // A hidden arrow does not hit-test even at its own tail point.
    EXPECT_FALSE(toMember->Contains(toMember->tailPt));
    EXPECT_TRUE(arrow->IsShown());

    // A second collapse changes nothing.
    canvas->CollapseAll();  // already collapsed: no further shrinking
    EXPECT_EQ(big->rect, wxRect(bigFrame).Inflate(-100, -100));

    // Expanding restores each frame exactly, including thin's 150 width, and restores the arrow's
    // head and the hidden arrow.
    canvas->ExpandAll();
    EXPECT_EQ(big->rect, bigFrame);
    EXPECT_EQ(thin->rect, thinFrame);
    EXPECT_TRUE(big->IsExpanded);
    EXPECT_TRUE(a->IsVisible);
    EXPECT_EQ(arrow->headPt, head);
    EXPECT_TRUE(toMember->IsShown());
}

// ---------------------------------------------------------------------------------------------
// Reading back

TEST_F(CanvasClusterTest, ArrowsAreReattachedByTheCentresTheyStored) {
    Shape* a = canvas->AddHexagon(400, 400);
    Shape* b = canvas->AddRectangle(1200, 400, 0);
    Shape* member = canvas->AddCircle(1200, 1200);
    // Two members, so that neither's centre is the cluster's.
    Cluster* c = ClusterAround({member, canvas->AddCircle(1500, 1200)});
    Line* line = new Line(wxPoint(0, 1800), wxPoint(2000, 1800), canvas);
    canvas->GetModel().AddShape(line);

    // Only a parent for the saved nodes; the readers below are given single nodes.
    wxXmlNode root(wxXML_ELEMENT_NODE, "PlexaraModel");
    // The arrow is a stack object: saved into a new node, which the root takes, then destroyed on
    // return. The later check that a->arrows holds only the read arrow shows that it leaves no
    // trace on its ends.
    auto saved = [&](Shape* tail, Shape* head, int style, const wxString& label) {
        Arrow arrow(tail, head, style);
        arrow.text = label;
        wxXmlNode* node = new wxXmlNode(wxXML_ELEMENT_NODE, "Arrow");
        arrow.Save(node);
        root.AddChild(node);
        return node;
    };
    wxXmlNode* plain = saved(a, b, 2, "plain");
    wxXmlNode* toMember = saved(a, member, 4, "");
    wxXmlNode* onLine = saved(a, b, 1, "");
    // The head's stored y is moved to the line's height so that the head falls on the line.
    onLine->DeleteAttribute("headY");
    onLine->AddAttribute("headY", "1800");  // the line's middle: lines carry no arrows
    wxXmlNode* notAnArrow = saved(a, b, 1, "");
    // The same arrow data under another keyword, which the reader must reject.
    notAnArrow->DeleteAttribute("ObjName");
    notAnArrow->AddAttribute("ObjName", "LINE");

    // What the reader makes is added to the model by the caller, as the file reader does.
    auto readArrow = [&](wxXmlNode* node) {
        // The end index is rebuilt on every call from the current shapes and clusters, so arrows
        // already read are part of the model when the next one is looked up.
        Arrow* arrow =
            ReadArrowElement(node, canvas, ArrowEndIndex(canvas->Shapes(), canvas->Clusters()));
        if (arrow)
            canvas->GetModel().AddArrow(arrow);
        return arrow;
    };
    Arrow* read = readArrow(plain);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->tailShape, a);
    EXPECT_EQ(read->headShape, b);
    EXPECT_EQ(read->style, 2);
    EXPECT_EQ(read->text, "plain");
    EXPECT_EQ(read->canvas, canvas);
    EXPECT_FALSE(read->dangling);
    // The read arrow is in its tail's list, so reading attaches the arrow to its ends.
    EXPECT_EQ(a->arrows, std::vector<Arrow*>{read});

    Arrow* clustered = readArrow(toMember);
    ASSERT_NE(clustered, nullptr);
    // The stored end is the member's centre: the arrow joins the member again, not its cluster.
    EXPECT_EQ(clustered->headShape, member);
    // Saved with the cluster itself as head. Its stored centre is the frame's centre, so reading
    // finds the cluster.
    wxXmlNode* toCluster = saved(a, c, 1, "");
    Arrow* framed = readArrow(toCluster);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->headShape, c);

    // Both rejected nodes give nullptr, and nothing is added to the model for them.
    EXPECT_EQ(readArrow(onLine), nullptr);
    EXPECT_EQ(readArrow(notAnArrow), nullptr);
    EXPECT_EQ(canvas->Arrows(), (std::vector<Arrow*>{read, clustered, framed}));
    // The line gained no arrow from the node whose head was moved onto it.
    EXPECT_TRUE(line->arrows.empty());
}

TEST_F(CanvasClusterTest, LinesAndClustersAreRebuiltFromTheirElements) {
    Line* line = new Line(wxPoint(10, 20), wxPoint(300, 40), canvas);
    line->text = "stored";
    line->lineWidth = 10;
    wxXmlNode lineNode(wxXML_ELEMENT_NODE, "Shape");
    // Saved and then deleted, so the shape read back cannot be the original object.
    line->Save(&lineNode);
    delete line;
    // The reader returns ownership, and release hands it to the model, which then owns the line.
    std::unique_ptr<Shape> lineRead = ReadShapeElement(&lineNode, canvas);
    Line* readLine = dynamic_cast<Line*>(lineRead.get());
    ASSERT_NE(readLine, nullptr);
    canvas->GetModel().AddShape(lineRead.release());
    EXPECT_EQ(canvas->Shapes(), std::vector<Shape*>{readLine});
    EXPECT_EQ(readLine->canvas, canvas);
    EXPECT_EQ(readLine->end, wxPoint(300, 40));
    EXPECT_EQ(readLine->lineWidth, 10);
    EXPECT_EQ(readLine->text, "stored");

    Shape* h = canvas->AddHexagon(400, 400);
    h->text = "member";
    Cluster* c = ClusterAround({h}, 2);
    c->text = "Stored cluster";
    wxXmlNode clusterNode(wxXML_ELEMENT_NODE, "Cluster");
    // The cluster stays in the model, so after reading there are two clusters: the original and
    // the one read.
    c->Save(&clusterNode);
    std::unique_ptr<Cluster> clusterRead = ReadClusterElement(&clusterNode, canvas);
    ASSERT_NE(clusterRead, nullptr);
    Cluster* read = clusterRead.release();
    canvas->GetModel().AddCluster(read);
    EXPECT_EQ(canvas->Clusters().back(), read);
    EXPECT_EQ(read->canvas, canvas);
    // The frame comes back unchanged.
    EXPECT_EQ(read->rect, c->rect);
    EXPECT_EQ(read->text, "Stored cluster");
    EXPECT_EQ(read->style, 2);
    ASSERT_EQ(read->members.size(), 1u);
    EXPECT_EQ(read->members[0]->canvas, canvas);
    EXPECT_EQ(read->members[0]->text, "member");
    // The member is rebuilt as a new hexagon with the same vertices and the same canvas.
    EXPECT_EQ(dynamic_cast<Hex*>(read->members[0])->vertices, dynamic_cast<Hex*>(h)->vertices);

    // The same element under a shape's keyword is not read as a cluster.
    clusterNode.DeleteAttribute("ObjName");
    clusterNode.AddAttribute("ObjName", "HEX");
    EXPECT_EQ(ReadClusterElement(&clusterNode, canvas), nullptr);
    // The rejected read added nothing: still just the original and the one read earlier.
    EXPECT_EQ(canvas->Clusters().size(), 2u);
}
