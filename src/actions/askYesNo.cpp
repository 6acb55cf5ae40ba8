#include "actions/askYesNo.hpp"

bool askYesNo(Console& console, std::string_view question, const Complaint& complaint) {
  for (;;) {
    console.write(question);
    const char answer = upperCase(console.readChar());
    if (answer == 'Y') return true;
    if (answer == 'N') return false;
    // Repeats a yes-or-no question, complaining with a bell before or after the text, until the
    // answer's first letter is Y or N.
    if (complaint.bell == BellPlace::BEFORE_TEXT) console.writeChar(BELL);
    console.write(complaint.text);
    if (complaint.bell == BellPlace::AFTER_TEXT) console.writeChar(BELL);
    console.endLine();
  }
}
