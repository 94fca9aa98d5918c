#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/core/Subsystem.h"
#include "game/core/IClientPreferences.h"

namespace engine {
class Engine;
}
namespace engine::storage {
class ICredentialStore;
class PreferenceFile;
}  // namespace engine::storage

namespace game {

// The client's device-local preferences: one getter and setter per preference, each bound to
// one key, one stored type and one default. Booleans are stored as integers and read true only
// for exactly 1. Values are returned as stored; whoever applies one maps it into its range
// (PreferenceLimits). The remembered password lives in the credential store, never in the file.
// One per client engine, installed as its singleton; the file is written after changes settle,
// on Flush and when the engine goes.
class GlobalPlayerPrefs final : public engine::Subsystem, public IClientPreferences {
 public:
  static constexpr std::string_view ProgramFolder = "emberveil";
  static constexpr std::string_view FileName = "preferences.json";
  static constexpr std::string_view CredentialsFolder = "credentials";
  static constexpr std::string_view DateFormat = "yyyy-MM-dd HH:mm:ss";

  static constexpr std::string_view PremiumNotificationDateKey = "premium-notification-date";
  static constexpr std::string_view FollowTargetEnabledKey = "follow-target-enabled";
  static constexpr std::string_view DisableBloodEffectsKey = "disable-blood-effects";
  static constexpr std::string_view SoundFXVolumeKey = "sfx-volume";
  static constexpr std::string_view MusicVolumeKey = "music-volume";
  static constexpr std::string_view FpsLimitKey = "fps-limit";
  static constexpr std::string_view CameraDistanceKey = "camera-distance";
  static constexpr std::string_view HudSizeKey = "hud-size";
  static constexpr std::string_view FullScreenKey = "full-screen";
  static constexpr std::string_view VibrationEnabledKey = "vibration-enabled";
  static constexpr std::string_view InfoOnOverlayKey = "info-on-overlay";
  static constexpr std::string_view HideOverlayKey = "hide-overlay";
  static constexpr std::string_view HideMenuKey = "hide-menu";
  static constexpr std::string_view SavedLoginEmailKey = "saved-login-email";
  static constexpr std::string_view SavedLoginPasswordKey = "saved-login-password";
  static constexpr std::string_view GameLanguageKey = "game-language";
  static constexpr std::string_view LastPlayerConnectedKey = "last-player-connected";
  static constexpr std::string_view KeyMappingKey = "key-mapping";

  static constexpr float DefaultSoundFXVolume = 0.45f;
  static constexpr float DefaultMusicVolume = 0.65f;
  static constexpr int32_t DefaultFpsLimit = 60;
  static constexpr int32_t DefaultHudSize = 2;

  GlobalPlayerPrefs(engine::Engine& engine, std::unique_ptr<engine::storage::PreferenceFile> file,
                    std::unique_ptr<engine::storage::ICredentialStore> credentials);
  ~GlobalPlayerPrefs() override;

  // Adds the store to the engine and makes it the engine's GlobalPlayerPrefs and
  // IClientPreferences.
  static GlobalPlayerPrefs& Install(engine::Engine& engine, const std::filesystem::path& file,
                                    std::unique_ptr<engine::storage::ICredentialStore> credentials);
  // The same over the user's config folder and credential store.
  static GlobalPlayerPrefs& InstallForUser(engine::Engine& engine);
  // The engine's store; throws std::logic_error when it has none.
  static GlobalPlayerPrefs& Of(engine::Engine& engine);

  // The smallest date when unset or unreadable; read back as universal time, to the second.
  engine::DateTime PremiumNotificationDate() const;
  void SetPremiumNotificationDate(const engine::DateTime& value);
  bool FollowTargetEnabled() const override;
  void SetFollowTargetEnabled(bool value);
  bool DisableBloodEffects() const;
  void SetDisableBloodEffects(bool value);
  float SoundFXVolume() const override;
  void SetSoundFXVolume(float value);
  float MusicVolume() const override;
  void SetMusicVolume(float value);
  int32_t FpsLimit() const;
  void SetFpsLimit(int32_t value);
  int32_t CameraDistance() const;
  void SetCameraDistance(int32_t value);
  int32_t HudSize() const;
  void SetHudSize(int32_t value);
  bool FullScreen() const;
  void SetFullScreen(bool value);
  bool VibrationEnabled() const;
  void SetVibrationEnabled(bool value);
  bool InfoOnOverlay() const;
  void SetInfoOnOverlay(bool value);
  bool HideOverlay() const;
  void SetHideOverlay(bool value);
  bool HideMenu() const;
  void SetHideMenu(bool value);
  std::string SavedLoginEmail() const;
  void SetSavedLoginEmail(std::string_view value);
  // In the credential store; the empty text forgets it.
  std::string SavedLoginPassword();
  void SetSavedLoginPassword(std::string_view value);
  std::string GameLanguage() const override;
  void SetGameLanguage(std::string_view value);
  std::string LastPlayerConnected() const;
  void SetLastPlayerConnected(std::string_view value);
  std::string KeyMapping() const;
  void SetKeyMapping(std::string_view value);

  // Other keys of the client (hotbar entries, folded panels) in the same store.
  engine::storage::PreferenceFile& file() { return *file_; }

  // Writes pending changes now; false when the file could not be written.
  bool Flush();

  void EndOfFrame() override;

 private:
  bool GetBool(std::string_view key, bool defaultValue) const;
  void SetBool(std::string_view key, bool value);
  // A password still in the plain file goes into the credential store and out of the file.
  void MovePlainPassword();

  engine::Engine& engine_;
  std::unique_ptr<engine::storage::PreferenceFile> file_;
  std::unique_ptr<engine::storage::ICredentialStore> credentials_;
};

}  // namespace game
