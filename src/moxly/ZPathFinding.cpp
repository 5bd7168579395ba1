/*
 * Searches integer grids by spreading outward from a first-in, first-out queue, asking the
 * caller's callbacks about each cell. AStar keeps the points it makes in an arena and maps each
 * cell to the index of its current best point; a better route replaces that index and queues the
 * cell again, so one cell may be expanded several times. Estimated totals only order the
 * neighbours of one cell before they are queued, not the queue as a whole. FloodSearch ignores
 * weights and enters each cell once. No state survives between calls.
 */
#include "moxly/ZPathFinding.h"

#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace moxly {

namespace {

constexpr engine::Vec3Int Up{0, 1, 0};
constexpr engine::Vec3Int Right{1, 0, 0};
constexpr engine::Vec3Int Down{0, -1, 0};
constexpr engine::Vec3Int Left{-1, 0, 0};

// Manhattan distance in x and y. The operands are widened before subtracting because the
// difference of two ints can exceed int.
std::int64_t Distance(const engine::Vec3Int& a, const engine::Vec3Int& b) {
    std::int64_t dx = static_cast<std::int64_t>(a.x) - b.x;
    std::int64_t dy = static_cast<std::int64_t>(a.y) - b.y;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

}  // namespace

// These must stay defined above Dir8, which copies them while this file's statics are initialised
// in order of definition.
const ZPathFinding::Cell ZPathFinding::Vec3UpRight{1, 1, 0};
const ZPathFinding::Cell ZPathFinding::Vec3RightDown{1, -1, 0};
const ZPathFinding::Cell ZPathFinding::Vec3DownLeft{-1, -1, 0};
const ZPathFinding::Cell ZPathFinding::Vec3LeftUp{-1, 1, 0};
const std::array<ZPathFinding::Cell, 4> ZPathFinding::Dir4{Up, Right, Down, Left};
const std::array<ZPathFinding::Cell, 8> ZPathFinding::Dir8{
    Up, ZPathFinding::Vec3UpRight, Right, ZPathFinding::Vec3RightDown,
    Down, ZPathFinding::Vec3DownLeft, Left, ZPathFinding::Vec3LeftUp};

// Compares the last two steps. The start is its own From, so a first step such as (1, 0) is
// compared with (0, 0) and never counts as straight. The point p need not be in the arena yet, but
// its From must be.
bool ZPathFinding::ContinuesStraight(const Points& arena, const ZDataPathPoint& p) {
    const ZDataPathPoint& from = arena[static_cast<std::size_t>(p.From)];
    const ZDataPathPoint& fromFrom = arena[static_cast<std::size_t>(from.From)];
    return p.Cell - from.Cell == from.Cell - fromFrom.Cell;
}

// On equal totals the result depends only on b: -1 if b continues straight, otherwise 0. Swapping
// the arguments can therefore turn -1 into 0 instead of 1.
int ZPathFinding::ComparePathPoints(const Points& arena, const ZDataPathPoint& a, const ZDataPathPoint& b) {
    if (a.LenTotal < b.LenTotal) return -1;
    if (a.LenTotal > b.LenTotal) return 1;
    return ContinuesStraight(arena, b) ? -1 : 0;
}

void ZPathFinding::SortPathPoints(const Points& arena, std::vector<int>& n) {
    auto cmp = [&](int a, int b) {
        return ComparePathPoints(arena, arena[static_cast<std::size_t>(a)], arena[static_cast<std::size_t>(b)]);
    };
    auto exchange = [&](std::size_t i, std::size_t j) {
        if (cmp(n[i], n[j]) > 0) std::swap(n[i], n[j]);
    };
    switch (n.size()) {
        case 0:
        case 1:
            return;
        case 2:
            exchange(0, 1);
            return;
        // Totals 7, 5, 6 become 5, 7, 6 after the first exchange and 5, 6, 7 after the last. Equal
        // totals never swap here, because that needs a result above 0.
        case 3:
            exchange(0, 1);
            exchange(0, 2);
            exchange(1, 2);
            return;
        default:
            for (std::size_t i = 1; i < n.size(); ++i) {
                int t = n[i];
                std::size_t j = i;
                // Unlike the exchanges above, a tie can reorder here: a later point moves ahead of
                // an equal one that continues straight.
                while (j > 0 && cmp(t, n[j - 1]) < 0) {
                    n[j] = n[j - 1];
                    --j;
                }
                n[j] = t;
            }
            return;
    }
}

std::optional<std::vector<ZPathFinding::Cell>> ZPathFinding::AStar(Cell startCell, const AvailableFn& isAvailable,
                                                                   Cell targetCell, int maxLen,
                                                                   const WeightFn& cellWeight, bool findShortest,
                                                                   bool isEight) {
    if (!isAvailable) throw std::invalid_argument("ZPathFinding::AStar: isAvailable is empty");
    if (!cellWeight) throw std::invalid_argument("ZPathFinding::AStar: cellWeight is empty");
    const Cell* dirs = isEight ? Dir8.data() : Dir4.data();
    const std::size_t dirCount = isEight ? Dir8.size() : Dir4.size();

    // Every point ever made stays in the arena, so a point's From stays valid after its cell
    // has a better point.
    Points arena;
    arena.push_back({startCell, 0, 0, 0});
    std::unordered_map<Cell, int> points{{startCell, 0}};
    std::deque<Cell> queue{startCell};
    int found = -1;
    std::vector<int> neighbours;
    neighbours.reserve(8);

    do {
        const Cell cur = queue.front();
        // Looked up on leaving the queue, not on entering, so an improvement made while the cell
        // waited is used.
        const int curIndex = points.at(cur);
        neighbours.clear();
        for (std::size_t k = 0; k < dirCount; ++k) {
            const Cell& d = dirs[k];
            const Cell n = cur + d;
            if (!isAvailable(n)) continue;
            // A diagonal step needs both cells beside it to be available, so a path cannot cut a
            // blocked corner.
            if (d == Vec3UpRight && !(isAvailable(cur + Up) && isAvailable(cur + Right))) continue;
            if (d == Vec3RightDown && !(isAvailable(cur + Right) && isAvailable(cur + Down))) continue;
            if (d == Vec3DownLeft && !(isAvailable(cur + Down) && isAvailable(cur + Left))) continue;
            if (d == Vec3LeftUp && !(isAvailable(cur + Left) && isAvailable(cur + Up))) continue;

            const int weight = cellWeight(n);
            if (weight < 1) throw std::invalid_argument("ZPathFinding::AStar: cell weights must be at least 1");
            const std::int64_t len = static_cast<std::int64_t>(arena[static_cast<std::size_t>(curIndex)].Len) + weight;
            // The limit is exclusive: with maxLen 5 a path may cost at most 4, counting the
            // target's weight but not the start's. It also bounds the search on an endless grid
            // and keeps len within 32 bits.
            if (len >= maxLen) continue;

            ZDataPathPoint p{n, curIndex, static_cast<std::int32_t>(len), len + Distance(targetCell, n)};
            auto held = points.find(n);
            if (held != points.end()) {
                const ZDataPathPoint& q = arena[static_cast<std::size_t>(held->second)];
                // Both points are on the same cell, so the distance terms match and this compares
                // costs. Against a held total of 9, a new 10 is dropped, an 8 replaces it, and a 9
                // replaces it only when it continues straight.
                if (q.LenTotal < p.LenTotal) continue;
                if (q.LenTotal == p.LenTotal && !ContinuesStraight(arena, p)) continue;
            }
            arena.push_back(p);
            const int pIndex = static_cast<int>(arena.size()) - 1;
            points[n] = pIndex;
            neighbours.push_back(pIndex);
        }

        SortPathPoints(arena, neighbours);

        for (int index : neighbours) {
            // Without findShortest the first arrival at the target ends the search; with it the
            // queue is drained and a cheaper arrival replaces found.
            if (!findShortest && found >= 0) break;
            const ZDataPathPoint& p = arena[static_cast<std::size_t>(index)];
            if (p.Cell == targetCell) {
                if (found < 0 || p.Len < arena[static_cast<std::size_t>(found)].Len) found = index;
            } else {
                queue.push_back(p.Cell);
            }
        }
        queue.pop_front();
    } while (!queue.empty() && (findShortest || found < 0));

    if (found < 0) return std::nullopt;

    // Each step back lands on a point of strictly smaller Len (weights are at least 1), so the
    // walk reaches the start.
    std::deque<Cell> path;
    const ZDataPathPoint* q = &arena[static_cast<std::size_t>(found)];
    while (!(q->Cell == startCell)) {
        path.push_front(q->Cell);
        const Cell& fromCell = arena[static_cast<std::size_t>(q->From)].Cell;
        // Goes through the map instead of straight to From, since the previous cell may have
        // gained a better point after this one was made.
        q = &arena[static_cast<std::size_t>(points.at(fromCell))];
    }
    return std::vector<Cell>(path.begin(), path.end());
}

void ZPathFinding::FloodSearch(const std::vector<Cell>& startCells, const AvailableFn& isAvailable,
                               const TargetFn& isTarget, int maxLen, std::vector<CellPair>& targetAndFromCells,
                               int maxNum) {
    if (!isAvailable) throw std::invalid_argument("ZPathFinding::FloodSearch: isAvailable is empty");
    if (!isTarget) throw std::invalid_argument("ZPathFinding::FloodSearch: isTarget is empty");
    targetAndFromCells.clear();
    // A maxNum below 1 counts as 1, so the flood always stops at the first target then.
    auto full = [&] { return targetAndFromCells.size() >= static_cast<std::size_t>(maxNum < 1 ? 1 : maxNum); };

    std::vector<Cell> starts;
    {
        // Duplicates go but the given order stays, because that order decides which start claims a
        // cell equally far from two.
        std::unordered_set<Cell> seen;
        for (const Cell& s : startCells) {
            if (seen.insert(s).second) starts.push_back(s);
        }
    }

    for (const Cell& s : starts) {
        // A start that is itself a target is paired with itself. An unavailable start is not
        // reported here, yet it still seeds the flood below.
        if (isAvailable(s) && isTarget(s)) {
            targetAndFromCells.emplace_back(s, s);
            if (full()) return;
        }
    }

    struct Visit {
        Cell origin;
        int dist;
    };
    std::unordered_map<Cell, Visit> visited;
    std::deque<Cell> queue;
    for (const Cell& s : starts) {
        visited.emplace(s, Visit{s, 0});
        queue.push_back(s);
    }

    while (!queue.empty()) {
        const Cell cur = queue.front();
        const Visit at = visited.at(cur);
        for (const Cell& d : Dir4) {
            const Cell n = cur + d;
            if (visited.contains(n) || !isAvailable(n)) continue;
            const int dist = at.dist + 1;
            // Marked before the target test, so a cell is reported at most once, with the start
            // whose flood reached it first.
            visited.emplace(n, Visit{at.origin, dist});
            if (isTarget(n)) {
                targetAndFromCells.emplace_back(n, at.origin);
                if (full()) return;
            }
            // With maxLen 3, a cell three steps out is still tested as a target but not expanded
            // further.
            if (dist < maxLen) queue.push_back(n);
        }
        queue.pop_front();
    }
}

}  // namespace moxly
