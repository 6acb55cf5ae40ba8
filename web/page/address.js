// The page's address and what it asks for (a seed, as the command line's
// --seed), and the ids and seeds the page draws.

import { seedOf } from './game.js';

// A bad seed is quoted up to this many characters.
const QUOTED_SEED_LENGTH = 24;

// The seed that the address asks for, read as the command line reads
// --seed: the last one counts, and one that is no seed refuses them all.
export function seedFromAddress(instance, notice) {
  const texts = new URLSearchParams(location.search).getAll('seed');
  const seeds = texts.map((text) => seedOf(instance, text));
  const bad = seeds.indexOf(null);
  if (bad !== -1) {
    const text = texts[bad];
    const quoted = text.length > QUOTED_SEED_LENGTH ? `${text.slice(0, QUOTED_SEED_LENGTH)}…` : text;
    notice(`The seed in the address, "${quoted}", is not a whole number from 0 to 4294967295, ` +
      'so this game has a seed of its own.');
    return null;
  }
  return seeds.at(-1) ?? null;
}

export function setAddressSeed(seed) {
  const address = new URL(location.href);
  const had = address.search;
  address.searchParams.delete('seed');
  if (seed !== null) address.searchParams.set('seed', String(seed));
  if (address.search !== had) history.replaceState(null, '', address);
}

export function linkToSeed(seed) {
  const address = new URL(location.href);
  address.hash = '';
  address.search = '';
  address.searchParams.set('seed', String(seed));
  return address.href;
}

export function randomSeed() {
  return crypto.getRandomValues(new Uint32Array(1))[0];
}

// A run's id. Only a secure page has crypto.randomUUID; any page has the
// random values it is made of.
export function newId() {
  if (crypto.randomUUID) return crypto.randomUUID();
  const hex = [...crypto.getRandomValues(new Uint8Array(16))].map((byte) => byte.toString(16).padStart(2, '0'));
  return hex.join('');
}
