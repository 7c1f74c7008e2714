// Printing a model: the part the window shows, enlarged to the page, on one page.

#include "support/CanvasFixture.h"

#include "canvas/MyPrintout.h"
#include "model/Shape.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/print.h>

namespace {

// Prints page 1 of `printout` onto a white bitmap of `page` pixels and returns the picture.
wxImage PrintOnto(MyPrintout& printout, const wxSize& page, bool* printed = nullptr) {
    wxBitmap bitmap(page, 24);
    wxMemoryDC dc(bitmap);
    // White paper, as the preview clears its page before drawing it.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    printout.SetDC(&dc);
    printout.SetPageSizePixels(page.x, page.y);
    printout.SetPaperRectPixels(wxRect(page));
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(96, 96);
    const bool ok = printout.OnPrintPage(1);
    if (printed)
        *printed = ok;
    printout.SetDC(nullptr);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool IsRed(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}

}  // namespace

TEST(Printout, PrintsTheVisiblePartEnlargedToThePage) {
    CanvasWindow w(wxSize(800, 600));
    PlexaraCanvas* c = w.canvas;
    ASSERT_EQ(c->GetClientSize(), wxSize(800, 600));
    Shape* s = c->AddRectangle(190, 167, 0);  // 180 x 135 around the point: (100, 100) on
    s->fillColor = *wxRED;
    c->GetModel().SetSolidFill(true);  // the page is drawn as the window draws: red throughout
    ASSERT_EQ(s->rect.GetPosition(), wxPoint(100, 100));
    MyPrintout printout("test", c);
    printout.SetMargins(wxPoint(0, 0), wxPoint(0, 0));  // the whole page

    // At zoom 1 the whole window (800 x 600) goes onto a 400 x 300 page: half the size.
    wxImage page = PrintOnto(printout, wxSize(400, 300));
    EXPECT_TRUE(IsRed(page, 95, 83));
    EXPECT_FALSE(IsRed(page, 40, 40));
    EXPECT_FALSE(IsRed(page, 150, 83));

    // Zoomed in twice, the window shows 400 x 300 of the model: printed at full size.
    c->SetZoom(2.0);
    c->Scroll(0, 0);
    page = PrintOnto(printout, wxSize(400, 300));
    EXPECT_TRUE(IsRed(page, 270, 220));
    EXPECT_FALSE(IsRed(page, 290, 240));

    // Scrolled to the shape's lower right part: that part fills the page's top-left corner.
    int unit = 0, unused = 0;
    c->GetScrollPixelsPerUnit(&unit, &unused);
    c->Scroll(200 * 2 / unit, 150 * 2 / unit);
    const wxRect2DDouble v = MyPrintout::VisibleArea(*c);
    ASSERT_GT(v.m_x, 100);
    ASSERT_LT(v.m_x, 280);
    page = PrintOnto(printout, wxSize(400, 300));
    EXPECT_TRUE(IsRed(page, 2, 2));
    EXPECT_FALSE(IsRed(page, 399, 299));
}

TEST(Printout, TheMarginsStayFreeAndThePartFitsWithin) {
    CanvasWindow w(wxSize(800, 600));
    PlexaraCanvas* c = w.canvas;
    Shape* s = c->AddRectangle(400, 300, 0);
    s->fillColor = *wxRED;
    c->GetModel().SetSolidFill(true);
    MyPrintout printout("test", c);
    // 96 pixels an inch: 15 mm is 57 pixels.
    const wxImage page = PrintOnto(printout, wxSize(1000, 700));
    for (int x = 0; x < 1000; ++x)
        for (int y : {0, 56, 643, 699})
            ASSERT_EQ(Brightness(Pixel(page, x, y)), 765) << x << "," << y;
    for (int y = 0; y < 700; ++y)
        for (int x : {0, 56, 943, 999})
            ASSERT_EQ(Brightness(Pixel(page, x, y)), 765) << x << "," << y;
    // The window (800 x 600) fills the area within the margins (886 x 586) at 586 / 600.
    const double scale = 586.0 / 600;
    EXPECT_TRUE(IsRed(page, 57 + static_cast<int>(400 * scale), 57 + static_cast<int>(300 * scale)));
}

TEST(Printout, OnePageAndNoDivisionByNothing) {
    CanvasWindow w(wxSize(800, 600));
    PlexaraCanvas* c = w.canvas;
    c->AddRectangle(190, 167, 0);
    MyPrintout printout("test", c);
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));
    int from = 0, to = 0, min = 0, max = 0;
    printout.GetPageInfo(&min, &max, &from, &to);
    EXPECT_EQ(max, 1);
    EXPECT_EQ(to, 1);

    // A window of no size, or smaller than one zoomed unit, still prints.
    for (const wxSize& client : {wxSize(0, 0), wxSize(3, 0), wxSize(1, 1)}) {
        SCOPED_TRACE(client.x * 10 + client.y);
        c->SetClientSize(client);
        c->SetZoom(client.x == 1 ? 50.0 : 1.0);
        const wxRect2DDouble v = MyPrintout::VisibleArea(*c);
        EXPECT_GT(v.m_width, 0);
        EXPECT_GT(v.m_height, 0);
        bool printed = false;
        PrintOnto(printout, wxSize(200, 100), &printed);
        EXPECT_TRUE(printed);
    }
    EXPECT_EQ(MyPrintout::FitScale(wxRect(0, 0, 0, 100), wxRect2DDouble(0, 0, 10, 10)), 0);

    // A DC that cannot draw is a failure; so are other pages and a missing model.
    wxMemoryDC unusable;
    printout.SetDC(&unusable);
    EXPECT_FALSE(printout.OnPrintPage(1));
    printout.SetDC(nullptr);
    EXPECT_FALSE(printout.OnPrintPage(1));
    MyPrintout nothing("none", nullptr);
    EXPECT_FALSE(nothing.OnPrintPage(1));

    // The preview of a window of no height shows one page.
    wxPrintPreview preview(new MyPrintout("preview", c), new MyPrintout("print", c));
    if (preview.IsOk()) {
        EXPECT_EQ(preview.GetMinPage(), 1);
        EXPECT_EQ(preview.GetMaxPage(), 1);
    }
}
