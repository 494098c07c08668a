#pragma once
// Which sanitizer the test program is built with, whatever the compiler: gcc defines __SANITIZE_ADDRESS__
// and __SANITIZE_THREAD__, clang answers __has_feature instead. Tests that cannot run under one (an
// address-space limit that the sanitizer's own reservations exceed, a descriptor closed under a wait on
// purpose) are left out there.
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define VELMORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_THREAD_SANITIZER 1
#endif
#endif
