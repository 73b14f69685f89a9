#pragma once

namespace brimful {

// The long plays run at full size in the optimised build and smaller under the sanitizers, where a
// play costs several times as much; every check runs in both.
#ifdef BRIMFUL_SANITIZED
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// The number of plays a test of many plays makes: `full` in the optimised build.
constexpr int LongPlayCount(int full, int sanitized) {
    return kSanitizedBuild ? sanitized : full;
}

} // namespace brimful
