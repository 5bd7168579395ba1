/*
 * Checks how script text becomes a list of commands, and how bad text or a bad file is reported.
 * Text goes through AutomationScript::Parse, which is also given the name that error messages
 * start with; files go through AutomationScript::Load. Both throw AutomationError, whose wording
 * is part of what is checked. The cases are tables walked by a loop, so a new command or error is
 * covered by adding a row.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/AutomationError.h"
#include "engine/backend/AutomationScript.h"
#include "support/TempDir.h"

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
        "expect-shown Canvas/Panel\n"
        "expect-hidden Canvas/Hidden\n"
        "expect-text Canvas/Label Clicked 1 time\n"
        "expect-text Canvas/Empty \"\"\n"
        "expect-text-contains Canvas/Label \"say \\\"hi\\\"\\n\"\n"
        "expect-log 配置表读取完毕\n"
        "dump\n"
        "dump Canvas\n"
        "screenshot out dir/shot.png\n"
        "screenshot shot.JPEG";
    auto script = AutomationScript::Parse(text, "t.txt");
    // The number stays 0 for commands that take none, and the wait commands keep theirs there
    // rather than among the args.
    struct Want {
        Op op;
        int line;
        std::vector<std::string> args;
        double number;
    };
    // A trailing text argument keeps its inner blanks and loses those at the end: "hello  world  "
    // becomes "hello  world". Quotes group a name with blanks, allow an empty text, and turn \"
    // and \n into a quote and a line break.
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
        {Op::ExpectShown, 14, {"Canvas/Panel"}, 0},
        {Op::ExpectHidden, 15, {"Canvas/Hidden"}, 0},
        {Op::ExpectText, 16, {"Canvas/Label", "Clicked 1 time"}, 0},
        {Op::ExpectText, 17, {"Canvas/Empty", ""}, 0},
        {Op::ExpectTextContains, 18, {"Canvas/Label", "say \"hi\"\n"}, 0},
        {Op::ExpectLog, 19, {"配置表读取完毕"}, 0},
        {Op::Dump, 20, {}, 0},
        {Op::Dump, 21, {"Canvas"}, 0},
        {Op::Screenshot, 22, {"out dir/shot.png"}, 0},
        {Op::Screenshot, 23, {"shot.JPEG"}, 0},
    };
    // This has to be an ASSERT: the loop indexes the commands by the size of the wanted list and
    // would run past the end of a shorter one.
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
    // Rows with line breaks in front check that the count goes on over blank lines: in the
    // third-line case two empty lines come before the unclosed quote. Some messages are given only
    // up to the part that matters.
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
        // An empty path names nothing, for dump as for click.
        {"dump \"\"", "s.txt:1: dump needs a node path, not an empty one"},
        {"click \"\"", "s.txt:1: click needs a node path, not an empty one"},
        // Only what a player could press.
        {"press DFsat", "s.txt:1: no key is bound to the action 'DFsat' (the actions: DFast, Submit)"},
        {"release \"\"", "s.txt:1: release needs an action name, not an empty one"},
        // The picture's format comes from its name.
        {"screenshot shot.bmp", "s.txt:1: 'shot.bmp' is not a picture file name (it must end in .png, .jpg or .jpeg)"},
        {"screenshot dir/.png", "s.txt:1: 'dir/.png' is not a picture file name"},
        {"screenshot \"\"", "s.txt:1: screenshot needs a file name"},
        // No wait outlasts the run's own frame limit (an hour at 60 frames a second).
        {"wait-frames 216001", "s.txt:1: '216001' is not a frame count (0 to 216000)"},
        {"wait-seconds 3600.5", "s.txt:1: '3600.5' is not a number of seconds (0 to 3600)"},
        {"wait-real-seconds 86400", "s.txt:1: '86400' is not a number of seconds"},
    };
    for (auto& c : cases) {
        try {
            AutomationScript::Parse(c.text, "s.txt");
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const AutomationError& e) {
            // rfind with position 0 can match only at the start, so this asks whether the message
            // begins with the wanted text; whatever follows it is free to change.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(AutomationScript::Load("/nonexistent/script.txt"), AutomationError);
}

TEST(AutomationScriptTest, AFolderOrAnEndlessFileIsNoScript) {
    testing_support::TempDir dir;
    const std::string big = dir.File("big.e2e");
    {
        std::ofstream out(big);
        // Each line is 14 bytes, so 80,000 of them make 1,120,000 bytes, against a limit of
        // 1,048,576. The enclosing block closes the stream, so the whole file is written before
        // Load reads it.
        for (int i = 0; i < 80'000; ++i) out << "wait-frames 1\n";  // just over 1 MiB
    }
    struct Case {
        std::string file;
        std::string message;
    };
    // /dev/zero never reaches an end, so Load has to stop at the limit by itself; reading to the
    // end first would hang the test.
    const std::vector<Case> cases = {
        {dir.Path(), dir.Path() + ": a folder, not a script"},
        {"/dev/zero", "/dev/zero: too large to be a script (over 1 MiB)"},
        {big, big + ": too large to be a script (over 1 MiB)"},
    };
    for (auto& c : cases) {
        try {
            AutomationScript::Load(c.file);
            ADD_FAILURE() << "loaded " << c.file;
        } catch (const AutomationError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // A script of a few lines loads.
    const std::string fine = dir.File("fine.e2e");
    // The temporary stream is closed at the end of this statement, which puts the line on disk
    // before the next one loads it.
    std::ofstream(fine) << "wait-frames 1\n";
    EXPECT_EQ(AutomationScript::Load(fine).Commands().size(), 1u);
}
