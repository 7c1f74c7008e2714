// The greedy word wrap that lays out every shape's text.

#include "shapes/Shape.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

namespace {

int Width(wxDC& dc, const wxString& s) {
    return dc.GetTextExtent(s).x;
}

}  // namespace

TEST(WrapText, Rules) {
    wxMemoryDC dc;
    dc.SetFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
    const int two = Width(dc, "alpha beta");  // exactly fits "alpha beta"

    struct Case {
        const char* text;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {"alpha beta gamma", two, "alpha beta\ngamma"},
        {"  alpha   beta  ", two, "alpha beta"},  // runs of spaces act as one, ends vanish
        {"alpha beta", two - 1, "alpha\nbeta"},   // one pixel short breaks the line
        {"", 100, ""},
        {"     ", 100, ""},  // spaces only: nothing
        {"incomprehensibilities", 5,
         "incomprehensibilities"},  // too wide: alone, no empty line first
        {"a incomprehensibilities b", 5, "a\nincomprehensibilities\nb"},
        {"one\ntwo three", 100000, "one\ntwo three"},  // a line feed stays inside its word
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapText(dc, c.text, c.width), wxString(c.expected)) << c.text << " @" << c.width;
}
