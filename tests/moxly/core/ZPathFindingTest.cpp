/*
 * Checks a grid path search, the ordering of its neighbours and a flood from several starts,
 * mostly against tables of small hand-worked cases. Grid serves as the availability callback, and
 * a probe struct opens the private ordering. Results are compared as whole sequences, so
 * tie-breaking and report order are fixed as well: a change that finds an equally short path by
 * another route fails here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "moxly/ZPathFinding.h"

using engine::Vec3Int;
using moxly::ZPathFinding;

namespace engine {
// Stands in namespace engine so that gtest's printer finds it by argument-dependent lookup;
// otherwise a failed comparison would print raw bytes instead of coordinates.
inline std::ostream& operator<<(std::ostream& os, const Vec3Int& v) {
    return os << "(" << v.x << "," << v.y << "," << v.z << ")";
}
}  // namespace engine

namespace moxly {

// Reaches the private neighbour ordering.
struct ZPathFindingProbe {
    using Point = ZPathFinding::ZDataPathPoint;
    static std::vector<int> Sort(const std::vector<Point>& arena, std::vector<int> order) {
        ZPathFinding::SortPathPoints(arena, order);
        return order;
    }
};

}  // namespace moxly

namespace {

using Cells = std::vector<Vec3Int>;
using Pairs = std::vector<ZPathFinding::CellPair>;

// A w x h grid from (0, 0), minus the blocked cells; z is not looked at.
struct Grid {
    Grid(int w_, int h_, std::vector<std::pair<int, int>> blocked_ = {}) : w(w_), h(h_), blocked(std::move(blocked_)) {}
    int w;
    int h;
    std::vector<std::pair<int, int>> blocked;
    bool operator()(const Vec3Int& c) const {
        return c.x >= 0 && c.y >= 0 && c.x < w && c.y < h &&
               std::find(blocked.begin(), blocked.end(), std::pair{c.x, c.y}) == blocked.end();
    }
};

int One(const Vec3Int&) { return 1; }

struct AStarCase {
    const char* name;
    Grid grid;
    Vec3Int start;
    Vec3Int target;
    // Exclusive bound on the path's cost: a path that costs 3 is refused at 3 and found at 4.
    int maxLen;
    ZPathFinding::WeightFn weight;
    bool findShortest;
    bool isEight;
    // Holds the cells after the start, up to and including the target. nullopt means no path,
    // which is also the answer when start and target coincide.
    std::optional<Cells> expected;
};

TEST(ZPathFindingTest, AStarWorkedExamples) {
    // Entering (1,0) costs 5. From (0,0) to (2,0) the straight path costs 5 + 1 = 6 and the detour
    // through row 1 costs 4, so findShortest decides between them; with maxLen 4 both are refused.
    auto heavy10 = [](const Vec3Int& c) { return c.x == 1 && c.y == 0 ? 5 : 1; };
    // With (1,0) blocked, the diagonal from (0,0) to (1,1) is barred. The path first goes up to
    // (0,1), then diagonally to (1,2), because both cells beside that step, (1,1) and (0,2), are
    // free.
    const std::vector<AStarCase> cases = {
        {"target next to the start", Grid(5, 5), {0, 0}, {1, 0}, 10, One, false, false, Cells{{1, 0}}},
        {"target equal to the start", Grid(5, 5), {2, 2}, {2, 2}, 10, One, true, false, std::nullopt},
        {"unavailable target", Grid(5, 5, {{3, 3}}), {0, 0}, {3, 3}, 100, One, true, true, std::nullopt},
        {"limit equal to the only path's cost", Grid(4, 1), {0, 0}, {3, 0}, 3, One, false, false, std::nullopt},
        {"limit one above it", Grid(4, 1), {0, 0}, {3, 0}, 4, One, false, false, Cells{{1, 0}, {2, 0}, {3, 0}}},
        {"ties go up before right", Grid(3, 3), {0, 0}, {2, 2}, 10, One, false, false,
         Cells{{0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"eight directions cut the corner", Grid(5, 5), {0, 0}, {2, 2}, 10, One, false, true, Cells{{1, 1}, {2, 2}}},
        {"no diagonal past a blocked side", Grid(5, 5, {{1, 0}}), {0, 0}, {2, 2}, 10, One, false, true,
         Cells{{0, 1}, {1, 2}, {2, 2}}},
        {"four directions never step diagonally", Grid(2, 2, {{1, 0}, {0, 1}}), {0, 0}, {1, 1}, 10, One, true, false,
         std::nullopt},
        {"first found takes the heavy cell", Grid(3, 3), {0, 0}, {2, 0}, 20, heavy10, false, false,
         Cells{{1, 0}, {2, 0}}},
        {"shortest goes round it", Grid(3, 3), {0, 0}, {2, 0}, 20, heavy10, true, false,
         Cells{{0, 1}, {1, 1}, {2, 1}, {2, 0}}},
        {"the limit also bounds the detour", Grid(3, 3), {0, 0}, {2, 0}, 4, heavy10, true, false, std::nullopt},
        {"z is carried along", Grid(4, 1), {0, 0, 3}, {2, 0, 3}, 10, One, false, false, Cells{{1, 0, 3}, {2, 0, 3}}},
        {"a target on another z is never met", Grid(4, 1), {0, 0, 3}, {2, 0, 4}, 10, One, true, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = ZPathFinding::AStar(c.start, c.grid, c.target, c.maxLen, c.weight, c.findShortest, c.isEight);
        EXPECT_EQ(got, c.expected);
    }
}

// Weight 0 lies just below the smallest accepted weight, 1. An empty callback raises the same
// exception type as a bad weight.
TEST(ZPathFindingTest, AStarRejectsWeightsBelowOneAndEmptyCallbacks) {
    Grid open(3, 3);
    auto zero = [](const Vec3Int&) { return 0; };
    EXPECT_THROW(ZPathFinding::AStar({0, 0}, open, {2, 2}, 10, zero, true, false), std::invalid_argument);
    EXPECT_THROW(ZPathFinding::AStar({0, 0}, {}, {2, 2}, 10, One, true, false), std::invalid_argument);
    EXPECT_THROW(ZPathFinding::AStar({0, 0}, open, {2, 2}, 10, {}, true, false), std::invalid_argument);
}

// A stable sort by LenTotal would fail here. {S, P, R} with totals 5, 5, 4 exchanges first and
// third and becomes {R, P, S}, which turns S and P round. Four entries use insertion, where a
// turning point passes an equal one that goes straight: in {P, S, Q, T}, Q passes S but stops
// behind P.
TEST(ZPathFindingTest, NeighbourOrderingFollowsTheFixedProcedure) {
    using Point = moxly::ZPathFindingProbe::Point;
    // 0 the start; 1 a step right; S continues straight right; P, Q, R turn.
    std::vector<Point> arena = {
        {{0, 0}, 0, 0, 0}, {{1, 0}, 0, 1, 5}, {{2, 0}, 1, 2, 5},  // 2: S, LenTotal 5
        {{1, 1}, 1, 2, 5},                                        // 3: P, 5
        {{1, -1}, 1, 2, 5},                                       // 4: Q, 5
        {{1, 1}, 1, 2, 4},                                        // 5: R, 4
        {{1, -1}, 1, 2, 9},                                       // 6: T, 9
    };
    // These are indices into arena, so they must follow its order; the second value of each point
    // there is its parent's index.
    const int S = 2, P = 3, Q = 4, R = 5, T = 6;
    struct Case {
        const char* name;
        std::vector<int> in;
        std::vector<int> out;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"one", {S}, {S}},
        {"two, larger first", {T, R}, {R, T}},
        {"two equal keep order, straight second", {P, S}, {P, S}},
        {"two equal keep order, straight first", {S, P}, {S, P}},
        {"three: exchanges of (1,2), (1,3), (2,3)", {S, P, R}, {R, P, S}},
        {"three equal keep generation order", {P, S, Q}, {P, S, Q}},
        {"four: insertion passes a straight predecessor", {P, S, Q, T}, {P, Q, S, T}},
        {"four: smaller moves to the front", {T, S, P, R}, {R, P, S, T}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moxly::ZPathFindingProbe::Sort(arena, c.in), c.out);
    }
}

struct FloodCase {
    const char* name;
    Grid grid;
    Cells starts;
    std::vector<std::pair<int, int>> targets;
    int maxLen;
    int maxNum;
    // Each pair holds the target found, then the start it was reached from, in order of discovery.
    Pairs expected;
};

// The starts share one queue, in the order given. On the open 3 x 3 grid both targets lie two
// steps from either start, yet both go to (0,0), which was queued first. The starts are expanded
// whatever maxLen is, so 0 gives the same result as 1.
TEST(ZPathFindingTest, FloodSearchWorkedExamples) {
    Grid row(5, 1);
    const std::vector<FloodCase> cases = {
        {"equal distance: the earlier start wins", row, {{0, 0}, {4, 0}}, {{2, 0}}, 10, 5, {{{2, 0}, {0, 0}}}},
        {"a start that is a target comes first", row, {{1, 0}}, {{1, 0}, {3, 0}}, 10, 5,
         {{{1, 0}, {1, 0}}, {{3, 0}, {1, 0}}}},
        {"maxNum 1 stops at the start", row, {{1, 0}}, {{1, 0}, {3, 0}}, 10, 1, {{{1, 0}, {1, 0}}}},
        {"an unavailable start still floods", Grid(5, 1, {{0, 0}}), {{0, 0}}, {{0, 0}, {1, 0}}, 10, 5,
         {{{1, 0}, {0, 0}}}},
        {"maxNum 0 is like 1", row, {{0, 0}}, {{1, 0}, {2, 0}}, 10, 0, {{{1, 0}, {0, 0}}}},
        {"negative maxNum is like 1", row, {{0, 0}}, {{1, 0}, {2, 0}}, 10, -3, {{{1, 0}, {0, 0}}}},
        {"targets do not stop the flood", row, {{0, 0}}, {{1, 0}, {2, 0}, {3, 0}}, 10, 9,
         {{{1, 0}, {0, 0}}, {{2, 0}, {0, 0}}, {{3, 0}, {0, 0}}}},
        {"cells at maxLen are reported, not expanded", row, {{0, 0}}, {{1, 0}, {2, 0}, {3, 0}}, 2, 9,
         {{{1, 0}, {0, 0}}, {{2, 0}, {0, 0}}}},
        {"maxLen 1 still reports neighbours", row, {{0, 0}}, {{1, 0}, {2, 0}}, 1, 9, {{{1, 0}, {0, 0}}}},
        {"maxLen 0 likewise", row, {{0, 0}}, {{1, 0}, {2, 0}}, 0, 9, {{{1, 0}, {0, 0}}}},
        {"duplicate start cells count once", row, {{0, 0}, {0, 0}, {4, 0}}, {{0, 0}, {3, 0}}, 10, 9,
         {{{0, 0}, {0, 0}}, {{3, 0}, {4, 0}}}},
        {"queue order decides between two starts", Grid(3, 3), {{0, 0}, {2, 2}}, {{2, 0}, {0, 2}}, 10, 9,
         {{{0, 2}, {0, 0}}, {{2, 0}, {0, 0}}}},
        {"walls are not crossed", Grid(3, 3, {{1, 0}, {1, 1}}), {{0, 0}}, {{2, 0}}, 10, 9, {{{2, 0}, {0, 0}}}},
        {"walls can cut a target off", Grid(3, 3, {{1, 0}, {1, 1}, {1, 2}}), {{0, 0}}, {{2, 0}}, 10, 9, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto isTarget = [&](const Vec3Int& v) {
            return std::find(c.targets.begin(), c.targets.end(), std::pair{v.x, v.y}) != c.targets.end();
        };
        // The stale pair gives the case that expects no pairs its point: the output must be
        // emptied even when nothing is found.
        Pairs got = {{{9, 9}, {9, 9}}};  // cleared first
        ZPathFinding::FloodSearch(c.starts, c.grid, isTarget, c.maxLen, got, c.maxNum);
        EXPECT_EQ(got, c.expected);
    }
}

}  // namespace
