// Geometry of rectangles, hexagons and circles: creation boxes, vertices, hit tests, borders.

#include "model/Circle.h"
#include "model/Hex.h"
#include "model/Shape.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<wxPoint> Pts(std::initializer_list<std::pair<int, int>> list) {
    std::vector<wxPoint> out;
    for (auto [x, y] : list)
        out.emplace_back(x, y);
    return out;
}

}  // namespace

TEST(Rectangle, CreatedAroundTheClickPoint) {
    Shape rectangle(wxPoint(500, 400), 0, nullptr);
    EXPECT_EQ(rectangle.rect, wxRect(410, 333, 180, 135));
    EXPECT_EQ(rectangle.ObjName, "RECTANGLE");
    EXPECT_EQ(rectangle.fillColor, wxColour(0, 255, 255));
    EXPECT_EQ(rectangle.fontsize, 12);
    EXPECT_EQ(rectangle.penWidth, 1u);
    EXPECT_FALSE(rectangle.penColor.IsOk());
}

TEST(Rectangle, HitTestExcludesFarEdgesAndInvisibleShapes) {
    Shape rounded(wxPoint(500, 400), 2, nullptr);      // (410, 333, 180, 135)
    EXPECT_TRUE(rounded.Contains(wxPoint(410, 333)));  // the rounded-off corner still counts
    EXPECT_TRUE(rounded.Contains(wxPoint(589, 467)));
    EXPECT_FALSE(rounded.Contains(wxPoint(590, 400)));  // x + width is outside
    EXPECT_FALSE(rounded.Contains(wxPoint(500, 468)));  // y + height is outside
    rounded.IsVisible = false;
    EXPECT_FALSE(rounded.Contains(wxPoint(500, 400)));
}

TEST(Rectangle, IntersectBorderTakesTheFirstEdgeCrossed) {
    Shape r(wxPoint(500, 400), 0, nullptr);  // edges x 410..589, y 333..467
    wxPoint pt(-1, -1);
    ASSERT_TRUE(r.IntersectBorder(Segment(500, 400, 500, 0), &pt));
    EXPECT_EQ(pt, wxPoint(500, 333));
    ASSERT_TRUE(r.IntersectBorder(Segment(500, 400, 1000, 400), &pt));
    EXPECT_EQ(pt, wxPoint(589, 400));
    // Down-left at 45 degrees: the bottom edge (y 467) is met before the left one.
    ASSERT_TRUE(r.IntersectBorder(Segment(500.5, 400, 100.5, 800), &pt));
    EXPECT_EQ(pt, wxPoint(433, 467));  // 433.5 truncated
    pt = wxPoint(7, 7);
    EXPECT_FALSE(r.IntersectBorder(Segment(480, 380, 520, 420), &pt));  // wholly inside
    EXPECT_EQ(pt, wxPoint(7, 7));
}

TEST(Hex, PointyVerticesAndBox) {
    Hex hex(wxPoint(500, 400), 0, nullptr);
    EXPECT_EQ(hex.vertices,
              Pts({{414, 351}, {500, 300}, {586, 351}, {586, 449}, {500, 500}, {414, 449}}));
    EXPECT_EQ(hex.rect, wxRect(414, 300, 173, 201));
    EXPECT_EQ(hex.ObjName, "HEX");
    EXPECT_EQ(hex.origin, wxPoint(500, 400));
    EXPECT_EQ(hex.GetCenter(), wxPoint(500, 400));
    EXPECT_EQ(hex.GetRadius(), 99);  // to vertex 0, (86, 49) away
}

TEST(Hex, FlatVerticesAndBox) {
    Hex hex(wxPoint(500, 400), 1, nullptr);
    EXPECT_EQ(hex.vertices,
              Pts({{400, 400}, {450, 314}, {550, 314}, {600, 400}, {550, 486}, {450, 486}}));
    EXPECT_EQ(hex.rect, wxRect(400, 314, 201, 173));
    EXPECT_EQ(hex.ObjName, "FLATHEX");
}

TEST(Hex, SymmetricAroundNegativeCentres) {
    // Truncation after the sign keeps the figure symmetric wherever it is.
    Hex hex(wxPoint(-37, -91), 0, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hex.vertices[i].x + hex.vertices[(i + 3) % 6].x, 2 * -37) << i;
        EXPECT_EQ(hex.vertices[i].y + hex.vertices[(i + 3) % 6].y, 2 * -91) << i;
    }
}

TEST(Hex, HitTestMissesTheBoxCorners) {
    Hex hex(wxPoint(500, 400), 0, nullptr);
    EXPECT_TRUE(hex.Contains(wxPoint(500, 400)));
    EXPECT_FALSE(
        hex.Contains(wxPoint(415, 301)));  // top-left corner of the box, outside the hexagon
    EXPECT_FALSE(hex.Contains(wxPoint(585, 499)));
    EXPECT_TRUE(hex.Contains(wxPoint(500, 302)));   // just under the top vertex
    EXPECT_FALSE(hex.Contains(wxPoint(587, 400)));  // x + width
}

TEST(Hex, IntersectBorderCrossesOneEdgeFromTheCentre) {
    Hex hex(wxPoint(500, 400), 0, nullptr);
    wxPoint pt;
    ASSERT_TRUE(hex.IntersectBorder(Segment(500, 400, 1500, 400), &pt));
    EXPECT_EQ(pt, wxPoint(586, 400));  // the right side, between vertices 2 and 3
    ASSERT_TRUE(hex.IntersectBorder(Segment(500, 400, 500, -600), &pt));
    EXPECT_EQ(pt, wxPoint(500, 300));  // the top vertex
    pt = wxPoint(1, 2);
    EXPECT_FALSE(hex.IntersectBorder(Segment(500, 400, 520, 420), &pt));
    EXPECT_EQ(pt, wxPoint(1, 2));
}

// Whether a circle's outline is crossed depends on whether any sample along the segment lay
// inside it, not on where the crossing is: crossings on the axes count, and a segment wholly
// outside crosses nothing.
TEST(Circle, IntersectBorderCountsEveryCrossingAndOnlyCrossings) {
    Circle c(wxPoint(0, 0), nullptr);
    c.rect = wxRect(-90, -90, 180, 180);  // centred on the origin
    const struct {
        Segment seg;
        bool crosses;
        wxPoint near;  // within a fiftieth of the segment
    } cases[] = {
        {Segment(0, 0, 0, 500), true, {0, 90}},    {Segment(0, 0, -500, 0), true, {-90, 0}},
        {Segment(0, 0, 500, 500), true, {63, 63}}, {Segment(200, 200, 400, 400), false, {}},
        {Segment(-300, 0, -500, 0), false, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << k.seg.x1 << "," << k.seg.y1 << " to " << k.seg.x2 << "," << k.seg.y2);
        wxPoint pt(7, 7);
        ASSERT_EQ(c.IntersectBorder(k.seg, &pt), k.crosses);
        if (k.crosses) {
            EXPECT_NEAR(pt.x, k.near.x, 10);
            EXPECT_NEAR(pt.y, k.near.y, 10);
        } else {
            EXPECT_EQ(pt, wxPoint(7, 7));
        }
    }
}

TEST(Hex, MoveShiftsBoxAndVerticesButNotOrigin) {
    Hex hex(wxPoint(500, 400), 1, nullptr);
    hex.Move(wxPoint(10, -20));
    EXPECT_EQ(hex.rect, wxRect(410, 294, 201, 173));
    EXPECT_EQ(hex.vertices[0], wxPoint(410, 380));
    EXPECT_EQ(hex.origin, wxPoint(500, 400));
    std::unique_ptr<Shape> copy(hex.Clone());
    EXPECT_EQ(static_cast<Hex*>(copy.get())->vertices, hex.vertices);
}
