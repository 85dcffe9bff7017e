// tavrel-server driven by the protocol's official JavaScript client, as a third party would use it:
// auth, table reads and writes, row-level security, realtime and the functions. Every check
// compares with what the client reports; any failure is listed and the exit status is 1.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const { createClient } = require('@supabase/supabase-js');
const WebSocket = require('ws');

const info = JSON.parse(fs.readFileSync(process.env.TAVREL_TEST_SERVER_INFO, 'utf8'));
// The server that confirms sign-ups at once, so a sign-up comes with a session.
const serverUrl = info.autoconfirm_url;
const publishableKey = info.publishable_key;

const failures = [];
let checks = 0;

function check(name, ok, got) {
  checks += 1;
  if (!ok) failures.push(got === undefined ? name : `${name}; got ${JSON.stringify(got)}`);
}

function same(name, got, expected) {
  check(`${name}: expected ${JSON.stringify(expected)}`, JSON.stringify(got) === JSON.stringify(expected), got);
}

// A query result that must have succeeded; the data, or null after recording the error.
function ok(name, result) {
  check(`${name} succeeds`, !result.error, result.error);
  return result.error ? null : result.data;
}

function failsWith(name, result, status, code) {
  check(`${name} fails with ${status} ${code}`,
    result.error && result.status === status && result.error.code === code,
    { status: result.status, error: result.error, data: result.data });
}

function newClient() {
  return createClient(serverUrl, publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    // Node before 22 has no WebSocket of its own.
    realtime: { transport: WebSocket },
  });
}

function titles(rows) {
  return (rows || []).map((r) => r.title);
}

function within(ms, promise, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: nothing within ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

async function signUpAndIn(label) {
  const client = newClient();
  const email = `js-${label}-${crypto.randomUUID()}@example.com`;
  const password = 'a long enough password 1';
  const signUp = await client.auth.signUp({ email, password });
  check(`${label}: sign-up succeeds with a session`, !signUp.error && signUp.data.session, signUp.error);
  const userId = signUp.data.user ? signUp.data.user.id : '';
  await client.auth.signOut();

  const wrong = await client.auth.signInWithPassword({ email, password: 'not the password' });
  check(`${label}: sign-in with a wrong password fails`, wrong.error && !wrong.data.session, wrong.data);
  const signIn = await client.auth.signInWithPassword({ email, password });
  check(`${label}: sign-in succeeds`, !signIn.error && signIn.data.session, signIn.error);
  same(`${label}: sign-in is the signed-up user`, signIn.data.user && signIn.data.user.id, userId);
  const me = await client.auth.getUser();
  same(`${label}: getUser names the user`, me.data.user && me.data.user.email, email);
  return { client, userId, email, password };
}

function task(userId, title, fields = {}) {
  return { id: crypto.randomUUID(), user_id: userId, title, status: 'backlog', ...fields };
}

async function main() {
  const a = await signUpAndIn('a');
  const b = await signUpAndIn('b');
  const anon = newClient();
  const tasks = (client) => client.from('tasks');
  const mine = (client) => tasks(client).select('title').eq('user_id', a.userId);

  // Five rows of a: T0..T4 with priority 1..5 and every other estimate missing.
  const seed = [0, 1, 2, 3, 4].map((i) =>
    task(a.userId, `T${i}`, { priority_level: i + 1, estimated_minutes: i % 2 ? null : (i + 1) * 10 }));
  const inserted = await tasks(a.client).insert(seed);
  ok('insert of five rows', inserted);
  same('insert status', inserted.status, 201);

  // Select with filters.
  same('gte', titles(ok('gte', await mine(a.client).gte('priority_level', 3).order('title'))),
    ['T2', 'T3', 'T4']);
  same('in', titles(ok('in', await mine(a.client).in('title', ['T0', 'T4', 'nope']).order('title'))),
    ['T0', 'T4']);
  same('is null', titles(ok('is null', await mine(a.client).is('estimated_minutes', null).order('title'))),
    ['T1', 'T3']);
  same('not is null',
    titles(ok('not is null', await mine(a.client).not('estimated_minutes', 'is', null).order('title'))),
    ['T0', 'T2', 'T4']);
  same('range', titles(ok('range', await mine(a.client).order('title', { ascending: false }).range(1, 2))),
    ['T3', 'T2']);

  // One object: single and maybeSingle.
  const one = await mine(a.client).eq('title', 'T2').single();
  check('single of one row is an object', one.data && !Array.isArray(one.data) && one.data.title === 'T2',
    one.data);
  same('single status', one.status, 200);
  const none = await mine(a.client).eq('title', 'none').single();
  failsWith('single of no row', none, 406, 'PGRST116');
  same('single of no row status text', none.statusText, 'Not Acceptable');
  check('single of no row has no data', none.data === null, none.data);
  check('single of no row says how many', none.error && /0 rows/.test(none.error.details), none.error);
  const several = await mine(a.client).single();
  failsWith('single of five rows', several, 406, 'PGRST116');
  check('single of five rows says how many', several.error && /5 rows/.test(several.error.details),
    several.error);
  const maybeNone = await mine(a.client).eq('title', 'none').maybeSingle();
  check('maybeSingle of no row is null without error', !maybeNone.error && maybeNone.data === null, maybeNone);
  const maybeOne = await mine(a.client).eq('title', 'T3').maybeSingle();
  same('maybeSingle of one row', maybeOne.data, { title: 'T3' });
  failsWith('maybeSingle of five rows', await mine(a.client).maybeSingle(), 406, 'PGRST116');

  // Counts: exact totals under row-level security, with and without the rows.
  const counted = (client, options = {}) =>
    tasks(client).select('title', { count: 'exact', ...options }).eq('user_id', a.userId);
  let r = await counted(a.client, { head: true });
  ok('head count', r);
  same('head count', r.count, 5);
  check('head count has no rows', r.data === null || r.data === undefined, r.data);
  same('head count status', r.status, 200);
  r = await counted(a.client).order('title').limit(2);
  same('count with limit', { count: r.count, rows: titles(r.data), status: r.status, text: r.statusText },
    { count: 5, rows: ['T0', 'T1'], status: 206, text: 'Partial Content' });
  r = await counted(a.client).order('title').range(3, 9);
  same('count with a range past the end', { count: r.count, rows: titles(r.data), status: r.status },
    { count: 5, rows: ['T3', 'T4'], status: 206 });
  r = await counted(a.client);
  same('count of all rows', { count: r.count, rows: r.data && r.data.length, status: r.status },
    { count: 5, rows: 5, status: 200 });
  r = await counted(a.client).eq('title', 'none');
  same('count of no rows', { count: r.count, rows: r.data, status: r.status }, { count: 0, rows: [], status: 200 });
  failsWith('count with an offset past the end', await counted(a.client).range(10, 12), 416, 'PGRST103');
  r = await counted(b.client, { head: true });
  same('another user counts none of them', { count: r.count, error: r.error }, { count: 0, error: null });
  r = await counted(anon, { head: true });
  same('anonymous counts none of them', { count: r.count, error: r.error }, { count: 0, error: null });
  r = await counted(a.client, { head: true }).or('priority_level.eq.2,priority_level.eq.5');
  same('count with an or-filter', r.count, 2);

  // or-filters, nested, negated and quoted.
  const either = async (name, filter, expected) =>
    same(name, titles(ok(name, await mine(a.client).or(filter).order('title'))), expected);
  await either('or of two values', 'priority_level.eq.2,priority_level.eq.5', ['T1', 'T4']);
  await either('or with a nested and', 'and(priority_level.gte.2,priority_level.lte.3),title.eq.T4',
    ['T1', 'T2', 'T4']);
  await either('or with a negated filter', 'estimated_minutes.is.null,priority_level.not.lt.5',
    ['T1', 'T3', 'T4']);
  await either('negated nested or', 'not.or(priority_level.lt.3,priority_level.gt.4)', ['T2', 'T3']);
  await either('or with in and a quoted value', 'title.in.(T0,"T,3"),title.eq."a,b)"', ['T0']);
  const malformed = await mine(a.client).or('priority_level.eq.2,');
  failsWith('a malformed or-filter', malformed, 400, 'PGRST100');
  failsWith('an or-filter on an unknown column', await mine(a.client).or('colour.eq.red'), 400, '42703');

  // Writes answered as one object; a write that would touch several rows is undone.
  const extra = task(a.userId, 'Single insert');
  const insertedOne = await tasks(a.client).insert(extra).select().single();
  check('insert ... single answers the row', insertedOne.data && insertedOne.data.id === extra.id, insertedOne);
  const tooMany = await tasks(a.client)
    .update({ note: 'both' }).eq('user_id', a.userId).in('title', ['T0', 'T1']).select().single();
  failsWith('update of two rows as one object', tooMany, 406, 'PGRST116');
  r = await tasks(a.client).select('note').eq('user_id', a.userId).in('title', ['T0', 'T1']);
  same('the refused update changed nothing', r.data, [{ note: null }, { note: null }]);
  failsWith('delete of no row as one object',
    await tasks(a.client).delete().eq('id', crypto.randomUUID()).select().single(), 406, 'PGRST116');

  // Upsert: insert, then overwrite; ignore-duplicates leaves the row as it was.
  const t0 = seed[0];
  const fresh = task(a.userId, 'Upserted');
  r = await tasks(a.client).upsert([{ ...t0, title: 'T0 renamed' }, fresh], { onConflict: 'id' }).select();
  same('upsert with a new row', { status: r.status, rows: titles(r.data).sort() },
    { status: 201, rows: ['T0 renamed', 'Upserted'] });
  r = await tasks(a.client).upsert([{ ...t0, title: 'T0 again' }, fresh], { onConflict: 'id' });
  same('upsert of existing rows only', { status: r.status, error: r.error }, { status: 200, error: null });
  r = await tasks(a.client).upsert({ ...t0, title: 'ignored' }, { onConflict: 'id', ignoreDuplicates: true });
  ok('upsert ignoring duplicates', r);
  r = await tasks(a.client).select('title').eq('id', t0.id).single();
  same('the stored row after the upserts', r.data, { title: 'T0 again' });
  same('a filter value with a space', titles(ok('eq with a space', await mine(a.client).eq('title', 'T0 again'))),
    ['T0 again']);

  // Row-level security: another user and anonymous neither see nor change a's rows.
  same('another user sees none of them', ok('select as b', await mine(b.client)), []);
  same('anonymous sees none of them', ok('select as anon', await mine(anon)), []);
  r = await tasks(b.client).update({ title: 'hijacked' }).eq('id', t0.id).select();
  same('another user updates nothing', { rows: r.data, error: r.error }, { rows: [], error: null });
  r = await tasks(b.client).delete().eq('id', t0.id).select();
  same('another user deletes nothing', { rows: r.data, error: r.error }, { rows: [], error: null });
  failsWith('another user inserting for a', await tasks(b.client).insert(task(a.userId, 'forged')), 403, '42501');
  failsWith('another user taking a row over by upsert',
    await tasks(b.client).upsert({ ...t0, user_id: b.userId, title: 'mine now' }, { onConflict: 'id' }),
    403, '42501');
  failsWith('anonymous inserting', await tasks(anon).insert(task(a.userId, 'anon')), 401, '42501');
  r = await tasks(a.client).select('title').eq('id', t0.id).single();
  same('a row is untouched by the others', r.data, { title: 'T0 again' });

  // Realtime: a hears of its own insert; b, listening to the whole table, hears nothing of it.
  const heardByA = [];
  const heardByB = [];
  let heard;
  const firstHeard = new Promise((resolve) => { heard = resolve; });
  const subscribed = (channel) => new Promise((resolve, reject) => {
    channel.subscribe((status, err) => {
      if (status === 'SUBSCRIBED') resolve();
      else if (status === 'CHANNEL_ERROR' || status === 'TIMED_OUT') reject(err || new Error(status));
    });
  });
  const channelA = a.client.channel('js-client-a').on('postgres_changes',
    { event: 'INSERT', schema: 'public', table: 'tasks', filter: `user_id=eq.${a.userId}` },
    (payload) => { heardByA.push(payload); heard(); });
  const channelB = b.client.channel('js-client-b').on('postgres_changes',
    { event: '*', schema: 'public', table: 'tasks' }, (payload) => heardByB.push(payload));
  await within(10000, Promise.all([subscribed(channelA), subscribed(channelB)]), 'realtime subscriptions');
  const live = task(a.userId, 'Live');
  ok('insert while subscribed', await tasks(a.client).insert(live));
  await within(5000, firstHeard, 'the insert event');
  await new Promise((resolve) => setTimeout(resolve, 500)); // time for a wrong delivery to b
  same('a hears its insert',
    heardByA.map((p) => ({ type: p.eventType, id: p.new.id, title: p.new.title })),
    [{ type: 'INSERT', id: live.id, title: 'Live' }]);
  same('b hears nothing of a', heardByB.length, 0);
  await a.client.removeChannel(channelA);
  await b.client.removeChannel(channelB);

  // The functions: an AI action, and deleting one's own account.
  r = await a.client.functions.invoke('ai', { body: { action: 'estimateDuration', title: 'Write report' } });
  same('ai estimate', { data: r.data, error: r.error }, { data: { minutes: 45 }, error: null });
  r = await a.client.functions.invoke('ai', { body: { action: 'estimateDuration', title: 42 } });
  same('ai with a malformed request',
    r.error && r.error.context && r.error.context.status, 400);
  r = await anon.functions.invoke('delete-account');
  same('delete-account without a user', r.error && r.error.context && r.error.context.status, 401);
  ok('b inserts a row', await tasks(b.client).insert(task(b.userId, 'B row')));
  const admin = createClient(serverUrl, info.secret_key, { auth: { persistSession: false } });
  const rowsOfB = async () =>
    (await tasks(admin).select('id', { count: 'exact', head: true }).eq('user_id', b.userId)).count;
  same('b has a row before deleting the account', await rowsOfB(), 1);
  r = await b.client.functions.invoke('delete-account');
  same('delete-account', { data: r.data, error: r.error }, { data: { deleted: true }, error: null });
  const again = await newClient().auth.signInWithPassword({ email: b.email, password: b.password });
  check('the deleted account cannot sign in', again.error && !again.data.session, again.data);
  same('the deleted account has no rows left', await rowsOfB(), 0);
}

const overall = setTimeout(() => {
  console.error('FAIL the checks did not finish within 120 s');
  process.exit(1);
}, 120000);

main()
  .catch((error) => failures.push(`stopped: ${error && error.stack ? error.stack : error}`))
  .finally(() => {
    clearTimeout(overall);
    for (const failure of failures) console.error(`FAIL ${failure}`);
    console.log(`${checks} checks, ${failures.length} failed`);
    process.exit(failures.length ? 1 : 0);
  });
