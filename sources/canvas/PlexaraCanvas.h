#pragma once
// The drawing surface of one open model and the owner of everything in it. The class is declared
// here once; its member functions live in the Canvas*.cpp files, one concern per file.

#include "dialogs/BrainstormTarget.h"
#include "model/Defaults.h"
#include "model/DrawContext.h"
#include "model/History.h"
#include "model/Model.h"
#include "model/ModelKey.h"
#include "model/ShapeHost.h"
#include "services/FileIdentity.h"

#include <wx/cursor.h>
#include <wx/geometry.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class Arrow;
class Cluster;
class Hex;
class NoteFrame;
class PaintIndex;
class FillCache;
class PaintPicture;
class ScreenPaint;
class CanvasHost;
class PropertyDlg;
class Shape;
class wxButton;
class wxGenericAnimationCtrl;
class wxBitmap;
class wxDialog;
class wxGraphicsContext;
class wxMenu;
class wxStaticText;
class wxPanel;

class PlexaraCanvas : public wxScrolledWindow, public BrainstormTarget, public ShapeHost {
public:
    // A whole model as it was (model/History.h).
    using ModelSnapshot = ::ModelSnapshot;

    int handleDrag = 0;
    bool dragging = false;
    bool panning = false;
    // Whether the model has changes not saved yet. Set by how each change ends; set here only
    // for a model saved or changed elsewhere (a copy, a test's starting state).
    bool IsModified() const { return modified; }
    void SetModified(bool unsaved);
    unsigned long Revision() const { return revision; }
    // Counts a change made to the model's lists outside any edit (benchmarks building a large
    // model by hand), so that nothing kept from earlier paints is drawn again.
    void CountRevision() { ++revision; }
    // The magnet snaps moved hexagons onto their neighbours.
    bool Magnet() const { return magnet; }
    void SetMagnet(bool on) { magnet = on; }
    // The clusters are drawn under the free shapes (set again by every selection).
    bool ClustersBelow() const { return clustersBelow; }
    void SetClustersBelow(bool below) { clustersBelow = below; }
    bool rubberBand = false;
    bool editingText = false;
    // Whether the objects show their icons and their numbers (ShowsIcons, ShowsNumbers); the
    // window is repainted.
    void ShowIcons(bool show);
    void ShowNumbers(bool show);
    // The tool; SetMode also tells the main window and sets the cursor, this does not (a new
    // model starts in the resting tool, pressed when its page is selected).
    int Mode() const { return mode; }
    void SetModeQuietly(int id) { mode = id; }
    // What the properties dialog gives its object, each value the person left alone kept as it
    // was.
    struct PropertyChanges {
        wxColour fillColour, textColour;
        wxString text, note, fileName, url;
        int fontSize = 0, numberFontSize = 0;
        bool Differs(const Shape& s) const;
        void ApplyTo(Shape& s) const;
    };
    static PropertyChanges ReadPropertyDialog(const PropertyDlg& dialog, const Shape& s);
    // The selected objects, the last selected last.
    const std::vector<Shape*>& Selection() const { return selection; }
    bool IsSelected(const Shape* s) const { return selectedObjects.Contains(s); }
    // The model's file; empty for a model not read from or saved to one.
    const wxString& FileName() const { return fileName; }
    void SetFileName(const wxString& path) { fileName = path; }
    // The model file as it was when last read or written here: a save over a file that changed
    // since asks first.
    const FileIdentity::Stamp& DiskStamp() const { return diskStamp; }
    void SetDiskStamp(const FileIdentity::Stamp& stamp) { diskStamp = stamp; }
    // The version of the file whose reload the person declined: not offered again.
    const FileIdentity::Stamp& ReloadDeclined() const { return reloadDeclined; }
    void DeclineReload(const FileIdentity::Stamp& version) { reloadDeclined = version; }
    // The name of a model without a file (a new one, a template, a distil), shown on its tab; a
    // model with a file is named after the file.
    const wxString& Caption() const { return caption; }
    void SetCaption(const wxString& name) { caption = name; }
    // The states Undo and Redo go back and forth to, the newest last.
    const std::deque<ModelSnapshot>& UndoStates() const { return undoQueue; }
    const std::deque<ModelSnapshot>& RedoStates() const { return redoQueue; }
    // Nothing can be undone or redone any more (the model was read again from its file).
    void ForgetHistory();
    // How many earlier states stay restorable (the setting "undodepth", 1 to 500).
    size_t UndoDepth() const { return undoDepth; }
    void SetUndoDepth(size_t depth) { undoDepth = depth; }
    double zoomTarget = 1.0, zoomStart = 1.0;
    int animSteps = 10, animStep = 0;
    wxPoint animTargetView;
    wxPoint zoomAnchor;
    wxTimer* zoomTimer = nullptr;
    wxGenericAnimationCtrl* animCtrl = nullptr;
    wxStaticText* animText = nullptr;
    wxPanel* animPanel = nullptr;
    wxButton* animCancel = nullptr;  // under "Working...": stops this model's AI requests
    wxCursor cursors[15];
    // The main window the canvas sits in, seen through what the canvas asks of it; none in tests
    // that make a canvas alone.
    CanvasHost* Host() const { return frame; }
    void SetHost(CanvasHost* host) { frame = host; }
    wxTextCtrl* textCtrl = nullptr;
    Shape* editedShape = nullptr;
    // The object pressed on, moved while the mouse drags; FindShapeAt passes over it.
    Shape* Current() const { return current; }
    void SetCurrent(Shape* s) { current = s; }
    wxPoint lastDelta;
    wxPoint startPoint;
    wxPoint lastPoint;
    wxPoint panStart;
    int panViewStart[2] = {0, 0};

    explicit PlexaraCanvas(wxWindow* parent);
    ~PlexaraCanvas() override;

    // ---- The model shown ----
    // What the canvas shows and edits. Its lists change only inside an edit (below).
    Model& GetModel() { return model; }
    const Model& GetModel() const { return model; }
    const std::vector<Shape*>& Shapes() const { return model.Shapes(); }
    const std::vector<Cluster*>& Clusters() const { return model.Clusters(); }
    const std::vector<Arrow*>& Arrows() const { return model.Arrows(); }

    // ---- The one way into the model (CanvasEdit.cpp) ----
    // An edit is a transaction: the undo snapshot is taken when it opens; when it closes, the
    // model is compared with that snapshot, and only when it changed is it marked modified, its
    // revision counted, its scrollable area fitted to it and the window repainted. A cancelled
    // edit puts the model back as it was and leaves no trace. Edits nest: the outermost one
    // takes the single snapshot and finishes. Everything a model file stores changes only
    // inside an edit.
    class EditScope {
    public:
        // What an edit says of its changes. A Whole edit says nothing: as it closes, the model
        // is compared whole with the history's last state. A Marked one marks every object it
        // changes in place (Changed). An Adding one only adds objects and sets up the ones it
        // adds: it changed the model when the model holds more objects. The next state looks
        // again at what any edit added (where the lists changed) or changed (kept marked):
        // callers may still set up what the edit returned.
        enum class Kind { Whole, Marked, Adding };
        // `snapshot` false continues the edit before it as the same step back (arrow-key moves).
        explicit EditScope(PlexaraCanvas& canvas, bool snapshot = true, Kind kind = Kind::Whole);
        ~EditScope();
        EditScope(const EditScope&) = delete;
        EditScope& operator=(const EditScope&) = delete;
        // The whole edit (the outermost one) ends by putting the model back as it was.
        void Cancel();

    private:
        PlexaraCanvas& canvas;
    };
    template <typename Change>
    void Edit(Change&& change) {
        EditScope scope(*this);
        change();
    }
    void EditAsOneStep(const std::function<void()>& change) override { Edit(change); }
    // An edit that says what it changes: `change` calls Changed for every object it changes in
    // place (objects it adds or removes need no mark).
    template <typename Change>
    void EditMarked(Change&& change) {
        EditScope scope(*this, true, EditScope::Kind::Marked);
        change();
    }
    // An edit that only adds objects (and sets up the ones it adds).
    template <typename Change>
    void EditAdding(Change&& change) {
        EditScope scope(*this, true, EditScope::Kind::Adding);
        change();
    }
    // Marks `s` as changed in place by the edit open, so that the history looks at it.
    void Changed(Shape* s) { changeMarks.Mark(s); }
    bool IsEditing() const { return editDepth > 0; }
    // Empties the selection.
    void ClearSelection();
    // Selects `s` as the last selected object, the one single-object operations act on.
    void SelectLast(Shape* s);
    // Whether the object is still in the model: free, a cluster, a member or an arrow.
    bool HoldsObject(const Shape* o) const;
    // What is wrong with the model's bookkeeping (ownership, back references, the selection,
    // pointers to objects that are gone), or empty when it is sound. The tests run it after
    // every event they send.
    wxString ModelFault() const;

    // Life cycle
    void ApplyDefaults();
    void ClearModel();
    // A model read from a recovery copy: its changes are not saved.
    void MarkRecovered();
    // Asks whether to save a modified model. False when the person cancels or the save fails:
    // the model must then stay open.
    bool AskToSave();

    // Tool mode and cursor
    void SetMode(int id);
    void UpdateCursor();

    // Model operations
    Shape* AddRectangle(int x, int y, int style);
    Shape* AddHexagon(int x, int y);
    Shape* AddFlatHexagon(int x, int y);
    Shape* AddCircle(int x, int y);
    // Places the current tool's shape at p, as a click on empty canvas does; null for a tool
    // that places none.
    Shape* PlaceShape(const wxPoint& p);
    void AddShapesFromTexts(const wxArrayString& texts, int kind, bool select) override;
    wxPoint FindFreeSpot(const wxRect& rect, const Shape* except) const;
    Shape* FindShapeAt(const wxPoint& p);
    void Select(Shape* s);
    void Deselect(Shape* s);
    void BringToFront(Shape* s);
    // Removes the arrow from the model and deletes it.
    void DeleteArrow(Arrow* arrow) override;

    // ---- What is shown ----
    double Zoom() const { return zoom; }
    bool ShowsIcons() const { return showIcons; }
    bool ShowsNumbers() const { return showNumbers; }
    bool SolidFill() const { return model.SolidFill(); }
    // How the window's paints draw the objects now: its zoom, the simplified far look while a
    // paint of its own draws, what is shown, and the selection.
    DrawContext ViewContext() const;
    // How a picture, a drawing or a printed page draws them at `scale`: in full, what is shown,
    // nothing selected.
    DrawContext OutputContext(double scale) const;

    // ---- What the shapes ask of the canvas (ShapeHost.h) ----
    const ModelDefaults& NewObjects() const override { return model.NewObjects(); }
    // A new line takes the frame's line settings; without a frame, the built-in ones.
    int NewLineWidth() const override;
    wxColour NewLineColour() const override;

    // Coordinates and zoom
    void DeviceToLogical(wxPoint& p);
    void LogicalToDevice(wxPoint& p);
    void ZoomIn();
    void ZoomOut();
    // 100 %, around the pointer.
    void ZoomToActualSize();
    void ZoomToFit();
    // Starts the animated zoom of the zoom commands: ten steps to `target`, keeping `anchor`
    // (client pixels) in place.
    void StartAnimatedZoom(double target, const wxPoint& anchor);
    // Sets `zoom` and the window's drawing scale together.
    void SetZoom(double z);
    void ShowZoomText();
    bool IsZoomAnimationRunning() const { return zoomTimer && zoomTimer->IsRunning(); }

    // Painting: clears `dc`, prepares it for scrolling and zoom, and draws the model. The paint
    // handler and the picture export draw through this. `cull` skips objects whose drawing
    // bounds lie wholly outside the DC; the picture is the same either way.
    void PaintModel(wxDC& dc, bool cull = true);
    // Every change the window shows asks for a paint through here: the frame last shown is then
    // out of date.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

    // ---- Painting from what earlier paints kept (PaintCache.cpp) ----
    // Set while the window's paints draw (PaintModel): shapes then leave out what is too small
    // on screen to be seen, text too small to read and gradients over a few pixels. Printing
    // and exports never set it.
    bool paintSimplified = false;
    // Below this zoom the window's paints come from a picture of the objects kept between
    // paints, redrawn where something changed.
    static constexpr double kPictureZoom = 0.3;
    // Draws the objects of `index` that reach into the DC's visible (and clipped) area, those
    // of entries [from, to) only when given.
    void DrawIndexed(wxDC& dc, const PaintIndex& index, size_t from = 0,
                     size_t to = static_cast<size_t>(-1));
    // Made at the first paint; deleted where their types are known.
    struct PaintCacheDeleter {
        void operator()(PaintIndex* p) const;
        void operator()(PaintPicture* p) const;
        void operator()(ScreenPaint* p) const;
        void operator()(FillCache* p) const;
    };
    // The bounds of every object as the last paint found them, made at the first use.
    PaintIndex& KeptPaintIndex();
    std::unique_ptr<PaintPicture, PaintCacheDeleter> paintPicture;
    // Set only while the window's own paints draw (never printing or exporting): far out plain
    // shapes are then drawn in batches, and drag steps over a picture of what stays put.
    ScreenPaint* screenPaint = nullptr;
    std::unique_ptr<ScreenPaint, PaintCacheDeleter> screenPaintCache;
    // The gradient fills every drawing in the window's look (ViewContext) copies at 100 % and
    // closer; never a picture, a drawing or a page. Off, every fill is drawn in place.
    void KeepFills(bool keep) { keepFills = keep; }
    const FillCache* KeptFills() const { return fillCache.get(); }
    wxSize sizeSeen;  // the client size the last size event found
    // ---- end of painting from what earlier paints kept ----

    // ---- Mouse (CanvasMouse.cpp) ----
    // Says whether a modifier key (ALT, SHIFT) is held at this moment. Everything that reads the
    // keyboard state goes through it, so that tests can hold keys down.
    using KeyReader = std::function<bool(wxKeyCode)>;
    static void SetKeyState(KeyReader read);
    void PressOnCanvas(const wxPoint& p);
    void PressOnShape(const wxPoint& p, Shape* s);
    // Selects what the rubber band `r` wholly encloses.
    void SelectInRect(const wxRect& r);
    // The magnet: lays side `side` of the moving hexagon onto the facing side of the nearest
    // hexagon of the same orientation closer than `distance`. False when nothing snapped.
    bool SnapHexagon(Hex* moving, int side, double distance);
    bool SnapFlatHexagon(Hex* moving, int side, double distance);
    // Distance between the closest points of segments a1-a2 and b1-b2, the points rounded to
    // whole units first.
    static double SegmentDistance(const wxPoint& a1, const wxPoint& a2, const wxPoint& b1,
                                  const wxPoint& b2);

    // ---- Text editing and keys (CanvasText.cpp) ----
    // Closes the in-place text editor, keeping what was typed.
    void EndTextEdit();
    // Closes it dropping what was typed (Escape): the model stays as it was.
    void CancelTextEdit();
    // Opens the in-place editor over the text of `s`.
    void EditShapeText(Shape* s);
    // Opens the editor of a new free title at `p` (logical); Enter places the title there.
    void EditNewTitle(const wxPoint& p);
    // Places a free title with its top-left corner at `pos`.
    Shape* AddTitle(const wxString& text, const wxPoint& pos);
    // Moves everything else in the model down, all together, when anything reaches into the
    // box of `title` (with a margin below it): a title put over the top of a model sits clear
    // of what is there.
    void MakeRoomBelow(const Shape* title);
    // A theme's title at the top of the model, in front, with what is below it moved clear.
    void AddThemeTitle(const wxString& theme) override;
    bool CreateTextCtrl(int fontSize, bool multiLine, bool bold);
    // The text being typed stays where it was started: the window never scrolls to show its
    // editor (a new title's runs past the right edge when placed near it).
    bool ShouldScrollToChildOnFocus(wxWindow* child) override;
    // Cut, Copy or Paste (the toolkit's identifiers) on this model: what the main window's
    // commands and the canvas's keys do.
    void ClipboardCommand(int id);

    // ---- The model's area (CanvasView.cpp) ----
    // The box around every free shape (lines by their ends) and every cluster; empty when the
    // model is empty.
    wxRect ModelBounds() const;
    // Fits the scrollable area to the model at the current zoom, never smaller than the area a
    // new canvas has, so that every part of the model can be scrolled to.
    void UpdateScrollArea();
    // The view's start in scroll units counted from logical (0, 0), as model files store it
    // (never negative), and the scroll to such a start.
    wxPoint StoredViewStart() const;
    void ScrollToStoredViewStart(const wxPoint& units);
    // Scrolls the least needed to bring `r` (logical units) into the window.
    void ScrollIntoView(const wxRect& r);
    // The logical point at the top-left corner of the scrollable area: (0, 0), or above and left
    // of it when the model reaches into negative coordinates.
    wxPoint viewOrigin;
    // The area FindFreeSpot searches (pixels, as the scrollable area was first set): it stays
    // the same while the scrollable area grows, so that free places do not move.
    wxSize FreeSpotArea() const { return freeSpotArea; }
    void SetFreeSpotArea(const wxSize& area) { freeSpotArea = area; }
    // What the last zoom to fit showed (logical units); the scrollable area keeps holding it.
    wxRect fittedView;
    void DoPrepareDC(wxDC& dc) override;

    // ---- Undo (CanvasHistory.cpp), clipboard (CanvasClipboard.cpp), delete (CanvasDelete.cpp) ----
    // Undo snapshot taken before every edit; nothing is recorded while the model is as the
    // newest snapshot holds it.
    void PushUndo();
    // Each restores the nearest state that differs from the model as it stands.
    void Undo();
    void Redo();
    // Copies the selection (arrows left out) to the clipboard shared by every model.
    void CopySelection();
    // Copies of the clipboard's objects, each at the next free place, with new numbers.
    void Paste();
    // Deletes `s` with what it owns and its arrows; null deletes the selection.
    void DeleteShape(Shape* s);
    static const std::vector<Shape*>& Clipboard();
    // What a model file would store of the model, in a form that compares equal exactly when
    // two models are the same (selection and drawing order left out).
    std::string ModelKey() const;

    // ---- Clusters (CanvasClusters.cpp) ----
    // Groups the selection (arranged first when it is of one kind) into a new cluster with the
    // given outline, places it at the first free spot and asks for its title.
    void CreateCluster(int style) override;
    // The same without asking: the new cluster, untitled, or null when nothing was grouped.
    Cluster* GroupSelection(int style);
    // The rectangle around the selection after arranging it; empty when it cannot be grouped.
    wxRect GetSelectionRect();
    // Arranges a group of one kind around its first object; the rectangle around it after,
    // empty when the group cannot be grouped (titles are dropped from it first).
    wxRect ArrangeGroup(std::vector<Shape*>& group);
    wxRect ArrangeRectangles(const std::vector<Shape*>& group);
    wxRect ArrangeHexagons(const std::vector<Shape*>& group);
    wxRect ArrangeFlatHexagons(const std::vector<Shape*>& group);
    // Dissolves every selected cluster, handing its members back as free shapes.
    void Uncluster();
    void DeleteCluster(Cluster* c);
    // Arranges c's members again and fits its frame around them; null: every selected cluster.
    void ReorganiseCluster(Cluster* c);
    void AddToCluster(Cluster* c, Shape* s);
    // Frees a member that was dragged (partly) out of its cluster.
    void RemoveShapeFromCluster(Shape* s);
    void CollapseAll();
    void ExpandAll();

    // ---- Links and notes (CanvasLinks.cpp) ----
    // Each acts on the last selected object.
    void AddLink();
    void BreakLink();
    void AddNote();
    void EraseNote();
    // Opens the object's web page, else its linked file: a model in a new page, any other
    // document with its default application.
    void OpenLink(Shape* s);
    // The note pop-up: at most one, for an object of this model, closed when the object goes.
    void ShowNote(Shape* s, const wxPoint& screenPosition);
    void CloseNote();
    // A click in the pop-up: it closes, then the note dialog opens for its object.
    void EditNoteFromPopup();
    NoteFrame* notePopup = nullptr;
    // Whether the note pop-up shows `s`'s note.
    bool IsNoteShown(const Shape* s) const;
    // Whether `p` is on `s`'s link icon, as the window shows the icons now.
    bool IsOnLinkIcon(const Shape* s, const wxPoint& p) const;
    Shape* LastSelected() const;

    // Calls `draw` on every object in the order the window draws them: the clusters under or
    // over the free shapes (`clustersBelow`), the arrows on top. Null entries are passed over.
    void ForEachInDrawingOrder(const std::function<void(Shape*)>& draw);

    // ---- Pictures, exports and printing (CanvasOutput.cpp) ----
    // Every output draws the model through DrawForOutput: each object through its own Draw
    // with `gc`, the graphics context drawing onto `dc`, in the window's order and at full
    // detail, its texts measured for `scale`, nothing selected. Never through the window's
    // paint caches or its simplified far-out drawing; the window's zoom and selection stay.
    void DrawForOutput(wxDC& dc, wxGraphicsContext& gc, double scale,
                       const std::unordered_set<const Shape*>* only = nullptr);
    // Saves what the window shows, as it shows it, as a picture of `type` (wxBitmapType).
    void SaveAsPicture(int type);
    // The same without asking: false when it cannot be written, `error` says why.
    bool SaveViewPicture(const wxString& path, int type, wxString* error);
    // The visible view drawn into a bitmap of the client area's size; invalid when that is empty.
    wxBitmap VisibleView();
    // The whole model (or only the selection) drawn at `scale` into a bitmap, with a margin.
    wxBitmap ModelPicture(double scale, bool selectionOnly);
    // Writes the whole model (or the selection) in the kind of file its extension names (see
    // ExportExtensions): pictures at `scale`, SVG and PDF drawings at full size. The file is
    // replaced whole or not at all. False when it cannot be written; `error` says why.
    bool ExportModel(const wxString& path, double scale, bool selectionOnly, wxString* error);
    // The extensions ExportModel knows, lower case: png, svg, pdf, then the other pictures.
    static const std::vector<wxString>& ExportExtensions();
    // Asks where and how, then exports.
    void ExportModelDialog();
    // The printed page and its preview: draws the part `visible` of the model (logical units)
    // fitted whole into `page` (the DC's device units) from its top-left corner, cut at the
    // edges of the part. False when the DC cannot draw or nothing fits.
    bool PrintArea(wxDC& dc, const wxRect& page, const wxRect2DDouble& visible);

    // ---- Context menu, distill, colours, properties (CanvasMenu.cpp) ----
    void OnRightDown(wxMouseEvent& event);
    void ShowShapeMenu(Shape* s, const wxPoint& position);
    // Shows pop-up menus through `show` instead of the toolkit: tests look at the menu there and
    // choose from it.
    using MenuShower = std::function<void(wxMenu& menu, const wxPoint& position)>;
    void SetPopupMenu(MenuShower show) { popupMenu = std::move(show); }
    // A new model holding one hexagon per titled cluster of this one.
    void Distill();
    void SetShapesColour(const wxColour& colour);
    void SetTextColour(const wxColour& colour);
    // The properties dialog for the last selected object.
    void EditProperties();

    // ---- Model file (CanvasFile.cpp) ----
    bool SaveModel(const wxString& path);
    // The text a model file of this model holds, as SaveModel writes it (ModelFileText).
    std::string FileText(const std::vector<std::pair<wxString, wxString>>& extraHeader = {}) const;
    // Reads the model at `path` in place of this one. With `error` given nothing is shown: the
    // reason for a failure goes there.
    bool LoadModel(const wxString& path, bool reportErrors, wxString* error = nullptr);
    // -- saving safely --
    // Moves every free object and cluster that reaches past the coordinate limit a model file
    // can hold back inside it, as one edit, so that what is saved reads back the same. False
    // when nothing had to move.
    bool KeepInsideCoordinateLimit();
    // -- end of saving safely --

    // ---- Working animation (CanvasAnimation.cpp) ----
    // Checks once that the "Working..." picture loads; without it there is never a panel.
    void CreateAnim();
    // Shows the panel (animPanel, animCtrl, animText) in the middle of the window and starts
    // the animation.
    void ShowAnim();
    // Stops the animation and takes the panel away.
    void HideAnim();
    bool animLoaded = false;

    // ---- Find (CanvasFind.cpp) ----
    // `text` as finding compares it: case and accents dropped, compatibility forms unified.
    static wxString FoldForFind(const wxString& text);
    // Every object whose text or note holds `query` (case and accents ignored): free shapes,
    // titles, clusters and their members (hidden ones too), lines and arrows, in reading order
    // (top to bottom, then left to right). None for an empty query.
    std::vector<Shape*> FindMatches(const wxString& query);
    // Where the last selected object stands among `matches`, from 1; 0 when it is not one.
    size_t MatchPosition(const std::vector<Shape*>& matches) const;
    // Shows the match after (or before) the last selected one, wrapping around, or the first
    // (last) when none is selected. Its position among the matches, from 1; 0 when none.
    size_t FindNext(const wxString& query, bool forward);
    // Opens the collapsed clusters that hide `s` (an edit), selects it alone and scrolls to it.
    void ShowMatch(Shape* s);

private:
    // The kept gradient fills (KeepFills).
    std::unique_ptr<FillCache, PaintCacheDeleter> fillCache;
    bool keepFills = true;
    Model model;
    std::unique_ptr<PaintIndex, PaintCacheDeleter> paintIndex;

    // ---- private: mouse ----
    static wxRect HandleSquare(const wxPoint& centre, int half);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void CaptureMouseOnce();
    void ReleaseMouseIfHeld();
    // Ends a move of `current` dropped at `p`: into a cluster, or onto another shape.
    void DropCurrent(const wxPoint& p);
    void Hover(const wxPoint& p);
    // Everything the objects being moved draw, their arrows included (logical units).
    wxRect MovingBounds(wxDC& dc);
    void RunMagnet(const wxPoint& p);
    bool SnapToNeighbour(Hex* moving, int side, double distance, const wxString& kind);
    bool IsOnNoteIcon(const Shape* s, const wxPoint& p) const;
    // Status bar field 0.
    void ShowHint(const wxString& text);

    // ---- private: text editing and keys ----
    void OnTextChanged(wxCommandEvent& event);
    void OnTextKey(wxKeyEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // A character typed just after a shape was placed starts writing its idea.
    void OnChar(wxKeyEvent& event);
    Shape* placedShape = nullptr;  // the shape the last click placed, until anything else
    // Hides the editor and lets it go, without keeping anything.
    void CloseTextCtrl();
    // Ends the editing state and closes the editor without keeping what was typed.
    void DropTextEdit();
    wxString textBeforeEdit;      // the edited shape's text when editing began
    int textRoomAbove = 0;        // how far an untitled cluster's frame rose for its title
    bool reselectEdited = false;  // the edited shape was selected: it is again once typed

    // ---- private: the edit path ----
    int editDepth = 0;  // edits open; while above 0, PushUndo records nothing
    ModelSnapshot editBefore;     // the model when the outermost edit opened
    bool editCancelled = false;   // the outermost edit ends by going back to editBefore
    bool editOnlyAdds = false;    // the outermost edit and every edit inside it only add
    size_t editObjectsBefore = 0;  // the model's objects when the outermost edit opened
    // How a change to the model ends: every change (edit, step through the history, opening,
    // clearing, a recovered copy) ends here, the one place that counts revisions and sets the
    // modified mark.
    enum class Finish { Edited, Opened, Cleared, Recovered, Saved };
    void FinishChange(Finish how);
    // A drag that moves objects is one edit, from its first step to the release.
    std::unique_ptr<EditScope> dragEdit;
    // Arrow-key moves one after the other are one step back.
    bool keyMoveRun = false;
    bool dying = false;  // the destructor runs: edits end without touching the window
    // Clears every pointer the canvas keeps to `s` (and to a cluster's members) before it goes.
    void Forget(const Shape* s);

    // ---- private: clipboard and undo ----
    // The model as it stands, frozen: objects unchanged since they were last recorded keep
    // their frozen copies, and runs unchanged since the last state frozen are shared with it.
    ModelSnapshot Freeze();
    // Makes the model the state `target`: objects recorded in both stay as they are, the
    // others go or come back from their frozen copies. `present` is the model frozen.
    void Restore(const ModelSnapshot& target, const ModelSnapshot& present);
    // Pushes `now`, the model frozen, as the newest undo state unless it holds it already.
    void PushState(const ModelSnapshot& now);
    ModelRecorder recorder;
    // What the edits since the last freeze changed, when they all said so.
    ChangeMarks changeMarks;
    unsigned long restoredRevision = ~0ul;  // the revision a step through the history made
    // The revision whose model the newest undo state holds: until the next change, taking a
    // snapshot would record nothing.
    unsigned long pushedRevision = ~0ul;
    // One step through the history, from `from` (undo or redo) into the other queue.
    void StepHistory(std::deque<ModelSnapshot>& from, std::deque<ModelSnapshot>& to);
    // Adds `s` to the selection without repainting.
    void MarkSelected(Shape* s);
    // Takes `s` out of the selection, when it is in it, without repainting.
    void Unselect(const Shape* s);
    // Deletes free shapes and arrows, all at once, without taking a snapshot: the arrows of the
    // shapes must be among them.
    void DeleteTogether(const std::unordered_set<Shape*>& freeShapes,
                        const std::unordered_set<Arrow*>& joins);
    // Deletes one object of the model without taking a snapshot.
    void DeleteObject(Shape* s);

    // ---- private: links, notes and pictures ----
    // Moves a dialog about `s` to the mouse, or to `s` when the mouse is not over the canvas.
    void PlaceDialog(wxDialog& dialog, const Shape* s);
    // Draws every object onto the window's DC, already prepared; pictures and pages draw
    // through DrawForOutput.
    void DrawObjects(wxDC& dc, bool cull);
    // The objects a picture of the selection holds: the selected ones, the members of selected
    // clusters, and the arrows between them.
    std::unordered_set<const Shape*> SelectionPictureObjects() const;
    // Clears `dc` and draws the model's `area` (logical units) at `scale` from its top-left,
    // without selection marks.
    void PaintArea(wxDC& dc, const wxRect& area, double scale,
                   const std::unordered_set<const Shape*>* only);
    // The box a picture of the model (or of `only`) holds, with a margin.
    wxRect PictureArea(const std::unordered_set<const Shape*>* only) const;

    // ---- private: clusters ----
    // Routes every arrow of the model again.
    void RerouteAllArrows();

    // ---- private: model file ----

    // ---- private: core and view ----
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnZoomTimer(wxTimerEvent& event);

    void LoadCursors();
    // Appends a newly built shape with the next number; repaints and marks the model changed.
    Shape* Adopt(Shape* shape);

    bool fitAnimation = false;  // the zoom timer runs a zoom to fit, not an animated zoom
    wxRealPoint anchorLogical;  // the model point under zoomAnchor when the animation began
    wxRealPoint UnscrolledLogical(const wxPoint& client) const;

    // ---- private: state others change through the operations above ----
    bool modified = false;
    // Counts the changes to the model: every closed edit, undo, redo, opening or clearing it.
    // A drag is one edit, counted at the release.
    unsigned long revision = 0;
    bool magnet = false;
    bool clustersBelow = false;
    bool showIcons = true;
    bool showNumbers = false;
    int mode = 0;
    std::vector<Shape*> selection;
    // The selection's objects, for asking whether one is selected.
    ObjectSet selectedObjects;
    wxString fileName;
    FileIdentity::Stamp diskStamp;
    FileIdentity::Stamp reloadDeclined;
    wxString caption;
    std::deque<ModelSnapshot> undoQueue, redoQueue;
    size_t undoDepth = Defaults::kUndoDepth;
    CanvasHost* frame = nullptr;
    Shape* current = nullptr;
    wxSize freeSpotArea;
    MenuShower popupMenu;
    double zoom = 1.0;
    static KeyReader keyState;
};
