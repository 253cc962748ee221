/*
 * Paints four test pictures from per-pixel formulas and synthesises a short tone, so the demo
 * needs no asset files. The constructor makes a fresh temporary folder, fixes all the paths in it,
 * then writes the files one after another and stops at the first failure. The destructor uses the
 * same paths to delete the files and then the folder.
 */
#include "app/DemoImages.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/Log.h"

// The PNG encoder the browser build writes its screenshots with.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

using Painter = std::function<uint32_t(int x, int y)>;  // ARGB

bool writePng(const std::string& path, int w, int h, const Painter& paint) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = paint(x, y);
            // The image writer wants bytes in R, G, B, A order, so the packed ARGB value is taken
            // apart by shifts, whatever the machine's byte order.
            uint8_t* px = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = static_cast<uint8_t>(c >> 16);
            px[1] = static_cast<uint8_t>(c >> 8);
            px[2] = static_cast<uint8_t>(c);
            px[3] = static_cast<uint8_t>(c >> 24);
        }
    }
    return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

// Each part must be 0 to 255: nothing is masked, so a larger one would spill into its neighbour.
constexpr uint32_t argb(int a, int r, int g, int b) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

bool writeBeep(const std::string& path) {
    const int rate = 22050, n = rate / 7;
    std::vector<int16_t> pcm(n);
    for (int i = 0; i < n; ++i) {
        // The level falls in a straight line to almost zero over 3150 samples (about 0.14 s), so
        // the tone ends without a click.
        double env = 1.0 - static_cast<double>(i) / n;
        pcm[i] = static_cast<int16_t>(9000 * env * std::sin(2 * M_PI * 880 * i / rate));
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const uint32_t bytes = static_cast<uint32_t>(n * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 36 header bytes + 6300 of samples = 6336.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    return std::fclose(f) == 0;
}

}  // namespace

DemoImages::DemoImages() {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/palmora-demo-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) {
        engine::log("demo: no temporary folder for its pictures");
        // The paths stay empty here, which tells the destructor to remove nothing.
        return;
    }
    dir_ = buf.data();
    card_ = dir_ + "/card.png";
    icon_ = dir_ + "/icon.png";
    reel_ = dir_ + "/reel.png";
    cloud_ = dir_ + "/cloud.png";
    beep_ = dir_ + "/beep.wav";

    ok_ = writePng(card_, 128, 128, [](int x, int y) {
        if (x < 6 || y < 6 || x >= 122 || y >= 122) return argb(255, 40, 40, 40);
        if (x >= 88 && x < 116 && y >= 12 && y < 40) return argb(255, 40, 180, 60);
        const bool shaft = x >= 20 && x < 36 && y >= 34 && y < 112;
        const bool head = y >= 10 && y < 34 && std::abs(x - 28) <= (y - 10);
        if (shaft || head) return argb(255, 30, 90, 220);
        return argb(255, 255, 255, 255);
    });
    ok_ = ok_ && writePng(icon_, 256, 256, [](int x, int y) {
        const int dx = x - 128, dy = y - 128;
        if (dx * dx + dy * dy < 70 * 70) return argb(255, 220, 40, 40);
        return ((x + y) / 32) % 2 ? argb(255, 250, 200, 30) : argb(255, 250, 150, 20);
    });
    ok_ = ok_ && writePng(reel_, 128, 768, [](int x, int y) {
        static const uint32_t bands[6] = {argb(255, 200, 30, 60), argb(255, 30, 160, 70), argb(255, 240, 170, 0),
                                          argb(255, 120, 40, 200), argb(255, 0, 150, 200), argb(255, 230, 90, 20)};
        // Row 300 gives band 2, with its disc centred at row 320. The height must stay 6 x 128, or
        // the band index leaves the table.
        const int band = y / 128, cy = band * 128 + 64;
        const int dx = x - 64, dy = y - cy;
        if (dx * dx + dy * dy < 38 * 38) return argb(255, 255, 255, 255);
        if (y % 128 < 3) return argb(255, 20, 20, 20);
        return bands[band];
    });
    ok_ = ok_ && writePng(cloud_, 128, 128, [](int x, int y) {
        const double d = std::hypot(x - 63.5, y - 63.5) / 64.0;
        // Beyond the radius the base would be negative and pow would give NaN, hence the test.
        const double a = d >= 1 ? 0 : std::pow(1 - d * d, 1.5);
        return argb(static_cast<int>(a * 255 + 0.5), 255, 255, 255);
    });
    ok_ = ok_ && writeBeep(beep_);
    if (!ok_) engine::log("demo: its pictures could not be written to %s", dir_.c_str());
}

DemoImages::~DemoImages() {
    for (const std::string* p : {&card_, &icon_, &reel_, &cloud_, &beep_})
        if (!p->empty()) unlink(p->c_str());
    // rmdir takes only an empty folder, so the files go first.
    if (!dir_.empty()) rmdir(dir_.c_str());
}
