// The outline formats without any window: hand-written files of each format read as the tree
// they hold, hostile or foreign files refused with a reason, and what the writers write read
// back the same.

#include "model/Outline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads the whole fixture in binary mode, so the readers get every byte, line endings included,
// just as they are stored on disk.
std::string Fixture(const char* name) {
    std::ifstream in(std::string(PLEXARA_FIXTURES) + "/maps/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The tree as one line per node: indentation, text, then note and link when there are any.
void Describe(const std::vector<OutlineNode>& nodes, int depth, std::string& out) {
    // Each node becomes one line, pre-order: two spaces per level, the text, the note in braces
    // and the link in angle brackets. A note keeps its own newlines, so a two-line note spans two
    // lines of the result, as the expected strings below show.
    for (const OutlineNode& n : nodes) {
        out += std::string(2 * depth, ' ') + n.text.utf8_string();
        if (!n.note.empty())
            out += " {" + n.note.utf8_string() + "}";
        if (!n.link.empty())
            out += " <" + n.link.utf8_string() + ">";
        out += "\n";
        Describe(n.children, depth + 1, out);
    }
}

// Only the tree is described; the title and the mind map's arrows are checked on their own.
std::string Describe(const Outline& outline) {
    std::string out;
    Describe(outline.roots, 0, out);
    return out;
}

TEST(OutlineFormats, HandWrittenFilesReadAsTheTreeTheyHold) {
    Outline opml;
    wxString error;
    ASSERT_TRUE(ReadOpml(Fixture("ideas.opml"), opml, error)) << error;
    // OPML keeps the title apart from the tree, so the top-level outlines are the roots.
    EXPECT_EQ(opml.title, "Garden plans");
    EXPECT_EQ(Describe(opml),
              "Vegetables {Raised beds only}\n"
              "  Tomatoes\n"
              "  Beans\n"
              "    Runner beans {Sow in May\nNet against birds}\n"
              "  Herbs & salads <https://example.com/herbs?a=1&b=2>\n"
              "Buy a water butt <https://example.com/butt>\n"
              "Compost {Turn monthly}\n");

    Outline md;
    // The same plan written as Markdown reads its top heading as a root node, so every item sits
    // one level deeper than in the OPML, and the items under Chores stay its children.
    ASSERT_TRUE(ReadMarkdown(Fixture("ideas.md"), md, error)) << error;
    EXPECT_EQ(Describe(md),
              "Garden plans\n"
              "  Vegetables {Raised beds only}\n"
              "    Tomatoes\n"
              "    Beans\n"
              "      Runner beans {Sow in May\nNet against birds}\n"
              "    Herbs & salads <https://example.com/herbs?a=1&b=2>\n"
              "  Chores\n"
              "    Buy a water butt <https://example.com/butt>\n"
              "    Compost {Turn monthly}\n"
              "    Ideas *with* escapes\non two lines\n");

    Outline mm;
    // The mind map's root is a node with its own note, and a link may be a relative path.
    ASSERT_TRUE(ReadMindMap(Fixture("ideas.mm"), mm, error)) << error;
    EXPECT_EQ(Describe(mm),
              "Garden plans {What to grow\nand where}\n"
              "  Vegetables\n"
              "    Tomatoes\n"
              "    Beans\n"
              "      Runner beans {Sow in May\nNet against birds}\n"
              "  Buy a water butt <https://example.com/butt>\n"
              "  Compost\n"
              "  Plans <plans/garden.pxm>\n");
    // An arrow is a pair of node ids, from and to, in the order the file gives them.
    ASSERT_EQ(mm.arrows.size(), 1u);
    EXPECT_EQ(mm.arrows[0].first, "ID_butt");
    EXPECT_EQ(mm.arrows[0].second, "ID_compost");
}

TEST(OutlineFormats, ForeignAndHostileFilesAreRefusedWithAReason) {
    // Five thousand nested outlines, well-formed and closed, so that only the depth limit can
    // refuse the file.
    const std::string deep = [] {
        std::string s = "<opml version=\"2.0\"><body>";
        for (int i = 0; i < 5000; ++i)
            s += "<outline text=\"x\">";
        for (int i = 0; i < 5000; ++i)
            s += "</outline>";
        return s + "</body></opml>";
    }();
    struct Case {
        const char* what;
        MapFormat format;
        std::string bytes;
        const char* error;
    };
    // Each case must fail, give an error containing the expected words, and leave no roots behind.
    const Case cases[] = {
        {"entity expansion", MapFormat::Opml, Fixture("doctype.opml"), "document type"},
        {"external entity", MapFormat::MindMap, Fixture("external.mm"), "document type"},
        {"a model file named .opml", MapFormat::Opml, Fixture("model-not-opml.opml"),
         "not an OPML file"},
        {"an outline named .mm", MapFormat::MindMap, Fixture("ideas.opml"), "not a mind map"},
        {"a mind map named .opml", MapFormat::Opml, Fixture("ideas.mm"), "not an OPML file"},
        {"not XML", MapFormat::MindMap, "# just markdown", "not a mind map"},
        {"cut short", MapFormat::Opml, "<opml><body><outline text=\"a\">", "well-formed"},
        {"undefined entity", MapFormat::Opml, "<opml><body><outline text=\"&x;\"/></body></opml>",
         "well-formed"},
        {"nested beyond any outline", MapFormat::Opml, deep, "nested too deeply"},
        {"text without items", MapFormat::Markdown, Fixture("plain.md"), "no headings or list"},
        {"binary", MapFormat::Markdown, std::string("- a\0b", 5), "not a text file"},
        {"no format", MapFormat::None, "- a", "Only OPML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outline outline;
        wxString error;
        EXPECT_FALSE(ReadOutline(c.format, c.bytes, outline, error));
        EXPECT_NE(error.find(c.error), wxString::npos) << error;
        // A refused read leaves the outline untouched, not partly filled.
        EXPECT_TRUE(outline.roots.empty());
    }
}

// Item i is indented by i spaces, so each line asks to nest one level under the line before, 3000
// levels in all.
TEST(OutlineFormats, MarkdownNestedBeyondTheLimitFlattensInsteadOfRecursing) {
    std::string md;
    for (int i = 0; i < 3000; ++i)
        md += std::string(static_cast<size_t>(i), ' ') + "- item\n";
    Outline outline;
    wxString error;
    ASSERT_TRUE(ReadMarkdown(md, outline, error)) << error;
    // Every item is kept; only the nesting beyond the limit is flattened.
    EXPECT_EQ(outline.CountNodes(), 3000u);
    // Walks the chain of first children and counts the steps taken; this is the deepest nesting
    // the reader built.
    int depth = 0;
    for (const OutlineNode* n = &outline.roots.front(); !n->children.empty();
         n = &n->children.front())
        ++depth;
    EXPECT_LT(depth, kMaxOutlineDepth);
}

// Texts that each format must carry through its own syntax.
Outline AwkwardOutline() {
    // The texts hold each format's markup characters, newlines, lines that look like items,
    // headings and quotes, and a link with spaces, brackets and ampersands, none of which may
    // change the tree.
    Outline o;
    o.title = "Tricky <map> & co";
    OutlineNode a;
    a.text =
        wxString::FromUTF8("Brackets [x] *stars* _under_ `tick` \\ back <br> & \"quotes\" é ✓");
    a.note = "First line\n\nafter a blank\n- looks like an item\n# looks like a heading";
    a.link = "https://example.com/a b(c)?q=<1>&r=2";
    OutlineNode b;
    b.text = "Two\nlines";
    b.link = "notes/file.pxm";
    OutlineNode c;
    c.text = "1. numbered-looking";
    c.note = "> quoted";
    b.children.push_back(c);
    a.children.push_back(b);
    o.roots.push_back(a);
    OutlineNode d;
    d.text = "Plain";
    o.roots.push_back(d);
    return o;
}

TEST(OutlineFormats, WhatEachWriterWritesReadsBackTheSame) {
    const Outline original = AwkwardOutline();
    // Only the three formats that can be written are tried; None has no writer.
    for (MapFormat format : {MapFormat::Opml, MapFormat::Markdown, MapFormat::MindMap}) {
        // The format's number names the failing round in the test output.
        SCOPED_TRACE(static_cast<int>(format));
        const std::string bytes = WriteOutline(format, original);
        Outline back;
        wxString error;
        // The written bytes are shown on failure, so a broken escape can be seen.
        ASSERT_TRUE(ReadOutline(format, bytes, back, error)) << error << "\n" << bytes;
        // A mind map has a single root, so the writer wraps the outline's top level in a root
        // named by the title.
        if (format == MapFormat::MindMap) {
            // One root, named by the title, holds the outline's top level.
            ASSERT_EQ(back.roots.size(), 1u);
            EXPECT_EQ(back.roots[0].text, original.title);
            Outline inner;
            inner.roots = back.roots[0].children;
            EXPECT_EQ(Describe(inner), Describe(original)) << bytes;
        } else {
            // The title is not compared here, since Describe leaves it out.
            EXPECT_EQ(Describe(back), Describe(original)) << bytes;
        }
    }
}

TEST(OutlineFormats, MindMapArrowsSurviveWritingAndReading) {
    Outline o;
    OutlineNode root;
    root.text = "root";
    // Ids are set by hand so the arrows can name their ends; one arrow points back to the root.
    root.id = "R";
    for (const char* id : {"A", "B"}) {
        OutlineNode n;
        n.text = id;
        n.id = id;
        root.children.push_back(n);
    }
    o.roots.push_back(root);
    o.arrows = {{"A", "B"}, {"B", "R"}};
    Outline back;
    wxString error;
    ASSERT_TRUE(ReadMindMap(WriteMindMap(o), back, error)) << error;
    // Arrows must come back with the same ends in the same order.
    EXPECT_EQ(back.arrows, o.arrows);
}

TEST(OutlineFormats, FormatFollowsTheExtension) {
    // The extension is matched without regard to case, and any folders in the path are ignored.
    EXPECT_EQ(MapFormatOf("a/b.OPML"), MapFormat::Opml);
    EXPECT_EQ(MapFormatOf("notes.md"), MapFormat::Markdown);
    EXPECT_EQ(MapFormatOf("notes.markdown"), MapFormat::Markdown);
    EXPECT_EQ(MapFormatOf("map.mm"), MapFormat::MindMap);
    EXPECT_EQ(MapFormatOf("model.pxm"), MapFormat::None);
    // A bare name equal to an extension, with no dot, has no format.
    EXPECT_EQ(MapFormatOf("mm"), MapFormat::None);
}

}  // namespace
