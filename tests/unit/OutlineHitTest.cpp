// Hit tests on outlines answer exactly as the toolkit's regions built from them, on every point
// around each outline: inside, on edges and corners, and just outside.

#include "model/Circle.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"

#include <gtest/gtest.h>
#include <wx/region.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Every point of the outline's box and two beyond it on each side where the polygon test and
// the region differ, as "x,y" strings (empty when they agree everywhere).
std::vector<std::string> Differences(const std::vector<wxPoint>& polygon) {
    std::vector<std::string> out;
    if (polygon.empty())
        return out;
    wxRect box(polygon.front(), wxSize(1, 1));
    for (const wxPoint& p : polygon)
        box.Union(wxRect(p, wxSize(1, 1)));
    box.Inflate(2, 2);
    const wxRegion region(polygon.size(), polygon.data(), wxODDEVEN_RULE);
    for (int y = box.y; y < box.GetBottom() + 1; ++y)
        for (int x = box.x; x < box.GetRight() + 1; ++x)
            if (PolygonRegionContains(polygon, wxPoint(x, y)) !=
                (region.Contains(x, y) != wxOutRegion))
                out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

}  // namespace

// Hexagons of both kinds and ellipses, from a few units to full size, at odd offsets: their
// slanted edges run through pixel centres and corners in every way.
TEST(OutlineHit, HexagonsAndEllipsesAsTheirRegions) {
    for (int style : {0, 1}) {
        for (int size : {3, 7, 10, 25, 64, 99, 150, 151, 300}) {
            std::vector<wxPoint> hex = HexOffsets(style, size / 2.0);
            for (wxPoint& v : hex)
                v += wxPoint(-37 + size, 113 - size);
            EXPECT_EQ(Differences(hex), std::vector<std::string>())
                << "hexagon style " << style << " size " << size;
        }
    }
    for (const wxRect& box : {wxRect(0, 0, 180, 180), wxRect(-41, 17, 217, 95), wxRect(5, 5, 1, 1),
                              wxRect(3, -9, 2, 40), wxRect(0, 0, 33, 7), wxRect(100, 100, -60, 40)})
        EXPECT_EQ(Differences(EllipsePolygon(box)), std::vector<std::string>())
            << box.x << "," << box.y << " " << box.width << "x" << box.height;
}

// Polygons of random corners cross themselves and double back: overlaps, spikes and gaps of a
// single column come out as in the region too.
TEST(OutlineHit, SelfCrossingPolygonsAsTheirRegions) {
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> coordinate(-20, 20), corners(3, 9);
    for (int round = 0; round < 150; ++round) {
        std::vector<wxPoint> polygon(corners(rng));
        for (wxPoint& p : polygon)
            p = wxPoint(coordinate(rng), coordinate(rng));
        EXPECT_EQ(Differences(polygon), std::vector<std::string>()) << "round " << round;
    }
}

// The shapes' own hit tests agree with their regions.
TEST(OutlineHit, ShapesHitWhereTheirRegionsHold) {
    std::vector<std::unique_ptr<Shape>> shapes;
    shapes.emplace_back(new Hex(wxPoint(200, 150), 0, nullptr));
    shapes.emplace_back(new Hex(wxPoint(-75, 33), 1, nullptr));
    shapes.emplace_back(new Circle(wxPoint(40, 40), nullptr));
    shapes.emplace_back(new Shape(wxPoint(10, 10), 2, nullptr));
    for (int style : {2, 4}) {
        Cluster* cluster = new Cluster(wxPoint(0, 0), style);
        cluster->rect = wxRect(-13, 21, 311, 207);
        shapes.emplace_back(cluster);
    }
    for (const auto& s : shapes) {
        const wxRegion region = s->GetRegion();
        const wxRect box = wxRect(s->rect).Inflate(2, 2);
        int inside = 0;
        for (int y = box.y; y <= box.GetBottom(); ++y) {
            for (int x = box.x; x <= box.GetRight(); ++x) {
                const wxPoint p(x, y);
                const bool expected = s->rect.Contains(p) && region.Contains(p) != wxOutRegion;
                ASSERT_EQ(s->Contains(p), expected)
                    << s->ObjName << " style " << s->style << " at " << x << "," << y;
                inside += expected;
            }
        }
        EXPECT_GT(inside, 0) << s->ObjName;
    }
}
