// The main window as it starts: title, size, status bar, first model page.

#include "canvas/PlexaraCanvas.h"
#include "frame/PlexaraFrame.h"

#include <gtest/gtest.h>

namespace {

// Fixture that gives each test a fresh frame: it is shown on construction so that its layout and
// sizing run as they would for a user, and it is closed with Destroy rather than delete, as
// wxWidgets requires for top-level windows, which are deleted later once pending events are
// handled.
struct MainWindow {
    PlexaraFrame* frame = new PlexaraFrame();
    MainWindow() { frame->Show(); }
    ~MainWindow() { frame->Destroy(); }
};

}  // namespace

TEST(MainWindow, StartsWithOneNewModelPage) {
    MainWindow w;
    PlexaraFrame* f = w.frame;
    EXPECT_EQ(f->GetTitle(), "PlexaraPro");
    // The size is compared in DIP-scaled pixels, so the check holds on high-DPI displays: at 150%
    // scaling the expected size becomes 1800 by 1350.
    EXPECT_EQ(f->GetSize(), f->FromDIP(wxSize(1200, 900)));
    ASSERT_NE(f->statusBar, nullptr);
    EXPECT_EQ(f->statusBar->GetFieldsCount(), 3);
    EXPECT_EQ(f->statusBar->GetStatusText(0), "Ready");
    EXPECT_EQ(f->statusBar->GetStatusText(1), "State : OK");
    EXPECT_EQ(f->statusBar->GetStatusText(2), "Zoom level : 100%");
    EXPECT_EQ(f->statusBar->GetName(), "ID_STATUSBAR");
    ASSERT_EQ(f->notebook->GetPageCount(), 1u);
    EXPECT_EQ(f->notebook->GetPageText(0), "Plexara Model  1");  // the blank flag adds a blank
    EXPECT_EQ(f->notebook->GetPageToolTip(0), "New Plexara Model");
    PlexaraCanvas* canvas = f->SelectedCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Host(), f);
    EXPECT_EQ(canvas->GetName(), "panel");
    EXPECT_EQ(f->CurrentMode(), 6008);
    // The next caption numbers on from the first page, so the second model would be "Plexara Model
    // 2".
    EXPECT_EQ(f->NextModelCaption(), "Plexara Model  2");
}

TEST(MainWindow, CanvasTakesTheFramesDefaults) {
    MainWindow w;
    PlexaraFrame* f = w.frame;
    f->SetShapeFillColour(wxColour(10, 20, 30));
    f->SetTitleFontSize(33);
    PlexaraCanvas* canvas = f->CreateCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->NewObjects().fill, wxColour(10, 20, 30));
    EXPECT_EQ(canvas->NewObjects().titleFontSize, 33);
    f->AddModelPage(canvas, "other");
    EXPECT_EQ(f->SelectedCanvas(), canvas);
    // Index 1 is the page just added by AddModelPage, beside the starting page at index 0.
    EXPECT_EQ(f->notebook->GetPageToolTip(1), "");  // only the first page has the tooltip
}

TEST(MainWindow, ZoomTextFollowsTheSelectedPage) {
    MainWindow w;
    PlexaraFrame* f = w.frame;
    PlexaraCanvas* first = f->SelectedCanvas();
    PlexaraCanvas* second = f->CreateCanvas();
    f->AddModelPage(second, "second");
    // Switching away from page 1 and then back to it makes the frame handle a page change to page
    // 1, which picks up its zoom of 1.44 (shown as 144%) and its solid fill.
    second->SetZoom(1.44);
    second->GetModel().SetSolidFill(true);
    f->notebook->SetSelection(0);
    f->notebook->SetSelection(1);
    EXPECT_EQ(f->statusBar->GetStatusText(2), "Zoom level : 144%");
    EXPECT_TRUE(f->solidColor);
    // The zoom field follows the canvas that last zoomed, even an unselected one: one ZoomIn step
    // on the first page, which is at 100%, shows 120% while page 1 stays selected.
    first->ZoomIn();
    EXPECT_EQ(f->statusBar->GetStatusText(2), "Zoom level : 120%");
}

TEST(MainWindow, NarrowFrameHidesTheRibbon) {
    MainWindow w;
    PlexaraFrame* f = w.frame;
    // The events go through the frame's own handler: at a width of 150 the ribbon is hidden, and
    // at 800 it is shown again.
    wxSizeEvent narrow(wxSize(150, 600));
    f->ProcessWindowEvent(narrow);
    EXPECT_FALSE(f->ribbon->IsShown());
    wxSizeEvent wide(wxSize(800, 600));
    f->ProcessWindowEvent(wide);
    EXPECT_TRUE(f->ribbon->IsShown());
}
