#pragma once
// The demonstration scene draws its own pictures, so it runs before any game asset exists.
// They are written once into a temporary folder that goes when the app ends.
#include <string>

class DemoImages {
public:
    DemoImages();   // writes the files
    ~DemoImages();  // removes them
    DemoImages(const DemoImages&) = delete;
    DemoImages& operator=(const DemoImages&) = delete;

    bool ok() const { return ok_; }
    // 128 x 128: white card, dark border, blue up arrow on the left, green square top right.
    const std::string& card() const { return card_; }
    // 256 x 256: yellow and orange stripes to the very corners, a red disc in the middle.
    const std::string& icon() const { return icon_; }
    // 128 x 768: six coloured bands with a white disc each, a reel strip.
    const std::string& reel() const { return reel_; }
    // 128 x 128: a soft white puff (alpha falls off from the centre).
    const std::string& cloud() const { return cloud_; }
    // A short beep, 16-bit mono WAV.
    const std::string& beep() const { return beep_; }

private:
    std::string dir_, card_, icon_, reel_, cloud_, beep_;
    bool ok_ = false;
};
