/*
 * Turns a block path into an error text or an empty string: blank parts are caught by hand, and a
 * throwaway dialogue state judges the rest.
 */
#include "game/ZBlockPathCheck.h"

#include <exception>

#include "moxly/data/ZDataDialogue.h"
#include "moxly/data/ZDialogueSyntax.h"

namespace game {

std::string ZBlockPathCheck::Problem(const std::optional<std::string>& path) {
    if (moxly::ZDialogueSyntax::IsBlank(path)) return "no block path";
    const std::string& text = *path;
    // Without a "/" find gives npos and substr takes the whole text; "/10001" leaves an empty name
    // and is refused.
    if (moxly::ZDialogueSyntax::IsBlank(std::string_view(text).substr(0, text.find('/')))) {
        return "block path \"" + text + "\" has no file name";
    }
    // The dialogue state applies it the way the window will.
    try {
        moxly::ZDataDialogue probe;
        probe.BlockSet(path, -1);
    } catch (const std::exception& e) {
        return "block path \"" + text + "\" cannot be opened: " + e.what();
    }
    return {};
}

}  // namespace game
