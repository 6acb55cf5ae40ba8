// The code that a phone's camera reads a link from. It is drawn by lean-qr's
// smallest build, kept in web/vendor/ as npm publishes it (a unit test holds
// the copy to the pinned package), so that the page builds without npm.

import { correction, generate } from '../vendor/lean-qr-nano.mjs';

// The most modules a side that a camera at arm's length reads off a screen
// without fuss: version 25, 996 characters of a link at correction M.
export const LARGEST_CODE = 117;
// lean-qr's error code for data that no version of the code can hold.
const TOO_LONG_FOR_ANY_CODE = 4;

// The code for a link, { size, get(x, y) }, or null for a link too long for
// a code a camera reads with ease.
export function linkCode(href) {
  let code = null;
  try {
    code = generate(href, { minCorrectionLevel: correction.M });
  } catch (error) {
    if (error.code === TOO_LONG_FOR_ANY_CODE) return null;
    throw error;
  }
  return code.size <= LARGEST_CODE ? code : null;
}
