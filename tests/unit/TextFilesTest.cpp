// Plain text in and out of models: how imported bytes become text and lines, and how a model
// becomes an outline.

#include "model/TextFiles.h"
#include "services/BoundedRead.h"

#include "services/TextClean.h"

#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"
#include "model/Title.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds a wxString from code points via std::wstring, one wchar_t per point, which lets a test
// spell out characters such as a lone surrogate or a value past U+10FFFF that no valid UTF-8
// literal can carry.
wxString FromCodePoints(std::initializer_list<char32_t> points) {
    std::wstring s;
    for (char32_t c : points)
        s.push_back(static_cast<wchar_t>(c));
    // Passing the length as well as the data keeps an embedded zero code point, which a C-string
    // constructor would treat as the end.
    return wxString(s.data(), s.size());
}

// Copies SplitLines' wxArrayString into a std::vector so a whole result can be compared in one
// EXPECT_EQ against a braced list.
std::vector<wxString> Lines(const wxString& text) {
    const wxArrayString lines = SplitLines(text);
    return std::vector<wxString>(lines.begin(), lines.end());
}

}  // namespace

// Each case pairs raw bytes with the exact text DecodeText must return; where the bytes hold
// zeros, the std::string is built with an explicit length so the literal is not cut at the first
// NUL.
TEST(DecodeText, HonoursByteOrderMarksAndFallsBackToLatin1) {
    const wxString cafe = FromCodePoints({'c', 'a', 'f', 0xE9});
    const wxString smile = FromCodePoints({'a', 0x1F600, 'b'});
    // Expected for the UTF-16 lone-surrogate case: the unpaired half becomes U+FFFD while its
    // neighbours survive.
    const wxString bad = FromCodePoints({'a', 0xFFFD, 'b'});
    // The name is streamed on failure, so a broken case is identified without counting its
    // position in the list.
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
        // Without a mark, UTF-16 shows by its zero bytes, in either order.
        {"UTF-16 LE without a mark", std::string("c\0a\0f\0\xE9\0\n\0", 10), cafe + "\n"},
        {"UTF-16 BE without a mark", std::string("\0c\0a\0f\0\xE9", 8), cafe},
        {"a stray NUL in UTF-8", std::string("caf\xC3\xA9 and more\0 text", 20),
         cafe + wxString(" and more") + wxUniChar(0) + " text"},
    };
    // Data and size are passed separately, so embedded zero bytes reach DecodeText instead of
    // ending the input.
    for (const Case& c : cases)
        EXPECT_EQ(DecodeText(c.bytes.data(), c.bytes.size()), c.text) << c.name;
}

// The cases pin down that a final line end adds no empty line, CR LF counts as one end, while a
// lone CR, or LF followed by CR, ends two lines; spaces and tabs inside a line are kept.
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

// The shapes are created with a null canvas, so ModelOutline must manage with only their text and
// their cluster links.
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
            // The membership is wired by hand on both sides, flag, back pointer and member list,
            // since no canvas is present to do it.
            m->IsClustered = true;
            m->cluster = c.get();
            c->members.push_back(m);
        }
        return c;
    };
    std::unique_ptr<Cluster> first = cluster("Trip", {shape("train"), shape("hôtel")});
    std::unique_ptr<Cluster> hidden = cluster("Hidden", {shape("inside")});
    // The expected outline still lists "inside" under "Hidden", so a collapsed cluster's members
    // are written as well.
    hidden->Collapse();
    // A cluster with empty text and no members still yields a line of one tab.
    std::unique_ptr<Cluster> none = cluster("", {});
    std::unique_ptr<Shape> hex(new Hex(wxPoint(200, 200), 0, nullptr));
    hex->text = "free";
    std::unique_ptr<Shape> title(new Title("Theme", wxPoint(10, 10), nullptr));
    std::unique_ptr<Shape> blank(shape(""));
    std::unique_ptr<Shape> twoLines(shape("two\nlines"));

    // The null entries in both lists produce no line in the expected result.
    const std::vector<Cluster*> clusters = {first.get(), nullptr, hidden.get(), none.get()};
    const std::vector<Shape*> shapes = {hex.get(), title.get(), nullptr, blank.get(),
                                        twoLines.get()};
    // Clusters come first at one tab with their members at two, then free shapes at one tab in
    // list order; an empty text gives a lone tab, and a line feed inside a text is written
    // unchanged, so "lines" starts at column zero.
    EXPECT_EQ(ModelOutline(shapes, clusters),
              wxString::FromUTF8("\tTrip\n\t\ttrain\n\t\thôtel\n\tHidden\n\t\tinside\n\t\n"
                                 "\tfree\n\tTheme\n\t\n\ttwo\nlines\n"));
    // The third argument replaces the line end written after each entry.
    EXPECT_EQ(ModelOutline({hex.get()}, {}, "\r\n"), "\tfree\r\n");
    // With nothing to list the result is empty, without even a line end.
    EXPECT_EQ(ModelOutline({}, {}), "");
}

TEST(EncodeUtf8, WritesEveryCharacterAndReplacesWhatCannotBeEncoded) {
    // One code point for each UTF-8 length from one to four bytes.
    EXPECT_EQ(EncodeUtf8(FromCodePoints({'a', 0xE9, 0x20AC, 0x1F600})),
              "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // A lone surrogate would make the toolkit's own conversion give up on the whole text.
    EXPECT_EQ(EncodeUtf8(FromCodePoints({'a', 0xD800, 'b'})),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(EncodeUtf8(""), "");
}

// Tab, CR and LF stay while other controls and DEL are removed one character at a time ("[0m"
// survives its escape), non-characters are dropped, and a lone surrogate or a value beyond
// U+10FFFF becomes U+FFFD instead of vanishing.
TEST(CleanText, KeepsOnlyWhatAModelFileCanHold) {
    struct Case {
        const char* name;
        wxString given, kept;
    } cases[] = {
        {"plain", "plain text", "plain text"},
        {"tabs and line ends stay", "a\tb\r\nc", "a\tb\r\nc"},
        {"NULs and controls go", wxString("a") + wxUniChar(0) + "b\x01\x1b[0m\x7f" + "c", "ab[0mc"},
        {"non-characters go", FromCodePoints({'a', 0xFFFE, 0xFFFF, 'b'}), "ab"},
        {"lone surrogate replaced", FromCodePoints({'a', 0xD800, 'b'}),
         FromCodePoints({'a', 0xFFFD, 'b'})},
        {"beyond Unicode replaced", FromCodePoints({'a', 0x110000}), FromCodePoints({'a', 0xFFFD})},
        {"letters of any script stay", FromCodePoints({0xE9, 0x4E2D, 0x1F600}),
         FromCodePoints({0xE9, 0x4E2D, 0x1F600})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanText(c.given), c.kept) << c.name;
}

// Lines are trimmed at both ends and blank ones skipped; a line indented deeper than the last
// unindented-enough entry joins its members, however deep ("deeper" and "\tlast" both land under
// "Title"), while one no deeper, like "\tfree" after "\tPlan", starts a new entry.
TEST(ReadOutline, TrimsSkipsBlanksAndGroupsIndentedLinesUnderTheLineAbove) {
    wxArrayString lines;
    for (const char* line : {"\tPlan", "\t\tfirst  ", "\t\t second", "   ", "", "\tfree", "loose",
                             "Title", "  member", "      deeper", "\tlast"})
        lines.Add(line);
    const std::vector<OutlineEntry> outline = ReadOutline(lines);
    struct Expected {
        const char* text;
        std::vector<wxString> members;
    } expected[] = {
        {"Plan", {"first", "second"}},
        {"free", {}},
        {"loose", {}},
        {"Title", {"member", "deeper", "last"}},
    };
    // ASSERT rather than EXPECT, so the loop below never indexes past the end of expected.
    ASSERT_EQ(outline.size(), std::size(expected));
    for (size_t i = 0; i < outline.size(); ++i) {
        EXPECT_EQ(outline[i].text, expected[i].text);
        EXPECT_EQ(std::vector<wxString>(outline[i].members.begin(), outline[i].members.end()),
                  expected[i].members)
            << expected[i].text;
    }
}

// Imports read only regular files, never wait on a pipe and stop at the size cap.
TEST(ReadImportFile, RegularFilesUpToTheCapOnly) {
    // Files are made in a scratch folder; if it cannot be created the test stops before anything
    // else is touched.
    const ScratchFolder scratch("import");
    ASSERT_TRUE(scratch.IsOk());
    const std::string dir = std::string(scratch.path.fn_str());
    // Eight bytes, the size the success case expects.
    std::ofstream(dir + "/ideas.txt") << "one\ntwo\n";
    // Twice the cap set below, so the read must report TooLarge.
    std::ofstream(dir + "/big.txt") << std::string(2048, 'x');
    // A named pipe with no writer: under POSIX a blocking open for reading would wait for a
    // writer, so this case checks the file is refused before it is opened that way.
    ASSERT_EQ(mkfifo((dir + "/pipe.txt").c_str(), 0600), 0);
    // maxImportBytes is global state; it is lowered for the test and restored at the end, and no
    // ASSERT lies between, so the restore is always reached.
    const size_t cap = maxImportBytes;
    maxImportBytes = 1024;
    struct Case {
        std::string path;
        ImportRead result;
        size_t size;
    } cases[] = {
        {dir + "/ideas.txt", ImportRead::Read, 8},
        {dir + "/big.txt", ImportRead::TooLarge, 0},
        {dir + "/pipe.txt", ImportRead::NotAFile, 0},  // no writer: must not wait for one
        {dir, ImportRead::NotAFile, 0},
        {"/dev/zero", ImportRead::NotAFile, 0},
        {dir + "/missing.txt", ImportRead::CannotOpen, 0},
    };
    for (const Case& c : cases) {
        // Pre-filled so the test shows the output is replaced on every outcome: emptied on
        // failure, exactly the file's bytes on success.
        std::string bytes = "left over";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ReadImportFile(wxString(c.path), bytes), c.result) << c.path;
        // The two-second bound catches a read that blocks on the pipe or spins on the device.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.path;
        EXPECT_EQ(bytes.size(), c.size) << c.path;
    }
    maxImportBytes = cap;
}
