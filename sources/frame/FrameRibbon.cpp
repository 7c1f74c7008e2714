// The ribbon, its custom panels, its dropdown menus, and the menu bar.

#include "frame/PlexaraFrame.h"

#include "services/Resources.h"
#include "commands/CommandIds.h"
#include "commands/KeyTable.h"
#include "commands/RibbonTable.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/ribbon/art.h>
#include <wx/statbox.h>

#include <memory>
#include <vector>

namespace {

// The file of a button's picture: its identifier's name, lower case, without the prefix.
wxString ArtFile(const char* name) {
    // Builds the path of a picture under "ribbon/" from the name exactly as given, adding ".svg":
    // "cluster" becomes "ribbon/cluster.svg".
    return wxString("ribbon/") + name + ".svg";
}

// Maps the ribbon table's button kind to the toolkit's kind; any value other than Toggle or Hybrid
// gives a normal button.
wxRibbonButtonKind KindOf(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Toggle: return wxRIBBON_BUTTON_TOGGLE;
        case ButtonKind::Hybrid: return wxRIBBON_BUTTON_HYBRID;
        default: return wxRIBBON_BUTTON_NORMAL;
    }
}

// Each panel has no icon and keeps its full contents instead of shrinking to a single button when
// the ribbon is narrow; the default size lets the contents decide.
wxRibbonPanel* AddPanel(wxRibbonPage* page, const wxString& label,
                        const wxSize& size = wxDefaultSize) {
    return new wxRibbonPanel(page, wxID_ANY, label, wxNullBitmap, wxDefaultPosition, size,
                             wxRIBBON_PANEL_NO_AUTO_MINIMISE);
}

// A new panel titled `title` on `page`, filled by a bar of the ribbon table's buttons of that
// panel. A button whose picture cannot be drawn is left out; `required` of them (the first ones)
// must be there or the ribbon is not usable.
ButtonBar* AddButtonPanel(wxRibbonPage* page, const char* title, size_t required = 0) {
    // The panel is placed on the page before any button is checked, so it exists even when the bar
    // turns out to be unusable.
    wxRibbonPanel* panel = AddPanel(page, title);
    const std::vector<RibbonCommand>& buttons = RibbonButtons(title);
    ButtonBar* bar = new ButtonBar(panel);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const RibbonCommand& b = buttons[i];
        // This bundle, at the table's size, is only used to test that the picture can be drawn;
        // the bitmaps actually shown are made below.
        const wxBitmapBundle art = Resources::SvgBundle(ArtFile(b.art), wxSize(b.size, b.size));
        if (!art.IsOk()) {
            // A missing picture among the first `required` buttons makes the whole call return
            // null; later missing ones are only skipped, so with `required` of 0 the call always
            // returns a bar, possibly with no buttons.
            if (i < required)
                return nullptr;
            continue;
        }
        // Large buttons show the picture at the bar's large size, medium and small ones at 16
        // pixels; both are drawn from the SVG so that neither is a blurred rescale.
        const int large = b.size == 16 ? 32 : b.size;
        const wxBitmap big =
            Resources::SvgBundle(ArtFile(b.art), wxSize(large, large)).GetBitmapFor(panel);
        const wxBitmap small =
            Resources::SvgBundle(ArtFile(b.art), wxSize(16, 16)).GetBitmapFor(panel);
        // The two null bitmaps are the disabled large and small pictures; the button's id, label,
        // kind and help text all come from the ribbon table entry.
        bar->AddButton(b.id, b.label, big, small, wxNullBitmap, wxNullBitmap, KindOf(b.kind),
                       b.help);
        // Buttons drawn at 16 pixels keep their small picture beside the label.
        if (b.size == 16)
            bar->SetButtonMaxSizeClass(b.id, wxRIBBON_BUTTONBAR_BUTTON_MEDIUM);
    }
    // Ownership of the bar and its panel lies with the page's window tree; the returned pointer is
    // kept by the frame only for later calls on it.
    return bar;
}

// The ribbon's usual look, except that a button with a menu beside it (Line) is drawn pressed
// while its tool is in use, as the other tool buttons are.
class RibbonArt : public wxRibbonDefaultArtProvider {
public:
    // Must create a RibbonArt, not the default provider, or a copied provider would lose the
    // hybrid-button override; CloneTo copies the colours and fonts into it.
    wxRibbonArtProvider* Clone() const override {
        RibbonArt* copy = new RibbonArt();
        CloneTo(copy);
        return copy;
    }
    void DrawButtonBarButton(wxDC& dc, wxWindow* wnd, const wxRect& rect, wxRibbonButtonKind kind,
                             long state, const wxString& label, const wxBitmap& large,
                             const wxBitmap& small) override {
        // Only a hybrid button that is toggled gets the extra active flag, so its main part is
        // drawn pressed; every other state is passed through unchanged.
        if (kind == wxRIBBON_BUTTON_HYBRID && (state & wxRIBBON_BUTTONBAR_BUTTON_TOGGLED))
            state |= wxRIBBON_BUTTONBAR_BUTTON_NORMAL_ACTIVE;
        wxRibbonDefaultArtProvider::DrawButtonBarButton(dc, wnd, rect, kind, state, label, large,
                                                        small);
    }
};

// Gives a custom panel's own windows the ribbon's colour, so that they sit on it unseen.
void Blend(wxWindow* window, wxRibbonBar* ribbon) {
    // Reads the colour from whatever art provider the ribbon has now, so it must run after
    // BuildRibbon has set RibbonArt and changed its colours.
    window->SetBackgroundColour(
        ribbon->GetArtProvider()->GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR));
}

}  // namespace

// Returns false only when the ribbon bar is null, when one of the first six Shapes buttons has no
// picture, or when a picture needed by the Cluster or Connection panels fails; other bars left
// empty are still kept.
bool PlexaraFrame::BuildRibbon() {
    ribbon = new wxRibbonBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxRIBBON_BAR_DEFAULT_STYLE);
    if (!ribbon)
        return false;
    // The ribbon takes ownership of the provider; the colour changes below are made on it, not on
    // a copy.
    ribbon->SetArtProvider(new RibbonArt());
    // The art draws unusable buttons' labels like usable ones; grey them as their pictures are.
    wxRibbonArtProvider* art = ribbon->GetArtProvider();
    const wxColour label = art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR);
    const wxColour back = art->GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR);
    // Weights the label two fifths and the background three fifths: a black label on a white page
    // gives (0*2 + 255*3)/5 = 153 for each channel, a mid grey. The sum is at most 1275, so int
    // arithmetic cannot overflow.
    auto mix = [](unsigned char a, unsigned char b) { return (a * 2 + b * 3) / 5; };
    art->SetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR,
                   wxColour(mix(label.Red(), back.Red()), mix(label.Green(), back.Green()),
                            mix(label.Blue(), back.Blue())));

    wxRibbonPage* shapesPage = new wxRibbonPage(ribbon, wxID_ANY, "Shapes");
    // Six required buttons: without any of the first six Shapes pictures the frame cannot be
    // built.
    shapesBar = AddButtonPanel(shapesPage, "Shapes", 6);
    if (!shapesBar)
        return false;
    actionsBar = AddButtonPanel(shapesPage, "Actions");
    // The Colours panel is not kept by the frame; its controls are stored as members by
    // BuildColoursPanel.
    BuildColoursPanel(AddPanel(shapesPage, "Colours"));
    wxRibbonPanel* clusterPanel = AddPanel(shapesPage, "Cluster");
    BuildClusterPanel(clusterPanel);
    // Plain pixels: the panel is sized by its contents beyond this.
    wxRibbonPanel* connectionPanel = AddPanel(shapesPage, "Connection", wxSize(50, -1));
    BuildConnectionPanel(connectionPanel);
    // Without these pictures the panels' buttons would be blank squares nobody can tell apart.
    for (const char* art :
         {"reorganise", "uncluster", "straight_arrow", "stairs_arrow", "curved_arrow"})
        if (!Resources::SvgBundle(ArtFile(art), wxSize(24, 24)).IsOk())
            return false;

    // By this point the five pictures needed by the Cluster and Connection panels have been
    // checked, and a failure has already ended the build with the Shapes page half made.
    wxRibbonPage* modelPage = new wxRibbonPage(ribbon, wxID_ANY, "Model");
    newBar = AddButtonPanel(modelPage, "New");
    openBar = AddButtonPanel(modelPage, "Open");
    saveBar = AddButtonPanel(modelPage, "Save");
    magnetBar = AddButtonPanel(modelPage, "Magnet");
    // The button alone is narrower than its panel's title.
    if (magnetBar)
        magnetBar->SetButtonTextMinWidth(ID_SNAP, "Magnet");
    printBar = AddButtonPanel(modelPage, "Print");
    brainstormBar = AddButtonPanel(modelPage, "Brainstorming");
    developBar = AddButtonPanel(modelPage, "Develop/simplify");
    // Stacked beside each other the three labels are narrower than the panel's title.
    if (developBar) {
        // Measures the panel title in the font the art uses for panel labels, so the bar is given
        // exactly the title's width.
        wxClientDC dc(developBar);
        dc.SetFont(ribbon->GetArtProvider()->GetFont(wxRIBBON_ART_PANEL_LABEL_FONT));
        developBar->SetButtonTextMinWidth(ID_COLLAPSE, dc.GetTextExtent("Develop/simplify").x, 0);
    }
    iconsBar = AddButtonPanel(modelPage, "Link and Note Icons");
    // The Parameters bar is not stored: nothing on it is changed after it is built.
    AddButtonPanel(modelPage, "Parameters");

    wxRibbonPage* displayPage = new wxRibbonPage(ribbon, wxID_ANY, "Display");
    zoomBar = AddButtonPanel(displayPage, "Zoom");
    // The Alignment panel itself is kept by the frame, not a bar of buttons.
    alignmentPanel = AddPanel(displayPage, "Alignment");
    BuildAlignmentPanel(alignmentPanel);

    // Lays out every page and panel; it must come after the last panel is added, or later panels
    // would not be sized.
    ribbon->Realise();
    // The frame starts with the selection tool as the current mode.
    currentMode = ID_SELECTION;
    return true;
}

void PlexaraFrame::BuildColoursPanel(wxRibbonPanel* panel) {
    Blend(panel, ribbon);
    // The toggle buttons are 32 pixels, scaled for the screen, around 24-pixel pictures.
    const wxSize buttonSize = FromDIP(wxSize(32, 32));
    // Makes one row of a paint-tool toggle and its colour picker; the new controls are written
    // through the reference arguments into the frame's members, and the row's sizer is returned.
    auto row = [&](int id, const char* art, const wxColour& colour, const wxString& tip,
                   wxBitmapToggleButton*& toggle, wxColourPickerCtrl*& picker) {
        const wxBitmapBundle image = Resources::SvgBundle(ArtFile(art), wxSize(24, 24));
        toggle = new wxBitmapToggleButton(panel, id, image, wxDefaultPosition, buttonSize, 0,
                                          wxDefaultValidator, "check");
        toggle->SetBitmapPosition(wxLEFT);
        // The tooltip is chosen by id: any id other than ID_SHAPE_COLOUR gets the text-colour
        // wording.
        toggle->SetToolTip(id == ID_SHAPE_COLOUR
                               ? "Paint the shapes you click with the shape colour"
                               : "Paint the texts of the shapes you click with the "
                                 "text colour");
        picker = new wxColourPickerCtrl(panel, wxID_ANY, colour, wxDefaultPosition, wxDefaultSize,
                                        wxCLRP_DEFAULT_STYLE, wxDefaultValidator, "colourpicker");
        picker->SetToolTip(tip);
        Blend(picker, ribbon);
        wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(toggle, 0, wxEXPAND | wxBOTTOM, FromDIP(5));
        line->Add(picker, 0, wxEXPAND | wxBOTTOM, FromDIP(5));
        return line;
    };

    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    // The pickers start at the preference colours the frame holds when the panel is built.
    left->Add(row(ID_SHAPE_COLOUR, "shape_colour", preferences.newObjects.fill,
                  "Change default shape colour", fillColourToggle, shapeColourPicker),
              0, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(1));
    left->Add(row(ID_TEXT_COLOUR, "text_colour", preferences.newObjects.text, "Change text colour",
                  textColourToggle, textColourPicker),
              0, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(1));

    wxStaticBox* box = new wxStaticBox(panel, wxID_ANY, "Fill Colour Style :", wxDefaultPosition,
                                       wxDefaultSize, 0, "groupBox");
    Blend(box, ribbon);
    wxStaticBoxSizer* right = new wxStaticBoxSizer(box, wxVERTICAL);
    wxPanel* inner = new wxPanel(box, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    Blend(inner, ribbon);
    // wxRB_GROUP starts a group, so the two radio buttons exclude each other.
    gradientRadio = new wxRadioButton(inner, wxID_ANY, "Gradiant Colour", wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP, wxDefaultValidator, "radioButton");
    solidRadio = new wxRadioButton(inner, wxID_ANY, "Solid Colour", wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, "radioButton");
    wxBoxSizer* radios = new wxBoxSizer(wxVERTICAL);
    gradientRadio->SetToolTip("Fill the shapes of this model with a gradient");
    solidRadio->SetToolTip("Fill the shapes of this model with a plain colour");
    radios->Add(gradientRadio, 0, wxALL, FromDIP(2));
    radios->Add(solidRadio, 0, wxALL, FromDIP(2));
    inner->SetSizer(radios);
    right->Add(inner, 1, wxEXPAND | wxALL, FromDIP(2));
    // Runs only after both radio buttons exist.
    SetSolidColor(solidColor);

    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left, 1, wxEXPAND | wxALL, FromDIP(5));
    sizer->Add(right, 1, wxEXPAND | wxALL, FromDIP(5));
    panel->SetSizer(sizer);

    // Both radio buttons go to one handler, which has to tell the fill style apart itself.
    fillColourToggle->Bind(wxEVT_TOGGLEBUTTON, &PlexaraFrame::OnShapeColourTool, this);
    textColourToggle->Bind(wxEVT_TOGGLEBUTTON, &PlexaraFrame::OnTextColourTool, this);
    shapeColourPicker->Bind(wxEVT_COLOURPICKER_CHANGED, &PlexaraFrame::OnShapeColourPicked, this);
    textColourPicker->Bind(wxEVT_COLOURPICKER_CHANGED, &PlexaraFrame::OnTextColourPicked, this);
    gradientRadio->Bind(wxEVT_RADIOBUTTON, &PlexaraFrame::OnFillStyleRadio, this);
    solidRadio->Bind(wxEVT_RADIOBUTTON, &PlexaraFrame::OnFillStyleRadio, this);
}

namespace {

// Draws the picture at `size` by `size` pixels; a tooltip is set only when `tip` is non-empty.
wxBitmapButton* ImageButton(wxWindow* parent, int id, const char* art, int size,
                            const wxString& tip) {
    wxBitmapButton* button = new wxBitmapButton(
        parent, id, Resources::SvgBundle(ArtFile(art), wxSize(size, size)), wxDefaultPosition,
        wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, "button");
    if (!tip.empty())
        button->SetToolTip(tip);
    return button;
}

// A plain button hardly larger than its picture.
class SmallButton : public wxButton {
public:
    // wxBU_EXACTFIT and an empty label keep the button close to the size of the picture set later.
    SmallButton(wxWindow* parent, int id)
        : wxButton(parent, id, "", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                   wxDefaultValidator, "button") {
#ifdef __WXGTK3__
        // The theme's padding would leave no room for the picture.
        GTKApplyCssStyle("button { padding: 0; min-width: 0; min-height: 0; }");
#endif
    }
};

}  // namespace

void PlexaraFrame::BuildClusterPanel(wxRibbonPanel* panel) {
    Blend(panel, ribbon);
    // The hybrid Cluster button is added only if its picture loads; otherwise the bar stays empty
    // while the two buttons beside it remain.
    clusterBar = new ButtonBar(panel);
    const wxBitmapBundle art = Resources::SvgBundle(ArtFile("cluster"), wxSize(32, 32));
    if (art.IsOk())
        clusterBar->AddButton(
            ID_CLUSTER, "Cluster", art.GetBitmapFor(panel),
            Resources::SvgBundle(ArtFile("cluster"), wxSize(16, 16)).GetBitmapFor(panel),
            wxNullBitmap, wxNullBitmap, wxRIBBON_BUTTON_HYBRID,
            "Group the selected shapes into a cluster; the arrow chooses its outline");
    // Reorganise is drawn at 16 pixels and Uncluster at 24, one above the other in the column.
    wxBitmapButton* reorganise = ImageButton(panel, ID_REORGANISE, "reorganise", 16,
                                             "Reorganise the shapes inside the selected cluster");
    wxBitmapButton* uncluster =
        ImageButton(panel, ID_UNCLUSTER, "uncluster", 24, "Uncluster the selected cluster");
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(reorganise, 0, wxEXPAND | wxALL, FromDIP(2));
    column->Add(uncluster, 0, wxEXPAND | wxALL, FromDIP(2));
    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    // The bar takes two shares of any extra width and the column one.
    sizer->Add(clusterBar, 2, wxEXPAND);
    sizer->Add(column, 1);
    panel->SetSizer(sizer);
    // Both buttons share one handler; only their ids differ.
    reorganise->Bind(wxEVT_BUTTON, &PlexaraFrame::OnClusterButton, this);
    uncluster->Bind(wxEVT_BUTTON, &PlexaraFrame::OnClusterButton, this);
}

void PlexaraFrame::BuildConnectionPanel(wxRibbonPanel* panel) {
    Blend(panel, ribbon);
    // Tools like the others: the one in use stays pressed.
    auto tool = [&](int id, const char* art, const wxString& tip) {
        // Toggle buttons, so a tool that is in use can be shown pressed.
        wxBitmapToggleButton* button = new wxBitmapToggleButton(
            panel, id, Resources::SvgBundle(ArtFile(art), wxSize(24, 24)), wxDefaultPosition,
            wxDefaultSize, 0, wxDefaultValidator, "button");
        button->SetToolTip(tip);
        return button;
    };
    wxBitmapToggleButton* straight =
        tool(ID_STRAIGHT_ARROW, "straight_arrow",
             "Join two shapes with a straight arrow: drag from one to the other");
    wxBitmapToggleButton* stairs =
        tool(ID_STAIRS_ARROW, "stairs_arrow",
             "Join two shapes with a stairs arrow: drag from one to the other");
    wxBitmapToggleButton* curved =
        tool(ID_CURVED_ARROW, "curved_arrow",
             "Join two shapes with a curved arrow: drag from one to the other");
    // The member keeps the buttons in the order straight, stairs, curved.
    arrowTools = {straight, stairs, curved};
    // A two-by-two grid holds the three buttons, so the fourth cell stays empty.
    wxGridSizer* grid = new wxGridSizer(2, 2, FromDIP(10), FromDIP(10));
    for (wxBitmapToggleButton* button : arrowTools)
        grid->Add(button, 0, wxALIGN_CENTER);
    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    // The left spacer is 10 plain pixels, the right one is scaled for the screen.
    sizer->AddSpacer(10);
    sizer->Add(grid);
    sizer->AddSpacer(FromDIP(10));
    panel->SetSizer(sizer);
    straight->Bind(wxEVT_TOGGLEBUTTON, &PlexaraFrame::OnStraightArrowButton, this);
    stairs->Bind(wxEVT_TOGGLEBUTTON, &PlexaraFrame::OnStairsArrowButton, this);
    curved->Bind(wxEVT_TOGGLEBUTTON, &PlexaraFrame::OnCurvedArrowButton, this);
}

void PlexaraFrame::BuildAlignmentPanel(wxRibbonPanel* panel) {
    Blend(panel, ribbon);
    struct Item {
        int id;
        const char* art;
        wxSize size;
        const char* tip;
    };
    const Item items[] = {
        {ID_ALIGN_LEFT, "align_left", {24, 22}, "Align the left edges on the first selected shape"},
        {ID_ALIGN_CENTRE,
         "align_centre",
         {24, 22},
         "Align the centres on the first selected shape, one above the other"},
        {ID_ALIGN_RIGHT,
         "align_right",
         {24, 22},
         "Align the right edges on the first selected shape"},
        {ID_ALIGN_TOP, "align_top", {22, 24}, "Align the top edges on the first selected shape"},
        {ID_ALIGN_MIDDLE,
         "align_middle",
         {22, 24},
         "Align the middles on the first selected shape, side by side"},
        {ID_ALIGN_BOTTOM,
         "align_bottom",
         {22, 24},
         "Align the bottom edges on the first selected shape"},
    };
    // Two rows of three: because of the items' order, left, centre and right fill the first row,
    // and top, middle and bottom the second.
    wxGridSizer* grid = new wxGridSizer(2, 3, FromDIP(5), FromDIP(5));
    for (const Item& item : items) {
        wxButton* button = new SmallButton(panel, item.id);
        button->SetBitmap(Resources::SvgBundle(ArtFile(item.art), item.size), wxLEFT);
        button->SetToolTip(item.tip);
        // The button is fixed four pixels larger than its picture, scaled for the screen: 24 by 22
        // becomes 28 by 26 at normal scale and 56 by 52 at double scale.
        const wxSize size = FromDIP(item.size + wxSize(4, 4));
        button->SetMinSize(size);
        button->SetMaxSize(size);
        grid->Add(button, 1, wxALIGN_CENTER | wxLEFT | wxRIGHT, FromDIP(3));
    }
    panel->SetSizer(grid);
}

// ---------------------------------------------------------------------------------------------
// Dropdown menus of the hybrid buttons

std::unique_ptr<wxMenu> CreateDropdownMenu(int buttonId) {
    // Builds a menu from the dropdown items for the given button id; an id with no items gives an
    // empty menu. The caller owns the result.
    auto menu = std::make_unique<wxMenu>();
    for (const MenuCommand& item : DropdownItems(buttonId))
        menu->Append(item.id, item.label);
    return menu;
}

namespace {

// A new menu under the button each time, gone once a choice is made.
void PopUp(wxRibbonButtonBarEvent& event, int buttonId) {
    std::unique_ptr<wxMenu> menu = CreateDropdownMenu(buttonId);
    // PopupMenu returns only once the menu is closed, so the menu is deleted when this function
    // ends, after the choice has been sent.
    event.PopupMenu(menu.get());
}

}  // namespace

// Each dropdown handler passes the id of its own hybrid button to look up its items.
void PlexaraFrame::OnLineDropdown(wxRibbonButtonBarEvent& event) {
    PopUp(event, ID_LINE);
}
void PlexaraFrame::OnClusterDropdown(wxRibbonButtonBarEvent& event) {
    PopUp(event, ID_CLUSTER);
}
void PlexaraFrame::OnPictureDropdown(wxRibbonButtonBarEvent& event) {
    PopUp(event, ID_SAVE_PICTURE);
}

// ---------------------------------------------------------------------------------------------
// Menu bar

namespace {

// A menu item without help text, also for the toolkit's standard identifiers, which would
// otherwise bring their own.
class PlainMenuItem : public wxMenuItem {
public:
    // The base constructor may fill in help text for the toolkit's standard ids; clearing it
    // afterwards leaves every item without any.
    PlainMenuItem(wxMenu* menu, int id, const wxString& text) : wxMenuItem(menu, id, text) {
        m_help.clear();
    }
};

}  // namespace

void PlexaraFrame::BuildMenus() {
    // Every item and key comes from the key table, which the help page is checked against.
    wxMenuBar* bar = new wxMenuBar();
    for (const MenuOfCommands& table : MenuTable()) {
        wxMenu* m = new wxMenu();
        for (const MenuCommand& item : table.items) {
            // An entry with id 0 stands for a separator.
            if (item.id == 0) {
                m->AppendSeparator();
                continue;
            }
            wxString text = wxString::FromUTF8(item.label);
            // A non-empty key string is added after a tab, which the toolkit reads as the item's
            // accelerator.
            if (*item.key)
                text += "\t" + wxString::FromUTF8(item.key);
            // Each item is owned by its menu, and each menu by the bar.
            m->Append(new PlainMenuItem(m, item.id, text));
        }
        bar->Append(m, wxString::FromUTF8(table.title));
    }

    // The recent files, under the ways to open a model; the file history fills the submenu.
    recentMenu = new wxMenu();
    // Inserts at position 3 of the first menu, counting separators as items.
    bar->GetMenu(0)->Insert(3, ID_RECENT_MENU, "Open recent", recentMenu);
    // Without a file history the submenu stays empty; UseMenu makes later additions to the history
    // update this submenu as well.
    if (fileHistory) {
        fileHistory->UseMenu(recentMenu);
        fileHistory->AddFilesToMenu(recentMenu);
    }
    // The frame takes ownership of the bar.
    SetMenuBar(bar);
}
