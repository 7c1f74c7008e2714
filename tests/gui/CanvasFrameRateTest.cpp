// What keeps zooming, scrolling and dragging smooth in large models: the shown model takes the
// keys, a zoom step paints the window once, far out a zoom step shows the last picture scaled
// at once and the new one at the next paint, and far-out shapes drawn in batches or copied from
// their look's cells look like each shape drawn alone.

#include "support/CanvasFixture.h"
#include "support/FrameFixture.h"
#include "canvas/PaintCache.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// Lets the toolkit run for `ms` milliseconds: paints, timers, animations.
void RunFor(int ms) {
    const wxLongLong until = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
}

// Runs until `done` holds or `ms` milliseconds have passed.
bool RunUntil(const std::function<bool()>& done, int ms) {
    const wxLongLong until = wxGetLocalTimeMillis() + ms;
    while (!done() && wxGetLocalTimeMillis() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    return done();
}

// Counts the paint events a window gets, letting its own handler paint.
struct PaintCounter {
    wxWindow* window;
    int paints = 0;
    explicit PaintCounter(wxWindow* w) : window(w) {
        window->Bind(wxEVT_PAINT, &PaintCounter::OnPaint, this);
    }
    ~PaintCounter() { window->Unbind(wxEVT_PAINT, &PaintCounter::OnPaint, this); }
    void OnPaint(wxPaintEvent& e) {
        ++paints;
        e.Skip();
    }
};

// Pixels that differ by more than the rounding of an anti-aliased edge.
int DifferentPixels(const wxImage& a, const wxImage& b, int tolerance = 16) {
    if (a.GetSize() != b.GetSize())
        return -1;
    int n = 0;
    const unsigned char *p = a.GetData(), *q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; i += 3) {
        int most = 0;
        for (int k = 0; k < 3; ++k)
            most = std::max(most, std::abs(p[i + k] - q[i + k]));
        n += most > tolerance;
    }
    return n;
}

// The window's paint (culled, from its caches) or every object drawn afresh, as an export draws.
wxImage Paint(PlexaraCanvas* c, bool window, const wxSize& size = wxSize(800, 600)) {
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        c->PaintModel(dc, window);
    }
    return bitmap.ConvertToImage();
}

// A mix of every kind the window's paints take shortcuts for, in several colours and looks.
void FillMixedModel(PlexaraCanvas* c, int columns, int rows, int step) {
    const wxColour colours[] = {wxColour(0, 255, 255), wxColour(255, 200, 0),
                                wxColour(120, 200, 90)};
    int i = 0;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col, ++i) {
            const int x = 150 + col * step + (row % 2) * step / 3, y = 150 + row * step;
            Shape* s = (i % 4 == 0)   ? c->AddHexagon(x, y)
                       : (i % 4 == 1) ? c->AddFlatHexagon(x, y)
                       : (i % 4 == 2) ? c->AddRectangle(x, y, (i / 4) % 2 * 2)
                                      : c->AddCircle(x, y);
            s->fillColor = colours[(i / 3) % 3];
            s->text = (i % 5 == 0) ? wxString() : wxString::Format("idea %d with a few words", i);
            s->number = i + 1;
            if (i % 7 == 0)
                c->SelectLast(s);
        }
}

// What the window shows is the model as the window paints it now (left of and above the strips
// the overlay scroll bars may still cover).
void ExpectShownAsPainted(PlexaraCanvas* c) {
    wxClientDC screen(c);
    const wxSize size = c->GetClientSize() - wxSize(16, 16);
    wxBitmap grabbed(size, 24);
    {
        wxMemoryDC into(grabbed);
        into.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    EXPECT_EQ(DifferentPixels(grabbed.ConvertToImage(), Paint(c, true, size)), 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keys and paints of the real window

class FrameRateWindow : public FrameTest {};

TEST_F(FrameRateWindow, ShownModelTakesTheKeysAtOnce) {
    frame->Show();
    ASSERT_TRUE(RunUntil([&] { return frame->IsShownOnScreen(); }, 3000));
    frame->Raise();
    RunFor(200);
    // The first model, at start-up.
    EXPECT_EQ(wxWindow::FindFocus(), Canvas());

    // A model opened in a new page: the keypad's "+" zooms it without a click first.
    PlexaraCanvas* second = frame->CreateCanvas();
    frame->AddModelPage(second, "second");
    RunFor(200);
    ASSERT_EQ(Canvas(), second);
    EXPECT_EQ(wxWindow::FindFocus(), second);
    const double before = second->Zoom();
    wxUIActionSimulator keys;
    keys.Char(WXK_NUMPAD_ADD);
    EXPECT_TRUE(RunUntil([&] { return second->Zoom() != before; }, 2000));
    EXPECT_NEAR(second->Zoom(), before * 1.2, 1e-9);

    // Back on the first page by its tab: it takes the keys again.
    frame->notebook->SetSelection(0);
    RunFor(200);
    EXPECT_EQ(wxWindow::FindFocus(), Page(0));
}

// After a zoom or scroll step the toolkit exposes the whole window at every step of its overlay
// scroll bars' fade; the model is drawn once for the change and those paints copy the frame.
TEST_F(FrameRateWindow, ZoomStepPaintsTheWindowOnce) {
    frame->Show();
    ASSERT_TRUE(RunUntil([&] { return frame->IsShownOnScreen(); }, 3000));
    PlexaraCanvas* c = Canvas();
    // A model larger than the window, so that both scroll bars show.
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 12; ++col)
            c->AddHexagon(150 + col * 200, 150 + row * 200)->text = "idea";
    c->Refresh();
    RunFor(1500);  // the scroll bars' own animations end
    ASSERT_TRUE(c->screenPaintCache);
    const ShownFrame& shown = c->screenPaintCache->shown;
    for (const char* step : {"zoom in", "zoom out", "scroll"}) {
        SCOPED_TRACE(step);
        PaintCounter counter(c);
        const unsigned long drawnBefore = shown.drawn;
        if (std::string(step) == "zoom in")
            c->ZoomIn();
        else if (std::string(step) == "zoom out")
            c->ZoomOut();
        else
            c->Scroll(3, 4);
        RunFor(1500);
        EXPECT_GE(counter.paints, 1);
        EXPECT_GE(shown.drawn - drawnBefore, 1u);
        EXPECT_LE(shown.drawn - drawnBefore, 2u);
        ExpectShownAsPainted(c);
    }
}

// Far out, the window's paints come from the picture of the model kept between paints: after a
// zoom step (the last picture scaled, then the new one), a scroll, and a repaint of an unchanged
// view (a click that changed nothing), the window shows the whole model, not the frame copied
// through the view's zoom.
TEST_F(FrameRateWindow, FarOutEveryPaintShowsTheModel) {
    frame->Show();
    ASSERT_TRUE(RunUntil([&] { return frame->IsShownOnScreen(); }, 3000));
    PlexaraCanvas* c = Canvas();
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 40; ++col)
            c->AddHexagon(150 + col * 173 + (row % 2) * 86, 150 + row * 151)->text = "idea";
    ASSERT_GE(c->Shapes().size(), PaintPicture::kPreviewObjects);
    c->SetZoom(0.1);
    c->Refresh();
    RunFor(1500);
    ASSERT_TRUE(c->paintPicture);
    for (const char* step : {"repaint", "zoom in", "zoom out", "scroll", "repaint again"}) {
        SCOPED_TRACE(step);
        if (std::string(step) == "zoom in")
            c->ZoomIn();
        else if (std::string(step) == "zoom out")
            c->ZoomOut();
        else if (std::string(step) == "scroll")
            c->Scroll(3, 4);
        else
            c->Refresh();
        RunFor(1500);
        EXPECT_LT(c->Zoom(), PlexaraCanvas::kPictureZoom);
        ExpectShownAsPainted(c);
    }
}

// ---------------------------------------------------------------------------------------------
// The window's shortcuts look like drawing every object afresh

TEST(FrameRatePaint, FarOutBatchesLookLikeEachShapeDrawnAlone) {
    CanvasWindow w;
    PlexaraCanvas* c = w.canvas;
    FillMixedModel(c, 30, 24, 230);
    c->ShowNumbers(true);
    for (double zoom : {0.05, 0.1, 0.25, 0.6}) {
        SCOPED_TRACE(zoom);
        c->SetZoom(zoom);
        c->Scroll(0, 0);
        const unsigned long copiedBefore =
            c->screenPaintCache ? c->screenPaintCache->stamps.copied : 0;
        const wxImage window = Paint(c, true), direct = Paint(c, false);
        EXPECT_EQ(DifferentPixels(window, direct), 0);
        // Shapes a few pixels wide are copied from their look's cells, larger ones batched.
        const unsigned long copied = c->screenPaintCache->stamps.copied - copiedBefore;
        if (zoom <= 0.1)
            EXPECT_GT(copied, 300u);
        else
            EXPECT_EQ(copied, 0u);
        // Something was drawn: the batches are not empty.
        wxImage white(window.GetSize());
        white.SetRGB(wxRect(window.GetSize()), 255, 255, 255);
        EXPECT_GT(DifferentPixels(window, white), 1000);
    }
}

TEST(FrameRatePaint, ZoomStepShowsTheLastPictureScaledThenTheNewOne) {
    CanvasWindow w(wxSize(800, 600));
    PlexaraCanvas* c = w.canvas;
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 40; ++col)
            c->AddHexagon(150 + col * 173 + (row % 2) * 86, 150 + row * 151)->text = "idea";
    ASSERT_GE(c->Shapes().size(), PaintPicture::kPreviewObjects);
    c->SetZoom(0.08);
    c->Refresh();
    c->Update();
    RunFor(300);
    const wxImage before = Paint(c, true);

    PaintCounter counter(c);
    c->SetZoom(0.1);
    c->Refresh();
    c->Update();  // the first paint: the old picture, scaled
    EXPECT_EQ(counter.paints, 1);
    RunUntil([&] { return counter.paints >= 2; }, 2000);
    RunFor(300);
    // Then the full paint follows by itself, and no more.
    EXPECT_EQ(counter.paints, 2);
    // The second paint drew the picture of the new view: there is nothing left to preview, and
    // it shows what drawing every object afresh shows.
    const wxSize size = c->GetClientSize();
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        c->DoPrepareDC(dc);
        EXPECT_FALSE(c->paintPicture->PaintPreview(*c, dc));
    }
    EXPECT_GT(DifferentPixels(before, Paint(c, false)), 0);
}

// A drag step draws the moving hexagon over a picture of the others: every step, at 100 % and
// zoomed, with a second selected shape, looks like the whole model drawn afresh.
class FrameRateDrag : public CanvasWindowTest {};

TEST_F(FrameRateDrag, DragStepsOverThePictureLookLikeDrawingEverything) {
    // Overlapping hexagons, so that the moving one passes over and under others' edges.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 10; ++col)
            canvas->AddHexagon(120 + col * 90, 120 + row * 80)->text = "idea";
    for (double zoom : {1.0, 0.6}) {
        SCOPED_TRACE(zoom);
        canvas->SetZoom(zoom);
        canvas->Scroll(0, 0);
        canvas->Deselect(nullptr);
        Shape* dragged = canvas->Shapes()[23];
        const wxPoint from = dragged->GetCenter();
        Press(from);
        ASSERT_TRUE(canvas->dragging);
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE(i);
            DragTo(from + wxPoint(37 * i, 23 * i));
            EXPECT_EQ(DifferentPixels(Paint(canvas, true, canvas->GetClientSize()),
                                      Paint(canvas, false, canvas->GetClientSize()), 0),
                      0);
        }
        Release(from + wxPoint(148, 92));
        EXPECT_EQ(DifferentPixels(Paint(canvas, true, canvas->GetClientSize()),
                                  Paint(canvas, false, canvas->GetClientSize()), 0),
                  0);
    }
}
