/*
 * Covers the one-line description of a device and the identifier kept for it in a file. The first
 * two tests format a fixed description and one gathered from the machine. The DeviceIdFile tests
 * call LoadOrCreateDeviceId on a fresh folder with no file, with an unusable file and with a path
 * that cannot be written, and expect a valid identifier each time.
 */
#include "game/core/DeviceInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(DeviceInfo, FormatsThePartsOnOneLineInTheirOrder) {
  const DeviceDescription device{.OperatingSystem = "Debian GNU/Linux 12 (Linux 6.1.0)",
                                 .DeviceModel = "ThinkPad\nX1",
                                 .ProcessorType = "AMD Ryzen 7",
                                 .GraphicsDeviceName = "Mesa Intel(R) UHD",
                                 .SystemMemoryMegabytes = 15'872,
                                 .Platform = "Linux",
                                 .Version = "1.4.2",
                                 .DeviceId = "6f1c0d2e-5b4a-4c3d-9e8f-7a6b5c4d3e2f"};
  EXPECT_EQ(FormatDeviceInfo(device),
            "OS:Debian GNU/Linux 12 (Linux 6.1.0)|DEV:ThinkPad X1|CPU:AMD Ryzen 7"
            "|GPU:Mesa Intel(R) UHD|RAM:15872MB|PLT:Linux|VER:1.4.2"
            "|HID:6f1c0d2e-5b4a-4c3d-9e8f-7a6b5c4d3e2f");
}

TEST(DeviceInfo, DescribesThisMachineAroundWhatTheCallerKnows) {
  // The empty first argument is the graphics device name, which comes back as "Unknown". Version
  // and identifier are passed through; the rest depends on the machine, so it is only checked for
  // being filled in.
  const DeviceDescription device = DescribeThisDevice("", "1.4.2", "the-id");
  EXPECT_FALSE(device.OperatingSystem.empty());
  EXPECT_FALSE(device.DeviceModel.empty());
  EXPECT_FALSE(device.ProcessorType.empty());
  EXPECT_EQ(device.GraphicsDeviceName, "Unknown");
  EXPECT_GT(device.SystemMemoryMegabytes, 0);
  EXPECT_FALSE(device.Platform.empty());
  EXPECT_EQ(device.Version, "1.4.2");
  EXPECT_EQ(device.DeviceId, "the-id");
  EXPECT_EQ(FormatDeviceInfo(device).find('\n'), std::string::npos);
}

class DeviceIdFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Per process and test, so parallel runs never share a file.
    folder_ = fs::temp_directory_path() /
              ("emberveil-device-id-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run may have left but does not create the folder; tests that need it
    // do so themselves.
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(DeviceIdFile, IsCreatedOnceAndThenKeptAcrossStarts) {
  const fs::path file = folder_ / "config" / "device-id";
  // The two starts use different seeds, so an equal identifier on the second one has to come from
  // the file and not from the generator.
  engine::Random firstStart(1);
  const std::string id = LoadOrCreateDeviceId(file, firstStart);
  EXPECT_TRUE(engine::Guid::TryParse(id));
  EXPECT_TRUE(fs::exists(file));

  engine::Random laterStart(2);
  EXPECT_EQ(LoadOrCreateDeviceId(file, laterStart), id);
}

TEST_F(DeviceIdFile, ReplacesAFileThatHoldsNoIdentifier) {
  const fs::path file = folder_ / "device-id";
  fs::create_directories(folder_);
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // it is read.
  std::ofstream(file) << "not an identifier\n";
  engine::Random random(3);
  const std::string id = LoadOrCreateDeviceId(file, random);
  EXPECT_TRUE(engine::Guid::TryParse(id));
  // The same generator has moved on by now, so getting the same identifier again shows that the
  // replacement was stored.
  EXPECT_EQ(LoadOrCreateDeviceId(file, random), id);
}

TEST_F(DeviceIdFile, StillGivesAnIdentifierWhenItCannotBeStored) {
  fs::create_directories(folder_);
  // A regular file stands where the path needs a folder, which makes storing fail even for a user
  // whom permissions would not stop.
  std::ofstream(folder_ / "blocker") << "a file where a folder should be";
  engine::ScopedLogCapture log;
  engine::Random random(4);
  const std::string id = LoadOrCreateDeviceId(folder_ / "blocker" / "device-id", random);
  EXPECT_TRUE(engine::Guid::TryParse(id));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "device identifier"));
}

}  // namespace
}  // namespace game
