#pragma once
// Reference counting of the graphics objects (displays, surfaces, clippers, 3D devices).
// An object starts with one reference, owned by whoever created it; AddRef and Release answer the
// count after the change, and the object is destroyed when Release brings it to zero.
// Ref<T> is the RAII holder for code that prefers not to count by hand.
#include <cstdint>
#include <utility>

namespace gfx {

class RefCounted_t {
 public:
  RefCounted_t() = default;
  RefCounted_t(const RefCounted_t&) = delete;
  RefCounted_t& operator=(const RefCounted_t&) = delete;

  uint32_t AddRef() { return ++m_refs; }
  uint32_t Release() {
    const uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
  }
  uint32_t RefCount() const { return m_refs; }

 protected:
  virtual ~RefCounted_t() = default;

 private:
  uint32_t m_refs = 1;
};

// Holds one reference. Ref<T>::Adopt takes over a reference the caller already owns (the result of
// a Create call); constructing from a raw pointer adds one.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : m_p(p) { if (m_p) m_p->AddRef(); }  // NOLINT: implicit on purpose
  Ref(const Ref& o) : Ref(o.m_p) {}
  Ref(Ref&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
  ~Ref() { Reset(); }
  Ref& operator=(Ref o) noexcept { std::swap(m_p, o.m_p); return *this; }

  static Ref Adopt(T* p) { Ref r; r.m_p = p; return r; }
  void Reset() { if (m_p) std::exchange(m_p, nullptr)->Release(); }
  // Releases what is held and answers the address a Create call writes its new object to.
  T** Out() { Reset(); return &m_p; }
  T* Detach() { return std::exchange(m_p, nullptr); }

  T* Get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.m_p == b.m_p; }

 private:
  T* m_p = nullptr;
};

}  // namespace gfx
