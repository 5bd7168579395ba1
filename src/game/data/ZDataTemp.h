#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/OrderedSet.h"
#include "engine/core/Vec2Int.h"

namespace game {

// What the player did during the current visitor's visit. Never saved; replaced for every
// visitor.
class ZDataTemp {
public:
    // Chara::ID of the current visitor.
    std::optional<std::string> CharaNow;
    // Coin divinations left in this visit.
    std::int32_t TarotCount = 2;
    // Tarot::IDs of this visit's spread, in random order.
    std::vector<std::string> TarotOrder;
    // Tarot::IDs answered in this visit.
    engine::OrderedSet<std::string> TarotAnswered;
    // x: keyword links chosen in this talk; y: keywords of this talk.
    engine::Vec2Int KeywordCount{0, 0};
    // Product::ID the visitor asked for; 0 for none.
    std::int32_t ProductID = 0;
    // The request text of the command "product".
    std::optional<std::string> ProductInfo;
    // Hand-over state: 0 nobody waits, 1 the visitor waits for a product not yet made, -1 made
    // while the visitor waited.
    std::int32_t ProductEnsure = 0;
    // Ending number: 1 after the right accusation, 2 after a wrong one.
    std::int32_t EndIndex = 0;
};

}  // namespace game
