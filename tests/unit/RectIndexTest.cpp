// The free-place search of the rectangle index against the plain row-by-row scan.

#include "model/RectIndex.h"
#include "unit/RowScan.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(RectIndex, EdgesOutsidePartsAndSizes) {
    const wxSize area(100, 80);
    RectIndex index(area);
    index.Insert(wxRect(0, 0, 30, 20));
    index.Insert(wxRect(40, -10, 10, 25));  // reaches in from above
    index.Insert(wxRect(-20, 20, 30, 10));  // from the left
    index.Insert(wxRect(0, 0, 0, 50));      // empty: occupies nothing
    index.Insert(wxRect(100, 0, 50, 80));   // wholly right of the area
    index.Insert(wxRect(0, -40, 100, 40));  // wholly above it
    struct Case {
        wxSize size;
        wxPoint spot;
    } cases[] = {
        {{10, 10}, {30, 0}},   // between the first two, touching both
        {{11, 10}, {50, 0}},   // too wide for that gap
        {{50, 16}, {50, 0}},   // the rest of row 0 to the area's edge
        {{51, 16}, {30, 15}},  // row 0 too short: the next row starts below the second box
        {{100, 50}, {0, 30}},  // the full width once every box is above
        {{100, 51}, {-1, -1}}, {{101, 1}, {-1, -1}},  // wider than the area
        {{0, 5}, {0, 0}},                             // an empty size fits at the origin
        {{5, 81}, {-1, -1}},
    };
    for (const Case& c : cases) {
        RectIndex fresh = index;  // without what earlier searches learned
        EXPECT_EQ(fresh.FindFreeSpot(c.size), c.spot) << c.size.x << "x" << c.size.y;
    }
}

// Random layouts from sparse to crowded, each followed by a batch of searches with the places
// found filled in between (the way shapes are placed one after the other), sizes growing,
// shrinking and staying the same.
TEST(RectIndex, MatchesTheRowScanOnRandomLayoutsAndBatches) {
    std::mt19937 rng(4242);
    for (int round = 0; round < 400; ++round) {
        std::uniform_int_distribution<int> side(1, 300);
        const wxSize area(side(rng), side(rng));
        // A third of the layouts crowd the area with far more boxes than it holds.
        std::uniform_int_distribution<int> count(0, round % 3 == 0 ? 600 : 40);
        std::uniform_int_distribution<int> x(-40, area.x + 5), y(-40, area.y + 5), extent(-1, 60);
        std::vector<wxRect> rects;
        RectIndex index(area);
        const int n = count(rng);
        for (int i = 0; i < n; ++i) {
            rects.emplace_back(x(rng), y(rng), extent(rng), extent(rng));
            index.Insert(rects.back());
        }
        std::uniform_int_distribution<int> wanted(0, 70);
        wxSize size(wanted(rng), wanted(rng));
        for (int step = 0; step < 10; ++step) {
            if (step % 3 == 2)
                size = wxSize(wanted(rng), wanted(rng));
            const wxPoint expected = RowScan(rects, size, area);
            ASSERT_EQ(index.FindFreeSpot(size), expected)
                << "round " << round << " step " << step << " size " << size.x << "x" << size.y;
            if (expected != wxPoint(-1, -1)) {
                rects.emplace_back(expected, size);
                index.Insert(rects.back());
            }
        }
    }
}
