#pragma once

#include "platform/services/analytics.h"

// Texts that saved data, assets, scripts and other programs depend on: each is
// defined once here and used by name everywhere, and none may change, since
// saved progress, clip files, scenario scripts and analytics reports carry
// them as they are. Several are words of an older design of the game.

namespace zs {

// --- preference keys ---
inline constexpr char kProgressKey[] = "DATA";              // the saved level records
inline constexpr char kKeptProgressKey[] = "DATA.corrupt";  // an unreadable copy kept aside
inline constexpr char kFirstRunKey[] = "one";               // 1 once the default progress is saved
inline constexpr char kLastLevelKey[] = "LastLevel";        // the highest level won
inline constexpr char kBestScoreKey[] = "BestScore";        // classic mode's best score
inline constexpr char kClassicHighScoreKey[] = "classichightscore";  // classic best, older key
inline constexpr char kFirstGameKey[] = "FirstGame";  // 1 once a first game was played
inline constexpr char kMapPositionKey[] = "LASTPOS";  // the level map's camera height
inline constexpr char kMapPositionXKey[] = "LASTPOSX";
inline constexpr char kMusicOffKey[] = "MUSIC";  // 1 while the music is off
inline constexpr char kSoundOffKey[] = "SOUND";  // 1 while the sound effects are off
inline constexpr char kTutorialProgressKey[] = "FristGuidance";  // which modes' tutorials are done
inline constexpr char kTutorialStepKey[] = "GuidanceStep";       // the tutorial step reached
inline constexpr char kDemoClicksKey[] = "DemoClicks";
// The settings panel's choices (session/settings.h, docs/settings.md).
inline constexpr char kMusicVolumeKey[] = "MusicVolume";      // 10..100 %, the level while on
inline constexpr char kSoundVolumeKey[] = "SoundVolume";      // 10..100 %, the level while on
inline constexpr char kFullscreenKey[] = "Fullscreen";        // 1: the window fills the display
inline constexpr char kReducedMotionKey[] = "ReducedMotion";  // 1: nothing flies or shakes
inline constexpr char kHintDelayKey[] = "HintDelay";          // seconds before a hint, 0 off
inline constexpr char kPieceOutlineKey[] = "PieceOutline";    // 1: a dark frame behind pieces
inline constexpr const char* kAnalyticsLogKey = Analytics::kLogPreference;  // 0: no event log
inline constexpr char kKeepRecordingsKey[] = "KeepRecordings";  // 0: games are not recorded
// The classic game left unfinished, as JSON (modes/classic_save.h), and the
// level whose game was left by quitting the program (cleared once told).
inline constexpr char kClassicSaveKey[] = "ClassicSave";
inline constexpr char kUnfinishedLevelKey[] = "UnfinishedLevel";
// Item counts and the "already showcased" flags of each item.
inline constexpr char kHammerCountKey[] = "chuizi";
inline constexpr char kColumnBombCountKey[] = "shuxiang";
inline constexpr char kRowLightningCountKey[] = "hengxiang";
inline constexpr char kRocketCountKey[] = "huojian";
inline constexpr char kHourglassCountKey[] = "shuaxing";
inline constexpr char kHammerShowcaseKey[] = "chuiziShow";
inline constexpr char kColumnBombShowcaseKey[] = "zhadanShow";
inline constexpr char kRowLightningShowcaseKey[] = "shandianShow";
inline constexpr char kRocketShowcaseKey[] = "huojianShow";
inline constexpr char kHourglassShowcaseKey[] = "shalouShow";

// --- item pictures by name (award and advert icons) ---
inline constexpr char kHammerIcon[] = "chuiziS";
inline constexpr char kColumnBombIcon[] = "zhadanS";
inline constexpr char kRowLightningIcon[] = "shandianS";
inline constexpr char kHourglassIcon[] = "shalouS";

// --- scene names ---
inline constexpr char kEmptyScene[] = "Empty";
inline constexpr char kLoadingScene[] = "LoadingScene";
inline constexpr char kHomeScene[] = "HomeScene";
inline constexpr char kMapScene[] = "MapScene";
inline constexpr char kPlayScene[] = "PlayScene";
inline constexpr char kDemoScene[] = "Demo";
inline constexpr char kDemoStillScene[] = "DemoStill";

// --- assets ---
inline constexpr char kGoalTableAsset[] = "ExcelAsset/CheckpointsConditionsExcelData";
inline constexpr char kClassicMapName[] = "classic";  // Maps/classic, the classic board

// --- clips ---
inline constexpr char kBounceClip[] = "bounce";
inline constexpr char kDisableClip[] = "Disable";
inline constexpr char kEnableClip[] = "Enable";
inline constexpr char kMoveBackDownClip[] = "MoveBack_Down";
inline constexpr char kMoveBackLeftClip[] = "MoveBack_Left";
inline constexpr char kMoveBackRightClip[] = "MoveBack_Right";
inline constexpr char kMoveBackUpClip[] = "MoveBack_Up";
inline constexpr char kSlideClip[] = "Moveto";
inline constexpr char kHintClip[] = "Suggesttion";
inline constexpr char kCellChangeClip[] = "CellChangeSprite";
inline constexpr char kCellSpriteEvent[] = "SetSpriteEvent";  // the cell clip's event
inline constexpr char kMapMarkerClip[] = "StarPoint";
inline constexpr char kStarWinClip[] = "Startwin";
inline constexpr char kMenuMusic[] = "menu";
inline constexpr char kGameMusic[] = "play";
// Sound effects; each is also the name clips call to play it.
inline constexpr char kClickSound[] = "Click";
inline constexpr char kPieceBreakSound[] = "JewelCrash";
inline constexpr char kLockBreakSound[] = "LockCrash";
inline constexpr char kIceBreakSound[] = "IceCrash";
inline constexpr char kWinSound[] = "Win";
inline constexpr char kLoseSound[] = "Lose";
inline constexpr char kStarInSound[] = "StarIn";
inline constexpr char kFireSound[] = "Fire";
inline constexpr char kGunSound[] = "Gun";
inline constexpr char kBombSound[] = "Boom";
inline constexpr char kSwapBackSound[] = "SwapBack";  // a refused swap
// The cascade chimes, lowest first: cascade step k of a turn plays the k-th.
inline constexpr const char* kCascadeChimeSounds[] = {"Chime1", "Chime2", "Chime3",
                                                      "Chime4", "Chime5", "Chime6"};
// The low-time warning's ticks: one a second, the stronger one in the last seconds.
inline constexpr char kTickSound[] = "Tick";
inline constexpr char kTickUrgentSound[] = "TickUrgent";
inline constexpr char kRewardSound[] = "Reward";  // the reward screen shows

// --- analytics events and their fields ---
inline constexpr char kAdEvent[] = "Ads";
inline constexpr char kReturnEvent[] = "Back In The Game";
inline constexpr char kFirstGameEvent[] = "First Game";
inline constexpr char kBackgroundEvent[] = "GameBackground";
inline constexpr char kNextRoundEvent[] = "NextRound";
inline constexpr char kStartClassicEvent[] = "StartClassic";
inline constexpr char kWonGameEvent[] = "WonGame";
inline constexpr char kAdAwardField[] = "Award";
inline constexpr char kNotPlayingField[] = "Not playing games";
inline constexpr char kClassicModeField[] = "classic model";
inline constexpr char kLevelModeField[] = "level model";
inline constexpr char kAdRefusedField[] = "refuseAds";
inline constexpr char kAdShownField[] = "showAds";

// --- advert units ---
inline constexpr char kAndroidAdUnit[] = "Rewarded_Android";
inline constexpr char kIOsAdUnit[] = "Rewarded_iOS";

// --- object names that the scenario dump prints and the play code looks for ---
inline constexpr char kPieceObject[] = "Jewel";
inline constexpr char kMagicObject[] = "JewelColor";
inline constexpr char kStarObject[] = "JewelStar";
inline constexpr char kVisualObject[] = "render";                  // a piece's picture child
inline constexpr char kSettingsButtonObject[] = "SettingsButton";  // opens the settings panel
inline constexpr char kSettingsCanvasObject[] = "SettingsCanvas";
inline constexpr char kSettingsPanelObject[] = "SettingsPanel";
// The confirm panel's buttons, which scripts and tests click by name.
inline constexpr char kConfirmYesButton[] = "ConfirmYes";
inline constexpr char kConfirmNoButton[] = "ConfirmNo";
// The button highlight: the scene's one follower of the pointer, and the
// grown picture a lit button shows over its own.
inline constexpr char kButtonHighlighterObject[] = "ButtonHighlighter";
inline constexpr char kLitPictureObject[] = "LitPicture";

}  // namespace zs
