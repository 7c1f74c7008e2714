#include "model/Shape.h"

#include <gtest/gtest.h>

TEST(Segment, CrossesCountsTouchingEndsButNotCollinear) {
    const Segment horizontal(0, 0, 10, 0);
    EXPECT_TRUE(horizontal.Crosses(Segment(5, -5, 5, 5)));
    EXPECT_TRUE(horizontal.Crosses(Segment(5, 0, 5, 5)));   // touches at an end point
    EXPECT_FALSE(horizontal.Crosses(Segment(2, 0, 8, 0)));  // collinear overlap
    EXPECT_FALSE(horizontal.Crosses(Segment(5, 1, 5, 5)));  // stops short
}

TEST(Segment, IntersectionAndParallels) {
    wxPoint2DDouble p;
    EXPECT_TRUE(Segment(0, 0, 10, 10).Intersection(Segment(0, 10, 10, 0), &p));
    EXPECT_DOUBLE_EQ(p.m_x, 5);
    EXPECT_DOUBLE_EQ(p.m_y, 5);
    EXPECT_FALSE(Segment(0, 0, 10, 0).Intersection(Segment(0, 1, 10, 1), &p));
    // Lines meet beyond the end of the first segment.
    EXPECT_FALSE(Segment(0, 0, 4, 4).Intersection(Segment(0, 10, 10, 0), &p));
}

TEST(Segment, IsNearWithinThreeUnits) {
    const Segment s(0, 0, 100, 0);
    EXPECT_TRUE(s.IsNear(wxPoint(50, 3)));
    EXPECT_FALSE(s.IsNear(wxPoint(50, 4)));
    EXPECT_TRUE(s.IsNear(wxPoint(-3, 0)));  // clamped to the first end
    EXPECT_FALSE(s.IsNear(wxPoint(104, 0)));
    EXPECT_TRUE(Segment(5, 5, 5, 5).IsNear(wxPoint(7, 7)));  // zero length: distance to the point
}
