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

// Two-phase creation shared by engine types: construct, run init, autorelease or destroy.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    if (object->init()) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

// Two-phase creation with an init that takes arguments, so every `createWithX` is one line:
//   return engine::createWithInit<Sprite>([&](Sprite& s) { return s.initWithFile(path); });
template <class T, class Init>
requires std::is_invocable_r_v<bool, Init, T&> T* createWithInit(Init&& init) {
    T* object = new T();
    if (std::forward<Init>(init)(*object)) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

}  // namespace engine
