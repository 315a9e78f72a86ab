/*
 * Supplies both match-3 installers with creators that instantiate engine templates, then passes
 * them to the shared InstallMatch3. Templates are copied when the bindings are made, but checked
 * only when a pool asks for an object.
 */
#include "games/match3/installer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/templates.hpp"

namespace Zumbalo::Match3::Installer {

namespace {

engine::di::Creator FromTemplate(const engine::ObjectTemplate& objectTemplate, const char* what) {
    // The template is captured by value, but `what` stays a bare pointer, so callers must pass
    // text that outlives the creator, such as a literal.
    return [objectTemplate, what](engine::GameObject* parent) -> engine::GameObject* {
        if (!objectTemplate) {
            engine::log::Error("match-3: no template set for the {}", what);
            return nullptr;
        }
        return engine::scene::Instantiate(parent->world(), objectTemplate, parent);
    };
}

}  // namespace

Creators TemplateCreators(const Match3Settings& settings, const engine::ObjectTemplate& poolableParticle,
                          const engine::ObjectTemplate& poolableScore) {
    return {FromTemplate(settings.itemPrefab, "tiles"), FromTemplate(poolableParticle, "particle bursts"),
            FromTemplate(poolableScore, "score labels")};
}

// The container receives the address of `settings`, so this installer must outlive whatever
// resolves it.
void Match3Installer::InstallBindings(engine::di::Container& container) {
    InstallMatch3<MatchItemPool, UIPoolableParticlePool, UIPoolableScorePool>(
        container, settings, TemplateCreators(settings, poolableParticle, poolableScore));
}

void Match3InstallerScene::InstallBindings(engine::di::Container& container) {
    InstallMatch3<MatchItemPool, UIPoolableParticlePool, UIPoolableScorePool>(
        container, settings, TemplateCreators(settings, poolableParticle, poolableScore));
}

}  // namespace Zumbalo::Match3::Installer
