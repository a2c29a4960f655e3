// The 28 sounds of the game, synthesised and written in the format each
// file name asks for, several at a time.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "file_write.h"
#include "generators.h"
#include "sound_catalog.h"
#include "sound_files.h"

namespace kirinuma::assets {
namespace {

using snd::SoundRecipe;

// Collects the effect and music recipes, then has a pool of threads render, master, encode and
// write them, one file per recipe. The file name alone picks the codec, and through it the
// mastering level and the place in the queue. Besides the recipe list and the folder, which they
// only read, the workers share an atomic index, a failure flag and a mutex for stderr. The list
// must be complete and sorted before they start.
enum class Format { kWav, kOgg, kMp3 };

// Case is folded first, so nuvo_rot.OGG gives kOgg. Any other extension, or a name without a dot,
// ends up as kMp3.
Format FormatOf(const std::string& file) {
  std::string ext = file.substr(file.rfind('.') + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "wav") return Format::kWav;
  if (ext == "ogg") return Format::kOgg;
  return Format::kMp3;
}

// A fixed serial for each Ogg stream, from its name.
std::uint32_t SerialOf(const std::string& file) {
  // FNV-1a over the name's bytes; the mask clears the top bit, so the serial also fits a signed
  // 32-bit int.
  std::uint32_t h = 2166136261u;
  for (char c : file) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h & 0x7fffffff;
}

bool MakeSound(const SoundRecipe& recipe, const std::filesystem::path& dir, std::string* error) {
  snd::Stereo wave = recipe.render();
  Format format = FormatOf(recipe.file);
  // Lossy codecs overshoot a little; keep them further from full scale.
  snd::Master(wave, recipe.loop, format == Format::kWav ? -1.5f : -3.0f);
  if (recipe.loop) snd::RotateToQuietStart(wave, 0.02);
  std::vector<std::int16_t> pcm = snd::ToPcm16(wave);
  std::vector<std::uint8_t> bytes;
  bool ok = true;
  switch (format) {
    case Format::kWav:
      bytes = snd::EncodeWav(pcm, 2, snd::kRate);
      break;
    case Format::kOgg:
      ok = snd::EncodeOgg(pcm, 2, snd::kRate, SerialOf(recipe.file), &bytes, error);
      break;
    case Format::kMp3:
      ok = snd::EncodeMp3(pcm, 2, snd::kRate, &bytes, error);
      break;
  }
  if (!ok) {
    *error = recipe.file + ": " + *error;
    return false;
  }
  *error = WriteWholeFile((dir / recipe.file).string(), bytes.data(), bytes.size());
  // WriteWholeFile's result has replaced the text, so an empty string marks success.
  return error->empty();
}

}  // namespace

int WriteSounds(const std::string& out_dir) {
  std::vector<SoundRecipe> recipes = snd::EffectSounds();
  for (SoundRecipe& r : snd::MusicSounds()) recipes.push_back(std::move(r));
  // The MP3 pieces, the longest to make, first, so the threads finish together.
  std::stable_sort(recipes.begin(), recipes.end(), [](const SoundRecipe& a, const SoundRecipe& b) {
    return FormatOf(a.file) == Format::kMp3 && FormatOf(b.file) != Format::kMp3;
  });
  std::filesystem::path dir = std::filesystem::path(out_dir) / "sound" / "dai" / "nuvo";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "kirinuma-assets: cannot create %s: %s\n", dir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex report;
  auto worker = [&] {
    // Each next++ yields a different index, so no recipe is rendered twice.
    for (std::size_t i; (i = next++) < recipes.size();) {
      std::string error;
      if (!MakeSound(recipes[i], dir, &error)) {
        std::lock_guard<std::mutex> lock(report);
        std::fprintf(stderr, "kirinuma-assets: %s\n", error.c_str());
        failed = true;
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; the clamp still gives one worker.
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  // The workers hold references to these locals, so they must end before the function returns.
  for (std::thread& t : pool) t.join();
  return failed ? 1 : 0;
}

}  // namespace kirinuma::assets
