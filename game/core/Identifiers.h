/*
 * Declares the game's numbered enums from X-macro lists and converts their values to and from
 * text. A list pairs each member name with its number, and EMBERVEIL_ENUM is given the enum's name
 * and that list, so a member is written in one place only. The list macro has to be defined before
 * the EMBERVEIL_ENUM line that uses it. The three templates at the end accept any enum that meets
 * engine::TabledEnum, reach its table through TableOf and hand over a plain int32_t: NameOf and
 * ToString go from value to text, TryParse from text back to value.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/EnumTable.h"

// Content and state identifiers. The numbers travel on the wire and are stored by the backend,
// so they never change; a number that names no member is carried as it is.

namespace game {

// The list is a macro that applies whatever X it is given to every (name, number) pair, here 0 to
// 364 without a gap. Every line but the last ends in a backslash, so appending a member also means
// adding one to the line that was last. Notes inside a list must use the slash-star form: lines
// are joined before comments are removed, and a double-slash note would swallow all members after
// it. Two members with one number would still compile in C++, yet leave that number with two
// names, so check a new number by hand.
#define EMBERVEIL_ITEM_IDENTIFIER_MEMBERS(X) \
  X(None, 0)                                 \
  X(Cheese, 1)                               \
  X(RatFur, 2)                               \
  X(DemonicRatWing, 3)                       \
  X(RottenMeat, 4)                           \
  X(StaleSoup, 5)                            \
  X(Worm, 6)                                 \
  X(OldBlade, 7)                             \
  X(ViolentImpFur, 8)                        \
  X(HellishImpWing, 9)                       \
  X(Rapier, 10)                              \
  X(WoodenShield, 11)                        \
  X(Coat, 12)                                \
  X(WoodenStaff, 13)                         \
  X(GoldCoin, 14)                            \
  X(Gem, 15)                                 \
  X(SmallHealthPotion, 16)                   \
  X(SmallManaPotion, 17)                     \
  X(SmallStaminaPotion, 18)                  \
  X(CopperArmor, 19)                         \
  X(Meat, 20)                                \
  X(OldGrimoire, 21)                         \
  X(GoblinEar, 22)                           \
  X(Bow, 23)                                 \
  X(SimpleArrow, 24)                         \
  X(LeatherHelmet, 25)                       \
  X(LeatherBoots, 26)                        \
  X(Saber, 27)                               \
  X(OldCoin, 28)                             \
  X(Staff, 29)                               \
  X(RotwoodFungus, 30)                       \
  X(RotwoodStipe, 31)                        \
  X(HealthPotion, 32)                        \
  X(ManaPotion, 33)                          \
  X(StaminaPotion, 34)                       \
  X(InvidiaAetherCore, 35)                   \
  X(AcediaAetherCore, 36)                    \
  X(IraAetherCore, 37)                       \
  X(AvaritiaAetherCore, 38)                  \
  X(MorsAetherCore, 39)                      \
  X(SuperbiaAetherCore, 40)                  \
  X(BellumAetherCore, 41)                    \
  X(LuxuriaAetherCore, 42)                   \
  X(PestisAetherCore, 43)                    \
  X(ReinforcedShield, 44)                    \
  X(SacredAmulet, 45)                        \
  X(BlessedAmulet, 46)                       \
  X(DivineAmulet, 47)                        \
  X(ReinforcedLeatherArmor, 48)              \
  X(ReinforcedLeatherHelmet, 49)             \
  X(Sword, 50)                               \
  X(RubyStaff, 51)                           \
  X(ReinforcedBow, 52)                       \
  X(Cap, 53)                                 \
  X(StrongShield, 54)                        \
  X(RarePoison, 55)                          \
  X(IronShield, 56)                          \
  X(LeatherLegs, 57)                         \
  X(WhiteMushroom, 58)                       \
  X(WoodenArrow, 59)                         \
  X(Dagger, 60)                              \
  X(ShortSword, 61)                          \
  X(OrcToe, 62)                              \
  X(Fish, 63)                                \
  X(OrcFang, 64)                             \
  X(LeatherArmor, 65)                        \
  X(ReinforcedSword, 66)                     \
  X(ReinforcedLeatherLegs, 67)               \
  X(GoblinTooth, 68)                         \
  X(GoblinEyes, 69)                          \
  X(Ham, 70)                                 \
  X(BrokenSword, 71)                         \
  X(IronHelmet, 72)                          \
  X(RottenHeart, 73)                         \
  X(StrongHelmet, 74)                        \
  X(StrongCoat, 75)                          \
  X(GoblinShield, 76)                        \
  X(GoblinSkull, 77)                         \
  X(GoblinHand, 78)                          \
  X(OrcishStaff, 79)                         \
  X(StrongBow, 80)                           \
  X(BrigandineHelmet, 81)                    \
  X(OrcishShield, 82)                        \
  X(ReinforcedArrow, 83)                     \
  X(StrongArrow, 84)                         \
  X(UndeadStaff, 85)                         \
  X(ChaosBook, 86)                           \
  X(BrokenStaff, 87)                         \
  X(LichFemur, 88)                           \
  X(RottenFoot, 89)                          \
  X(RottenArm, 90)                           \
  X(Katana, 91)                              \
  X(NatureStaff, 92)                         \
  X(CopperLegs, 93)                          \
  X(Herbs, 94)                               \
  X(RitualBook, 95)                          \
  X(MysticHood, 96)                          \
  X(RubyNecklace, 97)                        \
  X(EmeraldNecklace, 98)                     \
  X(UndeadSaber, 99)                         \
  X(DarkShield, 100)                         \
  X(Jaw, 101)                                \
  X(CopperHelmet, 102)                       \
  X(CopperShield, 103)                       \
  X(VelkoraRoots, 104)                       \
  X(ArcaneRing, 105)                         \
  X(DemonicEyes, 106)                        \
  X(Obsidian, 107)                           \
  X(LichRing, 108)                           \
  X(Viper, 109)                              \
  X(TribalShield, 110)                       \
  X(ContractWithDeath, 111)                  \
  X(RubyGem, 112)                            \
  X(StrongSword, 113)                        \
  X(RippedBoots, 114)                        \
  X(BrokenHelmet, 115)                       \
  X(PoisonousVelkoraFruit, 116)              \
  X(ArcaneStaff, 117)                        \
  X(NatureBow, 118)                          \
  X(SteelHelmet, 119)                        \
  X(PoisonousVelkoraLeaf, 120)               \
  X(NatureSword, 121)                        \
  X(Grimoire, 122)                           \
  X(GhostInTheJar, 123)                      \
  X(HeavySword, 124)                         \
  X(Longsword, 125)                          \
  X(SteelShield, 126)                        \
  X(ArcaneShield, 127)                       \
  X(GhostTrap, 128)                          \
  X(Ectoplasm, 129)                          \
  X(GreatHealthPotion, 130)                  \
  X(GreatManaPotion, 131)                    \
  X(TurquoiseGem, 132)                       \
  X(StrangeRock, 133)                        \
  X(BagOfGold, 134)                          \
  X(WolfToothNecklace, 135)                  \
  X(BrokenShovel, 136)                       \
  X(Gouda, 137)                              \
  X(Bread, 138)                              \
  X(PinkFlower, 139)                         \
  X(GnollToe, 140)                           \
  X(FireLamp, 141)                           \
  X(GreatStaminaPotion, 142)                 \
  X(BloodStaff, 143)                         \
  X(VampireFangs, 144)                       \
  X(VampireBlood, 145)                       \
  X(VampireHeart, 146)                       \
  X(SwordOfSouls, 147)                       \
  X(ShieldOfSouls, 148)                      \
  X(HugeMachete, 149)                        \
  X(SteelArmor, 150)                         \
  X(BerserkerHelmet, 151)                    \
  X(SteelLegs, 152)                          \
  X(BrownMushroom, 153)                      \
  X(RoyalArrow, 154)                         \
  X(GnollTooth, 155)                         \
  X(ViolentGnollLeather, 156)                \
  X(StakeInTheSkull, 157)                    \
  X(VampireNecklace, 158)                    \
  X(ArcaneSword, 159)                        \
  X(ArcaneTurban, 160)                       \
  X(ShieldOfFear, 161)                       \
  X(VampireRing, 162)                        \
  X(Inkwell, 163)                            \
  X(DecreeOfAQueen, 164)                     \
  X(QueenNecklace, 165)                      \
  X(DenseEctoplasm, 166)                     \
  X(GoldIngots, 167)                         \
  X(GhostQueenCrown, 168)                    \
  X(GhostBlade, 169)                         \
  X(RedApple, 170)                           \
  X(WoodMushroom, 171)                       \
  X(FlowerBouquet, 172)                      \
  X(GhostRemnants, 173)                      \
  X(NatureArrow, 174)                        \
  X(AlbinoGnollLeather, 175)                 \
  X(Cake, 176)                               \
  X(GhostArrow, 177)                         \
  X(Diamond, 178)                            \
  X(Reaper, 179)                             \
  X(HunterBlade, 180)                        \
  X(VampireStaff, 181)                       \
  X(ShieldOfKings, 182)                      \
  X(IronArrow, 183)                          \
  X(SapphireNecklace, 184)                   \
  X(HunterArmor, 185)                        \
  X(HunterLegs, 186)                         \
  X(EmeraldGem, 187)                         \
  X(NobleHat, 188)                           \
  X(AncientSword, 189)                       \
  X(FireSword, 190)                          \
  X(CrusaderArmor, 191)                      \
  X(CrusaderLegs, 192)                       \
  X(CrusaderHelmet, 193)                     \
  X(CrusaderShield, 194)                     \
  X(RingOfWarriors, 195)                     \
  X(SuperiorHealthPotion, 196)               \
  X(SuperiorManaPotion, 197)                 \
  X(StrangeFruit, 198)                       \
  X(LizardmanRing, 199)                      \
  X(CookedLizard, 200)                       \
  X(BurningArrow, 201)                       \
  X(LizardmanGeneralHorn, 202)               \
  X(LizardmanGeneralSkull, 203)              \
  X(LizardmanGeneralLeather, 204)            \
  X(LizardmanShield, 205)                    \
  X(ForsakenHelmet, 206)                     \
  X(SkyCutter, 207)                          \
  X(BagOfTreasures, 208)                     \
  X(ForsakenArmor, 209)                      \
  X(Amethyst, 210)                           \
  X(Topaz, 211)                              \
  X(Claymore, 212)                           \
  X(Knife, 213)                              \
  X(SunriseStaff, 214)                       \
  X(IronArmor, 215)                          \
  X(ForsakenBoots, 216)                      \
  X(GolemDust, 217)                          \
  X(EnchantedArrow, 218)                     \
  X(TreasureChest, 219)                      \
  X(TempestStaff, 220)                       \
  X(GolemEye, 221)                           \
  X(TwilightStaff, 222)                      \
  X(CrusaderBoots, 223)                      \
  X(GaiaArmor, 224)                          \
  X(CrystalGolemSplinter, 225)               \
  X(CrystalGolemCore, 226)                   \
  X(CrystalGolemFragment, 227)               \
  X(SunriseArrow, 228)                       \
  X(PiercingArrow, 229)                      \
  X(GaiaHelmet, 230)                         \
  X(RoyalGoldCup, 231)                       \
  X(GaiaNecklace, 232)                       \
  X(EnchantedStaff, 233)                     \
  X(ImperialArmor, 234)                      \
  X(BlueRobe, 235)                           \
  X(Cherry, 236)                             \
  X(ArcaneRobe, 237)                         \
  X(ObsidianGolemFragment, 238)              \
  X(DarkMushroom, 239)                       \
  X(BluntArrow, 240)                         \
  X(ImperialLegs, 241)                       \
  X(VoidseerEye, 242)                        \
  X(VoidseerLeather, 243)                    \
  X(RingOfWizards, 244)                      \
  X(EnchantedSword, 245)                     \
  X(FlameStaff, 246)                         \
  X(AncientVoidseerTentacle, 247)            \
  X(VoidseerTentacleBones, 248)              \
  X(Aquamarine, 249)                         \
  X(EmeraldRobe, 250)                        \
  X(GrimoireOfMind, 251)                     \
  X(VoidseerTeeth, 252)                      \
  X(ChaoticSword, 253)                       \
  X(PrimitiveStaff, 254)                     \
  X(MagesticStaff, 255)                      \
  X(TwinBlade, 256)                          \
  X(ShadowVoidseerHeart, 257)                \
  X(ShadowVoidseerEye, 258)                  \
  X(ShadowVoidseerLeather, 259)              \
  X(FlaskWithVoidseerBlood, 260)             \
  X(SerpentStaff, 261)                       \
  X(ImperialHelmet, 262)                     \
  X(MagesticArmor, 263)                      \
  X(MagesticShield, 264)                     \
  X(ImperialShield, 265)                     \
  X(RedMushroom, 266)                        \
  X(ChaoticStaff, 267)                       \
  X(UltimateHealthPotion, 268)               \
  X(UltimateManaPotion, 269)                 \
  X(EntRoot, 270)                            \
  X(EntBranch, 271)                          \
  X(AdultEntLeaves, 272)                     \
  X(BoneBlade, 273)                          \
  X(SplintersOfEnt, 274)                     \
  X(EntSprout, 275)                          \
  X(ScoutArmor, 276)                         \
  X(EntSeed, 277)                            \
  X(NatureArmor, 278)                        \
  X(FlameRobe, 279)                          \
  X(ChainRobe, 280)                          \
  X(DoubleSlicer, 281)                       \
  X(CrusaderStaff, 282)                      \
  X(WhitePearl, 283)                         \
  X(BlackPearl, 284)                         \
  X(PinkSapphire, 285)                       \
  X(BusterSword, 286)                        \
  X(NatureHelmet, 287)                       \
  X(ElderEntVine, 288)                       \
  X(RubyDagger, 289)                         \
  X(ThornLongsword, 290)                     \
  X(AmberBug, 291)                           \
  X(ElderEntSeed, 292)                       \
  X(RareBug, 293)                            \
  X(ElderEntLeaves, 294)                     \
  X(FlaskWithEntBlood, 295)                  \
  X(ChaoticArrow, 296)                       \
  X(MagesticSword, 297)                      \
  X(ChaoticBow, 298)                         \
  X(LesserDemonSkull, 299)                   \
  X(CompassNecklace, 300)                    \
  X(DemonicNecklace, 301)                    \
  X(DemonTeethNecklace, 302)                 \
  X(AquamarineNecklace, 303)                 \
  X(ImperialBoots, 304)                      \
  X(LesserDemonHorn, 305)                    \
  X(LegsOfWizards, 306)                      \
  X(HoodOfWizards, 307)                      \
  X(BootsOfWizards, 308)                     \
  X(RobeOfWizards, 309)                      \
  X(Hellfire, 310)                           \
  X(Sapphire, 311)                           \
  X(DemonHand, 312)                          \
  X(DemonTail, 313)                          \
  X(DemonSkull, 314)                         \
  X(SapphireHood, 315)                       \
  X(DevilsPact, 316)                         \
  X(RedLeatherShield, 317)                   \
  X(BrokenTrident, 318)                      \
  X(DemonMeat, 319)                          \
  X(WeakenedStaff, 320)                      \
  X(StrangeStaff, 321)                       \
  X(DemonLordHelmet, 322)                    \
  X(DemonLordArmor, 323)                     \
  X(DemonLordLegs, 324)                      \
  X(DemonLordShield, 325)                    \
  X(DemonLordSword, 326)                     \
  X(DemonLordBow, 327)                       \
  X(DemonLordStaff, 328)                     \
  X(DemonLordAmulet, 329)                    \
  X(DemonLordGrimoire, 330)                  \
  X(DemonLordArrow, 331)                     \
  X(RedDragonSkin, 332)                      \
  X(EnvenomedArrow, 333)                     \
  X(RingOfDaragras, 334)                     \
  X(VeryOldLetter, 335)                      \
  X(BootsOfSpeed, 336)                       \
  X(ReinforcedStaff, 337)                    \
  X(PupetosBrain, 338)                       \
  X(ThunderSword, 339)                       \
  X(PupetosLeather, 340)                     \
  X(PupetosHelmet, 341)                      \
  X(PupetosArmor, 342)                       \
  X(PupetosLegs, 343)                        \
  X(PupetosShield, 344)                      \
  X(PupetosBow, 345)                         \
  X(PupetosBoots, 346)                       \
  X(PupetosSword, 347)                       \
  X(PupetosGrimoire, 348)                    \
  X(PupetosStaff, 349)                       \
  X(BeginnerHealthPotion, 350)               \
  X(BeginnerManaPotion, 351)                 \
  X(ArcaneGrimoire, 352)                     \
  X(GrimoireOfFear, 353)                     \
  X(LightArmor, 354)                         \
  X(CrystalStaff, 355)                       \
  X(EmeraldGrimoire, 356)                    \
  X(ApprenticesStaff, 357)                   \
  X(FlameBow, 358)                           \
  X(ArcaneBow, 359)                          \
  X(IronStaff, 360)                          \
  X(StarterArrow, 361)                       \
  X(OldTowerKey, 362)                        \
  X(TeleportScroll, 363)                     \
  X(StarterTeleportScroll, 364)
// Numbers mean something only within their own enum. FireDrop is 3 as an ability and 8 as an
// effect, while HolyStrike is 29 in both, so a cast between the two works for some members and
// picks the wrong one for others. Hunts 1 to 51 do follow the monster numbers, but not always the
// names (monster 43 is Voidseer, hunt 43 is BeholderHunt), and monsters 5001, 10001 and 10002 have
// no hunt. Zero differs too: None in many lists, a real chest in ChestIdentifier, no member in
// ConditionIdentifier. Names such as None and Legs recur, so the enumerators have to stay scoped.
EMBERVEIL_ENUM(ItemIdentifier, EMBERVEIL_ITEM_IDENTIFIER_MEMBERS)

#define EMBERVEIL_ABILITY_IDENTIFIER_MEMBERS(X)             \
  X(None, 0)                                                \
  X(Punch, 1)                                               \
  X(Slash, 2)                                               \
  X(FireDrop, 3)                                            \
  X(FireImpact, 4)                                          \
  X(MegaCut, 5)                                             \
  X(IceCrystal, 6)                                          \
  X(SelfHeal, 7)                                            \
  X(ArcaneBurst, 8)                                         \
  X(FirePillar, 9)                                          \
  X(StarFall, 10)                                           \
  X(ArcaneStrike, 11)                                       \
  X(SoulBreak, 12)                                          \
  X(VampiricTouch, 13)                                      \
  /* Player abilities go on here; 14 to 28 name nothing. */ \
  X(HolyStrike, 29)                                         \
  X(GroupHeal, 30)                                          \
  X(Regeneration, 31)                                       \
  X(BoostMana, 32)                                          \
  X(HolyNova, 33)                                           \
  X(BoostHealth, 34)                                        \
  X(Resurrection, 35)                                       \
  X(BattleHeal, 36)                                         \
  X(SuperCut, 37)                                           \
  X(BoneBreaker, 38)                                        \
  X(SoulBlade, 39)                                          \
  X(SoulBasher, 40)                                         \
  X(GigaCut, 41)                                            \
  X(SwordDance, 42)                                         \
  X(SwordFall, 43)                                          \
  X(ShootArrow, 44)                                         \
  X(TripleShot, 45)                                         \
  X(HeavyShot, 46)                                          \
  X(SelfRegen, 47)                                          \
  X(ExplosiveShot, 48)                                      \
  X(StunShot, 49)                                           \
  X(LightningArrow, 50)                                     \
  X(ThunderArrows, 51)                                      \
  X(MeteoricArrows, 52)                                     \
  X(Camouflage, 53)                                         \
  X(GreatFireImpact, 54)                                    \
  X(BleedingShot, 55)                                       \
  X(Stab, 56)                                               \
  X(DivineStrike, 57)                                       \
  X(HolyImpact, 58)                                         \
  X(HolyGround, 59)                                         \
  X(SmallGroupHeal, 60)                                     \
  X(SmallHeal, 61)                                          \
  X(Light, 62)                                              \
  X(GreatLight, 63)                                         \
  X(CreateSimpleArrow, 64)                                  \
  X(CreateWoodenArrow, 65)                                  \
  X(CreateGhostArrow, 66)                                   \
  X(CreateIronArrow, 67)                                    \
  X(CreateReinforcedArrow, 68)                              \
  X(CreateNatureArrow, 69)                                  \
  X(CreateStrongArrow, 70)                                  \
  X(CreateBurningArrow, 71)                                 \
  X(Charge, 72)                                             \
  X(ZeussGaze, 73)                                          \
  /* Monster abilities. */                                  \
  X(MonsterFireScratch, 10000)                              \
  X(MonsterPoisonScratch, 10001)                            \
  X(MonsterImpact, 10002)                                   \
  X(MonsterIgnite, 10003)                                   \
  X(MonsterPoisonTentacles, 10004)                          \
  X(MonsterWarCry, 10005)                                   \
  X(MonsterIncendium, 10006)                                \
  X(MonsterAreaTraining, 10007)                             \
  X(MonsterShadowSoulBlade, 10008)                          \
  X(MonsterDarkStrike, 10009)                               \
  X(MonsterShadowMeteors, 10010)                            \
  X(MonsterShadowWrath, 10011)                              \
  X(MonsterFireTornado, 10012)                              \
  X(MonsterLifeDrain, 10013)                                \
  X(MonsterSuperScratch, 10014)                             \
  X(MonsterArcaneBurst, 10015)                              \
  X(MonsterMegaCut, 10016)                                  \
  X(MonsterHealing, 10017)                                  \
  /* Pet abilities. */                                      \
  X(PetImpact, 20000)                                       \
  X(InvidiaBoost, 20001)                                    \
  X(PetPoisonScratch, 20002)                                \
  X(PestisBoost, 20003)                                     \
  X(PetColdImpact, 20004)                                   \
  X(AcediaBoost, 20005)                                     \
  X(PetLightningImpact, 20006)                              \
  X(IraBoost, 20007)                                        \
  X(AvaritiaBoost, 20008)                                   \
  X(BellumBoost, 20009)                                     \
  X(MorsBoost, 20010)                                       \
  X(SuperbiaBoost, 20011)                                   \
  X(CollectLoot, 20012)
EMBERVEIL_ENUM(AbilityIdentifier, EMBERVEIL_ABILITY_IDENTIFIER_MEMBERS)

#define EMBERVEIL_EFFECT_IDENTIFIER_MEMBERS(X) \
  X(None, 0)                                   \
  X(AnimatedText, 1)                           \
  X(PunchHit, 2)                               \
  X(ImpactCutV4, 3)                            \
  X(RespawnSet, 4)                             \
  X(HealthPotionRecovery, 5)                   \
  X(ManaPotionRecovery, 6)                     \
  X(StaminaPotionRecovery, 7)                  \
  X(FireDrop, 8)                               \
  X(FireImpact, 9)                             \
  X(MegaCut, 10)                               \
  X(Crunch, 11)                                \
  X(FireScratch, 12)                           \
  X(PoisonScratch, 13)                         \
  X(PoisonEffect, 14)                          \
  X(BurningEffect, 15)                         \
  X(CurseEffect, 16)                           \
  X(BleedingEffect, 17)                        \
  X(StunEffect, 18)                            \
  X(FreezeEffect, 19)                          \
  X(ChatText, 20)                              \
  X(IceCrystal, 21)                            \
  X(SelfHeal, 22)                              \
  X(ArcaneBurst, 23)                           \
  X(FirePillar, 24)                            \
  X(StarFall, 25)                              \
  X(ArcaneStrike, 26)                          \
  X(SoulBreak, 27)                             \
  X(VampiricTouch, 28)                         \
  X(HolyStrike, 29)                            \
  X(GroupHeal, 30)                             \
  X(Regeneration, 31)                          \
  X(BoostMana, 32)                             \
  X(HolyNova, 33)                              \
  X(BoostHealth, 34)                           \
  X(Resurrection, 35)                          \
  X(BattleHeal, 36)                            \
  X(SuperCut, 37)                              \
  X(BoneBreaker, 38)                           \
  X(SoulBlade, 39)                             \
  X(SoulBasher, 40)                            \
  X(GigaCut, 41)                               \
  X(SwordDance, 42)                            \
  X(SwordFall, 43)                             \
  X(ExplosiveShot, 44)                         \
  X(LightningArrow, 45)                        \
  X(ThunderArrows, 46)                         \
  X(MeteoricArrows, 47)                        \
  X(Puff, 48)                                  \
  X(PoisonTentacle, 49)                        \
  X(Incendium, 50)                             \
  X(Endure, 51)                                \
  X(BlueCasting, 52)                           \
  X(Summon, 53)                                \
  X(UnSummon, 54)                              \
  X(LevelUp, 55)                               \
  X(TrainingLevelUp, 56)                       \
  X(Block, 57)                                 \
  X(BloodPool, 58)                             \
  X(BigBloodPool, 59)                          \
  X(DivineStrike, 60)                          \
  X(HolyImpact, 61)                            \
  X(HolyGround, 62)                            \
  X(SmallGroupHeal, 63)                        \
  X(LootCollected, 64)                         \
  X(ShadowSoulBlade, 65)                       \
  X(DarkStrike, 66)                            \
  X(ShadowMeteors, 67)                         \
  X(ShadowWrath, 68)                           \
  X(FireTornado, 69)                           \
  X(SuperScratch, 70)                          \
  X(Slurp, 71)                                 \
  X(ZeussGaze, 72)
EMBERVEIL_ENUM(EffectIdentifier, EMBERVEIL_EFFECT_IDENTIFIER_MEMBERS)

#define EMBERVEIL_MONSTER_IDENTIFIER_MEMBERS(X) \
  X(None, 0)                                    \
  X(Rat, 1)                                     \
  X(Skeleton, 2)                                \
  X(Imp, 3)                                     \
  X(MutantRat, 4)                               \
  X(SkeletonWarrior, 5)                         \
  X(ViolentImp, 6)                              \
  X(DemonicRat, 7)                              \
  X(SkeletonLeader, 8)                          \
  X(HellishImp, 9)                              \
  X(Rotwood, 10)                                \
  X(Goblin, 11)                                 \
  X(Orc, 12)                                    \
  X(ScarletRotwood, 13)                         \
  X(GoblinWarrior, 14)                          \
  X(OrcHunter, 15)                              \
  X(ShadowRotwood, 16)                          \
  X(GoblinGeneral, 17)                          \
  X(OrcLeader, 18)                              \
  X(Lich, 19)                                   \
  X(Zombie, 20)                                 \
  X(Velkora, 21)                                \
  X(LichAcolyte, 22)                            \
  X(ZombieDevourer, 23)                         \
  X(AngryVelkora, 24)                           \
  X(LichEmperor, 25)                            \
  X(ZombieSoldier, 26)                          \
  X(PoisonousVelkora, 27)                       \
  X(Ghost, 28)                                  \
  X(Gnoll, 29)                                  \
  X(Vampire, 30)                                \
  X(ShadowGhost, 31)                            \
  X(ViolentGnoll, 32)                           \
  X(VampireLord, 33)                            \
  X(GhostQueen, 34)                             \
  X(AlbinoGnoll, 35)                            \
  X(VampireKing, 36)                            \
  X(Lizardman, 37)                              \
  X(LizardmanSoldier, 38)                       \
  X(LizardmanGeneral, 39)                       \
  X(Golem, 40)                                  \
  X(CrystalGolem, 41)                           \
  X(ObsidianGolem, 42)                          \
  X(Voidseer, 43)                               \
  X(AncientVoidseer, 44)                        \
  X(ShadowVoidseer, 45)                         \
  X(YoungEnt, 46)                               \
  X(AdultEnt, 47)                               \
  X(ElderEnt, 48)                               \
  X(LesserDemon, 49)                            \
  X(Demon, 50)                                  \
  X(DemonLord, 51)                              \
  /* Numbered apart from the run above. */      \
  X(Azkareth, 5001)                             \
  X(Pupeto, 10001)                              \
  X(Daragras, 10002)
EMBERVEIL_ENUM(MonsterIdentifier, EMBERVEIL_MONSTER_IDENTIFIER_MEMBERS)

#define EMBERVEIL_HUNT_IDENTIFIER_MEMBERS(X) \
  X(None, 0)                                 \
  X(RatHunt, 1)                              \
  X(SkeletonHunt, 2)                         \
  X(ImpHunt, 3)                              \
  X(MutantRatHunt, 4)                        \
  X(SkeletonWarriorHunt, 5)                  \
  X(ViolentImpHunt, 6)                       \
  X(DemonicRatHunt, 7)                       \
  X(SkeletonLeaderHunt, 8)                   \
  X(HellishImpHunt, 9)                       \
  X(RotwoodHunt, 10)                         \
  X(GoblinHunt, 11)                          \
  X(OrcHunt, 12)                             \
  X(ScarletRotwoodHunt, 13)                  \
  X(GoblinWarriorHunt, 14)                   \
  X(OrcHunterHunt, 15)                       \
  X(ShadowRotwoodHunt, 16)                   \
  X(GoblinGeneralHunt, 17)                   \
  X(OrcLeaderHunt, 18)                       \
  X(LichHunt, 19)                            \
  X(ZombieHunt, 20)                          \
  X(VelkoraHunt, 21)                         \
  X(LichAcolyteHunt, 22)                     \
  X(ZombieDevourerHunt, 23)                  \
  X(AngryVelkoraHunt, 24)                    \
  X(LichEmperorHunt, 25)                     \
  X(ZombieSoldierHunt, 26)                   \
  X(PoisonousVelkoraHunt, 27)                \
  X(GhostHunt, 28)                           \
  X(GnollHunt, 29)                           \
  X(VampireHunt, 30)                         \
  X(ShadowGhostHunt, 31)                     \
  X(ViolentGnollHunt, 32)                    \
  X(VampireLordHunt, 33)                     \
  X(GhostQueenHunt, 34)                      \
  X(AlbinoGnollHunt, 35)                     \
  X(VampireKingHunt, 36)                     \
  X(LizardmanHunt, 37)                       \
  X(LizardmanSoldierHunt, 38)                \
  X(LizardmanGeneralHunt, 39)                \
  X(GolemHunt, 40)                           \
  X(CrystalGolemHunt, 41)                    \
  X(ObsidianGolemHunt, 42)                   \
  X(BeholderHunt, 43)                        \
  X(AncientBeholderHunt, 44)                 \
  X(ShadowBeholderHunt, 45)                  \
  X(YoungEntHunt, 46)                        \
  X(AdultEntHunt, 47)                        \
  X(ElderEntHunt, 48)                        \
  X(LesserDemonHunt, 49)                     \
  X(DemonHunt, 50)                           \
  X(DemonLordHunt, 51)
EMBERVEIL_ENUM(HuntIdentifier, EMBERVEIL_HUNT_IDENTIFIER_MEMBERS)

#define EMBERVEIL_NPC_IDENTIFIER_MEMBERS(X) \
  X(None, 0)                                \
  X(CaptainPollock, 1)                      \
  X(Vendenna, 2)                            \
  X(Midas, 3)                               \
  X(TrainingPartner, 4)                     \
  X(Dyanna, 5)                              \
  X(Krist, 6)                               \
  X(Richard, 7)                             \
  X(Smitzv, 8)                              \
  X(CaptainJack, 9)                         \
  X(Trygve, 10)                             \
  X(Ketill, 11)                             \
  X(Sigrun, 12)                             \
  X(Eirikr, 13)                             \
  X(Yrsa, 14)                               \
  X(MysteriousMerchant, 15)                 \
  X(CaptainNorris, 16)                      \
  X(Guillaume, 17)                          \
  X(Aalis, 18)                              \
  X(Thibaut, 19)                            \
  X(Isabeau, 20)                            \
  X(Godefroy, 21)                           \
  X(CaptainMoara, 22)                       \
  X(Araci, 23)                              \
  X(Iara, 24)                               \
  X(Guaraci, 25)                            \
  X(Potira, 26)                             \
  X(Ubirajara, 27)                          \
  X(CaptainNorrisIbyra, 28)
EMBERVEIL_ENUM(NpcIdentifier, EMBERVEIL_NPC_IDENTIFIER_MEMBERS)

#define EMBERVEIL_CONDITION_IDENTIFIER_MEMBERS(X)                  \
  /* No member 0: a record with condition 0 names no condition. */ \
  X(Burning, 1)                                                    \
  X(Cursed, 2)                                                     \
  X(Frozen, 3)                                                     \
  X(Stunned, 4)                                                    \
  X(Protection, 5)                                                 \
  X(Empower, 6)                                                    \
  X(Endure, 7)                                                     \
  X(Poisoned, 8)                                                   \
  X(Bleeding, 9)                                                   \
  X(Frost, 10)                                                     \
  X(Regen, 11)                                                     \
  X(Hope, 12)                                                      \
  X(Insight, 13)                                                   \
  X(Invisible, 14)                                                 \
  X(LoginProtection, 15)                                           \
  X(PestisBoostExperience, 16)                                     \
  X(AcediaBoostSpeed, 17)                                          \
  X(InvidiaBoostDefense, 18)                                       \
  X(IraBoostMaxHealth, 19)                                         \
  X(AvaritiaBoostAttack, 20)                                       \
  X(BellumBoostExperience, 21)                                     \
  X(MorsBoostMana, 22)                                             \
  X(SuperbiaBoostStamina, 23)                                      \
  X(Stamina, 24)                                                   \
  X(Haste, 25)
EMBERVEIL_ENUM(ConditionIdentifier, EMBERVEIL_CONDITION_IDENTIFIER_MEMBERS)

#define EMBERVEIL_OUTFIT_IDENTIFIER_MEMBERS(X) \
  X(None, 0)                                   \
  X(Recruit, 1)                                \
  X(Archer, 2)                                 \
  X(Fighter, 3)                                \
  X(Mystic, 4)                                 \
  X(Healer, 5)                                 \
  X(Founder, 6)                                \
  X(Warrior, 7)                                \
  X(Scout, 8)                                  \
  X(Wizard, 9)                                 \
  X(Cleric, 10)                                \
  X(Pirate, 11)                                \
  X(GoldenKnight, 12)                          \
  X(SkeletonWarrior, 13)                       \
  X(Reptilian, 14)                             \
  X(TamberWarrior, 15)                         \
  X(SuperTamberWarrior, 16)
EMBERVEIL_ENUM(OutfitIdentifier, EMBERVEIL_OUTFIT_IDENTIFIER_MEMBERS)

#define EMBERVEIL_CHEST_IDENTIFIER_MEMBERS(X) \
  /* No None: 0 is a real chest. */           \
  X(RukoraUnderground1, 0)                    \
  X(RukoraUnderground2, 1)                    \
  X(RukoraUnderground3, 2)                    \
  X(RukoraIsland1, 3)                         \
  X(RukoraIsland2, 4)                         \
  X(RukoraIsland3, 5)                         \
  X(RukoraIsland4, 6)                         \
  X(RukoraIsland5, 7)                         \
  X(RukoraIsland6, 8)                         \
  X(RukoraIsland7, 9)                         \
  X(RukoraIsland8, 10)                        \
  X(RukoraUnderground4, 11)                   \
  X(RukoraUnderground5, 12)
EMBERVEIL_ENUM(ChestIdentifier, EMBERVEIL_CHEST_IDENTIFIER_MEMBERS)

#define EMBERVEIL_SIGIL_IDENTIFIER_MEMBERS(X) \
  X(None, 0)                                  \
  X(LifeLeech, 1)                             \
  X(Reflect, 2)                               \
  X(Protection, 3)                            \
  X(Aggression, 4)                            \
  X(Velocity, 5)                              \
  X(Life, 6)                                  \
  X(Luck, 7)                                  \
  X(Greed, 8)                                 \
  X(Dodge, 9)                                 \
  X(ManaLeech, 10)
EMBERVEIL_ENUM(SigilIdentifier, EMBERVEIL_SIGIL_IDENTIFIER_MEMBERS)

#define EMBERVEIL_PET_IDENTIFIER_MEMBERS(X) \
  X(None, 0)                                \
  X(Invidia, 1)                             \
  X(Acedia, 2)                              \
  X(Ira, 3)                                 \
  X(Avaritia, 4)                            \
  X(Mors, 5)                                \
  X(Superbia, 6)                            \
  X(Bellum, 7)                              \
  X(Luxuria, 8)                             \
  X(Pestis, 9)
EMBERVEIL_ENUM(PetIdentifier, EMBERVEIL_PET_IDENTIFIER_MEMBERS)

#define EMBERVEIL_PLAYER_CLASS_IDENTIFIER_MEMBERS(X) \
  X(None, 0)                                         \
  X(Recruit, 1)                                      \
  X(Mystic, 2)                                       \
  X(Fighter, 3)                                      \
  X(Archer, 4)                                       \
  X(Healer, 5)                                       \
  X(Wizard, 6)                                       \
  X(Scout, 7)                                        \
  X(Warrior, 8)                                      \
  X(Cleric, 9)
EMBERVEIL_ENUM(PlayerClassIdentifier, EMBERVEIL_PLAYER_CLASS_IDENTIFIER_MEMBERS)

#define EMBERVEIL_QUEST_IDENTIFIER_MEMBERS(X) \
  X(None, 0)                                  \
  X(FirstSteps, 1)                            \
  X(MeetMidas, 2)                             \
  X(MeetSmitzv, 3)                            \
  X(MeetDyanna, 4)                            \
  X(MeetRichard, 5)                           \
  X(MeetKrist, 6)                             \
  X(GoHunting, 7)                             \
  X(MeetCaptainPollock, 8)
EMBERVEIL_ENUM(QuestIdentifier, EMBERVEIL_QUEST_IDENTIFIER_MEMBERS)

#define EMBERVEIL_STAR_RANK_IDENTIFIER_MEMBERS(X) \
  /* The number is the count of stars. */         \
  X(None, 0)                                      \
  X(OneStar, 1)                                   \
  X(TwoStars, 2)                                  \
  X(ThreeStars, 3)                                \
  X(FourStars, 4)                                 \
  X(FiveStars, 5)
EMBERVEIL_ENUM(StarRankIdentifier, EMBERVEIL_STAR_RANK_IDENTIFIER_MEMBERS)

#define EMBERVEIL_TITLE_IDENTIFIER_MEMBERS(X) \
  X(None, 0)                                  \
  X(SlimeSlicer, 1)                           \
  X(ThePurifier, 2)                           \
  X(GoblinSlayer, 3)                          \
  X(Founder, 4)
EMBERVEIL_ENUM(TitleIdentifier, EMBERVEIL_TITLE_IDENTIFIER_MEMBERS)

#define EMBERVEIL_PROJECTILE_IDENTIFIER_MEMBERS(X) \
  X(None, 0)                                       \
  X(MagicArrow, 1)                                 \
  X(WoodenArrow, 2)
EMBERVEIL_ENUM(ProjectileIdentifier, EMBERVEIL_PROJECTILE_IDENTIFIER_MEMBERS)

#define EMBERVEIL_ATTRIBUTE_TYPE_MEMBERS(X) \
  X(None, 0)                                \
  X(Melee, 1)                               \
  X(Shielding, 2)                           \
  X(Magic, 3)                               \
  X(Distance, 4)                            \
  X(Taming, 5)
EMBERVEIL_ENUM(AttributeType, EMBERVEIL_ATTRIBUTE_TYPE_MEMBERS)

#define EMBERVEIL_EQUIPMENT_TYPE_MEMBERS(X) \
  X(Any, 0)                                 \
  X(EmptyHands, 1)                          \
  X(AetherCore, 2)                          \
  X(Sword, 3)                               \
  X(Spear, 4)                               \
  X(Shield, 5)                              \
  X(Grimoire, 6)                            \
  X(Staff, 7)                               \
  X(Bow, 8)                                 \
  X(Armor, 9)                               \
  X(Legs, 10)                               \
  X(Boots, 11)                              \
  X(Helmet, 12)                             \
  X(Bracers, 13)                            \
  X(Ring, 14)                               \
  X(Necklace, 15)                           \
  X(Belt, 16)                               \
  X(Arrow, 17)
EMBERVEIL_ENUM(EquipmentType, EMBERVEIL_EQUIPMENT_TYPE_MEMBERS)

#define EMBERVEIL_EQUIPMENT_SLOT_MEMBERS(X) \
  X(None, 0)                                \
  X(Pet, 1)                                 \
  X(Head, 2)                                \
  X(Waist, 3)                               \
  X(Neck, 4)                                \
  X(Torso, 5)                               \
  X(Arms, 6)                                \
  X(Legs, 7)                                \
  X(Feet, 8)                                \
  X(OffHand, 9)                             \
  X(MainHand, 10)                           \
  X(Finger, 11)
EMBERVEIL_ENUM(EquipmentSlot, EMBERVEIL_EQUIPMENT_SLOT_MEMBERS)

#define EMBERVEIL_PLAYER_TYPE_MEMBERS(X)           \
  /* Grows with rights: the number is compared. */ \
  X(Player, 0)                                     \
  X(Tutor, 1)                                      \
  X(GameMaster, 2)                                 \
  X(Administrator, 3)
EMBERVEIL_ENUM(PlayerType, EMBERVEIL_PLAYER_TYPE_MEMBERS)

#define EMBERVEIL_COMBAT_MODE_MEMBERS(X) \
  X(Balanced, 0)                         \
  X(Defensive, 1)                        \
  X(Offensive, 2)
EMBERVEIL_ENUM(CombatMode, EMBERVEIL_COMBAT_MODE_MEMBERS)

#define EMBERVEIL_SKULL_STATUS_MEMBERS(X) \
  X(NoSkull, 0)                           \
  X(WhiteSkull, 1)                        \
  X(RedSkull, 2)                          \
  X(BlackSkull, 3)
EMBERVEIL_ENUM(SkullStatus, EMBERVEIL_SKULL_STATUS_MEMBERS)

#define EMBERVEIL_SERVER_TYPE_MEMBERS(X) \
  X(PvE, 0)                              \
  X(PvP, 1)
EMBERVEIL_ENUM(ServerType, EMBERVEIL_SERVER_TYPE_MEMBERS)

#define EMBERVEIL_CHAT_CHANNEL_MEMBERS(X) \
  X(Private, 0)                           \
  X(System, 1)                            \
  X(Global, 2)                            \
  X(Party, 3)                             \
  X(Default, 4)                           \
  X(Guild, 5)
EMBERVEIL_ENUM(ChatChannel, EMBERVEIL_CHAT_CHANNEL_MEMBERS)

#define EMBERVEIL_GUILD_ROLE_MEMBERS(X) \
  X(Member, 0)                          \
  X(Captain, 1)                         \
  X(Leader, 2)
EMBERVEIL_ENUM(GuildRole, EMBERVEIL_GUILD_ROLE_MEMBERS)

#define EMBERVEIL_GENDER_MEMBERS(X) \
  X(None, 0)                        \
  X(Male, 1)                        \
  X(Female, 2)
EMBERVEIL_ENUM(Gender, EMBERVEIL_GENDER_MEMBERS)

#define EMBERVEIL_DIRECTION_MEMBERS(X) \
  X(Top, 0)                            \
  X(Left, 1)                           \
  X(Bottom, 2)                         \
  X(Right, 3)
EMBERVEIL_ENUM(Direction, EMBERVEIL_DIRECTION_MEMBERS)

#define EMBERVEIL_ANIMATION_TYPE_MEMBERS(X) \
  X(Idle, 0)                                \
  X(Walk, 1)                                \
  X(Attack, 2)                              \
  X(Cast, 3)                                \
  X(Death, 4)
EMBERVEIL_ENUM(AnimationType, EMBERVEIL_ANIMATION_TYPE_MEMBERS)

#define EMBERVEIL_ABILITY_STATE_MEMBERS(X) \
  X(Ready, 0)                              \
  X(Cooldown, 1)
EMBERVEIL_ENUM(AbilityState, EMBERVEIL_ABILITY_STATE_MEMBERS)

#define EMBERVEIL_CONDITION_STATE_MEMBERS(X) \
  X(Ready, 0)                                \
  X(Interval, 1)
EMBERVEIL_ENUM(ConditionState, EMBERVEIL_CONDITION_STATE_MEMBERS)

#define EMBERVEIL_ABILITY_TYPE_MEMBERS(X) \
  X(Melee, 0)                             \
  X(Distance, 1)                          \
  X(Magic, 2)
EMBERVEIL_ENUM(AbilityType, EMBERVEIL_ABILITY_TYPE_MEMBERS)

#define EMBERVEIL_AREA_EFFECT_TARGET_MEMBERS(X) \
  X(Caster, 0)                                  \
  X(Target, 1)                                  \
  X(AllTargets, 2)
EMBERVEIL_ENUM(AreaEffectTarget, EMBERVEIL_AREA_EFFECT_TARGET_MEMBERS)

#define EMBERVEIL_ATTACK_ANIMATION_TYPE_MEMBERS(X) \
  X(Cast, 0)                                       \
  X(Slash, 1)                                      \
  X(Thrust, 2)                                     \
  X(Shoot, 3)
EMBERVEIL_ENUM(AttackAnimationType, EMBERVEIL_ATTACK_ANIMATION_TYPE_MEMBERS)

#define EMBERVEIL_GAME_SHOP_TYPE_MEMBERS(X) \
  X(Grocery, 0)                             \
  X(Food, 1)                                \
  X(Equipment, 2)
EMBERVEIL_ENUM(GameShopType, EMBERVEIL_GAME_SHOP_TYPE_MEMBERS)

#define EMBERVEIL_OUTFIT_SLOT_MEMBERS(X) \
  X(None, 0)                             \
  X(Body, 1)                             \
  X(Head, 2)                             \
  X(Hair, 3)                             \
  X(Torso, 4)                            \
  X(Legs, 5)                             \
  X(Feet, 6)                             \
  X(OffHand, 7)                          \
  X(MainHand, 8)
EMBERVEIL_ENUM(OutfitSlot, EMBERVEIL_OUTFIT_SLOT_MEMBERS)

#define EMBERVEIL_OUTFIT_TYPE_MEMBERS(X) \
  X(Free, 0)                             \
  X(Purchasable, 1)                      \
  X(Premium, 2)                          \
  X(Special, 3)
EMBERVEIL_ENUM(OutfitType, EMBERVEIL_OUTFIT_TYPE_MEMBERS)

#define EMBERVEIL_MOVEMENT_TYPE_MEMBERS(X) \
  X(Transform, 0)                          \
  X(Physics, 1)
EMBERVEIL_ENUM(MovementType, EMBERVEIL_MOVEMENT_TYPE_MEMBERS)

#define EMBERVEIL_CREDENTIAL_TYPE_MEMBERS(X) \
  X(Google, 0)                               \
  X(Apple, 1)                                \
  X(Email, 2)
EMBERVEIL_ENUM(CredentialType, EMBERVEIL_CREDENTIAL_TYPE_MEMBERS)

#define EMBERVEIL_CAMERA_DISTANCE_MEMBERS(X) \
  X(Close, 0)                                \
  X(Medium, 1)                               \
  X(Far, 2)
EMBERVEIL_ENUM(CameraDistance, EMBERVEIL_CAMERA_DISTANCE_MEMBERS)

#define EMBERVEIL_HUD_SIZE_MEMBERS(X) \
  X(VerySmall, 0)                     \
  X(Small, 1)                         \
  X(Normal, 2)                        \
  X(Large, 3)                         \
  X(VeryLarge, 4)
EMBERVEIL_ENUM(HudSize, EMBERVEIL_HUD_SIZE_MEMBERS)

// Name of a member, or an empty view for a number that names none.
template <engine::TabledEnum E>
std::string_view NameOf(E value) {
  // TableOf is called unqualified with an argument of type E, so overload resolution picks the
  // table by the enum's type, and lookup at instantiation also searches the namespace E belongs
  // to. The cast is needed because a scoped enum does not convert to an integer by itself.
  // MonsterIdentifier 5001 gives "Azkareth"; 52 falls in the gap after DemonLord and gives an
  // empty view. Test for empty before showing the result, or use ToString where some text is
  // required. The view does not own its characters.
  return TableOf(value).NameOf(static_cast<int32_t>(value));
}

// Name of a member, or the decimal number for one that names none.
template <engine::TabledEnum E>
std::string ToString(E value) {
  // Unlike NameOf, this keeps the number visible when it has no name, so an unfamiliar value can
  // still be told apart in text. AbilityIdentifier 13 gives "VampiricTouch", while 14, which lies
  // in the unnamed range, gives "14". TryParse accepts both forms, so the text can be turned back
  // into the same value as long as it is read as the same enum. The result is an owning string,
  // which the caller may keep.
  return TableOf(value).ToString(static_cast<int32_t>(value));
}

// A member name (exact case) or a decimal number; false, leaving `out` alone, for anything else.
template <engine::TabledEnum E>
bool TryParse(std::string_view text, E& out) {
  // Parsing goes into a local of the table's plain integer type, not into `out`, because `out` has
  // the enum's type and must stay untouched on failure. The starting 0 never reaches the caller as
  // a result: the only path that copies `number` out is the one where Parse has succeeded. This
  // matters because 0 is a real member in several enums, such as RukoraUnderground1 in
  // ChestIdentifier, and would look like a valid answer.
  int32_t number = 0;
  // The type of `out` selects the table, so the same text gives different numbers: "Legs" is 10
  // for EquipmentType, 7 for EquipmentSlot and 5 for OutfitSlot. Returning before the assignment
  // below lets a caller put a default in `out` first and ignore the result. With HudSize::Normal
  // preset, the text "normal" fails on its lower-case letter and Normal remains, while "Large"
  // replaces it with 3.
  if (!TableOf(out).Parse(text, number)) return false;
  // The cast does not check membership, so a number without a name passes through as it is: "14"
  // read as an AbilityIdentifier leaves a value equal to no enumerator. Code that switches on a
  // parsed value therefore needs a path for unlisted numbers, and code that indexes an array by it
  // needs its own range check. Rejecting such numbers here would break the rule that they are
  // carried unchanged, and text that ToString wrote for them could no longer be read back.
  out = static_cast<E>(number);
  // True says that the text was readable, not that the value is a listed member. A caller that
  // needs a listed one can follow up with NameOf and test for an empty view: "52" read as a
  // HuntIdentifier succeeds here, but the list ends at 51, so NameOf gives nothing for it. The
  // text "DemonLordHunt" and the text "51" both arrive at the same value, so the caller cannot
  // tell afterwards which form was used.
  return true;
}

}  // namespace game
