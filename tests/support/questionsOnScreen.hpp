#pragma once

#include <ostream>
#include <set>

#include "console/question.hpp"
#include "support/recordingConsole.hpp"

// Each read of the recorded run was told one question, of the kind its text
// asks, with the ways that the last "You may go:" line named and the labels
// of the weapon menu just shown; and the console saw no fault. Adds the kinds
// of question met to kindsMet.
void expectQuestionsAgreeWithTheScreen(const RecordingConsole& console,
                                       std::set<QuestionKind>& kindsMet);

// For GoogleTest's messages.
void PrintTo(QuestionKind kind, std::ostream* out);
