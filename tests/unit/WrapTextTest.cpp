// The greedy word wrap that lays out every shape's text.

#include "model/Shape.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <chrono>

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
        {"     ", 100, ""},                            // spaces only: nothing
        {"one\ntwo three", 100000, "one\ntwo three"},  // a line feed stays inside its word
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapText(dc, c.text, c.width), wxString(c.expected)) << c.text << " @" << c.width;
}

// A word wider than the shape is broken between characters, each piece as wide as fits; and
// however long the text, only the start a shape can show is measured.
TEST(WrapText, BreaksWordsThatDoNotFitAndMeasuresOnlyWhatCanBeShown) {
    wxMemoryDC dc;
    dc.SetFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
    const int width = Width(dc, "incompre");
    for (const wxString& text :
         {wxString("incomprehensibilities"), wxString("a incomprehensibilities b"),
          wxString("short ") + wxString('w', 500) + " end"}) {
        SCOPED_TRACE(text.Left(40).ToStdString());
        const wxString wrapped = WrapText(dc, text, width);
        wxString joined;
        for (const wxString& line : wxSplit(wrapped, '\n', '\0')) {
            EXPECT_FALSE(line.empty());
            EXPECT_LE(Width(dc, line), width) << line;
            joined += line;
        }
        // Nothing lost but the blanks between words.
        joined.Replace(" ", "");
        wxString expected = text;
        expected.Replace(" ", "");
        EXPECT_EQ(joined, expected);
    }
    // Too narrow for any letter: one letter a line, never an endless loop.
    EXPECT_EQ(WrapText(dc, "abc", 1), "a\nb\nc");

    // Five megabytes in one word: the first 10,000 characters, at once.
    const auto start = std::chrono::steady_clock::now();
    const wxString wrapped = WrapText(dc, wxString('m', 5000000), 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    wxString shown = wrapped;
    shown.Replace("\n", "");
    EXPECT_EQ(shown, wxString('m', 10000));
}

// A collapsed cluster's frame is barely wider than its one-word title: the word may reach past
// the text box into the frame's margin, and is broken only when wider than the frame itself.
TEST(WrapText, AWordWithinTheBreakWidthStaysWhole) {
    wxMemoryDC dc;
    dc.SetFont(wxFontInfo(16).Family(wxFONTFAMILY_SWISS).Bold());
    const int word = Width(dc, "Folded");
    struct Case {
        const char* text;
        int width, breakWidth;
        const char* expected;
    };
    const Case cases[] = {
        {"Folded", word - 3, word, "Folded"},
        {"Folded", word - 3, word + 5, "Folded"},
        {"my Folded", word - 3, word + 5, "my\nFolded"},
        {"Folded", word - 3, -1, nullptr},         // no break width: broken at the text box
        {"Folded", word - 3, word - 10, nullptr},  // a smaller break width never narrows the box
    };
    for (const Case& c : cases) {
        const wxString wrapped = WrapText(dc, c.text, c.width, c.breakWidth);
        if (c.expected)
            EXPECT_EQ(wrapped, wxString(c.expected)) << c.text << " @" << c.breakWidth;
        else
            EXPECT_EQ(wrapped.Freq('\n'), 1) << wrapped << " @" << c.breakWidth;
    }
}
