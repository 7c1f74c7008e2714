// Texts typed in place, and the canvas's own keys.

#include "support/CanvasFixture.h"

#include "model/Cluster.h"
#include "model/Title.h"

#include <wx/dcmemory.h>

#include <cstring>

TEST_F(CanvasWindowTest, TypingANewTitleAndEnterPlacesItAtThePress) {
    ModelDefaults defaults = canvas->GetModel().NewObjects();
    defaults.titleFontSize = 24;
    canvas->GetModel().SetNewObjects(defaults);
    canvas->SetMode(ID_TITLE);
    Click(wxPoint(300, 200));
    // A click with the title tool opens a text control at the press and creates no shape yet, so
    // editedShape stays null.
    ASSERT_NE(canvas->textCtrl, nullptr);
    EXPECT_TRUE(canvas->editingText);
    EXPECT_TRUE(canvas->textCtrl->IsShown());
    EXPECT_EQ(canvas->editedShape, nullptr);
    EXPECT_EQ(canvas->textCtrl->GetPosition(), wxPoint(300, 200));

    const int width = canvas->textCtrl->GetSize().x;
    // Sixty W's overflow the control, which then widens by exactly 50.
    canvas->textCtrl->WriteText(wxString('W', 60));  // wider than the control: it grows
    EXPECT_EQ(canvas->textCtrl->GetSize().x, width + 50);
    canvas->textCtrl->ChangeValue("Ideas");
    // False means Enter was used by the control and not passed on.
    EXPECT_FALSE(Key(WXK_RETURN, false, canvas->textCtrl));

    EXPECT_EQ(canvas->textCtrl, nullptr);
    EXPECT_FALSE(canvas->editingText);
    // The control goes once its key handler has returned.
    wxTheApp->ProcessPendingEvents();
    // No wxTextCtrl child is left on the canvas.
    for (const wxWindow* child : canvas->GetChildren())
        EXPECT_EQ(dynamic_cast<const wxTextCtrl*>(child), nullptr);
    ASSERT_EQ(canvas->Shapes().size(), 1u);
    const Shape* title = canvas->Shapes()[0];
    EXPECT_EQ(title->ObjName, "TITLE");
    EXPECT_EQ(title->text, "Ideas");
    EXPECT_EQ(title->fontsize, 24);
    EXPECT_EQ(title->rect.GetTopLeft(), wxPoint(300, 200));
    // A title carries number 0, unlike shapes numbered from 1.
    EXPECT_EQ(title->number, 0);
    // Placing a title returns the canvas to the selection tool.
    EXPECT_EQ(canvas->Mode(), ID_SELECTION);
    EXPECT_TRUE(canvas->IsModified());

    // Enter on an empty new title still places one.
    canvas->SetMode(ID_TITLE);
    Click(wxPoint(300, 500));
    // Enter with nothing typed.
    Key(WXK_RETURN, false, canvas->textCtrl);
    ASSERT_EQ(canvas->Shapes().size(), 2u);
    EXPECT_EQ(canvas->Shapes()[1]->ObjName, "TITLE");
    EXPECT_TRUE(canvas->Shapes()[1]->text.empty());
}

TEST_F(CanvasWindowTest, DoubleClickEditsTheShapeTextUnderTheControl) {
    Shape* hex = Place(ID_HEXAGON, wxPoint(400, 300));
    hex->text = "old idea";
    DoubleClick(wxPoint(400, 300));
    ASSERT_NE(canvas->textCtrl, nullptr);
    EXPECT_EQ(canvas->editedShape, hex);
    EXPECT_EQ(canvas->textCtrl->GetValue(), "old idea");
    // The shape draws no text under the control: it paints as it would with none, and the
    // model keeps its text meanwhile.
    {
        // Renders the whole model into a fresh 800 x 600 bitmap.
        auto paint = [&] {
            wxBitmap bitmap(wxSize(800, 600), 24);
            {
                wxMemoryDC dc(bitmap);
                canvas->PaintModel(dc);
            }
            return bitmap.ConvertToImage();
        };
        const wxImage typing = paint();
        wxString kept;
        // The text is swapped out, the model painted as if it had none, then swapped back, so the
        // two pictures differ only if the shape draws its text.
        kept.swap(hex->text);
        const wxImage without = paint();
        kept.swap(hex->text);
        EXPECT_EQ(hex->text, "old idea");
        EXPECT_EQ(0, memcmp(typing.GetData(), without.GetData(), 800 * 600 * 3))
            << "the shape draws no text under the control";
    }
    // The edited shape is not selected while its text is typed.
    EXPECT_FALSE(canvas->IsSelected(hex));
    EXPECT_TRUE(canvas->textCtrl->IsMultiLine());

    canvas->textCtrl->ChangeValue("first");
    canvas->textCtrl->SetInsertionPointEnd();
    // Ctrl+Enter adds a line break and keeps the control open, as the following check confirms.
    EXPECT_FALSE(Key(WXK_RETURN, true, canvas->textCtrl)) << "CTRL+Enter: a new line";
    canvas->textCtrl->WriteText("second");
    EXPECT_NE(canvas->textCtrl, nullptr);
    // A plain Enter commits the two lines and closes the control.
    Key(WXK_RETURN, false, canvas->textCtrl);
    EXPECT_EQ(canvas->textCtrl, nullptr);
    EXPECT_EQ(canvas->editedShape, nullptr);
    EXPECT_EQ(hex->text, "first\nsecond");

    // One undo takes the text back as it was before the editing.
    canvas->Undo();
    ASSERT_EQ(canvas->Shapes().size(), 1u);
    // The shape is read through Shapes() after the undo.
    EXPECT_EQ(canvas->Shapes()[0]->text, "old idea");
}

TEST_F(CanvasWindowTest, OneTrailingLineFeedIsDropped) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"idea\n", "idea"}, {"idea\n\n", "idea\n"}, {"idea", "idea"}, {"\n", ""}};
    Shape* s = Place(ID_RECTANGLE, wxPoint(400, 300));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // EditShapeText opens the control and EndTextEdit commits it directly, without a key.
        canvas->EditShapeText(s);
        ASSERT_NE(canvas->textCtrl, nullptr);
        canvas->textCtrl->ChangeValue(c.typed);
        canvas->EndTextEdit();
        EXPECT_EQ(s->text, c.stored);
    }
}

TEST_F(CanvasWindowTest, TitlesEditInASingleLineBoldControlAndClustersMakeRoomForATitle) {
    Shape* title = canvas->AddTitle("Heading", wxPoint(100, 100));
    canvas->EditShapeText(title);
    ASSERT_NE(canvas->textCtrl, nullptr);
    // A title edits in a single-line control with a bold font.
    EXPECT_FALSE(canvas->textCtrl->IsMultiLine());
    EXPECT_EQ(canvas->textCtrl->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    canvas->textCtrl->ChangeValue("Heading 2");
    canvas->EndTextEdit();
    EXPECT_EQ(title->text, "Heading 2");

    Cluster* cluster = new Cluster(wxPoint(0, 0), 3);
    cluster->canvas = canvas;
    cluster->rect = wxRect(400, 400, 300, 200);
    canvas->GetModel().AddCluster(cluster);
    canvas->EditShapeText(cluster);
    // A cluster with no title is moved up by 30, from y = 400 to 370, to make room for one.
    EXPECT_EQ(cluster->rect, wxRect(400, 370, 300, 200));
    ASSERT_NE(canvas->textCtrl, nullptr);
    EXPECT_TRUE(canvas->textCtrl->IsMultiLine());
    canvas->textCtrl->ChangeValue("Group");
    canvas->EndTextEdit();
    EXPECT_EQ(cluster->text, "Group");
    // A cluster that has a title keeps its place.
    canvas->EditShapeText(cluster);
    // Once it has a title the cluster stays at 370.
    EXPECT_EQ(cluster->rect.y, 370);
    canvas->EndTextEdit();
}

TEST_F(CanvasWindowTest, APressOrAnEditElsewhereCommitsTheTextFirst) {
    Shape* a = Place(ID_RECTANGLE, wxPoint(200, 200));
    Shape* b = Place(ID_RECTANGLE, wxPoint(600, 200));
    DoubleClick(wxPoint(200, 200));
    canvas->textCtrl->ChangeValue("kept");
    // The click on empty canvas commits the open text before acting on the press.
    Click(wxPoint(900, 700));
    EXPECT_EQ(a->text, "kept");
    EXPECT_EQ(canvas->textCtrl, nullptr);

    canvas->EditShapeText(a);
    canvas->textCtrl->ChangeValue("kept too");
    // Opening another shape's text commits a's text first and moves the edit to b.
    canvas->EditShapeText(b);
    EXPECT_EQ(a->text, "kept too");
    EXPECT_EQ(canvas->editedShape, b);
    canvas->EndTextEdit();
}

TEST_F(CanvasWindowTest, CanvasKeysMoveSelectDeleteAndZoom) {
    Shape* a = Place(ID_RECTANGLE, wxPoint(200, 200));
    Shape* b = Place(ID_RECTANGLE, wxPoint(600, 200));
    Shape* c = Place(ID_CIRCLE, wxPoint(200, 600));
    // a is selected by the click and b added by the Alt-click.
    Click(wxPoint(200, 200));
    altHeld = true;
    Click(wxPoint(600, 200));
    altHeld = false;
    const wxRect ra = a->rect, rb = b->rect, rc = c->rect;
    const struct {
        int key;
        wxPoint delta;
    } arrows[] = {{WXK_LEFT, {-2, 0}}, {WXK_UP, {0, -2}}, {WXK_RIGHT, {2, 0}}, {WXK_DOWN, {0, 2}}};
    for (const auto& k : arrows) {
        canvas->SetModified(false);
        const wxRect before = a->rect;
        // Each arrow key moves a by 2 and reports the key as used; left, up, right and down cancel
        // out, so a ends where it began.
        EXPECT_FALSE(Key(k.key));
        EXPECT_EQ(a->rect, Shifted(before, k.delta));
        EXPECT_TRUE(canvas->IsModified());
    }
    EXPECT_EQ(b->rect, rb);
    EXPECT_EQ(c->rect, rc);
    EXPECT_EQ(a->rect, ra);

    canvas->Deselect(nullptr);
    // Ctrl+A selects all three shapes.
    EXPECT_FALSE(Key('A', true));
    EXPECT_EQ(canvas->Selection().size(), 3u);
    canvas->Deselect(b);
    canvas->Deselect(c);
    // Delete removes the only selected shape, a, and empties the selection.
    EXPECT_FALSE(Key(WXK_DELETE));
    ASSERT_EQ(canvas->Shapes().size(), 2u);
    EXPECT_EQ(std::count(canvas->Shapes().begin(), canvas->Shapes().end(), a), 0);
    EXPECT_TRUE(canvas->Selection().empty());

    const double zoom = canvas->Zoom();
    // The numpad plus multiplies the zoom by 1.2 and the minus key divides it back.
    EXPECT_FALSE(Key(WXK_NUMPAD_ADD));
    EXPECT_NEAR(canvas->Zoom(), zoom * 1.2, 1e-9);
    EXPECT_FALSE(Key(WXK_SUBTRACT));
    EXPECT_NEAR(canvas->Zoom(), zoom, 1e-9);

    // Keys the canvas does not act on go on to the main window.
    EXPECT_TRUE(Key('Z', true));
    EXPECT_TRUE(Key('S', true));
}

TEST_F(CanvasWindowTest, CopyAndPasteByKeys) {
    Place(ID_HEXAGON, wxPoint(300, 300));
    Click(wxPoint(300, 300));
    // Ctrl+C fills the shared clipboard with the selected hexagon; Ctrl+V pastes a copy that gets
    // the next number, 2.
    EXPECT_FALSE(Key('C', true));
    ASSERT_EQ(PlexaraCanvas::Clipboard().size(), 1u);
    EXPECT_FALSE(Key('V', true));
    EXPECT_EQ(canvas->Shapes().size(), 2u);
    EXPECT_EQ(canvas->Shapes().back()->number, 2);
}
