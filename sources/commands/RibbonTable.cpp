/*
 * Defines the ribbon as a static table of panels, each with its buttons, plus lookups by panel
 * title and the choice lists under hybrid buttons' arrows. Every table is a function-local static
 * built once on first use. The lookups return references into these tables. When a title or button
 * is unknown, they return an empty static vector instead of failing, so callers can loop over the
 * result without checking it. The button ids are the same CommandIds the menu table uses, so a
 * button and a menu item with the same id stand for the same command.
 */
#include "commands/RibbonTable.h"

#include "commands/CommandIds.h"

#include <cstring>

// Panels appear in the order the ribbon shows them. Buttons can share a picture: Open and Open a
// template both use "open", and Import a text file and Save as text both use "import_text".
// Picture sizes vary between 16, 24, 30 and 32.
const std::vector<RibbonPanelOfCommands>& RibbonTable() {
    using K = ButtonKind;
    static const std::vector<RibbonPanelOfCommands> panels = {
        {"Shapes",
         {
             {ID_HEXAGON, "Hexagon", K::Toggle, "Place pointy hexagons: click on the model",
              "hexagon", 32},
             {ID_FLAT_HEXAGON, "Flat Hexagon", K::Toggle, "Place flat hexagons: click on the model",
              "flat_hexagon", 32},
             {ID_RECTANGLE, "Rectangle", K::Toggle, "Place rectangles: click on the model",
              "rectangle", 32},
             {ID_ROUNDED_RECTANGLE, "Rounded Rect", K::Toggle,
              "Place rounded rectangles: click on the model", "rounded_rectangle", 32},
             {ID_CIRCLE, "Circle", K::Toggle, "Place circles: click on the model", "circle", 32},
             {ID_TITLE, "Title", K::Toggle, "Write a free title: click where it goes", "title", 32},
             {ID_LINE, "Line", K::Hybrid,
              "Draw lines: drag on the model; the arrow chooses the width", "line", 32},
         }},
        {"Actions",
         {
             {wxID_COPY, "Copy", K::Normal, "Copy the selected shapes", "copy", 32},
             {wxID_PASTE, "Paste", K::Normal, "Paste the copied shapes", "paste", 32},
             {ID_UNDO, "Undo", K::Normal, "Undo the last change", "undo", 16},
             {ID_REDO, "Redo", K::Normal, "Redo what was undone", "redo", 16},
             {ID_SELECTION, "Selection", K::Toggle, "Select and move shapes", "selection", 32},
             {ID_DELETE, "Delete", K::Toggle, "Delete the selection, then every shape clicked",
              "delete", 32},
             {ID_LINK, "Link", K::Toggle, "Link a shape to a file or a web page", "link", 32},
             {ID_BREAK_LINK, "Break link", K::Toggle, "Remove the link of a shape", "break_link",
              32},
             {ID_ADD_NOTE, "Add a note", K::Toggle, "Add a note to a shape", "add_note", 32},
             {ID_DELETE_NOTE, "Delete a note", K::Toggle, "Erase the note of a shape",
              "delete_note", 32},
             {ID_PROPERTIES, "Shape properties", K::Normal,
              "Edit the properties of the selected shape", "properties", 24},
         }},
        {"New",
         {
             {ID_NEW, "New", K::Normal, "Create a new empty model", "new", 32},
             {ID_NEW_WITH_SHAPES, "New with shapes", K::Normal,
              "Create a new model allready filled with shapes", "new_with_shapes", 32},
         }},
        {"Open",
         {
             {ID_OPEN, "Open", K::Normal, "Open an existing model", "open", 32},
             {ID_OPEN_TEMPLATE, "Open a template", K::Normal, "Open an existing template", "open",
              32},
             {ID_IMPORT_TEXT, "Import a text file", K::Normal, "Creates a model from a text file",
              "import_text", 32},
         }},
        {"Save",
         {
             {ID_SAVE, "Save", K::Normal, "Save the current model", "save", 32},
             {ID_SAVE_AS, "Save as", K::Normal, "Save the current model under one other name",
              "save_as", 32},
             {ID_SAVE_PICTURE, "Save as picture", K::Hybrid, "Save the current model as an image",
              "save_picture", 32},
             {ID_SAVE_TEXT, "Save as text", K::Normal, "Save the current model as a text file",
              "import_text", 32},
         }},
        {"Magnet",
         {
             {ID_SNAP, "Snap", K::Toggle, "Toggle the magnet or snap to hexagon function.", "snap",
              32},
         }},
        {"Print",
         {
             {wxID_PRINT, "Print", K::Normal, "Print the current model", "print", 32},
             {wxID_PREVIEW, "Print preview", K::Normal, "Preview the current model", "preview", 32},
             {ID_PAGE_SETUP, "Page set up", K::Normal, "Set up the page for printing", "page_setup",
              32},
         }},
        {"Brainstorming",
         {
             {ID_BRAINSTORMING, "Brainstorming mode", K::Normal, "Begin a cession of Brainstorming",
              "brainstorming", 32},
             {ID_ASK_AI, "Ask your AI", K::Normal, "Ask help from your AI", "ask_ai", 32},
         }},
        {"Develop/simplify",
         {
             {ID_COLLAPSE, "Collapse", K::Normal,
              "Will simplify the current model, hiding shapes inside cluster", "collapse", 32},
             {ID_EXPAND, "Expand", K::Normal, "Will show every shapes inside their cluster",
              "expand", 32},
             {ID_DISTILL, "Distill", K::Normal,
              "Will create a new model where every cluster is represented by one shape", "distill",
              32},
         }},
        {"Link and Note Icons",
         {
             {ID_SHOW_ICONS, "Show link and note Icons", K::Toggle,
              "Show or hide the link and note icons", "show_icons", 16},
             {ID_SHOW_NUMBERS, "Show numbers", K::Toggle, "Show or hide the numbers of the shapes",
              "show_numbers", 16},
         }},
        {"Parameters",
         {
             {ID_PARAMETERS, "Parameters", K::Normal, "Change the default parameters of Plexara",
              "parameters", 32},
         }},
        {"Zoom",
         {
             {ID_FULL_SCREEN, "Full screen", K::Normal, "Switch full screen on or off",
              "full_screen", 30},
             {ID_ZOOM_IN, "Zoom in", K::Normal, "Zoom in around the mouse pointer", "zoom_in", 32},
             {ID_ZOOM_OUT, "Zoom out", K::Normal, "Zoom out around the mouse pointer", "zoom_out",
              32},
             {ID_ZOOM_TO_FIT, "Zoom to fit", K::Normal, "Show the whole model in the window",
              "zoom_to_fit", 32},
             {ID_PANNING, "Panning", K::Normal, "Move the view by dragging the model", "panning",
              32},
         }},
    };
    return panels;
}

// The scan compares title contents with strcmp, so the argument must match a title exactly, case
// and punctuation included, for example "Develop/simplify". The first panel with that title wins.
// Any other title gets the shared empty list.
const std::vector<RibbonCommand>& RibbonButtons(const char* panel) {
    for (const RibbonPanelOfCommands& p : RibbonTable())
        if (std::strcmp(p.title, panel) == 0)
            return p.buttons;
    static const std::vector<RibbonCommand> none;
    return none;
}

// The items reuse MenuCommand with an empty key because these choices have no accelerator. ID_LINE
// and ID_SAVE_PICTURE are the Hybrid buttons in RibbonTable. The picture list also offers
// ID_EXPORT_MODEL, the same command as the File menu's export item. Every other id, including 0,
// falls to the empty list.
const std::vector<MenuCommand>& DropdownItems(int buttonId) {
    static const std::vector<MenuCommand> line = {
        {ID_LINE_1PX, "1px", ""},
        {ID_LINE_2PX, "2px", ""},
        {ID_LINE_5PX, "5px", ""},
        {ID_LINE_10PX, "10px", ""},
    };
    static const std::vector<MenuCommand> cluster = {
        {ID_CLUSTER_RECTANGLE, "Rectangle", ""},
        {ID_CLUSTER_ROUNDED, "Rounded rectangle", ""},
        {ID_CLUSTER_ELLIPSE, "Ellipse", ""},
    };
    static const std::vector<MenuCommand> picture = {
        {ID_SAVE_BMP, "Save as BMP picture", ""},
        {ID_SAVE_GIF, "Save as GIF picture", ""},
        {ID_SAVE_JPEG, "Save as JPEG picture", ""},
        {ID_SAVE_XPM, "Save as XPM picture", ""},
        {ID_SAVE_TIFF, "Save as TIFF picture", ""},
        {ID_EXPORT_MODEL, "Export the whole model...", ""},
    };
    static const std::vector<MenuCommand> none;
    switch (buttonId) {
        case ID_LINE: return line;
        case ID_CLUSTER: return cluster;
        case ID_SAVE_PICTURE: return picture;
        default: return none;
    }
}
