// What stands in front of Parse Server. Whoever has the app has its keys, so only the requests that the app
// makes get through. services/backend.cpp refuses the same.
import { randomInt } from 'node:crypto';
import express from 'express';
import { fits, tables } from './fields.js';

const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
const idLength = 10;
const defaultPageSize = 100;
const maxPageSize = 1000;

function refuse(request, response) {
  response.status(403).json({ code: 119, error: 'This request is not allowed.' });
}

// A member's mail class is named by the member's id, and a class name must begin with a letter.
function newMemberId() {
  const pick = (characters) => characters[randomInt(characters.length)];
  return pick(letters) + Array.from({ length: idLength - 1 }, () => pick(letters + '0123456789')).join('');
}

// Lets a request through if what it says fits a table: the query of a GET, and the body of any other. Parse Server
// also takes a query from the body of a GET, so that body is dropped.
function only(table) {
  return (request, response, next) => {
    const isGet = request.method === 'GET';
    request.body = isGet ? {} : (request.body ?? {});
    const isAllowed = isGet ? fits(request.query, table) : fits(request.query, {}) && fits(request.body, table);
    return isAllowed ? next() : refuse(request, response);
  };
}

// This goes by the decoded name, since a path can spell it in many ways.
function onlyNewObject(request, response, next) {
  return only(request.params.className === 'MailBox' ? tables.mailBox : tables.mail)(request, response, next);
}

// Names with an underscore are those of Parse Server's own tables and of PostgreSQL's.
function isOpenTo(method, className) {
  return (
    !className.includes('_') &&
    (className !== 'FlagUser' || method === 'POST') &&
    (className !== 'MailBox' || method !== 'PUT')
  );
}

// Without an order PostgreSQL moves a record when it is updated. The mail is listed from the newest, so that the
// newest message is never the one past the end of a page; anything else is listed from the oldest.
function page(request, response, next) {
  const limit = /^\d{1,9}$/.test(request.query.limit) ? Number(request.query.limit) : defaultPageSize;
  const order = request.query.order === '-createdAt' ? '-createdAt' : 'createdAt';
  request.url = `${request.path}?order=${order}&limit=${Math.min(limit, maxPageSize)}`;
  next();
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
    isOpenTo(request.method, name) ? next() : refuse(request, response),
  );
  router.all('/users/me', refuse);
  router.post('/files/photo.jpg', only(tables.nothing), pass);
  router.post('/users', json, only(tables.signUp), giveMemberId, pass);
  router.get('/login', json, only(tables.logIn), pass);
  router.get(['/users', '/classes/:className'], json, only(tables.listing), page, pass);
  router.get(['/users/:id', '/classes/:className/:id'], json, only(tables.nothing), pass);
  router.put('/users/:id', json, only(tables.profile), pass);
  router.post('/requestPasswordReset', json, only(tables.passwordReset), pass);
  router.post('/classes/:className', json, onlyNewObject, pass);
  router.put('/classes/:className/:id', json, only(tables.markRead), pass);
  router.use(refuse);

  router.use((error, request, response, next) =>
    response.status(error.status ?? 400).json({ error: 'The request is malformed or too large.' }),
  );
  return router;
}
