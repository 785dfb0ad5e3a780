/*
 * Copies a caller's bytes so that they end exactly where a page that cannot be touched begins. The
 * constructor sizes a mapping of whole data pages plus one guard page, protects the last page and
 * copies the bytes right before it. data() recomputes that start from the same numbers, and the
 * destructor releases the whole mapping. When the allocation fails, ok() is false and nothing is
 * copied.
 */
#ifndef SELVAR_TESTS_GUARDEDBYTES_H
#define SELVAR_TESTS_GUARDEDBYTES_H

#include <cstddef>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

// Bytes placed at the very end of a readable page, followed by a page that
// cannot be read: any read past them faults at once, with or without the
// sanitizers.
class GuardedBytes {
public:
  GuardedBytes(const void* bytes, size_t length) : size(length) {
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    page = info.dwPageSize;
#else
    page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
    // Whole pages for the bytes, plus one for the guard: with 4096-byte pages, 5000 bytes take 2
    // data pages and 3 pages in all.
    pages = (length + page - 1) / page + 1;
#ifdef _WIN32
    base = static_cast<unsigned char*>(VirtualAlloc(nullptr, pages * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    DWORD old = 0;
    if (base) VirtualProtect(base + (pages - 1) * page, page, PAGE_NOACCESS, &old);
#else
    void* mapped = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base = mapped == MAP_FAILED ? nullptr : static_cast<unsigned char*>(mapped);
    if (base) mprotect(base + (pages - 1) * page, page, PROT_NONE);
#endif
    if (base) std::memcpy(data(), bytes, length);
  }
  ~GuardedBytes() {
    if (!base) return;
#ifdef _WIN32
    VirtualFree(base, 0, MEM_RELEASE);
#else
    munmap(base, pages * page);
#endif
  }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  bool ok() const { return base != nullptr; }
  unsigned char* data() const { return base + (pages - 1) * page - size; }
  size_t length() const { return size; }

private:
  size_t size;
  size_t page = 0;
  size_t pages = 0;
  unsigned char* base = nullptr;
};

#endif
