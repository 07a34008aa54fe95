#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

// Intrusive reference count shared by every engine object. Objects start with one reference; `create`
// functions hand that reference to the autorelease pool, which drops it at the end of the frame unless
// somebody retained the object meanwhile. Main thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++mReferenceCount; }
    void release() {
        if (--mReferenceCount == 0) delete this;
    }
    Ref* autorelease();
    int getReferenceCount() const { return mReferenceCount; }

    // Number of engine objects alive in the process; tests compare it before and after a scene.
    static long liveObjectCount();

protected:
    Ref();
    virtual ~Ref();

private:
    int mReferenceCount = 1;
};

// Holds one reference to a Ref-derived object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : mPtr(p) {
        if (mPtr) mPtr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.mPtr) {}
    RefPtr(RefPtr&& o) noexcept : mPtr(std::exchange(o.mPtr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr(p).swap(*this);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(mPtr, nullptr)) p->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(mPtr, o.mPtr); }

    T* get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    operator T*() const { return mPtr; }

private:
    T* mPtr = nullptr;
};

// Objects autoreleased during a frame; drained by the director at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void add(Ref* object);
    void drain();
    std::size_t size() const;

private:
    AutoreleasePool() = default;
};

// Hands a new object's first reference to the autorelease pool, for types whose construction cannot
// fail: `return autoreleased(new MoveBy(duration, delta));`.
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// Where two-phase creation constructs; a type with a non-public constructor befriends it
// (`friend struct engine::RefFactory;`).
struct RefFactory {
    template <class T, class... Args>
    static T* construct(Args&&... args) {
        return new T(std::forward<Args>(args)...);
    }
    // Objects whose init failed are destroyed here, so nobody else calls release by hand.
    template <class T>
    static T* finish(T* object, bool initialised) {
        if (initialised) return autoreleased(object);
        object->release();
        return nullptr;
    }
};

// Two-phase creation shared by engine types: construct, run init, autorelease or destroy.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = RefFactory::construct<T>(std::forward<Args>(args)...);
    return RefFactory::finish(object, object->init());
}

// Two-phase creation with an init that takes arguments, so every `createWithX` is one line:
//   return engine::createWithInit<Sprite>([&](Sprite& s) { return s.initWithFile(path); });
template <class T, class Init>
requires std::is_invocable_r_v<bool, Init, T&> T* createWithInit(Init&& init) {
    T* object = RefFactory::construct<T>();
    return RefFactory::finish(object, std::forward<Init>(init)(*object));
}

}  // namespace engine
