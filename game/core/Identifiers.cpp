/*
 * Translates the game's enums to text and back. Each enum has a constant array of number and name
 * pairs, a table built on that array, and three overloads that go through the table. On the way
 * out the enum value is cast to int32_t and looked up; on the way in the table turns text into a
 * number, which is cast back to the enum. Those casts carry no mapping of their own, so the
 * numbers in the arrays have to equal the enumerators' values. The overload, and with it the
 * table, is picked by the parameter's type, so the same word can mean different numbers in
 * different enums.
 */
#include "game/core/Identifiers.h"

#include "game/core/EnumTable.h"

namespace game {

namespace {

// Rows run without a gap from 0 to 364. The number says nothing about kind or strength: the health
// potions sit at 16, 32, 130, 196, 268 and 350, and the one at 350 is the beginner's. Renumbering
// a row without changing the enum alike would give one item another item's name.
constexpr EnumEntry kItemIdentifierEntries[] = {
    {0, "None"},
    {1, "Cheese"},
    {2, "RatFur"},
    {3, "DemonicRatWing"},
    {4, "RottenMeat"},
    {5, "StaleSoup"},
    {6, "Worm"},
    {7, "OldBlade"},
    {8, "ViolentImpFur"},
    {9, "HellishImpWing"},
    {10, "Rapier"},
    {11, "WoodenShield"},
    {12, "Coat"},
    {13, "WoodenStaff"},
    {14, "GoldCoin"},
    {15, "Gem"},
    {16, "SmallHealthPotion"},
    {17, "SmallManaPotion"},
    {18, "SmallStaminaPotion"},
    {19, "CopperArmor"},
    {20, "Meat"},
    {21, "OldGrimoire"},
    {22, "GoblinEar"},
    {23, "Bow"},
    {24, "SimpleArrow"},
    {25, "LeatherHelmet"},
    {26, "LeatherBoots"},
    {27, "Saber"},
    {28, "OldCoin"},
    {29, "Staff"},
    {30, "RotwoodFungus"},
    {31, "RotwoodStipe"},
    {32, "HealthPotion"},
    {33, "ManaPotion"},
    {34, "StaminaPotion"},
    {35, "InvidiaAetherCore"},
    {36, "AcediaAetherCore"},
    {37, "IraAetherCore"},
    {38, "AvaritiaAetherCore"},
    {39, "MorsAetherCore"},
    {40, "SuperbiaAetherCore"},
    {41, "BellumAetherCore"},
    {42, "LuxuriaAetherCore"},
    {43, "PestisAetherCore"},
    {44, "ReinforcedShield"},
    {45, "SacredAmulet"},
    {46, "BlessedAmulet"},
    {47, "DivineAmulet"},
    {48, "ReinforcedLeatherArmor"},
    {49, "ReinforcedLeatherHelmet"},
    {50, "Sword"},
    {51, "RubyStaff"},
    {52, "ReinforcedBow"},
    {53, "Cap"},
    {54, "StrongShield"},
    {55, "RarePoison"},
    {56, "IronShield"},
    {57, "LeatherLegs"},
    {58, "WhiteMushroom"},
    {59, "WoodenArrow"},
    {60, "Dagger"},
    {61, "ShortSword"},
    {62, "OrcToe"},
    {63, "Fish"},
    {64, "OrcFang"},
    {65, "LeatherArmor"},
    {66, "ReinforcedSword"},
    {67, "ReinforcedLeatherLegs"},
    {68, "GoblinTooth"},
    {69, "GoblinEyes"},
    {70, "Ham"},
    {71, "BrokenSword"},
    {72, "IronHelmet"},
    {73, "RottenHeart"},
    {74, "StrongHelmet"},
    {75, "StrongCoat"},
    {76, "GoblinShield"},
    {77, "GoblinSkull"},
    {78, "GoblinHand"},
    {79, "OrcishStaff"},
    {80, "StrongBow"},
    {81, "BrigandineHelmet"},
    {82, "OrcishShield"},
    {83, "ReinforcedArrow"},
    {84, "StrongArrow"},
    {85, "UndeadStaff"},
    {86, "ChaosBook"},
    {87, "BrokenStaff"},
    {88, "LichFemur"},
    {89, "RottenFoot"},
    {90, "RottenArm"},
    {91, "Katana"},
    {92, "NatureStaff"},
    {93, "CopperLegs"},
    {94, "Herbs"},
    {95, "RitualBook"},
    {96, "MysticHood"},
    {97, "RubyNecklace"},
    {98, "EmeraldNecklace"},
    {99, "UndeadSaber"},
    {100, "DarkShield"},
    {101, "Jaw"},
    {102, "CopperHelmet"},
    {103, "CopperShield"},
    {104, "VelkoraRoots"},
    {105, "ArcaneRing"},
    {106, "DemonicEyes"},
    {107, "Obsidian"},
    {108, "LichRing"},
    {109, "Viper"},
    {110, "TribalShield"},
    {111, "ContractWithDeath"},
    {112, "RubyGem"},
    {113, "StrongSword"},
    {114, "RippedBoots"},
    {115, "BrokenHelmet"},
    {116, "PoisonousVelkoraFruit"},
    {117, "ArcaneStaff"},
    {118, "NatureBow"},
    {119, "SteelHelmet"},
    {120, "PoisonousVelkoraLeaf"},
    {121, "NatureSword"},
    {122, "Grimoire"},
    {123, "GhostInTheJar"},
    {124, "HeavySword"},
    {125, "Longsword"},
    {126, "SteelShield"},
    {127, "ArcaneShield"},
    {128, "GhostTrap"},
    {129, "Ectoplasm"},
    {130, "GreatHealthPotion"},
    {131, "GreatManaPotion"},
    {132, "TurquoiseGem"},
    {133, "StrangeRock"},
    {134, "BagOfGold"},
    {135, "WolfToothNecklace"},
    {136, "BrokenShovel"},
    {137, "Gouda"},
    {138, "Bread"},
    {139, "PinkFlower"},
    {140, "GnollToe"},
    {141, "FireLamp"},
    {142, "GreatStaminaPotion"},
    {143, "BloodStaff"},
    {144, "VampireFangs"},
    {145, "VampireBlood"},
    {146, "VampireHeart"},
    {147, "SwordOfSouls"},
    {148, "ShieldOfSouls"},
    {149, "HugeMachete"},
    {150, "SteelArmor"},
    {151, "BerserkerHelmet"},
    {152, "SteelLegs"},
    {153, "BrownMushroom"},
    {154, "RoyalArrow"},
    {155, "GnollTooth"},
    {156, "ViolentGnollLeather"},
    {157, "StakeInTheSkull"},
    {158, "VampireNecklace"},
    {159, "ArcaneSword"},
    {160, "ArcaneTurban"},
    {161, "ShieldOfFear"},
    {162, "VampireRing"},
    {163, "Inkwell"},
    {164, "DecreeOfAQueen"},
    {165, "QueenNecklace"},
    {166, "DenseEctoplasm"},
    {167, "GoldIngots"},
    {168, "GhostQueenCrown"},
    {169, "GhostBlade"},
    {170, "RedApple"},
    {171, "WoodMushroom"},
    {172, "FlowerBouquet"},
    {173, "GhostRemnants"},
    {174, "NatureArrow"},
    {175, "AlbinoGnollLeather"},
    {176, "Cake"},
    {177, "GhostArrow"},
    {178, "Diamond"},
    {179, "Reaper"},
    {180, "HunterBlade"},
    {181, "VampireStaff"},
    {182, "ShieldOfKings"},
    {183, "IronArrow"},
    {184, "SapphireNecklace"},
    {185, "HunterArmor"},
    {186, "HunterLegs"},
    {187, "EmeraldGem"},
    {188, "NobleHat"},
    {189, "AncientSword"},
    {190, "FireSword"},
    {191, "CrusaderArmor"},
    {192, "CrusaderLegs"},
    {193, "CrusaderHelmet"},
    {194, "CrusaderShield"},
    {195, "RingOfWarriors"},
    {196, "SuperiorHealthPotion"},
    {197, "SuperiorManaPotion"},
    {198, "StrangeFruit"},
    {199, "LizardmanRing"},
    {200, "CookedLizard"},
    {201, "BurningArrow"},
    {202, "LizardmanGeneralHorn"},
    {203, "LizardmanGeneralSkull"},
    {204, "LizardmanGeneralLeather"},
    {205, "LizardmanShield"},
    {206, "ForsakenHelmet"},
    {207, "SkyCutter"},
    {208, "BagOfTreasures"},
    {209, "ForsakenArmor"},
    {210, "Amethyst"},
    {211, "Topaz"},
    {212, "Claymore"},
    {213, "Knife"},
    {214, "SunriseStaff"},
    {215, "IronArmor"},
    {216, "ForsakenBoots"},
    {217, "GolemDust"},
    {218, "EnchantedArrow"},
    {219, "TreasureChest"},
    {220, "TempestStaff"},
    {221, "GolemEye"},
    {222, "TwilightStaff"},
    {223, "CrusaderBoots"},
    {224, "GaiaArmor"},
    {225, "CrystalGolemSplinter"},
    {226, "CrystalGolemCore"},
    {227, "CrystalGolemFragment"},
    {228, "SunriseArrow"},
    {229, "PiercingArrow"},
    {230, "GaiaHelmet"},
    {231, "RoyalGoldCup"},
    {232, "GaiaNecklace"},
    {233, "EnchantedStaff"},
    {234, "ImperialArmor"},
    {235, "BlueRobe"},
    {236, "Cherry"},
    {237, "ArcaneRobe"},
    {238, "ObsidianGolemFragment"},
    {239, "DarkMushroom"},
    {240, "BluntArrow"},
    {241, "ImperialLegs"},
    {242, "VoidseerEye"},
    {243, "VoidseerLeather"},
    {244, "RingOfWizards"},
    {245, "EnchantedSword"},
    {246, "FlameStaff"},
    {247, "AncientVoidseerTentacle"},
    {248, "VoidseerTentacleBones"},
    {249, "Aquamarine"},
    {250, "EmeraldRobe"},
    {251, "GrimoireOfMind"},
    {252, "VoidseerTeeth"},
    {253, "ChaoticSword"},
    {254, "PrimitiveStaff"},
    {255, "MagesticStaff"},
    {256, "TwinBlade"},
    {257, "ShadowVoidseerHeart"},
    {258, "ShadowVoidseerEye"},
    {259, "ShadowVoidseerLeather"},
    {260, "FlaskWithVoidseerBlood"},
    {261, "SerpentStaff"},
    {262, "ImperialHelmet"},
    {263, "MagesticArmor"},
    {264, "MagesticShield"},
    {265, "ImperialShield"},
    {266, "RedMushroom"},
    {267, "ChaoticStaff"},
    {268, "UltimateHealthPotion"},
    {269, "UltimateManaPotion"},
    {270, "EntRoot"},
    {271, "EntBranch"},
    {272, "AdultEntLeaves"},
    {273, "BoneBlade"},
    {274, "SplintersOfEnt"},
    {275, "EntSprout"},
    {276, "ScoutArmor"},
    {277, "EntSeed"},
    {278, "NatureArmor"},
    {279, "FlameRobe"},
    {280, "ChainRobe"},
    {281, "DoubleSlicer"},
    {282, "CrusaderStaff"},
    {283, "WhitePearl"},
    {284, "BlackPearl"},
    {285, "PinkSapphire"},
    {286, "BusterSword"},
    {287, "NatureHelmet"},
    {288, "ElderEntVine"},
    {289, "RubyDagger"},
    {290, "ThornLongsword"},
    {291, "AmberBug"},
    {292, "ElderEntSeed"},
    {293, "RareBug"},
    {294, "ElderEntLeaves"},
    {295, "FlaskWithEntBlood"},
    {296, "ChaoticArrow"},
    {297, "MagesticSword"},
    {298, "ChaoticBow"},
    {299, "LesserDemonSkull"},
    {300, "CompassNecklace"},
    {301, "DemonicNecklace"},
    {302, "DemonTeethNecklace"},
    {303, "AquamarineNecklace"},
    {304, "ImperialBoots"},
    {305, "LesserDemonHorn"},
    {306, "LegsOfWizards"},
    {307, "HoodOfWizards"},
    {308, "BootsOfWizards"},
    {309, "RobeOfWizards"},
    {310, "Hellfire"},
    {311, "Sapphire"},
    {312, "DemonHand"},
    {313, "DemonTail"},
    {314, "DemonSkull"},
    {315, "SapphireHood"},
    {316, "DevilsPact"},
    {317, "RedLeatherShield"},
    {318, "BrokenTrident"},
    {319, "DemonMeat"},
    {320, "WeakenedStaff"},
    {321, "StrangeStaff"},
    {322, "DemonLordHelmet"},
    {323, "DemonLordArmor"},
    {324, "DemonLordLegs"},
    {325, "DemonLordShield"},
    {326, "DemonLordSword"},
    {327, "DemonLordBow"},
    {328, "DemonLordStaff"},
    {329, "DemonLordAmulet"},
    {330, "DemonLordGrimoire"},
    {331, "DemonLordArrow"},
    {332, "RedDragonSkin"},
    {333, "EnvenomedArrow"},
    {334, "RingOfDaragras"},
    {335, "VeryOldLetter"},
    {336, "BootsOfSpeed"},
    {337, "ReinforcedStaff"},
    {338, "PupetosBrain"},
    {339, "ThunderSword"},
    {340, "PupetosLeather"},
    {341, "PupetosHelmet"},
    {342, "PupetosArmor"},
    {343, "PupetosLegs"},
    {344, "PupetosShield"},
    {345, "PupetosBow"},
    {346, "PupetosBoots"},
    {347, "PupetosSword"},
    {348, "PupetosGrimoire"},
    {349, "PupetosStaff"},
    {350, "BeginnerHealthPotion"},
    {351, "BeginnerManaPotion"},
    {352, "ArcaneGrimoire"},
    {353, "GrimoireOfFear"},
    {354, "LightArmor"},
    {355, "CrystalStaff"},
    {356, "EmeraldGrimoire"},
    {357, "ApprenticesStaff"},
    {358, "FlameBow"},
    {359, "ArcaneBow"},
    {360, "IronStaff"},
    {361, "StarterArrow"},
    {362, "OldTowerKey"},
    {363, "TeleportScroll"},
    {364, "StarterTeleportScroll"},
};
// Array and table are private to this source file, so other code reaches the names through the
// overloads below. The array has static storage and lives as long as the program, whatever the
// table keeps of it.
const EnumTable kItemIdentifier{kItemIdentifierEntries};

// The numbers come in blocks with holes between them: 0 to 13, 29 to 73, 10000 to 10017 and 20000
// to 20012. A number is therefore no index into this array: 29 stands in the fifteenth row. Names
// in the 10000 block start with "Monster", but in the 20000 block only some start with "Pet", so
// the number tells the block and the name may not.
constexpr EnumEntry kAbilityIdentifierEntries[] = {
    {0, "None"},
    {1, "Punch"},
    {2, "Slash"},
    {3, "FireDrop"},
    {4, "FireImpact"},
    {5, "MegaCut"},
    {6, "IceCrystal"},
    {7, "SelfHeal"},
    {8, "ArcaneBurst"},
    {9, "FirePillar"},
    {10, "StarFall"},
    {11, "ArcaneStrike"},
    {12, "SoulBreak"},
    {13, "VampiricTouch"},
    {29, "HolyStrike"},
    {30, "GroupHeal"},
    {31, "Regeneration"},
    {32, "BoostMana"},
    {33, "HolyNova"},
    {34, "BoostHealth"},
    {35, "Resurrection"},
    {36, "BattleHeal"},
    {37, "SuperCut"},
    {38, "BoneBreaker"},
    {39, "SoulBlade"},
    {40, "SoulBasher"},
    {41, "GigaCut"},
    {42, "SwordDance"},
    {43, "SwordFall"},
    {44, "ShootArrow"},
    {45, "TripleShot"},
    {46, "HeavyShot"},
    {47, "SelfRegen"},
    {48, "ExplosiveShot"},
    {49, "StunShot"},
    {50, "LightningArrow"},
    {51, "ThunderArrows"},
    {52, "MeteoricArrows"},
    {53, "Camouflage"},
    {54, "GreatFireImpact"},
    {55, "BleedingShot"},
    {56, "Stab"},
    {57, "DivineStrike"},
    {58, "HolyImpact"},
    {59, "HolyGround"},
    {60, "SmallGroupHeal"},
    {61, "SmallHeal"},
    {62, "Light"},
    {63, "GreatLight"},
    {64, "CreateSimpleArrow"},
    {65, "CreateWoodenArrow"},
    {66, "CreateGhostArrow"},
    {67, "CreateIronArrow"},
    {68, "CreateReinforcedArrow"},
    {69, "CreateNatureArrow"},
    {70, "CreateStrongArrow"},
    {71, "CreateBurningArrow"},
    {72, "Charge"},
    {73, "ZeussGaze"},
    {10000, "MonsterFireScratch"},
    {10001, "MonsterPoisonScratch"},
    {10002, "MonsterImpact"},
    {10003, "MonsterIgnite"},
    {10004, "MonsterPoisonTentacles"},
    {10005, "MonsterWarCry"},
    {10006, "MonsterIncendium"},
    {10007, "MonsterAreaTraining"},
    {10008, "MonsterShadowSoulBlade"},
    {10009, "MonsterDarkStrike"},
    {10010, "MonsterShadowMeteors"},
    {10011, "MonsterShadowWrath"},
    {10012, "MonsterFireTornado"},
    {10013, "MonsterLifeDrain"},
    {10014, "MonsterSuperScratch"},
    {10015, "MonsterArcaneBurst"},
    {10016, "MonsterMegaCut"},
    {10017, "MonsterHealing"},
    {20000, "PetImpact"},
    {20001, "InvidiaBoost"},
    {20002, "PetPoisonScratch"},
    {20003, "PestisBoost"},
    {20004, "PetColdImpact"},
    {20005, "AcediaBoost"},
    {20006, "PetLightningImpact"},
    {20007, "IraBoost"},
    {20008, "AvaritiaBoost"},
    {20009, "BellumBoost"},
    {20010, "MorsBoost"},
    {20011, "SuperbiaBoost"},
    {20012, "CollectLoot"},
};
const EnumTable kAbilityIdentifier{kAbilityIdentifierEntries};

// Many names also occur among the abilities, but the numbers agree only in part. From 29
// (HolyStrike) to 43 (SwordFall) both lists match; outside that stretch they part, as with
// FireDrop, ability 3 and effect 8, or ExplosiveShot, ability 48 and effect 44. Casting an ability
// number to an effect would thus look right for some abilities and pick a wrong effect for others.
constexpr EnumEntry kEffectIdentifierEntries[] = {
    {0, "None"},
    {1, "AnimatedText"},
    {2, "PunchHit"},
    {3, "ImpactCutV4"},
    {4, "RespawnSet"},
    {5, "HealthPotionRecovery"},
    {6, "ManaPotionRecovery"},
    {7, "StaminaPotionRecovery"},
    {8, "FireDrop"},
    {9, "FireImpact"},
    {10, "MegaCut"},
    {11, "Crunch"},
    {12, "FireScratch"},
    {13, "PoisonScratch"},
    {14, "PoisonEffect"},
    {15, "BurningEffect"},
    {16, "CurseEffect"},
    {17, "BleedingEffect"},
    {18, "StunEffect"},
    {19, "FreezeEffect"},
    {20, "ChatText"},
    {21, "IceCrystal"},
    {22, "SelfHeal"},
    {23, "ArcaneBurst"},
    {24, "FirePillar"},
    {25, "StarFall"},
    {26, "ArcaneStrike"},
    {27, "SoulBreak"},
    {28, "VampiricTouch"},
    {29, "HolyStrike"},
    {30, "GroupHeal"},
    {31, "Regeneration"},
    {32, "BoostMana"},
    {33, "HolyNova"},
    {34, "BoostHealth"},
    {35, "Resurrection"},
    {36, "BattleHeal"},
    {37, "SuperCut"},
    {38, "BoneBreaker"},
    {39, "SoulBlade"},
    {40, "SoulBasher"},
    {41, "GigaCut"},
    {42, "SwordDance"},
    {43, "SwordFall"},
    {44, "ExplosiveShot"},
    {45, "LightningArrow"},
    {46, "ThunderArrows"},
    {47, "MeteoricArrows"},
    {48, "Puff"},
    {49, "PoisonTentacle"},
    {50, "Incendium"},
    {51, "Endure"},
    {52, "BlueCasting"},
    {53, "Summon"},
    {54, "UnSummon"},
    {55, "LevelUp"},
    {56, "TrainingLevelUp"},
    {57, "Block"},
    {58, "BloodPool"},
    {59, "BigBloodPool"},
    {60, "DivineStrike"},
    {61, "HolyImpact"},
    {62, "HolyGround"},
    {63, "SmallGroupHeal"},
    {64, "LootCollected"},
    {65, "ShadowSoulBlade"},
    {66, "DarkStrike"},
    {67, "ShadowMeteors"},
    {68, "ShadowWrath"},
    {69, "FireTornado"},
    {70, "SuperScratch"},
    {71, "Slurp"},
    {72, "ZeussGaze"},
};
const EnumTable kEffectIdentifier{kEffectIdentifierEntries};

// Numbers are dense from 0 to 51, then jump to 5001, 10001 and 10002. Code that loops over a
// number range or sizes an array by the last row would have to allow for the gaps.
constexpr EnumEntry kMonsterIdentifierEntries[] = {
    {0, "None"},
    {1, "Rat"},
    {2, "Skeleton"},
    {3, "Imp"},
    {4, "MutantRat"},
    {5, "SkeletonWarrior"},
    {6, "ViolentImp"},
    {7, "DemonicRat"},
    {8, "SkeletonLeader"},
    {9, "HellishImp"},
    {10, "Rotwood"},
    {11, "Goblin"},
    {12, "Orc"},
    {13, "ScarletRotwood"},
    {14, "GoblinWarrior"},
    {15, "OrcHunter"},
    {16, "ShadowRotwood"},
    {17, "GoblinGeneral"},
    {18, "OrcLeader"},
    {19, "Lich"},
    {20, "Zombie"},
    {21, "Velkora"},
    {22, "LichAcolyte"},
    {23, "ZombieDevourer"},
    {24, "AngryVelkora"},
    {25, "LichEmperor"},
    {26, "ZombieSoldier"},
    {27, "PoisonousVelkora"},
    {28, "Ghost"},
    {29, "Gnoll"},
    {30, "Vampire"},
    {31, "ShadowGhost"},
    {32, "ViolentGnoll"},
    {33, "VampireLord"},
    {34, "GhostQueen"},
    {35, "AlbinoGnoll"},
    {36, "VampireKing"},
    {37, "Lizardman"},
    {38, "LizardmanSoldier"},
    {39, "LizardmanGeneral"},
    {40, "Golem"},
    {41, "CrystalGolem"},
    {42, "ObsidianGolem"},
    {43, "Voidseer"},
    {44, "AncientVoidseer"},
    {45, "ShadowVoidseer"},
    {46, "YoungEnt"},
    {47, "AdultEnt"},
    {48, "ElderEnt"},
    {49, "LesserDemon"},
    {50, "Demon"},
    {51, "DemonLord"},
    {5001, "Azkareth"},
    {10001, "Pupeto"},
    {10002, "Daragras"},
};
const EnumTable kMonsterIdentifier{kMonsterIdentifierEntries};

// Hunt n belongs to the same creature as monster n for the numbers 1 to 42 and 46 to 51, where the
// name is the monster's name plus "Hunt". At 43 to 45 the words differ: monster 43 is "Voidseer"
// and hunt 43 is "BeholderHunt". Building a hunt's name from the monster's name therefore fails
// for those three. The monsters 5001, 10001 and 10002 have no row with their number here.
constexpr EnumEntry kHuntIdentifierEntries[] = {
    {0, "None"},
    {1, "RatHunt"},
    {2, "SkeletonHunt"},
    {3, "ImpHunt"},
    {4, "MutantRatHunt"},
    {5, "SkeletonWarriorHunt"},
    {6, "ViolentImpHunt"},
    {7, "DemonicRatHunt"},
    {8, "SkeletonLeaderHunt"},
    {9, "HellishImpHunt"},
    {10, "RotwoodHunt"},
    {11, "GoblinHunt"},
    {12, "OrcHunt"},
    {13, "ScarletRotwoodHunt"},
    {14, "GoblinWarriorHunt"},
    {15, "OrcHunterHunt"},
    {16, "ShadowRotwoodHunt"},
    {17, "GoblinGeneralHunt"},
    {18, "OrcLeaderHunt"},
    {19, "LichHunt"},
    {20, "ZombieHunt"},
    {21, "VelkoraHunt"},
    {22, "LichAcolyteHunt"},
    {23, "ZombieDevourerHunt"},
    {24, "AngryVelkoraHunt"},
    {25, "LichEmperorHunt"},
    {26, "ZombieSoldierHunt"},
    {27, "PoisonousVelkoraHunt"},
    {28, "GhostHunt"},
    {29, "GnollHunt"},
    {30, "VampireHunt"},
    {31, "ShadowGhostHunt"},
    {32, "ViolentGnollHunt"},
    {33, "VampireLordHunt"},
    {34, "GhostQueenHunt"},
    {35, "AlbinoGnollHunt"},
    {36, "VampireKingHunt"},
    {37, "LizardmanHunt"},
    {38, "LizardmanSoldierHunt"},
    {39, "LizardmanGeneralHunt"},
    {40, "GolemHunt"},
    {41, "CrystalGolemHunt"},
    {42, "ObsidianGolemHunt"},
    {43, "BeholderHunt"},
    {44, "AncientBeholderHunt"},
    {45, "ShadowBeholderHunt"},
    {46, "YoungEntHunt"},
    {47, "AdultEntHunt"},
    {48, "ElderEntHunt"},
    {49, "LesserDemonHunt"},
    {50, "DemonHunt"},
    {51, "DemonLordHunt"},
};
const EnumTable kHuntIdentifier{kHuntIdentifierEntries};

// "CaptainNorris" (16) is the beginning of "CaptainNorrisIbyra" (28), and the two are separate
// characters in this list. Names have to be compared whole, since a match on the first letters
// would confuse them.
constexpr EnumEntry kNpcIdentifierEntries[] = {
    {0, "None"},
    {1, "CaptainPollock"},
    {2, "Vendenna"},
    {3, "Midas"},
    {4, "TrainingPartner"},
    {5, "Dyanna"},
    {6, "Krist"},
    {7, "Richard"},
    {8, "Smitzv"},
    {9, "CaptainJack"},
    {10, "Trygve"},
    {11, "Ketill"},
    {12, "Sigrun"},
    {13, "Eirikr"},
    {14, "Yrsa"},
    {15, "MysteriousMerchant"},
    {16, "CaptainNorris"},
    {17, "Guillaume"},
    {18, "Aalis"},
    {19, "Thibaut"},
    {20, "Isabeau"},
    {21, "Godefroy"},
    {22, "CaptainMoara"},
    {23, "Araci"},
    {24, "Iara"},
    {25, "Guaraci"},
    {26, "Potira"},
    {27, "Ubirajara"},
    {28, "CaptainNorrisIbyra"},
};
const EnumTable kNpcIdentifier{kNpcIdentifierEntries};

// This list starts at 1 and has no "None" row. A condition value of 0, such as a zero-initialised
// one, has no name here, unlike items, abilities or effects, where 0 is "None".
constexpr EnumEntry kConditionIdentifierEntries[] = {
    {1, "Burning"},
    {2, "Cursed"},
    {3, "Frozen"},
    {4, "Stunned"},
    {5, "Protection"},
    {6, "Empower"},
    {7, "Endure"},
    {8, "Poisoned"},
    {9, "Bleeding"},
    {10, "Frost"},
    {11, "Regen"},
    {12, "Hope"},
    {13, "Insight"},
    {14, "Invisible"},
    {15, "LoginProtection"},
    {16, "PestisBoostExperience"},
    {17, "AcediaBoostSpeed"},
    {18, "InvidiaBoostDefense"},
    {19, "IraBoostMaxHealth"},
    {20, "AvaritiaBoostAttack"},
    {21, "BellumBoostExperience"},
    {22, "MorsBoostMana"},
    {23, "SuperbiaBoostStamina"},
    {24, "Stamina"},
    {25, "Haste"},
};
const EnumTable kConditionIdentifier{kConditionIdentifierEntries};

// Several outfits carry the name of a player class, but the numbers agree only for Recruit (1),
// Fighter (3) and Healer (5). Archer is outfit 2 and class 4, Wizard is outfit 9 and class 6, so
// one cannot be cast to the other.
constexpr EnumEntry kOutfitIdentifierEntries[] = {
    {0, "None"},
    {1, "Recruit"},
    {2, "Archer"},
    {3, "Fighter"},
    {4, "Mystic"},
    {5, "Healer"},
    {6, "Founder"},
    {7, "Warrior"},
    {8, "Scout"},
    {9, "Wizard"},
    {10, "Cleric"},
    {11, "Pirate"},
    {12, "GoldenKnight"},
    {13, "SkeletonWarrior"},
    {14, "Reptilian"},
    {15, "TamberWarrior"},
    {16, "SuperTamberWarrior"},
};
const EnumTable kOutfitIdentifier{kOutfitIdentifierEntries};

// Value 0 is a real chest here, not "None", so a zeroed value names RukoraUnderground1. The digit
// at the end of a name is not the value: RukoraUnderground3 is 2, RukoraIsland1 is 3, and
// RukoraUnderground4 comes after the eight island chests as 11.
constexpr EnumEntry kChestIdentifierEntries[] = {
    {0, "RukoraUnderground1"},  {1, "RukoraUnderground2"}, {2, "RukoraUnderground3"},
    {3, "RukoraIsland1"},       {4, "RukoraIsland2"},      {5, "RukoraIsland3"},
    {6, "RukoraIsland4"},       {7, "RukoraIsland5"},      {8, "RukoraIsland6"},
    {9, "RukoraIsland7"},       {10, "RukoraIsland8"},     {11, "RukoraUnderground4"},
    {12, "RukoraUnderground5"},
};
const EnumTable kChestIdentifier{kChestIdentifierEntries};

// Protection is sigil 3 and also condition 5, so the text alone does not say which enum it belongs
// to. The two leech sigils are not neighbours either: LifeLeech is 1 and ManaLeech is 10.
constexpr EnumEntry kSigilIdentifierEntries[] = {
    {0, "None"},       {1, "LifeLeech"}, {2, "Reflect"},    {3, "Protection"},
    {4, "Aggression"}, {5, "Velocity"},  {6, "Life"},       {7, "Luck"},
    {8, "Greed"},      {9, "Dodge"},     {10, "ManaLeech"},
};
const EnumTable kSigilIdentifier{kSigilIdentifierEntries};

// The order is the same as that of the AetherCore items, which start at 35: pet number plus 34
// gives the item of the same name. Mors is 5, and 5 + 34 = 39 is MorsAetherCore; Pestis is 9, and
// 43 is PestisAetherCore. Reordering either list would end this match.
constexpr EnumEntry kPetIdentifierEntries[] = {
    {0, "None"}, {1, "Invidia"},  {2, "Acedia"}, {3, "Ira"},     {4, "Avaritia"},
    {5, "Mors"}, {6, "Superbia"}, {7, "Bellum"}, {8, "Luxuria"}, {9, "Pestis"},
};
const EnumTable kPetIdentifier{kPetIdentifierEntries};

// Mystic, Fighter, Archer and Healer take 2 to 5; Wizard, Scout, Warrior and Cleric take 6 to 9.
// The second four do not follow the order of the first in any way the table states, so a relation
// between classes has to come from elsewhere.
constexpr EnumEntry kPlayerClassIdentifierEntries[] = {
    {0, "None"},   {1, "Recruit"}, {2, "Mystic"}, {3, "Fighter"}, {4, "Archer"},
    {5, "Healer"}, {6, "Wizard"},  {7, "Scout"},  {8, "Warrior"}, {9, "Cleric"},
};
const EnumTable kPlayerClassIdentifier{kPlayerClassIdentifierEntries};

// The number of a "Meet" quest is not the number of the character it names: MeetSmitzv is quest 3
// while Smitzv is character 8. MeetKrist and Krist are both 6, which is a coincidence of the two
// lists and no rule.
constexpr EnumEntry kQuestIdentifierEntries[] = {
    {0, "None"},       {1, "FirstSteps"}, {2, "MeetMidas"},
    {3, "MeetSmitzv"}, {4, "MeetDyanna"}, {5, "MeetRichard"},
    {6, "MeetKrist"},  {7, "GoHunting"},  {8, "MeetCaptainPollock"},
};
const EnumTable kQuestIdentifier{kQuestIdentifierEntries};

// The value equals the count of stars in the name, with 0 for no rank, so comparing two ranks as
// numbers compares their stars: FourStars (4) is above TwoStars (2). A row put in between would
// break that.
constexpr EnumEntry kStarRankIdentifierEntries[] = {
    {0, "None"},       {1, "OneStar"},   {2, "TwoStars"},
    {3, "ThreeStars"}, {4, "FourStars"}, {5, "FiveStars"},
};
const EnumTable kStarRankIdentifier{kStarRankIdentifierEntries};

// "Founder" is title 4 here and outfit 6 in the outfit list; the enum type at the call decides
// which number the text gives.
constexpr EnumEntry kTitleIdentifierEntries[] = {
    {0, "None"}, {1, "SlimeSlicer"}, {2, "ThePurifier"}, {3, "GoblinSlayer"}, {4, "Founder"},
};
const EnumTable kTitleIdentifier{kTitleIdentifierEntries};

// Projectile numbers are separate from item numbers. WoodenArrow is projectile 2 and item 59, and
// no item is called MagicArrow, so an arrow item cannot be turned into a projectile by a cast.
constexpr EnumEntry kProjectileIdentifierEntries[] = {
    {0, "None"},
    {1, "MagicArrow"},
    {2, "WoodenArrow"},
};
const EnumTable kProjectileIdentifier{kProjectileIdentifierEntries};

// Melee, Magic and Distance also name ability types, but with other numbers: here they are 1, 3
// and 4, there 0, 2 and 1. Casting ability type Magic (2) to an attribute would give Shielding.
constexpr EnumEntry kAttributeTypeEntries[] = {
    {0, "None"}, {1, "Melee"}, {2, "Shielding"}, {3, "Magic"}, {4, "Distance"}, {5, "Taming"},
};
const EnumTable kAttributeType{kAttributeTypeEntries};

// Value 0 is "Any" and not "None", and EmptyHands is a value of its own, 1. A zeroed equipment
// type therefore reads as Any, which is also the answer of IEquippedTypes for an empty slot; code
// that asks for bare hands has to tell the two apart.
constexpr EnumEntry kEquipmentTypeEntries[] = {
    {0, "Any"},       {1, "EmptyHands"}, {2, "AetherCore"}, {3, "Sword"},    {4, "Spear"},
    {5, "Shield"},    {6, "Grimoire"},   {7, "Staff"},      {8, "Bow"},      {9, "Armor"},
    {10, "Legs"},     {11, "Boots"},     {12, "Helmet"},    {13, "Bracers"}, {14, "Ring"},
    {15, "Necklace"}, {16, "Belt"},      {17, "Arrow"},
};
const EnumTable kEquipmentType{kEquipmentTypeEntries};

// Slots and equipment types share the word "Legs" with different numbers: slot 7 and type 10. The
// other slot names have their own words, such as Head for the slot and Helmet among the types.
constexpr EnumEntry kEquipmentSlotEntries[] = {
    {0, "None"}, {1, "Pet"},  {2, "Head"}, {3, "Waist"},   {4, "Neck"},      {5, "Torso"},
    {6, "Arms"}, {7, "Legs"}, {8, "Feet"}, {9, "OffHand"}, {10, "MainHand"}, {11, "Finger"},
};
const EnumTable kEquipmentSlot{kEquipmentSlotEntries};

// The numbers rise from Player at 0 to Administrator at 3. A zeroed value is thus the ordinary
// player, and moving a higher role to 0 would make that role the default of zeroed data.
constexpr EnumEntry kPlayerTypeEntries[] = {
    {0, "Player"},
    {1, "Tutor"},
    {2, "GameMaster"},
    {3, "Administrator"},
};
const EnumTable kPlayerType{kPlayerTypeEntries};

// Balanced is 0, so the zero value is the middle mode and not one of the two extremes; the numbers
// are no scale from defence to attack.
constexpr EnumEntry kCombatModeEntries[] = {
    {0, "Balanced"},
    {1, "Defensive"},
    {2, "Offensive"},
};
const EnumTable kCombatMode{kCombatModeEntries};

// The empty state is spelled "NoSkull", so "None", which many of the other lists use for 0, is no
// name in this one.
constexpr EnumEntry kSkullStatusEntries[] = {
    {0, "NoSkull"},
    {1, "WhiteSkull"},
    {2, "RedSkull"},
    {3, "BlackSkull"},
};
const EnumTable kSkullStatus{kSkullStatusEntries};

// There is no neutral row: a zeroed server type already means PvE.
constexpr EnumEntry kServerTypeEntries[] = {
    {0, "PvE"},
    {1, "PvP"},
};
const EnumTable kServerType{kServerTypeEntries};

// The channel named "Default" is 4, while the zero value is "Private". Zero-initialised data
// therefore names the private channel, and a caller that wants the default one has to set it by
// name.
constexpr EnumEntry kChatChannelEntries[] = {
    {0, "Private"}, {1, "System"}, {2, "Global"}, {3, "Party"}, {4, "Default"}, {5, "Guild"},
};
const EnumTable kChatChannel{kChatChannelEntries};

// Rank rises with the number, from Member at 0 to Leader at 2, so a zeroed role is the lowest one.
constexpr EnumEntry kGuildRoleEntries[] = {
    {0, "Member"},
    {1, "Captain"},
    {2, "Leader"},
};
const EnumTable kGuildRole{kGuildRoleEntries};

// Here 0 is a separate "None", so an unset gender can be told from both named ones.
constexpr EnumEntry kGenderEntries[] = {
    {0, "None"},
    {1, "Male"},
    {2, "Female"},
};
const EnumTable kGender{kGenderEntries};

// The order goes round counter-clockwise from Top. Adding 2 and taking the remainder by 4 gives
// the opposite side: Left (1) gives 3, Right, and Right (3) gives 5 mod 4 = 1, Left. There is no
// row for "no direction"; a zeroed value faces Top.
constexpr EnumEntry kDirectionEntries[] = {
    {0, "Top"},
    {1, "Left"},
    {2, "Bottom"},
    {3, "Right"},
};
const EnumTable kDirection{kDirectionEntries};

// Attack and Cast are two separate poses here. Cast is 3 in this list but 0 among the attack
// animation types, so values of the two enums are not interchangeable.
constexpr EnumEntry kAnimationTypeEntries[] = {
    {0, "Idle"}, {1, "Walk"}, {2, "Attack"}, {3, "Cast"}, {4, "Death"},
};
const EnumTable kAnimationType{kAnimationTypeEntries};

// Ready is 0, so a zeroed state is ready and not on cooldown.
constexpr EnumEntry kAbilityStateEntries[] = {
    {0, "Ready"},
    {1, "Cooldown"},
};
const EnumTable kAbilityState{kAbilityStateEntries};

// Shares "Ready" at 0 with the ability states, but 1 is "Interval" here and "Cooldown" there. A
// number alone does not show which of the two enums it came from.
constexpr EnumEntry kConditionStateEntries[] = {
    {0, "Ready"},
    {1, "Interval"},
};
const EnumTable kConditionState{kConditionStateEntries};

// The order is Melee, Distance, Magic, whereas the attributes list Magic before Distance. Getting
// from an ability type to the attribute of the same name takes a mapping, or a trip through the
// name, and not an added offset.
constexpr EnumEntry kAbilityTypeEntries[] = {
    {0, "Melee"},
    {1, "Distance"},
    {2, "Magic"},
};
const EnumTable kAbilityType{kAbilityTypeEntries};

// "Target" and "AllTargets" are separate rows, 1 and 2; the zero value points at the caster and
// not at a target.
constexpr EnumEntry kAreaEffectTargetEntries[] = {
    {0, "Caster"},
    {1, "Target"},
    {2, "AllTargets"},
};
const EnumTable kAreaEffectTarget{kAreaEffectTargetEntries};

// These are ways to attack, numbered apart from the general animations. "Slash" is 1 here and also
// the name of ability 2.
constexpr EnumEntry kAttackAnimationTypeEntries[] = {
    {0, "Cast"},
    {1, "Slash"},
    {2, "Thrust"},
    {3, "Shoot"},
};
const EnumTable kAttackAnimationType{kAttackAnimationTypeEntries};

// Equipment is the last row, 2, and a zeroed shop type is a Grocery, since the list has no "None".
constexpr EnumEntry kGameShopTypeEntries[] = {
    {0, "Grocery"},
    {1, "Food"},
    {2, "Equipment"},
};
const EnumTable kGameShopType{kGameShopTypeEntries};

// The names look like the equipment slots, but only None and Head have the same number in both
// lists. Body and Hair exist only here, and that shifts the rest: Torso is 4 here and 5 there,
// MainHand is 8 here and 10 there. Casting an outfit's MainHand to an equipment slot would give
// Feet.
constexpr EnumEntry kOutfitSlotEntries[] = {
    {0, "None"}, {1, "Body"}, {2, "Head"},    {3, "Hair"},     {4, "Torso"},
    {5, "Legs"}, {6, "Feet"}, {7, "OffHand"}, {8, "MainHand"},
};
const EnumTable kOutfitSlot{kOutfitSlotEntries};

// Free is 0, so an outfit whose type is left at zero counts as free; this matters when a
// definition omits the type.
constexpr EnumEntry kOutfitTypeEntries[] = {
    {0, "Free"},
    {1, "Purchasable"},
    {2, "Premium"},
    {3, "Special"},
};
const EnumTable kOutfitType{kOutfitTypeEntries};

// Transform is the zero value; Physics has to be set explicitly.
constexpr EnumEntry kMovementTypeEntries[] = {
    {0, "Transform"},
    {1, "Physics"},
};
const EnumTable kMovementType{kMovementTypeEntries};

// There is no "None" row, so a zeroed value already names a sign-in method. Code that has to
// express "not chosen yet" needs something besides this enum.
constexpr EnumEntry kCredentialTypeEntries[] = {
    {0, "Google"},
    {1, "Apple"},
    {2, "Email"},
};
const EnumTable kCredentialType{kCredentialTypeEntries};

// The numbers grow with the distance, so the three settings can be compared or stepped through as
// numbers; a new setting in between would need the rows and the enum renumbered together.
constexpr EnumEntry kCameraDistanceEntries[] = {
    {0, "Close"},
    {1, "Medium"},
    {2, "Far"},
};
const EnumTable kCameraDistance{kCameraDistanceEntries};

// The scale runs upwards with Normal in the middle at 2. A zeroed setting is therefore VerySmall
// and not Normal, so a default has to be given by name.
constexpr EnumEntry kHudSizeEntries[] = {
    {0, "VerySmall"}, {1, "Small"}, {2, "Normal"}, {3, "Large"}, {4, "VeryLarge"},
};
const EnumTable kHudSize{kHudSizeEntries};

}  // namespace

// The result is a view, so it owns no text; ToString below gives a string of the caller's own.
// Item 14 is looked up as "GoldCoin".
std::string_view NameOf(ItemIdentifier value) {
  return kItemIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(ItemIdentifier value) {
  return kItemIdentifier.ToString(static_cast<int32_t>(value));
}
// The TryParse overloads all follow this pattern: the answer says whether the table accepted the
// text, and `out` is written only then. A caller can put a default in `out` first and keep it when
// the text is refused.
bool TryParse(std::string_view text, ItemIdentifier& out) {
  // The table deals in plain int32_t, so the number is collected here first and not in `out`. The
  // 0 is never passed on as a result by itself, since a refusal returns before the cast.
  int32_t number = 0;
  // Leaving here before the assignment is what keeps the caller's value unchanged.
  if (!kItemIdentifier.Parse(text, number)) return false;
  // The cast checks nothing; it relies on the table's numbers being those of the enum.
  out = static_cast<ItemIdentifier>(number);
  return true;
}

// The cast to int32_t matters for the high blocks: 20012 (CollectLoot) has to reach the table
// whole, and a one-byte number could not hold it.
std::string_view NameOf(AbilityIdentifier value) {
  return kAbilityIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(AbilityIdentifier value) {
  return kAbilityIdentifier.ToString(static_cast<int32_t>(value));
}
// For "GreatFireImpact" the number is 54, and that becomes the ability; the effect of the same
// name does not come into it.
bool TryParse(std::string_view text, AbilityIdentifier& out) {
  int32_t number = 0;
  if (!kAbilityIdentifier.Parse(text, number)) return false;
  out = static_cast<AbilityIdentifier>(number);
  return true;
}

// Effect 44 is looked up as "ExplosiveShot", while ability 44 is "ShootArrow"; only the
// parameter's type separates the two calls.
std::string_view NameOf(EffectIdentifier value) {
  return kEffectIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(EffectIdentifier value) {
  return kEffectIdentifier.ToString(static_cast<int32_t>(value));
}
// "FireImpact" gives effect 9 here, and the same text gives ability 4 through the ability
// overload.
bool TryParse(std::string_view text, EffectIdentifier& out) {
  int32_t number = 0;
  if (!kEffectIdentifier.Parse(text, number)) return false;
  out = static_cast<EffectIdentifier>(number);
  return true;
}

// The lookup is by number and not by row: monster 5001 is "Azkareth", although its row follows
// that of 51.
std::string_view NameOf(MonsterIdentifier value) {
  return kMonsterIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(MonsterIdentifier value) {
  return kMonsterIdentifier.ToString(static_cast<int32_t>(value));
}
// "Pupeto" gives 10001 here. The item names that begin with "Pupetos" belong to another table.
bool TryParse(std::string_view text, MonsterIdentifier& out) {
  int32_t number = 0;
  if (!kMonsterIdentifier.Parse(text, number)) return false;
  out = static_cast<MonsterIdentifier>(number);
  return true;
}

// To get from a monster to its hunt, cast the number and ask here. Hunt 43 is then "BeholderHunt",
// which the monster's name would not lead to.
std::string_view NameOf(HuntIdentifier value) {
  return kHuntIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(HuntIdentifier value) {
  return kHuntIdentifier.ToString(static_cast<int32_t>(value));
}
// "Rat" is no name in this table; the hunt's entry is "RatHunt", number 1.
bool TryParse(std::string_view text, HuntIdentifier& out) {
  int32_t number = 0;
  if (!kHuntIdentifier.Parse(text, number)) return false;
  out = static_cast<HuntIdentifier>(number);
  return true;
}

// Character 28 is looked up as "CaptainNorrisIbyra", and 16 as the shorter "CaptainNorris".
std::string_view NameOf(NpcIdentifier value) {
  return kNpcIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(NpcIdentifier value) {
  return kNpcIdentifier.ToString(static_cast<int32_t>(value));
}
// "Midas" gives 3 here; "MeetMidas" is a quest and belongs to the quest overload.
bool TryParse(std::string_view text, NpcIdentifier& out) {
  int32_t number = 0;
  if (!kNpcIdentifier.Parse(text, number)) return false;
  out = static_cast<NpcIdentifier>(number);
  return true;
}

// Callers with a possibly unset condition should test for 0 themselves, because the table has no
// row for it.
std::string_view NameOf(ConditionIdentifier value) {
  return kConditionIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(ConditionIdentifier value) {
  return kConditionIdentifier.ToString(static_cast<int32_t>(value));
}
// "Endure" gives condition 7 here and effect 51 through the effect overload.
bool TryParse(std::string_view text, ConditionIdentifier& out) {
  int32_t number = 0;
  if (!kConditionIdentifier.Parse(text, number)) return false;
  out = static_cast<ConditionIdentifier>(number);
  return true;
}

// Outfit 8 is "Scout", whereas class 8 is "Warrior"; pass the value in its own enum type.
std::string_view NameOf(OutfitIdentifier value) {
  return kOutfitIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(OutfitIdentifier value) {
  return kOutfitIdentifier.ToString(static_cast<int32_t>(value));
}
// "SkeletonWarrior" gives outfit 13 here and monster 5 in the monster overload.
bool TryParse(std::string_view text, OutfitIdentifier& out) {
  int32_t number = 0;
  if (!kOutfitIdentifier.Parse(text, number)) return false;
  out = static_cast<OutfitIdentifier>(number);
  return true;
}

// Chest 11 is looked up as "RukoraUnderground4", so the name cannot be put together from the
// number.
std::string_view NameOf(ChestIdentifier value) {
  return kChestIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(ChestIdentifier value) {
  return kChestIdentifier.ToString(static_cast<int32_t>(value));
}
// A parsed chest can rightly be 0, so success has to be read from the bool and not from a non-zero
// `out`.
bool TryParse(std::string_view text, ChestIdentifier& out) {
  int32_t number = 0;
  if (!kChestIdentifier.Parse(text, number)) return false;
  out = static_cast<ChestIdentifier>(number);
  return true;
}

// Sigil 9 is looked up as "Dodge".
std::string_view NameOf(SigilIdentifier value) {
  return kSigilIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(SigilIdentifier value) {
  return kSigilIdentifier.ToString(static_cast<int32_t>(value));
}
// "Protection" gives sigil 3 here; with a ConditionIdentifier as `out` the same text gives 5.
bool TryParse(std::string_view text, SigilIdentifier& out) {
  int32_t number = 0;
  if (!kSigilIdentifier.Parse(text, number)) return false;
  out = static_cast<SigilIdentifier>(number);
  return true;
}

// These are the bare names: pet 3 is "Ira", while its item carries the longer "IraAetherCore".
std::string_view NameOf(PetIdentifier value) {
  return kPetIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(PetIdentifier value) {
  return kPetIdentifier.ToString(static_cast<int32_t>(value));
}
// "Ira" gives 3; "IraAetherCore" is an item name and has no row here.
bool TryParse(std::string_view text, PetIdentifier& out) {
  int32_t number = 0;
  if (!kPetIdentifier.Parse(text, number)) return false;
  out = static_cast<PetIdentifier>(number);
  return true;
}

// Class 6 is looked up as "Wizard"; the outfit with that number is "Founder".
std::string_view NameOf(PlayerClassIdentifier value) {
  return kPlayerClassIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(PlayerClassIdentifier value) {
  return kPlayerClassIdentifier.ToString(static_cast<int32_t>(value));
}
// "Mystic" gives class 2 here and outfit 4 in the outfit overload.
bool TryParse(std::string_view text, PlayerClassIdentifier& out) {
  int32_t number = 0;
  if (!kPlayerClassIdentifier.Parse(text, number)) return false;
  out = static_cast<PlayerClassIdentifier>(number);
  return true;
}

// Quest 7 is looked up as "GoHunting", the one between the "Meet" quests.
std::string_view NameOf(QuestIdentifier value) {
  return kQuestIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(QuestIdentifier value) {
  return kQuestIdentifier.ToString(static_cast<int32_t>(value));
}
// A text of "None" yields true with quest 0, so a true answer does not yet mean that a quest was
// named.
bool TryParse(std::string_view text, QuestIdentifier& out) {
  int32_t number = 0;
  if (!kQuestIdentifier.Parse(text, number)) return false;
  out = static_cast<QuestIdentifier>(number);
  return true;
}

// The name spells the count out: rank 3 is "ThreeStars".
std::string_view NameOf(StarRankIdentifier value) {
  return kStarRankIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(StarRankIdentifier value) {
  return kStarRankIdentifier.ToString(static_cast<int32_t>(value));
}
// "FiveStars" gives 5, the highest rank in the table.
bool TryParse(std::string_view text, StarRankIdentifier& out) {
  int32_t number = 0;
  if (!kStarRankIdentifier.Parse(text, number)) return false;
  out = static_cast<StarRankIdentifier>(number);
  return true;
}

// Title 2 is looked up as "ThePurifier", with the article as part of the name.
std::string_view NameOf(TitleIdentifier value) {
  return kTitleIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(TitleIdentifier value) {
  return kTitleIdentifier.ToString(static_cast<int32_t>(value));
}
// "Founder" gives title 4 here, not the outfit's 6.
bool TryParse(std::string_view text, TitleIdentifier& out) {
  int32_t number = 0;
  if (!kTitleIdentifier.Parse(text, number)) return false;
  out = static_cast<TitleIdentifier>(number);
  return true;
}

// Projectile 1 is looked up as "MagicArrow".
std::string_view NameOf(ProjectileIdentifier value) {
  return kProjectileIdentifier.NameOf(static_cast<int32_t>(value));
}
std::string ToString(ProjectileIdentifier value) {
  return kProjectileIdentifier.ToString(static_cast<int32_t>(value));
}
// "WoodenArrow" gives 2 here; an ItemIdentifier as `out` would make it 59.
bool TryParse(std::string_view text, ProjectileIdentifier& out) {
  int32_t number = 0;
  if (!kProjectileIdentifier.Parse(text, number)) return false;
  out = static_cast<ProjectileIdentifier>(number);
  return true;
}

// Attribute 5 is looked up as "Taming", which no ability type matches.
std::string_view NameOf(AttributeType value) {
  return kAttributeType.NameOf(static_cast<int32_t>(value));
}
std::string ToString(AttributeType value) {
  return kAttributeType.ToString(static_cast<int32_t>(value));
}
// "Distance" gives 4 here and 1 in the ability type overload.
bool TryParse(std::string_view text, AttributeType& out) {
  int32_t number = 0;
  if (!kAttributeType.Parse(text, number)) return false;
  out = static_cast<AttributeType>(number);
  return true;
}

// Type 0 is looked up as "Any", so text made from an unset type looks like a deliberate choice.
std::string_view NameOf(EquipmentType value) {
  return kEquipmentType.NameOf(static_cast<int32_t>(value));
}
std::string ToString(EquipmentType value) {
  return kEquipmentType.ToString(static_cast<int32_t>(value));
}
// "Legs" gives type 10 here; the slot overload gives 7 and the outfit slot overload 5.
bool TryParse(std::string_view text, EquipmentType& out) {
  int32_t number = 0;
  if (!kEquipmentType.Parse(text, number)) return false;
  out = static_cast<EquipmentType>(number);
  return true;
}

// Slot 9 is looked up as "OffHand"; among the outfit slots that name belongs to 7.
std::string_view NameOf(EquipmentSlot value) {
  return kEquipmentSlot.NameOf(static_cast<int32_t>(value));
}
std::string ToString(EquipmentSlot value) {
  return kEquipmentSlot.ToString(static_cast<int32_t>(value));
}
// "Helmet" is a type and not a slot; the slot for it is listed as "Head", 2.
bool TryParse(std::string_view text, EquipmentSlot& out) {
  int32_t number = 0;
  if (!kEquipmentSlot.Parse(text, number)) return false;
  out = static_cast<EquipmentSlot>(number);
  return true;
}

// Type 2 is looked up as "GameMaster", written as one word.
std::string_view NameOf(PlayerType value) {
  return kPlayerType.NameOf(static_cast<int32_t>(value));
}
std::string ToString(PlayerType value) { return kPlayerType.ToString(static_cast<int32_t>(value)); }
// The default that stays in `out` on a refusal decides the role the caller goes on with, so it
// should be the lowest one, Player.
bool TryParse(std::string_view text, PlayerType& out) {
  int32_t number = 0;
  if (!kPlayerType.Parse(text, number)) return false;
  out = static_cast<PlayerType>(number);
  return true;
}

// Mode 1 is looked up as "Defensive".
std::string_view NameOf(CombatMode value) {
  return kCombatMode.NameOf(static_cast<int32_t>(value));
}
std::string ToString(CombatMode value) { return kCombatMode.ToString(static_cast<int32_t>(value)); }
// "Balanced" succeeds with 0, which cannot be told from a zeroed `out` without the returned bool.
bool TryParse(std::string_view text, CombatMode& out) {
  int32_t number = 0;
  if (!kCombatMode.Parse(text, number)) return false;
  out = static_cast<CombatMode>(number);
  return true;
}

// Status 0 is looked up as "NoSkull", so text for display would need a check to leave that state
// out.
std::string_view NameOf(SkullStatus value) {
  return kSkullStatus.NameOf(static_cast<int32_t>(value));
}
std::string ToString(SkullStatus value) {
  return kSkullStatus.ToString(static_cast<int32_t>(value));
}
// "BlackSkull" gives 3; the colour alone, "Black", is no name in the table.
bool TryParse(std::string_view text, SkullStatus& out) {
  int32_t number = 0;
  if (!kSkullStatus.Parse(text, number)) return false;
  out = static_cast<SkullStatus>(number);
  return true;
}

// The name has mixed case: type 1 is "PvP".
std::string_view NameOf(ServerType value) {
  return kServerType.NameOf(static_cast<int32_t>(value));
}
std::string ToString(ServerType value) { return kServerType.ToString(static_cast<int32_t>(value)); }
// "PvE" succeeds with 0, so the bool and not the number reports success.
bool TryParse(std::string_view text, ServerType& out) {
  int32_t number = 0;
  if (!kServerType.Parse(text, number)) return false;
  out = static_cast<ServerType>(number);
  return true;
}

// Channel 4 is looked up as "Default", and 0 as "Private".
std::string_view NameOf(ChatChannel value) {
  return kChatChannel.NameOf(static_cast<int32_t>(value));
}
std::string ToString(ChatChannel value) {
  return kChatChannel.ToString(static_cast<int32_t>(value));
}
// "Party" gives channel 3.
bool TryParse(std::string_view text, ChatChannel& out) {
  int32_t number = 0;
  if (!kChatChannel.Parse(text, number)) return false;
  out = static_cast<ChatChannel>(number);
  return true;
}

// Role 1 is looked up as "Captain".
std::string_view NameOf(GuildRole value) { return kGuildRole.NameOf(static_cast<int32_t>(value)); }
std::string ToString(GuildRole value) { return kGuildRole.ToString(static_cast<int32_t>(value)); }
// A refused text leaves the role as it was, so a caller that reuses one variable for several
// members has to reset it between calls.
bool TryParse(std::string_view text, GuildRole& out) {
  int32_t number = 0;
  if (!kGuildRole.Parse(text, number)) return false;
  out = static_cast<GuildRole>(number);
  return true;
}

// Gender 0 is looked up as "None", a name like the others and not an empty text.
std::string_view NameOf(Gender value) { return kGender.NameOf(static_cast<int32_t>(value)); }
std::string ToString(Gender value) { return kGender.ToString(static_cast<int32_t>(value)); }
// "None" is a successful parse here, so a caller that needs a chosen gender has to check for it
// after the true answer.
bool TryParse(std::string_view text, Gender& out) {
  int32_t number = 0;
  if (!kGender.Parse(text, number)) return false;
  out = static_cast<Gender>(number);
  return true;
}

// Direction 2 is looked up as "Bottom"; the list uses Top and Bottom, not up and down.
std::string_view NameOf(Direction value) { return kDirection.NameOf(static_cast<int32_t>(value)); }
std::string ToString(Direction value) { return kDirection.ToString(static_cast<int32_t>(value)); }
// "Right" gives 3, the last step of the counter-clockwise order.
bool TryParse(std::string_view text, Direction& out) {
  int32_t number = 0;
  if (!kDirection.Parse(text, number)) return false;
  out = static_cast<Direction>(number);
  return true;
}

// Animation 4 is looked up as "Death".
std::string_view NameOf(AnimationType value) {
  return kAnimationType.NameOf(static_cast<int32_t>(value));
}
std::string ToString(AnimationType value) {
  return kAnimationType.ToString(static_cast<int32_t>(value));
}
// "Cast" gives 3 here and 0 with an AttackAnimationType as `out`.
bool TryParse(std::string_view text, AnimationType& out) {
  int32_t number = 0;
  if (!kAnimationType.Parse(text, number)) return false;
  out = static_cast<AnimationType>(number);
  return true;
}

// State 1 is looked up as "Cooldown"; condition state 1 gives "Interval".
std::string_view NameOf(AbilityState value) {
  return kAbilityState.NameOf(static_cast<int32_t>(value));
}
std::string ToString(AbilityState value) {
  return kAbilityState.ToString(static_cast<int32_t>(value));
}
// "Interval" is no name in this table, although "Ready" is in both state lists.
bool TryParse(std::string_view text, AbilityState& out) {
  int32_t number = 0;
  if (!kAbilityState.Parse(text, number)) return false;
  out = static_cast<AbilityState>(number);
  return true;
}

// Takes its own table even though both state enums use only 0 and 1, because the names for 1
// differ.
std::string_view NameOf(ConditionState value) {
  return kConditionState.NameOf(static_cast<int32_t>(value));
}
std::string ToString(ConditionState value) {
  return kConditionState.ToString(static_cast<int32_t>(value));
}
// "Ready" gives 0 here as it does for abilities, but the result has the condition's type.
bool TryParse(std::string_view text, ConditionState& out) {
  int32_t number = 0;
  if (!kConditionState.Parse(text, number)) return false;
  out = static_cast<ConditionState>(number);
  return true;
}

// Type 1 is looked up as "Distance", where attribute 1 would be "Melee".
std::string_view NameOf(AbilityType value) {
  return kAbilityType.NameOf(static_cast<int32_t>(value));
}
std::string ToString(AbilityType value) {
  return kAbilityType.ToString(static_cast<int32_t>(value));
}
// "Magic" gives 2 here and 3 in the attribute overload.
bool TryParse(std::string_view text, AbilityType& out) {
  int32_t number = 0;
  if (!kAbilityType.Parse(text, number)) return false;
  out = static_cast<AbilityType>(number);
  return true;
}

// Value 2 is looked up as "AllTargets", written as one word.
std::string_view NameOf(AreaEffectTarget value) {
  return kAreaEffectTarget.NameOf(static_cast<int32_t>(value));
}
std::string ToString(AreaEffectTarget value) {
  return kAreaEffectTarget.ToString(static_cast<int32_t>(value));
}
// "Target" gives 1, the single-target row.
bool TryParse(std::string_view text, AreaEffectTarget& out) {
  int32_t number = 0;
  if (!kAreaEffectTarget.Parse(text, number)) return false;
  out = static_cast<AreaEffectTarget>(number);
  return true;
}

// Value 2 is looked up as "Thrust".
std::string_view NameOf(AttackAnimationType value) {
  return kAttackAnimationType.NameOf(static_cast<int32_t>(value));
}
std::string ToString(AttackAnimationType value) {
  return kAttackAnimationType.ToString(static_cast<int32_t>(value));
}
// "Slash" gives 1 here and ability 2 in the ability overload.
bool TryParse(std::string_view text, AttackAnimationType& out) {
  int32_t number = 0;
  if (!kAttackAnimationType.Parse(text, number)) return false;
  out = static_cast<AttackAnimationType>(number);
  return true;
}

// Shop type 1 is looked up as "Food".
std::string_view NameOf(GameShopType value) {
  return kGameShopType.NameOf(static_cast<int32_t>(value));
}
std::string ToString(GameShopType value) {
  return kGameShopType.ToString(static_cast<int32_t>(value));
}
// "Equipment" gives 2, the last row.
bool TryParse(std::string_view text, GameShopType& out) {
  int32_t number = 0;
  if (!kGameShopType.Parse(text, number)) return false;
  out = static_cast<GameShopType>(number);
  return true;
}

// Slot 3 is looked up as "Hair", where equipment slot 3 would be "Waist".
std::string_view NameOf(OutfitSlot value) {
  return kOutfitSlot.NameOf(static_cast<int32_t>(value));
}
std::string ToString(OutfitSlot value) { return kOutfitSlot.ToString(static_cast<int32_t>(value)); }
// "Feet" gives 6 here and 8 in the equipment slot overload.
bool TryParse(std::string_view text, OutfitSlot& out) {
  int32_t number = 0;
  if (!kOutfitSlot.Parse(text, number)) return false;
  out = static_cast<OutfitSlot>(number);
  return true;
}

// Type 3 is looked up as "Special".
std::string_view NameOf(OutfitType value) {
  return kOutfitType.NameOf(static_cast<int32_t>(value));
}
std::string ToString(OutfitType value) { return kOutfitType.ToString(static_cast<int32_t>(value)); }
// Presetting `out` to Free would make a refused text count as free, so the bool has to be checked
// where that matters.
bool TryParse(std::string_view text, OutfitType& out) {
  int32_t number = 0;
  if (!kOutfitType.Parse(text, number)) return false;
  out = static_cast<OutfitType>(number);
  return true;
}

// Type 1 is looked up as "Physics".
std::string_view NameOf(MovementType value) {
  return kMovementType.NameOf(static_cast<int32_t>(value));
}
std::string ToString(MovementType value) {
  return kMovementType.ToString(static_cast<int32_t>(value));
}
// "Transform" succeeds with 0, the same number an unset value has.
bool TryParse(std::string_view text, MovementType& out) {
  int32_t number = 0;
  if (!kMovementType.Parse(text, number)) return false;
  out = static_cast<MovementType>(number);
  return true;
}

// Type 2 is looked up as "Email".
std::string_view NameOf(CredentialType value) {
  return kCredentialType.NameOf(static_cast<int32_t>(value));
}
std::string ToString(CredentialType value) {
  return kCredentialType.ToString(static_cast<int32_t>(value));
}
// With no "None" to fall back on, a refused text leaves the caller with whichever method `out`
// already held.
bool TryParse(std::string_view text, CredentialType& out) {
  int32_t number = 0;
  if (!kCredentialType.Parse(text, number)) return false;
  out = static_cast<CredentialType>(number);
  return true;
}

// Distance 1 is looked up as "Medium".
std::string_view NameOf(CameraDistance value) {
  return kCameraDistance.NameOf(static_cast<int32_t>(value));
}
std::string ToString(CameraDistance value) {
  return kCameraDistance.ToString(static_cast<int32_t>(value));
}
// "Far" gives 2, the largest setting.
bool TryParse(std::string_view text, CameraDistance& out) {
  int32_t number = 0;
  if (!kCameraDistance.Parse(text, number)) return false;
  out = static_cast<CameraDistance>(number);
  return true;
}

// Size 2 is looked up as "Normal".
std::string_view NameOf(HudSize value) { return kHudSize.NameOf(static_cast<int32_t>(value)); }
std::string ToString(HudSize value) { return kHudSize.ToString(static_cast<int32_t>(value)); }
// Set `out` to Normal before the call to keep the middle size on a refused text; a zeroed one
// would stay at VerySmall.
bool TryParse(std::string_view text, HudSize& out) {
  int32_t number = 0;
  if (!kHudSize.Parse(text, number)) return false;
  out = static_cast<HudSize>(number);
  return true;
}

}  // namespace game
