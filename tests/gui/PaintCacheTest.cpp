// Far zoomed out, the window's paints come from a picture kept between paints and leave out what
// is too small to see: the picture must follow every change, during a drag too, and look like a
// paint of the whole window.

#include "CanvasMouseTestSupport.h"
#include "CanvasTestSupport.h"
#include "canvas/PaintCache.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Line.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

class PaintCacheTest : public CanvasWindowTest {
protected:
    std::vector<Shape*> grid;

    void SetUp() override {
        CanvasWindowTest::SetUp();
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 8; ++col) {
                Shape* s = canvas->AddHexagon(300 + col * 400, 300 + row * 400);
                s->text = wxString::Format("idea %d of the grid", row * 8 + col);
                grid.push_back(s);
            }
        canvas->SetZoom(0.1);
    }

    // The window's paint (from the picture), or every object drawn afresh.
    wxImage Paint(bool fromPicture) {
        wxBitmap bitmap(canvas->GetClientSize(), 24);
        {
            wxMemoryDC dc(bitmap);
            canvas->PaintModel(dc, fromPicture);
        }
        return bitmap.ConvertToImage();
    }

    // Where logical point p shows in the window.
    wxPoint Device(wxPoint p) {
        canvas->LogicalToDevice(p);
        return p;
    }

    // Pixels that differ by more than the rounding of anti-aliased edges: a repaint clipped to
    // what changed may blend an edge a few levels apart from a paint of the whole window, but a
    // shape left behind or missing differs far more.
    static int DifferentPixels(const wxImage& a, const wxImage& b) {
        if (a.GetSize() != b.GetSize())
            return -1;
        int n = 0;
        const unsigned char *p = a.GetData(), *q = b.GetData();
        for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; i += 3) {
            int most = 0;
            for (int k = 0; k < 3; ++k)
                most = std::max(most, std::abs(p[i + k] - q[i + k]));
            n += most > 16;
        }
        return n;
    }
};

}  // namespace

TEST_F(PaintCacheTest, PictureFollowsEveryChangeOfTheModel) {
    Shape* moved = grid[9];
    const wxPoint movedFrom = moved->GetCenter();
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"first paint", [] {}},
        {"nothing changed", [] {}},
        {"moved in an edit", [&] { canvas->Edit([&] { moved->Move(wxPoint(1000, 200)); }); }},
        {"selected", [&] { canvas->SelectLast(grid[3]); }},
        {"recoloured", [&] { canvas->SetShapesColour(wxColour(255, 0, 0)); }},
        {"text emptied in an edit", [&] { canvas->Edit([&] { grid[30]->text.clear(); }); }},
        {"deleted", [&] { canvas->DeleteShape(grid[40]); }},
        {"undone", [&] { canvas->Undo(); }},
        {"zoomed", [&] { canvas->SetZoom(0.15); }},
        {"scrolled", [&] { canvas->Scroll(3, 2); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const wxImage painted = Paint(true), reference = Paint(false);
        EXPECT_EQ(DifferentPixels(painted, reference), 0);
        ExpectSoundModel();
        if (std::string(step.name) == "moved in an edit") {
            // Where the hexagon was is white again; where it went is filled.
            const wxPoint was = Device(movedFrom), is = Device(moved->GetCenter());
            EXPECT_EQ(Pixel(painted, was.x, was.y), *wxWHITE);
            EXPECT_NE(Pixel(painted, is.x, is.y), *wxWHITE);
        }
    }

    // A drag is one edit, open until the release: the revision stays while the shape moves.
    canvas->SetZoom(0.1);
    canvas->Scroll(0, 0);
    canvas->Deselect(nullptr);
    Paint(true);
    Shape* dragged = canvas->shapes[20];  // undo may have put copies in place of the originals
    const unsigned long revision = canvas->revision;
    const wxPoint from = dragged->GetCenter(), to = from + wxPoint(700, 350);
    Press(from);
    for (int i = 1; i <= 4; ++i) {
        DragTo(from + wxPoint(700 * i / 4, 350 * i / 4));
        SCOPED_TRACE(i);
        const wxImage painted = Paint(true);
        EXPECT_EQ(DifferentPixels(painted, Paint(false)), 0);
        EXPECT_EQ(canvas->revision, revision);
    }
    const wxImage during = Paint(true);
    const wxPoint was = Device(from), is = Device(dragged->GetCenter());
    // A pixel is ten units at 10 %: the pointer's rounding may take the move a pixel off.
    EXPECT_NEAR(dragged->GetCenter().x, to.x, 10);
    EXPECT_NEAR(dragged->GetCenter().y, to.y, 10);
    EXPECT_EQ(Pixel(during, was.x, was.y), *wxWHITE);
    EXPECT_NE(Pixel(during, is.x, is.y), *wxWHITE);
    Release(to);
    EXPECT_EQ(DifferentPixels(Paint(true), Paint(false)), 0);
}

TEST_F(PaintCacheTest, FarOutTextIsAGreyBarAndFillsArePlain) {
    Shape* plain = grid[1];
    plain->text.clear();
    // At 25 % a text of 12 points is 3 points high: a grey bar across the middle.
    canvas->SetZoom(0.25);
    const wxImage quarter = Paint(true);
    const wxPoint c = Device(grid[9]->GetCenter());
    const wxColour bar = Pixel(quarter, c.x, c.y);
    EXPECT_NEAR(bar.Red(), 150, 30);
    EXPECT_NEAR(bar.Green(), bar.Red(), 20);
    EXPECT_NEAR(bar.Blue(), bar.Red(), 20);

    // At 10 % a hexagon is 17 pixels wide: its fill shows no gradient.
    canvas->SetZoom(0.1);
    const wxImage tenth = Paint(true);
    const wxPoint p = Device(plain->GetCenter());
    const wxColour fill = plain->fillColor.ChangeLightness(145);
    EXPECT_EQ(Pixel(tenth, p.x, p.y), fill);
    EXPECT_EQ(Pixel(tenth, p.x - 4, p.y - 5), fill);
    EXPECT_EQ(Pixel(tenth, p.x + 4, p.y + 5), fill);

    // At 100 % the gradient is back.
    canvas->SetZoom(1.0);
    canvas->Scroll(0, 0);
    const wxImage full = Paint(true);
    const wxPoint q = Device(plain->GetCenter());
    EXPECT_NE(Pixel(full, q.x - 40, q.y - 50), Pixel(full, q.x + 40, q.y + 50));
}

// Near 100 % the window fills gradient bodies, and the labels over them, from pictures kept per
// look, copied at whole pixels: its paint must be, pixel for pixel, the paint that draws every
// body and label in place.
TEST(KeptFills, WindowPaintEqualsFillingEveryBodyInPlace) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    // Every kind at odd places, equal hexagons at several, colours with and without alpha, a
    // selection, texts, numbers, icons; bodies straddling the window's edges.
    std::vector<Shape*> hexagons;
    for (int i = 0; i < 4; ++i) {
        hexagons.push_back(c->AddHexagon(131 + i * 177, 97 + i * 13));
        hexagons.back()->text = wxString::Format("hexagon %d", i);
    }
    Shape* flat = c->AddFlatHexagon(163, 327);
    Shape* flat2 = c->AddFlatHexagon(411, 331);
    flat2->fillColor = wxColour(40, 160, 90);
    Shape* rectangle = c->AddRectangle(621, 305, 0);
    rectangle->fillColor = wxColour(230, 120, 30, 150);
    Shape* rounded = c->AddRectangle(119, 507, 2);
    rounded->number = 12;
    rounded->note = "note";
    Shape* circle = c->AddCircle(383, 517);
    circle->text = "a circle with a longer idea in it";
    c->AddCircle(-41, 251);  // cut by the window's left edge
    c->AddHexagon(781, 590);  // by its corner
    c->AddRectangle(300, 590, 0)->text = "cut by the bottom edge";
    c->AddCircle(650, 20)->text = "cut by the top edge";
    c->AddTitle("A free title", wxPoint(560, 470));
    c->SelectLast(hexagons[2]);
    Shape* line = new Line(wxPoint(600, 520), wxPoint(760, 580), c);
    line->text = "line";
    c->shapes.push_back(line);
    Arrow* arrow = new Arrow(hexagons[0], flat, 1);
    arrow->canvas = c;
    c->arrows.push_back(arrow);
    // A cluster far to the right, reached by scrolling.
    Shape* a = c->AddHexagon(1500, 300);
    Shape* b = c->AddRectangle(1700, 320, 2);
    c->ClearSelection();
    c->Select(a);
    c->Select(b);
    ASSERT_NE(c->GroupSelection(3), nullptr);
    c->ClearSelection();
    c->SelectLast(hexagons[2]);
    c->showNumbers = true;

    auto paint = [&](bool window, const wxRect& clip) {
        wxBitmap bitmap(wxSize(800, 600), 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxLIGHT_GREY_BRUSH);
            dc.Clear();
            if (!clip.IsEmpty())
                dc.SetDeviceClippingRegion(clip);
            c->PaintModel(dc, window);
        }
        return bitmap.ConvertToImage();
    };
    auto differing = [](const wxImage& x, const wxImage& y) {
        int n = 0;
        for (int i = 0; i < x.GetWidth() * x.GetHeight(); ++i)
            n += std::memcmp(x.GetData() + 3 * i, y.GetData() + 3 * i, 3) != 0;
        return n;
    };
    for (bool solid : {false, true})
        for (double zoom : {1.0, 1.5, 2.0, 3.0, 4.0})
            for (const wxPoint scroll : {wxPoint(0, 0), wxPoint(3, 1), wxPoint(60, 17)})
                for (const wxRect clip : {wxRect(), wxRect(101, 77, 333, 251)}) {
                    SCOPED_TRACE(testing::Message() << "solid " << solid << ", zoom " << zoom
                                                    << ", scroll " << scroll.x << ","
                                                    << scroll.y << ", clip " << !clip.IsEmpty());
                    c->solidColor = solid;
                    c->SetZoom(zoom);
                    c->Scroll(scroll.x, scroll.y);
                    const wxImage reference = paint(false, wxRect());
                    paint(true, clip);  // makes the pictures
                    EXPECT_EQ(differing(paint(true, wxRect()), reference), 0);
                    if (!clip.IsEmpty()) {
                        const wxImage clipped = paint(true, clip);
                        EXPECT_EQ(differing(clipped, paint(false, clip)), 0);
                    }
                }

    // At 100 % bodies of one look share a picture: those in view have seven looks (the two cut
    // at a side are filled in place). The labels inside them are kept too.
    c->solidColor = false;
    c->SetZoom(1.0);
    c->Scroll(0, 0);
    c->screenPaintCache.reset();
    paint(true, wxRect());
    ASSERT_TRUE(c->screenPaintCache);
    const size_t pictures = c->screenPaintCache->fills.Count();
    EXPECT_EQ(pictures, 7u);
    EXPECT_GT(c->screenPaintCache->fills.LabelCount(), 0u);
}
