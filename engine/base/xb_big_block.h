#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

// Memory for large working arrays (a sort's keys, a file's cached pages). Such an array is
// mapped on its own, aligned to a huge page, so that the kernel can back it with huge pages:
// faulting in fresh 4 KiB pages one at a time costs more than the work done in them.
namespace xbmem {

constexpr size_t kHugePageBytes = size_t{2} << 20;

// `bytes` rounded up to whole huge pages, mapped and aligned to one; with `hugePages` the
// kernel is asked to back it with them. nullptr when no memory is to be had.
void* MapBlock(size_t bytes, bool hugePages);
// Gives back what MapBlock gave for the same `bytes`.
void UnmapBlock(void* block, size_t bytes);

// Small arrays that many of live long and are read at random (the keys of decoded index
// nodes): carved from huge-page blocks, so that going from one to another seldom misses the
// address cache. A freed array is kept for the next one of its size class; once no array is
// in use, every block but the newest goes back to the system. Sizes past kPoolMostBytes come
// from the heap.
constexpr size_t kPoolMostBytes = size_t{32} << 10;
void* PoolAllocate(size_t bytes);
void PoolFree(void* p, size_t bytes) noexcept;

}  // namespace xbmem

// An allocator for vectors that may grow large: from a huge page up they get a block of their
// own, below it the heap. Elements it constructs without a value are left uninitialised, so
// that growing a byte array does not write zeros first.
template <class T>
class XbBigAllocator {
  public:
    using value_type = T;

    XbBigAllocator() = default;
    template <class U>
    XbBigAllocator(const XbBigAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < xbmem::kHugePageBytes) return static_cast<T*>(::operator new(bytes));
        void* block = xbmem::MapBlock(bytes, true);
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* p, size_t n) noexcept {
        const size_t bytes = n * sizeof(T);
        if (bytes < xbmem::kHugePageBytes)
            ::operator delete(p);
        else
            xbmem::UnmapBlock(p, bytes);
    }

    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }

    template <class U>
    bool operator==(const XbBigAllocator<U>&) const noexcept {
        return true;
    }
};

// An allocator from the pool above, for vectors of such arrays.
template <class T>
class XbPoolAllocator {
  public:
    using value_type = T;

    XbPoolAllocator() = default;
    template <class U>
    XbPoolAllocator(const XbPoolAllocator<U>&) noexcept {}

    T* allocate(size_t n) { return static_cast<T*>(xbmem::PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { xbmem::PoolFree(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const XbPoolAllocator<U>&) const noexcept {
        return true;
    }
};

// A byte array of a fixed size, from the same memory as XbBigAllocator; its bytes start
// undefined.
class XbBigBytes {
  public:
    XbBigBytes() = default;
    explicit XbBigBytes(size_t size)
        : bytes_(XbBigAllocator<uint8_t>().allocate(size)), size_(size) {}
    XbBigBytes(XbBigBytes&& other) noexcept
        : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    XbBigBytes& operator=(XbBigBytes&& other) noexcept {
        if (this != &other) {
            reset();
            bytes_ = std::exchange(other.bytes_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~XbBigBytes() { reset(); }

    uint8_t* get() const { return bytes_; }
    size_t size() const { return size_; }
    void reset() {
        if (bytes_ != nullptr) XbBigAllocator<uint8_t>().deallocate(bytes_, size_);
        bytes_ = nullptr;
        size_ = 0;
    }

  private:
    uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
};
