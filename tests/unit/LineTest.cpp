/*
 * Exercises Line with no canvas: its defaults, how close a point must be to count as a hit,
 * moving, cloning, and saving to and loading from an XML node. Two tests draw the line for real,
 * through Render, which paints it on a white bitmap through a wxMemoryDC and a wxGraphicsContext.
 * Each then inspects pixels: the label test counts dark pixels above and below the line, and the
 * grip test uses GripPixels to box the grip outline around the start point.
 */
#include "model/DrawContext.h"
#include "model/Line.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/xml/xml.h>

#include <memory>

namespace {

// Draws `line` alone on a white 400 x 300 bitmap, selected or not.
wxImage Render(Line& line, bool selected = false) {
    // The context only points at this set, so it must stay alive until Draw returns; it is
    // declared here for that reason even when the line is drawn unselected.
    const ObjectSet selection{&line};
    DrawContext ctx;
    if (selected)
        ctx.selection = &selection;
    wxBitmap bitmap(400, 300, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        line.Draw(dc, gc.get(), ctx);
    }
    // The bitmap is taken out of the DC before ConvertToImage reads it.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Bounding box of the pixels that are neither white nor (nearly) pure red, that is of the black
// and grey grip outlines of a selected line.
wxRect GripPixels(const wxImage& image, const wxRect& area) {
    wxRect found;
    bool any = false;
    // GetBottom and GetRight are the last row and column inside the rect, so the strict comparison
    // leaves them out: for wxRect(80, 130, 40, 40), rows 130 to 168 and columns 80 to 118 are
    // scanned.
    for (int y = area.y; y < area.GetBottom(); ++y)
        for (int x = area.x; x < area.GetRight(); ++x) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            // For example, (240, 240, 240) counts as white and (200, 100, 100) as reddish, so both
            // are skipped, while a grey (128, 128, 128) is counted.
            const bool white = r > 230 && g > 230 && b > 230;
            const bool reddish = r > g + 60;
            if (white || reddish)
                continue;
            found = any ? found.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
            any = true;
        }
    // If no pixel qualifies, an empty default rect comes back, and its zero width fails the
    // caller's size checks.
    return found;
}

}  // namespace

TEST(Line, DefaultsWithoutCanvas) {
    Line line(wxPoint(10, 20), wxPoint(30, 40), nullptr);
    EXPECT_EQ(line.ObjName, "LINE");
    EXPECT_EQ(line.lineWidth, 2);
    EXPECT_EQ(line.fillColor, *wxBLACK);
    EXPECT_EQ(line.font.GetPointSize(), 12);
    EXPECT_TRUE(line.text.empty());
    EXPECT_EQ(line.GetBoundingRect(), nullptr);
    EXPECT_FALSE(line.GetRegion().IsOk() && !line.GetRegion().IsEmpty());
}

TEST(Line, HitWithinFiveUnitsOfTheSegment) {
    Line line(wxPoint(100, 100), wxPoint(300, 100), nullptr);
    // The hit tolerance is exactly 5: an offset of 5 is a hit and 6 is not, both beside the
    // segment and past its end.
    EXPECT_TRUE(line.Contains(wxPoint(200, 105)));
    EXPECT_FALSE(line.Contains(wxPoint(200, 106)));
    EXPECT_TRUE(line.Contains(wxPoint(95, 100)));  // beyond an end, within reach of it
    EXPECT_FALSE(line.Contains(wxPoint(94, 100)));
    Line dot(wxPoint(50, 50), wxPoint(50, 50), nullptr);
    // A line of zero length is not hit, not even at its own point.
    EXPECT_FALSE(dot.Contains(wxPoint(50, 50)));
}

TEST(Line, MoveShiftsBothEndsOnly) {
    Line line(wxPoint(100, 100), wxPoint(300, 150), nullptr);
    const wxRect before = line.rect;
    line.Move(wxPoint(7, -3));
    EXPECT_EQ(line.start, wxPoint(107, 97));
    EXPECT_EQ(line.end, wxPoint(307, 147));
    EXPECT_EQ(line.rect, before);
}

TEST(Line, CloneCopiesEndsAndWidth) {
    Line line(wxPoint(1, 2), wxPoint(3, 4), nullptr);
    line.lineWidth = 7;
    line.text = "label";
    std::unique_ptr<Shape> copy(line.Clone());
    Line* clone = dynamic_cast<Line*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->start, wxPoint(1, 2));
    EXPECT_EQ(clone->end, wxPoint(3, 4));
    EXPECT_EQ(clone->lineWidth, 7);
    EXPECT_EQ(clone->text, "label");
    EXPECT_TRUE(clone->arrows.empty());
}

TEST(Line, SaveWritesItsOwnAttributesAndLoadReadsThemBack) {
    Line line(wxPoint(10, 20), wxPoint(-30, 40), nullptr);
    line.lineWidth = 5;
    line.fillColor = wxColour(255, 128, 0);
    line.text = "a & b";
    wxXmlNode node(wxXML_ELEMENT_NODE, "Shape");
    line.Save(&node);
    std::vector<wxString> names;
    for (wxXmlAttribute* a = node.GetAttributes(); a; a = a->GetNext())
        names.push_back(a->GetName());
    // The order is compared as well, so reordering or adding attributes in Save fails this test.
    const std::vector<wxString> expected = {"ObjName", "style",     "startX",    "startY", "endX",
                                            "endY",    "lineWidth", "fillColor", "text"};
    EXPECT_EQ(names, expected);
    // The colour is written as #RRGGBB in upper case: 255, 128, 0 gives FF, 80, 00.
    EXPECT_EQ(node.GetAttribute("fillColor"), "#FF8000");
    EXPECT_EQ(node.GetAttribute("endX"), "-30");

    Line read(wxPoint(0, 0), wxPoint(0, 0), nullptr);
    read.Load(&node);
    EXPECT_EQ(read.start, wxPoint(10, 20));
    EXPECT_EQ(read.end, wxPoint(-30, 40));
    EXPECT_EQ(read.lineWidth, 5);
    EXPECT_EQ(read.fillColor, wxColour(255, 128, 0));
    EXPECT_EQ(read.text, "a & b");

    // A stored line without colour or width is black and 1 wide.
    wxXmlNode bare(wxXML_ELEMENT_NODE, "Shape");
    bare.AddAttribute("ObjName", "LINE");
    // Loading into the line that already holds width 5 and orange shows that missing attributes
    // reset to defaults rather than keeping the old values.
    read.Load(&bare);
    EXPECT_EQ(read.lineWidth, 1);
    EXPECT_EQ(read.fillColor, *wxBLACK);
}

TEST(Line, LabelReadsTheSameWayUpWhicheverWayTheLineWasDrawn) {
    Line rightward(wxPoint(100, 150), wxPoint(300, 150), nullptr);
    Line leftward(wxPoint(300, 150), wxPoint(100, 150), nullptr);
    rightward.text = leftward.text = "Upright";
    const wxImage a = Render(rightward), b = Render(leftward);
    // Dark pixels of the label: above the line only (a label turned upside down would sit below
    // it), and in the same place both ways.
    auto ink = [](const wxImage& image, int top, int bottom) {
        wxRect box;
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) < 128) {
                    box = count++ ? box.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
                }
        return std::make_pair(count, box);
    };
    // Rows 146 to 154 lie around y 150, where the line itself is drawn, so they are left out of
    // both counts.
    const auto aboveA = ink(a, 0, 146), aboveB = ink(b, 0, 146);
    EXPECT_GT(aboveA.first, 30);
    // The tolerance is a tenth of the first count.
    EXPECT_NEAR(aboveA.first, aboveB.first, aboveA.first / 10);
    EXPECT_NEAR(aboveA.second.x, aboveB.second.x, 1);
    EXPECT_NEAR(aboveA.second.y, aboveB.second.y, 1);
    EXPECT_NEAR(aboveA.second.width, aboveB.second.width, 1);
    EXPECT_NEAR(aboveA.second.height, aboveB.second.height, 1);
    EXPECT_EQ(ink(a, 155, 300).first, 0);
    EXPECT_EQ(ink(b, 155, 300).first, 0);
}

TEST(Line, SelectedLineShowsGripsSizedByItsWidth) {
    struct Case {
        int width, grip;
    };
    for (const Case& c : {Case{1, 6}, Case{5, 10}}) {
        Line line(wxPoint(100, 150), wxPoint(300, 150), nullptr);
        line.lineWidth = c.width;
        EXPECT_EQ(line.GripSize(), c.grip);
        const wxImage image = Render(line, true);
        // The grip's black outline, 2 wide, is centred on the square's edges.
        const wxRect grip = GripPixels(image, wxRect(80, 130, 40, 40));
        // A 2-wide outline centred on the square's edges adds 1 on each side, so a grip of 6 gives
        // a box about 8 wide.
        EXPECT_NEAR(grip.width, c.grip + 2, 1) << "width " << c.width;
        EXPECT_NEAR(grip.height, c.grip + 2, 1) << "width " << c.width;
        EXPECT_NEAR(grip.x + grip.width / 2.0, 100, 1);
        EXPECT_NEAR(grip.y + grip.height / 2.0, 150, 1);
    }
}
