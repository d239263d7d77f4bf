#pragma once
// What a component reader sees of its entry in a layout: typed field reads that name the JSON
// pointer of a bad value, references to other objects of the layout (resolved once the whole
// tree exists), and a registry where any layer adds readers for its own component types.
// Readers include this header only; the JSON parser stays inside the loader.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/AnimationCurve.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

namespace engine {

class AssetStore;
class Sprite;
struct LayoutBuild;

// A bad value in a layout: where (a JSON pointer) and what is wrong. The loader adds the file.
struct LayoutError {
    std::string pointer, message;
};

class LayoutFields {
public:
    LayoutFields(LayoutBuild& build, const nlohmann::json& object, std::string pointer);
    // Member `key` of `parent` (item `index` of that list when given); the pointer is put into
    // words only when asked for, which a layout without faults never does.
    LayoutFields(const LayoutFields& parent, const nlohmann::json& object, const char* key, long index = -1);
    ~LayoutFields();
    LayoutFields(const LayoutFields&) = delete;
    LayoutFields& operator=(const LayoutFields&) = delete;

    // The JSON pointer of this object and of one of its fields.
    const std::string& Pointer() const;
    std::string At(const std::string& key) const;
    // The layout file being read.
    const std::string& File() const;
    // Where the layout's assets come from. Readers may run on a worker thread: they load through
    // this store and reach no other service (the context is the main thread's).
    AssetStore& Store() const;
    bool Has(const char* key) const;
    bool IsString(const char* key) const;

    // Each read leaves `out` alone when the field is absent.
    void Bool(const char* key, bool& out);
    void Float(const char* key, float& out);
    void Int(const char* key, int& out);
    void String(const char* key, std::string& out);
    void Vector(const char* key, Vec2& out);
    // [x, y] or [x, y, z].
    void Vector3(const char* key, Vec3& out);
    void Colour(const char* key, Color& out);
    void Colours(const char* key, std::vector<Color>& out);
    // A name of `names` or its index.
    template <class E>
    void Enum(const char* key, E& out, std::initializer_list<const char*> names) {
        int i = static_cast<int>(out);
        EnumIndex(key, i, names);
        out = static_cast<E>(i);
    }
    void EnumIndex(const char* key, int& out, std::initializer_list<const char*> names);
    // [[time, value], …] with straight segments, or [[time, value, in, out], …].
    void Curve(const char* key, AnimationCurve& out);
    // A number or a list of up to `max` numbers.
    bool Floats(const char* key, std::vector<float>& out, size_t max = 4);
    void Strings(const char* key, std::vector<std::string>& out);
    // A list of points, each [x, y] or [x, y, z].
    void Points(const char* key, std::vector<Vec3>& out);
    // A sprite by asset path; a path that does not load is an error.
    void SpriteAt(const char* key, std::shared_ptr<Sprite>& out);
    void Sprites(const char* key, std::vector<std::shared_ptr<Sprite>>& out);

    // A reference to an object of the layout by path from its root ("." is the root).
    void Object(const char* key, std::function<void(GameObject*)> set);
    // A reference to a component of type T on the object at that path; an error names the
    // path when the object has none.
    template <class T>
    void Component(const char* key, ComponentRef<T>& ref, const char* typeName) {
        ComponentRef<T>* r = &ref;
        std::string what = typeName;
        ObjectChecked(key, [r, what](GameObject* g) -> std::string {
            T* c = g->GetComponent<T>();
            if (!c) return "the object has no " + what;
            *r = c;
            return {};
        });
    }
    // As Object, where the setter answers an error message (empty when fine).
    void ObjectChecked(const char* key, std::function<std::string(GameObject*)> set);

    // A nested object.
    void Nested(const char* key, const std::function<void(LayoutFields&)>& read);
    // Nested values: a list of objects, or an object whose members are objects.
    void List(const char* key, const std::function<void(LayoutFields&, size_t index)>& each);
    void Members(const char* key, const std::function<void(const std::string& name, LayoutFields&)>& each);
    // Members whose values are lists of objects ({"name": [{…}, …]}).
    void MemberLists(const char* key,
                     const std::function<void(const std::string& name, size_t index, LayoutFields&)>& each);

    // Every member of this object itself, each an object.
    void ForEachMember(const std::function<void(const std::string& name, LayoutFields&)>& each);

    // Refuses fields nobody read. Run by the loader after each reader.
    void Done();
    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const;
    [[noreturn]] void FailAt(const char* key, const std::string& message) const { Fail(At(key), message); }

    LayoutBuild& Build() const { return b_; }

private:
    const void* Get(const char* key);
    LayoutBuild& b_;
    const nlohmann::json* j_;
    const LayoutFields* parent_ = nullptr;
    const char* key_ = nullptr;
    long index_ = -1;
    mutable std::string ptr_;
    mutable bool pointerMade_ = false;
    std::vector<const void*> read_;  // the members read so far
};

using ComponentReader = std::function<void(GameObject&, LayoutFields&)>;

// The component types layouts may carry. The engine registers its own; higher layers add theirs
// at start-up (before the first layout that uses them loads). Registering a name again replaces
// its reader.
class ComponentRegistry {
public:
    static void Register(const std::string& type, ComponentReader reader);
    static const ComponentReader* Find(const std::string& type);
    static std::vector<std::string> Types();
};

}  // namespace engine
