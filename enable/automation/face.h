#pragma once

#include <type_traits>

#include "enable/automation/dispatch.h"
#include "enable/values/variant.h"

namespace enable {

// The automation face of a host object T that scripts may hold longer than its owner keeps T:
// T stays an ordinary C++ object (no count), and T::AutomationClass() is the table its members
// are reached through. When T goes, the face is detached; a script still holding the face then
// reads the class's detached values (Nothing for objects, DetachedNumber for numbers, "" and
// False) and its writes do nothing.
template <class T>
class Face final : public Dispatch {
public:
    explicit Face(T& target) : Dispatch(T::AutomationClass()), m_target(&target) {}

    // The object, or null once detached.
    T* Target() const { return m_target; }
    void Detach() { m_target = nullptr; }

private:
    T* m_target;
};

// Kept by T (as a member) to hand out its one face and to detach it when T is destroyed.
template <class T>
class FaceHolder {
public:
    explicit FaceHolder(T& owner) : m_owner(owner) {}
    ~FaceHolder() {
        if (m_face) static_cast<Face<T>*>(m_face.Get())->Detach();
    }
    FaceHolder(const FaceHolder&) = delete;
    FaceHolder& operator=(const FaceHolder&) = delete;

    // The face, made on first use; the same object every time.
    ObjectRef Get() {
        if (!m_face) m_face = MakeObject<Face<T>>(m_owner);
        return m_face;
    }

private:
    T& m_owner;
    ObjectRef m_face;
};

// The host object behind an automation object when it is of class T: T itself for a Dispatch
// class, the face's target otherwise. Null for Nothing, for an object of another class and for
// a detached face; the object is told by its class table, so nothing foreign is ever cast.
template <class T>
T* AutomationCast(Dispatch* object) {
    if (!object || &object->Class() != &T::AutomationClass()) return nullptr;
    if constexpr (std::is_base_of_v<Dispatch, T>) {
        return static_cast<T*>(object);
    } else {
        return static_cast<Face<T>*>(object)->Target();
    }
}

// As above for a value (read through a reference): null unless it holds such an object.
template <class T>
T* AutomationCast(const Variant& value) {
    const Variant& v = value.Deref();
    return v.IsObject() ? AutomationCast<T>(v.AsObject()) : nullptr;
}

template <class T>
T* AutomationCast(const ObjectRef& object) {
    return AutomationCast<T>(object.Get());
}

}  // namespace enable
