/*
 * Holds the words of every homecoming ending as constant arrays of lines, and a table that gives
 * each ending its name, its opening and, for some, a fact that picks between two follow-on
 * passages. endingText finds an entry by the Ending value's position, so the table's order must
 * track the enumeration's. The spans point into these static arrays, so a returned entry stays
 * valid for the whole run. showHomecomingEnding writes the opening, then the chosen passage.
 */
#include "screens/endingTexts.hpp"

#include <array>

namespace {

// The ending that needs the crown, the Orb, the Scepter of War and a dead dragon all at once; each
// line here keeps within the 63 characters the ending texts allow.
constexpr std::string_view BELOVED_KING[] = {
    "Qwerty welcomes you home with joy and crowns you on the spot.",
    "With the Scepter of War you drive the barbarians out of the",
    "kingdom and out of many lands around it, and the realm grows",
    "mightily.  The Orb guides you to rule so wisely that you become",
    "the best-loved king of all time.  Long live the king!",
};

constexpr std::string_view WARY_KING[] = {
    "The people of Qwerty make you their king.  With the Scepter of",
    "War you clear the land of barbarians, and with the Orb you rule",
    "so wisely that everyone loves you.  Yet the kingdom lives in",
    "fear that the dragon may come back some day.",
};

constexpr std::string_view SHORT_REIGNING_KING[] = {
    "Chosen king by the people, you rule Qwerty wisely, but not for",
    "long: the barbarians overrun the kingdom.",
};

constexpr std::string_view DEPOSED_KING[] = {
    "You are crowned king of Qwerty and drive out the invaders, but",
    "you have no skill at all for governing.  The people rise up",
    "against you and put another king on the throne, and you end",
    "your days in the dungeon.",
};

constexpr std::string_view BETRAYED_KING[] = {
    "You are made king of Qwerty, but you can neither drive back the",
    "barbarians nor keep from one political blunder after another.",
    "In the end the people hand you over to the barbarians and",
    "crown someone else.",
};

constexpr std::string_view CAPTURED_KING[] = {
    "You are crowned, but taken prisoner in the dragon's next raid.",
};

// Opening for the Orb together with the Scepter of War; the next array is added only while the
// dragon lives. With the dragon dead the ifFalse passage is empty, so only these two lines are
// shown.
constexpr std::string_view MILITARY_ADVISOR[] = {
    "As a gifted adviser to the army of Qwerty you help to drive out",
    "the barbarians, and your fame spreads far and wide.",
};
constexpr std::string_view MILITARY_ADVISOR_DRAGON_ALIVE[] = {
    "You even lead the battle in which the dragon is finally slain.",
};

constexpr std::string_view ADVICE_COLUMNIST[] = {
    "You write an advice column for a national newspaper of Qwerty.",
    "It becomes famous, for with the Orb at your elbow you seem to",
    "have an answer for nearly everything.",
};

// Shared opening for any carried scepter half or piece of war gear; the scepter's state then picks
// one of the two arrays below. For example, with the repaired scepter the player reads this line
// and then SOLDIER_WITH_SCEPTER; without it, this line and then SOLDIER_WITHOUT_SCEPTER.
constexpr std::string_view SOLDIER[] = {
    "You join the army of the kingdom of Qwerty.",
};
constexpr std::string_view SOLDIER_WITH_SCEPTER[] = {
    "The Scepter of War wins you victory after victory, and in time",
    "you rise to the rank of general.",
};
constexpr std::string_view SOLDIER_WITHOUT_SCEPTER[] = {
    "You fall in battle against the invading barbarians.",
};

constexpr std::string_view RICH_VICTIM[] = {
    "You live in riches until a barbarian slays you for them.",
};

constexpr std::string_view TRACK_STAR[] = {
    "You become a runner famous the world over, and in all your",
    "years on the track nobody ever manages to beat you.",
};
constexpr std::string_view TRACK_STAR_DRAGON_ALIVE[] = {
    "You are also known far and wide as the only one ever fast",
    "enough to outrun the dragon.",
};

// Unlike the other dragon variants, both passages below are filled, so a repair-shop ending always
// gets a second part: the first when the dragon lives, the second when it is dead.
constexpr std::string_view REPAIR_SHOP[] = {
    "You open a repair shop in Qwerty.",
};
constexpr std::string_view REPAIR_SHOP_DRAGON_ALIVE[] = {
    "The dragon makes you mend his instruments of torture, and an",
    "angry mob kills you for helping him.",
};
constexpr std::string_view REPAIR_SHOP_DRAGON_DEAD[] = {
    "Barbarians take you captive and sell you as a slave.",
};

// Chosen only when no scepter, gear, treasure, shoes or glue is carried, whatever else remains in
// hand.
constexpr std::string_view DRAGON_SLAYER_HERO[] = {
    "All Qwerty hails you as the hero who slew the dragon, until",
    "you die in a barbarian raid a few years later.",
};

constexpr std::string_view FERRYMAN[] = {
    "You run a ferry across the river.  One day you unwittingly",
    "carry a band of barbarians over to a town, and for that an",
    "angry mob drowns you in your own river.",
};

constexpr std::string_view MAGICIAN[] = {
    "You become a magician of middling talent, good at nothing",
    "except vanishing.",
};

constexpr std::string_view PETTY_THIEF[] = {
    "You turn to petty theft, and you are not much good at it.",
    "You are arrested, convicted and hanged.",
};

// The fallback when no earlier rule matches, such as a player who comes home with nothing.
constexpr std::string_view COWARDS_EXILE[] = {
    "Qwerty scorns you as a coward.  You are stripped of all you own",
    "and banished from the kingdom.  You live as a beggar until at",
    "last you starve.",
};

using enum VariantBy;

// In the order of the Ending enumeration.
constexpr std::array<EndingText, ENDING_COUNT> ENDINGS = {{
    {"Beloved king", BELOVED_KING},
    {"Wary king", WARY_KING},
    {"Short-reigning king", SHORT_REIGNING_KING},
    {"Deposed king", DEPOSED_KING},
    {"Betrayed king", BETRAYED_KING},
    {"Captured king", CAPTURED_KING},
    {"Military advisor", MILITARY_ADVISOR, DRAGON_ALIVE, MILITARY_ADVISOR_DRAGON_ALIVE, {}},
    {"Advice columnist", ADVICE_COLUMNIST},
    {"Soldier", SOLDIER, SCEPTER_OF_WAR, SOLDIER_WITH_SCEPTER, SOLDIER_WITHOUT_SCEPTER},
    {"Rich victim", RICH_VICTIM},
    {"Track star", TRACK_STAR, DRAGON_ALIVE, TRACK_STAR_DRAGON_ALIVE, {}},
    {"Repair shop", REPAIR_SHOP, DRAGON_ALIVE, REPAIR_SHOP_DRAGON_ALIVE, REPAIR_SHOP_DRAGON_DEAD},
    {"Dragon-slayer hero", DRAGON_SLAYER_HERO},
    {"Ferryman", FERRYMAN},
    {"Magician", MAGICIAN},
    {"Petty thief", PETTY_THIEF},
    {"Coward's exile", COWARDS_EXILE},
}};

}  // namespace

// The enum's value is the index: Ending::SOLDIER is 8 and ENDINGS[8] is the Soldier entry. Any
// value passed in must be one of the seventeen enumerators.
const EndingText& endingText(Ending ending) { return ENDINGS[static_cast<std::size_t>(ending)]; }
