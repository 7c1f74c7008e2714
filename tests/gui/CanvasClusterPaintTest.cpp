// Lines, arrows and clusters declare everything they draw, so that painting may skip what lies
// outside the window without changing a pixel.

#include "canvas/PlexaraCanvas.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Line.h"
#include "support/CanvasFixture.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <functional>
#include <memory>

namespace {

class CanvasPaintTest : public ::testing::Test {
protected:
    Arrow* Join(Shape* tail, Shape* head, int style, const wxString& label) {
        Arrow* arrow = new Arrow(tail, head, style);
        arrow->text = label;
        arrow->canvas = canvas;
        canvas->GetModel().AddArrow(arrow);
        return arrow;
    }

    Cluster* Group(int style, const wxString& title, std::initializer_list<Shape*> members) {
        Cluster* c = new Cluster(wxPoint(0, 0), style);
        c->canvas = canvas;
        c->SetDefaults();
        c->text = title;
        for (Shape* m : members)
            canvas->AddToCluster(c, m);
        wxRect box = members.begin()[0]->rect;
        for (Shape* m : members)
            box.Union(m->rect);
        c->rect = box.Inflate(60, 60);
        canvas->GetModel().AddCluster(c);
        return c;
    }

    Line* AddLine(wxPoint a, wxPoint b, const wxString& label) {
        Line* line = new Line(a, b, canvas);
        line->text = label;
        canvas->GetModel().AddShape(line);
        return line;
    }

    // PaintModel into a bitmap of `size`; `bounds` (logical) receives the culling bounds of
    // `probe` measured on the same prepared DC, before and after painting.
    wxImage Paint(const wxSize& size, Shape* probe = nullptr, wxRect* before = nullptr,
                  wxRect* after = nullptr) {
        wxBitmap bitmap(size, 24);
        wxMemoryDC dc(bitmap);
        auto toDevice = [&dc](const wxRect& r) {
            return wxRect(wxPoint(dc.LogicalToDeviceX(r.x), dc.LogicalToDeviceY(r.y)),
                          wxPoint(dc.LogicalToDeviceX(r.GetRight() + 1) - 1,
                                  dc.LogicalToDeviceY(r.GetBottom() + 1) - 1));
        };
        if (probe && before) {
            canvas->DoPrepareDC(dc);
            *before = toDevice(probe->GetDrawBounds(dc, canvas->ViewContext()));
            // Preparing moves the origin by the scroll offset: undo it, PaintModel prepares.
            dc.SetDeviceOrigin(0, 0);
        }
        canvas->PaintModel(dc);
        if (probe && after)
            *after = toDevice(probe->GetDrawBounds(dc, canvas->ViewContext()));
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    // Draws every object without skipping any. A cluster skips members outside the DC itself,
    // so here its members are drawn one by one after its body and title (the scene keeps titles
    // clear of members, so the order makes no difference).
    wxImage PaintUnculled(const wxSize& size) {
        wxBitmap bitmap(size, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        canvas->DoPrepareDC(dc);
        {
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
            const DrawContext ctx = canvas->ViewContext();
            auto shapes = [&] {
                for (Shape* s : canvas->Shapes())
                    if (!s->IsClustered)
                        s->Draw(dc, gc.get(), ctx);
            };
            auto clusters = [&] {
                for (Cluster* c : canvas->Clusters()) {
                    std::vector<Shape*> members;
                    members.swap(c->members);
                    c->Draw(dc, gc.get(), ctx);
                    members.swap(c->members);
                    for (Shape* m : c->members)
                        if (m->IsClustered)
                            m->Draw(dc, gc.get(), ctx);
                }
            };
            if (canvas->ClustersBelow()) {
                clusters();
                shapes();
            } else {
                shapes();
                clusters();
            }
            for (Arrow* a : canvas->Arrows())
                a->Draw(dc, gc.get(), ctx);
        }
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    CanvasWindow view{wxDefaultSize, false};
    PlexaraCanvas* canvas = view.canvas;
};

// The box of the pixels that differ between two pictures of the same size.
wxRect Difference(const wxImage& a, const wxImage& b) {
    wxRect box;
    bool any = false;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            const unsigned char* p = a.GetData() + 3 * (y * a.GetWidth() + x);
            const unsigned char* q = b.GetData() + 3 * (y * b.GetWidth() + x);
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
                box = any ? box.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
                any = true;
            }
        }
    return box;
}

int DifferentPixels(const wxImage& a, const wxImage& b) {
    int count = 0;
    const size_t n = static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3;
    for (size_t i = 0; i < n; i += 3)
        count += memcmp(a.GetData() + i, b.GetData() + i, 3) != 0;
    return count;
}

}  // namespace

// Each object is painted alone (its arrow's end shapes aside); every pixel it changes lies within
// its drawing bounds, whether or not its label was measured before.
TEST_F(CanvasPaintTest, DrawBoundsHoldEverythingEachKindDraws) {
    for (double zoom : {1.0, 0.5, 1.7}) {
        SCOPED_TRACE(wxString::Format("zoom %g", zoom).ToStdString());
        canvas->ClearModel();
        for (Arrow* a : std::vector<Arrow*>(canvas->Arrows()))
            canvas->DeleteArrow(a);
        canvas->SetZoom(zoom);
        const wxSize size(static_cast<int>(1300 * zoom) + 100, static_cast<int>(1000 * zoom) + 100);

        // Each case adds its object to the model, returns it and says how to take it out again.
        struct Case {
            const char* name;
            std::function<Shape*()> add;
        };
        Shape* left = canvas->AddHexagon(300, 300);
        Shape* right = canvas->AddHexagon(800, 520);
        Shape* below = canvas->AddHexagon(420, 750);
        Line* line = nullptr;
        Arrow* arrow = nullptr;
        Cluster* cluster = nullptr;
        const Case cases[] = {
            {"labelled selected line",
             [&] {
                 line = AddLine(wxPoint(200, 600), wxPoint(900, 900),
                                "A label along the line, rather long");
                 line->lineWidth = 9;
                 canvas->Select(line);
                 return line;
             }},
            {"straight arrow", [&] { return arrow = Join(left, right, 1, "straight label here"); }},
            {"stairs arrow",
             [&] { return arrow = Join(left, right, 2, "stairs label on the middle leg"); }},
            {"stairs arrow, vertical middle leg",
             [&] { return arrow = Join(left, below, 2, "vertical middle leg label"); }},
            {"curved arrow", [&] { return arrow = Join(right, left, 4, "a curved label"); }},
            {"curved arrow, label longer than the curve",
             [&] {
                 return arrow = Join(left, below, 4,
                                     "a label far longer than the short curve it is written along, "
                                     "spilling past both of its ends");
             }},
            {"selected style 3 arrow",
             [&] {
                 arrow = Join(below, right, 3, "style three");
                 canvas->Select(arrow);
                 return arrow;
             }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const wxImage without = Paint(size);
            Shape* probe = c.add();
            wxRect before, after;
            const wxImage with = Paint(size, probe, &before, &after);
            const wxRect ink = Difference(without, with);
            ASSERT_FALSE(ink.IsEmpty());
            EXPECT_TRUE(before.Contains(ink))
                << "ink " << ink.x << "," << ink.y << " " << ink.width << "x" << ink.height
                << " bounds " << before.x << "," << before.y << " " << before.width << "x"
                << before.height;
            EXPECT_TRUE(after.Contains(ink))
                << "ink " << ink.x << "," << ink.y << " " << ink.width << "x" << ink.height
                << " bounds " << after.x << "," << after.y << " " << after.width << "x"
                << after.height;
            canvas->ClearSelection();
            if (probe == arrow)
                canvas->DeleteArrow(arrow);
            else
                canvas->GetModel().TakeOut(probe);
            if (probe == line) {
                delete line;
                line = nullptr;  // its memory may be handed to the next object made
            }
        }

        // A cluster with its members and a title that overflows its frame; expanded and collapsed.
        for (Shape* s : {left, right, below}) {
            canvas->GetModel().TakeOut(s);
            delete s;
        }
        const wxImage empty = Paint(size);
        Shape* a = canvas->AddHexagon(500, 400);
        Shape* b = canvas->AddFlatHexagon(700, 400);
        a->text = "member text";
        cluster =
            Group(2, "Averyveryverylongtitlewithoutanyspaceatallthatoverflowsitsframe", {a, b});
        for (bool collapsed : {false, true}) {
            SCOPED_TRACE(collapsed ? "collapsed cluster" : "expanded cluster");
            if (collapsed)
                canvas->CollapseAll();
            wxRect before, after;
            const wxImage with = Paint(size, cluster, &before, &after);
            const wxRect ink = Difference(empty, with);
            ASSERT_FALSE(ink.IsEmpty());
            EXPECT_TRUE(before.Contains(ink));
            EXPECT_TRUE(after.Contains(ink));
        }
    }
}

// Objects of every kind cut by the window's edges: painting with culling gives exactly the
// picture that drawing everything gives.
TEST_F(CanvasPaintTest, CullingChangesNoPixel) {
    canvas->SetVirtualSize(4000, 4000);
    canvas->SetScrollRate(1, 1);
    Shape* a = canvas->AddHexagon(500, 400);
    Shape* b = canvas->AddHexagon(1100, 700);
    Shape* c = canvas->AddRectangle(420, 900, 0);
    Shape* d = canvas->AddCircle(1000, 1100);
    Join(a, b, 1, "straight arrow label");
    Join(a, c, 2, "stairs label");
    Join(b, a, 4, "a curved arrow label that runs well past the ends of its short curve");
    Join(c, d, 4, "curve");
    Join(d, b, 2, "up");
    AddLine(wxPoint(200, 300), wxPoint(700, 250), "line label above the view");
    Line* grips = AddLine(wxPoint(650, 1000), wxPoint(1300, 1250), "selected");
    canvas->Select(grips);
    grips->lineWidth = 6;
    Shape* m1 = canvas->AddHexagon(1500, 500);
    Shape* m2 = canvas->AddHexagon(1673, 500);
    m1->text = "inside a cluster";
    Group(4, "A cluster whose title wraps", {m1, m2})->rect.Inflate(0, 40);
    Shape* m3 = canvas->AddRectangle(1500, 1100, 2);
    Cluster* folded = Group(3, "Folded", {m3});
    folded->Collapse();

    // Just outside the view at (1000, 1000) at 100 %, with only a label or a bulge reaching in.
    AddLine(wxPoint(1100, 1388), wxPoint(1400, 1388), "line label reaching up into the view");
    Join(canvas->AddRectangle(790, 1400, 0), canvas->AddRectangle(1790, 1400, 0), 1,
         "arrow label reaching up into the view");
    Join(canvas->AddRectangle(1790, 960, 0), canvas->AddRectangle(790, 960, 0), 4, "");

    const wxSize view(520, 380);
    int views = 0, culled = 0;
    for (double zoom : {1.0, 0.6, 1.5}) {
        canvas->SetZoom(zoom);
        for (const wxPoint& scroll : {wxPoint(600, 300), wxPoint(300, 650), wxPoint(900, 500),
                                      wxPoint(1200, 300), wxPoint(700, 900), wxPoint(1000, 1000)}) {
            canvas->Scroll(static_cast<int>(scroll.x * zoom), static_cast<int>(scroll.y * zoom));
            SCOPED_TRACE(
                wxString::Format("zoom %g at %d,%d", zoom, scroll.x, scroll.y).ToStdString());
            const wxImage painted = Paint(view);
            const wxImage everything = PaintUnculled(view);
            EXPECT_EQ(DifferentPixels(painted, everything), 0);
            ++views;
            // Something was really left out: some object's bounds miss this view.
            wxBitmap probe(view, 24);
            wxMemoryDC dc(probe);
            canvas->DoPrepareDC(dc);
            const wxRect visible(wxPoint(dc.DeviceToLogicalX(0), dc.DeviceToLogicalY(0)),
                                 wxPoint(dc.DeviceToLogicalX(view.x), dc.DeviceToLogicalY(view.y)));
            for (Arrow* arrow : canvas->Arrows())
                culled += !arrow->GetDrawBounds(dc, canvas->ViewContext()).Intersects(visible);
        }
    }
    EXPECT_EQ(views, 18);
    EXPECT_GT(culled, 0);
}

// The printout draws clusters with their visible members, lines and arrows in plain colours; a
// collapsed cluster prints no member and a dangling arrow prints nothing.
TEST_F(CanvasPaintTest, PrintingDrawsClustersLinesAndArrows) {
    Shape* member = canvas->AddRectangle(300, 300, 0);
    member->fillColor = wxColour(0, 255, 0);
    Cluster* cluster = Group(3, "Printed", {member});
    cluster->fillColor = wxColour(0, 0, 255);
    Shape* target = canvas->AddRectangle(900, 300, 0);
    Arrow* arrow = Join(cluster, target, 1, "");
    Line* line = AddLine(wxPoint(100, 700), wxPoint(900, 700), "");
    line->fillColor = wxColour(255, 0, 0);
    line->lineWidth = 5;
    Shape* a = canvas->AddRectangle(300, 1000, 0);
    Shape* b = canvas->AddRectangle(330, 1010, 0);
    Arrow* overlapping = Join(a, b, 1, "");
    ASSERT_TRUE(overlapping->dangling);

    auto print = [&] {
        wxBitmap bitmap(1100, 1200, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        for (Cluster* c : canvas->Clusters())
            c->Print(dc);
        line->Print(dc);
        arrow->Print(dc);
        overlapping->Print(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    auto colour = [](const wxImage& image, const wxPoint& p) {
        return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
    };
    const wxPoint inMember = member->GetCenter() + wxPoint(0, 40);
    const wxPoint inFrame(cluster->rect.x + 20, cluster->rect.GetBottom() - 20);
    const wxPoint onArrow((arrow->tailPt.x + arrow->headPt.x) / 2, arrow->tailPt.y);
    wxImage image = print();
    EXPECT_EQ(colour(image, inMember), wxColour(0, 255, 0));
    EXPECT_EQ(colour(image, inFrame), wxColour(0, 0, 255));
    EXPECT_EQ(colour(image, onArrow), *wxBLACK);
    EXPECT_EQ(colour(image, wxPoint(500, 700)), wxColour(255, 0, 0));
    // Where the dangling arrow would run, between the two overlapping boxes' centres.
    EXPECT_EQ(colour(image, wxPoint(315, 1005)), *wxWHITE);

    canvas->CollapseAll();
    image = print();
    EXPECT_NE(colour(image, member->GetCenter()), wxColour(0, 255, 0));
}
