// Draws every picture of the game on worker threads and writes each as a
// BMP file (with its "_a" mask where it has one). The pictures depend only
// on this code, so the files are the same bytes on every run.

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "generators.h"
#include "picture_draw.h"
#include "picture_review.h"
#include "picture_sets.h"

namespace kirinuma::assets {

namespace {

using art::Picture;
using art::PictureList;

bool WritePictureFiles(const std::string& out_dir, const Picture& picture) {
  const std::string file = out_dir + "/" + picture.path;
  std::string error = art::WriteBmp(file, picture.width, picture.height, picture.rgb.data());
  if (error.empty() && !picture.mask.empty())
    error =
        art::WriteGreyBmp(art::MaskPath(file), picture.width, picture.height, picture.mask.data());
  if (error.empty()) return true;
  std::fprintf(stderr, "kirinuma-assets: %s\n", error.c_str());
  return false;
}

}  // namespace

int WritePictures(const std::string& out_dir, const std::string& contact_sheet_path) {
  std::error_code ec;
  for (const char* dir : {"img/dai/nuvo", "img/any"}) {
    std::filesystem::create_directories(out_dir + "/" + dir, ec);
    if (ec) {
      std::fprintf(stderr, "kirinuma-assets: cannot create %s/%s: %s\n", out_dir.c_str(), dir,
                   ec.message().c_str());
      return 1;
    }
  }

  // Heaviest groups first, so the threads finish together.
  const std::vector<std::function<PictureList()>> jobs = {
      art::DrawCutIns,
      art::DrawReachEffects,
      art::DrawBonusPictures,
      art::DrawSwimmers,
      art::DrawRoundScenes,
      art::DrawBackgrounds,
      [] { return art::DrawReelStrips(1); },
      [] { return art::DrawReelStrips(2); },
      [] { return art::DrawReelStrips(3); },
      art::DrawCabinetPictures,
      art::DrawWinningNumbers,
      art::DrawControlPictures,
  };
  // Pango and fontconfig set themselves up once here, not racing in the workers.
  double w, h;
  art::TextSize("霧沼譚", art::TextLook{}, &w, &h);

  std::vector<PictureList> results(jobs.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto worker = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      results[i] = jobs[i]();
      for (const Picture& p : results[i]) {
        if (!WritePictureFiles(out_dir, p)) failed = true;
      }
    }
  };
  const unsigned threads = std::max(
      1u, std::min(std::thread::hardware_concurrency(), static_cast<unsigned>(jobs.size())));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  if (failed) return 1;

  if (!contact_sheet_path.empty()) {
    std::vector<const Picture*> all;
    for (const PictureList& list : results)
      for (const Picture& p : list) all.push_back(&p);
    if (const std::string error = art::WriteContactSheet(contact_sheet_path, all, out_dir);
        !error.empty()) {
      std::fprintf(stderr, "kirinuma-assets: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace kirinuma::assets
