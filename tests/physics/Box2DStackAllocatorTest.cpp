// Box2D's per-step stack allocator hands out 8-aligned blocks whatever sizes came before, and gives
// back exactly what it took, so an island solve's arrays of pointers after 12-byte velocities start
// aligned.
#include <box2d/b2_stack_allocator.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct AllocationCase {
    const char* name;
    std::vector<int32> sizes;
};

class StackAllocatorBlocks : public testing::TestWithParam<AllocationCase> {};

bool IsEightAligned(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 8 == 0;
}

TEST_P(StackAllocatorBlocks, StartEightAlignedAndAreGivenBackWhole) {
    const auto allocator = std::make_unique<b2StackAllocator>();
    std::vector<void*> blocks;
    for (const int32 size : GetParam().sizes) {
        blocks.push_back(allocator->Allocate(size));
        EXPECT_TRUE(IsEightAligned(blocks.back())) << "block " << blocks.size() << " of " << size << " bytes";
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) allocator->Free(*it);

    // Everything given back: the first block lands where it did, and the others are aligned again.
    std::vector<void*> again;
    for (const int32 size : GetParam().sizes) {
        again.push_back(allocator->Allocate(size));
        EXPECT_TRUE(IsEightAligned(again.back()))
            << "again, block " << again.size() << " of " << size << " bytes";
    }
    EXPECT_EQ(again.front(), blocks.front());
    for (auto it = again.rbegin(); it != again.rend(); ++it) allocator->Free(*it);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StackAllocatorBlocks,
                         testing::Values(AllocationCase{"VelocitiesThenPointers",
                                                        {8 * 100, 12 * 100 + 12, 8 * 100}},
                                         AllocationCase{"OddSizes", {1, 3, 5, 12, 8}},
                                         AllocationCase{"PastTheBufferInBetween", {12, 200 * 1024, 8}},
                                         AllocationCase{"FillingTheBufferExactly", {b2_stackSize - 4, 8}}),
                         [](const testing::TestParamInfo<AllocationCase>& info) { return info.param.name; });

} // namespace
