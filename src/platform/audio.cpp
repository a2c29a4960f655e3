// Placeholder until the real one lands.
#include "platform/audio.h"

namespace kirinuma::platform {

struct Audio::Impl {};
Audio::Audio() = default;
Audio::~Audio() = default;
int Audio::Open() { return -1;}
void Audio::Close() {}
int Audio::LoadSoundFile(const char*) { return -1;}
int Audio::StartSound(int, int, int) { return -1;}
int Audio::HaltSound(int) { return -1;}
int Audio::QuerySoundPlaying(int) { return -1;}
int Audio::ReleaseAllSounds() { return -1;}
int Audio::HaltMusic() { return -1;}

}  // namespace kirinuma::platform
