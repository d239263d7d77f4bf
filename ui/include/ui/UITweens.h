#pragma once
// The tween manager the UI's own tweens (mask fade, click scale) run on: the engine's, ticked
// in the Update phase; tweens tagged with an object die with it.
#include "engine/tween/TweenManager.h"

namespace ui {

engine::tween::TweenManager& UITweens();

}  // namespace ui
