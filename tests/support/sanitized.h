// Whether this build runs under AddressSanitizer, whose allocator never
// returns null and needs more address space than a tight limit leaves, so
// that the tests of memory running out cannot run there. GCC says
// __SANITIZE_ADDRESS__, clang __has_feature(address_sanitizer).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define DRV_TESTASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRV_TESTASAN 1
#endif
#endif

#if defined(DRV_TESTASAN)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
