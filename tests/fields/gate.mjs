// Checks the gate of the real backend against the cases that the app and the local services are held to too,
// as cases.json says. Prints each case that goes otherwise, and ends with status 1 if there is one.
import { readFileSync } from 'node:fs';
import { encodedSize, fits, tables } from '../../deploy/fields.js';

const cases = JSON.parse(readFileSync(new URL('cases.json', import.meta.url)));
const faults = [];
const expect = (isAsExpected, what) => isAsExpected || faults.push(what);

// Every text rule of a table, with the names that lead to it.
function* textRules(rules, path = []) {
  for (const [name, rule] of Object.entries(rules)) {
    if (typeof rule === 'number') yield [[...path, name], rule];
    else if (typeof rule === 'object') yield* textRules(rule, [...path, name]);
  }
}

const textOfBytes = (character, bytes) =>
  character.text.repeat(Math.floor(bytes / character.bytes)) + 'x'.repeat(bytes % character.bytes);
const placedAt = (path, text) => path.reduceRight((value, name) => ({ [name]: value }), text);
const named = (text) => JSON.stringify(text.length > 12 ? text.slice(0, 12) + '...' : text);

let tried = 0;
for (const character of cases.characters) {
  expect(encodedSize(character.text) === character.bytes, `${named(character.text)} takes ${character.bytes}`);
  for (const [table, rules] of Object.entries(tables)) {
    for (const [path, most] of textRules(rules)) {
      for (const bytes of [most - 1, most, most + 1]) {
        const text = textOfBytes(character, bytes);
        const isFit = (character.fits ?? true) && bytes <= most;
        const where = `${named(text)} of ${bytes} bytes in ${table} ${path.join('.')}`;
        expect(encodedSize(text) === bytes, `${where} is measured as ${encodedSize(text)}`);
        expect(fits(placedAt(path, text), rules) === isFit, `${where} ${isFit ? 'fits' : 'does not fit'}`);
        ++tried;
      }
    }
  }
}
for (const { text, bytes } of cases.texts) expect(encodedSize(text) === bytes, `${named(text)} takes ${bytes}`);

for (const fault of faults) console.error(`The gate goes otherwise than the cases: ${fault}`);
console.log(`${tried} texts tried in the fields; ${faults.length} checks went otherwise than the cases`);
process.exit(faults.length > 0 ? 1 : 0);
