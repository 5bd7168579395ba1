#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Pictures a load is about to ask for one at a time, read and decoded beforehand side by side
// on a few threads. Only what a plain decode would give is kept (see PlainPng), and only
// while a Hold lives; Take hands the pixels to the decode that asks for the same file with the
// same bytes. A picture that is not decoded ahead, or not taken, changes nothing: it is decoded
// as before, with its errors at the same place.
class PicturesAhead {
public:
    PicturesAhead() = delete;

    // While one lives, decoded pictures wait to be taken; the outermost one's end drops the rest.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    // Reads and decodes the files (skipping those already waiting); returns when all are done.
    // Does nothing without a Hold.
    static void Decode(const std::vector<std::filesystem::path>& files);
    // The pixels decoded ahead for this file from these same bytes, taken out.
    static bool Take(const std::string& file, const std::string& bytes, int& width, int& height,
                     std::vector<std::uint8_t>& rgba);
    // Pictures waiting to be taken, and taken since the start.
    static std::size_t Waiting();
    static std::size_t Taken();
};

}  // namespace engine
