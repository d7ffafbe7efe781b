#pragma once
// The application's shared objects (system settings, project store,
// checkpoints, master parser, ...) are made by the shell at start-up and reached
// from every subsystem through this registry, one slot per type. A slot is
// empty (nullptr) until the shell installs its object.
namespace tamrin {

template <class T>
struct AppSingletonSlot {
    static inline T* instance = nullptr;
};

template <class T>
T* appSingleton()
{
    return AppSingletonSlot<T>::instance;
}

template <class T>
void installAppSingleton(T* object)
{
    AppSingletonSlot<T>::instance = object;
}

// Installs object for a scope (tests, tools) and restores the previous one.
template <class T>
class ScopedAppSingleton {
public:
    explicit ScopedAppSingleton(T* object) : previous_(appSingleton<T>()) { installAppSingleton<T>(object); }
    ~ScopedAppSingleton() { installAppSingleton<T>(previous_); }
    ScopedAppSingleton(const ScopedAppSingleton&) = delete;
    ScopedAppSingleton& operator=(const ScopedAppSingleton&) = delete;

private:
    T* previous_;
};

} // namespace tamrin
