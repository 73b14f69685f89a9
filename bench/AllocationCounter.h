#pragma once

#include <cstddef>

namespace brimful::bench {

// Counts heap allocations made through operator new while a scope is alive.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    std::size_t Count() const;

private:
    std::size_t m_Start;
};

} // namespace brimful::bench
