// Loading with files decoded ahead on a pool of threads: the platform's own
// picture loader gives the same picture as the decoder the tests use, a band
// of rows at a time; decodes on several threads at once give what one does
// alone; loads of prepared files give the same handles, failures and
// reasons, in the order they are asked, as loads without.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/decode_pool.h"
#include "platform/image_decode.h"
#include "platform/image_store.h"
#include "platform/picture_load.h"
#include "platform/sound_decode.h"
#include "support/picture_fixtures.h"
#include "support/scratch_folder.h"
#include "support/sound_fixtures.h"

namespace kirinuma::platform {
namespace {

namespace picture = testing::picture;
namespace fx = testing::sound;

class DecodeAheadTest : public testing::ScratchFolder {
 protected:
  DecodeAheadTest() : ScratchFolder("kirinuma_ahead_") {}

  // A picture big enough to be converted in many bands, with the key colour,
  // its near twin (black to the screen, not to the file) and runs of others.
  static std::vector<std::uint32_t> Colours(int w, int h) {
    std::vector<std::uint32_t> c(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint32_t v = 0;
        if ((x / 7 + y / 5) % 3 == 0) v = ((x * 37) & 255) << 16 | ((y * 11) & 255) << 8 | 200;
        if (x == y) v = 0x000001;  // the key's twin
        c[static_cast<size_t>(y) * w + x] = v;
      }
    return c;
  }

  // Every kind of file the game may find in a picture's place, each with
  // more rows than one band holds; some with masks.
  std::vector<std::string> Pictures() {
    const int w = 160, h = 120;  // two bands of rows
    const auto colours = Colours(w, h);
    std::vector<std::string> paths = {
        Write("b8.bmp", picture::Bmp(8, w, h, colours)),
        Write("b24.bmp", picture::Bmp(24, w, h, colours)),
        Write("b32.bmp", picture::Bmp(32, w, h, colours)),
        Write("rle.bmp", picture::RleBmp8(w, h, colours)),
        Write("p.png", picture::Png(w, h, colours)),
        Write("masked.bmp", picture::Bmp(24, w, h, colours)),
        Write("small_mask.bmp", picture::Bmp(24, w, h, colours)),
    };
    std::vector<std::uint32_t> grey(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = (i % 256) * 0x010101;
    Write("masked_a.bmp", picture::Bmp(24, w, h, grey));
    Write("small_mask_a.bmp", picture::Bmp(24, 40, 30, std::vector<std::uint32_t>(1200, 0x808080)));
    std::vector<std::uint8_t> alpha(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<std::uint8_t>(i * 7);
    SDL_Surface* s = picture::Surface(w, h, colours, alpha);
    const std::string translucent = Path("translucent.png");
    EXPECT_EQ(IMG_SavePNG(s, translucent.c_str()), 0);
    SDL_FreeSurface(s);
    paths.push_back(translucent);
    const auto jpeg = picture::Jpeg(w, h, colours);
    if (!jpeg.empty()) paths.push_back(Write("j.jpg", jpeg));
    return paths;
  }
};

void ExpectSamePicture(const Picture& a, const Picture& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.key, b.key);
  EXPECT_TRUE(a.pixels == b.pixels);
  EXPECT_TRUE(a.alpha == b.alpha);
  for (auto spans : {&Picture::keyed_spans, &Picture::opaque_spans}) {
    const PictureSpans &x = a.*spans, &y = b.*spans;
    EXPECT_TRUE(x.rows == y.rows);
    ASSERT_EQ(x.spans.size(), y.spans.size());
    for (size_t i = 0; i < x.spans.size(); ++i) {
      EXPECT_EQ(x.spans[i].begin, y.spans[i].begin);
      EXPECT_EQ(x.spans[i].end, y.spans[i].end);
      EXPECT_EQ(x.spans[i].solid, y.spans[i].solid);
    }
  }
}

TEST_F(DecodeAheadTest, ThePlatformsLoaderGivesThePictureTheDecoderDoes) {
  for (const std::string& path : Pictures()) {
    SCOPED_TRACE(path);
    for (std::uint32_t key : {0x000000u, 0xC80000u}) {
      DecodedImage image;
      std::string error;
      ASSERT_TRUE(DecodeImageFile(path.c_str(), &image, &error)) << error;
      const Picture decoded = MakePicture(std::move(image), key);
      Picture loaded;
      ASSERT_TRUE(LoadPictureFile(path.c_str(), key, &loaded, &error)) << error;
      ExpectSamePicture(loaded, decoded);
    }
  }
  // Refusals with the decoder's reasons.
  for (const std::string& path : {Write("cut.bmp", {'B', 'M', 1, 2, 3}), Path("missing.bmp")}) {
    DecodedImage image;
    std::string want, got;
    Picture p;
    EXPECT_FALSE(DecodeImageFile(path.c_str(), &image, &want));
    EXPECT_FALSE(LoadPictureFile(path.c_str(), 0, &p, &got));
    EXPECT_EQ(got, want);
  }
}

// The rows the decoder's own picture holds, converted a band at a time,
// are the rows SDL converts of the whole picture at once.
TEST_F(DecodeAheadTest, RowsByBandsAreThoseOfTheWholePicture) {
  for (const std::string& path : Pictures()) {
    SCOPED_TRACE(path);
    SDL_Surface* decoded = IMG_Load(path.c_str());
    ASSERT_NE(decoded, nullptr);
    SDL_Surface* whole = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    ASSERT_NE(whole, nullptr);
    int width = 0, height = 0, rows = 0, wrong = 0;
    std::string error;
    ASSERT_TRUE(ReadPictureRows(
        path.c_str(),
        [&](int w, int h) {
          width = w;
          height = h;
        },
        [&](int y, const std::uint8_t* rgba) {
          ++rows;
          const auto* want = static_cast<const std::uint8_t*>(whole->pixels) + y * whole->pitch;
          if (std::memcmp(rgba, want, static_cast<size_t>(width) * 4) != 0) ++wrong;
        },
        &error))
        << error;
    EXPECT_EQ(width, whole->w);
    EXPECT_EQ(height, whole->h);
    EXPECT_EQ(rows, height);
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(whole);
  }
}

// Decoders that share anything unguarded would show it here: the same files
// decoded on four threads at once, again and again, as one thread decodes them.
TEST_F(DecodeAheadTest, DecodesOnManyThreadsAtOnceAreThoseOfOne) {
  const std::vector<std::string> pictures = Pictures();
  const fx::Samples music = fx::Sine(30000, 2, 44100, 330.0);
  const std::vector<std::string> sounds = {
      Write("s.wav", fx::WavPcm16(music, 44100, 2)),
      Write("s.ogg", fx::EncodeOgg(music, 44100, 2)),
      Write("s.mp3", fx::EncodeMp3(music, 44100, 2)),
      Write("adpcm.wav", fx::WavImaAdpcm(fx::Sine(20000, 1, 22050, 500.0), 22050)),
  };
  std::vector<Picture> one(pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i)
    ASSERT_TRUE(LoadPictureFile(pictures[i].c_str(), 0, &one[i], nullptr));
  std::vector<DecodedSound> alone(sounds.size());
  for (size_t i = 0; i < sounds.size(); ++i)
    ASSERT_TRUE(DecodeSoundFile(sounds[i].c_str(), &alone[i], nullptr));

  PreparePictureDecoding();
  PrepareSoundDecoding();
  std::atomic<int> differ{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round) {
        for (size_t k = 0; k < pictures.size() + sounds.size(); ++k) {
          const size_t i = (k + static_cast<size_t>(t)) % (pictures.size() + sounds.size());
          if (i < pictures.size()) {
            Picture p;
            if (!LoadPictureFile(pictures[i].c_str(), 0, &p, nullptr) ||
                p.pixels != one[i].pixels || p.alpha != one[i].alpha)
              ++differ;
          } else {
            DecodedSound s;
            const size_t j = i - pictures.size();
            if (!DecodeSoundFile(sounds[j].c_str(), &s, nullptr) || s.samples != alone[j].samples)
              ++differ;
          }
        }
      }
      SDL_TLSCleanup();  // SDL's error text for this thread
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(differ.load(), 0);
}

// What the store gives for a list of loads, handle by handle, without and
// with the files decoded ahead.
struct Outcome {
  int handle;
  std::string error;
  bool operator==(const Outcome& o) const { return handle == o.handle && error == o.error; }
};

TEST_F(DecodeAheadTest, PreparedLoadsGiveTheSameHandlesAndReasonsInTheirOrder) {
  std::vector<std::string> paths = Pictures();
  // Failures among them, each with its own reason.
  paths.insert(paths.begin() + 2, Path("missing.bmp"));
  paths.insert(paths.begin() + 4, Write("garbage.bmp", {'B', 'M', 9, 9, 9, 9}));
  paths.push_back(Write("not_a_picture.bmp", {'h', 'e', 'l', 'l', 'o'}));
  std::vector<const char*> list;
  for (const auto& p : paths) list.push_back(p.c_str());

  auto load_all = [&](ImageStore& store) {
    std::vector<Outcome> out;
    for (const auto& p : paths) {
      std::string error;
      const int h = store.Load(p.c_str(), &error);
      out.push_back({h, error});
    }
    return out;
  };
  ImageStore plain;
  const std::vector<Outcome> want = load_all(plain);

  DecodePool pool(3);
  ImageStore ahead;
  ahead.Prepare(list.data(), static_cast<int>(list.size()), pool);
  ahead.Prepare(list.data(), static_cast<int>(list.size()), pool);  // told twice
  EXPECT_EQ(ahead.prepared(), static_cast<int>(paths.size()));
  const std::vector<Outcome> got = load_all(ahead);
  EXPECT_EQ(ahead.prepared(), 0);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_EQ(got[i].handle, want[i].handle);
    EXPECT_EQ(got[i].error, want[i].error);
    if (want[i].handle > 0)
      ExpectSamePicture(*ahead.Find(got[i].handle), *plain.Find(want[i].handle));
  }
  EXPECT_EQ(ahead.Bytes(), plain.Bytes());
}

TEST_F(DecodeAheadTest, LoadsOutOfOrderUnpreparedOrUnderAnotherKeyStillLoadRight) {
  const std::vector<std::string> paths = Pictures();
  std::vector<const char*> list;
  for (const auto& p : paths) list.push_back(p.c_str());
  DecodePool pool(2);
  ImageStore store;
  store.Prepare(list.data(), 3, pool);
  // The third before the first: each finds its own.
  const int third = store.Load(list[2], nullptr);
  const int first = store.Load(list[0], nullptr);
  EXPECT_EQ(first, third + 1);
  EXPECT_EQ(store.prepared(), 1);
  // Not prepared: decoded at the load.
  const int fourth = store.Load(list[3], nullptr);
  ASSERT_GT(fourth, 0);
  Picture want;
  ASSERT_TRUE(LoadPictureFile(list[3], 0, &want, nullptr));
  ExpectSamePicture(*store.Find(fourth), want);

  // Decoded ahead under black, loaded under another key: decoded anew.
  store.Prepare(list.data() + 4, 1, pool);
  store.SetKeyColor(0xC8, 0, 0);
  const int keyed = store.Load(list[4], nullptr);
  ASSERT_TRUE(LoadPictureFile(list[4], 0xC80000, &want, nullptr));
  ExpectSamePicture(*store.Find(keyed), want);
  EXPECT_EQ(store.Find(keyed)->key, 0xC800);

  // A release forgets what was decoded ahead and not loaded.
  store.Prepare(list.data(), static_cast<int>(list.size()), pool);
  EXPECT_GT(store.prepared(), 0);
  store.ReleaseAll();
  EXPECT_EQ(store.prepared(), 0);
  EXPECT_GT(store.Load(list[1], nullptr), 0);
}

TEST(DecodePool, JobsStartInTheirOrderAndADrainDropsThoseNotStarted) {
  DecodePool pool(1);
  std::mutex m;
  std::condition_variable cv;
  bool release = false, started = false;
  std::vector<int> ran;
  pool.Submit([&] {
    std::unique_lock<std::mutex> lock(m);
    started = true;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
    ran.push_back(0);
  });
  for (int i = 1; i <= 5; ++i)
    pool.Submit([&, i] {
      std::lock_guard<std::mutex> lock(m);
      ran.push_back(i);
    });
  {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return started; });
  }
  std::thread drain([&] { pool.Drain(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
  }
  cv.notify_all();
  drain.join();
  EXPECT_EQ(ran, std::vector<int>{0});

  // After a drain the pool takes work again, in order, on one thread.
  for (int i = 1; i <= 5; ++i)
    pool.Submit([&, i] {
      std::lock_guard<std::mutex> lock(m);
      ran.push_back(i);
    });
  pool.Drain();  // waits for what runs; with one thread the rest may not have started
  std::vector<int> later(ran.begin() + 1, ran.end());
  for (size_t i = 0; i < later.size(); ++i) EXPECT_EQ(later[i], static_cast<int>(i) + 1);
}

TEST(DecodePool, ManyThreadsRunEveryJobOnce) {
  DecodePool pool(4);
  std::atomic<int> sum{0};
  std::vector<std::future<void>> done;
  for (int i = 1; i <= 200; ++i) {
    auto task = std::make_shared<std::packaged_task<void()>>([&sum, i] { sum += i; });
    done.push_back(task->get_future());
    pool.Submit([task] { (*task)(); });
  }
  for (auto& f : done) f.get();
  EXPECT_EQ(sum.load(), 200 * 201 / 2);
  EXPECT_GE(DecodePool::DefaultThreads(), 1);
  EXPECT_LE(DecodePool::DefaultThreads(), 4);
}

TEST_F(DecodeAheadTest, PreparedSoundsLoadAsTheyWouldInTheirOrder) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fx::Samples tone = fx::Sine(4410, 2, 44100, 440.0);
  const std::vector<std::string> paths = {
      Write("a.wav", fx::WavPcm16(tone, 44100, 2)),
      Path("missing.ogg"),
      Write("b.ogg", fx::EncodeOgg(tone, 44100, 2)),
      Write("bad.wav", {'R', 'I', 'F', 'F', 0, 0}),
      Write("c.mp3", fx::EncodeMp3(tone, 44100, 2)),
      Write("mono.wav", fx::WavPcm16(fx::Sine(2205, 1, 22050, 300.0), 22050, 1)),
  };
  std::vector<const char*> list;
  for (const auto& p : paths) list.push_back(p.c_str());
  for (bool device : {false, true}) {
    SCOPED_TRACE(device ? "on a device" : "silent");
    std::vector<int> want;
    std::int64_t want_bytes = 0;
    {
      Audio plain;
      if (device) {
        ASSERT_EQ(plain.Open(), 0);
      }
      for (const char* p : list) want.push_back(plain.LoadSoundFile(p));
      want_bytes = plain.BytesInUse();
    }
    Audio ahead;
    if (device) {
      ASSERT_EQ(ahead.Open(), 0);
    }
    DecodePool pool(3);
    ahead.PrepareSoundFiles(list.data(), static_cast<int>(list.size()), pool);
    ahead.PrepareSoundFiles(list.data(), static_cast<int>(list.size()), pool);  // told twice
    EXPECT_EQ(ahead.prepared(), static_cast<int>(list.size()));
    std::vector<int> got;
    for (const char* p : list) got.push_back(ahead.LoadSoundFile(p));
    EXPECT_EQ(got, want);
    EXPECT_EQ(ahead.prepared(), 0);
    EXPECT_EQ(ahead.BytesInUse(), want_bytes);
    if (device) {
      EXPECT_GT(ahead.BytesInUse(), static_cast<std::int64_t>(tone.size() * 2));
    }
    // A release forgets what was decoded ahead and not loaded.
    ahead.PrepareSoundFiles(list.data(), 2, pool);
    ahead.ReleaseAllSounds();
    EXPECT_EQ(ahead.prepared(), 0);
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace kirinuma::platform
