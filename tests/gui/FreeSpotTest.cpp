// Free places in crowded models: the canvas's search and ideas added in a batch, against the
// plain row-by-row scan.

#include "support/CanvasFixture.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"
#include "unit/RowScan.h"

#include <gtest/gtest.h>

#include <random>

namespace {

void ClearModel(PlexaraCanvas* c) {
    c->GetModel().DeleteAll();
}

// n boxes, 5 to 80 units a side, scattered over and around the area.
std::vector<wxRect> Scatter(PlexaraCanvas* c, std::mt19937& rng, int n, const wxSize& area) {
    std::uniform_int_distribution<int> x(-30, area.x), y(-30, area.y), side(5, 80);
    std::vector<wxRect> rects;
    for (int i = 0; i < n; ++i) {
        Shape* s = c->AddRectangle(0, 0, 0);
        s->rect = wxRect(x(rng), y(rng), side(rng), side(rng));
        rects.push_back(s->rect);
    }
    return rects;
}

}  // namespace

// Crowded layouts, with a cluster frame among the boxes and the shape being placed left out.
TEST(FreeSpot, MatchesTheRowScanOnCrowdedLayouts) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    c->SetFreeSpotArea(wxSize(400, 300));
    const wxSize area = c->FreeSpotArea();
    std::mt19937 rng(777);
    for (int round = 0; round < 40; ++round) {
        ClearModel(c);
        std::uniform_int_distribution<int> count(30, 250), wanted(1, 120);
        std::vector<wxRect> rects = Scatter(c, rng, count(rng), area);
        if (round % 2) {
            Cluster* k = new Cluster(wxPoint(0, 0), 2);
            k->canvas = c;
            k->rect = wxRect(area.x / 3, area.y / 4, 90, 70);
            c->GetModel().AddCluster(k);
            rects.push_back(k->rect);
        }
        // The shape being placed does not stand in its own way.
        const size_t skipped = rng() % c->Shapes().size();
        const Shape* except = c->Shapes()[skipped];
        rects.erase(rects.begin() + skipped);
        const wxRect want(0, 0, wanted(rng), wanted(rng));
        EXPECT_EQ(c->FindFreeSpot(want, except), RowScan(rects, want.GetSize(), area))
            << "round " << round;
    }
}

// Each idea lands where the row scan finds room among the model and the ideas before it; once
// none is left the rest stay where they were made.
TEST(FreeSpot, IdeasAddedToACrowdedModelTakeTheRowScansPlaces) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    c->SetFreeSpotArea(wxSize(1000, 700));
    const wxSize area = c->FreeSpotArea();
    std::mt19937 rng(99);
    std::vector<wxRect> rects = Scatter(c, rng, 60, area);
    const size_t before = c->Shapes().size();
    wxArrayString ideas;
    for (int i = 0; i < 40; ++i)
        ideas.push_back(wxString::Format("idea %d", i));
    c->AddShapesFromTexts(ideas, 1, false);
    ASSERT_EQ(c->Shapes().size(), before + ideas.size());

    const Hex made(wxPoint(c->FromDIP(50), c->FromDIP(150)), 0, c);
    int placed = 0;
    for (size_t i = before; i < c->Shapes().size(); ++i) {
        const wxRect r = c->Shapes()[i]->rect;
        const wxPoint spot = RowScan(rects, r.GetSize(), area);
        EXPECT_EQ(r.GetTopLeft(), spot == wxPoint(-1, -1) ? made.rect.GetTopLeft() : spot) << i;
        placed += spot != wxPoint(-1, -1);
        rects.push_back(r);
    }
    // Both cases occur: some found room, the area filled up before the last.
    EXPECT_GT(placed, 0);
    EXPECT_LT(placed, static_cast<int>(ideas.size()));
}
