#pragma once
// Whether this build runs under AddressSanitizer (GCC says so with a macro,
// clang through __has_feature). The memory pools then leave every block to
// the general allocator, so that a use after free is still caught.

namespace tamrin {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace tamrin
