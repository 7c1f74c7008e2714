/*
 * Unit tests for Arrow between shapes that have no canvas: stairs routing for each placement of
 * head against tail, dangling when the objects overlap, hit testing for the straight, curved and
 * chord-only styles, arrowhead geometry, curved label layout, which objects may be ends, cleanup
 * on delete, and the attributes Save writes. Every test builds its ends with Box, so each arrow
 * joins plain Shapes whose rect was set directly. Each test checks the arrow's state straight
 * after construction or after one change to it.
 */
#include "model/Arrow.h"
#include "model/Circle.h"

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <cmath>
#include <memory>

namespace {

// Pi to double precision, used for the thirty-degree arrowhead check and for folding angle
// differences.
const double kPi = 3.141592653589793;

// A rectangle with the given box and no canvas.
std::unique_ptr<Shape> Box(int x, int y, int w, int h) {
    // The point passed here is overridden at once: rect is assigned directly so each test controls
    // the exact box, and the null canvas keeps the shape free of any window.
    auto s = std::make_unique<Shape>(wxPoint(0, 0), 0, nullptr);
    s->rect = wxRect(x, y, w, h);
    return s;
}

// Folds an angle into (-pi, pi] by whole turns, so a difference of two atan2 results across the
// wrap, e.g. 3.1 - (-3.1) = 6.2, becomes 6.2 - 2pi, about -0.083, before its size is compared.
double Normalised(double a) {
    while (a > kPi)
        a -= 2 * kPi;
    while (a <= -kPi)
        a += 2 * kPi;
    return a;
}

}  // namespace

// Every routing case of a stairs arrow between two 100 x 80 boxes: its case number, its four
// route points and the box it takes.
TEST(Arrow, StairsRoutesEveryCase) {
    // One row per placement: the tail and head boxes, the expected direction value, the four
    // stairs points in order from tail to head, and the arrow's rect.
    struct Case {
        const char* name;
        wxRect tail, head;
        int direction;
        wxPoint route[4];
        wxRect box;
    };
    // clang-format off
    const Case cases[] = {
        {"up right, gap", {100, 400, 100, 80}, {400, 200, 100, 80}, 6,
         {{150, 400}, {150, 340}, {450, 340}, {450, 279}}, {150, 279, 301, 122}},
        {"up right, side by side", {100, 400, 100, 80}, {400, 350, 100, 80}, 6,
         {{199, 440}, {300, 440}, {300, 390}, {400, 390}}, {199, 390, 202, 51}},
        {"up left, gap", {500, 400, 100, 80}, {100, 200, 100, 80}, 5,
         {{550, 400}, {550, 340}, {150, 340}, {150, 279}}, {150, 279, 401, 122}},
        {"up left, side by side", {500, 400, 100, 80}, {100, 350, 100, 80}, 5,
         {{500, 440}, {349, 440}, {349, 390}, {199, 390}}, {199, 390, 302, 51}},
        {"down right, gap", {100, 100, 100, 80}, {400, 300, 100, 80}, 10,
         {{150, 179}, {150, 240}, {450, 240}, {450, 300}}, {150, 179, 301, 122}},
        {"down right, side by side", {100, 100, 100, 80}, {400, 150, 100, 80}, 10,
         {{199, 140}, {300, 140}, {300, 190}, {400, 190}}, {199, 140, 202, 51}},
        {"down left, gap", {500, 100, 100, 80}, {100, 300, 100, 80}, 9,
         {{550, 179}, {550, 240}, {150, 240}, {150, 300}}, {150, 179, 401, 122}},
        {"down left, side by side", {500, 100, 100, 80}, {100, 150, 100, 80}, 9,
         {{500, 140}, {350, 140}, {350, 190}, {199, 190}}, {199, 140, 302, 51}},
        {"aligned right", {100, 100, 100, 80}, {400, 110, 100, 80}, 18,
         {{199, 141}, {299, 144}, {299, 144}, {400, 148}}, {199, 138, 202, 5}},
        {"aligned left", {500, 100, 100, 80}, {100, 110, 100, 80}, 17,
         {{500, 141}, {349, 144}, {349, 144}, {199, 148}}, {199, 143, 302, 5}},
        {"aligned below", {100, 100, 100, 80}, {110, 300, 100, 80}, 40,
         {{151, 179}, {155, 239}, {155, 239}, {158, 300}}, {148, 179, 15, 122}},
        {"aligned above", {110, 300, 100, 80}, {100, 100, 100, 80}, 36,
         {{158, 300}, {155, 239}, {155, 239}, {151, 179}}, {158, 179, 5, 122}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Fresh boxes for every case, so arrows from earlier cases cannot show up in the list
        // checks below.
        auto tail = Box(c.tail.x, c.tail.y, c.tail.width, c.tail.height);
        auto head = Box(c.head.x, c.head.y, c.head.width, c.head.height);
        // The route is computed during construction; no further call is made before the checks.
        Arrow arrow(tail.get(), head.get(), 2);
        SCOPED_TRACE(c.name);
        // The boxes never overlap in these cases, so a route must exist.
        EXPECT_FALSE(arrow.dangling);
        EXPECT_EQ(arrow.direction, c.direction);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(arrow.stairs[i], c.route[i]) << "point " << i;
        // Both end points must equal the route's first and last points, so the two kinds of end
        // data cannot drift apart.
        EXPECT_EQ(arrow.tailPt, c.route[0]);
        EXPECT_EQ(arrow.headPt, c.route[3]);
        // The box spans the whole route with both end pixels counted: in the first case x runs
        // from 150 to 450, giving width 301, and y runs from 279 to 400, giving height 122.
        EXPECT_EQ(arrow.rect, c.box);
        // Both objects list the arrow once.
        EXPECT_EQ(tail->arrows, std::vector<Arrow*>{&arrow});
        EXPECT_EQ(head->arrows, std::vector<Arrow*>{&arrow});
    }
}

// Centres 10 and 15 apart put the boxes on top of each other, so straight, stairs and curved
// arrows all dangle and are not hit even at their own tail point. Moving the head away must
// reroute the arrow with no call on the arrow itself.
TEST(Arrow, OverlappingObjectsDangleUntilMovedApart) {
    for (int style : {1, 2, 4}) {
        auto tail = Box(100, 100, 100, 80);
        auto head = Box(110, 115, 100, 80);  // centres 10 and 15 apart
        Arrow arrow(tail.get(), head.get(), style);
        EXPECT_TRUE(arrow.dangling) << style;
        EXPECT_FALSE(arrow.Contains(arrow.tailPt)) << style;
        head->Move(wxPoint(300, 0));
        EXPECT_FALSE(arrow.dangling) << style;
        EXPECT_TRUE(arrow.Contains(arrow.tailPt)) << style;
    }
}

TEST(Arrow, StairsHeadOnACircleMeetsItsBorder) {
    auto tail = Box(100, 100, 100, 80);
    Circle head(wxPoint(0, 0), nullptr);
    head.rect = wxRect(400, 60, 180, 180);  // centre (490, 150), nearly level with the tail
    Arrow arrow(tail.get(), &head, 2);
    ASSERT_EQ(arrow.direction, 18);
    EXPECT_FALSE(arrow.dangling);
    // The end lies on the circle, not on its box: along the line from the circle's centre (490,
    // 150) toward the tail's centre (150, 140), 90 out, it is at about x 400.04 and y 150 - 10 *
    // 90 / 340, about 147.35.
    EXPECT_NEAR(arrow.stairs[3].x, 400, 8);
    EXPECT_NEAR(arrow.stairs[3].y, 147, 2);  // on the way to the tail's centre
}

// Straight style between the facing edges on the shared centre line y 140. The tail end x 199 is
// the last pixel of a box that starts at 100 and is 100 wide.
TEST(Arrow, StraightRouteJoinsTheBordersAndIsHitWithinThreeUnits) {
    auto tail = Box(100, 100, 100, 80);
    auto head = Box(400, 100, 100, 80);
    Arrow arrow(tail.get(), head.get(), 1);
    EXPECT_EQ(arrow.tailPt, wxPoint(199, 140));
    EXPECT_EQ(arrow.headPt, wxPoint(400, 140));
    // stairs[1] holds the midpoint, (199 + 400) / 2 = 299 in integer division.
    EXPECT_EQ(arrow.stairs[1], wxPoint(299, 140));
    // A level route gives a rect one pixel high and 202 wide, x 199 to 400 with both ends counted.
    EXPECT_EQ(*arrow.GetBoundingRect(), wxRect(199, 140, 202, 1));
    // Three units below the line is a hit and four is not, and the same holds above, so the band
    // is three units either side of y 140.
    EXPECT_TRUE(arrow.Contains(wxPoint(300, 143)));
    EXPECT_FALSE(arrow.Contains(wxPoint(300, 144)));
    EXPECT_TRUE(arrow.Contains(wxPoint(300, 137)));
    EXPECT_FALSE(arrow.Contains(wxPoint(300, 136)));
}

TEST(Arrow, CurvedArrowIsHitAlongItsCurveAndStyleThreeAlongItsChord) {
    auto tail = Box(100, 100, 100, 80);
    auto head = Box(400, 100, 100, 80);
    Arrow curved(tail.get(), head.get(), 4);
    // Bulge and hit reach use the arrow's own device-independent scaling, so the expectations
    // follow whatever factor it applies.
    const int bulge = curved.FromDIP(100), reach = curved.FromDIP(5);
    // The curve's middle is half the bulge above the chord (y = 140).
    const int top = 140 - bulge / 2;
    EXPECT_TRUE(curved.Contains(wxPoint(300, top)));
    EXPECT_TRUE(curved.Contains(wxPoint(300, top + reach - 1)));
    // The band's edge is pinned only within these three units: top + reach - 1 must hit and top +
    // reach + 2 must not.
    EXPECT_FALSE(curved.Contains(wxPoint(300, top + reach + 2)));
    // The straight chord at y 140 lies off the curve, so a curved arrow is not hit there.
    EXPECT_FALSE(curved.Contains(wxPoint(300, 140)));

    // Style 3 between the same boxes is the reverse: hit on the chord, not at the curve's middle.
    Arrow chordOnly(tail.get(), head.get(), 3);
    EXPECT_TRUE(chordOnly.Contains(wxPoint(300, 140)));
    EXPECT_FALSE(chordOnly.Contains(wxPoint(300, top)));
}

TEST(Arrow, ArrowheadStrokesAreTenLongAtThirtyDegrees) {
    auto tail = Box(100, 100, 100, 80);
    // A level shaft and a diagonal one, so the stroke angles are not checked only on an axis.
    for (const wxRect& where : {wxRect(400, 100, 100, 80), wxRect(400, 400, 100, 80)}) {
        auto head = Box(where.x, where.y, where.width, where.height);
        Arrow arrow(tail.get(), head.get(), 1);
        const Arrow::Head h = arrow.ArrowHead();
        ASSERT_TRUE(h.valid);
        EXPECT_EQ(h.tip, wxPoint2DDouble(arrow.headPt.x, arrow.headPt.y));
        const double shaft =
            std::atan2(arrow.headPt.y - arrow.tailPt.y, arrow.headPt.x - arrow.tailPt.x);
        for (const wxPoint2DDouble& p : {h.left, h.right}) {
            EXPECT_NEAR(std::hypot(h.tip.m_x - p.m_x, h.tip.m_y - p.m_y), 10.0, 1e-9);
            const double stroke = std::atan2(h.tip.m_y - p.m_y, h.tip.m_x - p.m_x);
            // Each stroke, taken from its free end toward the tip, differs from the shaft by
            // exactly pi / 6. Folding first means neither the sign nor the wrap affects the
            // comparison.
            EXPECT_NEAR(std::fabs(Normalised(stroke - shaft)), kPi / 6, 1e-9);
        }
        // One stroke on each side of the shaft.
        const double side1 =
            std::sin(std::atan2(h.left.m_y - h.tip.m_y, h.left.m_x - h.tip.m_x) - shaft);
        const double side2 =
            std::sin(std::atan2(h.right.m_y - h.tip.m_y, h.right.m_x - h.tip.m_x) - shaft);
        // Opposite signs of the two sines put the strokes on opposite sides of the shaft.
        EXPECT_LT(side1 * side2, 0);
    }
    // A last leg of no length draws no arrowhead.
    auto head = Box(400, 100, 100, 80);
    Arrow arrow(tail.get(), head.get(), 2);
    // Only stairs[2] changes and the rest of the route stays as built, so the invalid result comes
    // from that last segment alone.
    arrow.stairs[2] = arrow.stairs[3];
    EXPECT_FALSE(arrow.ArrowHead().valid);
}

// For the curved style the strokes follow the direction of arrival from ControlPoint(100) to
// headPt, not the chord from tail to head.
TEST(Arrow, CurvedArrowheadFollowsTheCurveIntoTheHead) {
    auto tail = Box(100, 100, 100, 80);
    auto head = Box(400, 100, 100, 80);
    Arrow arrow(tail.get(), head.get(), 4);
    const Arrow::Head h = arrow.ArrowHead();
    ASSERT_TRUE(h.valid);
    const wxPoint2DDouble k = arrow.ControlPoint(100);
    const double arrival = std::atan2(arrow.headPt.y - k.m_y, arrow.headPt.x - k.m_x);
    for (const wxPoint2DDouble& p : {h.left, h.right}) {
        EXPECT_NEAR(std::hypot(p.m_x - h.tip.m_x, p.m_y - h.tip.m_y), 10.0, 1e-9);
        const double back = std::atan2(h.tip.m_y - p.m_y, h.tip.m_x - p.m_x);
        EXPECT_NEAR(std::fabs(Normalised(back - arrival)), kPi / 6, 1e-9);
    }
}

// Equal widths of 9, laid out with the arrow pointing right and then left: every character must
// stay within a quarter turn of level, and A to F must step 9 apart in x in reading order both
// ways.
TEST(Arrow, CurvedLabelReadsUprightAndInOrderBothWays) {
    auto left = Box(100, 300, 100, 80);
    auto right = Box(500, 300, 100, 80);
    const std::vector<double> widths(6, 9.0);
    for (bool leftward : {false, true}) {
        Arrow arrow(leftward ? right.get() : left.get(), leftward ? left.get() : right.get(), 4);
        arrow.text = "ABCDEF";
        const auto placed = arrow.CurvedLabelLayout(widths);
        ASSERT_EQ(placed.size(), 6u);
        std::vector<double> xs(6);
        for (const Arrow::PlacedChar& pc : placed) {
            EXPECT_LT(std::fabs(Normalised(pc.angle)), kPi / 2) << "upside down: " << pc.ch;
            // Each character's letter picks its slot, so xs ends up in alphabetical order whatever
            // order CurvedLabelLayout returns.
            xs[pc.ch[0].GetValue() - 'A'] = pc.x;
        }
        for (int i = 1; i < 6; ++i)
            EXPECT_NEAR(xs[i] - xs[i - 1], 9.0, 0.5) << (leftward ? "leftward" : "rightward");
        // Centred on the curve's middle.
        EXPECT_NEAR((xs[2] + xs[3]) / 2, 349.5, 1.0);
    }
}

// Forty characters 8 wide need 320 along a curve of about 125, so the layout must run past both
// ends rather than pile the surplus on one spot.
TEST(Arrow, CurvedLabelLongerThanTheCurveLosesAndStacksNothing) {
    auto tail = Box(100, 300, 100, 80);
    auto head = Box(260, 300, 100, 80);  // a curve about 125 long
    Arrow arrow(tail.get(), head.get(), 4);
    arrow.text = wxString('x', 40);
    const std::vector<double> widths(40, 8.0);  // 320 wide
    const auto placed = arrow.CurvedLabelLayout(widths);
    ASSERT_EQ(placed.size(), 40u);
    for (size_t i = 1; i < placed.size(); ++i) {
        const double step =
            std::hypot(placed[i].x - placed[i - 1].x, placed[i].y - placed[i - 1].y);
        // A step of 4 or less counts as stacking; with widths of 8 a correct layout steps about 8.
        EXPECT_GT(step, 4.0) << "character " << i << " stacked on the previous one";
    }
    // The first characters continue the curve backwards beyond its start (against the direction
    // in which it leaves the tail), the last ones forwards beyond its end.
    const wxPoint2DDouble k = arrow.ControlPoint(100);
    const wxPoint t = arrow.tailPt, h = arrow.headPt;
    // A negative dot product with the direction from tailPt toward the control point puts the
    // first character behind the tail end.
    EXPECT_LT((placed.front().x - t.x) * (k.m_x - t.x) + (placed.front().y - t.y) * (k.m_y - t.y),
              0);
    // A positive dot product with the direction from the control point to headPt puts the last
    // character past the head end.
    EXPECT_GT((placed.back().x - h.x) * (h.x - k.m_x) + (placed.back().y - h.y) * (h.y - k.m_y), 0);
}

// A Line cannot be an end: the arrow dangles with no head shape, and neither object lists it, so
// the box that could have been an end is left untouched too. CanJoin likewise refuses another
// arrow.
TEST(Arrow, LinesAndArrowsCannotCarryArrows) {
    auto box = Box(100, 100, 100, 80);
    Line line(wxPoint(400, 100), wxPoint(500, 200), nullptr);
    Arrow arrow(box.get(), &line, 1);
    EXPECT_TRUE(arrow.dangling);
    EXPECT_EQ(arrow.headShape, nullptr);
    EXPECT_TRUE(box->arrows.empty());
    EXPECT_TRUE(line.arrows.empty());
    EXPECT_FALSE(Arrow::CanJoin(&arrow));
}

// Deleting the arrow must take it out of both ends' lists, so neither box keeps a pointer to freed
// memory.
TEST(Arrow, DeletingAnArrowLeavesItsObjectsLists) {
    auto tail = Box(100, 100, 100, 80);
    auto head = Box(400, 100, 100, 80);
    auto* arrow = new Arrow(tail.get(), head.get(), 1);
    ASSERT_EQ(tail->arrows.size(), 1u);
    delete arrow;
    EXPECT_TRUE(tail->arrows.empty());
    EXPECT_TRUE(head->arrows.empty());
}

// Attributes come in a fixed order, and each end is stored as the centre of its object's box: the
// head box at 400, 301, sized 101 x 81, gives 400 + 101 / 2 = 450 and 301 + 81 / 2 = 341 in
// integer division, and the tail gives 100 + 50 and 100 + 40. These are the points a later read
// searches for among the objects' centres.
TEST(Arrow, SaveStoresTheCentresOfItsObjects) {
    auto tail = Box(100, 100, 100, 80);
    auto head = Box(400, 301, 101, 81);
    Arrow arrow(tail.get(), head.get(), 2);
    arrow.text = "because";
    wxXmlNode node(wxXML_ELEMENT_NODE, "Arrow");
    arrow.Save(&node);
    std::vector<wxString> names;
    for (wxXmlAttribute* a = node.GetAttributes(); a; a = a->GetNext())
        names.push_back(a->GetName());
    const std::vector<wxString> expected = {"ObjName", "style", "headX", "headY",
                                            "tailX",   "tailY", "text"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(node.GetAttribute("ObjName"), "ARROW");
    EXPECT_EQ(node.GetAttribute("style"), "2");
    EXPECT_EQ(node.GetAttribute("headX"), "450");
    EXPECT_EQ(node.GetAttribute("headY"), "341");
    EXPECT_EQ(node.GetAttribute("tailX"), "150");
    EXPECT_EQ(node.GetAttribute("tailY"), "140");
    EXPECT_EQ(node.GetAttribute("text"), "because");
}
