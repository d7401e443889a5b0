// The game's sound assets: every effect and music file loads through
// SDL_mixer, the effect set is complete, the clips start and stop at rest,
// effects share one loudness and the music loops join without a click.

#include <gtest/gtest.h>

#include "session/stored_names.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Measures the sound assets by two routes. Effects are read as raw bytes and parsed into a Pcm, so
// their shape and loudness can be checked with no audio device, while music has to be decoded by
// SDL_mixer first. The fixture opens the mixer once on SDL's dummy driver and keeps the resulting
// device format in static members that decode and the tests read. When no device opened, tests
// skip at the point where they first need decoding. Loudness goes through the Biquad filters in
// loudnessDb, and the loop-point levels use the plain rmsDb.
const fs::path kAssets = fs::path(ZOOSWAP_TEST_DIR) / ".." / "assets";

// SoundPlayer's operations, in the order of its clip table.
const std::vector<const char*> kEffects = [] {
    // The order matters inside this test too: the loudness test fills its levels by walking this
    // list and later pairs levels[i] with kEffects[i].
    std::vector<const char*> v = {zs::kClickSound,    zs::kPieceBreakSound, zs::kLockBreakSound,
                                  zs::kIceBreakSound, zs::kWinSound,        zs::kLoseSound,
                                  zs::kStarInSound,   zs::kFireSound,       zs::kGunSound,
                                  zs::kBombSound,     zs::kSwapBackSound};
    // The chimes are taken with begin and end, so a chime added to the array is expected here
    // without an edit.
    v.insert(v.end(), std::begin(zs::kCascadeChimeSounds), std::end(zs::kCascadeChimeSounds));
    v.insert(v.end(), {zs::kTickSound, zs::kTickUrgentSound, zs::kRewardSound});
    return v;
}();
// The soft effects sit this many dB under the others (the sound tool's
// offsets); every other effect shares one loudness.
double dbUnder(const std::string& name) {
    if (name == zs::kSwapBackSound) return 6;
    // rfind with position 0 can match only at the start of the name, so this is a prefix test that
    // covers the whole chime series.
    if (name.rfind("Chime", 0) == 0) return 4;
    if (name == zs::kTickSound) return 6;
    if (name == zs::kTickUrgentSound) return 3;
    return 0;
}
const std::array<const char*, 2> kMusic = {"menu", "play"};

// Used for the hand-parsed effects, whose rate is asserted to be this. Decoded music uses the rate
// reported by the mixer instead.
constexpr double kRate = 44100.0;
// -1 dBFS
constexpr int kPeakLimit = 29204;

// A missing directory gives an empty list instead of an exception, so the caller's comparison
// reports the failure. Directory iteration has no defined order, hence the sort. The extension
// includes its dot and is compared case-sensitively.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// A file that can't be opened yields an empty vector, which parseWav then rejects for having no
// header.
std::vector<unsigned char> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds the value byte by byte, so the result doesn't depend on the host's byte order: 44 AC 00
// 00 (hex) gives 0xAC44 = 44100. The top byte is widened to unsigned before the shift because a
// value of 128 or more shifted by 24 doesn't fit a signed int. The caller guarantees four readable
// bytes.
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

// Filled by parseWav. The header fields are stored as found, without judging them, so a test can
// report which one is off.
struct Pcm {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int format = 0;
    std::vector<int16_t> samples;  // interleaved
};

// Parses a RIFF/WAVE file by hand, so the effects are checked even when no
// audio device can be opened.
bool parseWav(const std::vector<unsigned char>& b, Pcm& out, std::string& why) {
    // The size test comes first so that neither memcmp reads past a short buffer. The RIFF length
    // at offset 4 is not compared with the real size.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
        why = "no RIFF/WAVE header";
        return false;
    }
    bool haveFmt = false;
    size_t pos = 12;
    // Walks the chunks, each a four-byte tag and a four-byte size followed by the body. The
    // condition ensures that the eight header bytes can be read.
    while (pos + 8 <= b.size()) {
        uint32_t size = le32(b.data() + pos + 4);
        const unsigned char* body = b.data() + pos + 8;
        // Has to precede any access to the body, since the size comes from the file.
        if (pos + 8 + size > b.size()) {
            why = "chunk runs past the end of the file";
            return false;
        }
        // Sixteen bytes are needed because the bit depth is read from offsets 14 and 15. A shorter
        // chunk is passed over like an unknown one, and the data chunk after it then reports "data
        // before fmt".
        if (!std::memcmp(b.data() + pos, "fmt ", 4) && size >= 16) {
            out.format = le16(body);
            out.channels = le16(body + 2);
            out.rate = int(le32(body + 4));
            out.bits = le16(body + 14);
            haveFmt = true;
        } else if (!std::memcmp(b.data() + pos, "data", 4)) {
            if (!haveFmt) {
                why = "data before fmt";
                return false;
            }
            // Samples are read as 16-bit whatever the bits field says, so callers must check that
            // field themselves. An odd last byte is dropped. Chunks after the data chunk are not
            // visited.
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = int16_t(le16(body + 2 * i));
            return true;
        }
        // RIFF bodies are padded to an even length and the size field leaves the pad out: a 5-byte
        // body at pos 12 puts the next chunk at 12 + 8 + 5 + 1 = 26.
        pos += 8 + size + (size & 1);
    }
    why = "no data chunk";
    return false;
}

// RBJ biquad, the same shapes the sound tool's loudness meter uses.
struct Biquad {
    // The five coefficients must stay first and in this order, because the factories fill them by
    // position. The history fields keep their zero defaults, so a new filter starts from silence.
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Every coefficient is divided by a0 here, which spares run a division. The b terms add up to
    // zero, so a constant offset is removed completely.
    static Biquad highPass(double f, double q, double rate) {
        double w = 2 * std::numbers::pi * f / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
        double a0 = 1 + al;
        return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - al) / a0};
    }
    static Biquad highShelf(double f, double q, double gainDb, double rate) {
        // The divisor is 40, not 20, because the shelf's top gain is A squared: 4 dB gives A =
        // 1.259 and A * A = 1.585, which is 4 dB. Low frequencies pass at gain 1.
        double A = std::pow(10.0, gainDb / 40), w = 2 * std::numbers::pi * f / rate;
        double c = std::cos(w), al = std::sin(w) / (2 * q), sq = 2 * std::sqrt(A) * al;
        double a0 = (A + 1) - (A - 1) * c + sq;
        return {A * ((A + 1) + (A - 1) * c + sq) / a0, -2 * A * ((A - 1) + (A + 1) * c) / a0,
                A * ((A + 1) + (A - 1) * c - sq) / a0, 2 * ((A - 1) - (A + 1) * c) / a0,
                ((A + 1) - (A - 1) * c - sq) / a0};
    }
    double run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values must be moved before the newer ones overwrite them. This history ties
        // an instance to one continuous signal.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Gated loudness in dB: weighted (bass cut, presence lift) mean power of
// 100 ms windows, ignoring windows 10 dB under the ungated mean.
double loudnessDb(const std::vector<int16_t>& s, int channels, double rate) {
    size_t frames = s.size() / channels;
    std::vector<double> w(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        // Each channel gets fresh filters, otherwise the end of one channel would ring into the
        // start of the next.
        Biquad hp = Biquad::highPass(80, 0.5, rate), hs = Biquad::highShelf(1500, 0.707, 4, rate);
        for (size_t i = 0; i < frames; ++i) {
            double v = hs.run(hp.run(s[i * channels + c] / 32767.0));
            // Averages power over the channels, so identical left and right channels measure the
            // same as one mono channel. That makes mono effects comparable with decoded music.
            w[i] += v * v / channels;
        }
    }
    // At 44100 Hz a window is 4410 frames and the hop 1102, so neighbours overlap by about three
    // quarters. A clip shorter than 100 ms is measured as one window of its own length.
    size_t win = std::min<size_t>(frames, size_t(0.1 * rate)), hop = size_t(0.025 * rate);
    std::vector<double> powers;
    for (size_t start = 0; start + win <= frames; start += hop) {
        double p = 0;
        for (size_t i = start; i < start + win; ++i) p += w[i];
        // Windows below about -90 dB are left out even of the first mean, so that silence doesn't
        // pull the gate down.
        if (p / win > 1e-9) powers.push_back(p / win);
    }
    if (powers.empty()) return -120;
    double mean = 0;
    for (double p : powers) mean += p;
    mean /= powers.size();
    double sum = 0;
    int n = 0;
    // Powers 0.1, 0.1 and 0.001 have a mean of 0.067, so the gate is 0.0067, the third is dropped
    // and the result is -10 dB. The loudest window is never under the mean, so n is at least 1.
    for (double p : powers)
        if (p > 0.1 * mean) sum += p, ++n;
    return 10 * std::log10(sum / n);
}

// Unweighted level relative to full scale. The small constant keeps the logarithm finite: pure
// silence gives -120 dB. The count must not be zero.
double rmsDb(const int16_t* s, size_t count) {
    double acc = 0;
    for (size_t i = 0; i < count; ++i) acc += double(s[i]) * s[i];
    return 10 * std::log10(acc / count / (32767.0 * 32767.0) + 1e-12);
}

class AssetSounds : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must be set before SDL_Init, which picks the driver. The last argument overrides a value
        // already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_AUDIO) != 0) return;
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
            opened = true;
            // The device may run with other settings than those requested, so decode and the music
            // tests rely on these values.
            Mix_QuerySpec(&rate, &format, &channels);
        }
    }
    static void TearDownTestSuite() {
        if (opened) Mix_CloseAudio();
        opened = false;
        Mix_Quit();
        SDL_Quit();
    }
    // Decodes an asset through the mixer to the device's format, when that
    // format is 16-bit (it is, for the dummy device opened above).
    static bool decode(const fs::path& p, std::vector<int16_t>& out) {
        if (!opened || format != AUDIO_S16SYS) return false;
        Mix_Chunk* c = Mix_LoadWAV(p.string().c_str());
        if (!c) return false;
        // alen counts bytes, so half of it is the number of samples over all channels. They are
        // copied out because freeing the chunk releases abuf.
        out.assign(reinterpret_cast<int16_t*>(c->abuf),
                   reinterpret_cast<int16_t*>(c->abuf) + c->alen / 2);
        Mix_FreeChunk(c);
        return true;
    }
    static inline bool opened = false;
    static inline int rate = 0, channels = 0;
    static inline Uint16 format = 0;
};

TEST_F(AssetSounds, EveryEffectOfTheClipTableIsPresentAndNothingElse) {
    std::set<std::string> found;
    for (const auto& p : filesIn(kAssets / "Sounds", ".wav")) found.insert(p.stem().string());
    std::set<std::string> expected(kEffects.begin(), kEffects.end());
    EXPECT_EQ(found, expected);
    for (const char* m : kMusic)
        EXPECT_TRUE(fs::is_regular_file(kAssets / "Music" / (std::string(m) + ".ogg"))) << m;
    // the loader tries .wav then .ogg for effects and .ogg then .wav for
    // music, so a stray file of the other kind could shadow or confuse a clip
    for (const auto& [dir, ext] : {std::pair{"Sounds", ".wav"}, std::pair{"Music", ".ogg"}})
        for (const auto& e : fs::directory_iterator(kAssets / dir)) {
            // Notes in Markdown may sit beside the clips.
            if (e.path().extension() == ".md") continue;
            EXPECT_EQ(e.path().extension(), ext) << "unexpected file " << e.path();
        }
}

TEST_F(AssetSounds, EffectsAreShortMono16BitClipsThatStartAndEndAtRest) {
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        Pcm pcm;
        std::string why;
        ASSERT_TRUE(parseWav(readAll(kAssets / "Sounds" / (std::string(name) + ".wav")), pcm, why))
            << why;
        EXPECT_EQ(pcm.format, 1);
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_EQ(pcm.bits, 16);
        // Also keeps the index size() - 1 - i below from wrapping around.
        ASSERT_GT(pcm.samples.size(), 100u);
        double seconds = pcm.samples.size() / kRate;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 3.0);
        // no click at either end: the first and last few samples sit near zero
        for (size_t i = 0; i < 4; ++i) {
            // 64 out of 32767 is about -54 dB.
            EXPECT_LE(std::abs(pcm.samples[i]), 64) << "start sample " << i;
            EXPECT_LE(std::abs(pcm.samples[pcm.samples.size() - 1 - i]), 64) << "end sample " << i;
        }
        int peak = 0;
        for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(int(v)));
        // The limit is 32767 * 10^(-1/20), rounded to 29204.
        EXPECT_LE(peak, kPeakLimit) << "peak above -1 dBFS";
        EXPECT_GT(peak, 3000) << "clip is nearly silent";
    }
}

TEST_F(AssetSounds, EffectsShareOneLoudnessAndMusicSitsUnderThem) {
    std::vector<double> levels;
    for (const char* name : kEffects) {
        Pcm pcm;
        std::string why;
        ASSERT_TRUE(parseWav(readAll(kAssets / "Sounds" / (std::string(name) + ".wav")), pcm, why))
            << name;
        // Adding the offset back puts soft effects on the common scale: a chime measured at -24 dB
        // counts as -20 dB.
        levels.push_back(loudnessDb(pcm.samples, 1, kRate) + dbUnder(name));
    }
    // Sorts a copy, because levels must stay in step with kEffects. The median keeps one stray
    // clip from moving the reference for the others.
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted.size() % 2
                        ? sorted[sorted.size() / 2]
                        : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], median, 1.5) << kEffects[i];

    for (const char* m : kMusic) {
        std::vector<int16_t> pcm;
        if (!decode(kAssets / "Music" / (std::string(m) + ".ogg"), pcm)) {
            GTEST_SKIP() << "no audio device to decode the music with";
        }
        // A positive result means the music is quieter: with a median of -20 dB, it has to lie
        // between -31 and -25 dB.
        double below = median - loudnessDb(pcm, channels, rate);
        EXPECT_GE(below, 5.0) << m;
        EXPECT_LE(below, 11.0) << m;
    }
}

TEST_F(AssetSounds, EveryFileLoadsThroughTheMixer) {
    auto effects = filesIn(kAssets / "Sounds", ".wav");
    auto music = filesIn(kAssets / "Music", ".ogg");
    ASSERT_EQ(effects.size(), kEffects.size());
    ASSERT_EQ(music.size(), kMusic.size());
    for (const auto& p : music) {
        auto bytes = readAll(p);
        ASSERT_GE(bytes.size(), 4u) << p;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS") << p;
    }
    // Placed after the header checks so that those still run without a device.
    if (!opened) GTEST_SKIP() << "no audio device (" << SDL_GetError() << "); header checks only";

    for (const auto& p : effects) {
        Mix_Chunk* c = Mix_LoadWAV(p.string().c_str());
        ASSERT_NE(c, nullptr) << p << ": " << Mix_GetError();
        EXPECT_GT(c->alen, 0u) << p;
        Mix_FreeChunk(c);
    }
    for (const auto& p : music) {
        Mix_Music* m = Mix_LoadMUS(p.string().c_str());
        ASSERT_NE(m, nullptr) << p << ": " << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(m), MUS_OGG) << p;
        // SDL_mixer reports an unknown duration as -1, which fails the lower bound.
        double seconds = Mix_MusicDuration(m);
        EXPECT_GE(seconds, 30.0) << p;
        EXPECT_LE(seconds, 60.0) << p;
        Mix_FreeMusic(m);
    }
}

// The loop's end has to flow into its start: both ends carry sound (the
// tails wrap around rather than dying into silence), and the first sample
// continues the last samples' slope no worse than the music's own steps do.
TEST_F(AssetSounds, MusicLoopsJoinWithoutAClick) {
    for (const char* name : kMusic) {
        SCOPED_TRACE(name);
        std::vector<int16_t> pcm;
        if (!decode(kAssets / "Music" / (std::string(name) + ".ogg"), pcm))
            GTEST_SKIP() << "no audio device to decode the music with";
        const size_t ch = size_t(channels), frames = pcm.size() / ch;
        // More than a second of sound guarantees that the 20 ms edges and the neighbour indices
        // below exist.
        ASSERT_GT(frames, size_t(rate));
        const size_t edge = size_t(0.02 * rate);
        for (size_t c = 0; c < ch; ++c) {
            std::vector<double> x(frames);
            for (size_t i = 0; i < frames; ++i) x[i] = pcm[i * ch + c];
            std::vector<int16_t> head(edge), tail(edge);
            for (size_t i = 0; i < edge; ++i)
                head[i] = pcm[i * ch + c], tail[i] = pcm[(frames - edge + i) * ch + c];
            double h = rmsDb(head.data(), edge), t = rmsDb(tail.data(), edge);
            EXPECT_GT(h, -50.0) << "silent start, channel " << c;
            EXPECT_GT(t, -50.0) << "silent end, channel " << c;
            EXPECT_NEAR(h, t, 15.0) << "level jumps at the loop point, channel " << c;

            double curve = 0;
            // The second difference is zero on a straight slope and grows with a kink: 10, 20, 30
            // gives 0, while 10, 20, 50 gives 20. Its RMS over the track is the yardstick for the
            // join.
            for (size_t i = 1; i + 1 < frames; ++i) {
                double d = x[i + 1] - 2 * x[i] + x[i - 1];
                curve += d * d;
            }
            curve = std::sqrt(curve / (frames - 2));
            // Treats the track as a ring, centred on the last sample here and on the first sample
            // below. An ending of 100, 110 followed by 120 gives 0, but followed by 400 it gives
            // 280.
            double across1 = std::abs(x[0] - 2 * x[frames - 1] + x[frames - 2]);
            double across2 = std::abs(x[1] - 2 * x[0] + x[frames - 1]);
            EXPECT_LT(std::max(across1, across2), 8 * curve)
                << "click at the loop point, channel " << c;
        }
    }
}

}  // namespace
