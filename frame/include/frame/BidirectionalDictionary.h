#pragma once
// A two-way map: every key and every value occurs once. No removal and no enumeration.
#include <map>
#include <stdexcept>

namespace frame {

template <class K, class V>
class BidirectionalDictionary {
public:
    void Add(const K& key, const V& value) {
        if (!TryAdd(key, value)) throw std::invalid_argument("Key or Value already exists.");
    }
    bool TryAdd(const K& key, const V& value) {
        if (keyToValueDic_.count(key) || valueToKeyDic_.count(value)) return false;
        keyToValueDic_.emplace(key, value);
        valueToKeyDic_.emplace(value, key);
        return true;
    }
    bool TryGetValueByKey(const K& key, V& value) const {
        auto it = keyToValueDic_.find(key);
        if (it == keyToValueDic_.end()) return false;
        value = it->second;
        return true;
    }
    bool TryGetKeyByValue(const V& value, K& key) const {
        auto it = valueToKeyDic_.find(value);
        if (it == valueToKeyDic_.end()) return false;
        key = it->second;
        return true;
    }
    size_t Count() const { return keyToValueDic_.size(); }

private:
    std::map<K, V> keyToValueDic_;
    std::map<V, K> valueToKeyDic_;
};

}  // namespace frame
