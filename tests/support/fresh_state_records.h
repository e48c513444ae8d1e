// The global records of the program that the fresh-state helper keeps, each with its start
// value. The list itself is generated from the headers (fresh_state_gen.py); which records can be
// put back is decided here by type.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class FreshStateRecords {
 public:
  // Keeps x with its present value. Plain data (and arrays of it) is kept as bytes, other
  // copyable objects as a copy. Pointers are left alone: what they point to is owned by the
  // code that set them (the fixtures free and clear them). So are objects that cannot be copied
  // (locks, atomics of non-trivial types) and arrays of unknown size.
  template <class T>
  void Keep(T& x, const char* name) {
    using V = std::remove_cv_t<T>;
    using E = std::remove_cv_t<std::remove_all_extents_t<V>>;
    if constexpr (std::is_array_v<V> && std::extent_v<V> == 0) {
      return;
    } else if constexpr (std::is_pointer_v<E> || std::is_member_pointer_v<E>) {
      return;
    } else if constexpr (std::is_trivially_copyable_v<E> || IsAtomic<E>::value) {
      Bytes b;
      b.name = name;
      b.at = const_cast<unsigned char*>(reinterpret_cast<const volatile unsigned char*>(&x));
      b.start.assign(b.at, b.at + sizeof(T));
      bytes_.push_back(std::move(b));
    } else if constexpr (!std::is_array_v<V> && std::is_copy_assignable_v<V> &&
                         std::is_copy_constructible_v<V>) {
      auto start = std::make_shared<V>(const_cast<V&>(x));
      V* at = const_cast<V*>(&x);
      objects_.push_back({name, [at, start] { *at = *start; }});
    }
  }

  // Every kept record back to its start value.
  void Restore() const;
  // The names of the plain-data records that differ from their start value.
  std::vector<std::string> Changed() const;
  size_t Count() const { return bytes_.size() + objects_.size(); }

 private:
  template <class U>
  struct IsAtomic : std::false_type {};
  template <class U>
  struct IsAtomic<std::atomic<U>> : std::is_trivially_copyable<U> {};

  struct Bytes {
    const char* name = nullptr;
    unsigned char* at = nullptr;
    std::vector<unsigned char> start;
  };
  struct Object {
    const char* name;
    std::function<void()> restore;
  };
  std::vector<Bytes> bytes_;
  std::vector<Object> objects_;
};

// Generated: Keep for every global record the program's headers declare.
void FreshStateListRecords(FreshStateRecords& r);
