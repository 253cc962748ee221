#include "assetgen/Audio.h"
namespace assetgen {
bool renderAudio(const AudioSpec& spec, const std::string&, std::vector<float>* out, std::string*) {
    out->assign(kSampleRate, 0.f);
    return true;
}
}
