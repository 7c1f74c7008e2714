// The bands of a new model filled with shapes: grid steps, the half-step shift of odd rows, and
// where each band starts below the one before.

#include "model/ShapeBands.h"
#include "model/Circle.h"
#include "model/Hex.h"
#include "model/Shape.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

const auto scale1 = [](int v) { return v; };
const auto scale2 = [](int v) { return 2 * v; };

std::vector<wxPoint> Origins(const std::vector<BandShape>& shapes, int kind) {
    std::vector<wxPoint> points;
    for (const BandShape& s : shapes)
        if (s.kind == kind)
            points.push_back(s.origin);
    return points;
}

}  // namespace

TEST(ShapeBands, ElevenHexagonsMakeARowOfTenAndOneShiftedBelow) {
    const std::vector<wxPoint> hexagons = Origins(LayOutBands({11, 0, 0, 0, 0}, scale1), 1);
    ASSERT_EQ(hexagons.size(), 11u);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(hexagons[c], wxPoint(100 + 180 * c, 150)) << c;
    EXPECT_EQ(hexagons[10], wxPoint(100 + 90, 150 + 160));
}

TEST(ShapeBands, TwentyFiveCirclesMakeRowsOfTenTenAndFive) {
    // Without a band above them the circles start below the top margin (20 + 30 + the 67 a
    // circle reaches above its point).
    const std::vector<wxPoint> circles = Origins(LayOutBands({0, 0, 0, 0, 25}, scale1), 5);
    ASSERT_EQ(circles.size(), 25u);
    // Steps 185 x 160; odd rows half a step (92) to the right.
    const int rowX[] = {100, 192, 100};
    for (int i = 0; i < 25; ++i) {
        const int r = i / 10, c = i % 10;
        EXPECT_EQ(circles[i], wxPoint(rowX[r] + 185 * c, 117 + 160 * r)) << i;
    }
}

TEST(ShapeBands, NoShapeReachesIntoAnotherOrAboveTheCanvas) {
    // The shapes themselves, made at the places given, as a new model makes them.
    const std::array<int, 5> cases[] = {
        {11, 0, 2, 0, 0}, {0, 12, 0, 1, 0},     {0, 0, 12, 0, 0},
        {1, 1, 1, 1, 1},  {23, 14, 12, 25, 31}, {0, 0, 0, 0, 25},
    };
    for (const auto& counts : cases) {
        std::vector<std::unique_ptr<Shape>> shapes;
        for (const BandShape& b : LayOutBands(counts, scale1)) {
            switch (b.kind) {
                case 1: shapes.emplace_back(new Hex(b.origin, 0, nullptr)); break;
                case 2: shapes.emplace_back(new Hex(b.origin, 1, nullptr)); break;
                case 3: shapes.emplace_back(new Shape(b.origin, 0, nullptr)); break;
                case 4: shapes.emplace_back(new Shape(b.origin, 2, nullptr)); break;
                default: shapes.emplace_back(new Circle(b.origin, nullptr)); break;
            }
        }
        for (size_t i = 0; i < shapes.size(); ++i) {
            const wxRect& r = shapes[i]->rect;
            EXPECT_GE(r.y, 20) << "shape " << i << " keeps off the top";
            for (size_t j = i + 1; j < shapes.size(); ++j) {
                const wxRect& o = shapes[j]->rect;
                // Hexagons and circles of shifted rows nest: their boxes may meet, their
                // bodies not. Boxes of different kinds never meet.
                if (shapes[i]->ObjName != shapes[j]->ObjName ||
                    shapes[i]->style != shapes[j]->style) {
                    EXPECT_FALSE(r.Intersects(o)) << i << " and " << j;
                } else if (shapes[i]->ObjName != "HEX" && shapes[i]->ObjName != "FLATHEX" &&
                           shapes[i]->ObjName != "CIRCLE") {
                    EXPECT_FALSE(r.Intersects(o)) << i << " and " << j;
                }
            }
        }
    }
    // Rectangles are never shifted: rows 147 apart (5 + 3 * 190 / 4).
    const std::vector<wxPoint> rectangles = Origins(LayOutBands({0, 0, 11, 0, 0}, scale1), 3);
    EXPECT_EQ(rectangles[10].x, rectangles[0].x);
    EXPECT_EQ(rectangles[10].y - rectangles[0].y, 147);
    // At scale 2 the device-independent steps double.
    const std::vector<wxPoint> flat = Origins(LayOutBands({0, 11, 0, 0, 0}, scale2), 2);
    EXPECT_EQ(flat[1].x - flat[0].x, 250);
}

TEST(ShapeBands, KindsComeInBandOrderAndEmptyBandsPlaceNothing) {
    const std::vector<BandShape> all = LayOutBands({2, 0, 1, 3, -4}, scale1);
    std::vector<int> kinds;
    for (const BandShape& s : all)
        kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 3, 4, 4, 4}));
    EXPECT_TRUE(LayOutBands({0, 0, 0, 0, 0}, scale1).empty());
}
