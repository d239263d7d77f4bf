// BaseUtil's player of the tweens that layouts define on an object.
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animation.h"
#include "frame/BaseUtil.h"

namespace frame {

namespace {
struct DoTwnState {
    engine::ObjectHandle go;
    std::string id;
    std::vector<engine::TweenDefinition> defs;
    std::function<void()> callback;
    bool hooked = false;
    int completed = 0;
    int generation = 0;  // a restart ignores completions of the run it replaced
};
}  // namespace

BaseUtil::DoTwnFunc BaseUtil::GetDoTwnFunc(engine::GameObject& go, std::function<void()> callback, const std::string& id) {
    auto state = std::make_shared<DoTwnState>();
    state->go = engine::ObjectHandle(&go);
    state->id = id;
    std::vector<engine::TweenAnimation*> animations;
    for (auto& c : go.Components())
        if (auto* a = dynamic_cast<engine::TweenAnimation*>(c.get())) animations.push_back(a);
    for (auto* a : animations)
        for (auto& def : a->tweens)
            if (id.empty() || def.id == id) state->defs.push_back(def);
    if (callback) {
        state->callback = std::move(callback);
        state->hooked = true;
    }

    return [state](std::function<void()> newCallback) {
        state->completed = 0;
        if (newCallback) {
            state->callback = std::move(newCallback);
            state->hooked = true;
        }
        engine::GameObject* owner = state->go.Get();
        engine::TweenBackend* backend = engine::TweenAnimation::Backend();
        if (!owner || !backend) return;
        int generation = ++state->generation;
        // Only the tweens that can play count towards the end: a missing target is logged and
        // skipped, so the callback still runs (at once when nothing can play).
        std::vector<std::pair<engine::GameObject*, const engine::TweenDefinition*>> playable;
        for (const auto& def : state->defs) {
            engine::GameObject* target = def.target.empty() ? owner : owner->Find(def.target);
            if (!target) {
                engine::Log::Error(owner->Path() + ": tween target not found: " + def.target);
                continue;
            }
            playable.emplace_back(target, &def);
        }
        int total = static_cast<int>(playable.size());
        if (total == 0) {
            if (state->hooked && state->callback) state->callback();
            return;
        }
        engine::ObjectHandle ownerHandle(owner);
        for (auto& [target, def] : playable) {
            backend->Kill(*target, def->id, false);
            backend->Play(*target, *def, [state, generation, total] {
                if (generation != state->generation || !state->hooked) return;
                if (++state->completed == total && state->callback) state->callback();
            });
            // A tween that ends at once may run a callback that removes the objects.
            if (!ownerHandle.Get() || generation != state->generation) break;
        }
    };
}

}  // namespace frame
