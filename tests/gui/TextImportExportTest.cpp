// New models from counts and from text files, and models saved as text: the commands as a person
// runs them, with their dialogs answered.

#include "support/CanvasFixture.h"
#include "support/FrameFixture.h"
#include "support/ScratchFolder.h"

#include "dialogs/AddShapesDlg.h"
#include "dialogs/ChooseShapeDlg.h"
#include "commands/CommandIds.h"
#include "model/TextFiles.h"
#include "services/BoundedRead.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>

#include <array>
#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

std::string Bytes(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Click(wxDialog* d, int id) {
    auto* button = dynamic_cast<wxButton*>(d->FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(button);
    button->ProcessWindowEvent(e);
}

// The shape kind chooser answered with kind 1 to 5 and "Ok", or cancelled with 0.
class PickShape : public wxExpectModalBase<ChooseShapeDlg, PickShape> {
public:
    explicit PickShape(int kind) : kind(kind) {}

protected:
    int OnInvoked(ChooseShapeDlg* d) const override {
        EXPECT_EQ(d->GetTitle(), "Choose a shapes :");
        EXPECT_EQ(d->choice, 0);
        EXPECT_TRUE(d->radios[0]->GetValue());
        if (kind == 0)
            return wxID_CANCEL;
        d->radios[kind - 1]->SetValue(true);
        Click(d, wxID_OK);
        return d->GetReturnCode();
    }
    wxString GetDefaultDescription() const override { return "the shape chooser"; }

private:
    int kind;
};

// The counts of "New with shapes", confirmed; or the dialog cancelled when `ok` is false.
class CountShapes : public wxExpectModalBase<AddShapesDlg, CountShapes> {
public:
    CountShapes(std::array<int, 5> counts, bool ok = true) : counts(counts), ok(ok) {}

protected:
    int OnInvoked(AddShapesDlg* d) const override {
        EXPECT_EQ(d->GetTitle(), "Create a new Model with the following shapes :");
        for (int i = 0; i < 5; ++i) {
            auto* counter = dynamic_cast<wxSpinCtrl*>(d->FindWindow(6062 + i));
            if (!counter) {
                ADD_FAILURE() << "no counter " << 6062 + i;
                return wxID_CANCEL;
            }
            EXPECT_EQ(counter->GetValue(), 0);
            EXPECT_EQ(counter->GetMin(), 0);
            EXPECT_EQ(counter->GetMax(), 100);
            counter->SetValue(counts[i]);
        }
        return ok ? wxID_OK : wxID_CANCEL;
    }
    wxString GetDefaultDescription() const override { return "the shape counts"; }

private:
    std::array<int, 5> counts;
    bool ok;
};

std::vector<wxString> Texts(const PlexaraCanvas* canvas) {
    std::vector<wxString> texts;
    for (const Shape* s : canvas->Shapes())
        texts.push_back(s->text);
    return texts;
}

}  // namespace

TEST_F(FrameTest, NewWithShapesFillsANewNumberedModelInBands) {
    // Cancelled: no page, and no model number used up.
    wxTEST_DIALOG(RunCommand(ID_NEW_WITH_SHAPES), CountShapes({1, 1, 1, 1, 1}, false));
    ASSERT_EQ(PageCount(), 1u);

    Canvas()->SetMode(ID_HEXAGON);
    wxTEST_DIALOG(RunCommand(ID_NEW_WITH_SHAPES), CountShapes({11, 1, 1, 1, 2}));
    ASSERT_EQ(PageCount(), 2u);
    EXPECT_EQ(frame->notebook->GetSelection(), 1);
    EXPECT_EQ(Caption(1), "Plexara Model  2");
    PlexaraCanvas* canvas = Canvas();
    EXPECT_EQ(canvas->Mode(), ID_SELECTION);
    std::vector<wxString> kinds;
    for (const Shape* s : canvas->Shapes())
        kinds.push_back(s->ObjName + wxString::Format("%d", s->style));
    std::vector<wxString> expected(11, "HEX0");
    expected.insert(expected.end(), {"FLATHEX1", "RECTANGLE0", "RECTANGLE2", "CIRCLE0", "CIRCLE0"});
    EXPECT_EQ(kinds, expected);
    // Hexagons sit on their centres: a row of ten, then one shifted by half a step; the first
    // row keeps clear of the canvas's top edge.
    const int d100 = frame->FromDIP(100);
    const int top = canvas->Shapes()[0]->origin.y;
    EXPECT_GT(canvas->Shapes()[0]->rect.y, 0);
    EXPECT_EQ(canvas->Shapes()[0]->origin, wxPoint(d100, top));
    EXPECT_EQ(canvas->Shapes()[9]->origin, wxPoint(d100 + 9 * 180, top));
    EXPECT_EQ(canvas->Shapes()[10]->origin, wxPoint(d100 + 90, top + 160));
    for (size_t i = 1; i < canvas->Shapes().size(); ++i)
        EXPECT_EQ(canvas->Shapes()[i]->number, canvas->Shapes()[i - 1]->number + 1);
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_EQ(canvas->ModelFault(), "");
    // The whole filling is one step back.
    canvas->Undo();
    EXPECT_TRUE(canvas->Shapes().empty());

    // All counts 0: an empty, unchanged model that still takes its number.
    wxTEST_DIALOG(RunCommand(ID_NEW_WITH_SHAPES), CountShapes({0, 0, 0, 0, 0}));
    ASSERT_EQ(PageCount(), 3u);
    EXPECT_EQ(Caption(2), "Plexara Model  3");
    EXPECT_TRUE(Canvas()->Shapes().empty());
    EXPECT_FALSE(Canvas()->IsModified());
}

TEST_F(FrameTest, ImportTextMakesOneShapePerNonEmptyLine) {
    ScratchFolder folder;
    struct Case {
        const char* file;
        std::string bytes;
        int pick;  // 0: the chooser is cancelled
        const char* kind;
        std::vector<wxString> texts;
        const char* caption;
    } cases[] = {
        // Lines are trimmed; blank ones, spaces and tabs only, are skipped.
        {"ideas.v2.txt",
         "first\n\nsecond \t\n   \n\t\nthird  \n",
         3,
         "RECTANGLE",
         {"first", "second", "third"},
         "ideas.v2"},
        {"latin.txt",
         "caf\xE9\r\nth\xE9",
         0,
         "HEX",
         {wxString::FromUTF8("café"), wxString::FromUTF8("thé")},
         "latin"},
        {"utf16.txt",
         std::string("\xFF\xFE"
                     "u\0n\0\r\0\n\0d\0e\0u\0x\0",
                     18),
         5,
         "CIRCLE",
         {"un", "deux"},
         "utf16"},
        {"mac.txt", "a\rb\rc", 2, "FLATHEX", {"a", "b", "c"}, "mac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const size_t pages = PageCount();
        auto check = [](wxFileDialog* dialog) {
            EXPECT_EQ(dialog->GetMessage(), "Open a text file");
            EXPECT_EQ(dialog->GetWildcard(), "Text files (*.txt)|*.txt");
            EXPECT_TRUE(dialog->HasFlag(wxFD_OPEN));
            EXPECT_TRUE(dialog->HasFlag(wxFD_FILE_MUST_EXIST));
        };
        wxTEST_DIALOG(RunCommand(ID_IMPORT_TEXT),
                      ExpectFile(folder.Write(c.file, c.bytes), check), PickShape(c.pick));
        ASSERT_EQ(PageCount(), pages + 1);
        EXPECT_EQ(frame->notebook->GetSelection(), static_cast<int>(pages));
        EXPECT_EQ(Caption(pages), c.caption);
        PlexaraCanvas* canvas = Canvas();
        EXPECT_EQ(Texts(canvas), c.texts);
        for (const Shape* s : canvas->Shapes()) {
            EXPECT_EQ(s->ObjName, c.kind);
            EXPECT_FALSE(canvas->IsSelected(s));
        }
        // A new model: Save asks where to.
        EXPECT_TRUE(canvas->FileName().empty());
        EXPECT_TRUE(canvas->IsModified());
        EXPECT_EQ(canvas->ModelFault(), "");
    }
    // Cancelled: nothing happens.
    const size_t pages = PageCount();
    wxTEST_DIALOG(RunCommand(ID_IMPORT_TEXT), ExpectFile(""));
    EXPECT_EQ(PageCount(), pages);
}

TEST_F(FrameTest, ImportTextOfAFileThatCannotBeReadLeavesAnEmptyPage) {
    ScratchFolder folder;
    const wxString path = folder.Write("gone.txt", "idea\n");
    // The file goes between the choice and the reading.
    wxTEST_DIALOG(RunCommand(ID_IMPORT_TEXT),
                  ExpectFile(path, nullptr, [&] { wxRemoveFile(path); }), PickShape(1),
                  ExpectMessage("Failed opening file", "Message", wxOK));
    ASSERT_EQ(PageCount(), 2u);
    EXPECT_EQ(Caption(1), "gone");
    EXPECT_TRUE(Canvas()->Shapes().empty());
    EXPECT_FALSE(Canvas()->IsModified());
}

// What cannot be imported is refused with a message, before any page is made.
TEST_F(FrameTest, ImportTextRefusesFoldersAndFilesOverTheCapWithoutAnEmptyPage) {
    ScratchFolder folder;
    wxFileName::Mkdir(folder.File("notes.txt"));
    const wxString big = folder.Write("big.txt", std::string(3000, 'x'));
    const size_t cap = maxImportBytes;
    maxImportBytes = 2 << 10;
    wxTEST_DIALOG(
        RunCommand(ID_IMPORT_TEXT), ExpectFile(big),
        ExpectMessage(big + " is too large to import: the limit is 0 MiB.", "Message", wxOK));
    maxImportBytes = cap;
    EXPECT_EQ(PageCount(), 1u);
    // A folder chosen by name: the file dialog takes it, the import does not.
    wxTEST_DIALOG(RunCommand(ID_IMPORT_TEXT), ExpectFile(folder.File("notes.txt")),
                  ExpectMessage(folder.File("notes.txt") + " is not a file that can be imported.",
                                "Message", wxOK));
    EXPECT_EQ(PageCount(), 1u);
}

// Bytes a model file cannot hold are left out as the text comes in: every shape shows what the
// saved file gives back.
TEST_F(FrameTest, ImportedTextIsWhatASaveKeeps) {
    ScratchFolder folder;
    std::string binary = "plain idea\n";
    for (int i = 0; i < 600; ++i)
        binary += static_cast<char>((i * 37 + 11) % 256);
    binary += std::string("\nnul\0inside\n\x01\x02\n", 15);
    wxTEST_DIALOG(RunCommand(ID_IMPORT_TEXT), ExpectFile(folder.Write("bin.txt", binary)),
                  PickShape(3));
    PlexaraCanvas* canvas = Canvas();
    ASSERT_GT(canvas->Shapes().size(), 2u);
    const std::vector<wxString> shown = Texts(canvas);
    EXPECT_EQ(shown.front(), "plain idea");
    EXPECT_EQ(shown.back(), "nulinside");
    ASSERT_TRUE(canvas->SaveModel(folder.File("bin.pxm")));
    PlexaraCanvas* back = frame->CreateCanvas();
    ASSERT_TRUE(back->LoadModel(folder.File("bin.pxm"), true));
    EXPECT_EQ(Texts(back), shown);
    back->Destroy();
    // Pasted into a shape being typed: the same.
    canvas->EditShapeText(canvas->Shapes()[0]);
    ASSERT_NE(canvas->textCtrl, nullptr);
    canvas->textCtrl->SetValue(wxString("pasted") + wxUniChar(0x7) + " bell");
    canvas->EndTextEdit();
    EXPECT_EQ(canvas->Shapes()[0]->text, "pasted bell");

    // UTF-16 without a byte-order mark reads as its words, not one letter a line.
    const std::string utf16("u\0n\0\n\0d\0e\0u\0x\0", 14);
    wxTEST_DIALOG(RunCommand(ID_IMPORT_TEXT), ExpectFile(folder.Write("u16.txt", utf16)),
                  PickShape(3));
    EXPECT_EQ(Texts(Canvas()), (std::vector<wxString>{"un", "deux"}));
}

// The text export is an outline the import reads back: clusters with their members, then free
// shapes; exporting the imported model gives the same file again.
TEST_F(FrameTest, AnExportedOutlineImportsAsTheSameClustersAndExportsTheSame) {
    ScratchFolder folder;
    PlexaraCanvas* canvas = Canvas();
    auto group = [&](const char* title, std::vector<const char*> members) {
        canvas->ClearSelection();
        for (const char* m : members) {
            Shape* s = canvas->AddHexagon(200, 200);
            s->text = m;
            canvas->Select(s);
        }
        canvas->GroupSelection(2)->text = title;
    };
    group("Plan", {"first step", "second step"});
    group("Later", {"one"});
    canvas->AddHexagon(1500, 200)->text = "free idea";
    canvas->AddHexagon(1500, 600)->text = "another";
    wxTEST_DIALOG(RunCommand(ID_SAVE_TEXT), ExpectFile(folder.File("first.txt")));
    const std::string first = Bytes(folder.File("first.txt"));
    ASSERT_EQ(first,
              "\tPlan\n\t\tfirst step\n\t\tsecond step\n\tLater\n\t\tone\n"
              "\tfree idea\n\tanother\n");

    wxTEST_DIALOG(RunCommand(ID_IMPORT_TEXT), ExpectFile(folder.File("first.txt")),
                  PickShape(1));
    PlexaraCanvas* imported = Canvas();
    ASSERT_NE(imported, canvas);
    ASSERT_EQ(imported->Clusters().size(), 2u);
    EXPECT_EQ(imported->Clusters()[0]->text, "Plan");
    EXPECT_EQ(imported->Clusters()[0]->members.size(), 2u);
    EXPECT_EQ(imported->Shapes().size(), 2u);
    EXPECT_EQ(imported->ModelFault(), "");
    wxTEST_DIALOG(RunCommand(ID_SAVE_TEXT), ExpectFile(folder.File("second.txt")));
    EXPECT_EQ(Bytes(folder.File("second.txt")), first);
    // One step back empties the imported model.
    imported->Undo();
    EXPECT_TRUE(imported->Shapes().empty());
    EXPECT_TRUE(imported->Clusters().empty());
}

TEST_F(FrameTest, SaveAsTextWritesClustersMembersThenFreeShapesWithTabs) {
    ScratchFolder folder;
    PlexaraCanvas* canvas = Canvas();
    auto shape = [&](const char* text) {
        Shape* s = canvas->AddRectangle(300, 300, 0);
        s->text = wxString::FromUTF8(text);
        return s;
    };
    auto cluster = [&](const char* text, std::vector<Shape*> members) {
        Cluster* c = new Cluster(wxPoint(0, 0), 2);
        c->canvas = canvas;
        c->rect = wxRect(1000, 1000, 600, 600);
        c->text = text;
        canvas->GetModel().AddCluster(c);
        for (Shape* m : members)
            canvas->AddToCluster(c, m);
        return c;
    };
    cluster("Plan", {shape("étape"), shape("two\nlines")});
    cluster("Hidden", {shape("inside")})->Collapse();
    shape("free");
    canvas->AddTitle("Theme", wxPoint(10, 10));
    shape("");
    canvas->SetModified(false);
    canvas->SetFileName(folder.File("model.pxm"));

    auto check = [](wxFileDialog* dialog) {
        EXPECT_EQ(dialog->GetMessage(), "Save the current model as a text file");
        EXPECT_EQ(dialog->GetWildcard(), "Text files (*.txt)|*.txt");
        EXPECT_TRUE(dialog->HasFlag(wxFD_SAVE));
        EXPECT_TRUE(dialog->HasFlag(wxFD_OVERWRITE_PROMPT));
    };
    // The typed name gets its extension.
    wxTEST_DIALOG(RunCommand(ID_SAVE_TEXT), ExpectFile(folder.File("outline"), check));
    EXPECT_EQ(Bytes(folder.File("outline.txt")),
              "\tPlan\n\t\t\xC3\xA9tape\n\t\ttwo\nlines\n\tHidden\n\t\tinside\n"
              "\tfree\n\tTheme\n\t\n");
    EXPECT_FALSE(wxFileExists(folder.File("outline")));
    // Writing a copy changes nothing about the model itself.
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_EQ(canvas->FileName(), folder.File("model.pxm"));
}

TEST_F(FrameTest, FailedTextExportLeavesTheOldFileAsItWas) {
    ScratchFolder folder;
    Shape* s = Canvas()->AddHexagon(200, 200);
    s->text = "an idea longer than the limit";
    const wxString target = folder.Write("old.txt", "old");

    // Files may grow no longer than a few bytes while the export runs.
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    wxTEST_DIALOG(RunCommand(ID_SAVE_TEXT), ExpectFile(target),
                  ExpectMessage("Failed to write to the text file", "Error", wxOK));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_EQ(Bytes(target), "old");
    EXPECT_EQ(folder.Entries(), std::vector<wxString>{"old.txt"});

    // A folder in the way: the file cannot even be made.
    wxFileName::Mkdir(folder.File("taken.txt"));
    wxTEST_DIALOG(RunCommand(ID_SAVE_TEXT), ExpectFile(folder.File("taken.txt")),
                  ExpectMessage("Failed to create the text file", "Error", wxOK));
    EXPECT_TRUE(wxDirExists(folder.File("taken.txt")));
}

TEST_F(FrameTest, SaveAsTextNeedsAModelWithSomethingInIt) {
    wxTEST_DIALOG(RunCommand(ID_SAVE_TEXT),
                  ExpectMessage("Nothing to write", "Error", wxOK));
    // Without a model nothing is asked.
    frame->notebook->DeleteAllPages();
    RunCommand(ID_SAVE_TEXT);
}

// Many ideas at once land where they would one by one, also once the free area is full and the
// rest stay where they were made.
TEST(AddShapesFromTexts, ABatchLandsWhereShapesAddedOneByOneWould) {
    wxArrayString ideas;
    for (int i = 0; i < 200; ++i)
        ideas.push_back(wxString::Format("idea %d", i));
    for (int kind : {1, 3}) {
        SCOPED_TRACE(kind);
        CanvasWindow batch, single;
        batch.canvas->AddShapesFromTexts(ideas, kind, false);
        for (const wxString& idea : ideas)
            single.canvas->AddShapesFromTexts(wxArrayString(1, &idea), kind, false);
        ASSERT_EQ(batch.canvas->Shapes().size(), single.canvas->Shapes().size());
        std::set<std::pair<int, int>> places;
        for (size_t i = 0; i < ideas.size(); ++i) {
            EXPECT_EQ(batch.canvas->Shapes()[i]->rect, single.canvas->Shapes()[i]->rect) << i;
            places.insert({batch.canvas->Shapes()[i]->rect.x, batch.canvas->Shapes()[i]->rect.y});
        }
        // The free area holds fewer than 200: some share the place they were made at.
        EXPECT_LT(places.size(), ideas.size());
        EXPECT_GT(places.size(), 20u);
    }
}
