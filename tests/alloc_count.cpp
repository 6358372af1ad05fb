// Linked into a copy of KYMO-STA: counts the heap allocations made from the
// program's first key poll on, and prints the count when the program ends.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
int __real__Z5kbhitv();
}

namespace {
bool counting;
long allocations;

void report() {
    std::printf("allocations %ld\n", allocations);
}
[[maybe_unused]] const int registered = std::atexit(report);
} // namespace

extern "C" {
void *malloc(size_t n) {
    allocations += counting;
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t size) {
    allocations += counting;
    return __libc_calloc(n, size);
}
void *realloc(void *p, size_t n) {
    allocations += counting;
    return __libc_realloc(p, n);
}
void *aligned_alloc(size_t align, size_t n) {
    allocations += counting;
    return __libc_memalign(align, n);
}
int __wrap__Z5kbhitv() {
    counting = true;
    return __real__Z5kbhitv();
}
}
