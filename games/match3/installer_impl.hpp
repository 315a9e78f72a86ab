#pragma once
// The bindings both installers make, in order.
#include <memory>

#include "engine/di/container.hpp"
#include "games/match3/match3.hpp"
#include "games/match3/match_grid.hpp"

namespace Zumbalo::Match3::Installer {

template <typename ItemPool, typename ParticlePool, typename ScorePool>
void InstallMatch3(engine::di::Container& c, Match3Settings& settings, const Creators& creators) {
    namespace di = engine::di;
    using Detail::Match3;
    using Detail::MatchGrid;
    using Detail::MatchItem;
    const int n = settings.gridSize;
    c.BindInstance(&settings);
    // One spare tile beyond a full board; pools grow when tiles still shrink as new ones drop.
    c.BindFactoryPool<MatchItem, ItemPool>(n * n + 1, creators.item, "Items");
    c.BindFactoryPool<UI::UIPoolableParticle, ParticlePool>(n, creators.particle, "Particles");
    c.BindFactoryPool<UIPoolableScore, ScorePool>(2 * n, creators.score, "Score");
    c.Bind<MatchGrid, MatchGrid, Detail::IMatch3GridForItem>().FromComponentInHierarchy();
    c.Bind<Match3, IMatch3ForUI, IMatch3ForItem, di::IInitializable, di::IFixedTickable>().FromNew(
        [](const di::Container& k) {
            return std::make_unique<Match3>(k.world(), k.Resolve<Match3Settings>(), k.Resolve<MatchGrid>());
        });
}

}  // namespace Zumbalo::Match3::Installer
