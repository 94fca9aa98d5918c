/*
 * Keeps the client's preferences in one file and the remembered password in a separate credential
 * store. Getters and setters go straight to the file under fixed keys, and changes reach the disk
 * through the end-of-frame check, an explicit Flush or the destructor. The password methods first
 * move any plain copy out of the file, so the credential store is the one place they read from and
 * write to. Dates pass through a strict text form in universal time.
 */
#include "game/client/GlobalPlayerPrefs.h"

#include <charconv>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/ConfigFolder.h"
#include "engine/storage/ICredentialStore.h"
#include "engine/storage/PreferenceFile.h"
#include "engine/storage/UserCredentialStore.h"
#include "engine/text/TextFormat.h"
#include "game/core/Identifiers.h"

namespace game {

namespace {

// Universal time: a date marked local is converted with the system's time zone first, so that
// the stored text means one instant wherever it is read.
engine::DateTime ToUtc(const engine::DateTime& value) {
  // A date not marked local is taken as universal already: its ticks stay and only the kind is
  // set.
  if (value.Kind() != engine::DateTimeKind::Local) {
    return engine::DateTime(value.Ticks(), engine::DateTimeKind::Utc);
  }
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
  local.tm_year = value.Year() - 1900;
  local.tm_mon = value.Month() - 1;
  local.tm_mday = value.Day();
  local.tm_hour = value.Hour();
  local.tm_min = value.Minute();
  local.tm_sec = value.Second();
  // Lets mktime work out whether daylight saving applied at that moment; a fixed 0 would put
  // summer times an hour off in zones that have it.
  local.tm_isdst = -1;
  const std::time_t instant = std::mktime(&local);
  std::tm utc{};
  // mktime reports failure as -1, which is also the last second before 1970; both take the
  // fallback, the unconverted ticks marked as universal.
  if (instant == static_cast<std::time_t>(-1) || !::gmtime_r(&instant, &utc)) {
    return engine::DateTime(value.Ticks(), engine::DateTimeKind::Utc);
  }
  try {
    return engine::DateTime(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                            utc.tm_min, utc.tm_sec, value.Millisecond(), engine::DateTimeKind::Utc);
  } catch (const std::out_of_range&) {
    return engine::DateTime(value.Ticks(), engine::DateTimeKind::Utc);
  }
}

// Succeeds only when all `count` characters are consumed: "07" gives 7, while "7x" stops early and
// gives nullopt. It does no bounds check, so the caller must ensure that the range lies inside the
// text.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + count, value);
  if (ec != std::errc() || end != text.data() + at + count) return std::nullopt;
  return value;
}

// "yyyy-MM-dd HH:mm:ss" and nothing else.
std::optional<engine::DateTime> ParseDate(std::string_view text) {
  // The length test comes first because the index reads here and the Digits calls below rely on
  // all 19 characters being there.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  // from_chars accepts a leading minus, so without this "-1" would pass as a two-character month.
  for (size_t i : {0u, 5u, 8u, 11u, 14u, 17u}) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;  // no sign, no blank
  }
  auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // The right shape can still hold an impossible date, such as month 13; the constructor's
  // out_of_range then counts as unreadable.
  try {
    return engine::DateTime(*year, *month, *day, *hour, *minute, *second, 0,
                            engine::DateTimeKind::Utc);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

const engine::DateTime kSmallestDate(0, engine::DateTimeKind::Utc);

}  // namespace

GlobalPlayerPrefs::GlobalPlayerPrefs(engine::Engine& engine,
                                     std::unique_ptr<engine::storage::PreferenceFile> file,
                                     std::unique_ptr<engine::storage::ICredentialStore> credentials)
    : engine_(engine), file_(std::move(file)), credentials_(std::move(credentials)) {
  // Needs both stores in place, so it runs in the body, before any caller can ask for a
  // preference.
  MovePlainPassword();
}

GlobalPlayerPrefs::~GlobalPlayerPrefs() {
  // Changes still waiting to settle would be lost with the object, so they are written first.
  Flush();
  // Each registration is cleared only if it still points here; a store installed later keeps its
  // own.
  if (engine_.FindSingleton<GlobalPlayerPrefs>() == this) {
    engine_.SetSingleton<GlobalPlayerPrefs>(nullptr);
  }
  if (engine_.FindSingleton<IClientPreferences>() == this) {
    engine_.SetSingleton<IClientPreferences>(nullptr);
  }
}

GlobalPlayerPrefs& GlobalPlayerPrefs::Install(
    engine::Engine& engine, const std::filesystem::path& file,
    std::unique_ptr<engine::storage::ICredentialStore> credentials) {
  auto& prefs = engine.AddSubsystem<GlobalPlayerPrefs>(
      engine, std::make_unique<engine::storage::PreferenceFile>(file), std::move(credentials));
  // Both singletons name the same object, so code that knows only the interface sees the same
  // values. The destructor has to undo both.
  engine.SetSingleton<GlobalPlayerPrefs>(&prefs);
  engine.SetSingleton<IClientPreferences>(&prefs);
  return prefs;
}

GlobalPlayerPrefs& GlobalPlayerPrefs::InstallForUser(engine::Engine& engine) {
  const auto folder = engine::storage::UserConfigFolder(ProgramFolder);
  return Install(engine, folder / std::string(FileName),
                 engine::storage::OpenUserCredentialStore(folder / std::string(CredentialsFolder),
                                                          std::string(ProgramFolder)));
}

GlobalPlayerPrefs& GlobalPlayerPrefs::Of(engine::Engine& engine) {
  auto* prefs = engine.FindSingleton<GlobalPlayerPrefs>();
  if (!prefs) throw std::logic_error("GlobalPlayerPrefs: this engine has none");
  return *prefs;
}

bool GlobalPlayerPrefs::GetBool(std::string_view key, bool defaultValue) const {
  // The default stands in for a missing value only: a stored 2 reads as false even where the
  // default is true.
  return file_->GetInt(key, defaultValue ? 1 : 0) == 1;
}

void GlobalPlayerPrefs::SetBool(std::string_view key, bool value) {
  file_->SetInt(key, value ? 1 : 0);
}

engine::DateTime GlobalPlayerPrefs::PremiumNotificationDate() const {
  return ParseDate(file_->GetString(PremiumNotificationDateKey, "")).value_or(kSmallestDate);
}

void GlobalPlayerPrefs::SetPremiumNotificationDate(const engine::DateTime& value) {
  const engine::DateTime utc = ToUtc(value);
  // The pattern drops milliseconds and must produce exactly the 19 characters that ParseDate
  // accepts. If the two drift apart, stored dates read back as the smallest date.
  file_->SetString(PremiumNotificationDateKey,
                   engine::text::TextFormat::Format("{0:yyyy-MM-dd HH:mm:ss}", {utc}));
}

bool GlobalPlayerPrefs::FollowTargetEnabled() const {
  return GetBool(FollowTargetEnabledKey, true);
}
void GlobalPlayerPrefs::SetFollowTargetEnabled(bool value) {
  SetBool(FollowTargetEnabledKey, value);
}
bool GlobalPlayerPrefs::DisableBloodEffects() const {
  return GetBool(DisableBloodEffectsKey, false);
}
void GlobalPlayerPrefs::SetDisableBloodEffects(bool value) {
  SetBool(DisableBloodEffectsKey, value);
}

float GlobalPlayerPrefs::SoundFXVolume() const {
  return file_->GetFloat(SoundFXVolumeKey, DefaultSoundFXVolume);
}
void GlobalPlayerPrefs::SetSoundFXVolume(float value) { file_->SetFloat(SoundFXVolumeKey, value); }
float GlobalPlayerPrefs::MusicVolume() const {
  return file_->GetFloat(MusicVolumeKey, DefaultMusicVolume);
}
void GlobalPlayerPrefs::SetMusicVolume(float value) { file_->SetFloat(MusicVolumeKey, value); }

int32_t GlobalPlayerPrefs::FpsLimit() const { return file_->GetInt(FpsLimitKey, DefaultFpsLimit); }
void GlobalPlayerPrefs::SetFpsLimit(int32_t value) { file_->SetInt(FpsLimitKey, value); }
int32_t GlobalPlayerPrefs::CameraDistance() const {
  // Unset gives Medium, 1. The number is not checked against the enum, so a stored 7 comes back as
  // 7.
  return file_->GetInt(CameraDistanceKey, static_cast<int32_t>(game::CameraDistance::Medium));
}
void GlobalPlayerPrefs::SetCameraDistance(int32_t value) {
  file_->SetInt(CameraDistanceKey, value);
}
int32_t GlobalPlayerPrefs::HudSize() const { return file_->GetInt(HudSizeKey, DefaultHudSize); }
void GlobalPlayerPrefs::SetHudSize(int32_t value) { file_->SetInt(HudSizeKey, value); }

bool GlobalPlayerPrefs::FullScreen() const { return GetBool(FullScreenKey, false); }
void GlobalPlayerPrefs::SetFullScreen(bool value) { SetBool(FullScreenKey, value); }
bool GlobalPlayerPrefs::VibrationEnabled() const { return GetBool(VibrationEnabledKey, false); }
void GlobalPlayerPrefs::SetVibrationEnabled(bool value) { SetBool(VibrationEnabledKey, value); }
bool GlobalPlayerPrefs::InfoOnOverlay() const { return GetBool(InfoOnOverlayKey, false); }
void GlobalPlayerPrefs::SetInfoOnOverlay(bool value) { SetBool(InfoOnOverlayKey, value); }
bool GlobalPlayerPrefs::HideOverlay() const { return GetBool(HideOverlayKey, false); }
void GlobalPlayerPrefs::SetHideOverlay(bool value) { SetBool(HideOverlayKey, value); }
bool GlobalPlayerPrefs::HideMenu() const { return GetBool(HideMenuKey, false); }
void GlobalPlayerPrefs::SetHideMenu(bool value) { SetBool(HideMenuKey, value); }

std::string GlobalPlayerPrefs::SavedLoginEmail() const {
  return file_->GetString(SavedLoginEmailKey, "");
}
void GlobalPlayerPrefs::SetSavedLoginEmail(std::string_view value) {
  file_->SetString(SavedLoginEmailKey, value);
}

// The key's presence in the file is the trigger, so once the password is moved a call costs a
// single lookup. An empty stored password skips the credential store, but its key is still
// removed.
void GlobalPlayerPrefs::MovePlainPassword() {
  if (!file_->HasKey(SavedLoginPasswordKey)) return;
  const std::string plain = file_->GetString(SavedLoginPasswordKey, "");
  // The new copy is written before the old one is deleted: if the program stops in between, the
  // password is still in the file and the next call repeats the move.
  if (!plain.empty() && !credentials_->Write(SavedLoginPasswordKey, plain)) {
    // Forgotten rather than left readable: the player types it once more.
    engine::Log::Warning(
        "Preferences: the remembered password could not be moved to the {}; it "
        "is forgotten",
        credentials_->Kind());
  }
  file_->DeleteKey(SavedLoginPasswordKey);
  // At once, not when the changes settle: the plain copy must not stay on disk.
  file_->Flush();
}

std::string GlobalPlayerPrefs::SavedLoginPassword() {
  // Reading may move the password first, which is why this getter is not const. A password the
  // store does not return reads as empty.
  MovePlainPassword();
  return credentials_->Read(SavedLoginPasswordKey).value_or("");
}

void GlobalPlayerPrefs::SetSavedLoginPassword(std::string_view value) {
  // Must come before the new value is stored: a plain copy still in the file would be moved by a
  // later call and overwrite it.
  MovePlainPassword();
  if (value.empty()) {
    credentials_->Remove(SavedLoginPasswordKey);
  } else if (!credentials_->Write(SavedLoginPasswordKey, value)) {
    // The caller gets no result; a refusal shows only in this warning, which names the kind of
    // store and not the password.
    engine::Log::Warning("Preferences: the password is not remembered: the {} refused it",
                         credentials_->Kind());
  }
}

std::string GlobalPlayerPrefs::GameLanguage() const {
  return file_->GetString(GameLanguageKey, "");
}
void GlobalPlayerPrefs::SetGameLanguage(std::string_view value) {
  file_->SetString(GameLanguageKey, value);
}
std::string GlobalPlayerPrefs::LastPlayerConnected() const {
  return file_->GetString(LastPlayerConnectedKey, "");
}
void GlobalPlayerPrefs::SetLastPlayerConnected(std::string_view value) {
  file_->SetString(LastPlayerConnectedKey, value);
}
std::string GlobalPlayerPrefs::KeyMapping() const { return file_->GetString(KeyMappingKey, ""); }
void GlobalPlayerPrefs::SetKeyMapping(std::string_view value) {
  file_->SetString(KeyMappingKey, value);
}

bool GlobalPlayerPrefs::Flush() { return file_->Flush(); }

// Runs on real time, so changes also settle while game time stands still. The setters for ordinary
// preferences rely on this and do not flush themselves.
void GlobalPlayerPrefs::EndOfFrame() { file_->FlushIfDue(engine_.RealTime()); }

}  // namespace game
