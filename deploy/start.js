// Runs Parse Server for Quorvane. README.md lists what it takes from the environment.
import { mkdirSync } from 'node:fs';
import FilesAdapter from '@parse/fs-files-adapter';
import express from 'express';
import { createTransport } from 'nodemailer';
import { gate } from './gate.js';

const required = ['APP_ID', 'REST_API_KEY', 'MASTER_KEY', 'DATABASE_URL', 'DATA_DIR', 'PUBLIC_URL', 'SMTP_URL', 'MAIL_FROM'];
const { env } = process;
const missing = required.filter((name) => !env[name]);
if (missing.length > 0) {
  console.error(`The environment has no ${missing.join(', ')}.`);
  process.exit(1);
}
const { HOST = '127.0.0.1', PORT = '1337' } = env;

// The files adapter keeps its folder in the working directory.
mkdirSync(env.DATA_DIR, { recursive: true });
process.chdir(env.DATA_DIR);

// It logs to the console alone. Unless it knows that when it loads, it opens log files too.
env.PARSE_SERVER_LOGS_FOLDER = 'null';
const { ParseServer } = await import('parse-server');

const transport = createTransport(env.SMTP_URL, { from: env.MAIL_FROM });
const server = new ParseServer({
  appName: 'Quorvane',
  appId: env.APP_ID,
  restAPIKey: env.REST_API_KEY,
  masterKey: env.MASTER_KEY,
  databaseURI: env.DATABASE_URL,
  serverURL: `http://127.0.0.1:${PORT}/1`,
  publicServerURL: `${env.PUBLIC_URL.replace(/\/$/, '')}/1`,
  // The app logs in once and keeps its token.
  expireInactiveSessions: false,

  // The directory lists every member, mail makes a class for each, and photos are sent without a session.
  enforcePrivateUsers: false,
  allowClientClassCreation: true,
  allowCustomObjectId: true,
  fileUpload: { enableForPublic: true },
  filesAdapter: new FilesAdapter(),

  emailAdapter: {
    // Parse Server does not wait for the mail, so a failure left to it would end the process.
    sendMail: ({ to, subject, text }) =>
      transport.sendMail({ to, subject, text }).catch((error) => console.error(`A mail was not sent: ${error.message}`)),
  },
});
await server.start();

express()
  .disable('x-powered-by')
  .use('/1', gate({ appId: env.APP_ID, restKey: env.REST_API_KEY }), server.app)
  .listen(Number(PORT), HOST, (error) => {
    if (error) throw error;
    console.log(`Listening on http://${HOST}:${PORT}`);
  });
