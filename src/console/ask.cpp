/*
 * Fills in the shared question loop. complain writes a refused answer's complaint, with its bell
 * before or after the text and an optional second line. askForLetter reads one upper-cased letter
 * until it is among those accepted.
 */
#include "console/ask.hpp"

void complain(Console& console, const Complaint& complaint) {
  if (complaint.bell == BellPlace::BEFORE_TEXT) console.writeChar(BELL);
  console.write(complaint.text);
  if (complaint.bell == BellPlace::AFTER_TEXT) console.writeChar(BELL);
  console.endLine();
  if (!complaint.secondLine.empty()) {
    console.write(complaint.secondLine);
    console.endLine();
  }
}

char askForLetter(Console& console, std::string_view text, std::string_view letters,
                  const Complaint& complaint, const Question& question) {
  return askUntilTaken(
      console, question, [&] { console.write(text); },
      [&] { return upperCase(console.readChar()); },
      [&](char letter) {
        return letters.find(letter) == std::string_view::npos ? &complaint : nullptr;
      });
}

bool askYesNo(Console& console, std::string_view question, const Complaint& complaint) {
  // An empty line reads as END_OF_LINE_CHAR, which is not in "YN", so it draws the complaint; a
  // typed y becomes Y through upperCase.
  return askForLetter(console, question, "YN", complaint, {QuestionKind::YES_NO}) == 'Y';
}
