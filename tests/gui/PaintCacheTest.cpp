// Far zoomed out, the window's paints come from a picture kept between paints and leave out what
// is too small to see: the picture must follow every change, during a drag too, and look like a
// paint of the whole window.

#include "canvas/PaintCache.h"
#include "model/Hex.h"
#include "support/CanvasFixture.h"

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
    Shape* dragged = canvas->Shapes()[20];  // undo may have put copies in place of the originals
    const unsigned long revision = canvas->Revision();
    const wxPoint from = dragged->GetCenter(), to = from + wxPoint(700, 350);
    Press(from);
    for (int i = 1; i <= 4; ++i) {
        DragTo(from + wxPoint(700 * i / 4, 350 * i / 4));
        SCOPED_TRACE(i);
        const wxImage painted = Paint(true);
        EXPECT_EQ(DifferentPixels(painted, Paint(false)), 0);
        EXPECT_EQ(canvas->Revision(), revision);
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

// At 100 % and closer, the window copies the gradient fills it drew before. A copy is the fill
// drawn for it, pixel for pixel; against a fill drawn in place it may differ by the rounding of
// the gradient (the toolkit steps it from where each run of pixels starts), never by a shape.
TEST_F(PaintCacheTest, KeptFillsPaintWhatFillingAfreshPaints) {
    canvas->Edit([&] {
        for (Shape* s : grid)
            canvas->GetModel().TakeOut(s);
    });
    grid.clear();
    const wxColour colours[] = {wxColour(255, 255, 0), wxColour(0, 128, 255),
                                wxColour(200, 30, 60)};
    // Every kind, several of each look at places a fraction of a pixel apart when zoomed.
    for (int i = 0; i < 18; ++i) {
        const int x = 80 + (i % 6) * 130 + (i / 6) * 7, y = 90 + (i / 6) * 150 + (i % 3);
        Shape* s = nullptr;
        switch (i % 5) {
            case 0: s = canvas->AddHexagon(x, y); break;
            case 1: s = canvas->AddFlatHexagon(x, y); break;
            case 2: s = canvas->AddRectangle(x, y, 0); break;
            case 3: s = canvas->AddRectangle(x, y, 2); break;
            default: s = canvas->AddCircle(x, y); break;
        }
        canvas->Edit([&] {
            s->fillColor = colours[i % 3];
            s->text = wxString::Format("idea %d", i);
        });
        if (i % 4 == 1)
            canvas->Select(s);
    }
    for (double zoom : {1.0, 1.5, 2.0, 3.0})
        for (const wxPoint scroll : {wxPoint(0, 0), wxPoint(3, 2)}) {
            SCOPED_TRACE(wxString::Format("zoom %g, scrolled %d, %d", zoom, scroll.x, scroll.y)
                             .ToStdString());
            canvas->SetZoom(zoom);
            canvas->Scroll(scroll.x, scroll.y);
            canvas->KeepFills(false);
            const wxImage afresh = Paint(true);
            canvas->KeepFills(true);
            const wxImage drawn = Paint(true);
            const FillCache& fills = *canvas->KeptFills();
            const unsigned long drawnBefore = fills.drawn, copiedBefore = fills.copied;
            const wxImage copied = Paint(true);
            EXPECT_EQ(fills.drawn, drawnBefore) << "every look was kept";
            EXPECT_GT(fills.copied, copiedBefore);
            const int bytes = afresh.GetWidth() * afresh.GetHeight() * 3;
            EXPECT_EQ(std::memcmp(drawn.GetData(), copied.GetData(), bytes), 0);
            int differ = 0, most = 0;
            const unsigned char *p = afresh.GetData(), *q = copied.GetData();
            for (int i = 0; i < bytes; ++i) {
                const int d = std::abs(p[i] - q[i]);
                differ += d != 0;
                most = std::max(most, d);
            }
            EXPECT_LE(most, 2);
            EXPECT_LT(differ, bytes / 1000);
        }
}
