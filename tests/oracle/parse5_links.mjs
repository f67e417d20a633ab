// Prints the link texts of each page named on the command line as parse5, a parser
// that follows the HTML standard's tree construction, builds its document: one line
// "page NAME", then one line a record, in document order, then "end". A record is a
// kind, the line of its element's start tag and a text (which may be empty):
//   url     a link taken as it is      sheet    the href of a stylesheet <link>
//   srcset  a srcset attribute         refresh  the content of a meta refresh
//   css     a style attribute          base     the first <base href>
//   piece   a text of a <style> element, with the line it starts on
//   style   the end of a <style> element's texts
//   anchor  an id, or the name of an <a>
// The caller splits srcset, refresh and CSS texts by its own rules. Texts are
// written in ASCII: blanks, controls, '%' and every byte from 0x7F up as %XX. Bytes
// that are not UTF-8 (and characters of U+F700 to U+F7FF) are handed to the parser
// as U+F700 plus the byte and come back as the bytes they were.
//   node parse5_links.mjs NODE_MODULES_DIR PAGE...

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [modules, ...pages] = process.argv.slice(2);
const { parse } = await import(pathToFileURL(join(modules, 'parse5', 'dist', 'index.js')).href);

const HTML = 'http://www.w3.org/1999/xhtml';
const SVG = 'http://www.w3.org/2000/svg';
const KEPT = 0xf700;

// The length of the valid UTF-8 sequence at `at`, or 0.
function sequenceLength(bytes, at) {
  const c = bytes[at];
  if (c < 0x80) return 1;
  let extra, min, code;
  if (c >= 0xc2 && c <= 0xdf) [extra, min, code] = [1, 0x80, c & 0x1f];
  else if (c >= 0xe0 && c <= 0xef) [extra, min, code] = [2, 0x800, c & 0x0f];
  else if (c >= 0xf0 && c <= 0xf4) [extra, min, code] = [3, 0x10000, c & 0x07];
  else return 0;
  if (at + extra >= bytes.length) return 0;
  for (let i = 1; i <= extra; ++i) {
    if ((bytes[at + i] & 0xc0) !== 0x80) return 0;
    code = (code << 6) | (bytes[at + i] & 0x3f);
  }
  if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return extra + 1;
}

function isKept(bytes, at) {
  return bytes[at] === 0xef && (bytes[at + 1] & 0xfc) === 0x9c;
}

function parserText(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; ) {
    const length = sequenceLength(bytes, at);
    if (length === 0 || (length === 3 && isKept(bytes, at))) {
      for (let i = 0; i < Math.max(length, 1); ++i) text += String.fromCharCode(KEPT + bytes[at++]);
      continue;
    }
    text += bytes.subarray(at, at + length).toString('utf8');
    at += length;
  }
  return text;
}

function fromParser(text) {
  const out = [];
  for (const ch of text) {
    const code = ch.codePointAt(0);
    if (code >= KEPT && code <= KEPT + 0xff) out.push(code - KEPT);
    else out.push(...Buffer.from(ch, 'utf8'));
  }
  return Buffer.from(out);
}

function escaped(text) {
  let out = '';
  for (const b of fromParser(text)) {
    out += b <= 0x20 || b === 0x25 || b >= 0x7f ? '%' + b.toString(16).padStart(2, '0') : String.fromCharCode(b);
  }
  return out;
}

// The attribute of that name as the page wrote it; with `prefix`, the attribute of
// foreign content that the parser gave that prefix (xlink:href is not href).
function attribute(element, name, prefix = undefined) {
  const found = element.attrs.find((a) => a.name === name && a.prefix === prefix);
  return found === undefined ? null : found.value;
}

// The href of an SVG <a> or <image>, or its xlink:href where it has none.
function svgHref(element) {
  const href = attribute(element, 'href');
  return href !== null ? href : attribute(element, 'href', 'xlink');
}

function isWord(text, word) {
  return text !== null && text.replace(/[A-Z]/g, (c) => c.toLowerCase()) === word;
}

function namesStylesheet(rel) {
  return rel !== null && rel.split(/[ \t\n\f\r]+/).some((word) => isWord(word, 'stylesheet'));
}

function putStyleText(element, put, lineOf) {
  for (const node of element.childNodes) {
    if (node.nodeName === '#text') put('piece', node.value, lineOf(node.sourceCodeLocation.startOffset));
  }
  put('style', '');
}

// The records of one element of HTML, by the table of link attributes.
function htmlRecords(element, put, state, lineOf) {
  const url = (name) => { const v = attribute(element, name); if (v !== null) put('url', v); };
  const source = (name) => { const v = attribute(element, name); if (v) put('url', v); };
  const srcset = () => { const v = attribute(element, 'srcset'); if (v !== null) put('srcset', v); };
  switch (element.tagName) {
    case 'a': case 'area': url('href'); break;
    case 'link': {
      const v = attribute(element, 'href');
      if (v) put(namesStylesheet(attribute(element, 'rel')) ? 'sheet' : 'url', v);
      break;
    }
    case 'img': case 'source': source('src'); srcset(); break;
    case 'script': case 'iframe': case 'frame': case 'embed': case 'audio': case 'track': source('src'); break;
    case 'video': source('src'); source('poster'); break;
    case 'object': source('data'); break;
    case 'input': if (isWord(attribute(element, 'type'), 'image')) source('src'); break;
    case 'meta':
      if (isWord(attribute(element, 'http-equiv'), 'refresh') && attribute(element, 'content') !== null) {
        put('refresh', attribute(element, 'content'));
      }
      break;
    case 'body': case 'table': case 'td': case 'th': source('background'); break;
    case 'base':
      if (!state.base && !state.inTemplate && attribute(element, 'href') !== null) {
        state.base = true;
        put('base', attribute(element, 'href'));
      }
      break;
  }
}

function elementRecords(element, put, state, lineOf) {
  if (element.namespaceURI === HTML) htmlRecords(element, put, state, lineOf);
  if (element.namespaceURI === SVG && element.tagName === 'a' && svgHref(element) !== null) {
    put('url', svgHref(element));
  }
  if (element.namespaceURI === SVG && element.tagName === 'image' && svgHref(element)) {
    put('url', svgHref(element));
  }
  // The style attribute comes before a <style> element's text in the page.
  if (attribute(element, 'style') !== null) put('css', attribute(element, 'style'));
  if ((element.namespaceURI === HTML || element.namespaceURI === SVG) && element.tagName === 'style') {
    putStyleText(element, put, lineOf);
  }
  if (state.inTemplate) return;
  if (attribute(element, 'id') !== null) put('anchor', attribute(element, 'id'));
  if (element.namespaceURI === HTML && element.tagName === 'a' && attribute(element, 'name') !== null) {
    put('anchor', attribute(element, 'name'));
  }
}

// The line of each place in `text`: parse5's own line numbers run one ahead after a
// '&' that ends a line, so they are counted here from its offsets, as the input
// stream counts them (CR LF and a lone CR end a line too).
function lineFinder(text) {
  const starts = [0];
  for (let i = 0; i < text.length; ++i) {
    const c = text.charCodeAt(i);
    if (c === 0x0a || (c === 0x0d && text.charCodeAt(i + 1) !== 0x0a)) starts.push(i + 1);
  }
  return (offset) => {
    let low = 0;
    let high = starts.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (starts[middle] <= offset) low = middle;
      else high = middle - 1;
    }
    return low + 1;
  };
}

// Visits the elements in document order without recursion. A copy that the tree
// builder made of a formatting element (it has no place in the page, or the place
// of the element it copies) is skipped. The content of a <template> is no part of
// the document: its links count, its ids and <base> do not.
function pageRecords(document, lineOf) {
  const lines = [];
  const state = { base: false, seen: new Set(), inTemplate: false };
  const pending = [[document, false]];
  while (pending.length > 0) {
    const [node, inTemplate] = pending.pop();
    if (node.tagName !== undefined) {
      const location = node.sourceCodeLocation;
      const copy = location === undefined || (location !== null && state.seen.has(location.startOffset));
      if (location) state.seen.add(location.startOffset);
      if (!copy) {
        // No place for an element the tree builder made itself: line 0, not known.
        const line = location ? lineOf(location.startOffset) : 0;
        const put = (kind, text, at = line) => lines.push(`${kind} ${at} ${escaped(text)}`);
        state.inTemplate = inTemplate;
        elementRecords(node, put, state, lineOf);
      }
    }
    const template = node.tagName === 'template' && node.namespaceURI === HTML;
    const inside = inTemplate || template;
    const children = template ? node.content.childNodes : node.childNodes || [];
    for (let i = children.length - 1; i >= 0; --i) pending.push([children[i], inside]);
  }
  return lines;
}

const out = [];
for (const page of pages) {
  const text = parserText(readFileSync(page));
  const document = parse(text, { sourceCodeLocationInfo: true, scriptingEnabled: false });
  out.push(`page ${page}`, ...pageRecords(document, lineFinder(text)), 'end');
}
process.stdout.write(out.join('\n') + '\n');
