/*
 * Puts the live release through rough use by a random member, once for each seed that RandomMember
 * supplies.
 */
#include "tests/support/random_member.h"

using namespace testing;
using namespace tests;

namespace {

using RoughUse = RandomMember;

TEST_P(RoughUse, TheLiveReleaseSurvivesARandomMember)
{
    useRoughly({.titles = {"Version 1.5", "Log Out"}});
}

INSTANTIATE_TEST_SUITE_P(Seed, RoughUse, ValuesIn(RandomMember::seeds()), PrintToStringParamName());

} // namespace
