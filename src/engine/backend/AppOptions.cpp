/*
 * Turns the command line into an AppOptions value. Both Parse overloads end in one loop that goes
 * through the arguments from left to right, sets the field of a known flag and throws
 * std::invalid_argument for an unknown one. A flag given twice keeps its last value.
 */
#include "engine/backend/AppOptions.h"

#include <charconv>
#include <stdexcept>

#include "engine/backend/ImageFile.h"

namespace engine {

namespace {

int ParseCount(const std::string& flag, const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not belong to the number, so '12x' leaves
    // end short of the text and is refused. An empty text or a number too big for int sets ec, and
    // '-1' parses but fails the range check.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
        throw std::invalid_argument(flag + " needs a whole number >= 0, got '" + text + "'");
    }
    return value;
}

}  // namespace

AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as a flag. It
        // is taken as it stands: '--script --headless' makes '--headless' the script's name.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--script") o.script = value();
        else if (a == "--frames") o.frames = ParseCount(a, value());
        else if (a == "--data-dir") o.dataDir = value();
        else if (a == "--seed") o.seed = ParseCount(a, value());
        else if (a == "--resources") o.resources = value();
        else if (a == "--scene") o.scene = value();
        else if (a == "--screenshot") {
            o.screenshot = value();
            // Refused now, not after the whole run.
            if (auto why = ImageFile::Refusal(*o.screenshot); !why.empty()) throw std::invalid_argument("--screenshot: " + why);
        }
        else if (a == "--help" || a == "-h") o.help = true;
        else throw std::invalid_argument("unknown option '" + a + "'");
    }
    return o;
}

AppOptions AppOptions::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // argv[0] is the program's own name by convention, so the flags start at 1.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

const char* AppOptions::Usage() {
    return "usage: fortune-shop [options]\n"
           "  --headless          run without a window\n"
           "  --script FILE       run an automation script\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      per-user data folder\n"
           "  --seed N            seed the random generator (the same N, the same visitors)\n"
           "  --resources DIR     resource root (default: the shipped assets/Resources)\n"
           "  --scene PATH        scene file to load\n"
           "  --screenshot FILE   write a picture of the last frame (FILE ends in .png, .jpg or .jpeg)\n";
}

}  // namespace engine
