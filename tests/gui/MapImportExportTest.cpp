// Maps brought into a model and written out of it: what the hand-written files of each format
// become on the canvas, one step back removing an import whole, refused files changing nothing,
// export then import giving back the same ideas, the File menu's commands, and the templates
// that ship.

#include "support/FrameFixture.h"
#include "ModelFileSupport.h"

#include "canvas/MapFiles.h"
#include "canvas/PlexaraCanvas.h"
#include "commands/CommandIds.h"
#include "frame/Templates.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Shape.h"
#include "support/ScratchFolder.h"

#include <wx/dir.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <sys/stat.h>

using namespace modelfile_test;

namespace {

// PLEXARA_FIXTURES is the fixture root the build defines; map fixtures sit in its maps folder.
wxString MapFixture(const char* name) {
    return wxString(PLEXARA_FIXTURES) + "/maps/" + name;
}

// Renders a shape as "text {note} <link>", leaving out the parts that are empty; a URL takes
// precedence over a file name when both are set. For example, text "Compost" with note "Turn
// monthly" gives "Compost {Turn monthly}".
std::string Idea(const Shape* s) {
    std::string out = s->text.utf8_string();
    if (!s->note.empty())
        out += " {" + s->note.utf8_string() + "}";
    const wxString link = s->URL.empty() ? s->fileName : s->URL;
    if (!link.empty())
        out += " <" + link.utf8_string() + ">";
    return out;
}

// What a person reads on the canvas: every cluster with its members in order, and the free
// shapes, each as text {note} <link>.
struct Ideas {
    // Keyed by the cluster's own Idea, with members kept in their order. Two clusters that render
    // alike share one key, and their members are appended to the same vector.
    std::map<std::string, std::vector<std::string>> clusters;
    // A multiset, because free shapes have no order that matters but two of them may render alike.
    std::multiset<std::string> free;
    bool operator==(const Ideas& o) const { return clusters == o.clusters && free == o.free; }
};

Ideas IdeasOf(const PlexaraCanvas& canvas) {
    Ideas ideas;
    for (const Cluster* c : canvas.Clusters()) {
        std::vector<std::string>& members = ideas.clusters[Idea(c)];
        for (const Shape* m : c->members)
            members.push_back(Idea(m));
    }
    for (const Shape* s : canvas.Shapes())
        ideas.free.insert(Idea(s));
    return ideas;
}

// Lets gtest print both sides readably when an EXPECT_EQ on Ideas fails.
std::ostream& operator<<(std::ostream& out, const Ideas& ideas) {
    for (const auto& [title, members] : ideas.clusters) {
        out << "[" << title << "]";
        for (const std::string& m : members)
            out << " | " << m;
        out << "\n";
    }
    for (const std::string& f : ideas.free)
        out << "free " << f << "\n";
    return out;
}

// Arrows are reduced to (tail text, head text) pairs, so two arrows between the same texts count
// once.
std::set<std::pair<std::string, std::string>> ArrowsOf(const PlexaraCanvas& canvas) {
    std::set<std::pair<std::string, std::string>> out;
    for (const Arrow* a : canvas.Arrows())
        out.emplace(a->tailShape->text.utf8_string(), a->headShape->text.utf8_string());
    return out;
}

// No two of the model's free shapes and clusters cover one another.
void ExpectNoOverlaps(const PlexaraCanvas& canvas) {
    std::vector<std::pair<wxRect, std::string>> boxes;
    for (const Shape* s : canvas.Shapes())
        boxes.emplace_back(s->Footprint(), s->text.utf8_string());
    for (const Cluster* c : canvas.Clusters())
        boxes.emplace_back(c->Footprint(), c->text.utf8_string());
    // Each unordered pair is checked once because j starts above i: five boxes give ten checks,
    // and a failure names both texts.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].first.Intersects(boxes[j].first))
                << boxes[i].second << " and " << boxes[j].second;
}

class MapImport : public CanvasTest {};

TEST_F(MapImport, EachFormatLandsAsOneStepBesideWhatIsThere) {
    struct Case {
        const char* file;
        Ideas expected;
        std::set<std::pair<std::string, std::string>> arrows;
    };
    // Each case lists what its fixture should add beside the "existing" hexagon that every model
    // starts with; only the mind map brings arrows.
    const std::vector<Case> cases = {
        {"ideas.opml",
         {{{"Vegetables {Raised beds only}",
            {"Tomatoes", "Beans", "Runner beans {Sow in May\nNet against birds}",
             "Herbs & salads <https://example.com/herbs?a=1&b=2>"}}},
          {"existing", "Buy a water butt <https://example.com/butt>", "Compost {Turn monthly}"}},
         {}},
        {"ideas.md",
         {{{"Garden plans",
            {"Vegetables {Raised beds only}", "Tomatoes", "Beans",
             "Runner beans {Sow in May\nNet against birds}",
             "Herbs & salads <https://example.com/herbs?a=1&b=2>", "Chores",
             "Buy a water butt <https://example.com/butt>", "Compost {Turn monthly}",
             "Ideas *with* escapes\non two lines"}}},
          {"existing"}},
         {}},
        // The root a title, its children around it joined by arrows, one of them a cluster of
        // its descendants; the map's own arrow as well.
        {"ideas.mm",
         {{{"Vegetables", {"Tomatoes", "Beans", "Runner beans {Sow in May\nNet against birds}"}}},
          {"existing", "Garden plans {What to grow\nand where}",
           "Buy a water butt <https://example.com/butt>", "Compost", "Plans <plans/garden.pxm>"}},
         {{"Garden plans", "Vegetables"},
          {"Garden plans", "Buy a water butt"},
          {"Garden plans", "Compost"},
          {"Garden plans", "Plans"},
          {"Buy a water butt", "Compost"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PlexaraCanvas* model = NewCanvas();
        // One existing shape and a cleared modified flag, so the test can see that the import
        // lands beside it, that it marks the model modified, and that Undo restores the exact
        // ModelKey taken before the import.
        model->AddHexagon(60, 60)->text = "existing";
        model->SetModified(false);
        const std::string before = model->ModelKey();

        // Records any message boxes shown; a successful import must show none.
        DialogRecorder dialogs;
        wxString error;
        ASSERT_TRUE(ImportMapFile(MapFixture(c.file), *model, error)) << error;
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(IdeasOf(*model), c.expected);
        EXPECT_EQ(ArrowsOf(*model), c.arrows);
        EXPECT_EQ(model->ModelFault(), wxString());
        EXPECT_TRUE(model->IsModified());
        ExpectNoOverlaps(*model);
        // Links are only kept: nothing was opened.
        for (const Cluster* cl : model->Clusters())
            for (const Shape* m : cl->members)
                EXPECT_TRUE(m->IsVisible && m->cluster == cl);

        // A single Undo must take back the whole import, so the import is one step.
        model->Undo();
        EXPECT_EQ(model->ModelKey(), before);
        EXPECT_EQ(model->ModelFault(), wxString());
    }
}

TEST_F(MapImport, ARefusedFileChangesNothing) {
    // A named pipe in the scratch folder, readable and writable only by the owner.
    ASSERT_EQ(mkfifo(Path("pipe.opml").fn_str(), 0600), 0);
    // One byte over kMaxOutlineBytes, so the file is refused for its size alone.
    WriteBytes(Path("big.md"), std::string(kMaxOutlineBytes + 1, '-'));
    struct Case {
        wxString path;
        const char* error;
    };
    const Case cases[] = {
        {MapFixture("doctype.opml"), "document type"},
        {MapFixture("model-not-opml.opml"), "not an OPML file"},
        {MapFixture("plain.md"), "no headings or list items"},
        {Fixture("arrows.pxm"), "Only OPML"},
        // A named pipe would block a reader that waits for its writer.
        {Path("pipe.opml"), "not a regular file"},
        {Path("big.md"), "too large"},
        {Path("missing.mm"), "cannot be opened"},
    };
    // One shared canvas for every case: after all the refusals, its key, modified flag and undo
    // history must all be exactly as they were before the first one.
    canvas->AddHexagon(60, 60);
    canvas->SetModified(false);
    const std::string before = canvas->ModelKey();
    const size_t steps = canvas->UndoStates().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.utf8_string());
        wxString error;
        EXPECT_FALSE(ImportMapFile(c.path, *canvas, error));
        // The error is matched as a substring, so the wording around it may change.
        EXPECT_NE(error.find(c.error), wxString::npos) << error;
    }
    EXPECT_EQ(canvas->ModelKey(), before);
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_EQ(canvas->UndoStates().size(), steps);
}

// A model holding each kind of thing a map carries: a cluster of members with notes and links,
// free shapes of several kinds, a free title, and arrows.
void BuildModel(PlexaraCanvas& canvas) {
    canvas.Edit([&] {
        Shape* title = canvas.AddTitle("Launch plan", wxPoint(40, 20));
        title->note = "Everything for the launch";
        Shape* a = canvas.AddHexagon(200, 200);
        a->text = "Budget";
        a->note = "Two lines\nof note";
        a->URL = "https://example.com/budget?x=1&y=<2>";
        Shape* b = canvas.AddRectangle(500, 200, 0);
        b->text = "Risks [high]";
        b->fileName = "/tmp/risks file.pxm";
        Shape* circle = canvas.AddCircle(700, 200);
        circle->text = "Team\n& partners";

        // The cluster is built by hand: its rect is set, then its canvas before SetDefaults, and
        // then it is added to the model; members join it through AddToCluster.
        auto* cluster = new Cluster(wxPoint(100, 500), 2);
        cluster->rect = wxRect(100, 500, 700, 300);
        cluster->canvas = &canvas;
        cluster->SetDefaults();
        cluster->text = "Marketing";
        cluster->note = "Owned by Ana";
        canvas.GetModel().AddCluster(cluster);
        const char* const members[] = {"Press release", "Social *posts*", "Launch event"};
        Shape* first = nullptr;
        for (int i = 0; i < 3; ++i) {
            Shape* m = canvas.AddHexagon(250 + 200 * i, 650);
            m->text = members[i];
            if (i == 1)
                m->URL = "https://example.com/social";
            if (i == 2)
                m->note = "In June";
            canvas.AddToCluster(cluster, m);
            // Keeps the first member, "Press release", which becomes the tail of the second arrow.
            first = first ? first : m;
        }
        // Two arrows: Budget to "Risks [high]", and "Press release" to "Team\n& partners".
        for (auto [tail, head] : {std::pair<Shape*, Shape*>{a, b}, {first, circle}}) {
            auto* arrow = new Arrow(tail, head, 1);
            arrow->canvas = &canvas;
            canvas.GetModel().AddArrow(arrow);
        }
    });
}

TEST_F(MapImport, ExportThenImportGivesBackTheSameIdeasInEachFormat) {
    BuildModel(*canvas);
    ASSERT_EQ(canvas->ModelFault(), wxString());
    const Ideas original = IdeasOf(*canvas);
    // Each format is written to the scratch folder and read into a fresh canvas, and must give
    // back the same Ideas; on a mismatch the written bytes are printed.
    for (const char* name : {"out.opml", "out.md", "out.mm"}) {
        SCOPED_TRACE(name);
        wxString error;
        ASSERT_TRUE(ExportMapFile(*canvas, Path(name), error)) << error;
        PlexaraCanvas* back = NewCanvas();
        ASSERT_TRUE(ImportMapFile(Path(name), *back, error)) << error;
        EXPECT_EQ(IdeasOf(*back), original) << ReadBytes(Path(name));
        EXPECT_EQ(back->ModelFault(), wxString());
        // In a mind map the first free title, "Launch plan", is the root. So the expected arrows
        // are the model's own two plus one from the root to each of its four top-level ideas, and
        // exactly one TITLE shape comes back.
        if (MapFormatOf(name) == MapFormat::MindMap) {
            // The model's first free title is the map's root, back as the title; its arrows
            // come back, with the root's branches as new arrows.
            std::set<std::pair<std::string, std::string>> arrows = ArrowsOf(*canvas);
            for (const char* child : {"Budget", "Risks [high]", "Team\n& partners", "Marketing"})
                arrows.emplace("Launch plan", child);
            EXPECT_EQ(ArrowsOf(*back), arrows);
            EXPECT_EQ(std::count_if(back->Shapes().begin(), back->Shapes().end(),
                                    [](const Shape* s) { return s->ObjName == "TITLE"; }),
                      1);
        }
    }
    // What was written is what another tool opens: one "outline" per idea, one "node" per idea.
    const std::string opml = ReadBytes(Path("out.opml"));
    // The cluster is written as an outline element with its note in the _note attribute.
    EXPECT_NE(opml.find("<outline text=\"Marketing\" _note=\"Owned by Ana\">"), std::string::npos)
        << opml;
    const std::string mm = ReadBytes(Path("out.mm"));
    EXPECT_NE(mm.find("<arrowlink DESTINATION="), std::string::npos) << mm;
    // The export is a copy: the model keeps its name and unsaved mark.
    EXPECT_TRUE(canvas->FileName().empty());
}

TEST_F(MapImport, ExportOfAnUnknownTypeOrIntoAMissingFolderWritesNothing) {
    BuildModel(*canvas);
    wxString error;
    // A .pxm extension is not a map format and is refused with a message naming OPML. A missing
    // folder is refused as well, and FilesInDir stays empty, so no partial file is left behind.
    EXPECT_FALSE(ExportMapFile(*canvas, Path("out.pxm"), error));
    EXPECT_NE(error.find("OPML"), wxString::npos);
    EXPECT_FALSE(ExportMapFile(*canvas, Path("no/such/out.opml"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(FilesInDir().empty());
}

class MapCommands : public FrameTest {};

TEST_F(MapCommands, ImportIntoANewModelThenExportAndSaveAsTemplate) {
    const size_t pages = PageCount();
    // The test answers the file dialog and then the add-or-new question; wxNO makes a new model.
    wxTEST_DIALOG(RunCommand(ID_IMPORT_MAP), ExpectFile(MapFixture("ideas.opml")),
                  ExpectMessage("Add the imported ideas to the current model, or make a new "
                                "model of them?",
                                "Import", wxNO));
    ASSERT_EQ(PageCount(), pages + 1);
    // The new page is captioned with the file's name without its extension.
    EXPECT_EQ(Caption(PageCount() - 1), "ideas");
    PlexaraCanvas* imported = Canvas();
    // The OPML fixture yields one cluster and two free shapes, as in the earlier case for
    // ideas.opml.
    ASSERT_EQ(imported->Clusters().size(), 1u);
    EXPECT_EQ(imported->Shapes().size(), 2u);
    EXPECT_TRUE(imported->FileName().empty());

    const ScratchFolder folder("maps");
    ASSERT_TRUE(folder.IsOk());
    const wxString out = folder.File("garden.mm");
    // The export format comes from the .mm extension chosen in the dialog.
    wxTEST_DIALOG(RunCommand(ID_EXPORT_MAP), ExpectFile(out));
    EXPECT_NE(ReadBytes(out).find("TEXT=\"Vegetables\""), std::string::npos);

    // The template name is given without an extension, and ".pxt" is added to it.
    const wxString pxt = folder.File("garden");
    wxTEST_DIALOG(RunCommand(ID_SAVE_TEMPLATE), ExpectFile(pxt));
    EXPECT_NE(ReadBytes(pxt + ".pxt").find("<PlexaraModel"), std::string::npos);
    // Exporting a map and saving a template both leave the model modified and unnamed.
    EXPECT_TRUE(imported->IsModified());
    EXPECT_TRUE(imported->FileName().empty());

    // A file that is not a map: said once, and nothing changes.
    wxTEST_DIALOG(RunCommand(ID_IMPORT_MAP), ExpectFile(MapFixture("doctype.opml")),
                  ExpectMessage("Cannot import doctype.opml.\nIt declares a document type, "
                                "which is not accepted.",
                                "Import", wxOK));
    // The refused file shows one message, answered with OK, and adds no page.
    EXPECT_EQ(PageCount(), pages + 1);
}

TEST_F(MapCommands, ImportIntoTheCurrentModelIsOneStepBack) {
    PlexaraCanvas* current = Canvas();
    ASSERT_NE(current, nullptr);
    const size_t pages = PageCount();
    // wxYES adds the ideas to the current model instead of opening a new page.
    wxTEST_DIALOG(RunCommand(ID_IMPORT_MAP), ExpectFile(MapFixture("ideas.mm")),
                  ExpectMessage("Add the imported ideas to the current model, or make a new "
                                "model of them?",
                                "Import", wxYES));
    EXPECT_EQ(PageCount(), pages);
    // ideas.mm brings five arrows, the same as in the direct import case.
    EXPECT_EQ(current->Arrows().size(), 5u);
    // The starting model is empty, so one undo step must leave it empty again.
    RunCommand(ID_UNDO);
    EXPECT_TRUE(current->Shapes().empty() && current->Clusters().empty() && current->Arrows().empty());
}

// The templates that ship: each opens as a sound model with ideas in it.
TEST_F(MapImport, ShippedTemplatesOpenWithTheirIdeas) {
    const wxString folder = ShippedTemplatesFolder();
    const char* const names[] = {"SWOT", "Pros and cons", "Project kick-off", "Retrospective",
                                 "Hexagonal thinking starter"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        PlexaraCanvas* model = NewCanvas();
        DialogRecorder dialogs;
        ASSERT_TRUE(model->LoadModel(folder + "/" + name + ".pxt", true));
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(model->ModelFault(), wxString());
        size_t ideas = model->Shapes().size();
        // Each cluster counts as one idea plus one for each of its members; every template must
        // hold at least seven ideas.
        for (const Cluster* c : model->Clusters())
            ideas += 1 + c->members.size();
        EXPECT_GE(ideas, 7u);
    }
}

}  // namespace
