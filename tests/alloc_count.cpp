// Linked into a copy of KYMO-STA: counts every heap allocation of the run,
// from the program's start to its end, and prints the count as it ends. The
// count is taken in malloc and its kin themselves, which every allocation
// reaches (operator new, the C library's own), however the program was
// compiled and linked.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
}

namespace {
long allocations;

void report() {
    std::printf("allocations %ld\n", allocations);
}
[[maybe_unused]] const int registered = std::atexit(report);
} // namespace

extern "C" {
void *malloc(size_t n) {
    allocations++;
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t size) {
    allocations++;
    return __libc_calloc(n, size);
}
void *realloc(void *p, size_t n) {
    allocations++;
    return __libc_realloc(p, n);
}
void *aligned_alloc(size_t align, size_t n) {
    allocations++;
    return __libc_memalign(align, n);
}
void *memalign(size_t align, size_t n) {
    allocations++;
    return __libc_memalign(align, n);
}
int posix_memalign(void **p, size_t align, size_t n) {
    allocations++;
    *p = __libc_memalign(align, n);
    return *p ? 0 : ENOMEM;
}
}
