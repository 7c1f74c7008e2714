// Writing models: the exact text of the file, and saving that never loses data or reports a
// failure as success.

#include "ModelFileSupport.h"

#include "model/Circle.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>

using namespace modelfile_test;

namespace {

class ModelFileWrite : public CanvasTest {
protected:
    // A pointy hexagon with fixed corners, so that the expected text does not depend on the
    // screen's resolution.
    Hex* MakeHex() {
        Hex* h = new Hex(wxPoint(200, 170), 0, canvas);
        h->vertices = {{114, 120}, {200, 70}, {286, 120}, {286, 220}, {200, 270}, {114, 220}};
        // Recomputes the bounds from the corners just set, not from the centre given to the
        // constructor: x 114 to 286 and y 70 to 270 give the x="114" y="70" width="173"
        // height="201" expected below, counting both edge pixels (286 - 114 + 1 = 173).
        h->GetBoundingRect();
        return h;
    }
};

TEST_F(ModelFileWrite, EmptyModelIsTheRootAloneWithItsSevenAttributes) {
    canvas->SetZoom(1.5);
    canvas->GetModel().SetLastNumber(7);
    canvas->GetModel().SetSolidFill(true);
    const wxString path = Path("empty.pxm");
    ASSERT_TRUE(canvas->SaveModel(path));
    EXPECT_EQ(ReadBytes(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<PlexaraModel version=\"1.6.10\" zoom=\"1.500000\" scrollposV=\"0\" "
              "scrollposH=\"0\" solidColor=\"1\" defaultClusterShape=\"2\" lastnumber=\"7\"/>\n");
}

// The cluster is assembled by hand. Its member is written nested inside it, and the free rectangle
// follows it at the top level.
TEST_F(ModelFileWrite, ClusterHoldingAHexagonThenFreeShapesInListOrder) {
    Cluster* cluster = new Cluster(wxPoint(0, 0), 3);
    cluster->canvas = canvas;
    cluster->rect = wxRect(10, 20, 400, 300);
    cluster->text = "Ideas";
    cluster->fillColor = wxColour(0, 255, 255);
    cluster->textColor = wxColour(0, 0, 0);
    // A default-constructed colour is not valid and is expected as an empty penColor. Named
    // colours come out as names (cyan, black, white), and others as rgb().
    cluster->penColor = wxColour();
    cluster->penWidth = 1;
    cluster->fontsize = 16;
    cluster->numberfontsize = 12;
    cluster->number = 0;
    Hex* hex = MakeHex();
    // The expected text has &quot; &amp; &lt; &gt; &#xA; and &#x9;. Character references keep the
    // newline and tab, which an XML reader would otherwise turn into spaces in an attribute value.
    hex->text = "Say \"hi\" & <go>\nline\ttwo";
    hex->note = wxString::FromUTF8("caf\xC3\xA9");
    hex->fillColor = wxColour(12, 34, 56);
    hex->textColor = wxColour(0, 0, 0);
    hex->penColor = wxColour();
    hex->URL = "https://example.org/?a=1&b=2";
    hex->number = 5;
    // IsClustered, the cluster pointer and the members list are all set by hand. The expected text
    // shows IsClustered="1" on the hexagon and "0" on the cluster.
    hex->IsClustered = true;
    hex->cluster = cluster;
    cluster->members.push_back(hex);
    canvas->GetModel().AddCluster(cluster);

    Shape* rect = new Shape(wxPoint(0, 0), 2, canvas);
    rect->ObjName = "RECTANGLE";
    rect->rect = wxRect(-5, 7, 180, 135);
    rect->fillColor = wxColour(255, 255, 255);
    // Alpha 128 is expected as 0.502, that is 128 / 255 rounded to three places.
    rect->textColor = wxColour(255, 0, 0, 128);
    rect->penColor = wxColour();
    rect->fontsize = 20;
    rect->number = 6;
    canvas->GetModel().AddShape(rect);
    // The last number and zoom go into the root as lastnumber="6" and zoom="1.250000". Solid fill
    // is left unset here and is expected as solidColor="0".
    canvas->GetModel().SetLastNumber(6);
    canvas->SetZoom(1.25);

    const wxString path = Path("cluster.pxm");
    ASSERT_TRUE(canvas->SaveModel(path));
    EXPECT_EQ(
        ReadBytes(path),
        std::string(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<PlexaraModel version=\"1.6.10\" zoom=\"1.250000\" scrollposV=\"0\" scrollposH=\"0\" "
            "solidColor=\"0\" defaultClusterShape=\"2\" lastnumber=\"6\">\n"
            "  <Cluster ObjName=\"CLUSTER\" style=\"3\" x=\"10\" y=\"20\" width=\"400\" "
            "height=\"300\" text=\"Ideas\" note=\"\" penColor=\"\" fillColor=\"cyan\" "
            "textColor=\"black\" penWidth=\"1\" IsClustered=\"0\" IsVisible=\"1\" fileName=\"\" "
            "URL=\"\" fontsize=\"16\" numberfontsize=\"12\" number=\"0\" IsExpanded=\"1\">\n"
            "    <Shape ObjName=\"HEX\" style=\"0\" x=\"114\" y=\"70\" width=\"173\" "
            "height=\"201\" "
            "text=\"Say &quot;hi&quot; &amp; &lt;go&gt;&#xA;line&#x9;two\" note=\"caf\xC3\xA9\" "
            "penColor=\"\" fillColor=\"rgb(12, 34, 56)\" textColor=\"black\" penWidth=\"1\" "
            "IsClustered=\"1\" IsVisible=\"1\" fileName=\"\" "
            "URL=\"https://example.org/?a=1&amp;b=2\" fontsize=\"12\" numberfontsize=\"12\" "
            "number=\"5\">\n"
            "      <Point x=\"114\" y=\"120\"/>\n"
            "      <Point x=\"200\" y=\"70\"/>\n"
            "      <Point x=\"286\" y=\"120\"/>\n"
            "      <Point x=\"286\" y=\"220\"/>\n"
            "      <Point x=\"200\" y=\"270\"/>\n"
            "      <Point x=\"114\" y=\"220\"/>\n"
            "    </Shape>\n"
            "  </Cluster>\n"
            "  <Shape ObjName=\"RECTANGLE\" style=\"2\" x=\"-5\" y=\"7\" width=\"180\" "
            "height=\"135\" text=\"\" note=\"\" penColor=\"\" fillColor=\"white\" "
            "textColor=\"rgba(255, 0, 0, 0.502)\" penWidth=\"1\" IsClustered=\"0\" "
            "IsVisible=\"1\" fileName=\"\" URL=\"\" fontsize=\"20\" numberfontsize=\"12\" "
            "number=\"6\"/>\n"
            "</PlexaraModel>\n"));
}

// The text must be what the toolkit's own XML writer makes of the same elements, whatever the
// characters in the texts.
TEST_F(ModelFileWrite, TextIsTheToolkitWritersText) {
    // Four texts: one of UTF-8 bytes, one with every XML special character plus CR LF and a tab,
    // an empty one, and one with CDATA and comment markers.
    const wxString texts[] = {
        wxString::FromUTF8("\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 \xC3\xA9"),
        "a\r\nb\tc > d < e & f \"g\" 'h'", "", "]]> <!-- -->"};
    int i = 0;
    for (const wxString& t : texts) {
        // i cycles through hexagon, circle and plain shape, so the four texts use hex, circle,
        // shape, hex. ++i numbers them 1 to 4, and 4 becomes lastnumber.
        Shape* s = (i % 3 == 0)   ? static_cast<Shape*>(MakeHex())
                   : (i % 3 == 1) ? new Circle(wxPoint(10 * i, 20), canvas)
                                  : new Shape(wxPoint(30, 40 * i), 0, canvas);
        s->text = t;
        s->note = t + "!";
        s->fileName = t;
        s->number = ++i;
        canvas->GetModel().AddShape(s);
    }
    canvas->GetModel().SetLastNumber(i);
    const wxString path = Path("same.pxm");
    ASSERT_TRUE(canvas->SaveModel(path));

    // Builds the expected file independently with the toolkit's XML classes. Only the per-shape
    // attributes come from Shape::Save.
    wxXmlDocument doc;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "PlexaraModel");
    root->AddAttribute("version", "1.6.10");
    root->AddAttribute("zoom", "1.000000");
    root->AddAttribute("scrollposV", "0");
    root->AddAttribute("scrollposH", "0");
    root->AddAttribute("solidColor", "0");
    root->AddAttribute("defaultClusterShape", "2");
    root->AddAttribute("lastnumber", wxString::Format("%d", i));
    doc.SetRoot(root);
    wxXmlNode* last = nullptr;
    for (Shape* s : canvas->Shapes()) {
        auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "Shape");
        s->Save(node);
        // Inserting after the previous node keeps Shapes() order. The first node, with no previous
        // node, becomes the first child.
        root->InsertChildAfter(node, last);
        last = node;
    }
    wxMemoryOutputStream out;
    // An indent step of 2 matches the two-space nesting of the saved file.
    ASSERT_TRUE(doc.Save(out, 2));
    std::string expected(out.GetLength(), '\0');
    out.CopyTo(&expected[0], expected.size());
    EXPECT_EQ(ReadBytes(path), expected);
}

// The code points 0x01, 0x1F, 0xFFFE and 0x0B cannot appear in XML 1.0. The expected texts "abc"
// and "line\nnext" show that they are dropped while the newline is kept.
TEST_F(ModelFileWrite, CharactersXmlCannotCarryAreLeftOutSoTheFileStaysReadable) {
    Shape* s = new Shape(wxPoint(100, 100), 0, canvas);
    s->text = wxString("a") + wxUniChar(0x01) + "b" + wxUniChar(0x1F) + "c" + wxUniChar(0xFFFE);
    s->note = wxString("line") + wxUniChar(0x0B) + "\nnext";
    canvas->GetModel().AddShape(s);
    const wxString path = Path("controls.pxm");
    ASSERT_TRUE(canvas->SaveModel(path));

    // A second canvas loads the file, so the texts checked come from the file and not from the
    // saving canvas. A load with no message box shows that the file parsed.
    PlexaraCanvas* other = NewCanvas();
    DialogRecorder dialogs;
    ASSERT_TRUE(other->LoadModel(path, true));
    EXPECT_TRUE(dialogs.boxes.empty());
    ASSERT_EQ(other->Shapes().size(), 1u);
    EXPECT_EQ(other->Shapes()[0]->text, "abc");
    EXPECT_EQ(other->Shapes()[0]->note, "line\nnext");
}

TEST_F(ModelFileWrite, SuccessSetsTheFileNameAndClearsModified) {
    // Adding a shape marks the model modified, which the assertion relies on.
    canvas->AddRectangle(100, 100, 0);
    ASSERT_TRUE(canvas->IsModified());
    const wxString path = Path("saved.pxm");
    ASSERT_TRUE(canvas->SaveModel(path));
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_EQ(canvas->FileName(), path);

    // An empty path saves to the current file name.
    canvas->AddRectangle(300, 100, 0);
    ASSERT_TRUE(canvas->SaveModel(wxString()));
    EXPECT_FALSE(canvas->IsModified());
    // The second rectangle gets number 2. Finding it in the file shows that the empty path really
    // rewrote the earlier file.
    EXPECT_NE(ReadBytes(path).find("number=\"2\""), std::string::npos);
}

// Selection is the window's: a selected object is written with its own outline width, and a
// title keeps its width of 0.
TEST_F(ModelFileWrite, SelectedObjectsAreWrittenWithTheirOwnOutlineWidth) {
    canvas->AddRectangle(100, 100, 0);
    canvas->AddTitle("Heading", wxPoint(500, 100));
    // Selecting with nullptr leaves both objects selected, as the next assertion checks.
    canvas->Select(nullptr);
    ASSERT_EQ(canvas->Selection().size(), 2u);
    const wxString path = Path("selected.pxm");
    ASSERT_TRUE(canvas->SaveModel(path));
    const std::string bytes = ReadBytes(path);
    EXPECT_NE(bytes.find("penWidth=\"1\""), std::string::npos);
    EXPECT_NE(bytes.find("penWidth=\"0\""), std::string::npos);
    EXPECT_EQ(bytes.find("penWidth=\"4\""), std::string::npos);
}

// Every way a save can fail: false, the model still marked modified under its old name, the
// file on disk as it was, no stray temporary file, and one error box naming the path.
TEST_F(ModelFileWrite, FailureKeepsModelStateAndFileAndSaysSo) {
    const wxString existing = Path("existing.pxm");
    WriteBytes(existing, "old content");
    // A folder named like a model file, so that saving onto it must fail.
    ASSERT_EQ(mkdir(Path("folder.pxm").fn_str(), 0755), 0);

    struct Case {
        const char* what;
        wxString target;
    } cases[] = {
        {"folder missing", Path("missing/model.pxm")},
        {"target is a folder", Path("folder.pxm")},
        {"name too long", Path(std::string(300, 'n').c_str())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first adds a rectangle, so the model is modified before the failing save, and
        // the old name is set again. This gives every case the same starting state.
        canvas->AddRectangle(100, 100, 0);
        canvas->SetFileName(existing);
        DialogRecorder dialogs;
        EXPECT_FALSE(canvas->SaveModel(c.target));
        EXPECT_TRUE(canvas->IsModified());
        EXPECT_EQ(canvas->FileName(), existing);
        EXPECT_EQ(ReadBytes(existing), "old content");
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].caption, "Error");
        EXPECT_TRUE(dialogs.boxes[0].message.StartsWith("Error saving : " + c.target + "\n"))
            << dialogs.boxes[0].message;
        EXPECT_TRUE(dialogs.boxes[0].style & wxICON_ERROR);
    }
    // Only the two entries created above remain, so no failed case left a temporary file behind.
    EXPECT_EQ(FilesInDir().size(), 2u);  // existing.pxm and folder.pxm, nothing else

    // Never saved and no name given.
    PlexaraCanvas* fresh = NewCanvas();
    // Marked modified, with no file name ever set: the empty path has nowhere to go.
    fresh->SetModified(true);
    DialogRecorder dialogs;
    EXPECT_FALSE(fresh->SaveModel(wxString()));
    EXPECT_TRUE(fresh->IsModified());
    EXPECT_TRUE(fresh->FileName().empty());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].caption, "Error");
}

// A write that fails half way (here: the file size limit, as a full disk would) leaves the old
// file whole.
TEST_F(ModelFileWrite, WriteFailingHalfWayLeavesTheOldFileWhole) {
    const wxString path = Path("big.pxm");
    WriteBytes(path, "old content");
    // 200 rectangles make the file larger than the 4096-byte limit set below, so the write fails
    // part way through rather than at opening.
    for (int i = 0; i < 200; ++i)
        canvas->AddRectangle(100 + i, 100, 0);
    canvas->SetFileName(path);

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring it
    // makes the write fail with an error instead, which SaveModel must report.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    DialogRecorder dialogs;
    const bool saved_ok = canvas->SaveModel(wxString());
    // The limit and the signal handler are restored right after the save, before any check can
    // return from the test, so later tests and the scratch cleanup run without the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved_ok);
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_EQ(ReadBytes(path), "old content");
    // Only the old file remains: whatever was partly written has been removed.
    EXPECT_EQ(FilesInDir(), std::vector<wxString>{"big.pxm"});
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].message.StartsWith("Error saving : " + path));
}

}  // namespace
