/*
 * Keeps UpdateMgr's event centre in the current engine context, so subscriptions belong to that
 * context.
 */
#include "frame/UpdateMgr.h"

#include "engine/Context.h"

namespace frame {
namespace {
struct UpdateMgrState {
    frame::EventCenter eventCenter;
};
}  // namespace

EventCenter& UpdateMgr::EventCenter() { return engine::Context::Current().Get<UpdateMgrState>().eventCenter; }

}  // namespace frame
