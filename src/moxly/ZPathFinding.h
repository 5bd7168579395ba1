#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Vec3Int.h"

namespace moxly {

// Searches on a grid of integer cells that the caller describes through callbacks. Only x and
// y are stepped and measured; z is carried along unchanged.
class ZPathFinding {
public:
    using Cell = engine::Vec3Int;
    using AvailableFn = std::function<bool(const Cell&)>;
    using WeightFn = std::function<int(const Cell&)>;
    using TargetFn = std::function<bool(const Cell&)>;
    // (target cell, start cell it was reached from)
    using CellPair = std::pair<Cell, Cell>;

    ZPathFinding() = delete;

    // The cells from the first after the start up to and including the target, in walking
    // order; nothing when the target is not reached with a cost below maxLen. Every weight
    // must be at least 1 (std::invalid_argument otherwise): smaller ones would make the
    // search unbounded.
    static std::optional<std::vector<Cell>> AStar(Cell startCell, const AvailableFn& isAvailable, Cell targetCell,
                                                  int maxLen, const WeightFn& cellWeight, bool findShortest,
                                                  bool isEight);

    // Breadth-first flood from every start cell; fills targetAndFromCells (cleared first) with
    // the targets found and the start cell each was reached from, stopping once it holds maxNum
    // pairs (at least one). A start cell listed twice counts once.
    static void FloodSearch(const std::vector<Cell>& startCells, const AvailableFn& isAvailable,
                            const TargetFn& isTarget, int maxLen, std::vector<CellPair>& targetAndFromCells,
                            int maxNum);

private:
    friend struct ZPathFindingProbe;  // tests pin the neighbour ordering

    struct ZDataPathPoint {
        engine::Vec3Int Cell;
        int From = 0;  // index of the point it was reached from; the start refers to itself
        std::int32_t Len = 0;
        std::int64_t LenTotal = 0;  // wide: the distance term cannot overflow
    };
    using Points = std::vector<ZDataPathPoint>;

    static bool ContinuesStraight(const Points& arena, const ZDataPathPoint& p);
    static int ComparePathPoints(const Points& arena, const ZDataPathPoint& a, const ZDataPathPoint& b);
    // The fixed procedure for at most eight neighbours; ComparePathPoints is not an ordering,
    // so no standard sort may be given it.
    static void SortPathPoints(const Points& arena, std::vector<int>& neighbours);

    static const Cell Vec3UpRight;
    static const Cell Vec3RightDown;
    static const Cell Vec3DownLeft;
    static const Cell Vec3LeftUp;
    static const std::array<Cell, 4> Dir4;
    static const std::array<Cell, 8> Dir8;
};

}  // namespace moxly
