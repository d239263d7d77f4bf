/*
 * Turns a JSON layout into a template tree of UI objects that can be cloned into the world. Load
 * asks the cache first, LoadNested reads the text and stops cycles, and Parse walks the tree
 * through ReadNode and ReadChildren, which call each other. A component's type name picks a
 * function from Readers, which adds the component and fills it through a Fields object that also
 * refuses unknown keys. References between objects are gathered in Build during the walk and
 * resolved once the whole tree exists. Errors in the walk are thrown as Failure, and Parse turns
 * them into text.
 */
#include "engine/prefab/Prefab.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/AssetStore.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviourData.h"

namespace engine {

using json = nlohmann::json;

Prefab::~Prefab() = default;

// The template itself stays as it was parsed; what the caller gets is a clone of it placed under
// the given parent.
GameObject& Prefab::Instantiate(GameObject* parent) const {
    return Context::Current().Get<World>().Clone(*root_, parent);
}

namespace {

// Escapes one key for use in a JSON pointer, where '/' separates the parts and '~' starts an
// escape. Going character by character keeps the '~' of a new escape from being escaped again:
// "a/b~c" becomes "a~1b~0c".
std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Thrown by Build::Fail and caught in Parse, which joins file, pointer and message into one line.
// It does not derive from std::exception, so a handler for that type would not catch it.
struct Failure {
    std::string pointer, message;
};

// A reference waiting for its target. The pointer says where in the JSON it was written and serves
// the error message; the path names the object looked for, starting at the layout's root; set
// stores the object found.
struct Ref {
    std::string pointer, path;
    std::function<void(GameObject*)> set;
};

// State shared by one Parse call: the references still to be resolved and the loader used for
// nested layouts. A nested layout is parsed with a Build of its own, so its references are
// resolved against its own root.
struct Build {
    std::string file;
    std::vector<Ref> refs;
    PrefabLoader* loader;
    // Leaves the walk by throwing, so readers need no error returns and may use a value right
    // after checking it. The root object's pointer is empty and is reported as "/".
    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) { throw Failure{pointer.empty() ? "/" : pointer, message}; }
};

// Reads the fields of one JSON object and refuses the ones nobody asked for.
class Fields {
public:
    // Keeps references to the Build and the JSON value, so both must outlive this object. The
    // check here lets the other methods search j_ by key without testing its type again.
    Fields(Build& b, const json& j, std::string ptr) : b_(b), j_(j), ptr_(std::move(ptr)) {
        if (!j.is_object()) b.Fail(ptr_, "an object is expected");
    }
    std::string At(const char* key) const { return ptr_ + "/" + Escape(key); }
    // Marks the key as known even when it is absent, which is what Done relies on. A key holding
    // null counts as present, so the typed readers refuse it instead of treating it as left out.
    const json* Get(const char* key) {
        known_.insert(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    // Does not mark the key as known. A key tested here must still be read through Get or a typed
    // reader, or Done will refuse it.
    bool Has(const char* key) const { return j_.contains(key); }
    // Like the other typed readers, leaves out unchanged when the key is absent, so the caller's
    // value before the call is the default.
    void Bool(const char* key, bool& out) {
        if (auto* v = Get(key)) {
            if (!v->is_boolean()) b_.Fail(At(key), "true or false expected");
            out = v->get<bool>();
        }
    }
    void Float(const char* key, float& out) {
        if (auto* v = Get(key)) out = Number(*v, At(key));
    }
    void Int(const char* key, int& out) {
        if (auto* v = Get(key)) {
            // A number written with a fraction part, such as 1.0, is stored by the JSON library as
            // floating point and is refused here.
            if (!v->is_number_integer()) b_.Fail(At(key), "a whole number expected");
            auto n = v->get<long long>();
            // The limits lie inside the range of a 32-bit int, so the cast below cannot cut the
            // value.
            if (n < -1000000000LL || n > 1000000000LL) b_.Fail(At(key), "number out of range");
            out = static_cast<int>(n);
        }
    }
    void String(const char* key, std::string& out) {
        if (auto* v = Get(key)) {
            if (!v->is_string()) b_.Fail(At(key), "a string expected");
            out = v->get<std::string>();
        }
    }
    void Vector(const char* key, Vec2& out) {
        if (auto* v = Get(key)) out = ToVec2(*v, At(key));
    }
    void Colour(const char* key, Color& out) {
        if (auto* v = Get(key)) out = ToColor(*v, At(key));
    }
    template <class E>
    void Enum(const char* key, E& out, std::initializer_list<const char*> names) {
        // Accepts either the name or its position in the list. With {"Simple", "Sliced",
        // "Filled"}, both "Filled" and 2 give the value 2, while 3 is out of range. The position
        // is cast straight to E, so a list must follow the numeric order of its enum, starting at
        // 0 without gaps.
        auto* v = Get(key);
        if (!v) return;
        if (v->is_number_integer()) {
            auto n = v->get<long long>();
            if (n < 0 || n >= static_cast<long long>(names.size())) b_.Fail(At(key), "value out of range");
            out = static_cast<E>(n);
            return;
        }
        if (!v->is_string()) b_.Fail(At(key), "a name expected");
        std::string s = v->get<std::string>();
        int i = 0;
        for (const char* n : names) {
            // The comparison is exact, so "filled" does not match "Filled".
            if (s == n) {
                out = static_cast<E>(i);
                return;
            }
            ++i;
        }
        std::string list;
        // Joins the accepted names with commas, so the message tells the layout's writer what
        // could have been used.
        for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
        b_.Fail(At(key), "unknown value \"" + s + "\" (one of " + list + ")");
    }
    // A reference to an object of the layout, by path from the layout's root.
    void Object(const char* key, std::function<void(GameObject*)> set) {
        if (auto* v = Get(key)) {
            if (!v->is_string()) b_.Fail(At(key), "a path from the layout's root expected");
            // The target may stand later in the file and not exist yet, so the path and the setter
            // are stored for Parse to handle after the walk. The setter runs after the calling
            // reader has returned, so it must not capture that reader's locals by reference.
            b_.refs.push_back({At(key), v->get<std::string>(), std::move(set)});
        }
    }
    // Call this last, after the fields have been asked for. It turns a misspelt optional key into
    // an error, where it would otherwise be dropped silently and the default used. A new field
    // therefore has to be read before this call or layouts using it will fail.
    void Done() {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!known_.count(it.key())) b_.Fail(At(it.key().c_str()), "unknown field \"" + it.key() + "\"");
    }
    float Number(const json& v, const std::string& at) {
        if (!v.is_number()) b_.Fail(at, "a number expected");
        double d = v.get<double>();
        // Up to 1e7 a float still holds whole numbers exactly, as that lies below 2^24 = 16777216.
        // The test runs on the double, before any precision is lost.
        if (!std::isfinite(d) || std::fabs(d) > 1e7) b_.Fail(at, "number out of range");
        return static_cast<float>(d);
    }
    Vec2 ToVec2(const json& v, const std::string& at) {
        if (!v.is_array() || v.size() != 2) b_.Fail(at, "[x, y] expected");
        return {Number(v[0], at + "/0"), Number(v[1], at + "/1")};
    }
    // Takes an HTML string or a list of three or four numbers. With three, alpha keeps the default
    // of Color. The numbers are not limited to 0..1 here; they pass just the general range check
    // in Number.
    Color ToColor(const json& v, const std::string& at) {
        if (v.is_string()) {
            auto c = Color::FromHtml(v.get<std::string>());
            if (!c) b_.Fail(at, "a colour \"#rrggbb\" or \"#rrggbbaa\" expected");
            return *c;
        }
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            Color c;
            c.r = Number(v[0], at + "/0"), c.g = Number(v[1], at + "/1"), c.b = Number(v[2], at + "/2");
            if (v.size() == 4) c.a = Number(v[3], at + "/3");
            return c;
        }
        b_.Fail(at, "a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] expected");
    }
    Build& B() { return b_; }
    const std::string& Ptr() const { return ptr_; }

private:
    Build& b_;
    const json& j_;
    std::string ptr_;
    std::set<std::string> known_;
};

void ReadMaterial(Fields& f, Graphic& g) {
    // Starts from the current preset, so an absent key writes the same value back through the
    // setter.
    MaterialPreset m = g.Material();
    f.Enum("material", m, {"Default", "Gray", "Gradient", "Outline", "Shadow"});
    g.SetMaterial(m);
    f.Colour("gradientTop", g.gradientTop);
    f.Colour("gradientBottom", g.gradientBottom);
    f.Colour("effectColor", g.effectColor);
    f.Vector("effectDistance", g.effectDistance);
}

// Fields common to Image and Text. Colour and raycast flag sit behind setters, so each is copied
// out, possibly overwritten and handed back.
void ReadGraphicBase(Fields& f, Graphic& g) {
    Color c = g.GetColor();
    f.Colour("color", c);
    g.SetColor(c);
    bool rt = g.RaycastTarget();
    f.Bool("raycastTarget", rt);
    g.SetRaycastTarget(rt);
    ReadMaterial(f, g);
}

void ReadSelectable(Fields& f, Selectable& s) {
    bool inter = s.Interactable();
    f.Bool("interactable", inter);
    s.SetInteractable(inter);
    f.Enum("transition", s.transition, {"None", "ColorTint", "Animation"});
    // The setter runs after this function has returned, so it captures a pointer by value. The
    // component must stay at the same address until Parse has resolved the references.
    Selectable* sp = &s;
    f.Object("targetGraphic", [sp](GameObject* o) { sp->targetGraphic = o->GetComponent<Graphic>(); });
    f.Colour("normalColor", s.normalColor);
    f.Colour("highlightedColor", s.highlightedColor);
    f.Colour("pressedColor", s.pressedColor);
    f.Colour("selectedColor", s.selectedColor);
    f.Colour("disabledColor", s.disabledColor);
}

// Row by row, three columns each, so the position is row * 3 + column: "MiddleRight" is 1 * 3 + 2
// = 5. Used for text alignment as well as for the children of layout groups, so a change of order
// affects both.
const std::initializer_list<const char*> kAnchors = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                                     "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

// One number n fills all four sides, and a list must have exactly four entries in the order left,
// right, top, bottom. Without the key the component's padding stays as it is.
void ReadPadding(Fields& f, Padding& p) {
    if (auto* v = f.Get("padding")) {
        std::string at = f.At("padding");
        if (v->is_number()) {
            float n = f.Number(*v, at);
            p = {n, n, n, n};
        } else if (v->is_array() && v->size() == 4) {
            p = {f.Number((*v)[0], at + "/0"), f.Number((*v)[1], at + "/1"), f.Number((*v)[2], at + "/2"), f.Number((*v)[3], at + "/3")};
        } else {
            f.B().Fail(at, "a number or [left, right, top, bottom] expected");
        }
    }
}

// Reads keys of two or four numbers and keeps them in file order. If no key gives tangents, they
// are derived so that the curve runs straight from key to key. A single key with four numbers
// switches this off for the whole curve, and the keys with two numbers then keep tangents of 0.
AnimationCurve ReadCurve(Fields& f, const json& v, const std::string& at) {
    if (!v.is_array()) f.B().Fail(at, "a curve: [[time, value], …] expected");
    std::vector<CurveKey> keys;
    bool tangents = false;
    for (size_t i = 0; i < v.size(); ++i) {
        const json& k = v[i];
        std::string kp = at + "/" + std::to_string(i);
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) f.B().Fail(kp, "[time, value] or [time, value, inTangent, outTangent] expected");
        CurveKey c{f.Number(k[0], kp + "/0"), f.Number(k[1], kp + "/1"), 0, 0};
        if (k.size() == 4) c.inTangent = f.Number(k[2], kp + "/2"), c.outTangent = f.Number(k[3], kp + "/3"), tangents = true;
        keys.push_back(c);
    }
    // For [[0, 0], [1, 2], [3, 2]] the slopes are 2 and 0, so the middle key gets inTangent 2 and
    // outTangent 0. The first key's inTangent and the last key's outTangent stay 0. Writing the
    // bound as i + 1 < size keeps an empty list from wrapping around below zero.
    if (!tangents)
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            float dt = keys[i + 1].time - keys[i].time;
            // Two keys at the same time would divide by zero, so their slope is taken as 0.
            float slope = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0;
            keys[i].outTangent = slope;
            keys[i + 1].inTangent = slope;
        }
    return AnimationCurve(std::move(keys));
}

// A bare number becomes a list of one, so callers can tell the short form by the size. An empty
// list passes and gives an empty vector; callers that need a certain count check it themselves.
std::vector<float> ReadFloats(Fields& f, const json& v, const std::string& at) {
    std::vector<float> out;
    if (v.is_number()) return {f.Number(v, at)};
    if (!v.is_array() || v.size() > 4) f.B().Fail(at, "a number or a list of up to 4 numbers expected");
    for (size_t i = 0; i < v.size(); ++i) out.push_back(f.Number(v[i], at + "/" + std::to_string(i)));
    return out;
}

SpriteAnimationClip ReadClip(Fields& parent, const json& v, const std::string& at) {
    // Shares the parent's Build but tracks its own known keys, so unknown fields inside the clip
    // are reported with the clip's pointer.
    Fields f(parent.B(), v, at);
    SpriteAnimationClip c;
    f.Float("fps", c.fps);
    // Tested whether or not the key was given, so a clip cannot leave here with a rate of zero or
    // less.
    if (c.fps <= 0) f.B().Fail(f.At("fps"), "frames per second must be positive");
    if (auto* fr = f.Get("frames")) {
        if (!fr->is_array()) f.B().Fail(f.At("frames"), "a list of sprite paths expected");
        for (size_t i = 0; i < fr->size(); ++i) {
            if (!(*fr)[i].is_string()) f.B().Fail(f.At("frames") + "/" + std::to_string(i), "a sprite path expected");
            // Just the path is stored; whether the sprite exists is not checked at this point.
            c.frames.push_back((*fr)[i].get<std::string>());
        }
    }
    f.Done();
    return c;
}

// A scroll view's fields, shared by the recycling list that derives from it.
void ReadScrollFields(Fields& f, ScrollRect& c) {
    // Taken as the base class, so the same setters work for a ScrollRect and for a LoopScrollRect
    // passed in its place.
    ScrollRect* s = &c;
    f.Object("content", [s](GameObject* g) { s->content = ObjectHandle(g); });
    f.Object("viewport", [s](GameObject* g) { s->viewport = ObjectHandle(g); });
    f.Bool("horizontal", c.horizontal);
    f.Bool("vertical", c.vertical);
    f.Enum("movementType", c.movementType, {"Unrestricted", "Elastic", "Clamped"});
    f.Float("elasticity", c.elasticity);
    f.Bool("inertia", c.inertia);
    f.Float("decelerationRate", c.decelerationRate);
    f.Float("scrollSensitivity", c.scrollSensitivity);
}

// Horizontal and vertical groups share their fields.
template <class Group>
void ReadLinearGroup(GameObject& o, Fields& f) {
    auto& c = o.AddComponent<Group>();
    ReadPadding(f, c.padding);
    f.Float("spacing", c.spacing);
    f.Enum("childAlignment", c.childAlignment, kAnchors);
    f.Bool("childControlWidth", c.childControlWidth);
    f.Bool("childControlHeight", c.childControlHeight);
    f.Bool("childForceExpandWidth", c.childForceExpandWidth);
    f.Bool("childForceExpandHeight", c.childForceExpandHeight);
    f.Bool("reverseArrangement", c.reverseArrangement);
}

using ComponentReader = std::function<void(GameObject&, Fields&)>;

// Maps a type name to the function that adds and fills that component. The map is built on the
// first call and shared afterwards, so iterators from separate calls may be compared, as ReadNode
// does. A reader adds its component before reading fields and leaves the final Done to ReadNode. A
// new component type needs an entry here to be usable in a layout.
const std::map<std::string, ComponentReader>& Readers() {
    static const std::map<std::string, ComponentReader> readers = {
        {"Canvas", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<Canvas>();
             f.Int("sortingOrder", c.sortingOrder);
             f.Bool("overrideSorting", c.overrideSorting);
         }},
        {"CanvasGroup", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<CanvasGroup>();
             f.Float("alpha", c.alpha);
             f.Bool("interactable", c.interactable);
             f.Bool("blocksRaycasts", c.blocksRaycasts);
             f.Bool("ignoreParentGroups", c.ignoreParentGroups);
         }},
        {"RectMask", [](GameObject& o, Fields& f) { f.Vector("padding", o.AddComponent<RectMask>().padding); }},
        {"Image", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<Image>();
             ReadGraphicBase(f, c);
             std::string sprite;
             f.String("sprite", sprite);
             // An empty or missing path means an image without a sprite and is accepted; a path
             // that cannot be set fails the whole layout.
             if (!sprite.empty() && !c.SetSprite(sprite)) f.B().Fail(f.At("sprite"), "sprite not found: " + sprite);
             f.Enum("imageType", c.type, {"Simple", "Sliced", "Filled"});
             f.Enum("fillMethod", c.fillMethod, {"Horizontal", "Vertical", "Radial360"});
             f.Int("fillOrigin", c.fillOrigin);
             float amount = c.FillAmount();
             f.Float("fillAmount", amount);
             c.SetFillAmount(amount);
             f.Bool("fillClockwise", c.fillClockwise);
             f.Bool("preserveAspect", c.preserveAspect);
             if (auto* b = f.Get("border")) {
                 auto v = ReadFloats(f, *b, f.At("border"));
                 // The order here is left, bottom, right, top, unlike padding. The copy below
                 // takes the vector's full length, so the count has to be settled first.
                 if (v.size() != 4) f.B().Fail(f.At("border"), "[left, bottom, right, top] expected");
                 std::copy(v.begin(), v.end(), c.border);
             }
             f.Float("pixelsPerUnitMultiplier", c.pixelsPerUnitMultiplier);
             if (c.pixelsPerUnitMultiplier <= 0) f.B().Fail(f.At("pixelsPerUnitMultiplier"), "must be positive");
             f.Float("cornerRadius", c.cornerRadius);
             f.Float("alphaHitThreshold", c.alphaHitThreshold);
             bool native = false;
             f.Bool("nativeSize", native);
             // Done at the end, when the sprite and pixelsPerUnitMultiplier are already set.
             // ReadNode handles "rect" before the components, so this also comes after a size
             // given there.
             if (native) c.SetNativeSize();
         }},
        {"Text", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<Text>();
             ReadGraphicBase(f, c);
             std::string text;
             f.String("text", text);
             // Called even when the key is missing, which sets an empty text.
             c.SetText(text);
             TextStyle& s = c.Style();
             f.String("font", s.font);
             f.Int("fontSize", s.fontSize);
             if (s.fontSize <= 0 || s.fontSize > 1000) f.B().Fail(f.At("fontSize"), "a size between 1 and 1000 expected");
             f.Enum("alignment", s.alignment, kAnchors);
             f.Bool("wrap", s.wrap);
             f.Bool("truncate", s.truncate);
             f.Float("lineSpacing", s.lineSpacing);
             f.Bool("richText", s.richText);
             f.Bool("bestFit", s.bestFit);
             // Makes the font size the default upper limit for best fit, so it has to come after
             // fontSize and before maxSize is read. With fontSize 24 and no maxSize, the limit is
             // 24.
             s.maxSize = s.fontSize;
             f.Int("minSize", s.minSize);
             f.Int("maxSize", s.maxSize);
             // The limits matter just with best fit on; without it, a minSize above maxSize is let
             // through.
             if (s.bestFit && (s.minSize <= 0 || s.maxSize < s.minSize || s.maxSize > 1000))
                 f.B().Fail(f.At("minSize"), "best fit needs 0 < minSize <= maxSize <= 1000");
         }},
        {"Button", [](GameObject& o, Fields& f) { ReadSelectable(f, o.AddComponent<Button>()); }},
        {"Toggle", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<Toggle>();
             ReadSelectable(f, c);
             bool on = false;
             f.Bool("isOn", on);
             // Set while the group is still unknown, because the "group" reference is resolved
             // later in Parse.
             c.SetIsOn(on, false);
             Toggle* t = &c;
             f.Object("graphic", [t](GameObject* g) { t->graphic = g->GetComponent<Graphic>(); });
             f.Object("group", [t](GameObject* g) {
                 // A target that has no ToggleGroup is passed over without an error, and the
                 // toggle then stays without a group.
                 if (auto* tg = g->GetComponent<ToggleGroup>()) t->SetGroup(tg);
             });
         }},
        {"ToggleGroup", [](GameObject& o, Fields& f) { f.Bool("allowSwitchOff", o.AddComponent<ToggleGroup>().allowSwitchOff); }},
        {"Slider", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<Slider>();
             ReadSelectable(f, c);
             f.Float("minValue", c.minValue);
             f.Float("maxValue", c.maxValue);
             f.Bool("wholeNumbers", c.wholeNumbers);
             // Read after minValue so that a slider without a "value" starts at its lower end:
             // with minValue 10 it starts at 10, not 0.
             float v = c.minValue;
             f.Float("value", v);
             Slider* s = &c;
             f.Object("fillRect", [s](GameObject* g) { s->fillRect = ObjectHandle(g); });
             f.Object("handleRect", [s](GameObject* g) { s->handleRect = ObjectHandle(g); });
             // Comes after the range and wholeNumbers have been read, so the value is set against
             // the final settings rather than the defaults.
             c.SetValue(v, false);
         }},
        {"Dropdown", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<Dropdown>();
             ReadSelectable(f, c);
             if (auto* v = f.Get("options")) {
                 if (!v->is_array()) f.B().Fail(f.At("options"), "a list of strings expected");
                 for (size_t i = 0; i < v->size(); ++i) {
                     if (!(*v)[i].is_string()) f.B().Fail(f.At("options") + "/" + std::to_string(i), "a string expected");
                     c.options.push_back((*v)[i].get<std::string>());
                 }
             }
             int value = 0;
             f.Int("value", value);
             f.Float("itemHeight", c.itemHeight);
             Dropdown* d = &c;
             // The caption is unknown until references are resolved, so the value is set a second
             // time once captionText exists. It is captured by copy because the local is gone by
             // then. Without a captionText key, just the direct call at the end applies.
             f.Object("captionText", [d, value](GameObject* g) {
                 d->captionText = g->GetComponent<Text>();
                 d->SetValue(value, false);
             });
             // Needs the options filled in above, as the value is an index into them.
             c.SetValue(value, false);
         }},
        {"InputField", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<InputField>();
             ReadSelectable(f, c);
             f.Enum("contentType", c.contentType, {"Standard", "Autocorrected", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Name", "EmailAddress", "Password", "Pin"});
             f.Int("characterLimit", c.characterLimit);
             std::string text;
             f.String("text", text);
             InputField* in = &c;
             f.Object("textComponent", [in](GameObject* g) { in->textComponent = g->GetComponent<Text>(); });
             f.Object("placeholder", [in](GameObject* g) { in->placeholder = g->GetComponent<Graphic>(); });
             // Follows contentType and characterLimit so that both are in place when the text is
             // set. The text component itself is attached later, when the references are resolved.
             c.SetText(text, false);
         }},
        {"ScrollRect", [](GameObject& o, Fields& f) {
             ReadScrollFields(f, o.AddComponent<ScrollRect>());
         }},
        {"LoopScrollRect", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<LoopScrollRect>();
             ReadScrollFields(f, c);
             LoopScrollRect* s = &c;
             f.Object("itemTemplate", [s](GameObject* g) { s->itemTemplate = ObjectHandle(g); });
             // Clears whatever size the component started with, so a missing key gives the default
             // Vec2.
             c.cellSize = {};
             f.Vector("cellSize", c.cellSize);
             f.Float("spacing", c.spacing);
             f.Int("totalCount", c.totalCount);
         }},
        {"HorizontalLayoutGroup", ReadLinearGroup<HorizontalLayoutGroup>},
        {"VerticalLayoutGroup", ReadLinearGroup<VerticalLayoutGroup>},
        {"GridLayoutGroup", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<GridLayoutGroup>();
             ReadPadding(f, c.padding);
             f.Vector("cellSize", c.cellSize);
             f.Vector("spacing", c.spacing);
             f.Enum("childAlignment", c.childAlignment, kAnchors);
             f.Enum("constraint", c.constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"});
             f.Int("constraintCount", c.constraintCount);
             // Checked on the component, so a bad size is refused even when the key is missing.
             // The error then still points at "cellSize".
             if (c.cellSize.x <= 0 || c.cellSize.y <= 0) f.B().Fail(f.At("cellSize"), "cells must have a positive size");
         }},
        {"LayoutElement", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<LayoutElement>();
             f.Bool("ignoreLayout", c.ignoreLayout);
             f.Float("minWidth", c.minWidth);
             f.Float("minHeight", c.minHeight);
             f.Float("preferredWidth", c.preferredWidth);
             f.Float("preferredHeight", c.preferredHeight);
             f.Float("flexibleWidth", c.flexibleWidth);
             f.Float("flexibleHeight", c.flexibleHeight);
         }},
        {"ContentSizeFitter", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<ContentSizeFitter>();
             f.Enum("horizontalFit", c.horizontalFit, {"Unconstrained", "MinSize", "PreferredSize"});
             f.Enum("verticalFit", c.verticalFit, {"Unconstrained", "MinSize", "PreferredSize"});
         }},
        {"Animator", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<Animator>();
             f.String("controller", c.controllerPath);
             f.Bool("unscaledTime", c.unscaledTime);
             if (!c.controllerPath.empty()) {
                 auto ctl = AnimatorController::Load(c.controllerPath);
                 // A controller that is named but cannot be loaded fails the layout; an empty path
                 // leaves the animator without one.
                 if (!ctl) f.B().Fail(f.At("controller"), "controller cannot be loaded: " + c.controllerPath);
                 c.SetController(ctl);
             }
         }},
        {"EventTrigger", [](GameObject& o, Fields&) { o.AddComponent<EventTrigger>(); }},
        {"SkeletonAnimation", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<SkeletonAnimation>();
             if (auto* a = f.Get("animations")) {
                 if (!a->is_object()) f.B().Fail(f.At("animations"), "an object of animations expected");
                 // The name is a free key from the file and may hold '/' or '~', so it is escaped
                 // for the error pointer but used unchanged as the map key.
                 for (auto& [name, v] : a->items()) c.animations[name] = ReadClip(f, v, f.At("animations") + "/" + Escape(name));
             }
             if (auto* s = f.Get("skins")) {
                 if (!s->is_object()) f.B().Fail(f.At("skins"), "an object of skins expected");
                 for (auto& [skin, anims] : s->items()) {
                     std::string sp = f.At("skins") + "/" + Escape(skin);
                     if (!anims.is_object()) f.B().Fail(sp, "an object of animations expected");
                     // The skin's entry is created by this assignment, so a skin written as an
                     // empty object leaves no entry in skins.
                     for (auto& [name, v] : anims.items()) c.skins[skin][name] = ReadClip(f, v, sp + "/" + Escape(name));
                 }
             }
             f.String("animation", c.startingAnimation);
             f.Bool("loop", c.startingLoop);
             f.Float("timeScale", c.timeScale);
             // Must follow both loops above, since the name is looked up among the animations just
             // read.
             if (!c.startingAnimation.empty() && !c.HasAnimation(c.startingAnimation))
                 f.B().Fail(f.At("animation"), "no animation named " + c.startingAnimation);
         }},
        {"TimelinePlayer", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<TimelinePlayer>();
             if (auto* t = f.Get("timelines")) {
                 if (!t->is_object()) f.B().Fail(f.At("timelines"), "an object of timelines expected");
                 for (auto& [name, v] : t->items()) {
                     // Each level gets its own Fields, so an error deep inside carries a full
                     // pointer such as /components/0/timelines/intro/tracks/2/start.
                     Fields tf(f.B(), v, f.At("timelines") + "/" + Escape(name));
                     Timeline tl;
                     tf.Float("duration", tl.duration);
                     tf.Bool("loop", tl.loop);
                     if (auto* tracks = tf.Get("tracks")) {
                         if (!tracks->is_array()) f.B().Fail(tf.At("tracks"), "a list of tracks expected");
                         for (size_t i = 0; i < tracks->size(); ++i) {
                             Fields kf(f.B(), (*tracks)[i], tf.At("tracks") + "/" + std::to_string(i));
                             TimelineTrack tr;
                             kf.Enum("kind", tr.kind, {"active", "tween", "signal"});
                             kf.String("target", tr.target);
                             kf.Float("start", tr.start);
                             kf.Float("end", tr.end);
                             kf.String("value", tr.value);
                             kf.Bool("active", tr.active);
                             kf.Done();
                             // Stretches the timeline to cover its tracks: a duration of 2 with
                             // tracks ending at 1.5 and 3 becomes 3. The start counts too, so a
                             // track whose start lies after its end is still covered. A duration
                             // longer than the tracks is kept.
                             tl.duration = std::max(tl.duration, std::max(tr.start, tr.end));
                             tl.tracks.push_back(tr);
                         }
                     }
                     tf.Done();
                     c.timelines[name] = tl;
                 }
             }
             f.String("playOnAwake", c.playOnAwake);
         }},
        {"TweenAnimation", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<TweenAnimation>();
             auto* list = f.Get("tweens");
             // A component without tweens is valid. It has already been added at this point, and
             // ReadNode still checks for unknown fields after the return.
             if (!list) return;
             if (!list->is_array()) f.B().Fail(f.At("tweens"), "a list of tweens expected");
             static const std::set<std::string> kinds = {"move", "moveLocal", "scale", "size", "rotate", "fade", "color", "fill", "value"};
             static const std::set<std::string> loopTypes = {"Restart", "Yoyo", "Incremental"};
             for (size_t i = 0; i < list->size(); ++i) {
                 Fields tf(f.B(), (*list)[i], f.At("tweens") + "/" + std::to_string(i));
                 TweenDefinition d;
                 tf.String("id", d.id);
                 tf.String("kind", d.kind);
                 // Also covers a missing "kind", because the definition's default has to pass the
                 // same test. The names are compared as written, with their capitals.
                 if (!kinds.count(d.kind)) f.B().Fail(tf.At("kind"), "unknown tween kind \"" + d.kind + "\"");
                 tf.String("target", d.target);
                 if (auto* v = tf.Get("to")) d.to = ReadFloats(tf, *v, tf.At("to"));
                 else f.B().Fail(tf.Ptr(), "a tween needs \"to\"");
                 if (auto* v = tf.Get("from")) d.from = ReadFloats(tf, *v, tf.At("from"));
                 tf.Bool("relative", d.relative);
                 tf.Float("duration", d.duration);
                 tf.Float("delay", d.delay);
                 if (d.duration < 0 || d.delay < 0) f.B().Fail(tf.At("duration"), "durations and delays are not negative");
                 tf.String("ease", d.ease);
                 tf.Int("loops", d.loops);
                 tf.String("loopType", d.loopType);
                 if (!loopTypes.count(d.loopType)) f.B().Fail(tf.At("loopType"), "Restart, Yoyo or Incremental expected");
                 tf.Bool("autoPlay", d.autoPlay);
                 tf.Bool("ignoreTimeScale", d.ignoreTimeScale);
                 tf.Done();
                 c.tweens.push_back(d);
             }
         }},
        {"UIBehaviour", [](GameObject& o, Fields& f) {
             auto& c = o.AddComponent<UIBehaviourData>();
             f.Enum("layerType", c.layerType, {"MainLayer", "RootLayer", "PopupLayer", "InfoLayer", "GuideLayer", "MsgBoxLayer", "LoadingLayer", "TopLayer"});
             f.Bool("haveMask", c.haveMask);
             f.Colour("maskColor", c.maskColor);
             UIBehaviourData* ub = &c;
             if (auto* list = f.Get("uiControls")) {
                 if (!list->is_array()) f.B().Fail(f.At("uiControls"), "a list of controls expected");
                 for (size_t i = 0; i < list->size(); ++i) {
                     Fields cf(f.B(), (*list)[i], f.At("uiControls") + "/" + std::to_string(i));
                     int type = 0;
                     // The enum reader casts to whatever type it is given, here a plain int, so
                     // the stored number is the position in this list: "Text" is 1 and "Button" is
                     // 3. Inserting a name in the middle would shift the numbers after it.
                     cf.Enum("type", type, {"Node", "Text", "Image", "Button", "InputField", "Slider", "Dropdown", "Toggle", "ToggleGroup",
                                            "LayoutGroup", "ScrollRect", "ScrollRectLoop", "Spine", "VideoDisplay", "EventTrigger", "RawImg"});
                     // The entry is added with an empty target, which the setter below fills in
                     // once the object can be found.
                     c.uiControls.push_back({type, {}});
                     size_t index = c.uiControls.size() - 1;
                     if (!cf.Has("target")) f.B().Fail(cf.Ptr(), "a control needs \"target\"");
                     // Captures the index, not a pointer to the entry, because a later push_back
                     // may move the vector's elements. The entries must keep their positions until
                     // the references are resolved.
                     cf.Object("target", [ub, index](GameObject* g) { ub->uiControls[index].target = ObjectHandle(g); });
                     cf.Done();
                 }
             }
             if (auto* list = f.Get("uiResItems")) {
                 if (!list->is_array()) f.B().Fail(f.At("uiResItems"), "a list of resources expected");
                 for (size_t i = 0; i < list->size(); ++i) {
                     Fields rf(f.B(), (*list)[i], f.At("uiResItems") + "/" + std::to_string(i));
                     UIBehaviourData::ResItem r;
                     rf.Enum("type", r.type, {"Material", "Sprite", "Texture", "Prefab", "AnimationCurve"});
                     rf.String("name", r.name);
                     if (r.name.empty()) f.B().Fail(rf.At("name"), "a resource needs a name");
                     rf.String("obj", r.obj);
                     // Read whenever the key is present, whatever the item's type.
                     if (auto* cv = rf.Get("curve")) r.curve = ReadCurve(rf, *cv, rf.At("curve"));
                     rf.Done();
                     c.uiResItems.push_back(r);
                 }
             }
         }},
    };
    return readers;
}

// Returns the lower-left anchor and hands back the upper-right one through max. In these pairs x
// runs from 0 at the left to 1 at the right and y from 0 at the bottom to 1 at the top.
// "stretch-top" gives (0, 1) and (1, 1): the full width, held at the top edge.
Vec2 AnchorPreset(Build& b, const std::string& name, const std::string& at, Vec2& max) {
    static const std::map<std::string, std::pair<Vec2, Vec2>> presets = {
        {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"top", {{0.5f, 1}, {0.5f, 1}}}, {"bottom", {{0.5f, 0}, {0.5f, 0}}},
        {"left", {{0, 0.5f}, {0, 0.5f}}}, {"right", {{1, 0.5f}, {1, 0.5f}}}, {"top-left", {{0, 1}, {0, 1}}},
        {"top-right", {{1, 1}, {1, 1}}}, {"bottom-left", {{0, 0}, {0, 0}}}, {"bottom-right", {{1, 0}, {1, 0}}},
        {"stretch", {{0, 0}, {1, 1}}}, {"stretch-top", {{0, 1}, {1, 1}}}, {"stretch-middle", {{0, 0.5f}, {1, 0.5f}}},
        {"stretch-bottom", {{0, 0}, {1, 0}}}, {"stretch-left", {{0, 0}, {0, 1}}}, {"stretch-center", {{0.5f, 0}, {0.5f, 1}}},
        {"stretch-right", {{1, 0}, {1, 1}}}};
    auto it = presets.find(name);
    if (it == presets.end()) b.Fail(at, "unknown anchor preset \"" + name + "\"");
    max = it->second.second;
    return it->second.first;
}

// Applies the fields in the fixed order below, whatever their order in the file. The preset comes
// first, so anchorMin or anchorMax can adjust it, and an explicit size replaces the one the preset
// leaves. The offsets come after size and position and so have the last word where they overlap.
void ReadRect(Build& b, GameObject& o, const json& j, const std::string& ptr) {
    Fields f(b, j, ptr);
    RectTransform& rt = o.Rect();
    if (auto* a = f.Get("anchors")) {
        if (!a->is_string()) b.Fail(f.At("anchors"), "an anchor preset name expected");
        Vec2 max;
        Vec2 min = AnchorPreset(b, a->get<std::string>(), f.At("anchors"), max);
        rt.SetAnchors(min, max);
        // A stretched rectangle fills its span unless a size is given.
        Vec2 sd = rt.SizeDelta();
        // For "stretch-top" the x anchors are 0 and 1, so the width delta becomes 0, while the y
        // anchors are equal and the height is kept.
        if (max.x != min.x) sd.x = 0;
        if (max.y != min.y) sd.y = 0;
        rt.SetSizeDelta(sd);
    }
    Vec2 v;
    // The test with Has is needed because v is reused: Vector leaves it alone when the key is
    // absent, and the setter would then store the previous field's value.
    if (f.Has("anchorMin")) f.Vector("anchorMin", v), rt.SetAnchorMin(v);
    if (f.Has("anchorMax")) f.Vector("anchorMax", v), rt.SetAnchorMax(v);
    if (f.Has("pivot")) f.Vector("pivot", v), rt.SetPivot(v);
    if (f.Has("size")) f.Vector("size", v), rt.SetSizeDelta(v);
    if (f.Has("pos")) f.Vector("pos", v), rt.SetAnchoredPosition(v);
    if (f.Has("offsetMin")) f.Vector("offsetMin", v), rt.SetOffsetMin(v);
    if (f.Has("offsetMax")) f.Vector("offsetMax", v), rt.SetOffsetMax(v);
    if (auto* r = f.Get("rotation")) {
        auto vals = ReadFloats(f, *r, f.At("rotation"));
        // A single number turns the object about z. Two or four numbers, or an empty list, are
        // refused.
        if (vals.size() == 1) rt.SetRotationZ(vals[0]);
        else if (vals.size() == 3) rt.SetLocalEulerAngles({vals[0], vals[1], vals[2]});
        else b.Fail(f.At("rotation"), "degrees about z or [x, y, z] expected");
    }
    if (auto* s = f.Get("scale")) {
        auto vals = ReadFloats(f, *s, f.At("scale"));
        // One number scales x and y alike and leaves z at 1, so 1.5 gives (1.5, 1.5, 1).
        if (vals.size() == 1) rt.SetLocalScale({vals[0], vals[0], 1});
        else if (vals.size() == 2) rt.SetLocalScale({vals[0], vals[1], 1});
        else if (vals.size() == 3) rt.SetLocalScale({vals[0], vals[1], vals[2]});
        else b.Fail(f.At("scale"), "a number, [x, y] or [x, y, z] expected");
    }
    f.Done();
}

// Declared ahead because ReadChildren and ReadNode call each other.
void ReadNode(Build& b, GameObject& o, const json& j, const std::string& ptr, int depth);

void ReadChildren(Build& b, GameObject& o, const json& list, const std::string& ptr, int depth) {
    if (!list.is_array()) b.Fail(ptr, "a list of objects expected");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string cp = ptr + "/" + std::to_string(i);
        const json& cj = list[i];
        if (!cj.is_object()) b.Fail(cp, "an object expected");
        GameObject* child = nullptr;
        if (auto it = cj.find("prefab"); it != cj.end()) {
            if (!it->is_string()) b.Fail(cp + "/prefab", "a layout path expected");
            std::string error;
            // Goes through the loader's cache, so a layout used several times is parsed once as
            // long as its template is still held. The local pointer keeps the template alive
            // during the clone.
            auto nested = b.loader->Load(it->get<std::string>(), &error);
            // The nested error already holds its own file and pointer, so the final message shows
            // the chain from the outer layout to the inner cause.
            if (!nested) b.Fail(cp + "/prefab", error);
            child = &Context::Current().Get<World>().Clone(nested->Root(), &o);
        } else {
            auto name = cj.find("name");
            // The child is created with its name, so the name is checked before ReadNode runs. A
            // nested layout needs none here, as its clone brings one along.
            if (name == cj.end() || !name->is_string() || name->get<std::string>().empty()) b.Fail(cp + "/name", "an object needs a name");
            child = &o.CreateChild(name->get<std::string>());
        }
        // Runs for clones as well, so the fields written beside "prefab" are applied on top of the
        // nested layout: another name, rect, further components or children.
        ReadNode(b, *child, cj, cp, depth + 1);
    }
}

// Fills an object that already exists, whether it is the new root, a new child or a clone of a
// nested layout. Name, active state and layer start from the object's current values, so a clone
// keeps whatever the entry does not mention.
void ReadNode(Build& b, GameObject& o, const json& j, const std::string& ptr, int depth) {
    // The root has depth 0, so 64 levels below it are allowed and the next one fails. This bounds
    // the recursion. A nested layout counts from 0 again in its own Parse.
    if (depth > 64) b.Fail(ptr, "objects nested too deep");
    Fields f(b, j, ptr);
    std::string ignored;
    // ReadChildren has already used this key; reading it here just makes it known, so that Done
    // accepts it.
    f.String("prefab", ignored);
    std::string name = o.Name();
    f.String("name", name);
    if (name.empty()) b.Fail(f.At("name"), "an object needs a name");
    if (name.find('/') != std::string::npos) b.Fail(f.At("name"), "a name cannot hold '/'");
    o.SetName(name);
    bool active = o.ActiveSelf();
    f.Bool("active", active);
    o.SetActive(active);
    int layer = o.Layer();
    f.Int("layer", layer);
    o.SetLayer(layer);
    // Comes before the components, so their readers find the rectangle already set.
    if (auto* r = f.Get("rect")) ReadRect(b, o, *r, f.At("rect"));
    if (auto* comps = f.Get("components")) {
        if (!comps->is_array()) b.Fail(f.At("components"), "a list of components expected");
        for (size_t i = 0; i < comps->size(); ++i) {
            std::string cp = f.At("components") + "/" + std::to_string(i);
            const json& cj = (*comps)[i];
            if (!cj.is_object()) b.Fail(cp, "a component object expected");
            auto type = cj.find("type");
            if (type == cj.end() || !type->is_string()) b.Fail(cp + "/type", "a component needs a \"type\"");
            auto reader = Readers().find(type->get<std::string>());
            if (reader == Readers().end()) b.Fail(cp + "/type", "unknown component type \"" + type->get<std::string>() + "\"");
            Fields cf(b, cj, cp);
            std::string t;
            // Marks "type" as known. "type" and "enabled" are handled here for all components, so
            // the readers do not deal with them.
            cf.String("type", t);
            bool enabled = true;
            cf.Bool("enabled", enabled);
            reader->second(o, cf);
            // Takes the last component in the list as the one just read, so a reader has to leave
            // its own component at the end.
            if (!enabled && !o.Components().empty()) o.Components().back()->SetEnabled(false);
            // The final check has to wait for the reader, which is what makes the component's own
            // fields known.
            cf.Done();
        }
    }
    if (auto* ch = f.Get("children")) ReadChildren(b, o, *ch, f.At("children"), depth);
    f.Done();
}

}  // namespace

PrefabLoader::PrefabLoader() {
    Context::Current().Get<World>();
    Context::Current().Get<AssetStore>();
}
PrefabLoader::~PrefabLoader() = default;

// The names come out sorted, as they are the keys of a std::map.
std::vector<std::string> PrefabLoader::ComponentTypes() {
    std::vector<std::string> out;
    for (auto& [k, v] : Readers()) out.push_back(k);
    return out;
}

// Builds a template from the text, or returns null with error set. On failure the half-built
// prefab is released with its last pointer, and the waiting references are dropped without
// running.
std::shared_ptr<const Prefab> PrefabLoader::Parse(const std::string& text, const std::string& file, std::string& error) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        error = file + ": not valid JSON (byte " + std::to_string(e.byte) + "): " + e.what();
        return nullptr;
    } catch (const json::exception& e) {
        // Numbers beyond a double and the like.
        error = file + ": not valid JSON: " + e.what();
        return nullptr;
    }
    std::shared_ptr<Prefab> prefab(new Prefab);
    prefab->path_ = file;
    // Without a slash, find_last_of gives npos, and adding 1 wraps it to 0, so the whole name is
    // taken. The cut at the first dot turns "ui/main.layout.json" into "main", and ".json" leaves
    // an empty stem, for which "Root" is used. A "name" in the file replaces it in ReadNode.
    std::string stem = file.substr(file.find_last_of('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    prefab->root_ = Context::Current().Get<World>().CreateTemplate(stem.empty() ? "Root" : stem);
    Build b{file, {}, this};
    try {
        if (!j.is_object()) b.Fail("", "a layout is a JSON object");
        // ReadNode accepts "prefab" without acting on it, so the root has to be refused here or
        // the key would be ignored.
        if (j.contains("prefab")) b.Fail("/prefab", "the root cannot be a nested layout");
        ReadNode(b, *prefab->root_, j, "", 0);
        // Starts after the whole tree has been read, so a reference may point forward to an object
        // defined later. An empty path or "." means the root itself.
        for (Ref& r : b.refs) {
            GameObject* target = r.path.empty() || r.path == "." ? prefab->root_.get() : prefab->root_->Find(r.path);
            if (!target) b.Fail(r.pointer, "no object at \"" + r.path + "\"");
            r.set(target);
        }
    } catch (const Failure& f) {
        error = file + ": " + f.pointer + ": " + f.message;
        return nullptr;
    } catch (const json::exception& e) {
        error = file + ": " + e.what();
        return nullptr;
    }
    return prefab;
}

// Reads and parses one file while its path stands on the loading_ stack. A layout enters the cache
// just after it has finished, so a cycle such as a, b, a is not stopped by the cache but by
// finding the path here. Paths are compared as text.
std::shared_ptr<const Prefab> PrefabLoader::LoadNested(const std::string& path, std::string& error) {
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        error = path + ": includes itself";
        return nullptr;
    }
    // Tested before the push, so a chain of 17 layouts is allowed and the next one is refused.
    if (loading_.size() > 16) {
        error = path + ": layouts nested too deep";
        return nullptr;
    }
    auto bytes = Context::Current().Get<AssetStore>().Source().Read(path);
    if (!bytes) {
        error = path + ": layout not found";
        return nullptr;
    }
    // The push and pop must stay paired around Parse, including when it returns null; a path left
    // behind would make later loads of it fail as a cycle.
    loading_.push_back(path);
    auto p = Parse(std::string(bytes->begin(), bytes->end()), path, error);
    loading_.pop_back();
    return p;
}

// Returns the shared template, or null with the reason in errorOut if one was passed. The cache
// holds weak pointers, so it does not keep a layout alive; a caller that wants to avoid parsing
// again must hold the result.
std::shared_ptr<const Prefab> PrefabLoader::Load(const std::string& path, std::string* errorOut) {
    if (auto live = cache_[path].lock()) return live;
    std::string error;
    auto p = LoadNested(path, error);
    if (!p) {
        // While an outer layout is still on the stack the error is passed up through errorOut, and
        // the outermost Load logs the full chain once.
        if (loading_.empty()) Log::Error(error);
        if (errorOut) *errorOut = error;
        return nullptr;
    }
    // Stored after success alone, so a layout that failed is read again on the next call.
    cache_[path] = p;
    return p;
}

GameObject* PrefabLoader::Instantiate(const std::string& path, GameObject* parent) {
    auto p = Load(path);
    // The template is held just for this call, so unless someone else keeps it, the next call for
    // the same path reads and parses the file again.
    return p ? &p->Instantiate(parent) : nullptr;
}

}  // namespace engine
