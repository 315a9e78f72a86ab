/*
 * Lays the listed objects out for a wide canvas and puts their own values back when it is tall. A
 * first pass records those values. Later passes, one per update, stop early unless the orientation
 * has flipped.
 */
#include "services/parents/wide_arrangement.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

void WideArrangement::Apply() {
    const engine::Vec2 canvas = world().screen().canvasSize();
    const bool wide = canvas.x > canvas.y;
    // Recorded before anything moves, so a wide value is never taken for an object's own.
    if (!remembered_) {
        tall_.clear();
        for (const auto& o : objects) {
            const engine::GameObject* p = o.Get();
            tall_.push_back(p ? Tall{p->transform().anchoredPosition(), p->transform().sizeDelta(),
                                     {p->transform().localScale().x, p->transform().localScale().y}}
                              : Tall{});
        }
        remembered_ = true;
    } else if (wide == wide_) {
        return;
    }
    wide_ = wide;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        engine::GameObject* p = objects[i].Get();
        if (!p) continue;
        engine::Transform& t = p->transform();
        const Tall& own = tall_[i];
        engine::Vec2 position = own.position, size = own.size, scale = own.scale;
        if (wide) {
            if (i < widePositions.size()) position = widePositions[i];
            // Either side being nonzero counts as a size: 0 by 200 is applied whole, zero width
            // included.
            if (i < wideSizes.size() && (wideSizes[i].x != 0 || wideSizes[i].y != 0)) size = wideSizes[i];
            if (i < wideScales.size() && wideScales[i] > 0) scale = {wideScales[i], wideScales[i]};
        }
        t.SetAnchoredPosition(position);
        t.SetSizeDelta(size);
        auto s = t.localScale();
        s.x = scale.x;
        s.y = scale.y;
        t.SetLocalScale(s);
    }
}
