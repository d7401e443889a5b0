// The settings panel, in the 480 x 800 design (pixels from the bottom left):
//   dimming                         the whole screen, takes every tap
//   panel                           centre (240, 400), 440 x 740
//   title                           panel (220, 688)
//   eight rows, 66 px apart         panel y 606 (music volume) down to 144
//     label                         panel x 24 .. 224, left aligned
//     control                       panel x 250 .. 420 (centre 335)
//   Done                            panel (220, 78), 180 x 64
#include "scenes/settings_panel.h"

#include <algorithm>
#include <string>

#include "audio/sound_player.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/prepared_pictures.h"
#include "platform/ui/widgets.h"
#include "presentation/audio_switch.h"
#include "progress/home_screen.h"
#include "scenes/scene_objects.h"
#include "session/settings.h"
#include "session/stored_names.h"

namespace zs {

namespace {

// Over every canvas of a screen (pop-ups 20, the tutorial's speech 40), under
// the saving notice (100), which takes no taps.
constexpr int kSettingsOrder = 90;

constexpr float kPanelWidth = 440, kPanelHeight = 740;
constexpr float kFirstRow = 606, kRowStep = 66;
constexpr float kControlX = 335;

const Color kDim{0.05f, 0.03f, 0.08f, 0.72f};
const Color kBarBack{0.17f, 0.10f, 0.23f, 1};
const Color kBarFill{1.0f, 0.82f, 0.23f, 1};

const char kOnPicture[] = "Sprites/UI/Buttons/btn_wide_green";
const char kOffPicture[] = "Sprites/UI/Buttons/btn_wide_orange";
const char kChoicePicture[] = "Sprites/UI/Buttons/btn_wide_blue";

// Row 0 is the highest, since y counts upwards: row 4 lies at 606 - 4 * 66 = 342. Row 7 lies at
// 144, so its 54 px button ends at 117, just above the Done button's top edge at 110. Another row
// would need a smaller step or a taller panel.
float rowY(int row) {
    return kFirstRow - kRowStep * float(row);
}

void rowLabel(GameObject* panel, int row, const std::string& name, const std::string& words) {
    text(name + "Label", panel, {124, rowY(row)}, words, 24,
         {.alignment = Text::Alignment::Left, .minSize = 16}, {200, 52});
}

// The operation is bound by its text, so it must match a name registered in
// `SettingsPanel::bindNames`; the compiler cannot catch a mismatch. `parent` places the button,
// while `panel` is the behaviour that answers it.
Button* stepButton(const std::string& name, GameObject* parent, Vec2 at, SettingsPanel* panel,
                   const char* operation, const std::string& picture) {
    Button* b = pictureButton(name, parent, at, {56, 56}, picture);
    b->bind(panel, operation);
    return b;
}

// A volume row: "-", the level as a bar and a percentage, "+".
void volumeRow(GameObject* panel, int row, const std::string& name, const std::string& words,
               SettingsPanel* behaviour, const char* down, const char* up, Ref<Text>& value,
               Ref<Slider>& bar) {
    // The finished value text and bar are handed back through `value` and `bar`, the behaviour's
    // own fields, so that `refresh` can update them later.
    rowLabel(panel, row, name, words);
    float y = rowY(row);
    // The 56 px buttons sit 57 px either side of the centre, covering x 250 to 306 and 364 to 420.
    // The 58 px between them is exactly the width of the value's box, so widening one means moving
    // the others.
    stepButton(name + "DownButton", panel, {kControlX - 57, y}, behaviour, down,
               "Sprites/UI/Buttons/btn_minus");
    stepButton(name + "UpButton", panel, {kControlX + 57, y}, behaviour, up,
               "Sprites/UI/Buttons/btn_plus");
    // The text here is only a placeholder; opening the panel writes the stored level.
    value = Ref<Text>(text(name + "Value", panel, {kControlX, y + 8}, "100%", 20, {}, {58, 28}));
    GameObject* track = uiObject(name + "Bar", panel, {kControlX, y - 16}, {54, 10});
    addImage(track, nullptr, kBarBack)->raycastTarget = false;
    // The fill is a child of the track, so its centre (27, 5) is in the track's own 54 x 10 space
    // and covers it completely at full level.
    GameObject* fill = uiObject(name + "BarFill", track, {27, 5}, {54, 10});
    Image* fillPicture = addImage(fill, nullptr, kBarFill);
    fillPicture->raycastTarget = false;
    fillPicture->type = Image::Type::Filled;
    auto* slider = track->addComponent<Slider>();
    slider->minValue = 0;
    // The slider's range is the volume's own range, which lets `showVolume` pass the level on
    // without scaling it.
    slider->maxValue = float(Settings::kMaxVolume);
    slider->fillRect = Ref<GameObject>(fill);
    bar = Ref<Slider>(slider);
}

// A row whose one button shows the choice and changes it.
SettingsPanel::Switch switchRow(GameObject* panel, int row, const std::string& name,
                                const std::string& words, SettingsPanel* behaviour,
                                const char* operation) {
    rowLabel(panel, row, name, words);
    Button* b =
        pictureButton(name + "Button", panel, {kControlX, rowY(row)}, {150, 54}, kOnPicture);
    b->bind(behaviour, operation);
    // Every face prepared with the scene: a tap switches between them.
    b->gameObject()->addComponent<PreparedPictures>()->sprites = {
        sprite(kOnPicture), sprite(kOffPicture), sprite(kChoicePicture)};
    // Placed in the button's own coordinates, so (75, 28) is about the middle of its 150 x 54
    // face. Being a child, the label moves and hides with the button.
    Text* label = text(name + "ButtonLabel", b->gameObject(), {75, 28}, "On", 24, {}, {126, 40});
    return {Ref<Image>(b->gameObject()->getComponent<Image>()), Ref<Text>(label)};
}

// Either part may be missing, and the other is still updated. The sprite is fetched by path on
// each call.
void showSwitch(const SettingsPanel::Switch& s, bool on) {
    if (Image* i = s.picture.get()) i->sprite = sprite(on ? kOnPicture : kOffPicture);
    if (Text* t = s.label.get()) t->text = on ? "On" : "Off";
}

// A level of 0 reads "Off" rather than "0%", and 40 reads "40%"; the bar takes the number as it
// is.
void showVolume(const Ref<Text>& value, const Ref<Slider>& bar, int percent) {
    if (Text* t = value.get()) t->text = percent == 0 ? "Off" : std::to_string(percent) + "%";
    if (Slider* s = bar.get()) s->value = float(percent);
}

// Builds the whole panel once, hidden, and returns its behaviour. The behaviour comes before the
// rows because their buttons bind to it. It sits on the canvas while opening and closing only
// switch the "SettingsRoot" child, so its own object stays active after a close, when `LateUpdate`
// still has to give Back to the home screen.
SettingsPanel* buildSettingsPanel() {
    GameObject* layer = canvas(kSettingsCanvasObject, kSettingsOrder);
    auto* behaviour = layer->addComponent<SettingsPanel>();
    GameObject* root = uiObject("SettingsRoot", layer, {240, 400}, {480, 800});
    // The dimming keeps its default tap handling, so taps beside the panel stop here instead of
    // reaching the screen underneath.
    addImage(uiObject("SettingsDim", root, {240, 400}, {480, 800}), nullptr, kDim);
    GameObject* panel = image(kSettingsPanelObject, root, {240, 400}, {kPanelWidth, kPanelHeight},
                              "Sprites/UI/Panels/panel_large")
                            ->gameObject();
    // The ribbon spans y 655 to 745 in the panel, 5 px past its top edge. It is decoration, so it
    // lets taps through.
    image("SettingsRibbon", panel, {220, 700}, {360, 90}, "Sprites/UI/Panels/ribbon_blue",
          Taps::PassThrough);
    text("SettingsTitle", panel, {220, 706}, "Settings", 36, {}, {260, 52});

    volumeRow(panel, 0, "Music", "Music volume", behaviour, "musicDown", "musicUp",
              behaviour->musicValue, behaviour->musicBar);
    volumeRow(panel, 1, "Sound", "Sound volume", behaviour, "soundDown", "soundUp",
              behaviour->soundValue, behaviour->soundBar);
    behaviour->fullscreen =
        switchRow(panel, 2, "Fullscreen", "Fullscreen", behaviour, "switchFullscreen");
    behaviour->reducedMotion =
        switchRow(panel, 3, "ReducedMotion", "Reduced motion", behaviour, "switchReducedMotion");
    // Hints have more than two choices, so this row steps through them with its own operation, and
    // `refresh` gives it a different face from the on/off rows.
    behaviour->hintDelay = switchRow(panel, 4, "HintDelay", "Hints", behaviour, "nextHintDelay");
    behaviour->pieceOutline =
        switchRow(panel, 5, "PieceOutline", "Piece outlines", behaviour, "switchPieceOutline");
    behaviour->analyticsLog =
        switchRow(panel, 6, "AnalyticsLog", "Analytics log", behaviour, "switchAnalyticsLog");
    behaviour->keepRecordings =
        switchRow(panel, 7, "KeepRecordings", "Keep recordings", behaviour, "switchKeepRecordings");

    Button* done = pictureButton("SettingsDoneButton", panel, {220, 78}, {180, 64}, kOnPicture);
    done->bind(behaviour, "close");
    text("SettingsDoneButtonLabel", done->gameObject(), {90, 32}, "Done", 26, {}, {160, 52});

    // `root` is what `isOpen` looks at; until it is set the panel counts as closed.
    behaviour->root = Ref<GameObject>(root);
    root->setActive(false);
    return behaviour;
}

// The music and sound switches on the screen show what the volumes made of them.
void showAudioSwitches() {
    // A scene without such switches has nothing to bring up to date.
    if (auto* switches = Engine::get().findObjectOfType<AudioSwitch>(true))
        switches->showStoredChoices();
}

}  // namespace

// Connects the names used by the panel's buttons to its methods. Volume rows share `step` and
// on/off rows share `flip`, each told which getter and setter of `Settings` to use. A new row
// needs its name here and the same name in `buildSettingsPanel`.
void SettingsPanel::bindNames() {
    bindMethod("open", [this] { open(); });
    bindMethod("close", [this] { close(); });
    using S = Settings;
    bindMethod("musicDown", [this] { step(&S::musicVolume, &S::setMusicVolume, -1); });
    bindMethod("musicUp", [this] { step(&S::musicVolume, &S::setMusicVolume, 1); });
    bindMethod("soundDown", [this] { step(&S::soundVolume, &S::setSoundVolume, -1); });
    bindMethod("soundUp", [this] { step(&S::soundVolume, &S::setSoundVolume, 1); });
    bindMethod("switchFullscreen", [this] { flip(&S::fullscreen, &S::setFullscreen); });
    bindMethod("switchReducedMotion", [this] { flip(&S::reducedMotion, &S::setReducedMotion); });
    // Neither `step` nor `flip` fits a list of delays, so `Settings` picks the one that follows
    // the current value; the click is played here as they do.
    bindMethod("nextHintDelay", [this] {
        settings().setHintDelay(Settings::nextHintDelay(settings().hintDelay()));
        tapped();
    });
    bindMethod("switchPieceOutline", [this] { flip(&S::pieceOutline, &S::setPieceOutline); });
    bindMethod("switchAnalyticsLog", [this] { flip(&S::analyticsLog, &S::setAnalyticsLog); });
    bindMethod("switchKeepRecordings", [this] { flip(&S::keepRecordings, &S::setKeepRecordings); });
}

// Publishing the instance lets later calls of `addSettingsButton` reuse this panel instead of
// building a second one. The listener holds a `Ref` rather than `this`, and checks it before each
// use. The audio switches follow a volume change even while the panel is closed, whereas the panel
// itself redraws only when open.
void SettingsPanel::Awake() {
    instance = this;
    Ref<SettingsPanel> self(this);
    // Every change shows at once, the panel's own and the window's (F11).
    listener_ = settings().addListener([self](Setting changed) {
        if (changed == Setting::MusicVolume || changed == Setting::SoundVolume) showAudioSwitches();
        if (SettingsPanel* p = self.get(); p && p->isOpen()) p->refresh();
    });
}

// Ends the subscription made in `Awake`, using the handle kept from it.
void SettingsPanel::OnDestroy() {
    settings().removeListener(listener_);
}

void SettingsPanel::open() {
    openFrom(nullptr);
}

// Refreshes before showing, because changes made while the panel was closed were not drawn.
void SettingsPanel::openFrom(GameObject* opener) {
    refresh();
    opener_ = Ref<GameObject>(opener);
    // Kept apart from `opener_` because a reference to a destroyed object also reads as empty: the
    // flag tells "the opener is gone" from "there was no opener".
    fromOpener_ = opener != nullptr;
    if (root) root->setActive(true);
    // The home screen's own Back (quit the game) waits while the panel is open.
    if (HomeScreen* home = Engine::get().findObjectOfType<HomeScreen>(); home && home->enabled()) {
        // Only an enabled home screen is held, so one that something else had disabled is not
        // switched on when the panel closes. Opening again while already open also leaves the
        // earlier hold in place.
        home->setEnabled(false);
        heldBack_ = Ref<Behaviour>(home);
    }
}

// Forgets the opener, so `Update` has no stale one to follow next time. The home screen is still
// disabled on return; `LateUpdate` enables it again.
void SettingsPanel::close() {
    if (root) root->setActive(false);
    opener_ = nullptr;
    fromOpener_ = false;
    tapped();
}

// Without the `fromOpener_` test, a panel opened through `open` would close on its first update,
// as its `opener_` is empty. With an opener, both its destruction and its being hidden, directly
// or through a parent, close the panel.
void SettingsPanel::Update() {
    if (!isOpen()) return;
    // Back closes the panel. A panel opened from another one (the pause
    // panel) closes with it: Back in play resumes the game.
    if (Input::getKeyDown(Key::Back) ||
        (fromOpener_ && (!opener_ || !opener_->activeInHierarchy())))
        close();
}

void SettingsPanel::LateUpdate() {
    // Given back after this frame's Update, so that the Back that closed the
    // panel does not also reach the screen.
    if (isOpen() || !heldBack_) return;
    // Clearing the reference afterwards makes this happen once per hold, so later frames do not
    // override another change to the home screen.
    heldBack_->setEnabled(true);
    heldBack_ = nullptr;
}

bool SettingsPanel::isOpen() const {
    return root && root->activeSelf();
}

// Copies the stored settings to the widgets and changes no setting, so the listener can call it
// without setting off another change.
void SettingsPanel::refresh() {
    const Settings& s = settings();
    showVolume(musicValue, musicBar, s.musicVolume());
    showVolume(soundValue, soundBar, s.soundVolume());
    showSwitch(fullscreen, s.fullscreen());
    showSwitch(reducedMotion, s.reducedMotion());
    int delay = s.hintDelay();
    // `showSwitch` first writes the plain on/off look, then the lines below replace both parts, so
    // they must stay after it. A delay of 5 reads "After 5 s", 0 reads "Off", and the picture is
    // the choice face in both cases.
    showSwitch(hintDelay, delay != 0);
    if (Text* t = hintDelay.label.get())
        t->text = delay == 0 ? "Off" : "After " + std::to_string(delay) + " s";
    if (Image* i = hintDelay.picture.get()) i->sprite = sprite(kChoicePicture);
    showSwitch(pieceOutline, s.pieceOutline());
    showSwitch(analyticsLog, s.analyticsLog());
    showSwitch(keepRecordings, s.keepRecordings());
}

// Stays silent when there is no sound player.
void SettingsPanel::tapped() {
    if (SoundPlayer* sound = SoundPlayer::instance.get()) sound->click();
}

// `steps` is a direction, -1 or 1, multiplied by the volume step. The clamp holds the result
// between 0 and the maximum, so "+" at full volume stores the maximum again and still clicks.
// Nothing is drawn here: the listener from `Awake` does that when the setting changes. The click
// comes after the setter, once the new volume is stored.
void SettingsPanel::step(int (Settings::*get)() const, void (Settings::*set)(int), int steps) {
    Settings& s = settings();
    (s.*set)(std::clamp((s.*get)() + steps * Settings::kVolumeStep, 0, Settings::kMaxVolume));
    tapped();
}

// Reads the stored value rather than the button's face, so the switch stays right if the setting
// was changed elsewhere, such as fullscreen by the window.
void SettingsPanel::flip(bool (Settings::*get)() const, void (Settings::*set)(bool)) {
    Settings& s = settings();
    (s.*set)(!(s.*get)());
    tapped();
}

// The first call builds the panel and later ones share it while it exists, so several buttons can
// open the same panel. `parent` both carries the button and acts as the opener: when it is hidden
// or destroyed, the panel closes too. The listener holds references, so a tap after the panel is
// gone does nothing.
Button* addSettingsButton(GameObject* parent, Vec2 at) {
    SettingsPanel* panel = SettingsPanel::instance.get();
    if (!panel) panel = buildSettingsPanel();
    Button* b = pictureButton(kSettingsButtonObject, parent, at, {76, 76},
                              "Sprites/UI/Buttons/btn_settings");
    Ref<SettingsPanel> target(panel);
    Ref<GameObject> opener(parent);
    b->addListener([target, opener] {
        if (SettingsPanel* p = target.get()) p->openFrom(opener.get());
    });
    return b;
}

}  // namespace zs
