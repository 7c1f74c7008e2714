// Circles and free titles.

#include "canvas/PlexaraCanvas.h"
#include "model/Circle.h"
#include "model/DrawContext.h"
#include "model/Title.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <memory>

// The expected box sits 90 left and 67 above the given point and is 180 square, and the radius is
// half its width; the polygon checks below build on that box.
TEST(Circle, BoxRegionAndBorder) {
    Circle c(wxPoint(500, 400), nullptr);
    EXPECT_EQ(c.rect, wxRect(410, 333, 180, 180));
    EXPECT_EQ(c.ObjName, "CIRCLE");
    EXPECT_EQ(c.GetRadius(), 90);
    // The 32-gon reaches one unit beyond the box left and top, two right and bottom.
    const std::vector<wxPoint> polygon = EllipsePolygon(c.rect);
    // With 32 vertices, indices 0, 8, 16 and 24 are quarter turns apart, starting at the right and
    // turning towards larger y. So they land right, below, left and above the centre (500, 423),
    // which is the box's corner (410, 333) plus half of 180.
    ASSERT_EQ(polygon.size(), 32u);
    EXPECT_EQ(polygon[0], wxPoint(591, 423));
    EXPECT_EQ(polygon[8], wxPoint(500, 514));
    EXPECT_EQ(polygon[16], wxPoint(409, 423));
    EXPECT_EQ(polygon[24], wxPoint(500, 332));
    // (412, 335) lies inside the box but about 124 units from the centre on the diagonal (88 on
    // each axis), well beyond the radius of 90.
    EXPECT_FALSE(c.Contains(wxPoint(412, 335))) << "the box's corner is outside the ellipse";
    EXPECT_TRUE(c.Contains(wxPoint(500, 423)));

    wxPoint pt;
    // The segment starts at the centre and runs 500 units to the right, so it meets the border
    // once, on the y = 423 line. The x bounds accept any crossing from 581 up to the polygon's
    // rightmost point at 591.
    ASSERT_TRUE(c.IntersectBorder(Segment(500, 423, 1000, 423), &pt));
    EXPECT_EQ(pt.y, 423);
    EXPECT_LE(pt.x, 591);
    EXPECT_GE(pt.x, 591 - 10);  // within a fiftieth of the segment
    // A crossing on an axis (x = 0) is a crossing.
    Circle corner(wxPoint(0, 0), nullptr);
    // Setting the box directly puts the centre at the origin. The vertical test segment then lies
    // exactly on the x = 0 axis.
    corner.rect = wxRect(-90, -90, 180, 180);
    // The (7, 7) start value makes a result that was never written fail the x == 0 check.
    wxPoint onAxis(7, 7);
    ASSERT_TRUE(corner.IntersectBorder(Segment(0, 0, 0, 500), &onAxis));
    EXPECT_EQ(onAxis.x, 0);
    EXPECT_NEAR(onAxis.y, 90, 10);

    // Clone hands back a new Shape that the unique_ptr now owns. The dynamic_cast checks the real
    // type, which the name check alone would not prove.
    std::unique_ptr<Shape> copy(c.Clone());
    EXPECT_EQ(copy->ObjName, "CIRCLE");
    EXPECT_NE(dynamic_cast<Circle*>(copy.get()), nullptr);
}

TEST(Title, DefaultsAndABoxThatFollowsTheText) {
    Title t("A heading", wxPoint(120, 80), nullptr);
    EXPECT_EQ(t.ObjName, "TITLE");
    EXPECT_EQ(t.style, 0);
    EXPECT_EQ(t.fontsize, 30);
    EXPECT_EQ(t.penColor, wxColour(255, 255, 255));
    EXPECT_EQ(t.fillColor, wxColour(255, 255, 255));
    EXPECT_EQ(t.penWidth, 0u);
    EXPECT_EQ(t.font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(t.number, 0);

    // The margin is 5 device-independent pixels converted without a window, so the expected sizes
    // follow the display's scale. The constructor's box pads the text by m on each side and by m
    // once in height.
    const int m = wxWindow::FromDIP(5, nullptr);
    const wxSize ts = t.GetTextSize(t.text, t.fontsize);
    EXPECT_EQ(t.rect, wxRect(120, 80, ts.x + 2 * m, ts.y + m));
    // ComputeTextRect at scale 1 keeps the corner, grows the height to text plus 2m, and makes
    // textRect equal to the box.
    t.ComputeTextRect(1.0);
    EXPECT_EQ(t.rect.GetTopLeft(), wxPoint(120, 80));
    EXPECT_EQ(t.rect.height, t.GetTextSize(t.text, t.fontsize).y + 2 * m);
    EXPECT_EQ(t.textRect, t.rect);

    // A longer text widens the box, its corner staying put.
    const int width = t.rect.width;
    // Assigning text alone does not resize anything; the box only changes once ComputeTextRect
    // runs again.
    t.text = "A much longer heading for the same title";
    t.ComputeTextRect(1.0);
    EXPECT_GT(t.rect.width, width);
    EXPECT_EQ(t.rect.GetTopLeft(), wxPoint(120, 80));

    std::unique_ptr<Shape> copy(t.Clone());
    EXPECT_NE(dynamic_cast<Title*>(copy.get()), nullptr);
    EXPECT_EQ(copy->text, t.text);
}

namespace {

// Counts strongly red pixels (red above 200, green and blue below 60) inside an area. The area is
// first clipped to the image, so an area reaching past the edges never reads outside it.
int RedPixels(const wxImage& image, const wxRect& area) {
    int n = 0;
    const wxRect inside = wxRect(area).Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    for (int y = inside.y; y < inside.y + inside.height; ++y)
        for (int x = inside.x; x < inside.x + inside.width; ++x)
            if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60)
                ++n;
    return n;
}

}  // namespace

TEST(Title, DrawsTextAndARedOutlineOnlyWhenSelected) {
    wxBitmap bitmap(600, 300, 24);
    Title t("Heading", wxPoint(50, 50), nullptr);
    t.textColor = *wxBLACK;
    const ObjectSet selection{&t};
    DrawContext ctx;
    // Each call opens a fresh memory DC on the same bitmap, clears it to white and wraps a
    // graphics context for Draw. The DC is destroyed when the lambda returns, which releases the
    // bitmap before ConvertToImage reads it.
    auto draw = [&]() {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        t.Draw(dc, gc.get(), ctx);
    };
    // A visible blue pen is set so the test can show drawing leaves pen width and colour as they
    // were. Blue has no red, so it adds nothing to the red count.
    t.penWidth = 4;
    t.penColor = *wxBLUE;
    draw();
    EXPECT_EQ(t.penWidth, 4u) << "drawing leaves the title's pen alone";
    EXPECT_EQ(t.penColor, *wxBLUE);
    wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(RedPixels(image, wxRect(0, 0, 600, 300)), 0);
    // Counts pixels inside the box whose red channel is below 100, which the white background
    // never has.
    int dark = 0;
    for (int y = t.rect.y; y < t.rect.GetBottom(); ++y)
        for (int x = t.rect.x; x < t.rect.GetRight(); ++x)
            dark += image.GetRed(x, y) < 100;
    EXPECT_GT(dark, 20) << "the text is drawn inside the box";

    // Pointing the context's selection at a set holding the title is what makes Draw treat the
    // title as selected.
    ctx.selection = &selection;
    draw();
    image = bitmap.ConvertToImage();
    // The outline runs along the box's left edge.
    EXPECT_GT(RedPixels(image, wxRect(t.rect.x - 1, t.rect.y + 2, 3, t.rect.height - 4)),
              t.rect.height / 2);
}

TEST(Title, DrawBoundsHoldALabelWiderThanItsBox) {
    // The box is measured in a small font with wrapping, the label drawn large and unwrapped.
    Title t("one two three four five six seven eight nine ten", wxPoint(0, 0), nullptr);
    t.rect.width = 40;  // narrow: the measuring wraps every word
    wxBitmap bitmap(10, 10, 24);
    wxMemoryDC dc(bitmap);
    // The bounds come from a context with no selection. The label is then measured unwrapped in
    // the title's own font on the same DC, for comparison.
    const wxRect bounds = t.GetDrawBounds(dc, DrawContext());
    dc.SetFont(t.font);
    const wxSize label = dc.GetTextExtent(t.text);
    EXPECT_GE(bounds.width, label.x);
    EXPECT_TRUE(bounds.Contains(t.rect));
}
