/*
 * Reads typed fields out of one JSON object and finds the reader for a component type. A reader
 * asks for its fields by key; Get notes each member it hands out, and Done then rejects a member
 * that was not asked for. An absent field leaves the caller's value alone, and a wrong one throws
 * a LayoutError carrying a JSON pointer. References to other objects are not resolved here but
 * queued in the LayoutBuild shared by an object and its nested ones. The registry at the end fills
 * itself with the engine's readers on first use and guards its table with a shared mutex.
 */
#include "engine/prefab/LayoutFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <shared_mutex>

#include "LayoutBuild.h"
#include "engine/Context.h"
#include "engine/assets/AssetStore.h"

namespace engine {

using json = nlohmann::json;

// Works character by character on the input, so the "~" of an inserted escape is not escaped
// again: "a/b~c" becomes "a~1b~0c".
std::string EscapePointer(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

namespace {

// Where a value sits (a field and up to two list positions below it), put into words only when
// something is wrong with it: a layout that reads cleanly builds no pointer strings.
struct Spot {
    const LayoutFields& f;
    const char* key;
    // A value of -1 means that the position is not set, and Text leaves it out.
    long i = -1, j = -1;
    std::string Text() const {
        std::string s = f.At(key);
        if (i >= 0) s += "/" + std::to_string(i);
        if (j >= 0) s += "/" + std::to_string(j);
        return s;
    }
    // The first index goes into i and the next into j. For key "colors", at[2][1] reads as the
    // object's pointer plus "/colors/2/1".
    Spot operator[](long k) const { return i < 0 ? Spot{f, key, k} : Spot{f, key, i, k}; }
    [[noreturn]] void Fail(const std::string& message) const { f.Fail(Text(), message); }
};

// The range is checked on the double, before the narrowing to float. Values of exactly 1e7 or -1e7
// still pass.
float Number(const Spot& at, const json& v) {
    if (!v.is_number()) at.Fail("a number expected");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e7) at.Fail("number out of range");
    return static_cast<float>(d);
}

Vec3 ToVec3(const Spot& at, const json& v) {
    // The size has to be checked before the elements are taken, because operator[] on a const json
    // array does no bounds check.
    if (!v.is_array() || (v.size() != 2 && v.size() != 3)) at.Fail("[x, y] or [x, y, z] expected");
    Vec3 out{Number(at[0], v[0]), Number(at[1], v[1]), 0};
    if (v.size() == 3) out.z = Number(at[2], v[2]);
    return out;
}

}  // namespace

// For objects whose pointer text is already known. The JSON value is held by address, so it must
// outlive this object and stay unchanged.
LayoutFields::LayoutFields(LayoutBuild& build, const json& object, std::string pointer)
    : b_(build), j_(&object), ptr_(std::move(pointer)), pointerMade_(true) {
    if (!object.is_object()) Fail(ptr_.empty() ? "/" : ptr_, "an object is expected");
}

// Keeps only the parent's address, the key and the index, and leaves the text to Pointer. The
// parent and the key's characters must therefore outlive the child, which holds for Nested and
// List, where the child is a local.
LayoutFields::LayoutFields(const LayoutFields& parent, const json& object, const char* key, long index)
    : b_(parent.b_), j_(&object), parent_(&parent), key_(key), index_(index) {
    if (!object.is_object()) Fail(Pointer(), "an object is expected");
}

LayoutFields::~LayoutFields() = default;

// Built on first demand by climbing the parents, then kept. A parent at "/children/0" with key
// "tweens" and index 2 gives "/children/0/tweens/2"; an index below 0 adds nothing.
const std::string& LayoutFields::Pointer() const {
    if (!pointerMade_) {
        ptr_ = parent_->At(key_);
        if (index_ >= 0) ptr_ += "/" + std::to_string(index_);
        pointerMade_ = true;
    }
    return ptr_;
}

std::string LayoutFields::At(const std::string& key) const { return Pointer() + "/" + EscapePointer(key); }
const std::string& LayoutFields::File() const { return b_.file; }
// Needs a build with both session and session->store set; the two pointers start out null and are
// not tested here.
AssetStore& LayoutFields::Store() const { return *b_.session->store; }
// Neither Has nor IsString marks the member as read, so a field that is only tested with them
// still counts as unknown in Done.
bool LayoutFields::Has(const char* key) const { return j_->contains(std::string_view(key)); }
bool LayoutFields::IsString(const char* key) const {
    auto it = j_->find(std::string_view(key));
    return it != j_->end() && it->is_string();
}

// Throws, so the code after a failed check can rely on the value having the right type. An empty
// pointer, which stands for the root, is reported as "/".
void LayoutFields::Fail(const std::string& pointer, const std::string& message) const {
    throw LayoutError{pointer.empty() ? "/" : pointer, message};
}

const void* LayoutFields::Get(const char* key) {
    auto it = j_->find(std::string_view(key));
    if (it == j_->end()) return nullptr;
    // Members are told apart by address: no string compares for the fields an object was asked for.
    const void* member = &*it;
    // A member is noted once however often it is asked for, since Done compares the length of this
    // list with the number of members.
    if (std::find(read_.begin(), read_.end(), member) == read_.end()) read_.push_back(member);
    return member;
}

#define FIELD(key) static_cast<const json*>(Get(key))

void LayoutFields::Bool(const char* key, bool& out) {
    if (auto* v = FIELD(key)) {
        if (!v->is_boolean()) FailAt(key, "true or false expected");
        out = v->get<bool>();
    }
}

void LayoutFields::Float(const char* key, float& out) {
    if (auto* v = FIELD(key)) out = Number(Spot{*this, key}, *v);
}

void LayoutFields::Int(const char* key, int& out) {
    if (auto* v = FIELD(key)) {
        // The test is on the stored type, so 3.0 is refused although its value is whole. The range
        // check below comes before the narrowing to int.
        if (!v->is_number_integer()) FailAt(key, "a whole number expected");
        auto n = v->get<long long>();
        if (n < -1000000000LL || n > 1000000000LL) FailAt(key, "number out of range");
        out = static_cast<int>(n);
    }
}

void LayoutFields::String(const char* key, std::string& out) {
    if (auto* v = FIELD(key)) {
        if (!v->is_string()) FailAt(key, "a string expected");
        out = v->get<std::string>();
    }
}

void LayoutFields::Vector(const char* key, Vec2& out) {
    if (auto* v = FIELD(key)) {
        const Spot at{*this, key};
        if (!v->is_array() || v->size() != 2) at.Fail("[x, y] expected");
        out = {Number(at[0], (*v)[0]), Number(at[1], (*v)[1])};
    }
}

void LayoutFields::Vector3(const char* key, Vec3& out) {
    if (auto* v = FIELD(key)) out = ToVec3(Spot{*this, key}, *v);
}

namespace {
Color ToColor(const Spot& at, const json* v) {
    if (v->is_string()) {
        auto c = Color::FromHtml(v->get<std::string>());
        if (!c) at.Fail("a colour \"#rrggbb\" or \"#rrggbbaa\" expected");
        return *c;
    }
    // With three components the alpha keeps the value a default Color has.
    if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        Color c;
        c.r = Number(at[0], (*v)[0]), c.g = Number(at[1], (*v)[1]), c.b = Number(at[2], (*v)[2]);
        if (v->size() == 4) c.a = Number(at[3], (*v)[3]);
        return c;
    }
    // Fail does not return, which is why this path needs no return value.
    at.Fail("a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] expected");
}
}  // namespace

void LayoutFields::Colour(const char* key, Color& out) {
    if (auto* v = FIELD(key)) out = ToColor(Spot{*this, key}, v);
}

void LayoutFields::Colours(const char* key, std::vector<Color>& out) {
    auto* v = FIELD(key);
    if (!v) return;
    if (!v->is_array()) FailAt(key, "a list of colours expected");
    // A list in the layout replaces the caller's colours instead of adding to them, and an empty
    // list leaves none. Before this point an absent field has already returned with them
    // untouched.
    out.clear();
    const Spot at{*this, key};
    for (size_t i = 0; i < v->size(); ++i) out.push_back(ToColor(at[static_cast<long>(i)], &(*v)[i]));
}


// Yields a position in names, so the names must stand in the order of the enumerators they
// represent. With {"Burst", "Loop"}, both "Loop" and 1 give 1, while 2 is out of range. Names are
// compared exactly, including case.
void LayoutFields::EnumIndex(const char* key, int& out, std::initializer_list<const char*> names) {
    auto* v = FIELD(key);
    if (!v) return;
    if (v->is_number_integer()) {
        auto n = v->get<long long>();
        if (n < 0 || n >= static_cast<long long>(names.size())) FailAt(key, "value out of range");
        out = static_cast<int>(n);
        return;
    }
    if (!v->is_string()) FailAt(key, "a name expected");
    std::string s = v->get<std::string>();
    int i = 0;
    for (const char* n : names) {
        if (s == n) {
            out = i;
            return;
        }
        ++i;
    }
    std::string list;
    for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    FailAt(key, "unknown value \"" + s + "\" (one of " + list + ")");
}

void LayoutFields::Curve(const char* key, AnimationCurve& out) {
    auto* v = FIELD(key);
    if (!v) return;
    const Spot at{*this, key};
    if (!v->is_array()) at.Fail("a curve: [[time, value], …] expected");
    std::vector<CurveKey> keys;
    bool tangents = false;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& k = (*v)[i];
        const Spot kp = at[static_cast<long>(i)];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) kp.Fail("[time, value] or [time, value, inTangent, outTangent] expected");
        CurveKey c{Number(kp[0], k[0]), Number(kp[1], k[1]), 0, 0};
        if (k.size() == 4) c.inTangent = Number(kp[2], k[2]), c.outTangent = Number(kp[3], k[3]), tangents = true;
        keys.push_back(c);
    }
    // Tangents are worked out only if no key brought its own; a single four-number key turns this
    // off, and the two-number keys then keep tangents of 0. Each segment gets its straight slope:
    // from [0, 0] to [2, 1] it is 0.5, stored as the first key's outTangent and the second's
    // inTangent. The first inTangent and the last outTangent stay 0.
    if (!tangents)
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            float dt = keys[i + 1].time - keys[i].time;
            // Keys at the same time, or out of order, get slope 0, which avoids a division by
            // zero.
            float slope = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0;
            keys[i].outTangent = slope;
            keys[i + 1].inTangent = slope;
        }
    out = AnimationCurve(std::move(keys));
}

// The result tells whether the field is present, not whether it holds numbers: an empty list
// returns true and leaves out empty. An absent field returns false and keeps the caller's list.
bool LayoutFields::Floats(const char* key, std::vector<float>& out, size_t max) {
    auto* v = FIELD(key);
    if (!v) return false;
    const Spot at{*this, key};
    out.clear();
    if (v->is_number()) {
        out.push_back(Number(at, *v));
        return true;
    }
    if (!v->is_array() || v->size() > max) at.Fail("a number or a list of up to " + std::to_string(max) + " numbers expected");
    for (size_t i = 0; i < v->size(); ++i) out.push_back(Number(at[static_cast<long>(i)], (*v)[i]));
    return true;
}

void LayoutFields::Strings(const char* key, std::vector<std::string>& out) {
    auto* v = FIELD(key);
    if (!v) return;
    if (!v->is_array()) FailAt(key, "a list of strings expected");
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) Fail(At(key) + "/" + std::to_string(i), "a string expected");
        out.push_back((*v)[i].get<std::string>());
    }
}

void LayoutFields::Points(const char* key, std::vector<Vec3>& out) {
    auto* v = FIELD(key);
    if (!v) return;
    if (!v->is_array()) FailAt(key, "a list of points [x, y] or [x, y, z] expected");
    out.clear();
    const Spot at{*this, key};
    for (size_t i = 0; i < v->size(); ++i) out.push_back(ToVec3(at[static_cast<long>(i)], (*v)[i]));
}

void LayoutFields::SpriteAt(const char* key, std::shared_ptr<Sprite>& out) {
    std::string path;
    String(key, path);
    // An absent field and an empty path end the same way, with the caller's sprite kept.
    if (path.empty()) return;
    auto sprite = Store().LoadSprite(path);
    if (!sprite) FailAt(key, "sprite not found: " + path);
    out = std::move(sprite);
}

void LayoutFields::Sprites(const char* key, std::vector<std::shared_ptr<Sprite>>& out) {
    std::vector<std::string> paths;
    Strings(key, paths);
    // Strings leaves paths empty both for an absent field and for an empty list. Has tells them
    // apart: the first keeps the caller's frames, the second clears them.
    if (!Has(key)) return;
    out.clear();
    for (size_t i = 0; i < paths.size(); ++i) {
        auto sprite = Store().LoadSprite(paths[i]);
        if (!sprite) Fail(At(key) + "/" + std::to_string(i), "sprite not found: " + paths[i]);
        out.push_back(std::move(sprite));
    }
}

// Wraps a setter that cannot object into the checked form by returning an empty message.
void LayoutFields::Object(const char* key, std::function<void(GameObject*)> set) {
    ObjectChecked(key, [set = std::move(set)](GameObject* g) -> std::string {
        set(g);
        return {};
    });
}

void LayoutFields::ObjectChecked(const char* key, std::function<std::string(GameObject*)> set) {
    if (auto* v = FIELD(key)) {
        if (!v->is_string()) FailAt(key, "a path from the layout's root expected");
        // Only queued, as the target may not exist until the whole tree is built. The pointer text
        // is made now because this LayoutFields will be gone by then; for the same reason the
        // setter must not hold references to a reader's locals.
        b_.refs.push_back({At(key), v->get<std::string>(), std::move(set)});
    }
}

void LayoutFields::Nested(const char* key, const std::function<void(LayoutFields&)>& read) {
    auto* v = FIELD(key);
    if (!v) return;
    LayoutFields item(*this, *v, key);
    read(item);
    // Checked after the callback, when the fields it wanted have been marked; checked earlier,
    // they would all look unknown.
    item.Done();
}

void LayoutFields::List(const char* key, const std::function<void(LayoutFields&, size_t)>& each) {
    auto* v = FIELD(key);
    if (!v) return;
    if (!v->is_array()) FailAt(key, "a list expected");
    for (size_t i = 0; i < v->size(); ++i) {
        LayoutFields item(*this, (*v)[i], key, static_cast<long>(i));
        each(item, i);
        item.Done();
    }
}

void LayoutFields::Members(const char* key, const std::function<void(const std::string&, LayoutFields&)>& each) {
    auto* v = FIELD(key);
    if (!v) return;
    if (!v->is_object()) FailAt(key, "an object of named entries expected");
    for (auto& [name, value] : v->items()) {
        // The child constructor can describe a key with a number below it but not a name, so the
        // pointer is written out here, with the name escaped.
        LayoutFields item(b_, value, At(key) + "/" + EscapePointer(name));
        each(name, item);
        item.Done();
    }
}

void LayoutFields::MemberLists(const char* key,
                               const std::function<void(const std::string&, size_t, LayoutFields&)>& each) {
    auto* v = FIELD(key);
    if (!v) return;
    if (!v->is_object()) FailAt(key, "an object of named lists expected");
    for (auto& [name, list] : v->items()) {
        // Items are located by key, name and position, as in "/key/name/0".
        std::string lp = At(key) + "/" + EscapePointer(name);
        if (!list.is_array()) Fail(lp, "a list expected");
        for (size_t i = 0; i < list.size(); ++i) {
            LayoutFields item(b_, list[i], lp + "/" + std::to_string(i));
            each(name, i, item);
            item.Done();
        }
    }
}

void LayoutFields::ForEachMember(const std::function<void(const std::string&, LayoutFields&)>& each) {
    for (auto& [name, value] : j_->items()) {
        // Called only for its side effect: it marks the member as read, so that Done on this
        // object accepts names that no reader could know in advance.
        Get(name.c_str());
        LayoutFields item(b_, value, At(name));
        each(name, item);
        item.Done();
    }
}

void LayoutFields::Done() {
    // The noted members are distinct and belong to this object, so equal counts mean that none was
    // missed. The search below runs only to name the culprit, and it stops at the first one.
    if (read_.size() == j_->size()) return;
    for (auto it = j_->begin(); it != j_->end(); ++it)
        if (std::find(read_.begin(), read_.end(), static_cast<const void*>(&*it)) == read_.end())
            Fail(At(it.key()), "unknown field \"" + it.key() + "\"");
}

// ---- registry

namespace {

// Layouts are read on workers while the main thread may still add a reader of its own.
std::shared_mutex& TableMutex() {
    static std::shared_mutex mutex;
    return mutex;
}

std::map<std::string, ComponentReader>& Table() {
    // Created on first use, so registration does not depend on the order in which static objects
    // are initialised. Callers hold TableMutex while they touch it.
    static std::map<std::string, ComponentReader> table;
    return table;
}

void EnsureEngineReaders() {
    // The engine's readers register through Register, which comes back here: that thread passes.
    static std::once_flag once;
    // One flag per thread: the registering thread passes straight through, since entering
    // call_once again on the same flag would deadlock, while other threads wait in call_once until
    // the engine's readers are in.
    static thread_local bool registering = false;
    if (registering) return;
    std::call_once(once, [] {
        registering = true;
        RegisterGraphicReaders();
        RegisterControlReaders();
        RegisterLayoutReaders();
        RegisterAnimationReaders();
        RegisterUIBehaviourReader();
        RegisterEffectReaders();
        registering = false;
    });
}

}  // namespace

void ComponentRegistry::Register(const std::string& type, ComponentReader reader) {
    // Comes before the lock, because the engine's readers take that same non-recursive lock when
    // they register. It also puts them in first, so a later registration under an engine name
    // replaces the engine's reader.
    EnsureEngineReaders();
    std::unique_lock lock(TableMutex());
    Table()[type] = std::move(reader);
}

const ComponentReader* ComponentRegistry::Find(const std::string& type) {
    EnsureEngineReaders();
    std::shared_lock lock(TableMutex());
    auto it = Table().find(type);
    // The pointer is used after the lock is released; std::map does not move its entries when
    // others are added. An unknown type gives null.
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Types() {
    EnsureEngineReaders();
    std::shared_lock lock(TableMutex());
    std::vector<std::string> out;
    // The names are copied under the lock and come out sorted, in the map's order.
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}

}  // namespace engine
