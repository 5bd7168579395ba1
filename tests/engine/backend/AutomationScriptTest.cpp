#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/AutomationError.h"
#include "engine/backend/AutomationScript.h"

using engine::AutomationError;
using engine::AutomationScript;
using Op = engine::AutomationCommand::Op;

TEST(AutomationScriptTest, ParsesEveryCommand) {
    const std::string text =
        "\xEF\xBB\xBF# a comment\n"
        "wait-frames 3\r\n"
        "\n"
        "   wait-seconds 0.5\n"
        "wait-real-seconds 2\n"
        "click Canvas/Panel/Button\n"
        "hover \"Canvas/Odd Name\"\n"
        "drag Canvas/A Canvas/B\n"
        "press DFast\n"
        "release DFast\n"
        "type Canvas/Field hello  world  \n"
        "expect-active Canvas/Panel\n"
        "expect-inactive Canvas/Hidden\n"
        "expect-text Canvas/Label Clicked 1 time\n"
        "expect-text Canvas/Empty \"\"\n"
        "expect-text-contains Canvas/Label \"say \\\"hi\\\"\\n\"\n"
        "expect-log 配置表读取完毕\n"
        "dump\n"
        "dump Canvas\n"
        "screenshot out dir/shot.png";
    auto script = AutomationScript::Parse(text, "t.txt");
    struct Want {
        Op op;
        int line;
        std::vector<std::string> args;
        double number;
    };
    const std::vector<Want> want = {
        {Op::WaitFrames, 2, {}, 3},
        {Op::WaitSeconds, 4, {}, 0.5},
        {Op::WaitRealSeconds, 5, {}, 2},
        {Op::Click, 6, {"Canvas/Panel/Button"}, 0},
        {Op::Hover, 7, {"Canvas/Odd Name"}, 0},
        {Op::Drag, 8, {"Canvas/A", "Canvas/B"}, 0},
        {Op::Press, 9, {"DFast"}, 0},
        {Op::Release, 10, {"DFast"}, 0},
        {Op::Type, 11, {"Canvas/Field", "hello  world"}, 0},
        {Op::ExpectActive, 12, {"Canvas/Panel"}, 0},
        {Op::ExpectInactive, 13, {"Canvas/Hidden"}, 0},
        {Op::ExpectText, 14, {"Canvas/Label", "Clicked 1 time"}, 0},
        {Op::ExpectText, 15, {"Canvas/Empty", ""}, 0},
        {Op::ExpectTextContains, 16, {"Canvas/Label", "say \"hi\"\n"}, 0},
        {Op::ExpectLog, 17, {"配置表读取完毕"}, 0},
        {Op::Dump, 18, {}, 0},
        {Op::Dump, 19, {"Canvas"}, 0},
        {Op::Screenshot, 20, {"out dir/shot.png"}, 0},
    };
    ASSERT_EQ(script.Commands().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& c = script.Commands()[i];
        EXPECT_EQ(c.op, want[i].op) << i;
        EXPECT_EQ(c.line, want[i].line) << i;
        EXPECT_EQ(c.args, want[i].args) << i;
        EXPECT_DOUBLE_EQ(c.number, want[i].number) << i;
    }
    EXPECT_EQ(script.Source(), "t.txt");
    EXPECT_TRUE(AutomationScript::Parse("", "empty").Commands().empty());
}

TEST(AutomationScriptTest, ErrorsNameTheFileAndLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"wait-frames 1\nbogus x", "s.txt:2: unknown command 'bogus'"},
        {"click", "s.txt:1: click needs a node path"},
        {"drag A", "s.txt:1: drag needs a node path"},
        {"press", "s.txt:1: press needs an action name"},
        {"expect-text A", "s.txt:1: expect-text needs a text"},
        {"wait-frames", "s.txt:1: wait-frames needs a number"},
        {"wait-frames -1", "s.txt:1: '-1' is not a frame count"},
        {"wait-frames 2.5", "s.txt:1: '2.5' is not a frame count"},
        {"wait-frames 99999999999", "s.txt:1: '99999999999' is not a frame count"},
        {"wait-seconds nan", "s.txt:1: 'nan' is not a number of seconds"},
        {"wait-seconds 1e9", "s.txt:1: '1e9' is not a number of seconds"},
        {"click A B", "s.txt:1: unexpected 'B' after click"},
        {"\n\nhover \"A", "s.txt:3: unclosed quote"},
        {"hover \"A\"B", "s.txt:1: a quoted word must be followed by a blank"},
        {"expect-log \"a\\q\"", "s.txt:1: unknown escape \\q"},
        {"dump A B", "s.txt:1: unexpected 'B' after dump"},
    };
    for (auto& c : cases) {
        try {
            AutomationScript::Parse(c.text, "s.txt");
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const AutomationError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(AutomationScript::Load("/nonexistent/script.txt"), AutomationError);
}
