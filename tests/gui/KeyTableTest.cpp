// The keys: one table for the menus, their accelerators, the canvas's own keys and the help page,
// with no key doing two things; the keys on the canvas (cut, the zoom keys, typing into a shape
// just placed); and finding the shape whose text is being typed.

#include "support/FrameFixture.h"

#include "commands/CommandIds.h"
#include "commands/KeyTable.h"
#include "model/Shape.h"

#include <wx/accel.h>
#include <wx/ffile.h>
#include <wx/menu.h>
#include <wx/regex.h>

#include <map>
#include <set>
#include <vector>

namespace {

// The key an accelerator text names, as (flags, key code).
std::pair<int, int> KeyOf(const wxString& accel) {
    wxAcceleratorEntry entry;
    EXPECT_TRUE(entry.FromString("x\t" + accel)) << accel.utf8_string();
    int code = entry.GetKeyCode();
    if (code < 128 && wxIsalpha(code))
        code = wxToupper(code);
    return {entry.GetFlags(), code};
}

int CanvasFlags(int modifiers) {
    int flags = 0;
    if (modifiers & wxMOD_CONTROL)
        flags |= wxACCEL_CTRL;
    if (modifiers & wxMOD_ALT)
        flags |= wxACCEL_ALT;
    if (modifiers & wxMOD_SHIFT)
        flags |= wxACCEL_SHIFT;
    return flags;
}

wxString HelpPage() {
    wxString text;
    wxFFile in(wxString(PLEXARA_FIXTURES) + "/../../resources/help/keyboardshortcutsWIN.html",
               "rb");
    if (in.IsOpened())
        in.ReadAll(&text, wxConvUTF8);
    return text;
}

// The rows of a page's table that follows the heading `title`: first cell, second cell.
std::vector<std::pair<wxString, wxString>> Rows(const wxString& page, const wxString& title) {
    std::vector<std::pair<wxString, wxString>> rows;
    const int start = page.Find("<h2>" + title + "</h2>");
    if (start == wxNOT_FOUND)
        return rows;
    wxString table = page.Mid(start);
    table = table.Left(table.Find("</table>"));
    wxRegEx row("<tr><td>(.*?)</td><td>(.*?)</td></tr>", wxRE_ADVANCED);
    while (row.Matches(table)) {
        rows.emplace_back(row.GetMatch(table, 1), row.GetMatch(table, 2));
        size_t from = 0, length = 0;
        row.GetMatch(&from, &length, 0);
        table = table.Mid(from + length);
    }
    return rows;
}

wxString WithoutDots(wxString label) {
    if (label.EndsWith("...") && label != "How to...")
        label.RemoveLast(3);
    return label;
}

}  // namespace

class KeyTableTest : public FrameTest {
protected:
    void Key(int code, int modifiers = 0, wxEventType type = wxEVT_KEY_DOWN) {
        wxKeyEvent key(type);
        key.m_keyCode = code;
        key.m_uniChar = code < WXK_START ? code : WXK_NONE;
        key.m_controlDown = modifiers & wxMOD_CONTROL;
        key.m_altDown = modifiers & wxMOD_ALT;
        key.m_shiftDown = modifiers & wxMOD_SHIFT;
        key.SetEventObject(Canvas());
        Canvas()->ProcessWindowEvent(key);
    }
    // A click of the left button at a logical position.
    void Click(const wxPoint& logical) {
        wxPoint device = logical;
        Canvas()->LogicalToDevice(device);
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent e(type);
            e.SetPosition(device);
            e.SetLeftDown(type == wxEVT_LEFT_DOWN);
            e.SetEventObject(Canvas());
            e.SetId(Canvas()->GetId());
            Canvas()->ProcessWindowEvent(e);
        }
    }
};

TEST_F(KeyTableTest, EveryKeyDoesOneThingAndTheMenusAndHelpPageSayWhich) {
    // What each key does: a command, or a canvas action of its own.
    std::map<std::pair<int, int>, wxString> does;
    auto claim = [&](const std::pair<int, int>& key, const wxString& what, const wxString& who) {
        auto [it, fresh] = does.emplace(key, what);
        EXPECT_TRUE(fresh || it->second == what)
            << who.utf8_string() << " takes a key that already does " << it->second.utf8_string();
    };
    std::set<int> mnemonics;
    for (const MenuOfCommands& menu : MenuTable()) {
        const wxString title = wxString::FromUTF8(menu.title);
        const int amp = title.Find('&');
        if (amp != wxNOT_FOUND)
            mnemonics.insert(wxToupper(title[amp + 1].GetValue()));
        for (const MenuCommand& item : menu.items)
            if (item.id != 0 && *item.key)
                claim(KeyOf(item.key), wxString::Format("command %d", item.id), item.label);
    }
    for (const CanvasKey& k : CanvasKeyTable()) {
        const wxString what = k.command ? wxString::Format("command %d", k.command)
                                        : wxString::Format("canvas action %d", int(k.action));
        claim({CanvasFlags(k.modifiers), k.keyCode}, what, k.what);
    }
    // Alt with a marked letter opens that menu: no accelerator may be one of those.
    EXPECT_EQ(mnemonics, (std::set<int>{'F', 'E'}));
    for (int letter : mnemonics)
        EXPECT_EQ(does.count({wxACCEL_ALT, letter}), 0u) << "Alt+" << char(letter);
    // The keys the issue found clashing now do the thing their menus say.
    EXPECT_EQ(does[KeyOf("Ctrl+T")], wxString::Format("command %d", ID_ADD_NOTE));
    EXPECT_EQ(does[KeyOf("Alt+Shift+C")], wxString::Format("command %d", ID_CURVED_ARROW));
    EXPECT_EQ(does[KeyOf("Ctrl+X")], wxString::Format("command %d", wxID_CUT));

    // The menu bar is the table: every item with its label and accelerator.
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), MenuTable().size());
    for (size_t m = 0; m < MenuTable().size(); ++m) {
        const MenuOfCommands& table = MenuTable()[m];
        EXPECT_EQ(bar->GetMenuLabel(m), wxString::FromUTF8(table.title));
        for (const MenuCommand& item : table.items) {
            if (item.id == 0)
                continue;
            wxMenuItem* built = bar->FindItem(item.id);
            ASSERT_NE(built, nullptr) << item.label;
            EXPECT_EQ(built->GetItemLabelText(), wxString::FromUTF8(item.label));
            std::unique_ptr<wxAcceleratorEntry> accel(built->GetAccel());
            if (!*item.key) {
                EXPECT_EQ(accel, nullptr) << item.label;
                continue;
            }
            ASSERT_NE(accel, nullptr) << item.label;
            int code = accel->GetKeyCode();
            if (code < 128 && wxIsalpha(code))
                code = wxToupper(code);
            EXPECT_EQ(std::make_pair(accel->GetFlags(), code), KeyOf(item.key)) << item.label;
        }
    }

    // The help page says the same, menu by menu and for the drawing surface.
    const wxString page = HelpPage();
    ASSERT_FALSE(page.empty());
    for (const MenuOfCommands& menu : MenuTable()) {
        std::vector<std::pair<wxString, wxString>> expected;
        for (const MenuCommand& item : menu.items)
            if (item.id != 0 && *item.key)
                expected.emplace_back(WithoutDots(wxString::FromUTF8(item.label)),
                                      HelpKeysOfAccel(wxString::FromUTF8(item.key)));
        wxString title = wxString::FromUTF8(menu.title);
        title.Replace("&", "");
        EXPECT_EQ(Rows(page, title), expected) << title;
    }
    std::vector<std::pair<wxString, wxString>> surface;
    for (const CanvasKey& k : CanvasKeyTable())
        if (*k.keys)
            surface.emplace_back(HelpKeysOfNames(wxString::FromUTF8(k.keys)),
                                 wxString::FromUTF8(k.what));
    EXPECT_EQ(Rows(page, "On the drawing surface"), surface);
    EXPECT_FALSE(page.Contains("share their keys"));
}

TEST_F(KeyTableTest, CanvasKeysCutZoomAndTypeIntoTheShapeJustPlaced) {
    PlexaraCanvas* canvas = Canvas();
    Shape* a = canvas->AddHexagon(300, 300);
    canvas->AddHexagon(900, 300);
    canvas->SelectLast(a);
    Key('X', wxMOD_CONTROL);
    EXPECT_EQ(canvas->Shapes().size(), 1u) << "Ctrl+X cuts";
    ASSERT_EQ(PlexaraCanvas::Clipboard().size(), 1u);
    canvas->Undo();
    EXPECT_EQ(canvas->Shapes().size(), 2u) << "in one step";

    struct Case {
        int code, modifiers;
        double factor;  // of the zoom before; 0 for 100 %
    } cases[] = {
        {'=', wxMOD_CONTROL, 1.2},         {'+', wxMOD_CONTROL | wxMOD_SHIFT, 1.2},
        {'-', wxMOD_CONTROL, 1 / 1.2},     {WXK_NUMPAD_ADD, 0, 1.2},
        {WXK_NUMPAD_SUBTRACT, 0, 1 / 1.2}, {'0', wxMOD_CONTROL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        canvas->SetZoom(1.5);
        Key(c.code, c.modifiers);
        EXPECT_NEAR(canvas->Zoom(), c.factor ? 1.5 * c.factor : 1.0, 1e-9);
    }

    // The wheel zooms, or with the preference scrolls and zooms only with Ctrl.
    auto wheel = [&](bool ctrl) {
        wxMouseEvent e(wxEVT_MOUSEWHEEL);
        e.m_wheelRotation = 120;
        e.m_wheelDelta = 120;
        e.m_linesPerAction = 3;
        e.SetControlDown(ctrl);
        e.SetEventObject(canvas);
        canvas->ProcessWindowEvent(e);
    };
    EXPECT_FALSE(frame->WheelScrolls()) << "off by default";
    canvas->SetZoom(1.0);
    wheel(false);
    EXPECT_NEAR(canvas->Zoom(), 1.2, 1e-9);
    frame->SetWheelScrolls(true);
    wheel(false);
    EXPECT_NEAR(canvas->Zoom(), 1.2, 1e-9) << "the wheel scrolls";
    wheel(true);
    EXPECT_NEAR(canvas->Zoom(), 1.44, 1e-9) << "Ctrl+wheel zooms";
    frame->SetWheelScrolls(false);

    // A shape tool says how to write; a shape placed takes what is typed next.
    RunCommand(ID_HEXAGON);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Double-click or type to write in a shape");
    const size_t before = canvas->Shapes().size();
    Click(wxPoint(600, 900));
    ASSERT_EQ(canvas->Shapes().size(), before + 1);
    Shape* placed = canvas->Shapes().back();
    Key('I', wxMOD_SHIFT);
    Key('I', wxMOD_SHIFT, wxEVT_CHAR);
    ASSERT_TRUE(canvas->editingText);
    EXPECT_EQ(canvas->editedShape, placed);
    canvas->textCtrl->WriteText("dea");
    EXPECT_EQ(canvas->textCtrl->GetValue(), "Idea");

    // Find sees the text being typed.
    EXPECT_EQ(canvas->FindMatches("idea"), std::vector<Shape*>{placed});
    canvas->EndTextEdit();
    EXPECT_EQ(placed->text, "Idea");
}
