// What stands in front of Parse Server. Whoever has the app has its keys, so only the requests that the app
// makes get through. services/backend.cpp refuses the same.
import { randomInt } from 'node:crypto';
import express from 'express';

const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
const idLength = 10;
const defaultPageSize = 100;
const maxPageSize = 1000;
const reservedFields = 'objectId createdAt updatedAt className length ACL authData emailVerified sessionToken'.split(' ');
const credentials = ['username', 'email', 'password'];

function refuse(request, response) {
  response.status(403).json({ code: 119, error: 'This request is not allowed.' });
}

// A member's mail class is named by the member's id, and a class name must begin with a letter.
function newMemberId() {
  const pick = (characters) => characters[randomInt(characters.length)];
  return pick(letters) + Array.from({ length: idLength - 1 }, () => pick(letters + '0123456789')).join('');
}

// Whether a value is made only of what the app sends: texts, numbers, booleans and objects of those.
// Operators, pointers and method overrides all hide behind names that begin with an underscore.
function isPlain(value) {
  if (typeof value !== 'object') return !String(value).includes('\0');
  if (value === null || Array.isArray(value)) return false;
  return Object.entries(value).every(([name, inner]) => /^[A-Za-z]\w*$/.test(name) && isPlain(inner));
}

// Lets a request through whose query has none but these names. Parse Server also takes a query from the body
// of a GET, so that body is dropped.
function only(...names) {
  return (request, response, next) => {
    const body = request.method === 'GET' ? {} : (request.body ?? {});
    const isAllowed =
      Object.keys(request.query).every((name) => names.includes(name)) &&
      isPlain(body) &&
      !reservedFields.some((name) => name in body);
    if (!isAllowed) return refuse(request, response);
    request.body = body;
    next();
  };
}

// Without an order PostgreSQL moves a record when it is updated.
function pageOldestFirst(request, response, next) {
  const limit = /^\d{1,9}$/.test(request.query.limit) ? Number(request.query.limit) : defaultPageSize;
  request.url = `${request.path}?order=createdAt&limit=${Math.min(limit, maxPageSize)}`;
  next();
}

function keepCredentials(request, response, next) {
  return credentials.some((name) => name in request.body) ? refuse(request, response) : next();
}

function giveMemberId(request, response, next) {
  request.body.objectId = newMemberId();
  next();
}

export function gate({ appId, restKey }) {
  const router = express.Router({ caseSensitive: true, strict: true });
  const pass = (request, response, next) => next('router');
  const json = express.json({ type: () => true, limit: '1mb' });
  const hasKeys = (request, response, next) =>
    request.get('X-Parse-Application-Id') === appId && request.get('X-Parse-REST-API-Key') === restKey
      ? next()
      : response.status(403).json({ error: 'unauthorized' });

  // Photos, and the pages that the link in a password reset mail leads to.
  router.get(`/files/${appId}/:name`, pass);
  router.get(['/apps/choose_password', `/apps/${appId}/request_password_reset`], pass);
  router.post(`/apps/${appId}/request_password_reset`, pass);

  router.use(hasKeys);
  router.param('className', (request, response, next, name) =>
    name.startsWith('_') || (name === 'FlagUser' && request.method !== 'POST')
      ? refuse(request, response)
      : next(),
  );
  router.all('/users/me', refuse);
  router.post('/files/photo.jpg', only(), pass);
  router.post('/users', json, only(), giveMemberId, pass);
  router.get('/login', json, only('username', 'password', 'deviceID'), pass);
  router.get(['/users', '/classes/:className'], json, only('limit'), pageOldestFirst, pass);
  router.get(['/users/:id', '/classes/:className/:id'], json, only(), pass);
  router.put('/users/:id', json, only(), keepCredentials, pass);
  router.put('/classes/:className/:id', json, only(), pass);
  router.post(['/classes/:className', '/requestPasswordReset'], json, only(), pass);
  router.use(refuse);

  router.use((error, request, response, next) =>
    response.status(error.status ?? 400).json({ error: 'The request is malformed or too large.' }),
  );
  return router;
}
