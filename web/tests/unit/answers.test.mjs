import assert from 'node:assert/strict';
import { test } from 'node:test';

import { hintOf, padRows, samePad } from '../../page/answers.js';

const way = (line, label) => ({ line, label, way: true });
const answer = (line, label) => ({ line, label, way: false });
const COMMANDS = [['I', 'Inventory'], ['G', 'Get'], ['T', 'Toss'], ['R', 'Repair'], ['L', 'Look'], ['H', 'Help'], ['Q', 'Quit']]
  .map(([line, label]) => answer(line, label));

// Each question as the game tells it (its hint and labels are the game's),
// and the pad's rows as [line, name].
const QUESTIONS = [
  {
    question: { kind: 'command', hint: 'Type a letter: N north, U up, ...', answers: [way('N', 'North'), way('U', 'Up'), ...COMMANDS] },
    rows: [[['N', 'North'], ['U', 'Up']], COMMANDS.map((a) => [a.line, a.label])],
  },
  {
    question: { kind: 'command', hint: 'Type a letter: I inventory, ...', answers: COMMANDS },
    rows: [COMMANDS.map((a) => [a.line, a.label])],
  },
  {
    question: { kind: 'yesNo', hint: 'Type a letter: Y yes, N no.', answers: [answer('Y', 'Yes'), answer('N', 'No')] },
    rows: [[['Y', 'Yes'], ['N', 'No']]],
  },
  {
    question: { kind: 'freeLine', hint: 'Type a letter: Y yes, N no, or anything else.', answers: [answer('Y', 'Yes'), answer('N', 'No')] },
    rows: [[['Y', 'Yes'], ['N', 'No']]],
  },
  {
    question: { kind: 'runWay', hint: 'Type a letter: S south, W west.', answers: [way('S', 'South'), way('W', 'West')] },
    rows: [[['S', 'South'], ['W', 'West']]],
  },
  {
    question: { kind: 'continue', hint: 'Press Enter to continue.', answers: [answer('', 'Continue')] },
    rows: [[['', 'Continue']]],
  },
];

test('the pad offers exactly what each question takes, ways apart, and the field names it', () => {
  for (const { question, rows } of QUESTIONS) {
    const got = padRows(question);
    assert.deepEqual(got.map((row) => row.map((button) => [button.line, button.name])), rows, question.kind);
    for (const button of got.flat()) {
      assert.equal(button.way, question.answers.find((a) => a.line === button.line).way, `${question.kind} ${button.name}`);
    }
    assert.equal(hintOf(question), question.hint, question.kind);
  }
  assert.deepEqual(padRows(null), [], 'no question, no pad');
  assert.equal(hintOf(null), '');
});

test('a question that takes the same answers keeps the pad', () => {
  assert.equal(samePad(QUESTIONS[0].question, structuredClone(QUESTIONS[0].question)), true);
  assert.equal(samePad(QUESTIONS[0].question, QUESTIONS[1].question), false);
  assert.equal(samePad(QUESTIONS[2].question, QUESTIONS[3].question), true, 'yes and no, whatever the kind');
});
