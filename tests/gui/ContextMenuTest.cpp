// The right button's menus, distill, pictures of the view and of the model, the ribbon's colours
// and the properties dialog, driven through the main window as a person drives them.

#include "support/FrameFixture.h"
#include "support/ScratchFolder.h"

#include "dialogs/PropertyDlg.h"
#include "commands/CommandIds.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace {

using Properties = Confirm<PropertyDlg>;

// Reads the whole file with ISO-8859-1, so each byte becomes one character and binary files such
// as PDF can still be searched for their markers. A file that cannot be opened yields an empty
// string.
wxString Contents(const wxString& path) {
    wxFFile in(path, "rb");
    wxString text;
    if (in.IsOpened())
        in.ReadAll(&text, wxConvISO8859_1);
    return text;
}

}  // namespace

class ContextMenuTest : public FrameTest {
protected:
    std::vector<wxString> labels;  // the items of the last menu shown, separators as "-"
    int choose = 0;                // the item chosen from it, none when 0

    // The popup callback stands in for a real menu, which would block the test. It records the
    // labels and, when choose is set, sends that item's command as the chosen item would.
    void SetUp() override {
        FrameTest::SetUp();
        frame->Show();
        Canvas()->SetPopupMenu([this](wxMenu& menu, const wxPoint&) {
            labels.clear();
            for (const wxMenuItem* item : menu.GetMenuItems())
                labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
            if (choose) {
                // The choice travels from the canvas up to the main window, as a menu's does.
                wxCommandEvent chosen(wxEVT_MENU, choose);
                chosen.SetEventObject(Canvas());
                Canvas()->ProcessWindowEvent(chosen);
            }
        });
    }
    // The position is converted in place from logical to device coordinates, since mouse events
    // carry window positions; this matters once the view is zoomed or scrolled. Each click must
    // leave the canvas's fault text empty, and any fault text is printed on failure.
    void RightClick(wxPoint logical) {
        Canvas()->LogicalToDevice(logical);
        wxMouseEvent e(wxEVT_RIGHT_DOWN);
        e.SetPosition(logical);
        e.SetEventObject(Canvas());
        Canvas()->ProcessWindowEvent(e);
        EXPECT_EQ(Canvas()->ModelFault().utf8_string(), "");
    }
    // Integer halving rounds down: a box at x 200 with width 101 has its centre at x 250.
    static wxPoint Centre(const Shape* s) {
        return wxPoint(s->rect.x + s->rect.width / 2, s->rect.y + s->rect.height / 2);
    }
};

TEST_F(ContextMenuTest, TheMenuActsOnTheShapeRightClickedAfterTheTypingIsKept) {
    PlexaraCanvas* canvas = Canvas();
    Shape* a = canvas->AddRectangle(200, 200, 0);
    Shape* b = canvas->AddRectangle(600, 200, 0);
    // a stays selected while b is in text editing with typed but uncommitted text. The right-click
    // on b must act on b, carry the typed text into the dialog and end the editing.
    canvas->Select(a);
    canvas->EditShapeText(b);
    canvas->textCtrl->ChangeValue("typed first");

    choose = ID_PROPERTIES;
    wxTEST_DIALOG(RightClick(Centre(b)), Properties([&](PropertyDlg* d) {
                      EXPECT_EQ(d->shape, b);
                      EXPECT_EQ(d->ideaCtrl->GetValue(), "typed first");
                      d->ideaCtrl->SetValue("edited");
                  }));
    EXPECT_FALSE(canvas->editingText);
    EXPECT_EQ(b->text, "edited");
    EXPECT_NE(a->text, "edited");
    EXPECT_EQ(labels,
              (std::vector<wxString>{"Copy", "Cut", "Delete", "-", "Add a link", "Break a link",
                                     "Add a note", "Erase a note", "-", "Edit properties..."}));
    EXPECT_EQ(canvas->Mode(), ID_SELECTION);

    // On empty canvas: only Paste, which pastes what the clipboard holds (maybe nothing).
    choose = wxID_PASTE;
    RightClick(wxPoint(900, 700));
    EXPECT_EQ(labels, (std::vector<wxString>{"Paste", "-"}));
    // The clipboard may hold shapes left by earlier tests, so the expected count is 2 plus
    // whatever it holds.
    EXPECT_EQ(canvas->Shapes().size(), 2 + PlexaraCanvas::Clipboard().size());
    // Pasted shapes come after a and b, so deleting from the back until two remain removes only
    // them. The selection is cleared first so it holds none of the deleted shapes.
    canvas->Edit([&] {
        canvas->ClearSelection();
        while (canvas->Shapes().size() > 2)
            canvas->DeleteShape(canvas->Shapes().back());
    });

    // Cut from the menu: gone in one step, and then in the clipboard.
    choose = wxID_CUT;
    RightClick(Centre(a));
    EXPECT_EQ(canvas->Shapes(), std::vector<Shape*>{b});
    // One Undo brings a back, while the clipboard keeps exactly the cut shape, which a paste on
    // empty canvas then adds as a third shape.
    canvas->Undo();
    EXPECT_EQ(canvas->Shapes().size(), 2u);
    ASSERT_EQ(PlexaraCanvas::Clipboard().size(), 1u);
    choose = wxID_PASTE;
    RightClick(wxPoint(900, 700));
    EXPECT_EQ(canvas->Shapes().size(), 3u);
}

TEST_F(ContextMenuTest, PropertiesAreOneStepAndCancelChangesNothing) {
    PlexaraCanvas* canvas = Canvas();
    Shape* s = canvas->AddRectangle(200, 200, 0);
    // Setting the URL inside Edit makes it part of the model state that ModelKey captures.
    canvas->Edit([&] { s->URL = "https://example.org"; });
    Shape* other = canvas->AddHexagon(600, 200);
    Shape* title = canvas->AddTitle("Theme", wxPoint(200, 600));
    const int titleSize = title->fontsize;
    // ModelKey snapshots the whole model, and the modified flag is cleared, so both can show that
    // a cancelled dialog changed nothing.
    const std::string before = canvas->ModelKey();
    canvas->SetModified(false);

    canvas->SelectLast(s);
    wxTEST_DIALOG(RunCommand(ID_PROPERTIES), Properties(
                                                        [](PropertyDlg* d) {
                                                            d->ideaCtrl->SetValue("lost");
                                                            d->applyFontCheck->SetValue(true);
                                                        },
                                                        wxID_CANCEL));
    EXPECT_EQ(canvas->ModelKey(), before);
    EXPECT_FALSE(canvas->IsModified());

    canvas->SelectLast(s);
    wxTEST_DIALOG(RunCommand(ID_PROPERTIES), Properties([](PropertyDlg* d) {
                      // A web link shows in the link field; left alone, it stays a web link.
                      EXPECT_EQ(d->linkCtrl->GetValue(), "https://example.org");
                      d->fillPicker->SetColour(wxColour(200, 10, 10));
                      d->applyColourCheck->SetValue(true);
                      d->fontSpin->SetValue(0);
                      d->applyFontCheck->SetValue(true);
                      d->noteCtrl->SetValue("why");
                  }));
    // As the checks show, the applied fill spreads to every shape, the unselected ones included,
    // and the applied font size to every shape but the title.
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_EQ(s->fileName, "");
    EXPECT_EQ(s->URL, "https://example.org");
    EXPECT_EQ(s->note, "why");
    for (const Shape* o : {s, other, title})
        EXPECT_EQ(o->fillColor, wxColour(200, 10, 10));
    EXPECT_EQ(s->fontsize, 0);
    EXPECT_EQ(other->fontsize, 0);
    EXPECT_EQ(title->fontsize, titleSize) << "titles keep their size";
    // A size of 0 still draws.
    wxBitmap bitmap(200, 200);
    {
        wxMemoryDC dc(bitmap);
        canvas->PaintModel(dc);
    }
    // The whole dialog, spreading included, is one step back.
    canvas->Undo();
    EXPECT_EQ(canvas->ModelKey(), before);
}

TEST_F(ContextMenuTest, DistillMakesOneHexagonPerTitledClusterInANewTab) {
    ScratchFolder folder;
    PlexaraCanvas* canvas = Canvas();
    wxTEST_DIALOG(RunCommand(ID_DISTILL),
                  ExpectMessage("Nothing to distill !", "Distill", wxOK));
    // Builds a cluster at (x, 100) with a 200 by 150 box, links it to the canvas and adds it
    // inside Edit so the change is recorded.
    auto cluster = [&](const wxString& title, int x) {
        Cluster* c = new Cluster(wxPoint(x, 100), 2);
        c->rect = wxRect(x, 100, 200, 150);
        c->canvas = canvas;
        c->text = title;
        canvas->Edit([&] { canvas->GetModel().AddCluster(c); });
    };
    cluster("", 100);
    // The empty title leaves two spaces in the message where the cluster's text would go.
    wxTEST_DIALOG(RunCommand(ID_DISTILL),
                  ExpectMessage("Cluster  has no text !\nNothing to distill.", "Distill", wxOK));
    cluster("Costs", 400);
    cluster("People", 700);
    // Saving first gives the source model a file name, which the new tab's caption and each
    // hexagon's fileName use.
    ASSERT_TRUE(canvas->SaveModel(folder.File("workshop.pxm")));
    const std::string source = canvas->ModelKey();

    RunCommand(ID_DISTILL);
    ASSERT_EQ(PageCount(), 2u);
    // A new model with content, not saved yet.
    EXPECT_EQ(Caption(1), "*Distill from workshop");
    PlexaraCanvas* distilled = Canvas();
    ASSERT_NE(distilled, canvas);
    ASSERT_EQ(distilled->Shapes().size(), 2u);
    const Shape* first = distilled->Shapes()[0];
    const Shape* second = distilled->Shapes()[1];
    EXPECT_EQ(first->text, "Costs");
    EXPECT_EQ(second->text, "People");
    // The untitled cluster kept its place in the row.
    EXPECT_EQ(second->rect.x - first->rect.x, 200);
    EXPECT_EQ(first->rect.y, second->rect.y);
    EXPECT_EQ(first->fileName, folder.File("workshop.pxm"));
    EXPECT_EQ(first->number, 1);
    // Distilling leaves the source model exactly as it was.
    EXPECT_EQ(canvas->ModelKey(), source);
}

TEST_F(ContextMenuTest, TheSavedPictureIsTheViewAsShown) {
    ScratchFolder folder;
    PlexaraCanvas* canvas = Canvas();
    Shape* s = canvas->AddRectangle(300, 250, 0);
    canvas->Edit([&] {
        s->fillColor = wxColour(250, 20, 20);
        s->text.clear();
    });
    // Solid fill makes the pixel at the shape's centre exactly the fill colour. The zoom and
    // scroll make view coordinates differ from model coordinates, so the centre is converted
    // before it is looked up in the picture.
    canvas->GetModel().SetSolidFill(true);
    canvas->SetZoom(2.0);
    canvas->Scroll(3, 2);
    wxPoint centre = Centre(s);
    canvas->LogicalToDevice(centre);
    ASSERT_TRUE(wxRect(canvas->GetClientSize()).Contains(centre));

    // The typed name has no extension: the chosen kind's is added.
    frame->SetPictureType(wxBITMAP_TYPE_PNG);
    wxTEST_DIALOG(RunCommand(ID_SAVE_PICTURE), ExpectFile(folder.File("view")));
    wxImage picture(folder.File("view.png"));
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.GetSize(), canvas->GetClientSize());
    EXPECT_EQ(wxColour(picture.GetRed(centre.x, centre.y), picture.GetGreen(centre.x, centre.y),
                       picture.GetBlue(centre.x, centre.y)),
              wxColour(250, 20, 20));
    // Zoomed in twice, the shape covers twice its size on the picture.
    int red = 0;
    // Counts pixels along the centre row that match the fill. At zoom 2 that is about twice the
    // box width, with 6 pixels allowed for edges.
    for (int x = 0; x < picture.GetWidth(); ++x)
        red += picture.GetRed(x, centre.y) == 250 && picture.GetGreen(x, centre.y) == 20;
    EXPECT_NEAR(red, 2 * s->rect.width, 6);

    // A picture that cannot be written says so.
    wxFileName::Mkdir(folder.File("taken.png"));
    wxTEST_DIALOG(RunCommand(ID_SAVE_PICTURE), ExpectFile(folder.File("taken.png")),
                  wxExpectModal<wxMessageDialog>(wxID_OK));
}

TEST_F(ContextMenuTest, TheWholeModelExportsAsPngSvgAndPdf) {
    ScratchFolder folder;
    PlexaraCanvas* canvas = Canvas();
    Shape* a = canvas->AddRectangle(100, 100, 0);
    canvas->AddRectangle(2600, 1900, 0);  // far outside the window
    wxString error;
    // At scale 0.5 the image must still span both shapes, so it is wider than half of the 2500
    // units and taller than half of the 1800 units separating them.
    ASSERT_TRUE(canvas->ExportModel(folder.File("all.png"), 0.5, false, &error)) << error;
    const wxImage all(folder.File("all.png"));
    ASSERT_TRUE(all.IsOk());
    EXPECT_GT(all.GetWidth(), 2500 / 2);
    EXPECT_GT(all.GetHeight(), 1800 / 2);

    canvas->ClearSelection();
    canvas->Select(a);
    // Exporting only the selection at scale 1 gives an image not much wider than a itself.
    ASSERT_TRUE(canvas->ExportModel(folder.File("one.png"), 1.0, true, &error)) << error;
    const wxImage one(folder.File("one.png"));
    EXPECT_LT(one.GetWidth(), a->rect.width + 100);
    EXPECT_TRUE(canvas->IsSelected(a)) << "the selection is as it was";

    ASSERT_TRUE(canvas->ExportModel(folder.File("all.svg"), 1.0, false, &error)) << error;
    EXPECT_TRUE(Contents(folder.File("all.svg")).Contains("<svg"));
    ASSERT_TRUE(canvas->ExportModel(folder.File("all.pdf"), 1.0, false, &error)) << error;
    EXPECT_TRUE(Contents(folder.File("all.pdf")).StartsWith("%PDF"));

    // An unknown extension fails, and so does an empty model, which writes no file.
    EXPECT_FALSE(canvas->ExportModel(folder.File("all.doc"), 1.0, false, &error));
    canvas->ClearModel();
    EXPECT_FALSE(canvas->ExportModel(folder.File("none.png"), 1.0, false, &error));
    EXPECT_FALSE(wxFileExists(folder.File("none.png")));
}

// The export draws the model at its own scale and without selection marks, and the window keeps
// its zoom and its selection (in its order) through it; the window's own picture shows the marks.
TEST_F(ContextMenuTest, AnExportDrawsNoSelectionAndLeavesTheWindowAlone) {
    ScratchFolder folder;
    PlexaraCanvas* canvas = Canvas();
    Shape* a = canvas->AddRectangle(100, 100, 0);
    Shape* b = canvas->AddRectangle(400, 100, 0);
    // The window is zoomed to 0.5 and b is selected before a, so the checks at the end can show
    // that zoom and selection order survive the export.
    canvas->SetZoom(0.5);
    canvas->ClearSelection();
    canvas->Select(b);
    canvas->Select(a);
    auto redPixels = [](const wxImage& image) {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                n += image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 &&
                     image.GetBlue(x, y) < 60;
        return n;
    };
    wxString error;
    ASSERT_TRUE(canvas->SaveViewPicture(folder.File("view.png"), wxBITMAP_TYPE_PNG, &error))
        << error;
    EXPECT_GT(redPixels(wxImage(folder.File("view.png"))), 0) << "the window shows the marks";

    // At scale 2 the picture is wider than twice the span from a's left edge to b's right edge,
    // whatever the window's zoom.
    ASSERT_TRUE(canvas->ExportModel(folder.File("model.png"), 2.0, false, &error)) << error;
    const wxImage picture(folder.File("model.png"));
    ASSERT_TRUE(picture.IsOk());
    EXPECT_GT(picture.GetWidth(), 2 * (b->rect.GetRight() - a->rect.x));
    EXPECT_EQ(redPixels(picture), 0);
    EXPECT_EQ(canvas->Zoom(), 0.5);
    EXPECT_EQ(canvas->Selection(), (std::vector<Shape*>{b, a}));
}

namespace {

// Answers the export's question and keeps what it asked and its buttons.
class ExpectQuestion : public wxExpectModalBase<wxMessageDialog, ExpectQuestion> {
public:
    ExpectQuestion(int answer, wxString* asked) : answer(answer), asked(asked) {}

protected:
    // Joins the message and the yes and no labels with "|" so one comparison checks all three. It
    // returns the preset answer as the dialog's result.
    int OnInvoked(wxMessageDialog* dialog) const override {
        *asked = dialog->GetMessage() + "|" + dialog->GetYesLabel() + "|" + dialog->GetNoLabel();
        return answer;
    }
    wxString GetDefaultDescription() const override { return "the export's question"; }

private:
    int answer;
    wxString* asked;
};

}  // namespace

// As the expected files show, filter index 1 writes SVG and index 2 writes PDF, each adding its
// extension to the typed name.
TEST_F(ContextMenuTest, TheExportTakesTheChosenFilterAndAsksPlainly) {
    ScratchFolder folder;
    PlexaraCanvas* canvas = Canvas();
    Shape* a = canvas->AddRectangle(100, 100, 0);
    canvas->AddRectangle(600, 400, 0);
    canvas->ClearSelection();
    // A name typed without an extension, the SVG filter chosen: an SVG drawing.
    wxTEST_DIALOG(RunCommand(ID_EXPORT_MODEL),
                  ExpectFile(folder.File("drawing"), [](wxFileDialog* d) { d->SetFilterIndex(1); }));
    EXPECT_TRUE(Contents(folder.File("drawing.svg")).Contains("<svg"));
    EXPECT_FALSE(wxFileExists(folder.File("drawing.png")));

    // With a selection, the question says what it means and its buttons say what they do.
    canvas->Select(a);
    wxString asked;
    wxTEST_DIALOG(RunCommand(ID_EXPORT_MODEL),
                  ExpectFile(folder.File("part"), [](wxFileDialog* d) { d->SetFilterIndex(2); }),
                  ExpectQuestion(wxID_YES, &asked));
    // Answering yes picks the first button, so the PDF holds only the selection.
    EXPECT_EQ(asked, "Export only the selected objects?|Only the selection|The whole model");
    EXPECT_TRUE(Contents(folder.File("part.pdf")).StartsWith("%PDF"));
}

TEST_F(ContextMenuTest, ThePickersRecolourTheSelectionAsOneStep) {
    PlexaraCanvas* canvas = Canvas();
    Shape* a = canvas->AddRectangle(100, 100, 0);
    Shape* b = canvas->AddHexagon(400, 100);
    const wxColour fill = a->fillColor, text = b->textColor;
    canvas->SetModified(false);
    // Nothing selected: only the colour for new shapes changes.
    frame->PickShapeColour(wxColour(1, 2, 3));
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_EQ(canvas->NewObjects().fill, wxColour(1, 2, 3));

    canvas->Select(a);
    canvas->Select(b);
    frame->PickShapeColour(wxColour(10, 20, 30));
    frame->PickTextColour(wxColour(200, 0, 0));
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_EQ(b->fillColor, wxColour(10, 20, 30));
    EXPECT_EQ(a->textColor, wxColour(200, 0, 0));
    // Each pick is its own undo step: the first Undo reverts only the text colour and the second
    // the fill. The shapes are checked by their place in Shapes().
    canvas->Undo();
    EXPECT_EQ(canvas->Shapes()[1]->textColor, text);
    EXPECT_EQ(canvas->Shapes()[1]->fillColor, wxColour(10, 20, 30));
    canvas->Undo();
    EXPECT_EQ(canvas->Shapes()[0]->fillColor, fill);
}
