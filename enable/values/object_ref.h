#pragma once

#include <utility>

namespace enable {

class Dispatch;

namespace detail {
// Take and give back one counted reference (automation/dispatch.cpp).
void Retain(Dispatch* object) noexcept;
void Release(Dispatch* object) noexcept;
}  // namespace detail

// A counted reference to an automation object; empty means Nothing. Copying takes a reference,
// destruction gives it back, and the object is deleted with its last reference.
class ObjectRef {
public:
    ObjectRef() = default;
    // Takes a new reference on object (may be null).
    explicit ObjectRef(Dispatch* object) noexcept : m_object(object) {
        if (m_object) detail::Retain(m_object);
    }
    // Takes over the reference the caller holds, without counting another.
    static ObjectRef Adopt(Dispatch* object) noexcept {
        ObjectRef ref;
        ref.m_object = object;
        return ref;
    }
    ObjectRef(const ObjectRef& other) noexcept : ObjectRef(other.m_object) {}
    ObjectRef(ObjectRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ObjectRef& operator=(ObjectRef other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~ObjectRef() {
        if (m_object) detail::Release(m_object);
    }

    Dispatch* Get() const { return m_object; }
    Dispatch* operator->() const { return m_object; }
    Dispatch& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // Gives up the reference to the caller.
    Dispatch* Detach() noexcept { return std::exchange(m_object, nullptr); }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        return a.m_object == b.m_object;
    }

private:
    Dispatch* m_object = nullptr;
};

}  // namespace enable
