// What the canvas paints, probed pixel by pixel.

#include "support/CanvasFixture.h"
#include "model/Circle.h"
#include "model/Hex.h"
#include "model/Shape.h"

#include <gtest/gtest.h>

namespace {

// Compares the sizes first, so memcmp never reads past the smaller image, then the packed RGB
// bytes, three per pixel.
bool SameImage(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

}  // namespace

TEST(CanvasPaint, EmptyModelIsWhite) {
    CanvasWindow w;
    const wxImage image = w.Render(wxSize(200, 150));
    // Samples every seventh pixel in both directions.
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 200; x += 7)
            ASSERT_EQ(Pixel(image, x, y), *wxWHITE) << x << "," << y;
}

TEST(CanvasPaint, GradientRunsLightTopLeftToDarkBottomRight) {
    CanvasWindow w;
    Shape* r = w.canvas->AddRectangle(200, 200, 0);  // (110, 133, 180, 135)
    const wxImage image = w.Render();
    // Six pixels in from the top-left and bottom-right corners, clear of the outline.
    const wxColour topLeft = Pixel(image, r->rect.x + 6, r->rect.y + 6);
    const wxColour bottomRight = Pixel(image, r->rect.GetRight() - 6, r->rect.GetBottom() - 6);
    // Brightness sums the three channels, at most 765, so above 700 is almost white.
    EXPECT_GT(Brightness(topLeft), 700);  // almost white
    EXPECT_LT(Brightness(bottomRight), Brightness(topLeft) - 150);
    // The dark end is the cyan fill darkened to 90 %.
    EXPECT_LT(bottomRight.Red(), 60);
    EXPECT_GT(bottomRight.Green(), 180);
}

TEST(CanvasPaint, SolidFillBlackOutlineAndRedSelection) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    // Solid fill replaces the gradient with the plain fill, expected to be pure cyan for a new
    // rectangle.
    c->GetModel().SetSolidFill(true);
    Shape* r = c->AddRectangle(200, 200, 0);
    Hex* hex = static_cast<Hex*>(c->AddHexagon(550, 300));
    hex->fillColor = wxColour(200, 100, 50);
    wxImage image = w.Render();
    EXPECT_EQ(Pixel(image, r->rect.x + 20, r->rect.y + 20), wxColour(0, 255, 255));
    EXPECT_EQ(Pixel(image, r->rect.GetRight() - 20, r->rect.GetBottom() - 20),
              wxColour(0, 255, 255));
    // Sixty pixels along the top edge row, on the outline.
    EXPECT_LT(Brightness(Pixel(image, r->rect.x + 60, r->rect.y)), 200);  // black top edge
    EXPECT_EQ(Pixel(image, 550, 300), wxColour(200, 100, 50));
    // Three pixels in from the hexagon's box corner lie outside its slanted sides.
    EXPECT_EQ(Pixel(image, hex->rect.x + 3, hex->rect.y + 3), *wxWHITE);  // outside the hexagon

    // The selected outline is red with either fill mode; deselecting after each pass lets the next
    // one start unselected.
    for (bool solid : {true, false}) {
        c->GetModel().SetSolidFill(solid);
        c->Select(r);
        image = w.Render();
        const wxColour edge = Pixel(image, r->rect.x + 60, r->rect.y);
        EXPECT_GT(edge.Red(), 200) << solid;
        EXPECT_LT(edge.Green(), 60) << solid;
        c->Deselect(nullptr);
    }
}

TEST(CanvasPaint, CirclesAndRoundedCornersLeaveTheBoxCornersWhite) {
    CanvasWindow w;
    Shape* rounded = w.canvas->AddRectangle(200, 200, 2);
    Shape* circle = w.canvas->AddCircle(550, 250);
    const wxImage image = w.Render();
    // Two pixels in from the rounded rectangle's corner and ten in from the circle's box corner
    // lie outside the drawn shape; ninety in from the corner of the 180-wide circle is its centre.
    EXPECT_EQ(Pixel(image, rounded->rect.x + 2, rounded->rect.y + 2), *wxWHITE);
    EXPECT_EQ(Pixel(image, circle->rect.x + 10, circle->rect.y + 10), *wxWHITE);
    EXPECT_NE(Pixel(image, circle->rect.x + 90, circle->rect.y + 90), *wxWHITE);
}

TEST(CanvasPaint, TextIsDrawnInTheTextColour) {
    CanvasWindow w;
    Shape* r = w.canvas->AddRectangle(200, 200, 0);
    w.canvas->GetModel().SetSolidFill(true);
    r->text = "WWWWWW";
    r->textColor = wxColour(255, 0, 0);
    const wxImage image = w.Render();
    // Counts strongly red pixels in the box; with solid fill the background is flat cyan, so only
    // the text can supply them.
    int red = 0;
    for (int y = r->rect.y; y < r->rect.GetBottom(); ++y)
        for (int x = r->rect.x; x < r->rect.GetRight(); ++x) {
            const wxColour p = Pixel(image, x, y);
            red += p.Red() > 200 && p.Green() < 80 && p.Blue() < 80;
        }
    EXPECT_GT(red, 40);
}

TEST(CanvasPaint, NumbersAndIconsFollowTheCanvasSwitches) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    c->GetModel().SetSolidFill(true);
    Shape* r = c->AddRectangle(200, 200, 0);
    r->number = 7;
    r->URL = "https://example.invalid";
    r->note = "remember";
    // The plain picture is drawn with icons switched off.
    const wxImage plain = [&] {
        c->ShowIcons(false);
        return w.Render();
    }();
    c->ShowIcons(true);
    c->ShowNumbers(true);
    const wxImage decorated = w.Render();
    // The link icon's box and the note icon's box changed; the number sits 40 below the top.
    auto differs = [&](const wxRect& box) {
        for (int y = box.y; y < box.GetBottom(); ++y)
            for (int x = box.x; x < box.GetRight(); ++x)
                if (Pixel(plain, x, y) != Pixel(decorated, x, y))
                    return true;
        return false;
    };
    // The three probed boxes: a 32 x 32 box centred 9 below the top, a 24 x 24 box centred 19
    // above the bottom, and a 12 x 14 box from the middle, 40 below the top.
    EXPECT_TRUE(differs(wxRect(r->rect.x + (r->rect.width - 32) / 2, r->rect.y + 9, 32, 32)));
    EXPECT_TRUE(
        differs(wxRect(r->rect.x + (r->rect.width - 24) / 2, r->rect.GetBottom() - 19, 24, 24)));
    EXPECT_TRUE(differs(wxRect(r->rect.x + r->rect.width / 2, r->rect.y + 40, 12, 14)));
}

TEST(CanvasPaint, SkippingHiddenObjectsChangesNoPixel) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    // Shapes straddling the window edges, texts overflowing their boxes, numbers and icons.
    const char* texts[] = {"", "idea", "a much longer idea that wraps over several lines",
                           "Supercalifragilisticexpialidocious-overflowing-word"};
    int i = 0;
    // The grid starts at -150 so shapes straddle the left and top edges; i counts every placed
    // shape.
    for (int y = -150; y < 800; y += 170)
        for (int x = -150; x < 1000; x += 210, ++i) {
            // Cycles hexagon, rectangle and circle, the rectangles alternating style 0 and 2.
            Shape* s = (i % 3 == 0)   ? c->AddHexagon(x, y)
                       : (i % 3 == 1) ? c->AddRectangle(x, y, i % 2 * 2)
                                      : c->AddCircle(x, y);
            s->text = texts[i % 4];
            s->note = (i % 5 == 0) ? "n" : "";
            s->fileName = (i % 7 == 0) ? "f" : "";
        }
    c->ShowNumbers(true);
    // At three zooms and a scroll of (3, 2), the second PaintModel argument is the only difference
    // between the two bitmaps.
    for (double zoom : {1.0, 0.35, 2.2}) {
        c->SetZoom(zoom);
        c->Scroll(3, 2);
        wxBitmap full(wxSize(800, 600), 24), culled(wxSize(800, 600), 24);
        {
            wxMemoryDC dc(full);
            c->PaintModel(dc, false);
        }
        {
            wxMemoryDC dc(culled);
            c->PaintModel(dc, true);
        }
        EXPECT_TRUE(SameImage(full.ConvertToImage(), culled.ConvertToImage())) << zoom;
    }
}

TEST(CanvasPaint, CachedLabelsMatchTheToolkitsLabelDrawing) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    const char* texts[] = {"one",
                           "two words",
                           "several words that wrap over three or four lines",
                           "line\nfeeds\n\ninside",
                           "Overflowingwordthatcannotbebroken tail",
                           "   spaced    out   ",
                           "trailing feed\n"};
    for (double zoom : {1.0, 0.5, 1.7}) {
        for (const char* text : texts) {
            // A new shape per text, taken out of the model and deleted at the end of its pass.
            Shape* s = c->AddRectangle(-37, -21, 0);  // odd, negative coordinates test the rounding
            s->text = text;
            c->SetZoom(zoom);
            wxBitmap scratch(wxSize(300, 250), 24), cached(wxSize(300, 250), 24),
                reference(wxSize(300, 250), 24);
            // Pass 0 measures and fills the cache, pass 1 draws from it, pass 2 is the reference.
            for (int pass = 0; pass < 3; ++pass) {
                // Pass 0 draws into scratch, pass 1 into cached and pass 2 into reference.
                wxMemoryDC dc(pass == 0 ? scratch : pass == 1 ? cached : reference);
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                // The origin at (150, 120) brings the shape at negative coordinates into the 300 x
                // 250 bitmap.
                dc.SetDeviceOrigin(150, 120);
                dc.SetUserScale(zoom, zoom);
                if (pass == 2)
                    s->PrintText(dc);  // the toolkit's DrawLabel with a fresh wrap
                else
                    s->DrawText(dc, c->ViewContext());
            }
            EXPECT_TRUE(SameImage(cached.ConvertToImage(), reference.ConvertToImage()))
                << text << " @" << zoom;
            c->GetModel().TakeOut(s);
            delete s;
        }
    }
}
