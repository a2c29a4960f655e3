#pragma once
// A folder of each test's own under gtest's temporary folder, named by a
// prefix, the process and the test, and removed after the test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/write_file.h"

namespace kirinuma::testing {

class ScratchFolder : public ::testing::Test {
 protected:
  explicit ScratchFolder(const std::string& prefix) : prefix_(prefix) {}

  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           (prefix_ + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The path of `name` in the folder, whether or not it is there.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Writes the file and gives its path; a file that cannot be written fails
  // the test there and then, not later as a puzzling failure to read it.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = Path(name);
    EXPECT_TRUE(WriteFile(path, bytes)) << "cannot write " << path;
    return path;
  }

  std::filesystem::path dir_;

 private:
  std::string prefix_;
};

}  // namespace kirinuma::testing
