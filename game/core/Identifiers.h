#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Content and state identifiers. The numbers travel on the wire and are stored by the backend,
// so they never change; a number that names no member is carried as it is.

namespace game {

enum class ItemIdentifier : int32_t {
  None = 0,
  Cheese = 1,
  RatFur = 2,
  DemonicRatWing = 3,
  RottenMeat = 4,
  StaleSoup = 5,
  Worm = 6,
  OldBlade = 7,
  ViolentImpFur = 8,
  HellishImpWing = 9,
  Rapier = 10,
  WoodenShield = 11,
  Coat = 12,
  WoodenStaff = 13,
  GoldCoin = 14,
  Gem = 15,
  SmallHealthPotion = 16,
  SmallManaPotion = 17,
  SmallStaminaPotion = 18,
  CopperArmor = 19,
  Meat = 20,
  OldGrimoire = 21,
  GoblinEar = 22,
  Bow = 23,
  SimpleArrow = 24,
  LeatherHelmet = 25,
  LeatherBoots = 26,
  Saber = 27,
  OldCoin = 28,
  Staff = 29,
  RotwoodFungus = 30,
  RotwoodStipe = 31,
  HealthPotion = 32,
  ManaPotion = 33,
  StaminaPotion = 34,
  InvidiaAetherCore = 35,
  AcediaAetherCore = 36,
  IraAetherCore = 37,
  AvaritiaAetherCore = 38,
  MorsAetherCore = 39,
  SuperbiaAetherCore = 40,
  BellumAetherCore = 41,
  LuxuriaAetherCore = 42,
  PestisAetherCore = 43,
  ReinforcedShield = 44,
  SacredAmulet = 45,
  BlessedAmulet = 46,
  DivineAmulet = 47,
  ReinforcedLeatherArmor = 48,
  ReinforcedLeatherHelmet = 49,
  Sword = 50,
  RubyStaff = 51,
  ReinforcedBow = 52,
  Cap = 53,
  StrongShield = 54,
  RarePoison = 55,
  IronShield = 56,
  LeatherLegs = 57,
  WhiteMushroom = 58,
  WoodenArrow = 59,
  Dagger = 60,
  ShortSword = 61,
  OrcToe = 62,
  Fish = 63,
  OrcFang = 64,
  LeatherArmor = 65,
  ReinforcedSword = 66,
  ReinforcedLeatherLegs = 67,
  GoblinTooth = 68,
  GoblinEyes = 69,
  Ham = 70,
  BrokenSword = 71,
  IronHelmet = 72,
  RottenHeart = 73,
  StrongHelmet = 74,
  StrongCoat = 75,
  GoblinShield = 76,
  GoblinSkull = 77,
  GoblinHand = 78,
  OrcishStaff = 79,
  StrongBow = 80,
  BrigandineHelmet = 81,
  OrcishShield = 82,
  ReinforcedArrow = 83,
  StrongArrow = 84,
  UndeadStaff = 85,
  ChaosBook = 86,
  BrokenStaff = 87,
  LichFemur = 88,
  RottenFoot = 89,
  RottenArm = 90,
  Katana = 91,
  NatureStaff = 92,
  CopperLegs = 93,
  Herbs = 94,
  RitualBook = 95,
  MysticHood = 96,
  RubyNecklace = 97,
  EmeraldNecklace = 98,
  UndeadSaber = 99,
  DarkShield = 100,
  Jaw = 101,
  CopperHelmet = 102,
  CopperShield = 103,
  VelkoraRoots = 104,
  ArcaneRing = 105,
  DemonicEyes = 106,
  Obsidian = 107,
  LichRing = 108,
  Viper = 109,
  TribalShield = 110,
  ContractWithDeath = 111,
  RubyGem = 112,
  StrongSword = 113,
  RippedBoots = 114,
  BrokenHelmet = 115,
  PoisonousVelkoraFruit = 116,
  ArcaneStaff = 117,
  NatureBow = 118,
  SteelHelmet = 119,
  PoisonousVelkoraLeaf = 120,
  NatureSword = 121,
  Grimoire = 122,
  GhostInTheJar = 123,
  HeavySword = 124,
  Longsword = 125,
  SteelShield = 126,
  ArcaneShield = 127,
  GhostTrap = 128,
  Ectoplasm = 129,
  GreatHealthPotion = 130,
  GreatManaPotion = 131,
  TurquoiseGem = 132,
  StrangeRock = 133,
  BagOfGold = 134,
  WolfToothNecklace = 135,
  BrokenShovel = 136,
  Gouda = 137,
  Bread = 138,
  PinkFlower = 139,
  GnollToe = 140,
  FireLamp = 141,
  GreatStaminaPotion = 142,
  BloodStaff = 143,
  VampireFangs = 144,
  VampireBlood = 145,
  VampireHeart = 146,
  SwordOfSouls = 147,
  ShieldOfSouls = 148,
  HugeMachete = 149,
  SteelArmor = 150,
  BerserkerHelmet = 151,
  SteelLegs = 152,
  BrownMushroom = 153,
  RoyalArrow = 154,
  GnollTooth = 155,
  ViolentGnollLeather = 156,
  StakeInTheSkull = 157,
  VampireNecklace = 158,
  ArcaneSword = 159,
  ArcaneTurban = 160,
  ShieldOfFear = 161,
  VampireRing = 162,
  Inkwell = 163,
  DecreeOfAQueen = 164,
  QueenNecklace = 165,
  DenseEctoplasm = 166,
  GoldIngots = 167,
  GhostQueenCrown = 168,
  GhostBlade = 169,
  RedApple = 170,
  WoodMushroom = 171,
  FlowerBouquet = 172,
  GhostRemnants = 173,
  NatureArrow = 174,
  AlbinoGnollLeather = 175,
  Cake = 176,
  GhostArrow = 177,
  Diamond = 178,
  Reaper = 179,
  HunterBlade = 180,
  VampireStaff = 181,
  ShieldOfKings = 182,
  IronArrow = 183,
  SapphireNecklace = 184,
  HunterArmor = 185,
  HunterLegs = 186,
  EmeraldGem = 187,
  NobleHat = 188,
  AncientSword = 189,
  FireSword = 190,
  CrusaderArmor = 191,
  CrusaderLegs = 192,
  CrusaderHelmet = 193,
  CrusaderShield = 194,
  RingOfWarriors = 195,
  SuperiorHealthPotion = 196,
  SuperiorManaPotion = 197,
  StrangeFruit = 198,
  LizardmanRing = 199,
  CookedLizard = 200,
  BurningArrow = 201,
  LizardmanGeneralHorn = 202,
  LizardmanGeneralSkull = 203,
  LizardmanGeneralLeather = 204,
  LizardmanShield = 205,
  ForsakenHelmet = 206,
  SkyCutter = 207,
  BagOfTreasures = 208,
  ForsakenArmor = 209,
  Amethyst = 210,
  Topaz = 211,
  Claymore = 212,
  Knife = 213,
  SunriseStaff = 214,
  IronArmor = 215,
  ForsakenBoots = 216,
  GolemDust = 217,
  EnchantedArrow = 218,
  TreasureChest = 219,
  TempestStaff = 220,
  GolemEye = 221,
  TwilightStaff = 222,
  CrusaderBoots = 223,
  GaiaArmor = 224,
  CrystalGolemSplinter = 225,
  CrystalGolemCore = 226,
  CrystalGolemFragment = 227,
  SunriseArrow = 228,
  PiercingArrow = 229,
  GaiaHelmet = 230,
  RoyalGoldCup = 231,
  GaiaNecklace = 232,
  EnchantedStaff = 233,
  ImperialArmor = 234,
  BlueRobe = 235,
  Cherry = 236,
  ArcaneRobe = 237,
  ObsidianGolemFragment = 238,
  DarkMushroom = 239,
  BluntArrow = 240,
  ImperialLegs = 241,
  VoidseerEye = 242,
  VoidseerLeather = 243,
  RingOfWizards = 244,
  EnchantedSword = 245,
  FlameStaff = 246,
  AncientVoidseerTentacle = 247,
  VoidseerTentacleBones = 248,
  Aquamarine = 249,
  EmeraldRobe = 250,
  GrimoireOfMind = 251,
  VoidseerTeeth = 252,
  ChaoticSword = 253,
  PrimitiveStaff = 254,
  MagesticStaff = 255,
  TwinBlade = 256,
  ShadowVoidseerHeart = 257,
  ShadowVoidseerEye = 258,
  ShadowVoidseerLeather = 259,
  FlaskWithVoidseerBlood = 260,
  SerpentStaff = 261,
  ImperialHelmet = 262,
  MagesticArmor = 263,
  MagesticShield = 264,
  ImperialShield = 265,
  RedMushroom = 266,
  ChaoticStaff = 267,
  UltimateHealthPotion = 268,
  UltimateManaPotion = 269,
  EntRoot = 270,
  EntBranch = 271,
  AdultEntLeaves = 272,
  BoneBlade = 273,
  SplintersOfEnt = 274,
  EntSprout = 275,
  ScoutArmor = 276,
  EntSeed = 277,
  NatureArmor = 278,
  FlameRobe = 279,
  ChainRobe = 280,
  DoubleSlicer = 281,
  CrusaderStaff = 282,
  WhitePearl = 283,
  BlackPearl = 284,
  PinkSapphire = 285,
  BusterSword = 286,
  NatureHelmet = 287,
  ElderEntVine = 288,
  RubyDagger = 289,
  ThornLongsword = 290,
  AmberBug = 291,
  ElderEntSeed = 292,
  RareBug = 293,
  ElderEntLeaves = 294,
  FlaskWithEntBlood = 295,
  ChaoticArrow = 296,
  MagesticSword = 297,
  ChaoticBow = 298,
  LesserDemonSkull = 299,
  CompassNecklace = 300,
  DemonicNecklace = 301,
  DemonTeethNecklace = 302,
  AquamarineNecklace = 303,
  ImperialBoots = 304,
  LesserDemonHorn = 305,
  LegsOfWizards = 306,
  HoodOfWizards = 307,
  BootsOfWizards = 308,
  RobeOfWizards = 309,
  Hellfire = 310,
  Sapphire = 311,
  DemonHand = 312,
  DemonTail = 313,
  DemonSkull = 314,
  SapphireHood = 315,
  DevilsPact = 316,
  RedLeatherShield = 317,
  BrokenTrident = 318,
  DemonMeat = 319,
  WeakenedStaff = 320,
  StrangeStaff = 321,
  DemonLordHelmet = 322,
  DemonLordArmor = 323,
  DemonLordLegs = 324,
  DemonLordShield = 325,
  DemonLordSword = 326,
  DemonLordBow = 327,
  DemonLordStaff = 328,
  DemonLordAmulet = 329,
  DemonLordGrimoire = 330,
  DemonLordArrow = 331,
  RedDragonSkin = 332,
  EnvenomedArrow = 333,
  RingOfDaragras = 334,
  VeryOldLetter = 335,
  BootsOfSpeed = 336,
  ReinforcedStaff = 337,
  PupetosBrain = 338,
  ThunderSword = 339,
  PupetosLeather = 340,
  PupetosHelmet = 341,
  PupetosArmor = 342,
  PupetosLegs = 343,
  PupetosShield = 344,
  PupetosBow = 345,
  PupetosBoots = 346,
  PupetosSword = 347,
  PupetosGrimoire = 348,
  PupetosStaff = 349,
  BeginnerHealthPotion = 350,
  BeginnerManaPotion = 351,
  ArcaneGrimoire = 352,
  GrimoireOfFear = 353,
  LightArmor = 354,
  CrystalStaff = 355,
  EmeraldGrimoire = 356,
  ApprenticesStaff = 357,
  FlameBow = 358,
  ArcaneBow = 359,
  IronStaff = 360,
  StarterArrow = 361,
  OldTowerKey = 362,
  TeleportScroll = 363,
  StarterTeleportScroll = 364,
};

enum class AbilityIdentifier : int32_t {
  None = 0,
  Punch = 1,
  Slash = 2,
  FireDrop = 3,
  FireImpact = 4,
  MegaCut = 5,
  IceCrystal = 6,
  SelfHeal = 7,
  ArcaneBurst = 8,
  FirePillar = 9,
  StarFall = 10,
  ArcaneStrike = 11,
  SoulBreak = 12,
  VampiricTouch = 13,
  // Player abilities go on here; 14 to 28 name nothing.
  HolyStrike = 29,
  GroupHeal = 30,
  Regeneration = 31,
  BoostMana = 32,
  HolyNova = 33,
  BoostHealth = 34,
  Resurrection = 35,
  BattleHeal = 36,
  SuperCut = 37,
  BoneBreaker = 38,
  SoulBlade = 39,
  SoulBasher = 40,
  GigaCut = 41,
  SwordDance = 42,
  SwordFall = 43,
  ShootArrow = 44,
  TripleShot = 45,
  HeavyShot = 46,
  SelfRegen = 47,
  ExplosiveShot = 48,
  StunShot = 49,
  LightningArrow = 50,
  ThunderArrows = 51,
  MeteoricArrows = 52,
  Camouflage = 53,
  GreatFireImpact = 54,
  BleedingShot = 55,
  Stab = 56,
  DivineStrike = 57,
  HolyImpact = 58,
  HolyGround = 59,
  SmallGroupHeal = 60,
  SmallHeal = 61,
  Light = 62,
  GreatLight = 63,
  CreateSimpleArrow = 64,
  CreateWoodenArrow = 65,
  CreateGhostArrow = 66,
  CreateIronArrow = 67,
  CreateReinforcedArrow = 68,
  CreateNatureArrow = 69,
  CreateStrongArrow = 70,
  CreateBurningArrow = 71,
  Charge = 72,
  ZeussGaze = 73,
  // Monster abilities.
  MonsterFireScratch = 10000,
  MonsterPoisonScratch = 10001,
  MonsterImpact = 10002,
  MonsterIgnite = 10003,
  MonsterPoisonTentacles = 10004,
  MonsterWarCry = 10005,
  MonsterIncendium = 10006,
  MonsterAreaTraining = 10007,
  MonsterShadowSoulBlade = 10008,
  MonsterDarkStrike = 10009,
  MonsterShadowMeteors = 10010,
  MonsterShadowWrath = 10011,
  MonsterFireTornado = 10012,
  MonsterLifeDrain = 10013,
  MonsterSuperScratch = 10014,
  MonsterArcaneBurst = 10015,
  MonsterMegaCut = 10016,
  MonsterHealing = 10017,
  // Pet abilities.
  PetImpact = 20000,
  InvidiaBoost = 20001,
  PetPoisonScratch = 20002,
  PestisBoost = 20003,
  PetColdImpact = 20004,
  AcediaBoost = 20005,
  PetLightningImpact = 20006,
  IraBoost = 20007,
  AvaritiaBoost = 20008,
  BellumBoost = 20009,
  MorsBoost = 20010,
  SuperbiaBoost = 20011,
  CollectLoot = 20012,
};

enum class EffectIdentifier : int32_t {
  None = 0,
  AnimatedText = 1,
  PunchHit = 2,
  ImpactCutV4 = 3,
  RespawnSet = 4,
  HealthPotionRecovery = 5,
  ManaPotionRecovery = 6,
  StaminaPotionRecovery = 7,
  FireDrop = 8,
  FireImpact = 9,
  MegaCut = 10,
  Crunch = 11,
  FireScratch = 12,
  PoisonScratch = 13,
  PoisonEffect = 14,
  BurningEffect = 15,
  CurseEffect = 16,
  BleedingEffect = 17,
  StunEffect = 18,
  FreezeEffect = 19,
  ChatText = 20,
  IceCrystal = 21,
  SelfHeal = 22,
  ArcaneBurst = 23,
  FirePillar = 24,
  StarFall = 25,
  ArcaneStrike = 26,
  SoulBreak = 27,
  VampiricTouch = 28,
  HolyStrike = 29,
  GroupHeal = 30,
  Regeneration = 31,
  BoostMana = 32,
  HolyNova = 33,
  BoostHealth = 34,
  Resurrection = 35,
  BattleHeal = 36,
  SuperCut = 37,
  BoneBreaker = 38,
  SoulBlade = 39,
  SoulBasher = 40,
  GigaCut = 41,
  SwordDance = 42,
  SwordFall = 43,
  ExplosiveShot = 44,
  LightningArrow = 45,
  ThunderArrows = 46,
  MeteoricArrows = 47,
  Puff = 48,
  PoisonTentacle = 49,
  Incendium = 50,
  Endure = 51,
  BlueCasting = 52,
  Summon = 53,
  UnSummon = 54,
  LevelUp = 55,
  TrainingLevelUp = 56,
  Block = 57,
  BloodPool = 58,
  BigBloodPool = 59,
  DivineStrike = 60,
  HolyImpact = 61,
  HolyGround = 62,
  SmallGroupHeal = 63,
  LootCollected = 64,
  ShadowSoulBlade = 65,
  DarkStrike = 66,
  ShadowMeteors = 67,
  ShadowWrath = 68,
  FireTornado = 69,
  SuperScratch = 70,
  Slurp = 71,
  ZeussGaze = 72,
};

enum class MonsterIdentifier : int32_t {
  None = 0,
  Rat = 1,
  Skeleton = 2,
  Imp = 3,
  MutantRat = 4,
  SkeletonWarrior = 5,
  ViolentImp = 6,
  DemonicRat = 7,
  SkeletonLeader = 8,
  HellishImp = 9,
  Rotwood = 10,
  Goblin = 11,
  Orc = 12,
  ScarletRotwood = 13,
  GoblinWarrior = 14,
  OrcHunter = 15,
  ShadowRotwood = 16,
  GoblinGeneral = 17,
  OrcLeader = 18,
  Lich = 19,
  Zombie = 20,
  Velkora = 21,
  LichAcolyte = 22,
  ZombieDevourer = 23,
  AngryVelkora = 24,
  LichEmperor = 25,
  ZombieSoldier = 26,
  PoisonousVelkora = 27,
  Ghost = 28,
  Gnoll = 29,
  Vampire = 30,
  ShadowGhost = 31,
  ViolentGnoll = 32,
  VampireLord = 33,
  GhostQueen = 34,
  AlbinoGnoll = 35,
  VampireKing = 36,
  Lizardman = 37,
  LizardmanSoldier = 38,
  LizardmanGeneral = 39,
  Golem = 40,
  CrystalGolem = 41,
  ObsidianGolem = 42,
  Voidseer = 43,
  AncientVoidseer = 44,
  ShadowVoidseer = 45,
  YoungEnt = 46,
  AdultEnt = 47,
  ElderEnt = 48,
  LesserDemon = 49,
  Demon = 50,
  DemonLord = 51,
  // Numbered apart from the run above.
  Azkareth = 5001,
  Pupeto = 10001,
  Daragras = 10002,
};

enum class HuntIdentifier : int32_t {
  None = 0,
  RatHunt = 1,
  SkeletonHunt = 2,
  ImpHunt = 3,
  MutantRatHunt = 4,
  SkeletonWarriorHunt = 5,
  ViolentImpHunt = 6,
  DemonicRatHunt = 7,
  SkeletonLeaderHunt = 8,
  HellishImpHunt = 9,
  RotwoodHunt = 10,
  GoblinHunt = 11,
  OrcHunt = 12,
  ScarletRotwoodHunt = 13,
  GoblinWarriorHunt = 14,
  OrcHunterHunt = 15,
  ShadowRotwoodHunt = 16,
  GoblinGeneralHunt = 17,
  OrcLeaderHunt = 18,
  LichHunt = 19,
  ZombieHunt = 20,
  VelkoraHunt = 21,
  LichAcolyteHunt = 22,
  ZombieDevourerHunt = 23,
  AngryVelkoraHunt = 24,
  LichEmperorHunt = 25,
  ZombieSoldierHunt = 26,
  PoisonousVelkoraHunt = 27,
  GhostHunt = 28,
  GnollHunt = 29,
  VampireHunt = 30,
  ShadowGhostHunt = 31,
  ViolentGnollHunt = 32,
  VampireLordHunt = 33,
  GhostQueenHunt = 34,
  AlbinoGnollHunt = 35,
  VampireKingHunt = 36,
  LizardmanHunt = 37,
  LizardmanSoldierHunt = 38,
  LizardmanGeneralHunt = 39,
  GolemHunt = 40,
  CrystalGolemHunt = 41,
  ObsidianGolemHunt = 42,
  BeholderHunt = 43,
  AncientBeholderHunt = 44,
  ShadowBeholderHunt = 45,
  YoungEntHunt = 46,
  AdultEntHunt = 47,
  ElderEntHunt = 48,
  LesserDemonHunt = 49,
  DemonHunt = 50,
  DemonLordHunt = 51,
};

enum class NpcIdentifier : int32_t {
  None = 0,
  CaptainPollock = 1,
  Vendenna = 2,
  Midas = 3,
  TrainingPartner = 4,
  Dyanna = 5,
  Krist = 6,
  Richard = 7,
  Smitzv = 8,
  CaptainJack = 9,
  Trygve = 10,
  Ketill = 11,
  Sigrun = 12,
  Eirikr = 13,
  Yrsa = 14,
  MysteriousMerchant = 15,
  CaptainNorris = 16,
  Guillaume = 17,
  Aalis = 18,
  Thibaut = 19,
  Isabeau = 20,
  Godefroy = 21,
  CaptainMoara = 22,
  Araci = 23,
  Iara = 24,
  Guaraci = 25,
  Potira = 26,
  Ubirajara = 27,
  CaptainNorrisIbyra = 28,
};

enum class ConditionIdentifier : int32_t {
  // No member 0: a record with condition 0 names no condition.
  Burning = 1,
  Cursed = 2,
  Frozen = 3,
  Stunned = 4,
  Protection = 5,
  Empower = 6,
  Endure = 7,
  Poisoned = 8,
  Bleeding = 9,
  Frost = 10,
  Regen = 11,
  Hope = 12,
  Insight = 13,
  Invisible = 14,
  LoginProtection = 15,
  PestisBoostExperience = 16,
  AcediaBoostSpeed = 17,
  InvidiaBoostDefense = 18,
  IraBoostMaxHealth = 19,
  AvaritiaBoostAttack = 20,
  BellumBoostExperience = 21,
  MorsBoostMana = 22,
  SuperbiaBoostStamina = 23,
  Stamina = 24,
  Haste = 25,
};

enum class OutfitIdentifier : int32_t {
  None = 0,
  Recruit = 1,
  Archer = 2,
  Fighter = 3,
  Mystic = 4,
  Healer = 5,
  Founder = 6,
  Warrior = 7,
  Scout = 8,
  Wizard = 9,
  Cleric = 10,
  Pirate = 11,
  GoldenKnight = 12,
  SkeletonWarrior = 13,
  Reptilian = 14,
  TamberWarrior = 15,
  SuperTamberWarrior = 16,
};

enum class ChestIdentifier : int32_t {
  // No None: 0 is a real chest.
  RukoraUnderground1 = 0,
  RukoraUnderground2 = 1,
  RukoraUnderground3 = 2,
  RukoraIsland1 = 3,
  RukoraIsland2 = 4,
  RukoraIsland3 = 5,
  RukoraIsland4 = 6,
  RukoraIsland5 = 7,
  RukoraIsland6 = 8,
  RukoraIsland7 = 9,
  RukoraIsland8 = 10,
  RukoraUnderground4 = 11,
  RukoraUnderground5 = 12,
};

enum class SigilIdentifier : int32_t {
  None = 0,
  LifeLeech = 1,
  Reflect = 2,
  Protection = 3,
  Aggression = 4,
  Velocity = 5,
  Life = 6,
  Luck = 7,
  Greed = 8,
  Dodge = 9,
  ManaLeech = 10,
};

enum class PetIdentifier : int32_t {
  None = 0,
  Invidia = 1,
  Acedia = 2,
  Ira = 3,
  Avaritia = 4,
  Mors = 5,
  Superbia = 6,
  Bellum = 7,
  Luxuria = 8,
  Pestis = 9,
};

enum class PlayerClassIdentifier : int32_t {
  None = 0,
  Recruit = 1,
  Mystic = 2,
  Fighter = 3,
  Archer = 4,
  Healer = 5,
  Wizard = 6,
  Scout = 7,
  Warrior = 8,
  Cleric = 9,
};

enum class QuestIdentifier : int32_t {
  None = 0,
  FirstSteps = 1,
  MeetMidas = 2,
  MeetSmitzv = 3,
  MeetDyanna = 4,
  MeetRichard = 5,
  MeetKrist = 6,
  GoHunting = 7,
  MeetCaptainPollock = 8,
};

enum class StarRankIdentifier : int32_t {
  // The number is the count of stars.
  None = 0,
  OneStar = 1,
  TwoStars = 2,
  ThreeStars = 3,
  FourStars = 4,
  FiveStars = 5,
};

enum class TitleIdentifier : int32_t {
  None = 0,
  SlimeSlicer = 1,
  ThePurifier = 2,
  GoblinSlayer = 3,
  Founder = 4,
};

enum class ProjectileIdentifier : int32_t {
  None = 0,
  MagicArrow = 1,
  WoodenArrow = 2,
};

enum class AttributeType : int32_t {
  None = 0,
  Melee = 1,
  Shielding = 2,
  Magic = 3,
  Distance = 4,
  Taming = 5,
};

enum class EquipmentType : int32_t {
  Any = 0,
  EmptyHands = 1,
  AetherCore = 2,
  Sword = 3,
  Spear = 4,
  Shield = 5,
  Grimoire = 6,
  Staff = 7,
  Bow = 8,
  Armor = 9,
  Legs = 10,
  Boots = 11,
  Helmet = 12,
  Bracers = 13,
  Ring = 14,
  Necklace = 15,
  Belt = 16,
  Arrow = 17,
};

enum class EquipmentSlot : int32_t {
  None = 0,
  Pet = 1,
  Head = 2,
  Waist = 3,
  Neck = 4,
  Torso = 5,
  Arms = 6,
  Legs = 7,
  Feet = 8,
  OffHand = 9,
  MainHand = 10,
  Finger = 11,
};

enum class PlayerType : int32_t {
  // Grows with rights: the number is compared.
  Player = 0,
  Tutor = 1,
  GameMaster = 2,
  Administrator = 3,
};

enum class CombatMode : int32_t {
  Balanced = 0,
  Defensive = 1,
  Offensive = 2,
};

enum class SkullStatus : int32_t {
  NoSkull = 0,
  WhiteSkull = 1,
  RedSkull = 2,
  BlackSkull = 3,
};

enum class ServerType : int32_t {
  PvE = 0,
  PvP = 1,
};

enum class ChatChannel : int32_t {
  Private = 0,
  System = 1,
  Global = 2,
  Party = 3,
  Default = 4,
  Guild = 5,
};

enum class GuildRole : int32_t {
  Member = 0,
  Captain = 1,
  Leader = 2,
};

enum class Gender : int32_t {
  None = 0,
  Male = 1,
  Female = 2,
};

enum class Direction : int32_t {
  Top = 0,
  Left = 1,
  Bottom = 2,
  Right = 3,
};

enum class AnimationType : int32_t {
  Idle = 0,
  Walk = 1,
  Attack = 2,
  Cast = 3,
  Death = 4,
};

enum class AbilityState : int32_t {
  Ready = 0,
  Cooldown = 1,
};

enum class ConditionState : int32_t {
  Ready = 0,
  Interval = 1,
};

enum class AbilityType : int32_t {
  Melee = 0,
  Distance = 1,
  Magic = 2,
};

enum class AreaEffectTarget : int32_t {
  Caster = 0,
  Target = 1,
  AllTargets = 2,
};

enum class AttackAnimationType : int32_t {
  Cast = 0,
  Slash = 1,
  Thrust = 2,
  Shoot = 3,
};

enum class GameShopType : int32_t {
  Grocery = 0,
  Food = 1,
  Equipment = 2,
};

enum class OutfitSlot : int32_t {
  None = 0,
  Body = 1,
  Head = 2,
  Hair = 3,
  Torso = 4,
  Legs = 5,
  Feet = 6,
  OffHand = 7,
  MainHand = 8,
};

enum class OutfitType : int32_t {
  Free = 0,
  Purchasable = 1,
  Premium = 2,
  Special = 3,
};

enum class MovementType : int32_t {
  Transform = 0,
  Physics = 1,
};

enum class CredentialType : int32_t {
  Google = 0,
  Apple = 1,
  Email = 2,
};

enum class CameraDistance : int32_t {
  Close = 0,
  Medium = 1,
  Far = 2,
};

enum class HudSize : int32_t {
  VerySmall = 0,
  Small = 1,
  Normal = 2,
  Large = 3,
  VeryLarge = 4,
};

// Name of a member, or an empty view for a number that names none.
std::string_view NameOf(ItemIdentifier value);
std::string_view NameOf(AbilityIdentifier value);
std::string_view NameOf(EffectIdentifier value);
std::string_view NameOf(MonsterIdentifier value);
std::string_view NameOf(HuntIdentifier value);
std::string_view NameOf(NpcIdentifier value);
std::string_view NameOf(ConditionIdentifier value);
std::string_view NameOf(OutfitIdentifier value);
std::string_view NameOf(ChestIdentifier value);
std::string_view NameOf(SigilIdentifier value);
std::string_view NameOf(PetIdentifier value);
std::string_view NameOf(PlayerClassIdentifier value);
std::string_view NameOf(QuestIdentifier value);
std::string_view NameOf(StarRankIdentifier value);
std::string_view NameOf(TitleIdentifier value);
std::string_view NameOf(ProjectileIdentifier value);
std::string_view NameOf(AttributeType value);
std::string_view NameOf(EquipmentType value);
std::string_view NameOf(EquipmentSlot value);
std::string_view NameOf(PlayerType value);
std::string_view NameOf(CombatMode value);
std::string_view NameOf(SkullStatus value);
std::string_view NameOf(ServerType value);
std::string_view NameOf(ChatChannel value);
std::string_view NameOf(GuildRole value);
std::string_view NameOf(Gender value);
std::string_view NameOf(Direction value);
std::string_view NameOf(AnimationType value);
std::string_view NameOf(AbilityState value);
std::string_view NameOf(ConditionState value);
std::string_view NameOf(AbilityType value);
std::string_view NameOf(AreaEffectTarget value);
std::string_view NameOf(AttackAnimationType value);
std::string_view NameOf(GameShopType value);
std::string_view NameOf(OutfitSlot value);
std::string_view NameOf(OutfitType value);
std::string_view NameOf(MovementType value);
std::string_view NameOf(CredentialType value);
std::string_view NameOf(CameraDistance value);
std::string_view NameOf(HudSize value);

// Name of a member, or the decimal number for one that names none.
std::string ToString(ItemIdentifier value);
std::string ToString(AbilityIdentifier value);
std::string ToString(EffectIdentifier value);
std::string ToString(MonsterIdentifier value);
std::string ToString(HuntIdentifier value);
std::string ToString(NpcIdentifier value);
std::string ToString(ConditionIdentifier value);
std::string ToString(OutfitIdentifier value);
std::string ToString(ChestIdentifier value);
std::string ToString(SigilIdentifier value);
std::string ToString(PetIdentifier value);
std::string ToString(PlayerClassIdentifier value);
std::string ToString(QuestIdentifier value);
std::string ToString(StarRankIdentifier value);
std::string ToString(TitleIdentifier value);
std::string ToString(ProjectileIdentifier value);
std::string ToString(AttributeType value);
std::string ToString(EquipmentType value);
std::string ToString(EquipmentSlot value);
std::string ToString(PlayerType value);
std::string ToString(CombatMode value);
std::string ToString(SkullStatus value);
std::string ToString(ServerType value);
std::string ToString(ChatChannel value);
std::string ToString(GuildRole value);
std::string ToString(Gender value);
std::string ToString(Direction value);
std::string ToString(AnimationType value);
std::string ToString(AbilityState value);
std::string ToString(ConditionState value);
std::string ToString(AbilityType value);
std::string ToString(AreaEffectTarget value);
std::string ToString(AttackAnimationType value);
std::string ToString(GameShopType value);
std::string ToString(OutfitSlot value);
std::string ToString(OutfitType value);
std::string ToString(MovementType value);
std::string ToString(CredentialType value);
std::string ToString(CameraDistance value);
std::string ToString(HudSize value);

// A member name (exact case) or a decimal number; false, leaving `out` alone, for anything else.
bool TryParse(std::string_view text, ItemIdentifier& out);
bool TryParse(std::string_view text, AbilityIdentifier& out);
bool TryParse(std::string_view text, EffectIdentifier& out);
bool TryParse(std::string_view text, MonsterIdentifier& out);
bool TryParse(std::string_view text, HuntIdentifier& out);
bool TryParse(std::string_view text, NpcIdentifier& out);
bool TryParse(std::string_view text, ConditionIdentifier& out);
bool TryParse(std::string_view text, OutfitIdentifier& out);
bool TryParse(std::string_view text, ChestIdentifier& out);
bool TryParse(std::string_view text, SigilIdentifier& out);
bool TryParse(std::string_view text, PetIdentifier& out);
bool TryParse(std::string_view text, PlayerClassIdentifier& out);
bool TryParse(std::string_view text, QuestIdentifier& out);
bool TryParse(std::string_view text, StarRankIdentifier& out);
bool TryParse(std::string_view text, TitleIdentifier& out);
bool TryParse(std::string_view text, ProjectileIdentifier& out);
bool TryParse(std::string_view text, AttributeType& out);
bool TryParse(std::string_view text, EquipmentType& out);
bool TryParse(std::string_view text, EquipmentSlot& out);
bool TryParse(std::string_view text, PlayerType& out);
bool TryParse(std::string_view text, CombatMode& out);
bool TryParse(std::string_view text, SkullStatus& out);
bool TryParse(std::string_view text, ServerType& out);
bool TryParse(std::string_view text, ChatChannel& out);
bool TryParse(std::string_view text, GuildRole& out);
bool TryParse(std::string_view text, Gender& out);
bool TryParse(std::string_view text, Direction& out);
bool TryParse(std::string_view text, AnimationType& out);
bool TryParse(std::string_view text, AbilityState& out);
bool TryParse(std::string_view text, ConditionState& out);
bool TryParse(std::string_view text, AbilityType& out);
bool TryParse(std::string_view text, AreaEffectTarget& out);
bool TryParse(std::string_view text, AttackAnimationType& out);
bool TryParse(std::string_view text, GameShopType& out);
bool TryParse(std::string_view text, OutfitSlot& out);
bool TryParse(std::string_view text, OutfitType& out);
bool TryParse(std::string_view text, MovementType& out);
bool TryParse(std::string_view text, CredentialType& out);
bool TryParse(std::string_view text, CameraDistance& out);
bool TryParse(std::string_view text, HudSize& out);

}  // namespace game
