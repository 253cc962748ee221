// The audio list reader, then the file-name rule over every key it took.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "audio/AudioManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::scratchDir() + "audio.json";
    fuzzsupport::writeFile(path, data, size);
    AudioManager* audio = AudioManager::getInstance();
    if (audio->readAudioListFile(path)) {
        audio->getFileName(AudioManager::AudioType::BGM, "BGM_001");
        audio->getFileName(AudioManager::AudioType::SE, "SE_BTN_NORMAL_001");
    }
    AudioManager::deleteInstance();
    return 0;
}
