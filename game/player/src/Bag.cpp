/*
 * Changes item counts in memory, saves them and then broadcasts the ids involved. Listeners
 * therefore run after the save attempt and read the new counts through Get. The bag's own
 * listener, registered at construction, is one of them and reports the counts of ids 1 and 2 to
 * analytics.
 */
#include "player/Bag.h"

#include <algorithm>
#include <climits>

#include "analytics/TDAMgr.h"
#include "engine/Context.h"

Bag& Bag::Instance() {
    return engine::Context::Current().Get<Bag>();
}

Bag::Bag() : DataBase("Bag") {
    eventCenter.AddListener<BagChangeData>({this, &Bag::OnBagChange});
}

int Bag::Get(int id) const {
    auto it = dataDic.find(id);
    return it == dataDic.end() ? 0 : it->second;
}

int Bag::Changed(int id, int delta) const {
    // Added in 64 bits, so INT_MAX - 1 plus 10 clamps to INT_MAX instead of overflowing int.
    long long next = static_cast<long long>(Get(id)) + delta;
    return static_cast<int>(std::clamp<long long>(next, 0, INT_MAX));
}

void Bag::Set(int id, int count) {
    dataDic[id] = count;
    SaveData();
    BagChangeData data;
    data.Ids = {id};
    eventCenter.Broadcast(data);
}

void Bag::Change(int id, int delta) {
    dataDic[id] = Changed(id, delta);
    SaveData();
    BagChangeData data;
    data.Ids = {id};
    eventCenter.Broadcast(data);
}

void Bag::Change(const std::vector<ItemData>& values) {
    BagChangeData data;
    for (const auto& item : values) {
        // Stored before the next entry is computed, so a repeated id adds up: 100 then 50 gives
        // 150.
        dataDic[item.Id] = Changed(item.Id, item.Count);
        data.Ids.push_back(item.Id);
    }
    SaveData();
    eventCenter.Broadcast(data);
}

bool Bag::IsEnough(int id, int count) const {
    return Get(id) >= count;
}

bool Bag::IsEnough(const std::vector<ItemData>& values) const {
    for (const auto& item : values)
        if (Get(item.Id) < item.Count) return false;
    return true;
}

void Bag::OnBagChange(const BagChangeData& data) {
    for (int id : data.Ids) {
        if (id == 1) TDAMgr::UserSet({{"coin_num", Get(1)}});
        if (id == 2) TDAMgr::UserSet({{"gem_num", Get(2)}});
    }
}
