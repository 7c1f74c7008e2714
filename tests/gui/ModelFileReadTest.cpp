// Reading models: round trips, the defaults of missing values, the objects each element becomes,
// and files that are damaged or hostile.

#include "ModelFileSupport.h"

#include "model/ModelFile.h"
#include "frame/PlexaraFrame.h"
#include "model/Arrow.h"
#include "model/Circle.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"

#include <wx/dcmemory.h>

#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <random>

using namespace modelfile_test;

namespace {

class ModelFileRead : public CanvasTest {
protected:
    // Loads `path` into the canvas and returns the message boxes it showed.
    std::vector<DialogRecorder::Box> Load(PlexaraCanvas* c, const wxString& path, bool* result,
                                          bool reportErrors = true) {
        DialogRecorder dialogs;
        *result = c->LoadModel(path, reportErrors);
        return dialogs.boxes;
    }

    wxString Header(const wxString& attributes) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PlexaraModel version=\"1.6.10\"" +
               attributes + ">\n";
    }
};

void ExpectSameShape(const Shape& a, const Shape& b) {
    EXPECT_EQ(a.ObjName, b.ObjName);
    EXPECT_EQ(a.style, b.style);
    EXPECT_EQ(a.rect, b.rect);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.note, b.note);
    EXPECT_EQ(a.penColor.IsOk(), b.penColor.IsOk());
    if (a.penColor.IsOk() && b.penColor.IsOk()) {
        EXPECT_EQ(a.penColor.GetRGBA(), b.penColor.GetRGBA());
    }
    EXPECT_EQ(a.fillColor.GetRGBA(), b.fillColor.GetRGBA());
    EXPECT_EQ(a.textColor.GetRGBA(), b.textColor.GetRGBA());
    EXPECT_EQ(a.penWidth, b.penWidth);
    EXPECT_EQ(a.IsClustered, b.IsClustered);
    EXPECT_EQ(a.IsVisible, b.IsVisible);
    EXPECT_EQ(a.fileName, b.fileName);
    EXPECT_EQ(a.URL, b.URL);
    EXPECT_EQ(a.fontsize, b.fontsize);
    EXPECT_EQ(a.numberfontsize, b.numberfontsize);
    EXPECT_EQ(a.number, b.number);
    auto* ha = dynamic_cast<const Hex*>(&a);
    auto* hb = dynamic_cast<const Hex*>(&b);
    EXPECT_EQ(ha != nullptr, hb != nullptr);
    if (ha && hb) {
        EXPECT_EQ(ha->vertices, hb->vertices);
    }
    EXPECT_EQ(dynamic_cast<const Circle*>(&a) != nullptr,
              dynamic_cast<const Circle*>(&b) != nullptr);
}

TEST_F(ModelFileRead, RoundTripKeepsEveryStoredValue) {
    canvas->AddRectangle(100, 100, 2);
    canvas->AddHexagon(400, 200);
    canvas->AddFlatHexagon(700, 200);
    canvas->AddCircle(100, 500);
    Shape* r = canvas->Shapes()[0];
    r->text = wxString::FromUTF8(
        "Id\xC3\xA9"
        "e <1> & \"2\"\nsecond line\twith tab");
    r->note = "a note\r\nwith CRLF";
    r->fileName = "/home/someone/plan.pxm";
    r->URL = "https://example.org/?q=1&r=2";
    r->penColor = wxColour(1, 2, 3);
    r->fillColor = wxColour(10, 20, 30, 40);
    r->textColor = wxColour(255, 0, 255);
    r->fontsize = 33;
    r->numberfontsize = 9;
    r->IsVisible = false;

    // A cluster holding a hexagon and a circle.
    Cluster* cluster = new Cluster(wxPoint(0, 0), 4);
    cluster->canvas = canvas;
    cluster->rect = wxRect(900, 50, 600, 500);
    cluster->text = "Group";
    cluster->fillColor = wxColour(147, 112, 219);
    cluster->textColor = wxColour(0, 0, 255);
    cluster->fontsize = 16;
    cluster->numberfontsize = 12;
    cluster->IsExpanded = false;
    for (Shape* m : {static_cast<Shape*>(new Hex(wxPoint(1100, 300), 1, canvas)),
                     static_cast<Shape*>(new Circle(wxPoint(1300, 300), canvas))}) {
        m->IsClustered = true;
        m->cluster = cluster;
        m->text = "member";
        m->IsVisible = false;  // hidden, as in every collapsed cluster
        cluster->members.push_back(m);
    }
    canvas->GetModel().AddCluster(cluster);
    canvas->SetZoom(2.0);
    canvas->Scroll(3, 4);
    canvas->GetModel().SetSolidFill(true);
    canvas->GetModel().SetLastNumber(41);

    const wxString path = Path("round.pxm");
    ASSERT_TRUE(canvas->SaveModel(path));

    PlexaraCanvas* other = NewCanvas();
    bool ok = false;
    EXPECT_TRUE(Load(other, path, &ok).empty());
    ASSERT_TRUE(ok);
    EXPECT_EQ(other->FileName(), path);
    EXPECT_FALSE(other->IsModified());
    EXPECT_DOUBLE_EQ(other->Zoom(), 2.0);
    EXPECT_DOUBLE_EQ(other->GetScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(other->GetScaleY(), 2.0);
    int vx = -1, vy = -1;
    other->GetViewStart(&vx, &vy);
    EXPECT_EQ(wxPoint(vx, vy), wxPoint(3, 4));
    EXPECT_TRUE(other->SolidFill());
    EXPECT_EQ(other->GetModel().LastNumber(), 41);

    ASSERT_EQ(other->Shapes().size(), canvas->Shapes().size());
    for (size_t i = 0; i < canvas->Shapes().size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameShape(*canvas->Shapes()[i], *other->Shapes()[i]);
        EXPECT_EQ(other->Shapes()[i]->canvas, other);
    }
    ASSERT_EQ(other->Clusters().size(), 1u);
    Cluster* back = other->Clusters()[0];
    ExpectSameShape(*cluster, *back);
    EXPECT_FALSE(back->IsExpanded);
    EXPECT_EQ(back->canvas, other);
    ASSERT_EQ(back->members.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ExpectSameShape(*cluster->members[i], *back->members[i]);
        EXPECT_EQ(back->members[i]->cluster, back);
        EXPECT_EQ(back->members[i]->canvas, other);
    }
    // Saving what was read gives the same file again.
    const wxString again = Path("again.pxm");
    ASSERT_TRUE(other->SaveModel(again));
    EXPECT_EQ(ReadBytes(again), ReadBytes(path));
}

TEST_F(ModelFileRead, MissingAttributesTakeTheTableDefaults) {
    bool ok = false;
    EXPECT_TRUE(Load(canvas, Fixture("defaults.pxm"), &ok).empty());
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(canvas->Zoom(), 1.0);
    EXPECT_EQ(canvas->GetModel().LastNumber(), 0);
    EXPECT_FALSE(canvas->SolidFill());
    ASSERT_EQ(canvas->Shapes().size(), 2u);

    const Shape* bare = canvas->Shapes()[0];
    EXPECT_EQ(bare->ObjName, "RECTANGLE");
    EXPECT_EQ(bare->style, 0);
    EXPECT_EQ(bare->rect, wxRect(0, 0, 0, 0));
    EXPECT_TRUE(bare->IsVisible);  // a free shape without "IsVisible" can still be reached
    EXPECT_FALSE(bare->IsClustered);
    EXPECT_EQ(bare->fontsize, 12);
    EXPECT_EQ(bare->numberfontsize, 12);
    EXPECT_EQ(bare->number, 0);
    EXPECT_EQ(bare->penWidth, 0u);
    EXPECT_EQ(bare->fillColor, canvas->NewObjects().fill);  // the kind's default
    EXPECT_EQ(bare->textColor, canvas->NewObjects().text);
    EXPECT_FALSE(bare->penColor.IsOk());
    EXPECT_TRUE(bare->text.empty());
    EXPECT_TRUE(bare->URL.empty());

    const Shape* circle = canvas->Shapes()[1];
    EXPECT_NE(dynamic_cast<const Circle*>(circle), nullptr);
    EXPECT_TRUE(circle->IsVisible);
    EXPECT_EQ(circle->rect, wxRect(10, 20, 30, 40));
    EXPECT_EQ(circle->fillColor, wxColour(255, 128, 0));  // the "#RRGGBB" form
}

// The toolkit names colours from its own colour database; the system's colour parser knows many
// of those names with other values ("green" is (0, 128, 0) there). Every named colour must come
// back as it was, the default cluster colour first of all.
TEST_F(ModelFileRead, NamedColoursComeBackAsTheyWere) {
    const wxColour colours[] = {{147, 112, 219}, {0, 255, 0},   {255, 127, 0}, {204, 127, 50},
                                {176, 0, 255},   {35, 35, 142}, {0, 255, 255}, {12, 34, 56}};
    for (const wxColour& c : colours) {
        Shape* s = canvas->AddRectangle(100, 100, 0);
        s->fillColor = c;
        s->textColor = c;
    }
    const wxString path = Path("colours.pxm");
    ASSERT_TRUE(canvas->SaveModel(path));
    EXPECT_NE(ReadBytes(path).find("fillColor=\"green\""), std::string::npos);
    PlexaraCanvas* other = NewCanvas();
    bool ok = false;
    EXPECT_TRUE(Load(other, path, &ok).empty());
    ASSERT_TRUE(ok);
    ASSERT_EQ(other->Shapes().size(), std::size(colours));
    for (size_t i = 0; i < std::size(colours); ++i) {
        SCOPED_TRACE(colours[i].GetAsString(wxC2S_CSS_SYNTAX));
        EXPECT_EQ(other->Shapes()[i]->fillColor, colours[i]);
        EXPECT_EQ(other->Shapes()[i]->textColor, colours[i]);
    }

    // Names the toolkit does not have, and other spellings, are still read.
    const wxString named = Path("named.pxm");
    WriteBytes(named, (Header("") +
                       "<Shape ObjName=\"CIRCLE\" fillColor=\"rebeccapurple\" textColor=\"Light "
                       "Grey\" penColor=\"rgb(1,2,3)\"/></PlexaraModel>")
                          .ToStdString());
    PlexaraCanvas* third = NewCanvas();
    EXPECT_TRUE(Load(third, named, &ok).empty());
    ASSERT_TRUE(ok);
    ASSERT_EQ(third->Shapes().size(), 1u);
    EXPECT_EQ(third->Shapes()[0]->fillColor, wxColour(102, 51, 153));
    EXPECT_EQ(third->Shapes()[0]->textColor, wxColour(192, 192, 192));
    EXPECT_EQ(third->Shapes()[0]->penColor, wxColour(1, 2, 3));
}

TEST_F(ModelFileRead, ZoomThatIsMissingUnparsableOrNotPositiveReadsAsOne) {
    const struct {
        const char* attribute;
        double zoom;
    } cases[] = {
        {"", 1.0},
        {" zoom=\"\"", 1.0},
        {" zoom=\"abc\"", 1.0},
        {" zoom=\"0\"", 1.0},
        {" zoom=\"-2.5\"", 1.0},
        {" zoom=\"nan\"", 1.0},
        {" zoom=\"inf\"", 1.0},
        {" zoom=\"1.728000\"", 1.728},
        {" zoom=\"  0.5xyz\"", 0.5},  // atof: leading blanks, stops at the first non-number
        {" zoom=\"2,5\"", 2.0},       // the decimal point is a dot whatever the locale
        {" zoom=\"1e-9\"", 0.01},     // kept within what the view can show
        {" zoom=\"1e9\"", 100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        const wxString path = Path("zoom.pxm");
        WriteBytes(path, (Header(c.attribute) + "</PlexaraModel>\n").ToStdString());
        PlexaraCanvas* fresh = NewCanvas();
        bool ok = false;
        EXPECT_TRUE(Load(fresh, path, &ok).empty());
        EXPECT_TRUE(ok);
        EXPECT_DOUBLE_EQ(fresh->Zoom(), c.zoom);
        EXPECT_DOUBLE_EQ(fresh->GetScaleX(), c.zoom);
        EXPECT_DOUBLE_EQ(fresh->GetScaleY(), c.zoom);
    }
}

TEST_F(ModelFileRead, DefaultClusterShapeOutsideTwoToFourGivesTwo) {
    PlexaraFrame* frame = new PlexaraFrame();
    PlexaraCanvas* c = frame->SelectedCanvas();
    ASSERT_NE(c, nullptr);
    const struct {
        const char* value;
        int shape;
    } cases[] = {{"0", 2}, {"7", 2}, {"-1", 2}, {"x", 2}, {"1", 2}, {"2", 2}, {"3", 3}, {"4", 4}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.value);
        frame->SetClusterShape(99);
        const wxString path = Path("shape.pxm");
        WriteBytes(path,
                   (Header(wxString(" solidColor=\"1\" defaultClusterShape=\"") + k.value + "\"") +
                    "</PlexaraModel>\n")
                       .ToStdString());
        bool ok = false;
        EXPECT_TRUE(Load(c, path, &ok).empty());
        EXPECT_TRUE(ok);
        EXPECT_EQ(c->GetModel().NewObjects().clusterShape, k.shape);
        EXPECT_EQ(frame->Preferences().newObjects.clusterShape, 99)
            << "the model's default is not the preference";
        EXPECT_TRUE(frame->solidColor);  // the frame's fill style follows the model
    }
    // A missing value gives 2 as well; the model file written carries the model's value.
    WriteBytes(Path("none.pxm"), (Header("") + "</PlexaraModel>\n").ToStdString());
    bool ok = false;
    Load(c, Path("none.pxm"), &ok);
    EXPECT_EQ(c->GetModel().NewObjects().clusterShape, 2);
    c->GetModel().SetClusterShape(3);
    ASSERT_TRUE(c->SaveModel(Path("out.pxm")));
    EXPECT_NE(ReadBytes(Path("out.pxm")).find("defaultClusterShape=\"3\""), std::string::npos);
    delete frame;

    // Without a frame the model keeps it all the same.
    WriteBytes(Path("noframe.pxm"),
               (Header(" defaultClusterShape=\"3\"") + "</PlexaraModel>\n").ToStdString());
    EXPECT_TRUE(Load(canvas, Path("noframe.pxm"), &ok).empty());
    EXPECT_TRUE(ok);
    EXPECT_EQ(canvas->GetModel().NewObjects().clusterShape, 3);
}

// A hexagon needs its six corners. One stored with another number is rebuilt as the largest
// regular hexagon of its style that fits its stored box, or at the usual size around its stored
// position when the box is empty.
TEST_F(ModelFileRead, HexagonWithoutSixCornersIsRebuiltRegular) {
    bool ok = false;
    EXPECT_TRUE(Load(canvas, Fixture("hexagon-corners.pxm"), &ok).empty());
    ASSERT_TRUE(ok);
    ASSERT_EQ(canvas->Shapes().size(), 5u);

    const struct {
        wxRect box;  // the stored box; empty: the usual size around its corner
        int style;
    } rebuilt[] = {{wxRect(100, 100, 200, 300), 0},
                   {wxRect(400, 100, 300, 200), 1},
                   {wxRect(0, 0, 100, 100), 0},
                   {wxRect(500, 600, 0, 80), 0}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* h = dynamic_cast<Hex*>(canvas->Shapes()[i]);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->HasAllVertices());
        EXPECT_EQ(h->style, rebuilt[i].style);
        const wxPoint centre = h->GetCenter();
        const double radius = std::hypot(h->vertices[0].x - centre.x, h->vertices[0].y - centre.y);
        for (const wxPoint& v : h->vertices)
            EXPECT_NEAR(std::hypot(v.x - centre.x, v.y - centre.y), radius, 1.5);
        // The six corners in order: pointy ones start left of the top, flat ones at the left.
        if (h->style == 0)
            EXPECT_EQ(h->vertices[1].x, centre.x);
        else
            EXPECT_EQ(h->vertices[0].y, centre.y);
        EXPECT_EQ(h->rect, *h->GetBoundingRect());
        const wxRect box = rebuilt[i].box;
        if (box.width > 0) {
            EXPECT_TRUE(box.Contains(h->rect))
                << h->rect.x << "," << h->rect.y << " " << h->rect.width << "x" << h->rect.height;
            EXPECT_TRUE(h->rect.width >= box.width - 4 || h->rect.height >= box.height - 4);
        } else {
            EXPECT_EQ(centre, box.GetPosition());
            EXPECT_NEAR(radius, canvas->FromDIP(150) / 1.5, 1.5);
        }
    }
    // Six corners are kept as stored, in order, whatever form the numbers take; a style that is
    // no hexagon style follows the kind.
    auto* kept = dynamic_cast<Hex*>(canvas->Shapes()[4]);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->style, 1);
    const std::vector<wxPoint> stored{{800, 500},  {850, 413}, {950, 413},
                                      {1000, 500}, {950, 587}, {850, 587}};
    EXPECT_EQ(kept->vertices, stored);
    EXPECT_EQ(kept->rect, wxRect(800, 413, 201, 175));
}

TEST_F(ModelFileRead, ClusterMembersAreReadAsWhatTheyAre) {
    bool ok = false;
    EXPECT_TRUE(Load(canvas, Fixture("cluster-members.pxm"), &ok).empty());
    ASSERT_TRUE(ok);
    ASSERT_EQ(canvas->Clusters().size(), 1u);  // "BOX" is no cluster
    EXPECT_TRUE(canvas->Shapes().empty());     // members never become free shapes
    Cluster* c = canvas->Clusters()[0];
    EXPECT_EQ(c->ObjName, "CLUSTER");
    EXPECT_EQ(c->style, 4);
    EXPECT_EQ(c->text, "Group");
    EXPECT_TRUE(c->IsExpanded);
    // The unknown kind, the other element and the nested cluster are left out.
    ASSERT_EQ(c->members.size(), 4u);
    auto* hex = dynamic_cast<Hex*>(c->members[0]);
    auto* flat = dynamic_cast<Hex*>(c->members[1]);
    ASSERT_NE(hex, nullptr);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(hex->style, 0);
    EXPECT_EQ(flat->style, 1);
    EXPECT_EQ(flat->ObjName, "FLATHEX");
    EXPECT_EQ(hex->vertices[1], wxPoint(200, 70));
    EXPECT_NE(dynamic_cast<Circle*>(c->members[2]), nullptr);
    EXPECT_EQ(c->members[3]->ObjName, "RECTANGLE");
    EXPECT_EQ(c->members[3]->style, 2);
    for (Shape* m : c->members) {
        EXPECT_TRUE(m->IsClustered);  // a member is a member, whatever its flag said
        EXPECT_EQ(m->cluster, c);
        EXPECT_EQ(m->canvas, canvas);
    }
    EXPECT_EQ(canvas->FindShapeAt(wxPoint(600, 100)), c->members[2]);
}

TEST_F(ModelFileRead, ArrowsJoinTheFirstVisibleObjectUnderEachStoredEnd) {
    bool ok = false;
    EXPECT_TRUE(Load(canvas, Fixture("arrows.pxm"), &ok).empty());
    ASSERT_TRUE(ok);
    ASSERT_EQ(canvas->Clusters().size(), 1u);
    ASSERT_EQ(canvas->Shapes().size(), 3u);
    Shape* a = canvas->Shapes()[0];
    Shape* b = canvas->Shapes()[1];
    ASSERT_EQ(canvas->Arrows().size(), 2u);

    // A stored end that is the centre of both a cluster and one of its members goes to the
    // cluster; one that is no object's centre goes to the first object holding it.
    Arrow* first = canvas->Arrows()[0];
    EXPECT_EQ(first->headShape, canvas->Clusters()[0]);
    EXPECT_EQ(first->tailShape, a);
    EXPECT_EQ(first->style, 3);
    EXPECT_EQ(first->text, "member end goes to its cluster");
    EXPECT_EQ(first->canvas, canvas);

    Arrow* second = canvas->Arrows()[1];
    EXPECT_EQ(second->headShape, b);
    EXPECT_EQ(second->tailShape, a);
    EXPECT_EQ(second->style, 2);
}

TEST_F(ModelFileRead, LoadingReplacesTheWholeModel) {
    canvas->AddRectangle(100, 100, 0);
    canvas->AddCircle(300, 300);
    canvas->Select(canvas->Shapes()[0]);
    canvas->GetModel().SetLastNumber(50);
    bool ok = false;
    EXPECT_TRUE(Load(canvas, Fixture("arrows.pxm"), &ok).empty());
    ASSERT_TRUE(ok);
    EXPECT_EQ(canvas->Shapes().size(), 3u);
    EXPECT_EQ(canvas->Shapes()[0]->text, "A");
    EXPECT_TRUE(canvas->Selection().empty());
    EXPECT_EQ(canvas->GetModel().LastNumber(), 4);
    EXPECT_EQ(canvas->FileName(), Fixture("arrows.pxm"));
}

// A file that cannot be read as a model leaves the open model, its name and its state exactly as
// they were, and says so with one message.
TEST_F(ModelFileRead, UnreadableFilesAreRefusedAndTheOpenModelStays) {
    const std::string valid =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PlexaraModel version=\"1.6.10\">\n";
    std::string deep = valid;
    for (int i = 0; i < 200000; ++i)
        deep += "<Shape>";
    std::string binary(4096, '\0');
    std::mt19937 random(7);
    for (char& ch : binary)
        ch = static_cast<char>(random());
    // Beyond the object limit, lowered for the test: the default takes millions.
    std::string many = valid;
    for (int i = 0; i < 2600; ++i)
        many += "<Arrow/>";
    many += "</PlexaraModel>\n";
    std::string attributes = valid + "<Shape ObjName=\"RECTANGLE\"";
    for (int i = 0; i < 100; ++i)
        attributes += " a" + std::to_string(i) + "=\"1\"";
    attributes += "/></PlexaraModel>\n";

    struct Case {
        const char* what;
        wxString path;
    };
    std::vector<Case> cases = {
        {"truncated", Fixture("truncated.pxm")},
        {"entity bomb", Fixture("entity-bomb.pxm")},
        {"external entity", Fixture("external-entity.pxm")},
    };
    auto generated = [&](const char* what, const char* name, const std::string& bytes) {
        WriteBytes(Path(name), bytes);
        cases.push_back({what, Path(name)});
    };
    generated("empty", "empty.pxm", "");
    generated("plain text", "text.pxm", "Just some notes, not a model.\n");
    generated("binary", "binary.pxm", binary);
    generated("nested 200,000 deep", "deep.pxm", deep);
    generated("2,600 objects over a limit of 2,500", "many.pxm", many);
    generated("100 attributes on one element", "attributes.pxm", attributes);
    generated("two roots", "roots.pxm", valid + "</PlexaraModel><PlexaraModel/>");
    // Well-formed XML of another kind is no model either; saving it as one would destroy it.
    generated("another kind of XML", "drawing.svg",
              "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">"
              "<rect width=\"10\" height=\"10\"/></svg>\n");
    generated("a model's elements under another root", "other-root.pxm",
              "<?xml version=\"1.0\"?>\n<Model zoom=\"2.0\"><Shape ObjName=\"RECTANGLE\" "
              "IsVisible=\"1\"/></Model>\n");
    // Larger than any model: refused before it is read.
    const wxString huge = Path("huge.pxm");
    WriteBytes(huge, valid);
    ASSERT_EQ(truncate(huge.fn_str(), 1536L << 20), 0);
    cases.push_back({"1.5 GiB", huge});
    const ModelFileLimits defaults = ModelLimits();
    ModelLimits().maxObjects = 2500;

    canvas->AddRectangle(100, 100, 0);
    Shape* before = canvas->Shapes()[0];
    canvas->SetFileName("/somewhere/current.pxm");
    canvas->SetZoom(1.44);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        bool ok = true;
        const auto boxes = Load(canvas, c.path, &ok, false);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_FALSE(ok);
        ASSERT_EQ(boxes.size(), 1u);  // shown even when errors are not to be reported
        EXPECT_EQ(boxes[0].message, "Error reading : " + c.path);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_TRUE(boxes[0].style & wxICON_ERROR);
        ASSERT_EQ(canvas->Shapes().size(), 1u);
        EXPECT_EQ(canvas->Shapes()[0], before);
        EXPECT_EQ(canvas->FileName(), "/somewhere/current.pxm");
        EXPECT_TRUE(canvas->IsModified());
        EXPECT_DOUBLE_EQ(canvas->Zoom(), 1.44);
    }
    ModelLimits() = defaults;

    // A new canvas whose file fails to parse keeps no file name, so that Save never replaces the
    // unreadable file with an empty model.
    PlexaraCanvas* fresh = NewCanvas();
    bool ok = true;
    Load(fresh, Fixture("truncated.pxm"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(fresh->FileName().empty());
    EXPECT_TRUE(fresh->Shapes().empty());
}

TEST_F(ModelFileRead, UnopenableFilesAreReportedOnlyWhenAsked) {
    ASSERT_EQ(mkdir(Path("folder.pxm").fn_str(), 0755), 0);
    ASSERT_EQ(mkfifo(Path("pipe.pxm").fn_str(), 0644), 0);  // must not wait for a writer
    canvas->AddRectangle(100, 100, 0);
    for (const wxString& path : {Path("missing.pxm"), Path("folder.pxm"), Path("pipe.pxm")}) {
        SCOPED_TRACE(path);
        bool ok = true;
        auto boxes = Load(canvas, path, &ok, true);
        EXPECT_FALSE(ok);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].message, "Error opening : " + path);
        EXPECT_EQ(boxes[0].caption, "Error");
        boxes = Load(canvas, path, &ok, false);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(canvas->Shapes().size(), 1u);
    }
}

// Numbers no model holds are kept within range; the model reads and paints without trouble.
TEST_F(ModelFileRead, AbsurdNumbersAreKeptInRange) {
    bool ok = false;
    EXPECT_TRUE(Load(canvas, Fixture("absurd-numbers.pxm"), &ok).empty());
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(canvas->Zoom(), 100.0);
    EXPECT_EQ(canvas->GetModel().LastNumber(), 1000000000);
    int vx = -1, vy = -1;
    canvas->GetViewStart(&vx, &vy);
    EXPECT_GE(vx, 0);
    EXPECT_GE(vy, 0);
    ASSERT_EQ(canvas->Shapes().size(), 3u);

    const Shape* r = canvas->Shapes()[0];
    EXPECT_EQ(r->rect, wxRect(999999, -999999, 999999, 0));
    EXPECT_EQ(r->penWidth, 0u);
    EXPECT_EQ(r->fontsize, 1000);
    EXPECT_EQ(r->numberfontsize, 0);
    EXPECT_EQ(r->number, 2147483647);
    EXPECT_EQ(r->textColor, canvas->NewObjects().text);  // "not a colour"
    EXPECT_EQ(canvas->Shapes()[1]->rect.width, 999999);
    auto* h = dynamic_cast<Hex*>(canvas->Shapes()[2]);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->HasAllVertices());
    for (const wxPoint& v : h->vertices) {
        EXPECT_LE(std::abs(v.x), 999999);
        EXPECT_LE(std::abs(v.y), 999999);
    }
    ASSERT_EQ(canvas->Clusters().size(), 1u);
    EXPECT_EQ(canvas->Clusters()[0]->rect, wxRect(-999999, 0, 999999, 999999));

    canvas->SetZoom(1.0);
    wxBitmap bitmap(400, 300);
    wxMemoryDC dc(bitmap);
    canvas->PaintModel(dc);
    canvas->SetZoom(100.0);
    canvas->PaintModel(dc);
    dc.SelectObject(wxNullBitmap);
}

}  // namespace
