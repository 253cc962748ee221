/*
 * Checks how MachineData builds its role list, shuffles it and draws from it, and how roles map to
 * their names and back. The tests share one MachineData instance and one random generator, so each
 * sets up the state it relies on with Reset, setRoleList or a seed. The expected counts come from
 * a table with one row per setting, and the draws are predicted by running a second generator in
 * step with the shared one.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "machine/MachineData.h"
#include "machine/Role.h"
#include "platform/Random.h"

namespace machine {
namespace {

// Entries per role out of 65536, settings 1..6: Bell, Rep, Sui, CheN, CheK, CheC, Rea, Nil.
constexpr int kExpected[6][8] = {
    {390, 12977, 512, 2040, 6, 2, 8, 49601},
    {415, 12977, 512, 2040, 6, 2, 8, 49576},
    {437, 12977, 512, 2040, 6, 2, 8, 49554},
    {462, 12977, 512, 2040, 6, 2, 8, 49529},
    {485, 12977, 512, 2040, 6, 2, 8, 49506},
    {508, 12977, 512, 2040, 6, 2, 8, 49483},
};

// Tallies by enum value over all kRoleCount roles, not just the drawn ones, so a role that should
// never be in the list shows up as a nonzero count.
std::array<int, kRoleCount> countList(const MachineData& m) {
    std::array<int, kRoleCount> n{};
    for (Role r : m.list()) ++n[static_cast<int>(r)];
    return n;
}

class RoleListTest : public ::testing::TestWithParam<int> {};

TEST_P(RoleListTest, BuiltListHoldsTheEntryCountsOfItsSetting) {
    const int setting = GetParam();
    // Setting 0 must build the same list as setting 1, so both read row 0; setting 6 reads row 5.
    const int row = setting == 0 ? 0 : setting - 1;
    platform::Random::get().seed(1234 + setting);
    MachineData& m = *MachineData::getIns();
    m.Reset();
    EXPECT_EQ(m.getFlag_box(), 0);
    m.setRoleList(setting);
    EXPECT_EQ(m.getFlag_box(), kRoleListSize);
    const auto counts = countList(m);
    for (int i = 0; i < kDrawnRoles; ++i) {
        EXPECT_EQ(counts[i], kExpected[row][i]) << roleName(static_cast<Role>(i)) << " setting " << setting;
        EXPECT_EQ(MachineData::entryCount(setting, static_cast<Role>(i)), kExpected[row][i]);
    }
    for (int i = kDrawnRoles; i < kRoleCount; ++i) EXPECT_EQ(counts[i], 0);
}

INSTANTIATE_TEST_SUITE_P(AllSettings, RoleListTest, ::testing::Values(0, 1, 2, 3, 4, 5, 6));

TEST(RoleList, IsShuffledAndRebuiltWholeWithoutReset) {
    platform::Random::get().seed(7);
    MachineData& m = *MachineData::getIns();
    m.Reset();
    m.setRoleList(6);
    // The Reps (one in five) are spread over the list, not packed at its front.
    int repsInFirstQuarter = 0;
    // The first quarter is 16384 entries, so an even spread puts about 3244 Reps there. In build
    // order setting 6 has 508 Bells and then all 12977 Reps, which would all fall inside it.
    for (int i = 0; i < kRoleListSize / 4; ++i) repsInFirstQuarter += m.list()[i] == Role::Rep;
    EXPECT_NEAR(repsInFirstQuarter, 12977 / 4, 300);
    m.setRoleList(1);  // no Reset: still one list of 65536
    EXPECT_EQ(m.getFlag_box(), kRoleListSize);
    EXPECT_EQ(countList(m)[static_cast<int>(Role::Bell)], 390);
}

TEST(RoleList, WithoutTheShuffleTheListStaysInBuildOrderAndDrawsNothingRandom) {
    MachineData& m = *MachineData::getIns();
    EXPECT_TRUE(m.getShuffle());  // the game's list is shuffled
    // The flag lives on the shared instance, so it is switched back on after the build; otherwise
    // later tests would get unshuffled lists.
    m.setShuffle(false);
    platform::Random::get().seed(11);
    // Peeks at the coming number through a copy, which leaves the shared generator where it was.
    // If the build drew anything, the comparison below would see a later number.
    const uint32_t next = platform::Random(platform::Random::get()).next();
    m.Reset();
    m.setRoleList(2);
    m.setShuffle(true);
    EXPECT_EQ(platform::Random::get().next(), next);  // no seed taken for a shuffle
    const auto counts = countList(m);
    for (int i = 0; i < kDrawnRoles; ++i) EXPECT_EQ(counts[i], kExpected[1][i]) << roleName(static_cast<Role>(i));
    // Bells first, then replays, ... and the blanks at the end.
    EXPECT_EQ(m.list()[0], Role::Bell);
    // Setting 2 has 415 Bells, at indices 0 to 414, so index 415 is the first Rep.
    EXPECT_EQ(m.list()[414], Role::Bell);
    EXPECT_EQ(m.list()[415], Role::Rep);
    EXPECT_EQ(m.list()[kRoleListSize - 1], Role::Nil);
}

TEST(RoleList, SameSeedSameShuffle) {
    MachineData& m = *MachineData::getIns();
    platform::Random::get().seed(99);
    m.setRoleList(3);
    // This has to be a copy: the second build refills the list, and a reference would compare it
    // with itself.
    const auto first = m.list();
    platform::Random::get().seed(99);
    m.setRoleList(3);
    EXPECT_EQ(first, m.list());
}

TEST(RoleList, EmptyListDrawsBlanks) {
    MachineData& m = *MachineData::getIns();
    m.Reset();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(m.getRole(), role::Nil);
}

TEST(RoleList, DrawsTheEntryAtTheLow16Bits) {
    MachineData& m = *MachineData::getIns();
    platform::Random::get().seed(5);
    m.setRoleList(4);
    platform::Random probe;
    probe.seed(42);
    // Seeded after the list is built, because the shuffle also takes from this generator. From
    // here probe and the shared generator stay in step as long as getRole takes exactly one number
    // per draw.
    platform::Random::get().seed(42);
    for (int i = 0; i < 1000; ++i) {
        const Role expected = m.list()[probe.next() & 0xFFFF];
        ASSERT_EQ(m.getRole(), roleName(expected));
    }
}

TEST(RoleIdentifiers, AreInternedAndMapBack) {
    for (int i = 0; i < kRoleCount - 1; ++i) {
        const Role r = static_cast<Role>(i);
        EXPECT_EQ(roleOf(roleName(r)), r);                     // pointer path
        // The copy has the same text at another address, so comparing pointers can't find it.
        const std::string copy(roleName(r));
        EXPECT_EQ(roleOf(copy), r) << copy;                    // text path
    }
    EXPECT_EQ(roleName(Role::CheN), "CheN");
    EXPECT_EQ(role::STOCK, "STOCK");
    EXPECT_EQ(roleOf("bell"), Role::Unknown);
    EXPECT_EQ(roleOf(""), Role::Unknown);
    EXPECT_EQ(roleOf("Bel"), Role::Unknown);
    // A view into the pool that is not a whole identifier.
    EXPECT_EQ(roleOf(role::STOCK.substr(0, 3)), Role::Unknown);
    // This view starts inside an identifier, while the one above starts at an identifier's own
    // address but stops short, so a matching start address alone must not count as a match.
    EXPECT_EQ(roleOf(role::Bell.substr(1)), Role::Unknown);
}

}  // namespace
}  // namespace machine
