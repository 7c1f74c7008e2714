// The main window's face: menu texts and accelerators, the ribbon's pages, panels, buttons and
// custom panels, and the state everything starts in.

#include "support/FrameFixture.h"

#include "commands/CommandIds.h"

#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/ribbon/page.h>
#include <wx/tglbtn.h>

#include <vector>

namespace {

// One expected menu entry: an id of 0 stands for a separator, and the text is the full label,
// including any tab and the key written after it, compared character for character.
struct Item {
    int id;  // 0: a separator
    const char* text;
};

// A top-level menu as it should appear: its title and its items in the order they are shown.
struct Menu {
    const char* title;
    std::vector<Item> items;
};

// The menu bar is checked against this table by position, so the order of menus and of items
// within each menu is part of what the test demands; moving an entry here or in the frame breaks
// the match.
const Menu menus[] = {
    {"&File",
     {{ID_NEW, "Create a new model\tCtrl-N"},
      {ID_OPEN, "Open a saved model...\tCtrl-O"},
      {ID_OPEN_TEMPLATE, "Open a template...\tCtrl+Shift+O"},
      {ID_RECENT_MENU, "Open recent"},
      {0, ""},
      {ID_IMPORT_TEXT, "Import a text file...\tCtrl-I"},
      {ID_IMPORT_MAP, "Import..."},
      {0, ""},
      {ID_SAVE, "Save\tCtrl-S"},
      {ID_SAVE_AS, "Save as...\tCtrl+Shift+S"},
      {ID_SAVE_PICTURE, "Save as a picture (*.jpg)"},
      {ID_EXPORT_MODEL, "Export the whole model (PNG, SVG, PDF)..."},
      {ID_SAVE_TEXT, "Save as a text file (*.txt)"},
      {ID_EXPORT_MAP, "Export..."},
      {ID_SAVE_TEMPLATE, "Save as template..."},
      {0, ""},
      {wxID_PRINT, "Print the current model...\tCtrl-P"},
      {ID_PAGE_SETUP, "Printing setup...\tCtrl+Alt-P"},
      {wxID_PREVIEW, "Print preview\tCtrl+Shift-P"},
      {0, ""},
      {wxID_EXIT, "Quit\tCtrl-Q"}}},
    {"&Edit",
     {{wxID_CUT, "Cut\tCtrl+X"},
      {wxID_COPY, "Copy\tCtrl-C"},
      {wxID_PASTE, "Paste\tCtrl-V"},
      {ID_UNDO, "Undo\tCtrl-Z"},
      {ID_REDO, "Redo\tCtrl+Shift-Z"},
      {0, ""},
      {ID_PROPERTIES, "Edit shapes property\tCtrl-E"},
      {0, ""},
      {ID_FIND, "Find...\tCtrl+Shift-F"}}},
    {"Shapes",
     {{ID_SELECTION, "Selection\tAlt-S"},
      {0, ""},
      {ID_HEXAGON, "Hexagon\tAlt-H"},
      {ID_FLAT_HEXAGON, "Flat hexagon\tAlt+Shift-H"},
      {ID_RECTANGLE, "Rectangle\tAlt-R"},
      {ID_ROUNDED_RECTANGLE, "Rounded rectangle\tAlt+Shift-R"},
      {ID_CIRCLE, "Circle\tAlt-C"},
      {ID_TITLE, "Free title\tAlt-T"},
      {ID_LINE, "Line\tALT-L"},
      {0, ""},
      {ID_STRAIGHT_ARROW, "Straight arrow\tALT-A"},
      {ID_STAIRS_ARROW, "Stairs arrow\tALT+SHIFT-A"},
      {ID_CURVED_ARROW, "Curved arrow\tALT+SHIFT-C"}}},
    {"Tools",
     {{ID_DELETE, "Delete\tDEL"},
      {0, ""},
      {ID_LINK, "Link a shape\tCtrl-L"},
      {ID_BREAK_LINK, "Break a link\tCtrl+Shift-L"},
      {ID_ADD_NOTE, "Add a note to a shape\tCtrl-T"},
      {ID_DELETE_NOTE, "Erase a note\tCtrl+Shift-T"},
      {0, ""},
      {ID_CLUSTER, "Create a cluster\tCtrl-K"},
      {ID_UNCLUSTER, "Uncluster\tCTRL+SHIFT+K"},
      {0, ""},
      {ID_COLLAPSE, "Collapse all the clusters\tCtrl+Alt+C"},
      {ID_EXPAND, "Expand the collapsed clusters\tCtrl+Alt+E"},
      {ID_DISTILL, "Distill into a new model\tCtrl-D"},
      {0, ""},
      {ID_BRAINSTORMING, "Capture/Branstorming mode\tCtrl-B"},
      {ID_ASK_AI, "Ask your AI\tCtrl+Shift-B"}}},
    {"Display",
     {{ID_FULL_SCREEN, "Full screen\tCtrl-W"},
      {0, ""},
      {ID_ZOOM_IN, "Zoom in\tCtrl+="},
      {ID_ZOOM_OUT, "Zoom out\tCtrl+-"},
      {ID_ZOOM_TO_FIT, "Zoom to fit\tCTRL-F"},
      {ID_PANNING, "Drag the model / Panning\tALT-D"},
      {0, ""},
      {ID_SHAPE_COLOUR, "Change the shape's colour"},
      {ID_TEXT_COLOUR, "Change the text colour"}}},
    {"Help",
     {{wxID_HELP, "Tutorial\tCtrl-H"},
      {ID_KEYBOARD_SHORTCUTS, "Keyboard shortcuts\tAlt-K"},
      {ID_ALL_FUNCTIONS, "List of All the functions\tCtrl+Alt+A"},
      {ID_HOW_TO, "How to...\tCTRL+Alt-F"},
      {0, ""},
      {wxID_PREFERENCES, "Preferences\tAlt-P"},
      {ID_CHECK_UPDATES, "Check for updates"},
      {0, ""},
      {wxID_ABOUT, "About"}}},
};

// A key as flags plus key code; equality needs both to match, and {0, 0} stands for "no key".
struct Accel {
    int flags, key;
    bool operator==(const Accel& o) const { return flags == o.flags && key == o.key; }
};

// Precondition: `id` must be an item of the bar, since the result of FindItem is used without a
// check. GetAccel hands back a new entry or null, and the unique_ptr frees it; an item with no key
// gives {0, 0}, so two items without keys compare equal.
Accel AccelOf(wxMenuBar* bar, int id) {
    std::unique_ptr<wxAcceleratorEntry> entry(bar->FindItem(id)->GetAccel());
    return entry ? Accel{entry->GetFlags(), entry->GetKeyCode()} : Accel{0, 0};
}

// Button ids in the bar's own order, from index 0 up to GetButtonCount, so the comparisons below
// check order as well as membership.
std::vector<int> ButtonIds(wxRibbonButtonBar* bar) {
    std::vector<int> ids;
    for (size_t i = 0; i < bar->GetButtonCount(); ++i)
        ids.push_back(bar->GetItemId(bar->GetItem(i)));
    return ids;
}

}  // namespace

// Walks the bar and the table side by side: menu m of the bar against menus[m], then item by item.
TEST_F(FrameTest, MenusHoldEveryItemWithItsExactTextAndKeys) {
    wxMenuBar* bar = frame->GetMenuBar();
    // Asserted first so that indexing menus[m] and GetMenu(m) below stays in range.
    ASSERT_EQ(bar->GetMenuCount(), std::size(menus));
    for (size_t m = 0; m < std::size(menus); ++m) {
        SCOPED_TRACE(menus[m].title);
        EXPECT_EQ(bar->GetMenuLabel(m), menus[m].title);
        const wxMenuItemList& items = bar->GetMenu(m)->GetMenuItems();
        // Equal counts keep menus[m].items[i++] in range while the bar's item list is walked.
        ASSERT_EQ(items.size(), menus[m].items.size());
        size_t i = 0;
        for (const wxMenuItem* item : items) {
            const Item& expected = menus[m].items[i++];
            // A separator has no id or text of its own, so only its kind is checked.
            if (expected.id == 0) {
                EXPECT_TRUE(item->IsSeparator());
                continue;
            }
            EXPECT_EQ(item->GetId(), expected.id);
            EXPECT_TRUE(item->GetHelp().empty());
            const wxString text = wxString::FromUTF8(expected.text);
            std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
            // The label compared includes the text after the tab, so a changed key spelling such
            // as "Ctrl-" for "Ctrl+" fails here even when the key parses the same.
            EXPECT_EQ(item->GetItemLabel(), text);
            // Every text after a tab is a working key.
            EXPECT_EQ(accel != nullptr, text.Contains("\t")) << expected.text;
        }
    }
    // No two items share their keys (the key table's test checks every key).
    EXPECT_FALSE(AccelOf(bar, ID_OPEN_TEMPLATE) == AccelOf(bar, ID_ADD_NOTE));
    EXPECT_FALSE(AccelOf(bar, ID_CURVED_ARROW) == AccelOf(bar, ID_COLLAPSE));
    // These pin down how particular key texts are parsed: "Ctrl+=" gives Ctrl with '=', "DEL"
    // gives a plain WXK_DELETE with no modifier, and upper- or lower-case modifier names give the
    // same flags, as "CTRL+SHIFT+K" shows.
    EXPECT_EQ(AccelOf(bar, ID_ZOOM_IN), (Accel{wxACCEL_CTRL, '='}));
    EXPECT_EQ(AccelOf(bar, ID_ZOOM_OUT), (Accel{wxACCEL_CTRL, '-'}));
    EXPECT_EQ(AccelOf(bar, ID_DELETE), (Accel{wxACCEL_NORMAL, WXK_DELETE}));
    EXPECT_EQ(AccelOf(bar, ID_UNCLUSTER), (Accel{wxACCEL_CTRL | wxACCEL_SHIFT, 'K'}));
    EXPECT_EQ(AccelOf(bar, ID_PAGE_SETUP), (Accel{wxACCEL_CTRL | wxACCEL_ALT, 'P'}));
    EXPECT_EQ(AccelOf(bar, ID_FLAT_HEXAGON), (Accel{wxACCEL_ALT | wxACCEL_SHIFT, 'H'}));
    // Zoom to fit and Find share the letter F and differ only by the Shift flag.
    EXPECT_EQ(AccelOf(bar, ID_ZOOM_TO_FIT), (Accel{wxACCEL_CTRL, 'F'}));
    EXPECT_EQ(AccelOf(bar, ID_FIND), (Accel{wxACCEL_CTRL | wxACCEL_SHIFT, 'F'}));
    // The recent files' submenu.
    ASSERT_NE(bar->FindItem(ID_RECENT_MENU), nullptr);
    // The "Open recent" entry must carry the frame's own recentMenu as its submenu, not a copy.
    EXPECT_EQ(bar->FindItem(ID_RECENT_MENU)->GetSubMenu(), frame->recentMenu);

    // Commands reached only from the ribbon.
    for (int id :
         {ID_NEW_WITH_SHAPES, ID_PARAMETERS, ID_SNAP, ID_SHOW_ICONS, ID_SHOW_NUMBERS, ID_REORGANISE,
          ID_ALIGN_LEFT, ID_ALIGN_BOTTOM, ID_LINE_1PX, ID_SAVE_GIF, ID_CLUSTER_ELLIPSE})
        EXPECT_EQ(bar->FindItem(id), nullptr) << id;
}

// Three ribbon pages with these labels, in this order.
TEST_F(FrameTest, RibbonPagesHoldTheirBarsInOrder) {
    ASSERT_EQ(frame->ribbon->GetPageCount(), 3u);
    const char* pageLabels[] = {"Shapes", "Model", "Display"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(frame->ribbon->GetPage(i)->GetLabel(), pageLabels[i]);

    // Collects the labels of the page's direct children that are ribbon panels, in child order;
    // any other child window is skipped and adds nothing to the list.
    auto panelLabels = [&](size_t page) {
        std::vector<wxString> labels;
        for (wxWindow* child : frame->ribbon->GetPage(page)->GetChildren())
            if (auto* panel = dynamic_cast<wxRibbonPanel*>(child))
                labels.push_back(panel->GetLabel());
        return labels;
    };
    EXPECT_EQ(panelLabels(0),
              (std::vector<wxString>{"Shapes", "Actions", "Colours", "Cluster", "Connection"}));
    EXPECT_EQ(panelLabels(1),
              (std::vector<wxString>{"New", "Open", "Save", "Magnet", "Print", "Brainstorming",
                                     "Develop/simplify", "Link and Note Icons", "Parameters"}));
    EXPECT_EQ(panelLabels(2), (std::vector<wxString>{"Zoom", "Alignment"}));

    using Ids = std::vector<int>;
    // Each named button bar must hold exactly these buttons in this order; a missing, extra or
    // moved button fails the comparison.
    EXPECT_EQ(ButtonIds(frame->shapesBar),
              (Ids{ID_HEXAGON, ID_FLAT_HEXAGON, ID_RECTANGLE, ID_ROUNDED_RECTANGLE, ID_CIRCLE,
                   ID_TITLE, ID_LINE}));
    EXPECT_EQ(ButtonIds(frame->actionsBar),
              (Ids{wxID_COPY, wxID_PASTE, ID_UNDO, ID_REDO, ID_SELECTION, ID_DELETE, ID_LINK,
                   ID_BREAK_LINK, ID_ADD_NOTE, ID_DELETE_NOTE, ID_PROPERTIES}));
    EXPECT_EQ(ButtonIds(frame->newBar), (Ids{ID_NEW, ID_NEW_WITH_SHAPES}));
    EXPECT_EQ(ButtonIds(frame->openBar), (Ids{ID_OPEN, ID_OPEN_TEMPLATE, ID_IMPORT_TEXT}));
    EXPECT_EQ(ButtonIds(frame->saveBar), (Ids{ID_SAVE, ID_SAVE_AS, ID_SAVE_PICTURE, ID_SAVE_TEXT}));
    EXPECT_EQ(ButtonIds(frame->magnetBar), (Ids{ID_SNAP}));
    EXPECT_EQ(ButtonIds(frame->printBar), (Ids{wxID_PRINT, wxID_PREVIEW, ID_PAGE_SETUP}));
    EXPECT_EQ(ButtonIds(frame->brainstormBar), (Ids{ID_BRAINSTORMING, ID_ASK_AI}));
    EXPECT_EQ(ButtonIds(frame->developBar), (Ids{ID_COLLAPSE, ID_EXPAND, ID_DISTILL}));
    EXPECT_EQ(ButtonIds(frame->iconsBar), (Ids{ID_SHOW_ICONS, ID_SHOW_NUMBERS}));
    EXPECT_EQ(ButtonIds(frame->clusterBar), (Ids{ID_CLUSTER}));
    EXPECT_EQ(ButtonIds(frame->zoomBar),
              (Ids{ID_FULL_SCREEN, ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_TO_FIT, ID_PANNING}));
}

// The colour pickers start from the preferences' colours for new objects, and the gradient radio
// button starts selected.
TEST_F(FrameTest, CustomPanelsHoldTheirControls) {
    EXPECT_EQ(frame->fillColourToggle->GetId(), ID_SHAPE_COLOUR);
    EXPECT_EQ(frame->textColourToggle->GetId(), ID_TEXT_COLOUR);
    EXPECT_EQ(frame->fillColourToggle->GetName(), "check");
    EXPECT_EQ(frame->shapeColourPicker->GetColour(), frame->Preferences().newObjects.fill);
    EXPECT_EQ(frame->textColourPicker->GetColour(), frame->Preferences().newObjects.text);
    EXPECT_EQ(frame->shapeColourPicker->GetPickerCtrl()->GetToolTipText(),
              "Change default shape colour");
    EXPECT_EQ(frame->textColourPicker->GetPickerCtrl()->GetToolTipText(), "Change text colour");
    EXPECT_EQ(frame->gradientRadio->GetLabel(), "Gradiant Colour");
    EXPECT_EQ(frame->solidRadio->GetLabel(), "Solid Colour");
    EXPECT_TRUE(frame->gradientRadio->GetValue());

    struct Button {
        int id;
        const char* tip;
    };
    const Button buttons[] = {
        {ID_REORGANISE, "Reorganise the shapes inside the selected cluster"},
        {ID_UNCLUSTER, "Uncluster the selected cluster"},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.id);
        // FindWindow searches the ribbon and all its descendants by id; the cast gives null both
        // when no window has the id and when it is of another kind. ASSERT_NE then ends the whole
        // test, not just this case.
        auto* button = dynamic_cast<wxBitmapButton*>(frame->ribbon->FindWindow(b.id));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->GetBitmap().IsOk());
        EXPECT_EQ(button->GetToolTipText(), b.tip);
    }
    // The arrow tools stay pressed while in use, like the other tools.
    const Button tools[] = {
        {ID_STRAIGHT_ARROW, "Join two shapes with a straight arrow: drag from one to the other"},
        {ID_STAIRS_ARROW, "Join two shapes with a stairs arrow: drag from one to the other"},
        {ID_CURVED_ARROW, "Join two shapes with a curved arrow: drag from one to the other"},
    };
    for (const Button& b : tools) {
        SCOPED_TRACE(b.id);
        // Toggle buttons rather than plain bitmap buttons, so a plain button with the same id
        // fails the cast.
        auto* button = dynamic_cast<wxBitmapToggleButton*>(frame->ribbon->FindWindow(b.id));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->GetBitmap().IsOk());
        EXPECT_EQ(button->GetToolTipText(), b.tip);
    }

    // Six small alignment buttons, each its picture plus a little.
    for (int id = ID_ALIGN_LEFT; id <= ID_ALIGN_BOTTOM; ++id) {
        SCOPED_TRACE(id);
        auto* button = dynamic_cast<wxButton*>(frame->alignmentPanel->FindWindow(id));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->GetLabel().empty());
        // Ids up to ID_ALIGN_RIGHT use a 24 x 22 picture and the rest 22 x 24. With 4 added each
        // way, a 24 x 22 picture gives 28 x 26, scaled by FromDIP, so 56 x 52 on a display at
        // twice the base density.
        const wxSize picture = id <= ID_ALIGN_RIGHT ? wxSize(24, 22) : wxSize(22, 24);
        EXPECT_EQ(button->GetMaxSize(), frame->FromDIP(picture + wxSize(4, 4)));
        // Minimum equal to maximum fixes the button at exactly that size.
        EXPECT_EQ(button->GetMinSize(), button->GetMaxSize());
    }
}

// Starting state: selection mode in both the frame and its canvas, icons shown, numbers and
// snapping off, and status fields 0 and 2 filled.
TEST_F(FrameTest, StartsInSelectionWithIconsShown) {
    EXPECT_EQ(frame->CurrentMode(), ID_SELECTION);
    EXPECT_EQ(Canvas()->Mode(), ID_SELECTION);
    EXPECT_TRUE(frame->actionsBar->IsButtonPressed(ID_SELECTION));
    EXPECT_TRUE(frame->iconsBar->IsButtonPressed(ID_SHOW_ICONS));
    EXPECT_FALSE(frame->iconsBar->IsButtonPressed(ID_SHOW_NUMBERS));
    EXPECT_FALSE(frame->magnetBar->IsButtonPressed(ID_SNAP));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Ready");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), "Zoom level : 100%");
}

// A plain test without the frame fixture, since CreateDropdownMenu builds the menus on its own
// from a button id.
TEST(Dropdowns, HoldTheirItemsInOrder) {
    struct Case {
        int button;
        std::vector<Item> items;
    };
    const Case cases[] = {
        {ID_LINE,
         {{ID_LINE_1PX, "1px"},
          {ID_LINE_2PX, "2px"},
          {ID_LINE_5PX, "5px"},
          {ID_LINE_10PX, "10px"}}},
        {ID_CLUSTER,
         {{ID_CLUSTER_RECTANGLE, "Rectangle"},
          {ID_CLUSTER_ROUNDED, "Rounded rectangle"},
          {ID_CLUSTER_ELLIPSE, "Ellipse"}}},
        {ID_SAVE_PICTURE,
         {{ID_SAVE_BMP, "Save as BMP picture"},
          {ID_SAVE_GIF, "Save as GIF picture"},
          {ID_SAVE_JPEG, "Save as JPEG picture"},
          {ID_SAVE_XPM, "Save as XPM picture"},
          {ID_SAVE_TIFF, "Save as TIFF picture"},
          {ID_EXPORT_MODEL, "Export the whole model..."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The unique_ptr owns the returned menu and frees it at the end of each case.
        const std::unique_ptr<wxMenu> menu = CreateDropdownMenu(c.button);
        const wxMenuItemList& items = menu->GetMenuItems();
        // Equal counts keep c.items[i] in range while the menu's items are walked.
        ASSERT_EQ(items.size(), c.items.size());
        size_t i = 0;
        for (const wxMenuItem* item : items) {
            EXPECT_EQ(item->GetId(), c.items[i].id);
            EXPECT_EQ(item->GetItemLabel(), c.items[i].text);
            EXPECT_TRUE(item->GetHelp().empty());
            ++i;
        }
    }
}
