// The view onto the model: zoom to fit, the scrollable area that follows the model, scrolling a
// rectangle into view, the zoom's bounds and free places measured by what objects cover.

#include "support/CanvasFixture.h"
#include "model/Cluster.h"
#include "model/Line.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Converts a logical model point to client pixels on a copy, so the caller's point is left
// unchanged.
wxPoint Device(PlexaraCanvas* c, wxPoint p) {
    c->LogicalToDevice(p);
    return p;
}

// The conversion works on an integer point, so the result is whole logical units, which is why the
// tests allow slack.
wxRealPoint Logical(PlexaraCanvas* c, wxPoint p) {
    c->DeviceToLogical(p);
    return wxRealPoint(p.x, p.y);
}

// The scroll position, in scroll units, not pixels.
wxPoint ViewStart(PlexaraCanvas* c) {
    wxPoint v;
    c->GetViewStart(&v.x, &v.y);
    return v;
}

// Pixels per scroll unit. The tests expect the same value on both axes and use it to size rounding
// slack, since the view moves in whole units.
int Unit(PlexaraCanvas* c) {
    int x = 0, y = 0;
    c->GetScrollPixelsPerUnit(&x, &y);
    EXPECT_EQ(x, y);
    return x;
}

// Added the way every change reaches the model, so that the scrollable area follows.
Shape* AddBox(PlexaraCanvas* c, const wxRect& r) {
    // The rectangle is created and given its final rect inside one edit, so when the edit closes
    // the scrollable area is fitted to r.
    Shape* s = nullptr;
    c->Edit([&] {
        s = c->AddRectangle(0, 0, 0);
        s->rect = r;
    });
    return s;
}

Line* AddLine(PlexaraCanvas* c, const wxPoint& from, const wxPoint& to) {
    Line* l = new Line(from, to, c);
    c->Edit([&] { c->GetModel().AddShape(l); });
    return l;
}

Cluster* AddCluster(PlexaraCanvas* c, const wxRect& r) {
    // The cluster has no members. Its rect is set explicitly before it is added in an edit.
    Cluster* k = new Cluster(r.GetPosition(), 3);
    k->rect = r;
    k->canvas = c;
    c->Edit([&] { c->GetModel().AddCluster(k); });
    return k;
}

// Runs a started zoom animation to its end by hand, one timer event at a time.
void RunAnimation(PlexaraCanvas* c, const std::function<void(int)>& afterStep = {}) {
    // Stops the real timer so that only the ticks sent here advance the zoom. With animSteps = 10,
    // 11 ticks are sent, and afterStep runs for steps 0 to 9 but not after the final tick.
    c->zoomTimer->Stop();
    wxTimerEvent tick(*c->zoomTimer);
    for (int i = 0; i <= c->animSteps; ++i) {
        c->ProcessWindowEvent(tick);
        if (afterStep && i < c->animSteps)
            afterStep(i);
    }
}

// Puts the real pointer over the canvas: the wheel and the zoom keys zoom around it.
bool MoveMouseTo(PlexaraCanvas* c, const wxPoint& client) {
    // Polls up to 50 times, 10 ms apart, until the system reports the pointer there. It returns
    // false if the pointer never arrives, and the tests assert on that.
    const wxPoint screen = c->ClientToScreen(client);
    wxUIActionSimulator().MouseMove(screen);
    for (int i = 0; i < 50 && wxGetMousePosition() != screen; ++i)
        wxMilliSleep(10);
    return wxGetMousePosition() == screen;
}

}  // namespace

TEST_F(CanvasWindowTest, ZoomToFitCentresTheModelWithItsMargins) {
    struct Case {
        const char* name;
        std::vector<wxRect> boxes;
        wxPoint lineFrom, lineTo;  // no line when equal
        double zoom;
        wxPoint view;
    } cases[] = {
        {"wide, away from the origin",
         {wxRect(2500, 1800, 900, 300), wxRect(4200, 2000, 300, 300)},
         {},
         {},
         1.0,
         {0, 0}},
        {"tall, from a zoom and a scroll", {wxRect(3000, 2500, 300, 1600)}, {}, {}, 2.5, {40, 60}},
        {"a line by its ends",
         {wxRect(2600, 2600, 200, 200)},
         {3000, 2400},
         {3900, 3100},
         1.0,
         {5, 5}},
        {"near the origin, centred all the same", {wxRect(20, 30, 400, 200)}, {}, {}, 1.0, {0, 0}},
        {"into negative coordinates",
         {wxRect(-1500, -900, 600, 400), wxRect(200, 300, 300, 300)},
         {},
         {},
         0.6,
         {0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        canvas->ClearModel();
        wxRect b;
        for (const wxRect& r : k.boxes) {
            AddBox(canvas, r);
            // The first box is taken as it is, so the bounds never include the origin of the empty
            // start rect.
            b = b.IsEmpty() ? r : b.Union(r);
        }
        if (k.lineFrom != k.lineTo) {
            AddLine(canvas, k.lineFrom, k.lineTo);
            // The line counts by the box of its two end points. For (3000, 2400) to (3900, 3100),
            // that box is 3000..3900 by 2400..3100.
            b.Union(wxRect(k.lineFrom, k.lineTo));
        }
        canvas->SetZoom(k.zoom);
        canvas->Scroll(k.view.x, k.view.y);

        canvas->ZoomToFit();
        ASSERT_TRUE(canvas->IsZoomAnimationRunning());
        RunAnimation(canvas);
        EXPECT_FALSE(canvas->IsZoomAnimationRunning());

        const wxSize client = canvas->GetClientSize();
        // Margins are 10% per side. In the first case the bounds are 2000 by 500 from (2500,
        // 1800), so mx = 200, my = 50, and the zoom is the smaller of (client.x - unit) / 2400 and
        // (client.y - unit) / 600.
        const int mx = static_cast<int>(b.width * 0.1), my = static_cast<int>(b.height * 0.1);
        // The fit leaves half a scroll unit on each side for the centring to round into.
        const int unit = Unit(canvas);
        EXPECT_DOUBLE_EQ(canvas->Zoom(), std::min((client.x - unit) / double(b.width + 2 * mx),
                                                  (client.y - unit) / double(b.height + 2 * my)));
        // The box with its margins is inside the window ...
        const wxPoint topLeft = Device(canvas, wxPoint(b.x - mx, b.y - my));
        const wxPoint bottomRight = Device(canvas, wxPoint(b.GetRight() + mx, b.GetBottom() + my));
        EXPECT_GE(topLeft.x, 0);
        EXPECT_GE(topLeft.y, 0);
        EXPECT_LE(bottomRight.x, client.x);
        EXPECT_LE(bottomRight.y, client.y);
        // ... and in its middle, to the nearest scroll unit.
        const wxPoint centre = Device(canvas, wxPoint(b.x + b.width / 2, b.y + b.height / 2));
        const int slack = unit / 2 + 2;
        EXPECT_NEAR(centre.x, client.x / 2, slack);
        EXPECT_NEAR(centre.y, client.y / 2, slack);
        // When the animation ends, the scroll position must be exactly the target it was heading
        // for.
        EXPECT_EQ(ViewStart(canvas), canvas->animTargetView);
    }
}

TEST_F(CanvasWindowTest, ScrollAreaReachesTheWholeModelAtAnyZoom) {
    AddBox(canvas, wxRect(-600, -400, 200, 200));
    AddBox(canvas, wxRect(2800, 2300, 200, 200));
    AddLine(canvas, wxPoint(3100, 100), wxPoint(3300, 2900));
    // A rect built from two points includes both of them, so the line's far end (3300, 2900) is
    // the bottom-right corner of the bounds.
    const wxRect b = canvas->ModelBounds();
    EXPECT_EQ(b, wxRect(wxPoint(-600, -400), wxPoint(3300, 2900)));
    const wxSize client = canvas->GetClientSize();
    for (double z : {0.05, 1.0, 4.0, 40.0}) {
        SCOPED_TRACE(z);
        canvas->SetZoom(z);
        EXPECT_LE(canvas->viewOrigin.x, b.x);
        EXPECT_LE(canvas->viewOrigin.y, b.y);
        EXPECT_GE(canvas->GetVirtualSize().x, canvas->FreeSpotArea().x);
        EXPECT_GE(canvas->GetVirtualSize().y, canvas->FreeSpotArea().y);
        canvas->Scroll(0, 0);
        const wxPoint first = Device(canvas, b.GetTopLeft());
        EXPECT_GE(first.x, 0);
        EXPECT_GE(first.y, 0);
        // Scrolling far beyond the end stops at the last position, where the model's bottom-right
        // corner must still be inside the window.
        canvas->Scroll(1 << 24, 1 << 24);
        const wxPoint last = Device(canvas, b.GetBottomRight());
        EXPECT_LT(last.x, client.x);
        EXPECT_LT(last.y, client.y);
    }
}

TEST_F(CanvasWindowTest, ClusterGrowingUpwardStaysReachableAndTheViewStill) {
    for (double z : {1.0, 1.5}) {
        SCOPED_TRACE(z);
        canvas->ClearModel();
        canvas->SetZoom(z);
        // The view snaps to whole scroll units, so the fixed box may shift by up to half a unit.
        const int slack = Unit(canvas) / 2 + 1;
        const wxPoint fixed(700, 600);
        AddBox(canvas, wxRect(fixed, wxSize(200, 100)));
        Cluster* k = AddCluster(canvas, wxRect(100, 200, 400, 300));
        EXPECT_EQ(canvas->viewOrigin, wxPoint(0, 0));

        canvas->Scroll(3, 4);
        wxPoint before = Device(canvas, fixed);
        // The cluster grows 500 upward, from y 200 to y -300. The area's origin moves above it,
        // and the scroll position must make up for the shift so that the fixed box stays where it
        // was on screen.
        canvas->Edit([&] {
            k->rect.y -= 500;
            k->rect.height += 500;
        });
        wxPoint after = Device(canvas, fixed);
        EXPECT_NEAR(after.x, before.x, slack);
        EXPECT_NEAR(after.y, before.y, slack);
        EXPECT_EQ(canvas->viewOrigin.x, 0);
        EXPECT_LT(canvas->viewOrigin.y, k->rect.y);
        canvas->Scroll(0, 0);
        EXPECT_GE(Device(canvas, k->rect.GetTopLeft()).y, 0);

        // Back into positive coordinates: the area starts at (0, 0) again, the view stays.
        canvas->Scroll(60, 60);
        before = Device(canvas, fixed);
        // Moving the cluster back to y 200 returns the area's origin to (0, 0). The view must
        // again compensate, to within one unit.
        canvas->Edit([&] { k->rect.y = 200; });
        after = Device(canvas, fixed);
        EXPECT_EQ(canvas->viewOrigin, wxPoint(0, 0));
        EXPECT_NEAR(after.x, before.x, slack);
        EXPECT_NEAR(after.y, before.y, slack);
    }
}

TEST_F(CanvasWindowTest, ZoomKeepsThePointUnderTheMouseOnAnyArea) {
    AddBox(canvas, wxRect(-900, -700, 300, 300));
    AddBox(canvas, wxRect(2500, 2000, 300, 300));
    const wxSize client = canvas->GetClientSize();
    struct Case {
        const char* name;
        double zoom;
        wxPoint view;  // scroll units; far beyond the end: the end
        wxPoint mouse;
        bool in;
    } cases[] = {
        {"in, mid-area", 2.0, {60, 50}, {300, 250}, true},
        {"out, mid-area", 2.0, {60, 50}, {700, 500}, false},
        // The smaller area would cut the scroll position a zoom started from.
        {"out, from the far end", 4.0, {1 << 20, 1 << 20}, {client.x / 2, client.y / 2}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        canvas->SetZoom(k.zoom);
        canvas->Scroll(k.view.x, k.view.y);
        // The box at (-900, -700) keeps the area's origin negative, so each zoom is tested on a
        // shifted area.
        ASSERT_LT(canvas->viewOrigin.x, 0);
        ASSERT_TRUE(MoveMouseTo(canvas, k.mouse));
        const wxRealPoint before = Logical(canvas, k.mouse);
        k.in ? canvas->ZoomIn() : canvas->ZoomOut();
        EXPECT_NE(canvas->Zoom(), k.zoom);
        const wxRealPoint after = Logical(canvas, k.mouse);
        // Half a unit plus a pixel of snapping, converted into logical units at the new zoom, plus
        // one for integer conversion. If the unit were 10 at zoom 2, the slack would be 4.
        const double slack = (Unit(canvas) / 2.0 + 1) / canvas->Zoom() + 1;
        EXPECT_NEAR(after.x, before.x, slack);
        EXPECT_NEAR(after.y, before.y, slack);
    }

    // The animated zoom keeps its anchor at every step.
    canvas->SetZoom(1.0);
    canvas->Scroll(30, 20);
    const wxPoint anchor(400, 300);
    const wxRealPoint logical = Logical(canvas, anchor);
    // Animates to 1.44, two zoom steps of 1.2. The logical point under the anchor is checked after
    // every tick except the last.
    canvas->StartAnimatedZoom(1.2 * 1.2, anchor);
    RunAnimation(canvas, [&](int step) {
        const wxRealPoint now = Logical(canvas, anchor);
        const double slack = (Unit(canvas) / 2.0 + 1) / canvas->Zoom() + 1;
        EXPECT_NEAR(now.x, logical.x, slack) << "step " << step;
        EXPECT_NEAR(now.y, logical.y, slack) << "step " << step;
    });
    EXPECT_DOUBLE_EQ(canvas->Zoom(), 1.44);
}

TEST_F(CanvasWindowTest, ScrollIntoViewScrollsTheLeastNeeded) {
    AddBox(canvas, wxRect(-500, -400, 100, 100));
    AddBox(canvas, wxRect(3000, 2500, 100, 100));
    canvas->SetZoom(1.5);
    const wxSize client = canvas->GetClientSize();
    const int unit = Unit(canvas);
    enum Expect { Unchanged, AtBottomRight, AtTopLeft, AtRight };
    struct Case {
        const char* name;
        wxPoint view;
        wxRect r;
        Expect expect;
    } cases[] = {
        {"already visible", {40, 40}, wxRect(), Unchanged},
        {"below and right", {0, 0}, wxRect(2500, 2000, 200, 150), AtBottomRight},
        {"above and left", {1 << 20, 1 << 20}, wxRect(-400, -300, 100, 100), AtTopLeft},
        {"larger than the window", {30, 30}, wxRect(0, 0, 3000, 2400), AtTopLeft},
        {"only to the right", {20, 20}, wxRect(), AtRight},
    };
    // Each case is taken by value so that its rect can be filled in from the current view.
    for (Case k : cases) {
        SCOPED_TRACE(k.name);
        canvas->Scroll(k.view.x, k.view.y);
        const wxPoint view = ViewStart(canvas);
        if (k.expect == Unchanged) {
            // A 150 by 100 rect starting under client pixel (100, 100) covers 225 by 150 pixels at
            // zoom 1.5, which already fits, so no scrolling is allowed.
            const wxRealPoint a = Logical(canvas, wxPoint(100, 100));
            k.r = wxRect(wxPoint(a.x, a.y), wxSize(150, 100));
        } else if (k.expect == AtRight) {
            // The rect starts 50 pixels from the right edge and is 300 pixels wide at zoom 1.5, so
            // only a horizontal scroll is needed and the vertical position must not change.
            const wxRealPoint a = Logical(canvas, wxPoint(client.x - 50, 200));
            k.r = wxRect(wxPoint(a.x, a.y), wxSize(200, 50));
        }
        canvas->ScrollIntoView(k.r);
        const wxPoint tl = Device(canvas, k.r.GetTopLeft());
        // Right and bottom plus one give the corner just outside the rect, so the rect's last
        // pixel column and row are checked.
        const wxPoint br = Device(canvas, wxPoint(k.r.GetRight() + 1, k.r.GetBottom() + 1));
        switch (k.expect) {
            case Unchanged: EXPECT_EQ(ViewStart(canvas), view); break;
            case AtBottomRight:
                EXPECT_GE(tl.x, 0);
                EXPECT_GE(tl.y, 0);
                EXPECT_LE(br.x, client.x);
                EXPECT_LE(br.y, client.y);
                // The far edge must sit within one unit of the window edge, which shows that the
                // view scrolled no further than needed.
                EXPECT_GT(br.x, client.x - unit);  // one scroll unit less would not do
                EXPECT_GT(br.y, client.y - unit);
                break;
            case AtTopLeft:
                EXPECT_GE(tl.x, 0);
                EXPECT_GE(tl.y, 0);
                EXPECT_LT(tl.x, unit);
                EXPECT_LT(tl.y, unit);
                break;
            case AtRight:
                EXPECT_EQ(ViewStart(canvas).y, view.y);
                EXPECT_LE(br.x, client.x);
                EXPECT_GT(br.x, client.x - unit);
                break;
        }
    }
}

TEST_F(CanvasWindowTest, ZoomStaysWithinItsBounds) {
    AddBox(canvas, wxRect(100, 100, 1000, 800));
    ASSERT_TRUE(MoveMouseTo(canvas, wxPoint(500, 400)));
    auto wheel = [&](int rotation, int times) {
        wxMouseEvent e(wxEVT_MOUSEWHEEL);
        e.m_wheelRotation = rotation;
        for (int i = 0; i < times; ++i)
            canvas->ProcessWindowEvent(e);
    };
    struct Case {
        int rotation;
        double bound;
    } cases[] = {{120, 100.0}, {-120, 0.01}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bound);
        // Ninety notches are enough to reach either bound from the starting zoom. The device
        // context's scale must follow the clamped zoom.
        wheel(k.rotation, 90);
        EXPECT_DOUBLE_EQ(canvas->Zoom(), k.bound);
        EXPECT_DOUBLE_EQ(canvas->GetScaleX(), k.bound);
        const wxPoint view = ViewStart(canvas);
        EXPECT_GE(view.x, 0);
        EXPECT_GE(view.y, 0);
        EXPECT_LE(view.x * Unit(canvas), canvas->GetVirtualSize().x);
        EXPECT_LE(view.y * Unit(canvas), canvas->GetVirtualSize().y);
        // At the bound, one more step changes nothing.
        k.rotation > 0 ? canvas->ZoomIn() : canvas->ZoomOut();
        EXPECT_DOUBLE_EQ(canvas->Zoom(), k.bound);
        EXPECT_EQ(ViewStart(canvas), view);
    }
    // SetZoom clamps as well: 1e9 becomes 100 and 0 becomes 0.01.
    canvas->SetZoom(1e9);
    EXPECT_DOUBLE_EQ(canvas->Zoom(), 100.0);
    canvas->SetZoom(0);
    EXPECT_DOUBLE_EQ(canvas->Zoom(), 0.01);
}

TEST_F(CanvasWindowTest, FreeSpotMeasuresLinesByTheirEnds) {
    struct Case {
        const char* name;
        wxPoint from, to;
        wxPoint spot;
    } cases[] = {
        {"far away", {1500, 1500}, {1700, 1550}, {0, 0}},
        {"across the corner", {0, 0}, {200, 40}, {201, 0}},
        {"upright, end points swapped", {10, 300}, {10, 10}, {11, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        canvas->ClearModel();
        AddLine(canvas, k.from, k.to);
        // The free place is searched for from the top-left, at y 0 for these lines. The line (0,
        // 0)-(200, 40) covers up to x 200, so the first clear spot is (201, 0). An upright line at
        // x 10 gives (11, 0).
        EXPECT_EQ(canvas->FindFreeSpot(wxRect(0, 0, 50, 50), nullptr), k.spot);
    }
    // The area searched stays put while the scrollable area grows with the zoom.
    canvas->ClearModel();
    // The box fills the whole area searched for free places. The zoom of 4 then makes the
    // scrollable area larger, but the search must stay within FreeSpotArea and return (-1, -1)
    // rather than a spot in the added room.
    AddBox(canvas, wxRect(wxPoint(0, 0), canvas->FreeSpotArea()));
    canvas->SetZoom(4.0);
    ASSERT_GT(canvas->GetVirtualSize().x, canvas->FreeSpotArea().x);
    EXPECT_EQ(canvas->FindFreeSpot(wxRect(0, 0, 10, 10), nullptr), wxPoint(-1, -1));
}
