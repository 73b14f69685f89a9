#pragma once

// A rule the calling code must keep (not a fault of content or of the device), stated where a caller
// could break it: BRIMFUL_EXPECT(pool != nullptr, "a spawn needs the scene's pool"). Checked in every
// build without NDEBUG (asan, dev) and in one that defines BRIMFUL_CHECK_CONTRACTS (the ci build, through
// the BRIMFUL_CONTRACTS option); the release and web builds leave it out, condition and all.
// BRIMFUL_CHECKS_CONTRACTS is 1 where rules are checked, for code (tests) that depends on it.
//
// Two ways to replace what a broken rule does, as Box2D's b2Assert and ImGui's IM_ASSERT allow:
//   - at build time, define BRIMFUL_EXPECT(condition, message) before this header is included (a
//     compile definition or a forced include), and this header leaves it alone;
//   - at run time, SetContractHandler installs a handler (a test's that throws, a tool's that logs
//     more); the default prints the rule, its place and the condition, and aborts.
// A handler that returns does not let the program go on: the program aborts after it.
#if !defined(NDEBUG) || defined(BRIMFUL_CHECK_CONTRACTS)
#define BRIMFUL_CHECKS_CONTRACTS 1
#else
#define BRIMFUL_CHECKS_CONTRACTS 0
#endif

#ifndef BRIMFUL_EXPECT
#if !BRIMFUL_CHECKS_CONTRACTS
#define BRIMFUL_EXPECT(condition, message) static_cast<void>(0)
#else
#define BRIMFUL_EXPECT(condition, message)                                                                   \
    ((condition) ? static_cast<void>(0)                                                                      \
                 : ::brimful::BrokenContract({#condition, message, __FILE__, __LINE__}))
#endif
#endif

namespace brimful {

// What BRIMFUL_EXPECT saw: the condition as written, the rule, and where.
struct ContractBreach {
    const char* condition;
    const char* message;
    const char* file;
    int line;
};

using ContractHandler = void (*)(const ContractBreach& breach);

// Installs the handler a broken rule calls (nullptr: the default) and returns the one it replaces.
ContractHandler SetContractHandler(ContractHandler handler);

// Prints the breach on standard error as "file:line: message (condition)".
void PrintContractBreach(const ContractBreach& breach);

// Calls the installed handler, then aborts.
[[noreturn]] void BrokenContract(const ContractBreach& breach);

} // namespace brimful
