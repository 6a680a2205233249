#pragma once
// A listener's place on a source (the stage's window events, the input's
// typed events), held by whoever listens. The listener stays until the
// subscription is destroyed, cancelled or replaced; a subscription that
// outlives its source does nothing at its end. Move-only.
//
//   platform::Subscription s = stage->listen(Stage::RESIZE, [](const Value&) { ... });
//   s.cancel();   // or let it go out of scope

#include <functional>
#include <utility>

namespace platform {

class Subscription {
public:
    Subscription() = default;
    // `end` removes the listener; it is called once, at the end.
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription&& o) noexcept : end_(std::exchange(o.end_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            cancel();
            end_ = std::exchange(o.end_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel() {
        if (auto end = std::exchange(end_, nullptr)) end();
    }
    bool active() const { return static_cast<bool>(end_); }

private:
    std::function<void()> end_;
};

}  // namespace platform
