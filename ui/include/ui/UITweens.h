#pragma once
// The tween manager the UI's own tweens (mask fade, click scale) run on: the Context's one,
// which the frame ticks.
#include "engine/tween/TweenManager.h"

namespace ui {

engine::tween::TweenManager& UITweens();

}  // namespace ui
