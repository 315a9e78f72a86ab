/*
 * Computes where children go in grid and vertical groups, and keeps scrolled content against its
 * view. Both groups work alike: they collect the active children, take the padding off their own
 * rect, share out the space left over by alignment, and place each child from the upper-left
 * corner with y counted downwards. A group reads its own rect, so whatever sizes it must run
 * before it. Scrolling moves the content by the drag and then clamps it, comparing both rects in
 * the view's local space.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/widgets.hpp"

namespace engine::ui {

namespace {

// Inactive children are left out, so they take no cell and leave no gap; sibling order is kept.
std::vector<GameObject*> ActiveChildren(const GameObject& o) {
    std::vector<GameObject*> out;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* c = o.GetChild(i); c->activeSelf()) out.push_back(c);
    return out;
}

// Puts a child's rect with its upper-left corner at (x, y) below the parent's upper-left corner.
void PlaceFromTopLeft(GameObject& child, float x, float y, Vec2 size) {
    // Both anchors sit on the parent's upper-left corner, so the size does not depend on the
    // parent's size.
    Transform& t = child.transform();
    t.SetAnchorMin({0, 1});
    t.SetAnchorMax({0, 1});
    t.SetSizeDelta(size);
    const Vec2 pivot = t.pivot();
    // Anchored position locates the pivot, with y pointing up, hence the sign change. For x 10, y
    // 20, size 100 by 40 and a central pivot this gives (60, -40).
    t.SetAnchoredPosition({x + pivot.x * size.x, -(y + (1 - pivot.y) * size.y)});
}

}  // namespace

void GridLayoutGroup::ApplyLayout() {
    const std::vector<GameObject*> children = ActiveChildren(gameObject());
    const int n = static_cast<int>(children.size());
    // Besides saving work, this keeps the clamps to n below valid, as their lower bound is 1.
    if (n == 0) return;
    const Rect r = transform().rect();
    const float innerW = r.width - static_cast<float>(padding.left + padding.right);
    const float innerH = r.height - static_cast<float>(padding.top + padding.bottom);

    int cols = 1, rows = 1;
    // The other count is rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows. A
    // constraintCount below 1 acts as 1, which avoids dividing by zero.
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        rows = (n + cols - 1) / cols;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = (n + rows - 1) / rows;
    } else {
        // A row of k cells has only k - 1 gaps, so one spacing is added to the width before
        // dividing. Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3; the small
        // extra keeps such an exact fit from rounding down to 2.
        const float step = cellSize.x + spacing.x;
        cols = step <= 0 ? INT_MAX : std::max(1, static_cast<int>(std::floor((innerW + spacing.x + 0.001f) / step)));
        // Brings INT_MAX down to n before the next sum, which would overflow.
        cols = std::min(cols, n);
        rows = (n + cols - 1) / cols;
    }
    // Alignment places the block of cells actually used.
    const int usedCols = std::clamp(cols, 1, n);
    // Rounding can leave fixed rows empty: 4 children in 3 rows make 2 columns and fill only 2
    // rows.
    const int usedRows = std::clamp(rows, 1, (n + usedCols - 1) / usedCols);
    const float needW = static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x;
    const float needH = static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y;
    const Vec2 share = AnchorShare(childAlignment);
    // The leftover space is split by share: 80 spare at 0.5 starts the block 40 in. If the block
    // is too big the leftover is negative and it sticks out by the same rule.
    const float startX = static_cast<float>(padding.left) + (innerW - needW) * share.x;
    const float startY = static_cast<float>(padding.top) + (innerH - needH) * share.y;
    for (int i = 0; i < n; ++i) {
        // Cells fill row by row even with a fixed row count: 5 children in 2 rows go 3, then 2.
        const int col = i % cols, row = i / cols;
        PlaceFromTopLeft(*children[static_cast<std::size_t>(i)],
                         startX + static_cast<float>(col) * (cellSize.x + spacing.x),
                         startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
    }
}

// Padding of 10 and 10, three children of 50 and spacing 5 give 20 + 150 + 10 = 180. The empty
// check stops the unsigned size() - 1 from wrapping.
float VerticalLayoutGroup::ContentHeight() const {
    const std::vector<GameObject*> children = ActiveChildren(gameObject());
    float total = static_cast<float>(padding.top + padding.bottom);
    for (GameObject* c : children) total += c->transform().size().y;
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    return total;
}

void VerticalLayoutGroup::ApplyLayout() {
    const std::vector<GameObject*> children = ActiveChildren(gameObject());
    const bool shareHeight = childControlHeight && childForceExpandHeight;
    // Fitting is skipped when heights are shared, since the shares are themselves derived from
    // this group's height. It comes before the empty return, so a group without children shrinks
    // to its padding, and before rect() is read below.
    if (fitHeightToContent && !shareHeight) {
        const Vec2 s = transform().size();
        transform().SetSize({s.x, ContentHeight()});
    }
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Rect r = transform().rect();
    const float innerW = r.width - static_cast<float>(padding.left + padding.right);
    const float innerH = r.height - static_cast<float>(padding.top + padding.bottom);
    // An inner height of 320 with 3 children and spacing 10 gives (320 - 20) / 3 = 100 each.
    const float shared = (innerH - spacing * static_cast<float>(n - 1)) / static_cast<float>(n);

    // All sizes are settled first because the starting y depends on their total.
    std::vector<Vec2> sizes;
    float total = spacing * static_cast<float>(n - 1);
    for (GameObject* c : children) {
        Vec2 s = c->transform().size();
        if (childControlWidth) s.x = innerW;
        if (shareHeight) s.y = shared;
        sizes.push_back(s);
        total += s.y;
    }
    const Vec2 share = AnchorShare(childAlignment);
    float y = static_cast<float>(padding.top) + (innerH - total) * share.y;
    for (int i = 0; i < n; ++i) {
        const Vec2 s = sizes[static_cast<std::size_t>(i)];
        const float x = static_cast<float>(padding.left) + (innerW - s.x) * share.x;
        PlaceFromTopLeft(*children[static_cast<std::size_t>(i)], x, y, s);
        y += s.y + spacing;
    }
}

// --- scroll view ----------------------------------------------------------------------------

namespace {

struct Bounds {
    float minX, minY, maxX, maxY;
};

// Takes all four corners because a rotated rect can have its extremes at any of them; the result
// is axis-aligned in space.
Bounds BoundsIn(const Transform& space, const Transform& t) {
    const Mat4 m = space.WorldMatrix().AffineInverse() * t.WorldMatrix();
    const Rect r = t.rect();
    const Vec3 corners[4] = {m.TransformPoint({r.x, r.y, 0}), m.TransformPoint({r.x + r.width, r.y, 0}),
                             m.TransformPoint({r.x + r.width, r.y + r.height, 0}),
                             m.TransformPoint({r.x, r.y + r.height, 0})};
    Bounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec3& c : corners) {
        b.minX = std::min(b.minX, c.x);
        b.maxX = std::max(b.maxX, c.x);
        b.minY = std::min(b.minY, c.y);
        b.maxY = std::max(b.maxY, c.y);
    }
    return b;
}

// Moves the content by a vector given in `space`'s local units.
void MoveContent(GameObject& content, const Transform& space, Vec3 d) {
    // The move goes through world space into the parent's, where anchored positions are measured.
    // Under a parent scaled by 2, a world move of 10 becomes 5.
    const Vec3 world = space.WorldMatrix().TransformVector(d);
    const GameObject* parent = content.parent();
    const Vec3 local = parent ? parent->transform().WorldMatrix().AffineInverse().TransformVector(world) : world;
    Transform& t = content.transform();
    t.SetAnchoredPosition(t.anchoredPosition() + Vec2{local.x, local.y});
}

}  // namespace

void ScrollRect::OnDrag(const PointerEvent& e) {
    GameObject* c = content.Get();
    if (!c || !isActiveAndEnabled()) return;
    const GameObject* parent = c->parent();
    Vec3 d{e.delta.x, e.delta.y, 0};
    if (parent) d = parent->transform().WorldMatrix().AffineInverse().TransformVector(d);
    Transform& t = c->transform();
    // Axes are locked after the conversion, so horizontal and vertical mean the parent's axes, not
    // the canvas's.
    t.SetAnchoredPosition(t.anchoredPosition() + Vec2{horizontal ? d.x : 0, vertical ? d.y : 0});
    Clamp();
}

void ScrollRect::Clamp() {
    GameObject* c = content.Get();
    if (!c) return;
    // Without a viewport the scroll view's own rect is the view.
    const Transform& view = viewport.Get() ? viewport.Get()->transform() : transform();
    const Bounds v = BoundsIn(view, view);
    const Bounds b = BoundsIn(view, c->transform());
    Vec3 d{};
    // For a view from -400 to 0, long content whose top is at -30 moves up 30, and one whose
    // bottom is at -350 moves down 50. The second case is reached only by content taller than the
    // view, so closing one gap cannot open the other.
    if (vertical) {
        // Content shorter than the view sits at its top; longer content may not leave a gap.
        if (b.maxY - b.minY <= v.maxY - v.minY || b.maxY < v.maxY) d.y = v.maxY - b.maxY;
        else if (b.minY > v.minY) d.y = v.minY - b.minY;
    }
    // The same rule sideways, with narrow content resting at the left.
    if (horizontal) {
        if (b.maxX - b.minX <= v.maxX - v.minX || b.minX > v.minX) d.x = v.minX - b.minX;
        else if (b.maxX < v.maxX) d.x = v.maxX - b.maxX;
    }
    if (d.x != 0 || d.y != 0) MoveContent(*c, view, d);
}

}  // namespace engine::ui
