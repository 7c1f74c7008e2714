// Arrow ends read from a file: the object found for each stored point, against a plain search
// of every object in order.

#include "support/CanvasFixture.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Line.h"
#include "model/Shape.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The object whose centre is the point (visible clusters, their members, visible free shapes),
// else the first visible cluster and then free shape that holds it.
Shape* PlainSearch(PlexaraCanvas& c, const wxPoint& pt) {
    auto centred = [&](Shape* s) {
        return s && Arrow::CanJoin(s) &&
               wxPoint(s->rect.x + s->rect.width / 2, s->rect.y + s->rect.height / 2) == pt;
    };
    for (Cluster* k : c.Clusters())
        if (k->IsVisible && centred(k))
            return k;
    for (Cluster* k : c.Clusters())
        if (k->IsVisible)
            for (Shape* m : k->members)
                if (centred(m))
                    return m;
    for (Shape* s : c.Shapes())
        if (s->IsVisible && centred(s))
            return s;
    for (Cluster* k : c.Clusters())
        if (k->Contains(pt))
            return k;
    for (Shape* s : c.Shapes())
        if (Arrow::CanJoin(s) && s->Contains(pt))
            return s;
    return nullptr;
}

}  // namespace

// Overlapping shapes of every kind, hidden ones, lines, small and huge cluster frames (one round
// and one reaching far into negative coordinates), and points all over them.
TEST(ArrowEndSearch, FindsWhatThePlainSearchFinds) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> pos(-2000, 2000), kind(0, 4);
    for (int i = 0; i < 300; ++i) {
        const int x = pos(rng), y = pos(rng);
        Shape* s = nullptr;
        switch (kind(rng)) {
            case 0: s = c->AddHexagon(x, y); break;
            case 1: s = c->AddFlatHexagon(x, y); break;
            case 2: s = c->AddCircle(x, y); break;
            case 3: s = c->AddRectangle(x, y, 2); break;
            default:
                s = new Line(wxPoint(x, y), wxPoint(x + 200, y + 90), c);
                c->GetModel().AddShape(s);
                break;
        }
        s->IsVisible = i % 17 != 0;
    }
    const wxRect frames[] = {wxRect(-300, -300, 700, 500), wxRect(-9000, -7000, 12000, 9000),
                             wxRect(1200, 900, 400, 400)};
    for (int i = 0; i < 3; ++i) {
        Cluster* k = new Cluster(wxPoint(0, 0), i == 0 ? 4 : 2);
        k->canvas = c;
        k->rect = frames[i];
        k->IsVisible = i != 2;
        c->GetModel().AddCluster(k);
    }
    const ArrowEndIndex index(c->Shapes(), c->Clusters());
    std::uniform_int_distribution<int> far(-9500, 3500);
    int found = 0;
    for (int i = 0; i < 4000; ++i) {
        // Half the points at a shape's centre or close to its edges.
        wxPoint pt(far(rng), far(rng));
        if (i % 2) {
            const Shape* s = c->Shapes()[rng() % c->Shapes().size()];
            std::uniform_int_distribution<int> dx(-2, s->rect.width + 1),
                dy(-2, s->rect.height + 1);
            pt = i % 4 == 1 ? wxPoint(s->rect.x + s->rect.width / 2, s->rect.y + s->rect.height / 2)
                            : wxPoint(s->rect.x + dx(rng), s->rect.y + dy(rng));
        }
        Shape* expected = PlainSearch(*c, pt);
        ASSERT_EQ(index.Find(pt), expected) << pt.x << "," << pt.y;
        found += expected && expected->ObjName != "CLUSTER";
    }
    EXPECT_GT(found, 500);
}
