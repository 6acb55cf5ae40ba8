/*
 * Holds the fixed text of each of the fifty rooms and hands it out by room number. Each room's
 * lines sit in their own array, and ROOM_TEXTS gathers those arrays as spans in room order, so
 * room n's text is entry n - 1. roomText does the range check and the lookup. describeRoom is the
 * only function here that writes to the console: it passes the span to writeLines and ends one
 * more line after it. All the text is constexpr at namespace scope, so a span that roomText
 * returns points into static storage and stays valid for the whole run.
 */
#include "world/roomTexts.hpp"

#include <array>

namespace {

using Lines = std::span<const std::string_view>;

// Each room's text, one line an entry, at most 65 characters a line. A text
// never changes with what happens in the game: the black hole's own text is
// the player's death, and the hoard keeps its text when it has been robbed.
constexpr std::string_view ROOM_1[] = {"You are back in the kingdom of Qwerty."};
// The sign's quotes are escaped, so they print as part of the line and count toward its length.
constexpr std::string_view ROOM_2[] = {
    "You are in front of the entrance to a cave.",
    "A sign overhead reads \"TRESPASSERS WILL BE EATEN!\"",
};
constexpr std::string_view ROOM_3[] = {
    "You are in the mouth of a cave.",
    "Human skeletons hang everywhere.  Somebody has very poor taste.",
};
// Room 4 is the dead end where the tests' makeState leaves objects, so the look tests expect this
// text in an object vision.
constexpr std::string_view ROOM_4[] = {"You are at a dead end."};
constexpr std::string_view ROOM_5[] = {
    "You are in the dragon's torture chamber.",
    "It is crowded with people, not one of them alive, and every one",
    "of them in some stage of being taken apart.",
};
constexpr std::string_view ROOM_6[] = {
    "You are in a black hole",
    "that the dragon placed here as a trap for nosy people like you.",
    "The gravity crushes you flat at once.  It is a quicker death",
    "than the dragon would have given you.",
};
constexpr std::string_view ROOM_7[] = {
    "You are in a small corridor",
    "too narrow for the dragon to squeeze into.  You are safe here,",
    "but you will get nothing done by hiding.",
};
constexpr std::string_view ROOM_8[] = {
    "You are on a high mountain ledge",
    "with a view for miles around.  You can even see your home.",
};
constexpr std::string_view ROOM_9[] = {
    "You are in a black forest.",
    "The trees are charred stumps, and the ground between them is",
    "choked with thorns and thistles.  Scorpions and other crawling",
    "things scuttle around your ankles.",
};
constexpr std::string_view ROOM_10[] = {
    "You are in a barren land.",
    "Only a dragon could strip a land this bare.  A dismal sight.",
};
constexpr std::string_view ROOM_11[] = {
    "You are in the dragon's kitchen.",
    "A large pot of soup bubbles over the fire, with human pieces",
    "bobbing in it.  The sink is piled high with dirty dishes.",
};
constexpr std::string_view ROOM_12[] = {"You are at the top of a pit.  It smells terrible."};
constexpr std::string_view ROOM_13[] = {
    "You are at the bottom of a pit",
    "knee deep in dragon droppings.  This is the dragon's toilet.",
};
// By the exit-vision test, the shore's ways out lead north to 32 across the lake, east to 30 and
// west to 26.
constexpr std::string_view ROOM_14[] = {"You are on the shore of a large, foul smelling lake."};
constexpr std::string_view ROOM_15[] = {"You are in a large cavern strewn with human remains."};
constexpr std::string_view ROOM_16[] = {"You are in a small cavern filled with bats."};
constexpr std::string_view ROOM_17[] = {"You are in a deep gully."};
constexpr std::string_view ROOM_18[] = {"You are in a dark cave.  You can't see much."};
constexpr std::string_view ROOM_19[] = {
    "You are in the dragon's dining room.",
    "Rats are finishing off the last of a grisly feast on the table.",
};
constexpr std::string_view ROOM_20[] = {
    "You are in a garbage dump",
    "whose contents you would rather not have described to you.",
    "It stinks to high heaven and it is crawling with rats.",
};
constexpr std::string_view ROOM_21[] = {"You are in a tunnel."};
constexpr std::string_view ROOM_22[] = {"You are at a place where a tunnel turns a corner."};
// Rooms 23 and 41 are both warps but keep different texts, and only 41 is named in the
// starting-room lists of roomRules.
constexpr std::string_view ROOM_23[] = {"You are in a warp."};
constexpr std::string_view ROOM_24[] = {
    "You are in a boneyard.",
    "Bones, most of them human, are piled high in every direction.",
    "Flies swarm over the ones that still have some flesh on them.",
};
constexpr std::string_view ROOM_25[] = {"You are on a rocky mountainside."};
constexpr std::string_view ROOM_26[] = {
    "You are in the dragon's sauna.",
    "The heat is almost too much to bear, the steam hides everything",
    "past your nose, and the air reeks of dragon sweat.",
};
constexpr std::string_view ROOM_27[] = {"You are standing on burning sands."};
constexpr std::string_view ROOM_28[] = {
    "You are in the dragon's horde where his treasures are stored.",
    "Skeletons and worse are strewn about to scare away thieves.",
    "They do a good job of it.",
};
constexpr std::string_view ROOM_29[] = {"You are in an open area."};
constexpr std::string_view ROOM_30[] = {"You are on a footpath beside an awful smelling lake."};
constexpr std::string_view ROOM_31[] = {"You are in a chasm at the edge of a hole."};
constexpr std::string_view ROOM_32[] = {"You are at the edge of a polluted spring."};
constexpr std::string_view ROOM_33[] = {
    "You are in a very muddy swamp.",
    "Hordes of mosquitoes bite you wherever they can find skin.",
    "The snakes and the alligators watching you from the mud",
    "do not look friendly either.",
};
constexpr std::string_view ROOM_34[] = {
    "You are in the tomb of the dragon's parents.",
    "Bouquets of human bones and black flowers lie on the graves.",
};
constexpr std::string_view ROOM_35[] = {"You are on top of a smoldering volcano."};
constexpr std::string_view ROOM_36[] = {
    "You are in the dragon's dental lab.",
    "The dragon collects teeth.  He pulls them from living victims,",
    "and he has never heard of a painkiller.",
};
constexpr std::string_view ROOM_37[] = {
    "You are in the dragon's target practice area.",
    "The dragon shuts people in here and hunts them for sport.",
    "Some he burns with fire, some he clubs and some he spears.",
    "The scorch marks on the walls are fresh, and the blood on the",
    "floor is still wet.  The dragon has been practicing lately.",
    "You would rather not be his next target.",
};
constexpr std::string_view ROOM_38[] = {"You are on an old lava flow."};
constexpr std::string_view ROOM_39[] = {
    "You are in an abandoned camp.",
    "The blood on the ground says not everyone got away in time.",
};
constexpr std::string_view ROOM_40[] = {"You are in a long hallway lined with skulls."};
constexpr std::string_view ROOM_41[] = {"You have stumbled into a warp."};
constexpr std::string_view ROOM_42[] = {
    "You are in the dragon's temple.",
    "The remains of a human sacrifice still smolder on the altar.",
    "Whatever the dragon worships must be very evil indeed.",
};
constexpr std::string_view ROOM_43[] = {"You are in a passageway decorated with skeletons."};
constexpr std::string_view ROOM_44[] = {
    "You are in the dragon's dungeon.",
    "The cells hold animals in every state of health, from lively",
    "to long dead.  In one cell lie three people who starved to",
    "death waiting for a rescue that never came.",
};
// The maze rooms have short texts. By the exit-vision test, room 45 leads north and west back into
// itself and room 47 leads up and down into itself, so a move can bring the same text again.
constexpr std::string_view ROOM_45[] = {"You are in a maze."};
constexpr std::string_view ROOM_46[] = {"You are in a twisty maze."};
constexpr std::string_view ROOM_47[] = {"You are in a labyrinth."};
constexpr std::string_view ROOM_48[] = {"You are at the bottom of a gorge."};
constexpr std::string_view ROOM_49[] = {"You are in a dark cavern.  It's hard to see anything."};
constexpr std::string_view ROOM_50[] = {
    "You are in the dragon's bedroom.",
    "The huge bed is built of human bones lashed together with dried",
    "muscle.  The mattress is sewn from human skin and filled with",
    "blood, and the blanket is woven from human hair.",
    "You suspect the dragon sleeps like a baby.",
};

// Entries are in room order: entry n - 1 is ROOM_n, and each C array becomes a span of its own
// length. With exactly fifty initializers, a ROOM_COUNT above 50 would leave the last entries as
// empty spans, and one below 50 would not compile. Example: roomText(37) reads entry 36, which is
// ROOM_37, six lines.
constexpr std::array<Lines, ROOM_COUNT> ROOM_TEXTS = {
    ROOM_1,  ROOM_2,  ROOM_3,  ROOM_4,  ROOM_5,  ROOM_6,  ROOM_7,  ROOM_8,  ROOM_9,  ROOM_10,
    ROOM_11, ROOM_12, ROOM_13, ROOM_14, ROOM_15, ROOM_16, ROOM_17, ROOM_18, ROOM_19, ROOM_20,
    ROOM_21, ROOM_22, ROOM_23, ROOM_24, ROOM_25, ROOM_26, ROOM_27, ROOM_28, ROOM_29, ROOM_30,
    ROOM_31, ROOM_32, ROOM_33, ROOM_34, ROOM_35, ROOM_36, ROOM_37, ROOM_38, ROOM_39, ROOM_40,
    ROOM_41, ROOM_42, ROOM_43, ROOM_44, ROOM_45, ROOM_46, ROOM_47, ROOM_48, ROOM_49, ROOM_50,
};

}  // namespace

std::span<const std::string_view> roomText(RoomId room) {
  // A room of 0 or 51 gives an empty span, so a caller gets no lines rather than reading outside
  // the array. describeRoom then writes only its closing line end.
  if (room < 1 || room > ROOM_COUNT) return {};
  return ROOM_TEXTS[room - 1];
}

void describeRoom(Console& console, RoomId room) {
  // The room's own lines come first and the extra endLine after them, so the description is set
  // apart from whatever the caller writes next, such as the exits or the objects here.
  writeLines(console, roomText(room));
  console.endLine();
}
