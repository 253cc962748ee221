/*
 * Draws a flash sound, records its mission and passes the sound to the sink.
 */
#include "machine/FlashSE.h"

#include "data/MissionData.h"
#include "data/Vol.h"
#include "platform/Random.h"

namespace machine {

namespace {
FlashSE::SoundSink& sink() {
    // Built on first use, so a sink can be installed during static initialisation.
    static FlashSE::SoundSink s;
    return s;
}
}  // namespace

void FlashSE::setSoundSink(SoundSink s) { sink() = std::move(s); }

void FlashSE::PlaySE() {
    const Choice c = choose(platform::random32());
    MissionData::getIns()->setClearNum(c.mission);
    if (c.sound.empty() || !sink()) return;
    sink()(c.sound, Vol::stepToVolume(Vol::getIns()->getVolSE()));
}

}  // namespace machine
