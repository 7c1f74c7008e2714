#pragma once
// One identifier per command, shared by ribbon buttons, menu items, dropdown items and the
// canvas's tool mode. Values below 6000 are the toolkit's standard identifiers.

#include <wx/defs.h>

enum CommandId {
    ID_CIRCLE = 6000,
    ID_RECTANGLE = 6001,
    ID_HEXAGON = 6002,
    ID_FLAT_HEXAGON = 6003,
    ID_ROUNDED_RECTANGLE = 6004,
    ID_TITLE = 6005,
    ID_UNDO = 6006,
    ID_REDO = 6007,
    ID_SELECTION = 6008,
    ID_DELETE = 6009,
    ID_ZOOM_IN = 6010,
    ID_ZOOM_OUT = 6011,
    ID_ZOOM_TO_FIT = 6012,
    ID_PANNING = 6013,
    ID_LINK = 6014,
    ID_BREAK_LINK = 6015,
    ID_ADD_NOTE = 6016,
    ID_DELETE_NOTE = 6017,
    ID_CLUSTER = 6018,
    ID_UNCLUSTER = 6019,
    ID_REORGANISE = 6022,
    ID_COLLAPSE = 6023,
    ID_EXPAND = 6024,
    ID_DISTILL = 6025,
    ID_BRAINSTORMING = 6026,
    ID_ASK_AI = 6027,
    ID_KEYBOARD_SHORTCUTS = 6028,
    ID_ALL_FUNCTIONS = 6029,
    ID_NEW_WITH_SHAPES = 6030,
    ID_NEW = 6031,
    ID_SAVE = 6032,
    ID_SAVE_AS = 6033,
    ID_SAVE_PICTURE = 6034,
    ID_SAVE_BMP = 6035,
    ID_SAVE_GIF = 6036,
    ID_SAVE_JPEG = 6038,
    ID_SAVE_XPM = 6039,
    ID_SAVE_TIFF = 6040,
    ID_SAVE_TEXT = 6041,
    ID_PROPERTIES = 6042,
    ID_OPEN = 6043,
    ID_OPEN_TEMPLATE = 6044,
    ID_SHAPE_COLOUR = 6045,
    ID_TEXT_COLOUR = 6046,
    ID_CLUSTER_RECTANGLE = 6047,
    ID_CLUSTER_ROUNDED = 6048,
    ID_CLUSTER_ELLIPSE = 6049,
    ID_FULL_SCREEN = 6050,
    ID_SHOW_ICONS = 6060,
    ID_SHOW_NUMBERS = 6061,
    ID_STAIRS_ARROW = 6072,
    ID_CURVED_ARROW = 6073,
    ID_STRAIGHT_ARROW = 6074,
    ID_IMPORT_TEXT = 6075,
    ID_LINE = 6076,
    ID_PARAMETERS = 6077,
    ID_SNAP = 6078,
    ID_ALIGN_LEFT = 6082,
    ID_ALIGN_CENTRE = 6083,
    ID_ALIGN_RIGHT = 6084,
    ID_ALIGN_TOP = 6085,
    ID_ALIGN_MIDDLE = 6086,
    ID_ALIGN_BOTTOM = 6087,
    ID_PAGE_SETUP = 6088,
    ID_CHECK_UPDATES = 6090,
    ID_HOW_TO = 6091,
    ID_LINE_1PX = 6092,
    ID_LINE_2PX = 6093,
    ID_LINE_5PX = 6094,
    ID_LINE_10PX = 6095,
    // The whole model (or the selection) as PNG, SVG or PDF.
    ID_EXPORT_MODEL = 6096,
    // The find bar under the models.
    ID_FIND = 6097,
    // "Open recent": the submenu, and one identifier per remembered file (not in AllCommandIds:
    // the recent files have their own handler).
    ID_RECENT_MENU = 6099,
    ID_RECENT_FIRST = 6100,
    ID_RECENT_LAST = 6109,
    // Maps in and out (OPML, Markdown, mind maps), and a model kept as a template.
    ID_IMPORT_MAP = 6110,
    ID_EXPORT_MAP = 6111,
    ID_SAVE_TEMPLATE = 6112,
};

// Commands that put the canvas into a tool mode.
bool IsToolCommand(int id);

#include <vector>

// Every command of the main window, the toolkit's standard ones included, in identifier order.
const std::vector<int>& AllCommandIds();
