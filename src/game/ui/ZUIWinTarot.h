#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/gen/Tarot.h"
#include "moxly/ui/ZUIWin.h"

namespace game {

// The tarot reading of a visit: the visit's cards in an order drawn once per visit, one card
// taken to the centre and turned face up, put back, a picture page that slides in, and the coin
// answer that reveals a card's answer and grants its clue. Every sequence holds the input block
// from its first step to its last and releases it on every way out.
class ZUIWinTarot : public moxly::ZUIWin {
public:
    static constexpr const char* TarotTip = "Start/11006";
    static constexpr float PicHiddenX = -750;

    void Init() override;
    void Fields(engine::FieldVisitor& v) override;

    // The face of each coin for an answer: 0 and 0 for "是", 1 and 1 for "不是", else 0 and 1.
    static std::pair<int, int> CoinFaces(const std::string& answer);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void DrawTarotOrder();
    void RefreshTarotNum();
    void RefreshCards();
    void RefreshSingle(engine::Node& card, const cfg::Tarot& record);
    const cfg::Tarot& TakenRecord() const;
    bool IsAnswered(int index) const;
    void FadeOutCoinButton();

    void OnCardClicked(int index);
    void OnPutBack();
    void DivineWithCoins();
    void CloseCoinPage();
    void OpenSpanPage();
    void CloseSpanPage();

    engine::Task<void> GetFront(int index);
    engine::Task<void> PutBack();
    engine::Task<void> CoinAnswer();
    engine::Task<void> HalfTurns(engine::Ref<engine::Node> copy, bool toFront);

    engine::Ref<engine::Node> TransCardRef;
    engine::Ref<engine::Node> TransCards;
    engine::Ref<engine::Button> BtnPutBack;
    engine::Ref<engine::Button> BtnCoin;
    engine::Ref<engine::CanvasGroup> CGroupCoinPage;
    engine::Ref<engine::CanvasGroup> CGroupCoinResult;
    engine::Ref<engine::Button> BtnSpan;
    engine::Ref<engine::Button> BtnSpanPage;
    std::vector<engine::Ref<engine::Sprite>> CoinSprites;
    engine::Ref<engine::Image> ImgCoin1;
    engine::Ref<engine::Image> ImgCoin2;
    engine::Ref<engine::Image> ImgCoinAni;
    int cardIndex = 0;

    // The copy of the taken card while one is out (child 0 of TransCardRef).
    engine::Ref<engine::Node> copy_;
    engine::Ref<engine::Text> txtNum_;
};

}  // namespace game
