#pragma once

#include "platform/loop/lifetime.h"

#include <concepts>
#include <stdexcept>

namespace platform {

/// The way to keep a display object beyond the current event: a handle reads as empty from the moment
/// its object is removed. A plain reference stays valid until the current event is over.
template <typename Object>
class Handle {
public:
    Handle() = default;
    Handle(Object& object) : object(&object), watch(object.lifetime().watch()) {}

    Object* get() const { return watch.isAlive() ? object : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    /// Using an empty handle is an error that reaches the unhandled-error hook; it is never a crash.
    Object& operator*() const
    {
        if (!get())
            throw std::logic_error("a removed display object was used");
        return *object;
    }
    Object* operator->() const { return &**this; }

    /// Removes the object, if it is still there.
    void remove() const
    {
        if (get())
            object->removeSelf();
    }

private:
    Object* object = nullptr;
    Lifetime::Watch watch;
};

} // namespace platform
