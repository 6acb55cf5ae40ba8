// The links to watch a game that earlier pages made, which still open (links
// are made now as runLink.js says): the seed and the typed lines in the
// address's fragment. A run replays exactly from its seed and lines, so they
// are the whole game; they are packed into bytes and written in base64url
// (which runLink.js reads before it hands the bytes here):
//
//   the link's format (1 byte), the game's version (a byte of its length,
//   then ASCII), the seed (4 bytes, big-endian), the number of lines, each
//   line, and a check of all the bytes before it (2 bytes)
//
// A line of one printable ASCII character (most answers: "n", "y", "2") is
// that character's byte; any other line is a 0 byte, its length in bytes
// and its UTF-8. Numbers past a byte are LEB128: seven bits a byte, low
// first. A link of another format, or of another version of the game (whose
// replay would be another game), is refused, as is a damaged one: the
// number of lines and the check catch a link cut short or mistyped.
//
// The page fetches this module only when such a link is opened: it imports
// nothing, so that it stays out of the page's own script.

const LINK_FORMAT = 1;
const LONGEST_VERSION = 32;
const LONG_LINE = 0;
const FIRST_PRINTABLE = 0x20;
const LAST_PRINTABLE = 0x7e;

// The bytes of a game, which base64url makes the text that follows
// '#watch='. The page makes these no more; tests make them to hold that
// they still open.
export function encodeWatchBytes({ version, seed, lines }) {
  const bytes = [LINK_FORMAT, version.length, ...asciiBytes(version), ...seedBytes(seed)];
  pushNumber(bytes, lines.length);
  const utf8 = new TextEncoder();
  for (const line of lines) {
    const code = line.length === 1 ? line.charCodeAt(0) : -1;
    if (code >= FIRST_PRINTABLE && code <= LAST_PRINTABLE) {
      bytes.push(code);
      continue;
    }
    const encoded = utf8.encode(line);
    bytes.push(LONG_LINE);
    pushNumber(bytes, encoded.length);
    for (const byte of encoded) bytes.push(byte);
  }
  bytes.push(...checkBytes(bytes));
  return Uint8Array.from(bytes);
}

// The game that a fragment's bytes hold, { version, seed, lines }, or
// { problem }: 'damaged' or 'another format'.
export function decodeWatchBytes(bytes) {
  if (bytes.length < 1) return { problem: 'damaged' };
  if (bytes[0] !== LINK_FORMAT) return { problem: 'another format' };
  if (bytes.length < 3) return { problem: 'damaged' };
  const body = bytes.subarray(0, bytes.length - 2);
  const [high, low] = checkBytes(body);
  if (bytes[bytes.length - 2] !== high || bytes[bytes.length - 1] !== low) return { problem: 'damaged' };
  try {
    return readGame(new Reader(body));
  } catch (error) {
    if (error instanceof RangeError) return { problem: 'damaged' };
    throw error;
  }
}

function readGame(reader) {
  reader.byte(); // the format, checked already
  const versionLength = reader.byte();
  if (versionLength === 0 || versionLength > LONGEST_VERSION) throw new RangeError('no version');
  const version = String.fromCharCode(...reader.bytes(versionLength));
  if (!/^[\x21-\x7e]+$/.test(version)) throw new RangeError('no version');
  const seed = reader.bytes(4).reduce((sum, byte) => sum * 256 + byte, 0);
  const count = reader.number();
  const lines = [];
  const utf8 = new TextDecoder('utf-8', { fatal: true });
  for (let i = 0; i < count; i += 1) {
    const tag = reader.byte();
    if (tag >= FIRST_PRINTABLE && tag <= LAST_PRINTABLE) {
      lines.push(String.fromCharCode(tag));
    } else if (tag === LONG_LINE) {
      try {
        lines.push(utf8.decode(reader.bytes(reader.number())));
      } catch (error) {
        if (error instanceof TypeError) throw new RangeError('no UTF-8');
        throw error;
      }
    } else {
      throw new RangeError('no line');
    }
  }
  if (!reader.atEnd()) throw new RangeError('more than its lines');
  return { version, seed, lines };
}

class Reader {
  constructor(bytes) {
    this.data = bytes;
    this.at = 0;
  }

  byte() {
    if (this.at >= this.data.length) throw new RangeError('cut short');
    return this.data[this.at++];
  }

  bytes(count) {
    if (count > this.data.length - this.at) throw new RangeError('cut short');
    this.at += count;
    return this.data.subarray(this.at - count, this.at);
  }

  // No count or length in a link comes near 2^28: four bytes at most.
  number() {
    let value = 0;
    for (let shift = 0; shift < 28; shift += 7) {
      const byte = this.byte();
      value += (byte & 0x7f) * 2 ** shift;
      if (byte < 0x80) return value;
    }
    throw new RangeError('number too long');
  }

  atEnd() {
    return this.at === this.data.length;
  }
}

function pushNumber(bytes, value) {
  let rest = value;
  while (rest >= 0x80) {
    bytes.push((rest & 0x7f) | 0x80);
    rest = Math.floor(rest / 0x80);
  }
  bytes.push(rest);
}

function asciiBytes(text) {
  return [...text].map((c) => c.charCodeAt(0));
}

function seedBytes(seed) {
  return [seed >>> 24, (seed >>> 16) & 0xff, (seed >>> 8) & 0xff, seed & 0xff];
}

// Fletcher's check of 16 bits: a changed, lost or swapped byte changes it.
function checkBytes(bytes) {
  let low = 0;
  let high = 0;
  for (const byte of bytes) {
    low = (low + byte) % 255;
    high = (high + low) % 255;
  }
  return [high, low];
}
