// Fixtures in tests/data/audio were made with sox:
//   sox -n -r 8000 -c 1 tone-mono-8k.ogg synth 0.5 sine 440 vol 0.5
//   sox -n -r 22050 -c 2 tone-stereo-22k.ogg synth 0.25 sine 440 sine 660 vol 0.5
//   sox -n -r 8000 -c 1 -b 32 -e floating-point tone-float-8k.wav synth 0.05 sine 440 vol 0.5
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

using engine::AudioClip;

namespace {

// Appends the low 16 bits of v with the low byte first, the order WAV files use; higher bits are
// dropped. 0x1234 is written as 0x34, 0x12.
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

// Writing the low half first keeps the whole value little-endian: 0x11223344 becomes 44 33 22 11.
void Put32(std::vector<std::uint8_t>& out, unsigned v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// A canonical PCM WAV file around the given sample bytes.
std::vector<std::uint8_t> Wav(int rate, int channels, int bits, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    // The RIFF size counts what follows this field, so it is the 44 header bytes plus the data,
    // less the 8 bytes up to here: 36 + data. No pad byte is added after data of odd length.
    Put32(out, static_cast<unsigned>(36 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The "fmt " body is 16 bytes long for plain PCM, and the 1 after it is the PCM format tag.
    // The fields below must add up to those 16 bytes.
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(channels));
    Put32(out, static_cast<unsigned>(rate));
    // Bytes per second, then bytes per frame. 8000 Hz, 2 channels and 16 bits give 32000 and 4.
    Put32(out, static_cast<unsigned>(rate * channels * bits / 8));
    Put16(out, static_cast<unsigned>(channels * bits / 8));
    Put16(out, static_cast<unsigned>(bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, static_cast<unsigned>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The cast to an unsigned 16-bit value keeps the two's-complement bits, so -1000 (0xFC18) is
// written as 18 FC.
std::vector<std::uint8_t> Pcm16Bytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::string DataFile(const std::string& name) { return std::string(FS_TEST_DATA) + "/audio/" + name; }

// A file that cannot be opened gives an empty vector rather than an error, so a missing fixture
// shows up later as a failed decode or a failed size check.
std::vector<std::uint8_t> ReadData(const std::string& name) {
    std::ifstream in(DataFile(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Peak(const AudioClip& clip) {
    int peak = 0;
    // Widened before abs because the magnitude of -32768 does not fit in 16 bits. Samples of all
    // channels count alike, and a clip without samples has a peak of 0.
    for (std::int16_t s : clip.Pcm16()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

}  // namespace

TEST(AudioClip, Pcm16WavDecodesSampleForSample) {
    // Eight interleaved samples on two channels make four frames. Both ends of the 16-bit range
    // are included so that clipping or a sign error would show.
    std::vector<std::int16_t> samples{0, 1000, -1000, 32767, -32768, 12, 7, -7};
    auto clip = AudioClip::FromBytes("click", Wav(8000, 2, 16, Pcm16Bytes(samples)), "wav");
    EXPECT_EQ(clip->Name(), "click");
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleFrames(), 4u);
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 8000.0f);
    EXPECT_EQ(clip->Pcm16(), samples);
    auto f = clip->PcmFloat();
    ASSERT_EQ(f.size(), samples.size());
    // Floats are samples divided by 32768, so the lowest sample maps to exactly -1 while the
    // highest stays just below 1.
    EXPECT_FLOAT_EQ(f[3], 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ(f[4], -1.0f);
}

TEST(AudioClip, OtherWavSampleFormatsBecome16Bit) {
    // 8-bit WAV is unsigned around 128.
    auto u8 = AudioClip::FromBytes("u8", Wav(11025, 1, 8, {128, 255, 0, 128}), ".WAV");
    EXPECT_EQ(u8->Frequency(), 11025);
    ASSERT_EQ(u8->SampleFrames(), 4u);
    // Silence must map to exactly 0. Scaled by 256, byte 255 gives 127 * 256 = 32512 and byte 0
    // gives -32768; the loose bounds leave room for a slightly different scaling.
    EXPECT_EQ(u8->Pcm16()[0], 0);
    EXPECT_GT(u8->Pcm16()[1], 32000);
    EXPECT_LE(u8->Pcm16()[2], -32000);

    auto fl = AudioClip::FromFile(DataFile("tone-float-8k.wav"));
    // FromFile names the clip after the file, without folder or extension.
    EXPECT_EQ(fl->Name(), "tone-float-8k");
    EXPECT_EQ(fl->Frequency(), 8000);
    EXPECT_EQ(fl->Channels(), 1);
    EXPECT_EQ(fl->SampleFrames(), 400u);
    EXPECT_NEAR(Peak(*fl), 16384, 600);  // a sine at half scale
}

TEST(AudioClip, OggVorbisDecodes) {
    struct Case {
        const char* file;
        int frequency;
        int channels;
        std::size_t frames;
    };
    // Frames are duration times rate: 0.5 * 8000 = 4000, and 0.25 * 22050 = 5512.5, where the half
    // frame is not there.
    for (const Case& c : {Case{"tone-mono-8k.ogg", 8000, 1, 4000}, Case{"tone-stereo-22k.ogg", 22050, 2, 5512}}) {
        SCOPED_TRACE(c.file);
        auto clip = AudioClip::FromBytes("tone", ReadData(c.file), "ogg");
        EXPECT_EQ(clip->Frequency(), c.frequency);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleFrames(), c.frames);
        EXPECT_NEAR(clip->Length(), static_cast<double>(c.frames) / c.frequency, 1e-6);
        EXPECT_GT(Peak(*clip), 8000);  // real signal, not silence
        // The tones were made at half scale, near 16384. Vorbis is lossy, so the peak is only held
        // to a wide band around that.
        EXPECT_LT(Peak(*clip), 20000);
    }
}

TEST(AudioClip, BadInputIsRefusedWithAClearError) {
    auto ogg = ReadData("tone-mono-8k.ogg");
    auto wav = Wav(8000, 1, 16, Pcm16Bytes({1, 2, 3}));
    // The bytes are a valid WAV, so the extension alone is refused. An unknown extension is an
    // invalid_argument; data that does not decode is a runtime_error.
    EXPECT_THROW(AudioClip::FromBytes("x", wav, "mp3"), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromBytes("x", std::vector<std::uint8_t>{}, "wav"), std::runtime_error);
    EXPECT_THROW(AudioClip::FromBytes("x", std::vector<std::uint8_t>{}, "ogg"), std::runtime_error);
    // Here and in the next line the leading magic is right, so a decoder that looked no further
    // than the first four bytes would let them through.
    EXPECT_THROW(AudioClip::FromBytes("x", std::string_view("RIFF junk that is no wave"), "wav"), std::runtime_error);
    EXPECT_THROW(AudioClip::FromBytes("x", std::string_view("OggS but nothing after it"), "ogg"), std::runtime_error);
    // The right bytes under the wrong name.
    EXPECT_THROW(AudioClip::FromBytes("x", ogg, "wav"), std::runtime_error);
    EXPECT_THROW(AudioClip::FromBytes("x", wav, "ogg"), std::runtime_error);
    EXPECT_THROW(AudioClip::FromFile(DataFile("missing.ogg")), std::runtime_error);
    // EXPECT_THROW cannot look at the message, hence the try block. FAIL is reached only if
    // nothing was thrown, and an exception of another type leaves the test body and fails it too.
    try {
        AudioClip::FromBytes("hit", std::vector<std::uint8_t>{1, 2, 3}, "ogg");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'hit'"), std::string::npos);
    }
}

// A file cut short inside its header is refused, naming the clip and what is missing; cut
// after the header it gives the whole sample frames before the cut and nothing more.
TEST(AudioClip, CutShortFilesGiveWhatTheyStillHold) {
    struct Case {
        const char* file;
        // Bytes kept from the start of the file. For the float WAV the frames left are (cut - 58)
        // / 4 rounded down: 829 gives 771 / 4 = 192.
        std::size_t cut;
        const char* error;  // a part of the message, or null for a clip
        std::size_t frames;
    };
    // tone-float-8k.wav: RIFF header 12 bytes, "fmt " chunk to 38, "fact" to 50, "data" header to
    // 58, then 400 frames of 4 bytes. tone-mono-8k.ogg: header pages at 0 and 58, the one audio
    // page (all 4000 frames) at 2668.
    const Case cases[] = {
        {"tone-float-8k.wav", 0, "0 bytes is too short for a WAV header", 0},
        {"tone-float-8k.wav", 4, "4 bytes is too short for a WAV header", 0},
        {"tone-float-8k.wav", 12, "12 bytes is too short for a WAV header", 0},
        {"tone-float-8k.wav", 43, "43 bytes is too short for a WAV header", 0},
        {"tone-float-8k.wav", 44, "Missing data chunk", 0},
        {"tone-float-8k.wav", 54, "Missing data chunk", 0},
        {"tone-float-8k.wav", 58, nullptr, 0},
        {"tone-float-8k.wav", 100, nullptr, 10},
        {"tone-float-8k.wav", 829, nullptr, 192},
        {"tone-float-8k.wav", 1657, nullptr, 399},
        {"tone-mono-8k.ogg", 0, "not Vorbis data", 0},
        {"tone-mono-8k.ogg", 4, "not Vorbis data", 0},
        {"tone-mono-8k.ogg", 57, "not Vorbis data", 0},
        {"tone-mono-8k.ogg", 100, "not Vorbis data", 0},
        {"tone-mono-8k.ogg", 1537, "not Vorbis data", 0},
        {"tone-mono-8k.ogg", 2668, nullptr, 0},
        {"tone-mono-8k.ogg", 3073, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " cut at " + std::to_string(c.cut));
        auto bytes = ReadData(c.file);
        // Keeps the iterator arithmetic below within the buffer and makes sure that each row
        // really removes something.
        ASSERT_LT(c.cut, bytes.size());
        std::string ext = std::string(c.file).substr(std::string(c.file).rfind('.'));
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.cut));
        if (c.error) {
            try {
                AudioClip::FromBytes("cut", part, ext);
                // Not FAIL, which would return from the test and leave the remaining rows
                // unchecked.
                ADD_FAILURE() << "decoded";
            } catch (const std::runtime_error& e) {
                std::string what = e.what();
                EXPECT_NE(what.find("audio clip 'cut' does not decode"), std::string::npos) << what;
                EXPECT_NE(what.find(c.error), std::string::npos) << what;
            }
            // A refused file has no clip to compare with the whole one.
            continue;
        }
        auto whole = AudioClip::FromBytes("whole", bytes, ext);
        auto clip = AudioClip::FromBytes("cut", part, ext);
        EXPECT_EQ(clip->Frequency(), whole->Frequency());
        EXPECT_EQ(clip->Channels(), whole->Channels());
        EXPECT_EQ(clip->SampleFrames(), c.frames);
        // The frames before the cut, as in the whole file (float samples may round either way:
        // the converter's vector path and its scalar tail round differently).
        const auto& got = clip->Pcm16();
        const auto& all = whole->Pcm16();
        // The frame count above is a non-fatal check, so this one must stop the test before the
        // loop could index past the end of the whole clip.
        ASSERT_LE(got.size(), all.size());
        for (std::size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], all[i], 1) << "sample " << i;
    }
    // 16-bit samples need no conversion and are cut the same way: whole frames only.
    auto stereo = Wav(8000, 2, 16, Pcm16Bytes({1, 2, 3, 4, 5, 6}));
    // The header takes 44 bytes and a stereo frame 4. A cut at 47 leaves 3 bytes and no frame; 48
    // leaves {1, 2}; 55 leaves 11 bytes, so two frames, {1, 2, 3, 4}. The header still announces
    // all 12 data bytes.
    for (std::size_t cut : {std::size_t{44}, std::size_t{47}, std::size_t{48}, std::size_t{55}}) {
        SCOPED_TRACE("16-bit stereo cut at " + std::to_string(cut));
        std::vector<std::uint8_t> part(stereo.begin(), stereo.begin() + static_cast<std::ptrdiff_t>(cut));
        auto clip = AudioClip::FromBytes("cut", part, "wav");
        std::vector<std::int16_t> expected{1, 2, 3, 4, 5, 6};
        // Dividing before multiplying is what drops the partial frame.
        expected.resize((cut - 44) / 4 * 2);
        EXPECT_EQ(clip->Pcm16(), expected);
    }
}

TEST(AudioClip, PcmClipsCheckTheirShape) {
    EXPECT_THROW(AudioClip::FromPcm16("x", 0, 1, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromPcm16("x", 8000, 0, {}), std::invalid_argument);
    // Three samples cannot be split evenly over two channels.
    EXPECT_THROW(AudioClip::FromPcm16("x", 8000, 2, {1, 2, 3}), std::invalid_argument);
    auto empty = AudioClip::FromPcm16("silence", 8000, 2, {});
    EXPECT_EQ(empty->SampleFrames(), 0u);
    EXPECT_EQ(empty->Length(), 0.0f);
}

TEST(AudioClip, KnowsItsExtensions) {
    // The dot is optional and case is ignored, but the rest must match in full: ".wave" and "og"
    // are refused.
    for (const char* ext : {"wav", ".wav", ".OGG", "Ogg"}) EXPECT_TRUE(AudioClip::IsSupportedExtension(ext)) << ext;
    for (const char* ext : {"", ".", "mp3", ".wave", "og"}) EXPECT_FALSE(AudioClip::IsSupportedExtension(ext)) << ext;
    EXPECT_EQ(AudioClip::Extensions(), (std::vector<std::string>{".wav", ".ogg"}));
}

TEST(AudioClip, EveryShippedClipDecodes) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(FS_SOURCE_ASSETS) / "Resources" / "Audio";
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        // The folder may hold nothing but clips: a subfolder or a file of another type ends the
        // test here.
        ASSERT_TRUE(AudioClip::IsSupportedExtension(entry.path().extension().string()));
        auto clip = AudioClip::FromFile(entry.path().string());
        EXPECT_GT(clip->Length(), 0.01f);
        EXPECT_GT(Peak(*clip), 1000);
        ++count;
    }
    // Without this an empty folder would pass, as the loop would have checked nothing.
    EXPECT_GT(count, 0);
}
