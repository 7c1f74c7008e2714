// The bands of a new model filled with shapes: grid steps, the half-step shift of odd rows, and
// where each band starts below the one before.

#include "frame/ShapeBands.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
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
        EXPECT_EQ(hexagons[c], wxPoint(100 + 180 * c, 100)) << c;
    EXPECT_EQ(hexagons[10], wxPoint(100 + 90, 100 + 160));
}

TEST(ShapeBands, TwentyFiveCirclesMakeRowsOfTenTenAndFive) {
    // Without a band above them the circles start at the top margin.
    const std::vector<wxPoint> circles = Origins(LayOutBands({0, 0, 0, 0, 25}, scale1), 5);
    ASSERT_EQ(circles.size(), 25u);
    // Steps 185 x 160; odd rows half a step (92) to the right.
    const int rowX[] = {100, 192, 100};
    for (int i = 0; i < 25; ++i) {
        const int r = i / 10, c = i % 10;
        EXPECT_EQ(circles[i], wxPoint(rowX[r] + 185 * c, 100 + 160 * r)) << i;
    }
}

TEST(ShapeBands, EachBandStartsBelowTheLastRowOfTheOneBefore) {
    struct Case {
        const char* name;
        std::array<int, 5> counts;
        std::function<int(int)> dip;
        int kind;
        std::vector<wxPoint> first;  // the first shapes of band `kind`
    } cases[] = {
        // Hexagons end at y 100 + 160; rectangles then start 50 + 10 + 100 lower.
        {"hexagons then rectangles", {11, 0, 2, 0, 0}, scale1, 3, {{110, 420}, {300, 420}}},
        {"flat hexagons then rounded", {0, 12, 0, 1, 0}, scale1, 4, {{110, 440}}},
        {"rectangles: no shift", {0, 0, 12, 0, 0}, scale1, 3, {{110, 110}, {300, 110}}},
        // At scale 2 only the device-independent parts double.
        {"flat hexagons at scale 2", {0, 11, 0, 0, 0}, scale2, 2, {{200, 200}, {450, 200}}},
        {"rectangles at scale 2", {1, 0, 2, 0, 0}, scale2, 3, {{220, 520}, {420, 520}}},
        {"circles after every band", {1, 1, 1, 1, 1}, scale1, 5, {{100, 720}}},
    };
    for (const Case& c : cases) {
        const std::vector<wxPoint> band = Origins(LayOutBands(c.counts, c.dip), c.kind);
        ASSERT_GE(band.size(), c.first.size()) << c.name;
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(band[i], c.first[i]) << c.name << " shape " << i;
    }
    // The second row of flat hexagons: 180 lower, half of 200 to the right.
    EXPECT_EQ(Origins(LayOutBands({0, 11, 0, 0, 0}, scale1), 2)[10], wxPoint(200, 280));
    // Rectangles: rows 147 apart (5 + 3 * 190 / 4), never shifted.
    EXPECT_EQ(Origins(LayOutBands({0, 0, 11, 0, 0}, scale1), 3)[10], wxPoint(110, 257));
}

TEST(ShapeBands, KindsComeInBandOrderAndEmptyBandsPlaceNothing) {
    const std::vector<BandShape> all = LayOutBands({2, 0, 1, 3, -4}, scale1);
    std::vector<int> kinds;
    for (const BandShape& s : all)
        kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 3, 4, 4, 4}));
    EXPECT_TRUE(LayOutBands({0, 0, 0, 0, 0}, scale1).empty());
}
