// Brainstorming by hand: which model receives the ideas, ideas typed with Return, shapes and
// clusters made while the dialog is open, and the theme placed as a title when it is confirmed.

#include "support/CanvasFixture.h"
#include "support/FrameFixture.h"

#include "dialogs/BrainstormingDlg.h"
#include "commands/CommandIds.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

namespace {

// Return pressed in a text field, as the toolkit hands the key to the field.
void PressReturn(wxTextCtrl* field) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = WXK_RETURN;
    key.m_uniChar = WXK_RETURN;
    key.SetEventObject(field);
    key.SetId(field->GetId());
    field->GetEventHandler()->ProcessEvent(key);
}

void TypeIdea(BrainstormingDlg* d, const wxString& idea) {
    d->ideaCtrl->SetValue(idea);
    PressReturn(d->ideaCtrl);
}

void Click(wxDialog* d, int id) {
    auto* button = dynamic_cast<wxButton*>(d->FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(button);
    button->ProcessWindowEvent(e);
}

std::vector<wxString> ListedIdeas(const BrainstormingDlg* d) {
    std::vector<wxString> ideas;
    for (unsigned i = 0; i < d->ideaList->GetCount(); ++i)
        ideas.push_back(d->ideaList->GetString(i));
    return ideas;
}

// The brainstorming dialog worked through by `steps`, then closed with "OK (Create shapes)"
// (wxID_OK) or Cancel.
class Brainstorm : public wxExpectModalBase<BrainstormingDlg, Brainstorm> {
public:
    explicit Brainstorm(std::function<void(BrainstormingDlg*)> steps, int close = wxID_OK)
        : steps(std::move(steps)), close(close) {}

protected:
    int OnInvoked(BrainstormingDlg* d) const override {
        steps(d);
        if (close != wxID_OK)
            return close;
        Click(d, wxID_OK);
        return d->GetReturnCode();
    }
    wxString GetDefaultDescription() const override { return "the brainstorming dialog"; }

private:
    std::function<void(BrainstormingDlg*)> steps;
    int close;
};

std::vector<wxString> Texts(const std::vector<Shape*>& shapes, const wxString& kind) {
    std::vector<wxString> texts;
    for (const Shape* s : shapes)
        if (s->ObjName == kind)
            texts.push_back(s->text);
    return texts;
}

}  // namespace

TEST_F(FrameTest, BrainstormingFillsAnEmptyModelOrOpensANewOne) {
    struct Case {
        const char* name;
        bool full;  // the selected model holds a shape
    } cases[] = {{"empty model", false}, {"model with shapes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlexaraCanvas* before = Canvas();
        if (c.full)
            before->AddRectangle(200, 200, 0);
        before->SetMode(ID_HEXAGON);
        const size_t pages = PageCount();
        PlexaraCanvas* given = nullptr;
        const auto take = [&](BrainstormingDlg* d) {
            given = dynamic_cast<PlexaraCanvas*>(d->canvas);
        };
        wxTEST_DIALOG(RunCommand(ID_BRAINSTORMING), Brainstorm(take, wxID_CANCEL));
        EXPECT_EQ(PageCount(), pages + (c.full ? 1 : 0));
        EXPECT_EQ(given, Canvas());
        EXPECT_EQ(given == before, !c.full);
        // Whichever way the dialog closes, the model is left in the selection tool.
        EXPECT_EQ(Canvas()->Mode(), ID_SELECTION);
        EXPECT_TRUE(Canvas()->Shapes().empty());
    }
}

TEST_F(FrameTest, BrainstormingOkMakesIdeasAndThemeOneStepBack) {
    PlexaraCanvas* canvas = Canvas();
    wxTEST_DIALOG(RunCommand(ID_BRAINSTORMING), Brainstorm([](BrainstormingDlg* d) {
                      EXPECT_EQ(d->GetTitle(), "Brainstorming mode");
                      EXPECT_TRUE(d->shapeRadios[0]->GetValue());
                      d->themeCtrl->SetValue("Holidays");
                      for (const char* idea : {"sea", "", "mountain", "city"})
                          TypeIdea(d, idea);
                      EXPECT_EQ(ListedIdeas(d), (std::vector<wxString>{"sea", "mountain", "city"}));
                      EXPECT_TRUE(d->ideaCtrl->IsEmpty());
                  }));
    ASSERT_EQ(Canvas(), canvas);
    EXPECT_EQ(Texts(canvas->Shapes(), "HEX"), (std::vector<wxString>{"sea", "mountain", "city"}));
    ASSERT_EQ(Texts(canvas->Shapes(), "TITLE"), std::vector<wxString>{"Holidays"});
    const Shape* title = canvas->Shapes().back();
    EXPECT_EQ(title->origin, wxPoint(500, 10));
    EXPECT_EQ(title->fontsize, canvas->NewObjects().titleFontSize);
    for (const Shape* s : canvas->Shapes())
        EXPECT_FALSE(canvas->IsSelected(s));
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_EQ(canvas->ModelFault(), "");
    // The ideas and their title go back together.
    canvas->Undo();
    EXPECT_TRUE(canvas->Shapes().empty());

    // A theme alone is a change too: the model must not close without asking.
    canvas->SetModified(false);
    wxTEST_DIALOG(RunCommand(ID_BRAINSTORMING),
                  Brainstorm([](BrainstormingDlg* d) { d->themeCtrl->SetValue("Only a theme"); }));
    EXPECT_EQ(Texts(canvas->Shapes(), "TITLE"), std::vector<wxString>{"Only a theme"});
    EXPECT_TRUE(canvas->IsModified());
    canvas->Undo();
    EXPECT_TRUE(canvas->Shapes().empty());

    // Nothing typed: nothing changes.
    canvas->SetModified(false);
    wxTEST_DIALOG(RunCommand(ID_BRAINSTORMING), Brainstorm([](BrainstormingDlg*) {}));
    EXPECT_TRUE(canvas->Shapes().empty());
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_EQ(PageCount(), 1u);
}

TEST_F(FrameTest, BrainstormingShapesMadeNowStayWhateverClosesTheDialog) {
    PlexaraCanvas* canvas = Canvas();
    frame->SetClusterShape(3);
    wxTEST_DIALOG(RunCommand(ID_BRAINSTORMING),
                  Brainstorm(
                      [&](BrainstormingDlg* d) {
                          d->shapeRadios[1]->SetValue(true);
                          TypeIdea(d, "first");
                          TypeIdea(d, "second");
                          Click(d, 6069);  // Create shapes now
                          EXPECT_TRUE(ListedIdeas(d).empty());
                          EXPECT_EQ(Texts(canvas->Shapes(), "FLATHEX"),
                                    (std::vector<wxString>{"first", "second"}));

                          // Two rectangles grouped at once into a cluster of the frame's outline.
                          d->shapeRadios[2]->SetValue(true);
                          TypeIdea(d, "north");
                          TypeIdea(d, "south");
                          Click(d, 6070);  // Create a cluster now
                          ASSERT_EQ(canvas->Clusters().size(), 1u);
                          const Cluster* made = canvas->Clusters()[0];
                          EXPECT_EQ(made->text, "Trip");
                          EXPECT_EQ(made->style, 3);
                          EXPECT_EQ(Texts(made->members, "RECTANGLE"),
                                    (std::vector<wxString>{"north", "south"}));
                          EXPECT_TRUE(canvas->Selection().empty());
                          // The shapes and their cluster are one step back.
                          canvas->Undo();
                          EXPECT_TRUE(canvas->Clusters().empty());
                          EXPECT_EQ(canvas->Shapes().size(), 2u);
                          canvas->Redo();
                          ASSERT_EQ(canvas->Clusters().size(), 1u);

                          // With nothing listed the cluster is made of the selection, here none.
                          Click(d, 6070);
                          EXPECT_EQ(canvas->Clusters().size(), 1u);

                          TypeIdea(d, "dropped");
                          d->themeCtrl->SetValue("not placed");
                      },
                      wxID_CANCEL),
                  AnswerTitle("Trip"), ExpectMessage("No shapes selected !", "Information", wxOK));
    EXPECT_EQ(Texts(canvas->Shapes(), "FLATHEX"), (std::vector<wxString>{"first", "second"}));
    ASSERT_EQ(canvas->Clusters().size(), 1u);
    EXPECT_EQ(canvas->Clusters()[0]->members.size(), 2u);
    EXPECT_TRUE(Texts(canvas->Shapes(), "TITLE").empty());
    EXPECT_TRUE(Texts(canvas->Shapes(), "HEX").empty());
    EXPECT_EQ(canvas->ModelFault(), "");
    EXPECT_EQ(canvas->Mode(), ID_SELECTION);
}

// The dialog in a real modal loop: Return in either field must never end it, and the window's
// close button is Cancel.
TEST(BrainstormingDialog, ReturnNeverClosesItAndClosingIsCancel) {
    CanvasWindow window;
    BrainstormingDlg dialog(window.window);
    dialog.canvas = window.canvas;
    // A dialog a step failed to end ends here instead of holding the suite.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << "the dialog did not close";
        dialog.EndModal(wxID_ABORT);
    });
    guard.StartOnce(10000);
    bool stillOpen = false;
    dialog.CallAfter([&] {
        EXPECT_EQ(dialog.GetDefaultItem(), nullptr);
        TypeIdea(&dialog, "an idea");
        dialog.themeCtrl->SetValue("a theme");
        PressReturn(dialog.themeCtrl);
        PressReturn(dialog.ideaCtrl);
        // A default button would be pressed a moment later, once it has been shown pressed.
        const wxLongLong until = wxGetLocalTimeMillis() + 600;
        while (wxGetLocalTimeMillis() < until && dialog.IsModal()) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        stillOpen = dialog.IsModal();
        EXPECT_EQ(ListedIdeas(&dialog), std::vector<wxString>{"an idea"});
        dialog.Close();
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(window.canvas->Shapes().empty());
    EXPECT_FALSE(window.canvas->IsModified());
}

TEST(BrainstormingDialog, WithoutAModelNothingIsMadeAndItStillCloses) {
    CanvasWindow window;
    BrainstormingDlg dialog(window.window);
    TypeIdea(&dialog, "idea");
    dialog.themeCtrl->SetValue("theme");
    Click(&dialog, 6069);
    Click(&dialog, 6070);
    Click(&dialog, wxID_OK);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_TRUE(window.canvas->Shapes().empty());
}

TEST(BrainstormingDialog, TheThemeShowsOverAClusterCoveringItsPlace) {
    CanvasWindow window(wxSize(900, 400));
    PlexaraCanvas* canvas = window.canvas;
    Cluster* cluster = new Cluster(wxPoint(0, 0), 3);
    cluster->canvas = canvas;
    cluster->rect = wxRect(0, 0, 900, 300);
    canvas->GetModel().AddCluster(cluster);
    canvas->SetClustersBelow(false);

    BrainstormingDlg dialog(window.window);
    dialog.canvas = canvas;
    dialog.themeCtrl->SetValue("Holidays");
    Click(&dialog, wxID_OK);
    ASSERT_EQ(Texts(canvas->Shapes(), "TITLE"), std::vector<wxString>{"Holidays"});
    // The title's black letters are drawn, not hidden under the cluster.
    const wxRect r = canvas->Shapes().back()->rect;
    // The cluster moved down out of the title's way, frame and all, and its own title with it.
    EXPECT_FALSE(cluster->rect.Intersects(r)) << "title " << r.y << "-" << r.GetBottom()
                                              << ", cluster from " << cluster->rect.y;
    EXPECT_GE(cluster->rect.y, r.GetBottom());
    EXPECT_EQ(canvas->ModelFault(), "");
    const wxImage image = window.Render(wxSize(900, 400));
    int dark = 0;
    for (int y = r.y; y < r.GetBottom(); ++y)
        for (int x = r.x; x < r.GetRight(); ++x)
            dark += Brightness(Pixel(image, x, y)) < 150;
    EXPECT_GT(dark, 20);
}
