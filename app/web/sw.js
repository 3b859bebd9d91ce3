// The page's files for offline play, as one set per build: VERSION names the set (a hash of
// every file in it, made when the game is built), and a worker installs only when
// every file it fetched matches its hash, so a page never runs on a mix of two builds.
// A new build's worker waits until the running game has gone; the next load then starts it.
'use strict';

var VERSION = '@LIFTER_SW_VERSION@';
var CACHE = 'lifter-' + VERSION;
// [path relative to this worker, SHA-256 in hex]
var FILES = @LIFTER_SW_FILES@;
var PAGE = 'index.html';

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) {
    return ('0' + b.toString(16)).slice(-2);
  }).join('');
}

// The file as this build made it: what the page has just downloaded usually sits in the HTTP
// cache; a copy there from another build is fetched again past it.
function fetchChecked(entry, cacheMode) {
  var url = new URL(entry[0], self.registration.scope).href;
  cacheMode = cacheMode || 'default';
  return fetch(url, { cache: cacheMode }).then(function (response) {
    if (!response.ok) throw new Error(entry[0] + ': HTTP ' + response.status);
    return response.clone().arrayBuffer().then(function (body) {
      return crypto.subtle.digest('SHA-256', body);
    }).then(function (digest) {
      if (hex(digest) === entry[1]) return [url, response];
      if (cacheMode !== 'reload') return fetchChecked(entry, 'reload');
      // The server already has another build's file: this set cannot be completed.
      throw new Error(entry[0] + ' is not the one of build ' + VERSION);
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(Promise.all(FILES.map(function (f) { return fetchChecked(f); })).then(function (fetched) {
    return caches.open(CACHE).then(function (cache) {
      return Promise.all(fetched.map(function (f) { return cache.put(f[0], f[1]); }));
    });
  }).catch(function (e) {
    // Nothing half-stored stays behind; the browser tries again on a later visit.
    return caches.delete(CACHE).then(function () { throw e; });
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) {
      return k.indexOf('lifter-') === 0 && k !== CACHE;
    }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'lifter-activate') self.skipWaiting();
});

var inSet = {};
FILES.forEach(function (f) { inSet[new URL(f[0], self.location).pathname] = true; });
var scopePath = new URL(self.registration.scope).pathname;

function fromCache(request, key) {
  return caches.open(CACHE).then(function (cache) {
    return cache.match(key || request);
  }).then(function (hit) {
    return hit || fetch(request);
  });
}

// A load of the page while a newer build waits, with no other tab on the game: the newer build
// takes over before any of this build's files is handed out, and the browser loads again.
function navigate(request) {
  var waiting = self.registration.waiting;
  if (!waiting) return fromCache(request, new URL(PAGE, self.registration.scope).href);
  return self.clients.matchAll({ type: 'window' }).then(function (open) {
    if (open.length > 1) return fromCache(request, new URL(PAGE, self.registration.scope).href);
    waiting.postMessage('lifter-activate');
    return new Response('<!doctype html><meta http-equiv="refresh" content="0"><link rel="icon" href="data:,">', {
      headers: { 'Content-Type': 'text/html; charset=utf-8', Refresh: '0' },
    });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === 'navigate' && (url.pathname === scopePath || url.pathname === scopePath + PAGE)) {
    event.respondWith(navigate(request));
  } else if (inSet[url.pathname] && !url.search) {
    event.respondWith(fromCache(request));
  }
  // Anything else (the remote configuration the server edits, ...) goes to the network.
});
