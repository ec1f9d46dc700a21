// Rectangles and points of the dialog model, in pixels. A rectangle is half-open: right
// and bottom lie just outside it, so its width is right - left.
#pragma once

#include <algorithm>

struct DlgPoint {
    int x = 0;
    int y = 0;
    bool operator==(const DlgPoint &) const = default;
};

struct DlgRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const DlgRect &) const = default;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    DlgRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    DlgRect Offset(DlgPoint by) const { return Offset(by.x, by.y); }
    DlgRect Less(DlgPoint by) const { return Offset(-by.x, -by.y); }
    bool Contains(DlgPoint point) const
    {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    bool Inside(const DlgRect &outer) const
    {
        return left >= outer.left && top >= outer.top && right <= outer.right &&
               bottom <= outer.bottom;
    }
    bool Meets(const DlgRect &other) const
    {
        return std::max(left, other.left) < std::min(right, other.right) &&
               std::max(top, other.top) < std::min(bottom, other.bottom);
    }
};
