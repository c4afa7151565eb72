// PNG files for the tests, read and written here with node's zlib, apart
// from the libpng that the site and tilekit use: the chunks with their CRCs
// checked, the palette and its alphas, the text chunks, and the pixels of an
// 8-bit indexed or RGBA image after undoing the row filters.
import assert from 'node:assert/strict';
import zlib from 'node:zlib';

const SIGNATURE = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// { width, height, colourType, plte: [[r, g, b]...], trns: [alpha...],
//   texts: {key: text}, pixels: Buffer (one byte per pixel, or four) }
export function decodePng(bytes) {
  assert.ok(bytes.subarray(0, 8).equals(SIGNATURE), 'not a PNG signature');
  const png = { plte: [], trns: [], texts: {}, chunks: [] };
  const idat = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    assert.equal(bytes.readUInt32BE(at + 8 + length), crc32(bytes.subarray(at + 4, at + 8 + length)), `CRC of ${type}`);
    png.chunks.push(type);
    if (type === 'IHDR') {
      png.width = data.readUInt32BE(0);
      png.height = data.readUInt32BE(4);
      png.depth = data[8];
      png.colourType = data[9];
      png.interlace = data[12];
    } else if (type === 'PLTE') {
      for (let i = 0; i < length; i += 3) png.plte.push([data[i], data[i + 1], data[i + 2]]);
    } else if (type === 'tRNS') {
      png.trns = [...data];
    } else if (type === 'tEXt') {
      const zero = data.indexOf(0);
      png.texts[data.toString('latin1', 0, zero)] = data.toString('latin1', zero + 1);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
    if (type === 'IEND') break;
  }
  assert.equal(png.depth, 8, 'only 8-bit images are read here');
  assert.equal(png.interlace, 0, 'only images without interlacing are read here');
  const channels = { 3: 1, 6: 4, 2: 3, 0: 1 }[png.colourType];
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = png.width * channels;
  assert.equal(raw.length, png.height * (stride + 1), 'the image data has the size of the image');
  const pixels = Buffer.alloc(png.height * stride);
  for (let y = 0; y < png.height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const predicted = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      assert.ok(predicted !== undefined, `row filter ${filter}`);
      pixels[y * stride + x] = (v + predicted) & 0xff;
    }
  }
  png.pixels = pixels;
  return png;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])));
  return Buffer.concat([head, data, crc]);
}

// An 8-bit RGBA PNG of width x height from rgba(x, y) -> [r, g, b, a].
export function encodeRgbaPng(width, height, rgba) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  const raw = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) Buffer.from(rgba(x, y)).copy(raw, y * (width * 4 + 1) + 1 + x * 4);
  return Buffer.concat([SIGNATURE, chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// An 8-bit palette PNG of width x height: plte [[r, g, b]...], index(x, y).
export function encodeIndexedPng(width, height, plte, index) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 3;
  const raw = Buffer.alloc(height * (width + 1));
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) raw[y * (width + 1) + 1 + x] = index(x, y);
  return Buffer.concat([SIGNATURE, chunk('IHDR', ihdr), chunk('PLTE', Buffer.from(plte.flat())),
                        chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}
