// What the page makes of the question the game is asking: the buttons of the
// pad and the short line under the field that names what to type. The game
// tells the page what each question takes ({ kind, hint, answers }), each
// answer named as its button shows it; nothing here reads the question's
// words or names an answer anew.

// The pad's rows: the ways out first, apart from the other answers. Each
// button sends exactly its line.
export function padRows(question) {
  if (!question) return [];
  const button = (answer) => ({ line: answer.line, name: answer.label, way: answer.way === true });
  const ways = question.answers.filter((answer) => answer.way).map(button);
  const others = question.answers.filter((answer) => !answer.way).map(button);
  return [ways, others].filter((row) => row.length > 0);
}

// The line under the field: what to type for each answer.
export function hintOf(question) {
  return question?.hint ?? '';
}

// Two questions that take the same answers keep the same pad.
export function samePad(a, b) {
  return JSON.stringify(padRows(a)) === JSON.stringify(padRows(b));
}
