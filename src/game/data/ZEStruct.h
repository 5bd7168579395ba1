#pragma once

#include <cstdint>
#include <string>

namespace game {

// The game's event payloads: each type is its key on ZMgrEvent. Who dispatches -> who handles.
struct ZEStruct {
    ZEStruct() = delete;

    // ZMgrData at the end of the start-up chain, once -> ZMgrGame shows its first window.
    struct FirstEnter {};
    // Nobody -> nobody.
    struct GameStart {
        bool IsTitle = false;
    };
    // Commands "clue", the records page, a coin answer with a new clue -> the main talk
    // screen's clue alert.
    struct MainClueRefresh {};
    // Command "hp" -> the main talk screen's hearts.
    struct MainHPRefresh {};
    // A click on the map's "BtnTalkNext" -> the main talk screen advances while active.
    struct TalkNext {};
    // Command "keyword" -> the main talk screen sets KeywordCount y, without redrawing.
    struct TalkKeywordRefresh {
        std::int32_t Max = 0;
    };
    // A click on a keyword link -> the main talk screen jumps there and counts the choice.
    struct TalkSel {
        std::string BlockPath;
    };
    // The main talk screen at each activation -> the bench empties.
    struct MakeClear {};
    // Command "product", the bench after making -> the map desk's making alert.
    struct MakeAlertRefresh {};
    // Command "pensure", the map desk -> the bench answers a boxed bool: it holds the finished
    // product. Both dispatchers read the answer, so the bench must be registered.
    struct MakeIsOver {};
    // Command "pensure" with the product made, the magic book hiding with ProductEnsure -1 ->
    // the main talk screen's hand-over, which then releases the waiting "pensure".
    struct MainSubmit {};
    // Command "dmain" -> the big-portrait dialogue window releases its waiting command.
    struct DMainContinue {};
    // Commands "tips", "product", "link", "win" at an interlude -> the tips window opens or
    // jumps to BlockPath.
    struct DTipsShow {
        std::string BlockPath;
    };
    // Command "tips" (blank), the main talk screen, the magic book, the tarot screen -> the tips
    // window hides when it shows BlockPath; a blank path hides whatever it shows.
    struct DTipsHide {
        std::string BlockPath;
    };
    // Command "endcg", the accusation's right choice -> the ending window shows "EndCG/" + CGPath.
    struct EndCG {
        std::string CGPath;
    };
};

}  // namespace game
