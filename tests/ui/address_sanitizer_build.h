#pragma once

// Defines VELTRANE_ASAN in a build with AddressSanitizer, with clang or gcc.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRANE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELTRANE_ASAN 1
#endif
