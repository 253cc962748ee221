#pragma once
// Sound: every audio key rendered to mono float samples at the common rate, then
// written as 16-bit WAV. Music and effects come from the synthesizer, voices from
// espeak-ng run through sox.
#include <string>
#include <vector>

#include "assetgen/Inventory.h"

namespace assetgen {

constexpr int kSampleRate = 44100;

// Exact lengths the bonus sequence waits for.
constexpr double kSingleBigSeconds = 7.3;
constexpr double kSingleRegSeconds = 3.8;

// Renders one key. `scratch` is a private folder for helper programs' files.
// Returns false (with a reason) when a helper program fails; the samples are then silence.
bool renderAudio(const AudioSpec& spec, const std::string& scratch, std::vector<float>* out, std::string* error);

// 16-bit PCM mono WAV; samples are clamped to just below full scale.
std::vector<unsigned char> encodeWav(const std::vector<float>& samples, int rate);
// Reads 16-bit PCM or 32-bit float WAV (any channel count, mixed to mono).
bool decodeWav(const std::vector<unsigned char>& bytes, std::vector<float>* out, int* rate);

}  // namespace assetgen
