#pragma once

#include <cstdio>
#include <cstdlib>

// A rule the calling code must keep (not a fault of content or of the device): checked in debug
// builds, where breaking it stops the program with the rule that was broken.
#ifdef NDEBUG
#define BRIMFUL_EXPECT(condition, message) static_cast<void>(0)
#else
#define BRIMFUL_EXPECT(condition, message)                                                                   \
    ((condition) ? static_cast<void>(0) : ::brimful::BrokenContract(#condition, message, __FILE__, __LINE__))
#endif

namespace brimful {

[[noreturn]] inline void BrokenContract(const char* condition, const char* message, const char* file,
                                        int line) {
    std::fprintf(stderr, "%s:%d: %s (%s)\n", file, line, message, condition);
    std::abort();
}

} // namespace brimful
