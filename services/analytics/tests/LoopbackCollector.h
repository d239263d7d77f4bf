/*
 * The constructor starts a cpp-httplib server on its own thread and returns once it is running, so
 * Url can be used at once. The handler and the test's thread share the queued failures, the stall
 * settings and the stored batches under one mutex, and a condition variable announces arrivals and
 * Release. The destructor releases stalls, stops the server, then joins the thread.
 */
#pragma once
// A collector on loopback (cpp-httplib): keeps every POSTed batch and can be told to answer
// with an error status or to stall before answering.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

class LoopbackCollector {
  public:
    struct Batch {
        std::string body;
        std::string stream;
        std::string authorization;
        // 0 marks a stalled request; otherwise this is the status sent back.
        int answered = 200;
        std::vector<nlohmann::ordered_json> events;
    };

    LoopbackCollector() {
        server_.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
            Batch batch;
            batch.body = req.body;
            batch.stream = req.get_header_value("X-Analytics-Stream");
            batch.authorization = req.get_header_value("Authorization");
            size_t start = 0;
            // A body of {}, an empty line and {} gives two events: the newlines are at 2 and 3,
            // the piece starting at 3 is empty and skipped, and the last runs from 4 to the end at
            // 6 without a closing newline.
            while (start < req.body.size()) {
                size_t end = req.body.find('\n', start);
                if (end == std::string::npos) end = req.body.size();
                if (end > start) batch.events.push_back(nlohmann::ordered_json::parse(req.body.substr(start, end - start)));
                start = end + 1;
            }
            int status = 200;
            double stall = 0;
            {
                std::lock_guard lock(mutex_);
                // One request can use up both a queued status and a stall; the status then goes
                // out after the stall.
                if (!failures_.empty()) {
                    status = failures_.front();
                    failures_.erase(failures_.begin());
                }
                if (stalls_ > 0) {
                    --stalls_;
                    stall = stallSeconds_;
                }
                batch.answered = stall > 0 ? 0 : status;
                batches_.push_back(batch);
            }
            // Announced before the stall, so a test can see the batch while its sender is still
            // waiting.
            changed_.notify_all();
            if (stall > 0) {
                std::unique_lock lock(mutex_);
                // Other arrivals notify the same condition, so the predicate keeps the stall going
                // until Release or its time is up.
                changed_.wait_for(lock, std::chrono::duration<double>(stall), [this] { return released_; });
            }
            res.status = status;
            res.set_content("ok", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackCollector() {
        // Stalled handlers must be let go first, or shutting down would wait out their stalls.
        Release();
        server_.stop();
        thread_.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // The next requests answer these statuses, one each.
    void FailWith(std::vector<int> statuses) {
        std::lock_guard lock(mutex_);
        failures_ = std::move(statuses);
    }
    // The next `count` requests get no answer for `seconds` (or until Release).
    void Stall(int count, double seconds) {
        std::lock_guard lock(mutex_);
        stalls_ = count;
        stallSeconds_ = seconds;
    }
    // released_ is not reset, so later stalls end at once too, though their batches still record
    // 0.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    std::vector<Batch> Batches() {
        std::lock_guard lock(mutex_);
        return batches_;
    }
    // Every event received, duplicates included, in arrival order.
    std::vector<nlohmann::ordered_json> Events() {
        std::vector<nlohmann::ordered_json> all;
        for (const Batch& b : Batches()) all.insert(all.end(), b.events.begin(), b.events.end());
        return all;
    }
    // Waits until pred holds (checked on every arrival) or a generous limit passes.
    bool WaitUntil(const std::function<bool()>& pred, double seconds = 30) {
        std::unique_lock lock(mutex_);
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        while (true) {
            // pred runs unlocked because it may call Batches or Events, which take this
            // non-recursive mutex.
            lock.unlock();
            if (pred()) return true;
            lock.lock();
            // An arrival while pred runs unlocked wakes nobody here, so each sleep is capped at 50
            // ms before pred is asked again.
            if (changed_.wait_until(lock, std::min<std::chrono::steady_clock::time_point>(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(50))) ==
                    std::cv_status::timeout &&
                std::chrono::steady_clock::now() >= deadline) {
                lock.unlock();
                return pred();
            }
        }
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Batch> batches_;
    std::vector<int> failures_;
    int stalls_ = 0;
    double stallSeconds_ = 0;
    bool released_ = false;
};
