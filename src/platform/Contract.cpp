/*
 * Sends a broken rule to one process-wide handler, or to the stderr printer when none is set, then
 * aborts.
 */
#include "platform/Contract.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace brimful {

namespace {
std::atomic<ContractHandler> g_Handler{nullptr};
}

ContractHandler SetContractHandler(ContractHandler handler) {
    return g_Handler.exchange(handler);
}

void PrintContractBreach(const ContractBreach& breach) {
    std::fprintf(stderr, "%s:%d: %s (%s)\n", breach.file, breach.line, breach.message, breach.condition);
}

void BrokenContract(const ContractBreach& breach) {
    // Loaded once, so the null test and the call see the same handler even if another thread swaps
    // it.
    const ContractHandler handler = g_Handler.load();
    if (handler != nullptr)
        handler(breach);
    else
        PrintContractBreach(breach);
    std::abort();
}

} // namespace brimful
