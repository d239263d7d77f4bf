#pragma once
// The per-frame dispatcher: code that must run every frame subscribes here. GameManager
// broadcasts the three payloads from the engine's Update, LateUpdate and FixedUpdate phases.
#include "frame/EventCenter.h"

namespace frame {

class UpdateMgr {
public:
    struct UpdateData : EventData {};
    struct LateUpdateData : EventData {};
    struct FixedUpdateData : EventData {};

    static frame::EventCenter& EventCenter();

    static void AddUpdate(EventCallback<UpdateData> action) { EventCenter().AddListener<UpdateData>(std::move(action)); }
    static void RemoveUpdate(const EventCallback<UpdateData>& action) { EventCenter().RemoveListener<UpdateData>(action); }
    static void AddLateUpdate(EventCallback<LateUpdateData> action) {
        EventCenter().AddListener<LateUpdateData>(std::move(action));
    }
    static void RemoveLateUpdate(const EventCallback<LateUpdateData>& action) {
        EventCenter().RemoveListener<LateUpdateData>(action);
    }
    static void AddFixedUpdate(EventCallback<FixedUpdateData> action) {
        EventCenter().AddListener<FixedUpdateData>(std::move(action));
    }
    static void RemoveFixedUpdate(const EventCallback<FixedUpdateData>& action) {
        EventCenter().RemoveListener<FixedUpdateData>(action);
    }

    // Each makes a new payload and broadcasts it.
    static void Update() { EventCenter().Broadcast(UpdateData{}); }
    static void LateUpdate() { EventCenter().Broadcast(LateUpdateData{}); }
    static void FixedUpdate() { EventCenter().Broadcast(FixedUpdateData{}); }
};

}  // namespace frame
