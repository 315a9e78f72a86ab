/*
 * Checks that an object created in a scene is found by name.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"

TEST(World, CreatesObjects) {
    engine::World world;
    world.CreateScene("Test");
    auto* o = world.CreateObject("A");
    EXPECT_EQ(world.Find("A"), o);
}
