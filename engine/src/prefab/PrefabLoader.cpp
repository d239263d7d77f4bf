// The layout loader: JSON text to a template tree. Component fields are read by the readers
// registered for their types (one file per family); this file reads objects and rectangles.
#include "engine/prefab/Prefab.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <thread>

#include "LayoutBuild.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/AssetStore.h"

namespace engine {

using json = nlohmann::json;

Prefab::~Prefab() = default;

// The clone is made in the current context's world, whichever world the template was first built
// in, and the template itself stays as it was.
GameObject& Prefab::Instantiate(GameObject* parent) const {
    return Context::Current().Get<World>().Clone(*root_, parent);
}

namespace {

// Returns the minimum corner and writes the maximum one through max. With y growing upwards,
// "stretch-top" gives (0, 1) and (1, 1): the full width, pinned to the top edge. FailAt has to
// leave by throwing, since the iterator is dereferenced right after it.
Vec2 AnchorPreset(const LayoutFields& f, const std::string& name, Vec2& max) {
    static const std::map<std::string, std::pair<Vec2, Vec2>> presets = {
        {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"top", {{0.5f, 1}, {0.5f, 1}}}, {"bottom", {{0.5f, 0}, {0.5f, 0}}},
        {"left", {{0, 0.5f}, {0, 0.5f}}}, {"right", {{1, 0.5f}, {1, 0.5f}}}, {"top-left", {{0, 1}, {0, 1}}},
        {"top-right", {{1, 1}, {1, 1}}}, {"bottom-left", {{0, 0}, {0, 0}}}, {"bottom-right", {{1, 0}, {1, 0}}},
        {"stretch", {{0, 0}, {1, 1}}}, {"stretch-top", {{0, 1}, {1, 1}}}, {"stretch-middle", {{0, 0.5f}, {1, 0.5f}}},
        {"stretch-bottom", {{0, 0}, {1, 0}}}, {"stretch-left", {{0, 0}, {0, 1}}}, {"stretch-center", {{0.5f, 0}, {0.5f, 1}}},
        {"stretch-right", {{1, 0}, {1, 1}}}};
    auto it = presets.find(name);
    if (it == presets.end()) f.FailAt("anchors", "unknown anchor preset \"" + name + "\"");
    max = it->second.second;
    return it->second.first;
}

// Keys are applied in a fixed order, whatever their order in the JSON: the preset first, then
// single anchors, pivot, size and position, and the offsets last. A later key therefore works on
// what the earlier ones set. Absent keys are skipped, so a rectangle cloned from a nested layout
// keeps its own values.
void ReadRect(LayoutFields& f, GameObject& o) {
    RectTransform& rt = o.Rect();
    if (f.Has("anchors")) {
        std::string preset;
        f.String("anchors", preset);
        Vec2 max;
        Vec2 min = AnchorPreset(f, preset, max);
        rt.SetAnchors(min, max);
        // A stretched rectangle fills its span unless a size is given.
        Vec2 sd = rt.SizeDelta();
        // Only the stretched axis is cleared: "stretch-top" has x running from 0 to 1, so the
        // width delta becomes 0, while y is 1 at both ends and the height delta stays.
        if (max.x != min.x) sd.x = 0;
        if (max.y != min.y) sd.y = 0;
        rt.SetSizeDelta(sd);
    }
    Vec2 v;
    // The comma joins both calls under the one if, so v is set only after it was read for this
    // very key.
    if (f.Has("anchorMin")) f.Vector("anchorMin", v), rt.SetAnchorMin(v);
    if (f.Has("anchorMax")) f.Vector("anchorMax", v), rt.SetAnchorMax(v);
    if (f.Has("pivot")) f.Vector("pivot", v), rt.SetPivot(v);
    if (f.Has("size")) f.Vector("size", v), rt.SetSizeDelta(v);
    if (f.Has("pos")) f.Vector("pos", v), rt.SetAnchoredPosition(v);
    if (f.Has("offsetMin")) f.Vector("offsetMin", v), rt.SetOffsetMin(v);
    if (f.Has("offsetMax")) f.Vector("offsetMax", v), rt.SetOffsetMax(v);
    std::vector<float> vals;
    if (f.Floats("rotation", vals)) {
        if (vals.size() == 1) rt.SetRotationZ(vals[0]);
        else if (vals.size() == 3) rt.SetLocalEulerAngles({vals[0], vals[1], vals[2]});
        else f.FailAt("rotation", "degrees about z or [x, y, z] expected");
    }
    // One number scales x and y alike and leaves z at 1: 2 becomes (2, 2, 1).
    if (f.Floats("scale", vals)) {
        if (vals.size() == 1) rt.SetLocalScale({vals[0], vals[0], 1});
        else if (vals.size() == 2) rt.SetLocalScale({vals[0], vals[1], 1});
        else if (vals.size() == 3) rt.SetLocalScale({vals[0], vals[1], vals[2]});
        else f.FailAt("scale", "a number, [x, y] or [x, y, z] expected");
    }
}

// Finds the reader registered for the type and lets it add and fill the component. An unknown type
// fails the whole layout rather than being skipped.
void ReadComponent(LayoutFields& cf, GameObject& o) {
    if (!cf.Has("type")) cf.FailAt("type", "a component needs a \"type\"");
    std::string type;
    cf.String("type", type);
    const ComponentReader* reader = ComponentRegistry::Find(type);
    if (!reader) cf.FailAt("type", "unknown component type \"" + type + "\"");
    bool enabled = true;
    cf.Bool("enabled", enabled);
    // Counted so that "enabled": false can tell whether the reader added anything. If it did not,
    // the last component belongs to something read earlier and must not be switched off.
    size_t before = o.Components().size();
    (*reader)(o, cf);
    if (!enabled && o.Components().size() > before) o.Components().back()->SetEnabled(false);
}

// Declared ahead because ReadChild and ReadNode call each other down the tree.
void ReadNode(LayoutFields& f, GameObject& o, int depth);

// Makes the child either as a clone of another layout or as an empty object, then lets ReadNode
// apply the same JSON object to it. Keys written beside "prefab" thus override what the nested
// layout set, and its components and children are read onto the clone.
void ReadChild(LayoutFields& cf, GameObject& parent, int depth) {
    LayoutSession& session = *cf.Build().session;
    GameObject* child = nullptr;
    if (cf.Has("prefab")) {
        std::string path;
        cf.String("prefab", path);
        std::string error;
        // The local pointer keeps the template alive until the clone below is made; on a worker it
        // may be the only owner.
        auto nested = session.loader->LoadNested(session, path, error);
        if (!nested) cf.FailAt("prefab", error);
        // Cloned into the session's world, not the context's, so that a worker stays inside its
        // staging world.
        child = &session.world->Clone(nested->Root(), &parent);
    } else {
        std::string name;
        if (cf.Has("name")) cf.String("name", name);
        // Only a new object must be named here; a clone already carries the name of its template's
        // root.
        if (name.empty()) cf.FailAt("name", "an object needs a name");
        child = &parent.CreateChild(name);
    }
    ReadNode(cf, *child, depth + 1);
}

// Each value starts from what the object already has and is written back, so a missing key changes
// nothing. This is what lets one function serve both fresh objects and clones.
void ReadNode(LayoutFields& f, GameObject& o, int depth) {
    // The root is at depth 0, so depth 64 still passes and 65 fails. The count starts again in
    // each nested layout, whose own limit is in Read.
    if (depth > 64) f.Fail(f.Pointer(), "objects nested too deep");
    std::string ignored;
    // Read and dropped: ReadChild has already acted on it, and ParseIn refuses it at the root.
    f.String("prefab", ignored);
    std::string name = o.Name();
    f.String("name", name);
    if (name.empty()) f.FailAt("name", "an object needs a name");
    if (name.find('/') != std::string::npos) f.FailAt("name", "a name cannot hold '/'");
    o.SetName(name);
    bool active = o.ActiveSelf();
    f.Bool("active", active);
    o.SetActive(active);
    int layer = o.Layer();
    f.Int("layer", layer);
    o.SetLayer(layer);
    f.Nested("rect", [&o](LayoutFields& rf) { ReadRect(rf, o); });
    f.List("components", [&o](LayoutFields& cf, size_t) { ReadComponent(cf, o); });
    f.List("children", [&o, depth](LayoutFields& cf, size_t) { ReadChild(cf, o, depth); });
}

}  // namespace

// ---- worker threads

// A layout read on a worker: its own world to build in, what it built or why not, and the lines
// it logged, until the main thread takes it.
struct PrefabLoader::Job {
    std::string path;
    std::unique_ptr<World> world = std::make_unique<World>(World::Staging{});
    std::shared_ptr<Prefab> prefab;
    // Templates of the scene's world that the worker cloned from. They travel with the job so that
    // the last reference cannot be dropped on the worker; HandOver or the loader's destructor lets
    // go of them.
    std::vector<std::shared_ptr<const Prefab>> kept;
    std::string error;
    std::vector<LogHold::Line> log;
    // Guards done alone. The worker writes the other results before Finish and the main thread
    // reads them after Wait, and taking this lock on both sides puts them in that order.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    // Returns at once if the job has finished already; the predicate also covers spurious
    // wake-ups.
    void Wait() {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done; });
    }
    void Finish() {
        {
            // Set under the lock, or a waiter could test the flag, miss the notification and then
            // sleep for good.
            std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_all();
    }
};

// A fixed set of threads taking jobs from one queue, first in, first out. Jobs may finish in
// another order; LoadAsync restores it on the main thread.
class PrefabLoader::Workers {
public:
    Workers(PrefabLoader& loader, size_t count) : loader_(loader) {
        for (size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
    }
    // Waits for the layouts being read at the moment. Run tests stop_ before the queue, so jobs
    // not yet begun are left unread.
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    void Submit(std::shared_ptr<Job> job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }
    size_t Count() const { return threads_.size(); }

private:
    void Run() {
        WorkerThread worker;
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                // Only the taking is done under the lock; the long read below runs outside it, so
                // other threads can fetch jobs meanwhile.
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            // Holds back what is logged during the read. HandOver replays it on the main thread,
            // and only if this result is the one used.
            LogHold hold;
            World::HandleScope handles(*job->world);
            LayoutSession session;
            session.world = job->world.get();
            session.store = loader_.store_;
            session.loader = &loader_;
            session.onWorker = true;
            // ParseIn turns faulty layouts into an error text itself. Anything else must be caught
            // here, since an exception leaving a thread's function ends the process.
            try {
                job->prefab = loader_.Read(session, job->path, job->error);
            } catch (const std::exception& e) {
                job->prefab.reset();
                job->error = job->path + ": " + e.what();
            }
            // All results are stored before Finish, because from then on the main thread may read
            // and clear them.
            job->kept = std::move(session.kept);
            job->log = hold.Take();
            job->Finish();
        }
    }

    PrefabLoader& loader_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stop_ = false;
    // Declared last so that the mutex, condition, queue and flag exist before the first thread
    // runs and uses them.
    std::vector<std::thread> threads_;
};

namespace {

size_t WorkersWanted() {
    // A few: the warm-up reads some twenty layouts at once, and the machine is shared with the
    // frame being drawn meanwhile.
    const unsigned cores = std::thread::hardware_concurrency();
    // One core is left to the main thread: 4 cores give 3 workers, 16 give the limit of 4. One
    // core, or 0 when the count is unknown, still gives 1.
    return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
}

}  // namespace

// ---- the loader

PrefabLoader::PrefabLoader()
    : world_(&Context::Current().Get<World>()), store_(&Context::Current().Get<AssetStore>()) {}

// The workers are joined first, since they use the store, the cache and the jobs; after that
// nothing else writes to a job.
PrefabLoader::~PrefabLoader() {
    workers_.reset();
    prefetched_.clear();
    // Loads never handed over: what they hold goes now, while the world and the store live.
    std::lock_guard lock(jobsMutex_);
    // A job can still be held by a callback LoadAsync posted. The templates and the built tree are
    // released before the staging world the tree lives in.
    for (auto& weak : jobs_) {
        if (auto job = weak.lock()) {
            job->kept.clear();
            job->prefab.reset();
            job->world.reset();
        }
    }
}

std::vector<std::string> PrefabLoader::ComponentTypes() { return ComponentRegistry::Types(); }

size_t PrefabLoader::WorkerCount() const { return workers_ ? workers_->Count() : 0; }

// Builds straight into the scene's world on the calling thread. The result is not put in the
// cache, so a later Load of the same name does not find it.
std::shared_ptr<const Prefab> PrefabLoader::Parse(const std::string& text, const std::string& file, std::string& error) {
    LayoutSession session;
    session.world = world_;
    session.store = store_;
    session.loader = this;
    return ParseIn(session, text, file, error);
}

// Builds the whole tree, then resolves its references. On failure the error reads file, JSON
// pointer, message, and the half-built tree goes with the local pointer.
std::shared_ptr<Prefab> PrefabLoader::ParseIn(LayoutSession& session, const std::string& text, const std::string& file,
                                              std::string& error) {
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
    // The root is named after the file up to its first dot: "ui/Shop.view.json" gives "Shop". A
    // path without a slash works too, as npos + 1 is 0. A "name" key in the root object replaces
    // this.
    std::string stem = file.substr(file.find_last_of('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    prefab->root_ = session.world->CreateTemplate(stem.empty() ? "Root" : stem);
    LayoutBuild b;
    b.file = file;
    b.session = &session;
    try {
        if (!j.is_object()) throw LayoutError{"/", "a layout is a JSON object"};
        if (j.contains("prefab")) throw LayoutError{"/prefab", "the root cannot be a nested layout"};
        LayoutFields root(b, j, "");
        ReadNode(root, *prefab->root_, 0);
        root.Done();
        // References wait until the tree is complete, so a component may point to an object that
        // comes later in the file. An empty path or "." means the root.
        for (LayoutBuild::Ref& r : b.refs) {
            GameObject* target = r.path.empty() || r.path == "." ? prefab->root_.get() : prefab->root_->Find(r.path);
            if (!target) throw LayoutError{r.pointer, "no object at \"" + r.path + "\""};
            // The setter answers with a text when the object does not suit it, and an empty one
            // when all went well.
            std::string problem = r.set(target);
            if (!problem.empty()) throw LayoutError{r.pointer, "\"" + r.path + "\": " + problem};
        }
    } catch (const LayoutError& f) {
        error = file + ": " + f.pointer + ": " + f.message;
        return nullptr;
    } catch (const json::exception& e) {
        error = file + ": " + e.what();
        return nullptr;
    }
    return prefab;
}

// session.nesting holds the layouts now being read, outermost first. A layout that includes
// itself, directly or through others, meets its own path there and fails instead of recursing
// without end.
std::shared_ptr<Prefab> PrefabLoader::Read(LayoutSession& session, const std::string& path, std::string& error) {
    std::vector<std::string>& nesting = session.nesting;
    if (std::find(nesting.begin(), nesting.end(), path) != nesting.end()) {
        error = path + ": includes itself";
        return nullptr;
    }
    // Seventeen layouts may be open at once; the next one inside them is refused.
    if (nesting.size() > 16) {
        error = path + ": layouts nested too deep";
        return nullptr;
    }
    auto bytes = session.store->Source().Read(path);
    if (!bytes) {
        error = path + ": layout not found";
        return nullptr;
    }
    nesting.push_back(path);
    auto p = ParseIn(session, std::string(bytes->begin(), bytes->end()), path, error);
    nesting.pop_back();
    return p;
}

// The cache holds weak pointers, so it keeps no template alive; null means never loaded or already
// released. Locked because workers look here too.
std::shared_ptr<const Prefab> PrefabLoader::Cached(const std::string& path) {
    std::lock_guard lock(cacheMutex_);
    auto it = cache_.find(path);
    return it == cache_.end() ? nullptr : it->second.lock();
}

void PrefabLoader::Remember(const std::string& path, const std::shared_ptr<const Prefab>& prefab) {
    std::lock_guard lock(cacheMutex_);
    cache_[path] = prefab;
}

// Nested layouts go through the cache like top-level ones, so one used in many places is read once
// on the main thread as long as somebody holds it.
std::shared_ptr<const Prefab> PrefabLoader::LoadNested(LayoutSession& session, const std::string& path, std::string& error) {
    if (auto live = Cached(path)) {
        // A worker must not be the one to let go of a template of the scene's world.
        if (session.onWorker) session.kept.push_back(live);
        return live;
    }
    std::shared_ptr<const Prefab> p = Read(session, path, error);
    // Built in a staging world it is cloned and dropped; only the scene's world's are shared.
    if (p && !session.onWorker) Remember(path, p);
    return p;
}

// Tries a live template, then a prefetched job, which it waits for, and only then reads on this
// thread. HandOver logs a failed job's error itself, so that branch only passes the text on.
std::shared_ptr<const Prefab> PrefabLoader::Load(const std::string& path, std::string* errorOut) {
    if (auto live = Cached(path)) return live;
    if (std::shared_ptr<Job> job = TakePrefetched(path)) {
        std::shared_ptr<const Prefab> p = HandOver(*job);
        if (!p && errorOut) *errorOut = job->error;
        return p;
    }
    LayoutSession session;
    session.world = world_;
    session.store = store_;
    session.loader = this;
    std::string error;
    std::shared_ptr<const Prefab> p = Read(session, path, error);
    if (!p) {
        Log::Error(error);
        if (errorOut) *errorOut = error;
        return nullptr;
    }
    Remember(path, p);
    return p;
}

// The pool is made with the first job, so a program that loads only synchronously starts no
// threads.
std::shared_ptr<PrefabLoader::Job> PrefabLoader::Start(const std::string& path) {
    if (!workers_) {
        // What the workers share is set up here, on the main thread, before the first starts.
        Sprite::PrepareDecoding();
        ComponentRegistry::Types();
        workers_ = std::make_unique<Workers>(*this, WorkersWanted());
    }
    auto job = std::make_shared<Job>();
    job->path = path;
    {
        std::lock_guard lock(jobsMutex_);
        // Jobs are tracked weakly for the destructor's sake; dropping the expired ones at each
        // start keeps the list from growing.
        std::erase_if(jobs_, [](const std::weak_ptr<Job>& j) { return j.expired(); });
        jobs_.push_back(job);
    }
    workers_->Submit(job);
    return job;
}

// A prefetched job is handed out once. prefetched_ and workers_ have no lock, so Load, Prefetch
// and LoadAsync must all be called from the main thread.
std::shared_ptr<PrefabLoader::Job> PrefabLoader::TakePrefetched(const std::string& path) {
    auto it = prefetched_.find(path);
    if (it == prefetched_.end()) return nullptr;
    std::shared_ptr<Job> job = std::move(it->second);
    prefetched_.erase(it);
    return job;
}

// Does nothing for a layout that is live or already on its way. The result stays in prefetched_
// until Load or LoadAsync takes it, and a failure is logged only then.
void PrefabLoader::Prefetch(const std::string& path) {
    if (Cached(path) || prefetched_.count(path)) return;
    prefetched_[path] = Start(path);
}

void PrefabLoader::LoadAsync(const std::string& path, Done done) {
    std::shared_ptr<Job> job = TakePrefetched(path);
    if (!job) job = Start(path);
    // Posted now, so loads started together are handed over in the order they were started.
    Context::Current().MainThread().Post([this, job, done = std::move(done)] {
        // Waits if the worker is not done yet, so the main thread can pause here. A failed load
        // calls done with null.
        std::shared_ptr<const Prefab> prefab = HandOver(*job);
        if (done) done(std::move(prefab));
    });
}

// Brings a worker's result into the scene's world; main thread only. A live template of the same
// path wins, and then the job's tree and its log lines are dropped.
std::shared_ptr<const Prefab> PrefabLoader::HandOver(Job& job) {
    job.Wait();
    std::shared_ptr<Prefab> built = std::move(job.prefab);
    job.kept.clear();
    // Read meanwhile on the main thread: that one stays the only one, as a load now would find it.
    if (auto live = Cached(job.path)) return live;
    LogHold::Replay(job.log);
    if (!built) {
        Log::Error(job.error);
        return nullptr;
    }
    // The tree must move to the scene's world before the staging world it was built in is
    // destroyed below.
    world_->Adopt(*built->root_);
    job.world.reset();
    Remember(job.path, built);
    return built;
}

// The template is held only during the call. If nobody else holds it, the next call reads the file
// again, so callers that instantiate often should keep what Load returns.
GameObject* PrefabLoader::Instantiate(const std::string& path, GameObject* parent) {
    auto p = Load(path);
    return p ? &p->Instantiate(parent) : nullptr;
}

}  // namespace engine
