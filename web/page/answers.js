// What the page makes of the question the game is asking: the buttons of the
// pad and the short line under the field that names what to type. The game
// tells the page what each question takes ({ kind, answers }); nothing here
// reads the question's words.

// The pad's rows: the ways out first, apart from the other answers. Each
// button sends exactly its line; its name is the answer's label, a weapon's
// led by its number as the menu shows it.
export function padRows(question) {
  if (!question) return [];
  const button = (answer) => ({ line: answer.line, name: buttonName(question.kind, answer), way: answer.way === true });
  const ways = question.answers.filter((answer) => answer.way).map(button);
  const others = question.answers.filter((answer) => !answer.way).map(button);
  return [ways, others].filter((row) => row.length > 0);
}

function buttonName(kind, answer) {
  const label = answer.label.replace(/\.$/, '');
  return kind === 'weapon' ? `${answer.line} ${label}` : label;
}

// The line under the field: what to type for each answer.
export function hintOf(question) {
  if (!question || question.answers.length === 0) return '';
  if (question.kind === 'continue') return 'Press Enter to continue.';
  const what = question.kind === 'weapon' ? 'a number' : 'a letter';
  const choices = question.answers.map((answer) => `${answer.line} ${answer.label.replace(/\.$/, '').toLowerCase()}`);
  const free = question.kind === 'freeLine' ? ', or anything else' : '';
  return `Type ${what}: ${choices.join(', ')}${free}.`;
}

// Two questions that take the same answers keep the same pad.
export function samePad(a, b) {
  return JSON.stringify(padRows(a)) === JSON.stringify(padRows(b));
}
