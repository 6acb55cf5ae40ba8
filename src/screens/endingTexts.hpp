#pragma once

#include <span>
#include <string_view>

// The seventeen ways a homecoming can turn out, and the words for each.

enum class Ending {
  BELOVED_KING,
  WARY_KING,
  SHORT_REIGNING_KING,
  DEPOSED_KING,
  BETRAYED_KING,
  CAPTURED_KING,
  MILITARY_ADVISOR,
  ADVICE_COLUMNIST,
  SOLDIER,
  RICH_VICTIM,
  TRACK_STAR,
  REPAIR_SHOP,
  DRAGON_SLAYER_HERO,
  FERRYMAN,
  MAGICIAN,
  PETTY_THIEF,
  COWARDS_EXILE,
};

inline constexpr int ENDING_COUNT = 17;

// The fact that picks between an ending's two variants.
enum class VariantBy {
  NOTHING,         // one text for every homecoming
  DRAGON_ALIVE,    // the dragon still lives
  SCEPTER_OF_WAR,  // the repaired scepter is carried
};

// An ending is its opening followed by one variant: ifTrue when the fact
// named by variantBy holds, ifFalse when it does not. Either may be empty.
// Every line is at most 63 characters.
struct EndingText {
  std::string_view name;
  std::span<const std::string_view> opening;
  VariantBy variantBy = VariantBy::NOTHING;
  std::span<const std::string_view> ifTrue{};
  std::span<const std::string_view> ifFalse{};
};

const EndingText& endingText(Ending ending);
