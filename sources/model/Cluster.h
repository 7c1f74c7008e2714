#pragma once
// A titled frame that owns its member shapes, draws them after its own body, and collapses to
// its title.

#include "model/Shape.h"

#include <algorithm>

class Cluster : public Shape {
public:
    std::vector<Shape*> members;  // owned, in drawing order
    bool IsExpanded = true;

    Cluster(const wxPoint& pos, int style);
    Cluster(const Cluster& other);
    ~Cluster() override;

    // Deletes one member, or every member when s is null or destroyed. Not a member: nothing.
    void DeleteMember(Shape* s);

    // The member under `p`, the cluster itself when p is inside it but on no member, or null.
    Shape* HitTest(const wxPoint& p);

    // Hides the members and shrinks the frame by 100 on every side, keeping at least 40 x 40
    // of it (or all of a smaller frame) / reverses it, growing the frame when it no longer holds
    // every member.
    void Collapse();
    void Expand();
    // Whether the two remember the same last collapse.
    bool SameShrink(const Cluster& other) const {
        return shrinkLeft == other.shrinkLeft && shrinkTop == other.shrinkTop &&
               shrinkWidth == other.shrinkWidth && shrinkHeight == other.shrinkHeight;
    }

    Shape* Clone() const override;
    void SetDefaults() override;
    wxRegion GetRegion() const override;
    bool OutlineContains(const wxPoint& pt) const override;
    void ComputeTextRect(double zoom) override;
    void Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) override;
    void Print(wxDC& dc) override;
    void DrawText(wxDC& dc, const DrawContext& ctx) override;
    void Move(const wxPoint& delta) override;
    void Save(wxXmlNode* node) const override;
    void Load(wxXmlNode* node) override;
    wxRect GetDrawBounds(wxDC& dc, const DrawContext& ctx) override;

protected:
    // A title word is broken only when it is wider than the whole frame: a collapsed frame is
    // small, and its one-word title may reach a little into the margin rather than lose a letter.
    int WordBreakWidth() const override { return std::max(textRect.width, rect.width); }

private:
    // What the last collapse took: from the left and top, and in all from each dimension, so
    // that expanding gives back exactly that even when the frame was too small to lose 100 on a
    // side. A model file keeps them for a collapsed cluster.
    int shrinkLeft = 100, shrinkTop = 100, shrinkWidth = 200, shrinkHeight = 200;

    void ShrinkFrame();
    void ResetShrink();
    // The box around every member; empty when there is none.
    wxRect MembersBox() const;
    // How far the frame reaches beyond its members' box when it is made to hold them.
    int MemberMargin() const;
};
