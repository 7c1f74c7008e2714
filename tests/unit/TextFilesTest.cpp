// Plain text in and out of models: how imported bytes become text and lines, and how a model
// becomes an outline.

#include "frame/TextFiles.h"

#include "shapes/Cluster.h"
#include "shapes/Hex.h"
#include "shapes/Shape.h"
#include "shapes/Title.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

wxString FromCodePoints(std::initializer_list<char32_t> points) {
    std::wstring s;
    for (char32_t c : points)
        s.push_back(static_cast<wchar_t>(c));
    return wxString(s.data(), s.size());
}

std::vector<wxString> Lines(const wxString& text) {
    const wxArrayString lines = SplitLines(text);
    return std::vector<wxString>(lines.begin(), lines.end());
}

}  // namespace

TEST(DecodeText, HonoursByteOrderMarksAndFallsBackToLatin1) {
    const wxString cafe = FromCodePoints({'c', 'a', 'f', 0xE9});
    const wxString smile = FromCodePoints({'a', 0x1F600, 'b'});
    const wxString bad = FromCodePoints({'a', 0xFFFD, 'b'});
    struct Case {
        const char* name;
        std::string bytes;
        wxString text;
    } cases[] = {
        {"empty", "", ""},
        {"UTF-8", "caf\xC3\xA9", cafe},
        {"UTF-8, four bytes",
         "a\xF0\x9F\x98\x80"
         "b",
         smile},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         cafe},
        {"Latin-1", "caf\xE9", cafe},
        {"Latin-1 after a UTF-8 mark",
         "\xEF\xBB\xBF"
         "caf\xE9",
         cafe},
        // Bytes that look like UTF-8 but are not: the whole text is Latin-1, nothing is lost.
        {"overlong", "\xC0\xAF", FromCodePoints({0xC0, 0xAF})},
        {"encoded surrogate", "\xED\xA0\x80", FromCodePoints({0xED, 0xA0, 0x80})},
        {"cut at the end", "ab\xC3", FromCodePoints({'a', 'b', 0xC3})},
        {"above U+10FFFF", "\xF4\x90\x80\x80", FromCodePoints({0xF4, 0x90, 0x80, 0x80})},
        {"UTF-16 LE",
         std::string("\xFF\xFE"
                     "c\0a\0f\0\xE9\0",
                     10),
         cafe},
        {"UTF-16 BE", std::string("\xFE\xFF\0c\0a\0f\0\xE9", 10), cafe},
        {"UTF-16 LE pair",
         std::string("\xFF\xFE"
                     "a\0\x3D\xD8\x00\xDE"
                     "b\0",
                     10),
         smile},
        {"UTF-16 lone surrogate",
         std::string("\xFF\xFE"
                     "a\0\x3D\xD8"
                     "b\0",
                     8),
         bad},
        {"UTF-16 odd byte", std::string("\xFE\xFF\0a\0b\0", 7), FromCodePoints({'a', 'b', 0xFFFD})},
        {"UTF-32 LE",
         std::string("\xFF\xFE\0\0"
                     "a\0\0\0\x00\xF6\x01\0"
                     "b\0\0\0",
                     16),
         smile},
        {"UTF-32 BE", std::string("\0\0\xFE\xFF\0\0\0a\0\x01\xF6\x00\0\0\0b", 16), smile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeText(c.bytes.data(), c.bytes.size()), c.text) << c.name;
}

TEST(SplitLines, EveryLineEndEndsALineAndLinesStayAsTheyAre) {
    using L = std::vector<wxString>;
    struct Case {
        const char* text;
        L lines;
    } cases[] = {
        {"", L{}},
        {"one", L{"one"}},
        {"a\nb\n", L{"a", "b"}},
        {"a\r\nb\r\n", L{"a", "b"}},
        {"a\rb\rc", L{"a", "b", "c"}},
        {"a\n\n   \nb", L{"a", "", "   ", "b"}},
        {"a\r\r\nb", L{"a", "", "b"}},
        {"a\n\rb", L{"a", "", "b"}},
        {"\r\n", L{""}},
        {" lead\ttab ", L{" lead\ttab "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text), c.lines) << c.text;
}

TEST(ModelOutline, ClustersWithTheirMembersThenFreeShapes) {
    // Objects without a canvas: the outline reads their texts and lists only.
    auto shape = [](const char* text) {
        Shape* s = new Shape(wxPoint(0, 0), 0, nullptr);
        s->text = wxString::FromUTF8(text);
        return s;
    };
    auto cluster = [](const char* text, std::vector<Shape*> members) {
        auto c = std::make_unique<Cluster>(wxPoint(0, 0), 2);
        c->text = text;
        for (Shape* m : members) {
            m->IsClustered = true;
            m->cluster = c.get();
            c->members.push_back(m);
        }
        return c;
    };
    std::unique_ptr<Cluster> first = cluster("Trip", {shape("train"), shape("hôtel")});
    std::unique_ptr<Cluster> hidden = cluster("Hidden", {shape("inside")});
    hidden->Collapse();
    std::unique_ptr<Cluster> none = cluster("", {});
    std::unique_ptr<Shape> hex(new Hex(wxPoint(200, 200), 0, nullptr));
    hex->text = "free";
    std::unique_ptr<Shape> title(new Title("Theme", wxPoint(10, 10), nullptr));
    std::unique_ptr<Shape> blank(shape(""));
    std::unique_ptr<Shape> twoLines(shape("two\nlines"));

    const std::vector<Cluster*> clusters = {first.get(), nullptr, hidden.get(), none.get()};
    const std::vector<Shape*> shapes = {hex.get(), title.get(), nullptr, blank.get(),
                                        twoLines.get()};
    EXPECT_EQ(ModelOutline(shapes, clusters),
              wxString::FromUTF8("\tTrip\n\t\ttrain\n\t\thôtel\n\tHidden\n\t\tinside\n\t\n"
                                 "\tfree\n\tTheme\n\t\n\ttwo\nlines\n"));
    EXPECT_EQ(ModelOutline({hex.get()}, {}, "\r\n"), "\tfree\r\n");
    EXPECT_EQ(ModelOutline({}, {}), "");
}

TEST(EncodeUtf8, WritesEveryCharacterAndReplacesWhatCannotBeEncoded) {
    EXPECT_EQ(EncodeUtf8(FromCodePoints({'a', 0xE9, 0x20AC, 0x1F600})),
              "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // A lone surrogate would make the toolkit's own conversion give up on the whole text.
    EXPECT_EQ(EncodeUtf8(FromCodePoints({'a', 0xD800, 'b'})),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(EncodeUtf8(""), "");
}
