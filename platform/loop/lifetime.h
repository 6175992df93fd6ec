#pragma once

#include <memory>
#include <utility>

namespace platform {

/// The owner of callbacks. Every timer, transition, per-frame callback and completion is registered
/// with a lifetime and is never called once that has ended, so a callback may capture whatever
/// lives as long as its owner. A lifetime ends when it is destroyed, at the latest.
class Lifetime {
public:
    /// Tells whether a lifetime still lasts, without prolonging it.
    class Watch {
    public:
        Watch() = default;
        bool isAlive() const { return !token.expired(); }

    private:
        friend class Lifetime;
        explicit Watch(std::weak_ptr<void> token) : token(std::move(token)) {}
        std::weak_ptr<void> token;
    };

    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    /// Cancels everything that was or will be registered.
    void end() { token.reset(); }

    /// Cancels everything registered so far and takes new registrations.
    void restart() { token = std::make_shared<char>(); }

    bool isAlive() const { return token != nullptr; }
    Watch watch() const { return Watch(token); }

    /// Wraps a callback so that calling it does nothing once this lifetime has ended.
    template <typename Callback>
    auto guard(Callback callback) const
    {
        return [watch = watch(), callback = std::move(callback)](auto&&... arguments) {
            if (watch.isAlive())
                callback(std::forward<decltype(arguments)>(arguments)...);
        };
    }

private:
    std::shared_ptr<void> token = std::make_shared<char>();
};

} // namespace platform
