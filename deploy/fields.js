// What each request may hold, as fields.json says, and whether a value is that. README.md says how to read the
// tables. The app and the local services measure texts as this does.
import { readFileSync } from 'node:fs';

export const tables = JSON.parse(readFileSync(new URL('fields.json', import.meta.url)));

// The bytes that a text takes as JSON in UTF-8, escapes included and quotes not.
export function encodedSize(text) {
  return Buffer.byteLength(JSON.stringify(text)) - 2;
}

// Whether a value is what a rule of fields.json allows.
export function fits(value, rule) {
  if (typeof rule === 'boolean') return value === rule;
  // PostgreSQL has no text with a null character.
  if (typeof rule === 'number') return typeof value === 'string' && !value.includes('\0') && encodedSize(value) <= rule;
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  return Object.entries(value).every(([name, inner]) => Object.hasOwn(rule, name) && fits(inner, rule[name]));
}
