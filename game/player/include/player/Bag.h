#pragma once
// The player's inventory: item id → count, saved as the record "Bag" on every change. Each
// change broadcasts BagChangeData on the bag's own event center.
#include <vector>

#include "frame/DataBase.h"

class Bag : public frame::DataBase<int, int> {
  public:
    struct ItemData {
        int Id = 0;
        int Count = 0;
    };
    struct BagChangeData : frame::EventData {
        std::vector<int> Ids;
    };

    static Bag& Instance();

    Bag();  // loads the record; use Instance()

    int Get(int id) const;
    // Stores the count as given (no clamping), saves, broadcasts [id].
    void Set(int id, int count);
    // New count = max(0, count + delta), saves, broadcasts [id]. Counts saturate at the int
    // range instead of wrapping.
    void Change(int id, int delta);
    // Applies every entry in order, saves once, broadcasts all ids (repeats kept).
    void Change(const std::vector<ItemData>& values);
    bool IsEnough(int id, int count) const;
    bool IsEnough(const std::vector<ItemData>& values) const;

  private:
    int Changed(int id, int delta) const;
    void OnBagChange(const BagChangeData& data);
};
