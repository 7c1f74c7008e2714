// The flat set the view keeps its selection in answers as a standard set would, through growth,
// erasing and refilling the slots erased objects left.

#include "model/ObjectSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

namespace {

const Shape* Object(std::uintptr_t i) {
    // Addresses as a model's objects have them: aligned, close together.
    return reinterpret_cast<const Shape*>(0x10000 + i * 48);
}

}  // namespace

TEST(ObjectSet, AnswersAsAStandardSetThroughRandomChanges) {
    std::mt19937 random(7);
    ObjectSet set;
    std::unordered_set<const Shape*> expected;
    for (int step = 0; step < 200000; ++step) {
        const Shape* s = Object(random() % 3000);
        switch (random() % 4) {
            case 0:
            case 1: EXPECT_EQ(set.Insert(s), expected.insert(s).second); break;
            case 2: EXPECT_EQ(set.Erase(s), expected.erase(s) > 0); break;
            default: EXPECT_EQ(set.Contains(s), expected.count(s) > 0); break;
        }
        ASSERT_EQ(set.Size(), expected.size()) << "at step " << step;
        if (step % 50000 == 49999) {
            set.Clear();
            expected.clear();
        }
    }
    for (std::uintptr_t i = 0; i < 3000; ++i)
        EXPECT_EQ(set.Contains(Object(i)), expected.count(Object(i)) > 0);
}

TEST(ObjectSet, EmptyAndNull) {
    ObjectSet set;
    EXPECT_TRUE(set.Empty());
    EXPECT_FALSE(set.Contains(Object(1)));
    EXPECT_FALSE(set.Erase(Object(1)));
    EXPECT_FALSE(set.Insert(nullptr));
    EXPECT_FALSE(set.Contains(nullptr));
    // Erasing the last object leaves it empty; a set built from a list holds each once.
    const ObjectSet two{Object(1), Object(2), Object(1)};
    EXPECT_EQ(two.Size(), 2u);
    set.Insert(Object(5));
    EXPECT_TRUE(set.Erase(Object(5)));
    EXPECT_TRUE(set.Empty());
    EXPECT_FALSE(set.Contains(Object(5)));
}

// The same objects in and out again, many times: the slots erased objects leave never fill the
// table (a lookup of something absent would then never end).
TEST(ObjectSet, SelectingAndDeselectingTheSameObjectsAgainAndAgain) {
    ObjectSet set;
    for (int round = 0; round < 50; ++round) {
        for (std::uintptr_t i = 0; i < 1000; ++i)
            ASSERT_TRUE(set.Insert(Object(i + round)));
        for (std::uintptr_t i = 0; i < 1000; i += 2)
            ASSERT_TRUE(set.Erase(Object(i + round)));
        for (std::uintptr_t i = 1; i < 1000; i += 2)
            ASSERT_TRUE(set.Contains(Object(i + round)));
        set.Clear();
    }
}
