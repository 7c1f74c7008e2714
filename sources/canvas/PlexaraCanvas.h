#pragma once
// The drawing surface of one open model and the owner of everything in it. The class is declared
// here once; its member functions live in the Canvas*.cpp files, one concern per file.

#include <wx/cursor.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <deque>
#include <vector>

class Arrow;
class Cluster;
class PlexaraFrame;
class Shape;
class wxAnimationCtrl;
class wxStaticText;
class wxPanel;

class PlexaraCanvas : public wxScrolledWindow {
public:
    using Snapshot = std::vector<Shape*>;

    int handleDrag = 0;
    bool dragging = false;
    bool panning = false;
    bool modified = false;
    bool magnet = false;
    bool clustersBelow = false;
    bool rubberBand = false;
    bool editingText = false;
    bool showIcons = true;
    bool showNumbers = false;
    int mode = 0;
    wxColour defaultFillColour, defaultClusterColour, defaultTextColour;
    int defaultFontSize = 0, clusterFontSize = 0, titleFontSize = 0, defaultNumberFontSize = 0;
    int lastNumber = 0;
    bool solidColor = false;
    std::vector<Shape*> shapes;
    std::vector<Cluster*> clusters;
    std::vector<Arrow*> arrows;
    std::vector<Shape*> selection;
    wxString fileName;
    std::deque<Snapshot> undoShapes, redoShapes, undoClusters, redoClusters;
    double zoomTarget = 1.0, zoomStart = 1.0;
    int animSteps = 10, animStep = 0;
    wxPoint animTargetView;
    wxPoint zoomAnchor;
    wxTimer* zoomTimer = nullptr;
    wxAnimationCtrl* animCtrl = nullptr;
    wxStaticText* animText = nullptr;
    wxPanel* animPanel = nullptr;
    wxCursor cursors[15];
    PlexaraFrame* frame = nullptr;
    wxTextCtrl* textCtrl = nullptr;
    Shape* editedShape = nullptr;
    Shape* current = nullptr;
    wxPoint lastDelta;
    wxPoint startPoint;
    wxPoint lastPoint;
    double zoom = 1.0;
    wxPoint panStart;
    int panViewStart[2] = {0, 0};

    explicit PlexaraCanvas(wxWindow* parent);
    ~PlexaraCanvas() override;

    // Life cycle
    void ApplyDefaults();
    void ClearModel();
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
    void AddShapesFromTexts(const wxArrayString& texts, int kind, bool select);
    wxPoint FindFreeSpot(const wxRect& rect, const Shape* except) const;
    Shape* FindShapeAt(const wxPoint& p);
    void Select(Shape* s);
    void Deselect(Shape* s);
    void BringToFront(Shape* s);
    // Removes the arrow from the model and deletes it.
    void DeleteArrow(Arrow* arrow);

    // Coordinates and zoom
    void DeviceToLogical(wxPoint& p);
    void LogicalToDevice(wxPoint& p);
    void ZoomIn();
    void ZoomOut();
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

    // ---- Mouse (CanvasMouse.cpp) ----

    // ---- Text editing and keys (CanvasText.cpp) ----
    // Closes the in-place text editor, keeping what was typed.
    void EndTextEdit();

    // ---- Clipboard and undo (CanvasUndo.cpp) ----
    // Undo snapshot taken before every edit.
    void PushUndo();

    // ---- Clusters (CanvasClusters.cpp) ----
    // Groups the selection (arranged first when it is of one kind) into a new cluster with the
    // given outline, places it at the first free spot and asks for its title.
    void CreateCluster(int style);
    // The rectangle around the selection after arranging it; empty when it cannot be grouped.
    wxRect GetSelectionRect();
    wxRect ArrangeRectangles();
    wxRect ArrangeHexagons();
    wxRect ArrangeFlatHexagons();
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

    // ---- Model file (ModelFile.cpp) ----
    bool SaveModel(const wxString& path);
    bool LoadModel(const wxString& path, bool reportErrors);

private:
    // ---- private: mouse ----

    // ---- private: text editing and keys ----

    // ---- private: clipboard and undo ----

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
    // Scrolls so that the logical point under `m` (client pixels) stays there after the zoom
    // went from `before` to the current `zoom`.
    void KeepPointUnder(const wxPoint& m, double before);

    bool fitAnimation = false;  // the zoom timer runs a zoom to fit, not an animated zoom
    wxRealPoint anchorLogical;  // the model point under zoomAnchor when the animation began
    wxRealPoint UnscrolledLogical(const wxPoint& client) const;
};
