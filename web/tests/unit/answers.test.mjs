import assert from 'node:assert/strict';
import { test } from 'node:test';

import { hintOf, padRows, samePad } from '../../page/answers.js';

const way = (line, label) => ({ line, label, way: true });
const answer = (line, label) => ({ line, label, way: false });
const COMMANDS = [['I', 'Inventory'], ['G', 'Get'], ['T', 'Toss'], ['R', 'Repair'], ['L', 'Look'], ['H', 'Help'], ['Q', 'Quit']]
  .map(([line, label]) => answer(line, label));

// Each question as the game tells it, the pad's rows as [line, name], and the
// line under the field.
const QUESTIONS = [
  {
    question: { kind: 'command', answers: [way('N', 'North'), way('U', 'Up'), ...COMMANDS] },
    rows: [[['N', 'North'], ['U', 'Up']], COMMANDS.map((a) => [a.line, a.label])],
    hint: 'Type a letter: N north, U up, I inventory, G get, T toss, R repair, L look, H help, Q quit.',
  },
  {
    question: { kind: 'command', answers: COMMANDS },
    rows: [COMMANDS.map((a) => [a.line, a.label])],
    hint: 'Type a letter: I inventory, G get, T toss, R repair, L look, H help, Q quit.',
  },
  {
    question: { kind: 'yesNo', answers: [answer('Y', 'Yes'), answer('N', 'No')] },
    rows: [[['Y', 'Yes'], ['N', 'No']]],
    hint: 'Type a letter: Y yes, N no.',
  },
  {
    question: { kind: 'freeLine', answers: [answer('Y', 'Yes'), answer('N', 'No')] },
    rows: [[['Y', 'Yes'], ['N', 'No']]],
    hint: 'Type a letter: Y yes, N no, or anything else.',
  },
  {
    question: { kind: 'dragon', answers: [answer('A', 'Attack'), answer('R', 'Run'), answer('I', 'Ignore')] },
    rows: [[['A', 'Attack'], ['R', 'Run'], ['I', 'Ignore']]],
    hint: 'Type a letter: A attack, R run, I ignore.',
  },
  {
    question: { kind: 'runWay', answers: [way('S', 'South'), way('W', 'West')] },
    rows: [[['S', 'South'], ['W', 'West']]],
    hint: 'Type a letter: S south, W west.',
  },
  {
    question: { kind: 'weapon', answers: [answer('1', 'your bare hands.'), answer('2', 'the sword.')] },
    rows: [[['1', '1 your bare hands'], ['2', '2 the sword']]],
    hint: 'Type a number: 1 your bare hands, 2 the sword.',
  },
  {
    question: { kind: 'continue', answers: [answer('', 'Continue')] },
    rows: [[['', 'Continue']]],
    hint: 'Press Enter to continue.',
  },
];

test('the pad offers exactly what each question takes, and the line under the field names it', () => {
  for (const { question, rows, hint } of QUESTIONS) {
    const got = padRows(question);
    assert.deepEqual(got.map((row) => row.map((button) => [button.line, button.name])), rows, question.kind);
    for (const button of got.flat()) {
      assert.equal(button.way, question.answers.find((a) => a.line === button.line).way, `${question.kind} ${button.name}`);
    }
    assert.equal(hintOf(question), hint, question.kind);
  }
  assert.deepEqual(padRows(null), [], 'no question, no pad');
  assert.equal(hintOf(null), '');
});

test('a question that takes the same answers keeps the pad', () => {
  assert.equal(samePad(QUESTIONS[0].question, structuredClone(QUESTIONS[0].question)), true);
  assert.equal(samePad(QUESTIONS[0].question, QUESTIONS[1].question), false);
  assert.equal(samePad(QUESTIONS[2].question, QUESTIONS[3].question), true, 'yes and no, whatever the kind');
});
