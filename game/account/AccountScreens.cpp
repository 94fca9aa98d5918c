/*
 * Builds the whole account scene in code: each screen is a full-size shield with a centred panel,
 * filled with labels, fields and buttons. BuildAccountScene creates the screens in turn, attaches
 * the modules that do the work, points their fields at the new controls and connects each button's
 * click to a module method or to showing and hiding a screen. The helpers above it fix the common
 * layout, and registration and character creation share one set of choice controls. When
 * everything is wired, all screens but the sign-in are listed in the scene module and hidden.
 */
#include "game/account/AccountScreens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/account/AccountSceneModule.h"
#include "game/account/AuthProviderModule.h"
#include "game/account/CharacterSlotModule.h"
#include "game/account/CharactersWindowModule.h"
#include "game/account/ChoiceButtons.h"
#include "game/account/CreateCharacterPanelModule.h"
#include "game/account/RecoveryPopups.h"
#include "game/account/RegisterPanelModule.h"
#include "game/account/SignInScreen.h"
#include "game/account/SignInWithEmail.h"

namespace game::account_screens {

namespace controls = engine::ui::controls;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::InputField;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

constexpr engine::Color kPanel{0.13f, 0.12f, 0.18f, 1};
constexpr engine::Color kGold{0.96f, 0.83f, 0.53f, 1};

// Anchors and pivot are all centred, so offset runs from the middle of the parent to the middle of
// the control, with positive y upwards.
void Place(RectTransform& rect, Vector2 offset, Vector2 size) {
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(offset);
  rect.SetSizeDelta(size);
}

// Dereferences without a check, so the component's object must have a RectTransform.
RectTransform& RectOf(engine::Component& c) { return *c.gameObject().GetComponent<RectTransform>(); }

// A screen or popup: a dimmed layer over the canvas, taking every pointer, with its panel.
RectTransform& Screen(RectTransform& parent, const char* name, Vector2 size, float dim = 0.55f) {
  // The screen's name goes on the shield, while the returned rect is its child "Panel". Callers
  // therefore reach the object to show or hide through gameObject().parent().
  auto& shield = controls::CreateImage(parent, name, {0, 0, 0, dim});
  shield.rectTransform().Stretch();
  auto& panel = controls::CreateImage(shield.rectTransform(), "Panel", kPanel);
  Place(panel.rectTransform(), {}, size);
  return panel.rectTransform();
}

Text& Label(RectTransform& panel, const char* name, std::string_view text, Vector2 offset,
            Vector2 size, int fontSize = 32) {
  auto& label = controls::CreateText(panel, name, text, fontSize, kGold);
  Place(label.rectTransform(), offset, size);
  label.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  // Labels let the pointer through, so one lying over a button doesn't swallow its clicks.
  label.SetRaycastTarget(false);
  return label;
}

Button& PanelButton(RectTransform& panel, const char* name, std::string_view caption,
                    Vector2 offset, Vector2 size = {320, 72}) {
  auto& button = controls::CreateButton(panel, name, caption);
  Place(RectOf(button), offset, size);
  return button;
}

// The limit is the most characters the player can enter. Fields for the same kind of value should
// agree on it, as the two password fields do with 128.
InputField& Field(RectTransform& panel, const char* name, std::string_view placeholder,
                  Vector2 offset, int limit, bool password = false) {
  auto& field = controls::CreateInputField(panel, name, placeholder);
  Place(RectOf(field), offset, {640, 72});
  field.SetCharacterLimit(limit);
  if (password) field.SetContentType(engine::ui::ContentType::Password);
  return field;
}

// Searches inactive children too, and gives null when the button has no text below it.
Text* Caption(Button& button) { return button.gameObject().GetComponentInChildren<Text>(true); }

// Expects the panel returned by Screen, not the shield: given a shield, it would switch off the
// whole "Account" root.
void Hide(RectTransform& panel) { panel.gameObject().parent()->SetActive(false); }

// The server row, the gender pair and the server label of a panel that makes a character.
void CharacterChoicesUi(RectTransform& panel, CharacterChoices& choices, const ServerList& servers,
                        float top) {
  // Everything below hangs from top. With 260 the name sits at 260, the servers at 150, the server
  // label at 60 and the genders at -30.
  choices.characterNameInput = &Field(panel, "Name", "name", {0, top}, 20);
  auto& row = controls::Node(panel, "Servers");
  Place(row, {0, top - 110}, {900, 80});
  const float width = 200, gap = 20;
  // Centres the row: n buttons take n * 220 - 20 units, and x starts at the middle of the first.
  // Three servers take 640, which puts the buttons at -220, 0 and 220.
  float x = -(static_cast<float>(servers.Servers.size()) * (width + gap) - gap) / 2 + width / 2;
  for (const ServerEntry& server : servers.Servers) {
    auto& button = controls::CreateButton(row, server.Name, server.Name);
    Place(RectOf(button), {x, 0}, {width, 72});
    x += width + gap;
    auto& icon = controls::CreateImage(RectOf(button), "Icon", server.IconColor);
    // Anchored to the button's left edge, so the icon keeps its distance from that edge whatever
    // the button's width.
    icon.rectTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    icon.rectTransform().SetAnchoredPosition({20, 0});
    icon.rectTransform().SetSizeDelta({24, 24});
    // Without this the icon would catch the pointer over its part of the button.
    icon.SetRaycastTarget(false);
    auto& module = button.gameObject().AddComponent<ServerButtonModule>();
    module.serverId = server.Id;
    module.serverName = server.Name;
    module.nameLabel = Caption(button);
    module.iconImage = &icon;
    // The capture refers to the component itself, not to the local name, so it stays valid after
    // this function returns, for as long as the component lives.
    button.onClick.AddListener([&module] { module.OnButtonClick(); });
  }
  choices.serverNameLabel = &Label(panel, "ServerName", "", {-80, top - 200}, {400, 60});
  // Alpha 0 keeps the icon invisible while no server has been shown in it; the label beside it
  // likewise starts empty.
  choices.serverIconImage = &controls::CreateImage(panel, "ServerIcon", {1, 1, 1, 0});
  Place(choices.serverIconImage->rectTransform(), {160, top - 200}, {40, 40});

  auto& genders = controls::Node(panel, "Genders");
  Place(genders, {0, top - 290}, {700, 80});
  for (Gender gender : {Gender::Male, Gender::Female}) {
    const bool male = gender == Gender::Male;
    auto& button = controls::CreateButton(genders, male ? "Male" : "Female", male ? "male" : "female");
    Place(RectOf(button), {male ? -170.0f : 170.0f, 0}, {300, 72});
    auto& frame = controls::CreateImage(RectOf(button), "Frame", {1, 0.85f, 0.3f, 0.35f});
    // Negative insets make the frame reach beyond the button's edges, so it shows as a border
    // around it.
    frame.rectTransform().Stretch(-6, -6, -6, -6);
    frame.SetRaycastTarget(false);
    // Male starts out framed and female does not, so exactly one frame is visible before the first
    // click.
    frame.gameObject().SetActive(male);
    auto& module = button.gameObject().AddComponent<GenderButtonModule>();
    module.gender = gender;
    // Both gender buttons get the same container, their common parent, through which the pair can
    // be reached.
    module.container = &genders.gameObject();
    module.selectionFrame = &frame.gameObject();
    button.onClick.AddListener([&module] { module.OnClick(); });
  }
}

// Builds one row of the character list, with empty texts and with glow and class icon switched
// off. The character window receives this function as its slotTemplate and has to fill the
// returned slot.
CharacterSlotModule& MakeSlot(GameObject& container) {
  auto& parent = *container.GetComponent<RectTransform>();
  // Counted before the new slot is added, so the first one in an empty container is "Slot 0".
  const int index = static_cast<int>(container.children().size());
  auto& background = controls::CreateImage(parent, "Slot " + std::to_string(index),
                                           {0.2f, 0.19f, 0.27f, 1});
  background.gameObject().AddComponent<engine::ui::LayoutElement>().SetPreferredSize(-1, 110);
  auto& rect = *background.gameObject().GetComponent<RectTransform>();
  auto& glow = controls::CreateImage(rect, "Glow", {1, 0.85f, 0.3f, 0.25f});
  glow.gameObject().GetComponent<RectTransform>()->Stretch();
  glow.SetRaycastTarget(false);
  glow.gameObject().SetActive(false);
  // The texts start right of the class icon.
  constexpr float kIconSide = 90;
  // Makes a text that spans the slot's width at height y. The slot's rect is captured by
  // reference, which is fine because the lambda is used only inside this function.
  auto line = [&rect](const char* name, float y, int size) -> Text& {
    auto& text = controls::CreateText(rect, name, "", size, kGold);
    auto& place = *text.gameObject().GetComponent<RectTransform>();
    place.SetAnchors({0, 0.5f}, {1, 0.5f});
    place.SetAnchoredPosition({(kIconSide + 10) / 2, y});
    // The size is relative to the slot's width: 148 narrower and, with the line above, shifted 50
    // to the right. Around a centred pivot that leaves 124 free on the left, clear of the icon
    // that ends at 105, and 24 on the right.
    place.SetSizeDelta({-48 - (kIconSide + 10), 40});
    text.SetRaycastTarget(false);
    return text;
  };
  auto& slot = background.gameObject().AddComponent<CharacterSlotModule>();
  slot.nameLabel = &line("Name", 25, 34);
  slot.infoLabel = &line("Info", -22, 26);
  // Shares its height with the info text. Aligning it to the right keeps the two apart on the same
  // row, as long as both stay short.
  slot.classLabel = &line("Class", -22, 26);
  slot.classLabel->SetAlignment(engine::ui::TextAnchor::MiddleRight);
  auto& icon = controls::CreateImage(rect, "ClassIcon", {1, 1, 1, 1});
  icon.rectTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
  icon.rectTransform().SetAnchoredPosition({15 + kIconSide / 2, 0});
  icon.rectTransform().SetSizeDelta({kIconSide, kIconSide});
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);
  // Hidden from the start, so a slot without a class picture shows no blank white square.
  icon.gameObject().SetActive(false);
  slot.classIconImage = &icon;
  slot.selectionGlow = &glow.gameObject();
  // The slot's own background becomes the button, so a click anywhere on the row selects it. That
  // works because the glow, texts and icon above it ignore the pointer.
  auto& button = background.gameObject().AddComponent<Button>();
  button.SetTargetGraphic(&background);
  button.onClick.AddListener([&slot] { slot.OnClick(); });
  return slot;
}

}  // namespace

// Returns the scene module with its callbacks and chooseTransport still unset, for the caller to
// fill in. The canvas must outlive the scene, and options.networkManager is kept as a plain
// pointer that this code does not own.
AccountSceneModule& BuildAccountScene(RectTransform& canvas, Options options) {
  RectTransform& root = controls::Node(canvas, "Account");
  root.Stretch();
  auto& scene = root.gameObject().AddComponent<AccountSceneModule>();
  // The settings are moved out of options here, so the code below must read them from
  // scene.settings. options.servers stays intact and is used further down.
  scene.settings = std::move(options.settings);
  scene.networkManager = options.networkManager;
  root.gameObject().AddComponent<GoogleAuthModule>(scene.settings.GoogleSignIn);
  root.gameObject().AddComponent<AppleAuthModule>(scene.settings.AppleSignIn);

  // Sign-in screen.
  RectTransform& signIn = Screen(root, "SignIn", {760, 720}, 1);
  Label(signIn, "Title", "Emberveil", {0, 270}, {700, 100}, 64);
  auto& emailButton = PanelButton(signIn, "EmailButton", "", {0, 140}, {600, 80});
  auto& emailModule = emailButton.gameObject().AddComponent<SignInWithEmailButtonModule>();
  // The button is made with an empty caption; the module gets the text object so that it can write
  // the wording itself.
  emailModule.caption = Caption(emailButton);
  emailButton.onClick.AddListener([&emailModule] { emailModule.OnClick(); });
  auto& googleButton = PanelButton(signIn, "GoogleButton", "", {0, 40}, {600, 80});
  auto& google = googleButton.gameObject().AddComponent<SignInWithGoogleButtonModule>();
  google.button = &googleButton;
  google.caption = Caption(googleButton);
  googleButton.onClick.AddListener([&google] { google.OnLoginClick(); });
  auto& appleButton = PanelButton(signIn, "AppleButton", "", {0, -60}, {600, 80});
  auto& apple = appleButton.gameObject().AddComponent<SignInWithAppleButtonModule>();
  apple.button = &appleButton;
  apple.caption = Caption(appleButton);
  appleButton.onClick.AddListener([&apple] { apple.OnLoginClick(); });
  auto& logoutButton = PanelButton(signIn, "LogoutButton", "logout", {-160, -190}, {280, 72});
  // The group sits on the panel and knows all four buttons, so that showing one set or the other
  // is decided in one place. The logout module gets a pointer to it for the same reason.
  auto& group = signIn.gameObject().AddComponent<ButtonsGroupModule>();
  group.googleButton = &googleButton.gameObject();
  group.appleButton = &appleButton.gameObject();
  group.emailButton = &emailButton.gameObject();
  group.logoutButton = &logoutButton.gameObject();
  auto& logout = logoutButton.gameObject().AddComponent<LogoutButtonModule>();
  logout.group = &group;
  logoutButton.onClick.AddListener([&logout] { logout.OnLogoutButtonClick(); });
  auto& languageButton = PanelButton(signIn, "LanguageButton", "A/a", {160, -190}, {280, 72});
  auto& betaButton = PanelButton(signIn, "BetaButton", "beta", {0, -290}, {280, 72});

  // Language chooser, opened by itself once when none was ever chosen.
  RectTransform& languages = Screen(root, "Languages", {700, 460});
  // Each language takes 110 units downwards: English at 110, Portuguese at 0. A third would land
  // at -110 and overlap the Close button at -160, so the panel must grow with the list.
  float y = 110;
  for (const char* file : {"english.json", "portuguese.json"}) {
    // The std::string makes this a comparison of the text; two plain char pointers would compare
    // addresses.
    auto& button = PanelButton(languages, file, file == std::string("english.json") ? "English" : "Português",
                               {0, y}, {460, 80});
    auto& check = controls::CreateImage(RectOf(button), "Check", {0.3f, 0.8f, 0.3f, 1});
    check.rectTransform().SetAnchors({1, 0.5f}, {1, 0.5f});
    check.rectTransform().SetAnchoredPosition({-30, 0});
    check.rectTransform().SetSizeDelta({28, 28});
    check.SetRaycastTarget(false);
    check.gameObject().SetActive(false);
    auto& module = button.gameObject().AddComponent<LanguageButtonModule>();
    // The file name is both the button's object name and the module's language file, so renaming a
    // file changes the path by which the button is found.
    module.languageFile = file;
    module.checkMark = &check.gameObject();
    button.onClick.AddListener([&module] { module.OnClick(); });
    y -= 110;
  }
  PanelButton(languages, "Close", "X", {0, -160}).onClick.AddListener([&languages] {
    Hide(languages);
  });
  languageButton.onClick.AddListener(
      [&languages] { languages.gameObject().parent()->SetActive(true); });
  auto& starter = root.gameObject().AddComponent<LanguagePopupStarter>();
  // Gets the whole screen, shield included, since switching on the panel alone would show nothing
  // under a hidden parent.
  starter.languagePopup = languages.gameObject().parent();

  RectTransform& beta = Screen(root, "Beta", {1100, 560});
  auto& betaText = controls::CreateText(beta, "Text", "", 30, kGold);
  // The larger inset of 120 keeps the text off the Close button, whose top edge lies 96 above the
  // bottom of this 560 high panel.
  betaText.rectTransform().Stretch(40, 120, 40, 40);
  auto& betaPanel = beta.gameObject().AddComponent<TextFilePanelModule>();
  betaPanel.fileNameKey = "beta_alert_file_name";
  betaPanel.textField = &betaText;
  PanelButton(beta, "Close", "X", {0, -220}).onClick.AddListener([&beta] { Hide(beta); });
  betaButton.onClick.AddListener([&beta] { beta.gameObject().parent()->SetActive(true); });

  // E-mail popup.
  RectTransform& emailPanel = Screen(root, "EmailPopup", {900, 560});
  // The module lives on the shield, the object that is switched on and off, and not on the panel
  // inside it.
  auto& emailPopup = emailPanel.gameObject().parent()->AddComponent<PopupLoginEmailModule>();
  emailPopup.emailInput = &Field(emailPanel, "Email", "e-mail", {0, 150}, 254);
  emailPopup.passwordInput = &Field(emailPanel, "Password", "password", {0, 50}, 128, true);
  PanelButton(emailPanel, "SignIn", "OK", {0, -60}).onClick.AddListener([&emailPopup] {
    emailPopup.AuthenticateWithEmail();
  });
  auto& forgot = PanelButton(emailPanel, "Forgot", "?", {-200, -180});
  // Goes through the popup's own Close and not the plain Hide, so whatever the module does on
  // closing also happens here.
  PanelButton(emailPanel, "Close", "X", {200, -180}).onClick.AddListener([&emailPopup] {
    emailPopup.Close();
  });

  // Terms of service, then the registration.
  RectTransform& terms = Screen(root, "Terms", {1200, 860});
  // ShowTerms switches this object on, so it has to be the shield and not the panel.
  scene.termsPanel = terms.gameObject().parent();
  auto& termsText = controls::CreateText(terms, "Text", "", 26, kGold);
  termsText.rectTransform().Stretch(40, 140, 40, 40);
  auto& termsPanel = terms.gameObject().AddComponent<TextFilePanelModule>();
  termsPanel.fileNameKey = "tos_file_name";
  termsPanel.textField = &termsText;
  RectTransform& registerPanel = Screen(root, "Register", {1100, 760});
  auto& registration = registerPanel.gameObject().parent()->AddComponent<RegisterPanelModule>();
  CharacterChoicesUi(registerPanel, registration, options.servers, 260);
  // Accepting only swaps the two screens; nothing is sent until the Create button calls
  // RegisterNewPlayer.
  PanelButton(terms, "Accept", "OK", {-200, -360}).onClick.AddListener([&terms, &registerPanel] {
    terms.gameObject().parent()->SetActive(false);
    registerPanel.gameObject().parent()->SetActive(true);
  });
  PanelButton(terms, "Decline", "X", {200, -360}).onClick.AddListener([&terms] {
    terms.gameObject().parent()->SetActive(false);
  });
  PanelButton(registerPanel, "Create", "OK", {-200, -300}).onClick.AddListener([&registration] {
    registration.RegisterNewPlayer();
  });
  PanelButton(registerPanel, "Back", "X", {200, -300}).onClick.AddListener([&registerPanel] {
    registerPanel.gameObject().parent()->SetActive(false);
  });

  // Character window.
  RectTransform& characters = Screen(root, "Characters", {1300, 900}, 1);
  // One module serves the window and the delete popup. It is created before the popup, whose
  // fields are added to it further down.
  auto& window = characters.gameObject().parent()->AddComponent<CharactersWindowModule>();
  window.premiumDaysLabel = &Label(characters, "PremiumDays", "", {-400, 380}, {400, 60});
  window.bannedLabel = &Label(characters, "Banned", "", {400, 380}, {400, 60});
  window.bannedLabel->SetSupportRichText(true);
  auto& slots = controls::CreateScrollView(characters, "Slots");
  // Covers x from -580 to 180, which leaves the right side free for the 320 wide buttons centred
  // at 400, starting at 240.
  Place(RectOf(slots), {-200, 20}, {760, 640});
  window.slotContainer = &slots.content()->gameObject();
  // A function and not a prepared object: the window can make as many slots as the account has
  // characters.
  window.slotTemplate = &MakeSlot;
  window.serverNameLabel = &Label(characters, "ServerName", "", {400, 200}, {400, 60});
  window.serverTypeLabel = &Label(characters, "ServerType", "", {400, 130}, {400, 60});
  window.serverTypeLabel->SetSupportRichText(true);
  window.connectButton = &PanelButton(characters, "Connect", "OK", {400, -20});
  window.connectButton->onClick.AddListener([&window] { window.OnConnectButtonClick(); });
  window.deleteButton = &PanelButton(characters, "Delete", "-", {400, -120});
  auto& newCharacter = PanelButton(characters, "New", "+", {400, -220});

  RectTransform& deletePanel = Screen(root, "DeletePopup", {900, 460});
  window.deleteCharacterConfirmationPopup = deletePanel.gameObject().parent();
  // Limited to 20 like the name field in CharacterChoicesUi. If that limit grows, this one must
  // follow, or a longer name could not be typed here in full.
  window.deleteCharacterConfirmationInput = &Field(deletePanel, "Name", "name", {0, 80}, 20);
  PanelButton(deletePanel, "Confirm", "OK", {-260, -120}, {240, 72})
      .onClick.AddListener([&window] { window.OnConfirmDeleteButtonClick(); });
  PanelButton(deletePanel, "Clear", "<", {0, -120}, {240, 72}).onClick.AddListener([&window] {
    window.ClearDeleteCharacterConfirmationInput();
  });
  PanelButton(deletePanel, "Cancel", "X", {260, -120}, {240, 72})
      .onClick.AddListener([&deletePanel] { Hide(deletePanel); });
  // Opening the popup only shows it; the deletion itself waits for Confirm, which calls the
  // window's handler.
  window.deleteButton->onClick.AddListener(
      [&deletePanel] { deletePanel.gameObject().parent()->SetActive(true); });

  RectTransform& createPanel = Screen(root, "CreateCharacter", {1100, 760});
  auto& creation = createPanel.gameObject().parent()->AddComponent<CreateCharacterPanelModule>();
  // Same controls and positions as in the registration, but bound to this panel's own module, so
  // the two forms keep separate choices.
  CharacterChoicesUi(createPanel, creation, options.servers, 260);
  PanelButton(createPanel, "Create", "OK", {-200, -300}).onClick.AddListener([&creation] {
    creation.CreateNewCharacter();
  });
  PanelButton(createPanel, "Back", "X", {200, -300}).onClick.AddListener([&createPanel] {
    Hide(createPanel);
  });
  newCharacter.onClick.AddListener(
      [&createPanel] { createPanel.gameObject().parent()->SetActive(true); });

  // Password recovery.
  RectTransform& request = Screen(root, "RecoveryRequest", {900, 420});
  auto& requestPopup = request.gameObject().parent()->AddComponent<PopupRequestRecoveryCodeModule>();
  requestPopup.emailOrCharacterNameInput = &Field(request, "EmailOrName", "e-mail", {0, 80}, 254);
  PanelButton(request, "Send", "OK", {-200, -100}).onClick.AddListener([&requestPopup] {
    requestPopup.OnGetRecoveryCodeButtonClick();
  });
  PanelButton(request, "Close", "X", {200, -100}).onClick.AddListener([&request] { Hide(request); });
  RectTransform& confirm = Screen(root, "RecoveryConfirm", {900, 520});
  auto& confirmPopup = confirm.gameObject().parent()->AddComponent<PopupRecoveryConfirmationModule>();
  confirmPopup.recoveryCodeInput = &Field(confirm, "Code", "code", {0, 130}, 64);
  confirmPopup.newPasswordInput = &Field(confirm, "Password", "password", {0, 30}, 128, true);
  PanelButton(confirm, "Change", "OK", {-200, -150}).onClick.AddListener([&confirmPopup] {
    confirmPopup.OnChangePasswordClick();
  });
  PanelButton(confirm, "Close", "X", {200, -150}).onClick.AddListener([&confirm] { Hide(confirm); });
  // The e-mail popup is closed first, so the two popups are not open together. Nothing typed there
  // is carried over.
  forgot.onClick.AddListener([&request, &emailPanel] {
    Hide(emailPanel);
    request.gameObject().parent()->SetActive(true);
  });

  // Each new screen except the sign-in belongs in this list. One left out would start visible and
  // would also stay open when a character leaves the world, since AccountSceneModule::Update hides
  // exactly these.
  for (RectTransform* panel : {&languages, &beta, &emailPanel, &terms, &registerPanel, &characters, &deletePanel,
                               &createPanel, &request, &confirm}) {
    scene.screens.push_back(panel->gameObject().parent());
    Hide(*panel);
  }
  return scene;
}

}  // namespace game::account_screens
