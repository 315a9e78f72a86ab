#pragma once
// The container wiring of the match-3 scene, as a settings asset or as a scene component; both
// make the same bindings.
#include "engine/core/assets.hpp"
#include "engine/di/installer.hpp"
#include "engine/di/pool.hpp"
#include "games/match3/hud.hpp"
#include "games/match3/match_item.hpp"
#include "games/match3/settings.hpp"

namespace Zumbalo::Match3::Installer {

// How the three pooled kinds are made: template instantiations in the game, code in tests.
struct Creators {
    engine::di::Creator item;
    engine::di::Creator particle;
    engine::di::Creator score;
};

// Creators that instantiate the given templates.
Creators TemplateCreators(const Match3Settings& settings, const engine::ObjectTemplate& poolableParticle,
                          const engine::ObjectTemplate& poolableScore);

template <typename ItemPool, typename ParticlePool, typename ScorePool>
void InstallMatch3(engine::di::Container& container, Match3Settings& settings, const Creators& creators);

class Match3Installer : public engine::di::AssetInstaller {
public:
    class MatchItemPool : public engine::di::Pool<Detail::MatchItem> {
        using Pool::Pool;
    };
    class UIPoolableParticlePool : public engine::di::Pool<UI::UIPoolableParticle> {
        using Pool::Pool;
    };
    class UIPoolableScorePool : public engine::di::Pool<UIPoolableScore> {
        using Pool::Pool;
    };

    Match3Settings settings;
    engine::ObjectTemplate poolableParticle;
    engine::ObjectTemplate poolableScore;

    void InstallBindings(engine::di::Container& container) override;
};

class Match3InstallerScene : public engine::di::MonoInstaller {
public:
    class MatchItemPool : public engine::di::Pool<Detail::MatchItem> {
        using Pool::Pool;
    };
    class UIPoolableParticlePool : public engine::di::Pool<UI::UIPoolableParticle> {
        using Pool::Pool;
    };
    class UIPoolableScorePool : public engine::di::Pool<UIPoolableScore> {
        using Pool::Pool;
    };

    Match3Settings settings;
    engine::ObjectTemplate poolableParticle;
    engine::ObjectTemplate poolableScore;

    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace Zumbalo::Match3::Installer

#include "games/match3/installer_impl.hpp"
