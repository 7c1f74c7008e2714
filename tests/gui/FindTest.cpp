// Finding text in a model: the folding of case and accents, what matches and in what order,
// stepping through the matches with wrap-around, a match hidden in a collapsed cluster, and the
// find bar's count and keys.

#include "support/CanvasFixture.h"
#include "support/FrameFixture.h"

#include "commands/CommandIds.h"
#include "frame/FindBar.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Line.h"
#include "model/Shape.h"

#include <wx/bmpbuttn.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString U(const char* utf8) {
    return wxString::FromUTF8(utf8);
}

// A cluster around `members`, as a file or an earlier grouping leaves it.
Cluster* ClusterAround(PlexaraCanvas* canvas, const std::vector<Shape*>& members,
                       const char* title) {
    Cluster* c = new Cluster(wxPoint(0, 0), 3);
    c->canvas = canvas;
    c->SetDefaults();
    wxRect box = members.front()->rect;
    for (Shape* m : members) {
        box.Union(m->rect);
        canvas->AddToCluster(c, m);
    }
    c->rect = box.Inflate(60, 60);
    c->text = U(title);
    canvas->GetModel().AddCluster(c);
    return c;
}

}  // namespace

TEST(FindFolding, IgnoresCaseAccentsAndCompatibilityForms) {
    struct Case {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"Café", "cafe"},         {"CAFÉ", "cafe"},
        {"cafe\xCC\x81", "cafe"},  // e followed by a combining acute accent
        {"Ångström", "angstrom"}, {"Straße", "strasse"},
        {"ÇA VA", "ca va"},       {"\xEF\xAC\x81n", "fin"},  // the "fi" ligature
        {"Ωμέγα", "ωμεγα"},       {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlexaraCanvas::FoldForFind(U(c.text)), U(c.folded)) << c.text;
}

TEST(Find, MatchesEveryKindOfTextAndNoteInReadingOrder) {
    CanvasWindow window;
    PlexaraCanvas* canvas = window.canvas;
    Shape* title = canvas->AddTitle(U("CAFÉS of the town"), wxPoint(900, 40));
    Shape* shape = canvas->AddRectangle(100, 300, 0);
    shape->text = U("Le café noir");
    Shape* noted = canvas->AddRectangle(700, 300, 0);
    noted->text = "Tea";
    noted->note = U("ask the Cafe owner");
    Shape* plain = canvas->AddCircle(400, 300);
    plain->text = "decaf";  // holds "caf" but not "cafe"
    Shape* member = canvas->AddRectangle(300, 800, 0);
    member->text = "Espresso";
    Cluster* cluster = ClusterAround(canvas, {member}, "Café culture");
    Shape* tail = canvas->AddRectangle(100, 1400, 0);
    Shape* head = canvas->AddRectangle(700, 1400, 0);
    Arrow* arrow = new Arrow(tail, head, 1);
    arrow->canvas = canvas;
    arrow->text = U("to the café");
    canvas->GetModel().AddArrow(arrow);
    Line* line = new Line(wxPoint(100, 2000), wxPoint(900, 2000), canvas);
    line->text = "cafeteria";
    canvas->GetModel().AddShape(line);

    const unsigned long revision = canvas->Revision();
    const std::vector<Shape*> expected = {title, shape, noted, cluster, arrow, line};
    EXPECT_EQ(canvas->FindMatches(U("café")), expected);
    EXPECT_EQ(canvas->FindMatches("CAFE"), expected);
    // Part of a word, case and accent of its own.
    EXPECT_EQ(canvas->FindMatches(U("ESPRÉS")), std::vector<Shape*>{member});
    EXPECT_EQ(canvas->FindMatches("caf").size(), expected.size() + 1);
    EXPECT_TRUE(canvas->FindMatches("").empty());
    EXPECT_TRUE(canvas->FindMatches("nowhere").empty());
    // Finding changes nothing a file keeps.
    EXPECT_EQ(canvas->Revision(), revision);
    EXPECT_EQ(canvas->ModelFault(), "");
}

TEST(Find, StepsForwardAndBackWithWrapAround) {
    CanvasWindow window;
    PlexaraCanvas* canvas = window.canvas;
    std::vector<Shape*> ideas;
    for (int i = 0; i < 3; ++i) {
        ideas.push_back(canvas->AddRectangle(100 + 300 * i, 200, 0));
        ideas.back()->text = wxString::Format("idea %d", i + 1);
    }
    Shape* other = canvas->AddRectangle(100, 600, 0);
    other->text = "something else";
    const unsigned long revision = canvas->Revision();

    // Nothing selected: forward starts at the first, backward at the last.
    EXPECT_EQ(canvas->FindNext("IDEA", true), 1u);
    EXPECT_EQ(canvas->Selection(), std::vector<Shape*>{ideas[0]});
    canvas->ClearSelection();
    EXPECT_EQ(canvas->FindNext("idea", false), 3u);
    EXPECT_EQ(canvas->Selection(), std::vector<Shape*>{ideas[2]});

    // From there, forward wraps to the first; backward wraps to the last.
    const size_t forward[] = {1, 2, 3, 1};
    for (size_t expected : forward) {
        EXPECT_EQ(canvas->FindNext("idea", true), expected);
        ASSERT_EQ(canvas->Selection().size(), 1u);
        EXPECT_EQ(canvas->Selection()[0], ideas[expected - 1]);
        EXPECT_EQ(canvas->MatchPosition(canvas->FindMatches("idea")), expected);
    }
    EXPECT_EQ(canvas->FindNext("idea", false), 3u);
    EXPECT_EQ(canvas->FindNext("idea", false), 2u);

    // A selection that is no match starts over; several selected objects become the one match.
    canvas->ClearSelection();
    canvas->Select(ideas[1]);
    canvas->Select(other);
    EXPECT_EQ(canvas->MatchPosition(canvas->FindMatches("idea")), 0u);
    EXPECT_EQ(canvas->FindNext("idea", true), 1u);
    EXPECT_EQ(canvas->Selection(), std::vector<Shape*>{ideas[0]});
    EXPECT_FALSE(canvas->IsSelected(other));

    EXPECT_EQ(canvas->FindNext("nothing like it", true), 0u);
    EXPECT_EQ(canvas->Selection(), std::vector<Shape*>{ideas[0]});
    EXPECT_EQ(canvas->Revision(), revision) << "selecting is no change to the model";
    EXPECT_EQ(canvas->ModelFault(), "");
}

TEST(Find, AMatchInACollapsedClusterOpensItSelectsTheMemberAndScrollsToIt) {
    CanvasWindow window(wxSize(600, 400));
    PlexaraCanvas* canvas = window.canvas;
    Shape* near = canvas->AddRectangle(100, 100, 0);
    near->text = "start";
    Shape* hidden = canvas->AddHexagon(2600, 2400);
    hidden->text = U("the hidden idéa");
    Shape* beside = canvas->AddHexagon(2900, 2400);
    Cluster* cluster = ClusterAround(canvas, {hidden, beside}, "Far away");
    canvas->UpdateScrollArea();
    canvas->CollapseAll();
    canvas->Scroll(0, 0);
    const unsigned long revision = canvas->Revision();
    canvas->SetModified(false);

    ASSERT_FALSE(cluster->IsExpanded);
    ASSERT_FALSE(hidden->IsVisible);
    EXPECT_EQ(canvas->FindNext("IDEA", true), 1u);
    EXPECT_TRUE(cluster->IsExpanded);
    EXPECT_TRUE(hidden->IsVisible);
    EXPECT_EQ(canvas->Selection(), std::vector<Shape*>{hidden});
    // Opening the cluster is a change the file keeps: one step back closes it again.
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_GT(canvas->Revision(), revision);
    EXPECT_EQ(canvas->ModelFault(), "");

    // The member is in the window now.
    wxPoint topLeft = hidden->rect.GetTopLeft(), bottomRight = hidden->rect.GetBottomRight();
    canvas->LogicalToDevice(topLeft);
    canvas->LogicalToDevice(bottomRight);
    const wxRect client(canvas->GetClientSize());
    EXPECT_TRUE(client.Contains(topLeft) && client.Contains(bottomRight))
        << topLeft.x << "," << topLeft.y << " " << bottomRight.x << "," << bottomRight.y;

    // Finding again in an open cluster changes nothing.
    const unsigned long opened = canvas->Revision();
    canvas->ClearSelection();
    EXPECT_EQ(canvas->FindNext("idea", true), 1u);
    EXPECT_EQ(canvas->Revision(), opened);

    canvas->Undo();
    ASSERT_EQ(canvas->Clusters().size(), 1u);
    EXPECT_FALSE(canvas->Clusters()[0]->IsExpanded);
}

TEST(Find, AnArrowHiddenByACollapsedClusterOpensIt) {
    CanvasWindow window;
    PlexaraCanvas* canvas = window.canvas;
    Shape* inside = canvas->AddRectangle(200, 200, 0);
    Shape* outside = canvas->AddRectangle(900, 200, 0);
    Cluster* cluster = ClusterAround(canvas, {inside}, "Box");
    Arrow* arrow = new Arrow(inside, outside, 1);
    arrow->canvas = canvas;
    arrow->text = "because";
    canvas->GetModel().AddArrow(arrow);
    canvas->CollapseAll();
    ASSERT_FALSE(arrow->IsShown());
    EXPECT_EQ(canvas->FindNext("BECAUSE", true), 1u);
    EXPECT_TRUE(cluster->IsExpanded);
    EXPECT_TRUE(arrow->IsShown());
    EXPECT_EQ(canvas->Selection(), std::vector<Shape*>{static_cast<Shape*>(arrow)});
    EXPECT_EQ(canvas->ModelFault(), "");
}

// ---------------------------------------------------------------------------------------------
// The find bar

class FindBarTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            ideas.push_back(Canvas()->AddRectangle(100 + 300 * i, 200, 0));
            ideas.back()->text = wxString::Format(U("Idée %d"), i + 1);
        }
        RunCommand(ID_FIND);
        bar = frame->findBar;
        ASSERT_NE(bar, nullptr);
    }
    // A key pressed in the field, as the toolkit first offers it.
    void Press(int key, bool shift = false) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.m_shiftDown = shift;
        event.SetEventObject(bar->field);
        bar->field->ProcessWindowEvent(event);
    }
    wxString Count() const { return bar->count->GetLabel(); }

    FindBar* bar = nullptr;
    std::vector<Shape*> ideas;
};

TEST_F(FindBarTest, OpensUnderTheModelsAndCountsAsOneTypes) {
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->GetParent(), frame);
    // Below the notebook, across the window.
    EXPECT_GE(bar->GetPosition().y, frame->notebook->GetRect().GetBottom());
    EXPECT_EQ(bar->GetSize().x, frame->GetClientSize().x);
    EXPECT_EQ(Count(), "");
    for (wxBitmapButton* button : {bar->previousButton, bar->nextButton, bar->closeButton})
        EXPECT_TRUE(button->GetBitmap().IsOk());
    bar->field->SetValue("IDEE");
    EXPECT_EQ(Count(), "3 matches");
    bar->field->SetValue(U("idée 2"));
    EXPECT_EQ(Count(), "1 match");
    bar->field->SetValue("zzz");
    EXPECT_EQ(Count(), "No match");
    EXPECT_TRUE(Canvas()->Selection().empty()) << "typing selects nothing";
}

TEST_F(FindBarTest, EnterAndShiftEnterStepThroughTheMatchesAndEscapeCloses) {
    bar->field->SetValue("idee");
    Press(WXK_RETURN);
    EXPECT_EQ(Canvas()->Selection(), std::vector<Shape*>{ideas[0]});
    EXPECT_EQ(Count(), "1 of 3");
    Press(WXK_NUMPAD_ENTER);
    EXPECT_EQ(Count(), "2 of 3");
    Press(WXK_RETURN, true);
    Press(WXK_RETURN, true);
    EXPECT_EQ(Count(), "3 of 3");
    EXPECT_EQ(Canvas()->Selection(), std::vector<Shape*>{ideas[2]});
    // The buttons do the same.
    wxCommandEvent click(wxEVT_BUTTON, bar->nextButton->GetId());
    click.SetEventObject(bar->nextButton);
    bar->nextButton->ProcessWindowEvent(click);
    EXPECT_EQ(Count(), "1 of 3");
    // Other keys are typed as usual.
    Press('x');
    EXPECT_TRUE(bar->IsShown());

    // A selection changed by hand shows in the count once the program is idle.
    Canvas()->ClearSelection();
    bar->UpdateCount();
    EXPECT_EQ(Count(), "3 matches");

    Press(WXK_ESCAPE);
    EXPECT_FALSE(bar->IsShown());
    // Find again brings it back with the same text.
    RunCommand(ID_FIND);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->field->GetValue(), "idee");
    EXPECT_EQ(frame->findBar, bar) << "one bar, shown again";
}

TEST_F(FindBarTest, FindingEndsTheTypingOfATextFirst) {
    PlexaraCanvas* canvas = Canvas();
    canvas->EditShapeText(ideas[1]);
    ASSERT_TRUE(canvas->editingText);
    canvas->textCtrl->SetValue("renamed");
    bar->field->SetValue("idee");
    Press(WXK_RETURN);
    EXPECT_FALSE(canvas->editingText);
    EXPECT_EQ(ideas[1]->text, "renamed");
    EXPECT_EQ(Count(), "1 of 2");
    Press(WXK_RETURN);
    EXPECT_EQ(canvas->Selection(), std::vector<Shape*>{ideas[2]});
}
