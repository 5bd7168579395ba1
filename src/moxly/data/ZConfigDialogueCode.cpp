/*
 * Turns the command text of a dialogue line into records, in text order. Each entry is cut into
 * fields, and its position is parsed before the name is looked for, so an entry lacking both is
 * reported for its position. Errors carry the entry's number, counted from 0.
 */
#include "moxly/data/ZConfigDialogueCode.h"

#include <stdexcept>

#include "moxly/data/ZDialogueSyntax.h"

namespace moxly {

std::vector<ZConfigDialogueCode> ZConfigDialogueCode::ReadCodes(const std::optional<std::string>& codeText) {
    std::vector<ZConfigDialogueCode> result;
    if (ZDialogueSyntax::IsBlank(codeText)) return result;
    std::string_view codeStr = *codeText;
    auto entries = ZDialogueSyntax::Split(codeStr, "\n|");
    result.reserve(entries.size());
    for (std::size_t e = 0; e < entries.size(); ++e) {
        // Split gives at least one part, so fields[0] exists; a trailing "|" leaves an empty
        // entry, whose position fails to parse.
        auto fields = ZDialogueSyntax::Split(entries[e], ",");
        ZConfigDialogueCode code;
        std::string_view position = fields[0];
        // "W12,shake,0.5" gives IsWait, Index 12, the name "shake" and one parameter.
        if (!position.empty() && (position.front() == 'W' || position.front() == 'w')) {
            position.remove_prefix(1);
            code.IsWait = true;
        }
        try {
            code.Index = ZDialogueSyntax::ParseInt32(position);
        } catch (const std::invalid_argument& ex) {
            throw std::invalid_argument("command " + std::to_string(e) + ": position " + ex.what());
        } catch (const std::out_of_range& ex) {
            throw std::out_of_range("command " + std::to_string(e) + ": position " + ex.what());
        }
        if (fields.size() < 2) {
            throw std::out_of_range("command " + std::to_string(e) + " \"" + std::string(entries[e]) + "\" has no name");
        }
        code.Name = std::string(fields[1]);
        // The size check above keeps this subtraction from wrapping below zero.
        code.Params.reserve(fields.size() - 2);
        for (std::size_t f = 2; f < fields.size(); ++f) code.Params.emplace_back(fields[f]);
        result.push_back(std::move(code));
    }
    return result;
}

}  // namespace moxly
